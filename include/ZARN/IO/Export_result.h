// SPDX-License-Identifier: LGPL-3.0-or-later
// What the library's operations that write a file give back: the picture export and File_replacement.
#ifndef ZARN_IO_EXPORT_RESULT_H
#define ZARN_IO_EXPORT_RESULT_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QString>

#include <utility>

namespace ZARN {

/// The outcome of writing a file: whether it was written and, if not, why.
struct ZARN_QT3_EXPORT Export_result
{
    /// True when the whole file was written.
    bool ok = false;
    /// Why it failed, for a message to the user; empty on success.
    QString error;

    /// Same as \c ok, so that a result reads as a condition.
    explicit operator bool() const { return ok; }

    /// A failure, for the reason \a why.
    static Export_result failure(QString why) { return Export_result{false, std::move(why)}; }
};

} // namespace ZARN

#endif
