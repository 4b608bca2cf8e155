// SPDX-License-Identifier: LGPL-3.0-or-later
// Replaces a file whole or not at all, for the library's picture export and for hosts' own files (the
// demo's point files): what a full disk or a special file must never cost is the file that was there.
#ifndef ZARN_IO_INTERNAL_FILE_REPLACEMENT_H
#define ZARN_IO_INTERNAL_FILE_REPLACEMENT_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace ZARN {
namespace internal {

/*!
  Writes the bytes of a new file into a temporary file beside the target and renames it over the target
  only once every byte has reached the disk, so that a failure leaves the old file as it was, byte for
  byte. Only a regular file is replaced (a symbolic link to one replaces what it names): a named pipe, a
  device, a socket or a directory is refused before anything is touched, so that exporting onto /dev/null
  never puts a file in its place.

  A write that stores fewer bytes than asked (a full disk, a file-size limit) counts as failed; the reason
  is the system's ("No space left on device", "File too large"). Each step returns the reason of a
  failure, empty on success.
*/
class ZARN_QT3_EXPORT File_replacement
{
public:
    /// For the file \a file_name; nothing is touched until open().
    explicit File_replacement(const QString& file_name);

    /// Refuses a target that exists and is not a regular file, then creates the temporary file. Callers
    /// that build the bytes at some cost call it first, so that an impossible target costs nothing.
    QString open();
    /// Writes \a bytes, all of them, into the temporary file opened by open() and renames it over the
    /// target. On any failure the temporary file is removed and the target left alone.
    QString commit(const QByteArray& bytes);

private:
    QSaveFile file_;
};

} // namespace internal
} // namespace ZARN

#endif
