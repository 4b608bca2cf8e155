// SPDX-License-Identifier: LGPL-3.0-or-later
#include "File_kind_p.h"

#include <sys/stat.h>

namespace ZARN {
namespace internal {

// The file types exclude one another, so at most one test matches and their order does not affect
// the answer.
QString special_file_kind(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    // Only an lstat() mode can match here, because stat() follows the link and reports the file it
    // names.
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    return QStringLiteral("not a regular file");
}

} // namespace internal
} // namespace ZARN
