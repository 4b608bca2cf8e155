// SPDX-License-Identifier: LGPL-3.0-or-later
// Names the kind of a file that is not a regular one, for the messages of the library's readers and
// writers, which take regular files only. Private to the library.
#ifndef ZARN_FILE_KIND_P_H
#define ZARN_FILE_KIND_P_H

#include <QString>

#include <sys/types.h>

namespace ZARN {
namespace internal {

/// "a directory", "a named pipe", "a socket", "a character device", "a block device", "a symbolic link"
/// (an lstat() mode), or "not a regular file" for any other kind; empty for a regular file. \a mode is a
/// stat() mode.
QString special_file_kind(mode_t mode);

} // namespace internal
} // namespace ZARN

#endif
