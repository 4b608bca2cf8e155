// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/internal/File_replacement.h>

#include "File_kind_p.h"

#include <QFile>

#include <sys/stat.h>

namespace ZARN {
namespace internal {

File_replacement::File_replacement(const QString& file_name) : file_(file_name) {}

QString File_replacement::open()
{
    // stat() follows a symbolic link: a link to a regular file is written through, as QSaveFile does.
    struct stat target;
    if (::stat(QFile::encodeName(file_.fileName()).constData(), &target) == 0) {
        const QString kind = special_file_kind(target.st_mode);
        if (!kind.isEmpty())
            return QStringLiteral("it is %1, not a regular file; nothing was written").arg(kind);
    }
    // Unbuffered, so that each write() below reaches the system at once and its count is the system's.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file_.errorString();
    return QString();
}

QString File_replacement::commit(const QByteArray& bytes)
{
    if (!file_.isOpen())
        return QStringLiteral("the file was not opened");
    // A short count is no error to the system: write the rest again, and the write that stores nothing
    // fails with the reason (ENOSPC, EFBIG) that errorString() then holds.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file_.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = file_.errorString();
            file_.cancelWriting();
            file_.commit(); // removes the temporary file
            return why;
        }
        done += n;
    }
    if (!file_.commit())
        return file_.errorString();
    return QString();
}

} // namespace internal
} // namespace ZARN
