// SPDX-License-Identifier: LGPL-3.0-or-later
// Replaces a file whole or not at all, for the library's picture export and for hosts' own files (the
// demo's point files): what a full disk, a failing disk or a special file must never cost is the file
// that was there.
#ifndef ZARN_IO_FILE_REPLACEMENT_H
#define ZARN_IO_FILE_REPLACEMENT_H

#include <ZARN/IO/Export_result.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace ZARN {

/*!
  Writes the bytes of a new file into a temporary file beside the target and renames it over the target
  only once the system has said that every byte reached the disk (fsync()), so that a failure leaves the
  old file as it was, byte for byte, and nothing beside it.

  Only a regular file is replaced; a symbolic link to one replaces what it names (a chain of links is
  followed, a loop of them is refused). A named pipe, a device, a socket or a directory is refused before
  anything is touched, so that exporting onto /dev/null never puts a file in its place, and the target is
  looked at again just before the rename: one that has become such a file, or a symbolic link, meanwhile
  is refused and left alone. What remains is the moment between that last look and the rename, two system
  calls apart, in which the system offers no way to check what a rename replaces.

  A replaced file keeps its permission bits, set-user-ID and set-group-ID included, and, where the process
  may give a file away (as root), its owner and group; a file whose owner or group cannot be kept loses
  its set-user-ID and set-group-ID bits rather than pass them to another owner. A new file gets the mode a
  created file gets (0666 less the umask). An existing file the process may not write is refused, as it
  would be written in place.

  A write that stores fewer bytes than asked (a full disk, a file-size limit) counts as failed, and so does
  a flush to the disk that fails (an input/output error, or a full disk or quota that the file system
  learns of only then). Each step returns Export_result; its error holds the reason, in the system's words
  where the system gave one ("No space left on device", "Input/output error"), without the file's name, so
  that the caller words its own message.
*/
class ZARN_QT3_EXPORT File_replacement
{
public:
    /// For the file \a file_name; nothing is touched until open().
    explicit File_replacement(const QString& file_name);
    /// Removes the temporary file of a replacement that was opened and not committed.
    ~File_replacement();
    File_replacement(const File_replacement&) = delete;
    File_replacement& operator=(const File_replacement&) = delete;

    /// Refuses a target that exists and is not a regular file, or that the process may not write, then
    /// creates the temporary file. Callers that build the bytes at some cost call it first, so that an
    /// impossible target costs nothing. Opening twice is refused.
    Export_result open();
    /// Writes \a bytes, all of them, into the temporary file opened by open(), flushes it to the disk and
    /// renames it over the target. On any failure the temporary file is removed and the target left alone.
    /// A replacement is committed once.
    Export_result commit(const QByteArray& bytes);

private:
    void discard();

    QString name_;
    QByteArray target_;    ///< the file replaced: the name given, its symbolic links followed
    QByteArray temporary_; ///< the temporary file beside it while open
    int fd_ = -1;
    bool replaces_ = false; ///< whether the target exists, with the mode and owner below
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};

} // namespace ZARN

#endif
