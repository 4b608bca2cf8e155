// SPDX-License-Identifier: LGPL-3.0-or-later
// What the demo's operations that can fail give back: whether it worked and, if not, why. The shape of the
// library's ZARN::Export_result, so that a host handles a read, a save and an export in one way.
#ifndef ZARN_DEMO_OUTCOME_H
#define ZARN_DEMO_OUTCOME_H

#include <QString>

namespace zarn_demo {

/// An operation's outcome; a result that also carries a value (the points read, the window opened)
/// derives from it.
struct Outcome
{
    /// True when the operation did all it was asked.
    bool ok = false;
    /// Why it failed, for a message to the user; empty on success.
    QString error;

    /// Same as \c ok, so that an outcome reads as a condition.
    explicit operator bool() const { return ok; }
};

} // namespace zarn_demo

#endif
