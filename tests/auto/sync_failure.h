// SPDX-License-Identifier: LGPL-3.0-or-later
// A disk that refuses to store what was written, for the tests of the library's file writers: fsync() and
// fdatasync() fail with a chosen error (EIO of a failing disk, ENOSPC or EDQUOT of a file system that learns
// of a full disk late), without root. The program's own definitions of the two calls stand before the C
// library's for every library it loads. Include this header in one source file of a test program only.
#ifndef ZARN_TEST_SYNC_FAILURE_H
#define ZARN_TEST_SYNC_FAILURE_H

#include <cerrno>

#include <dlfcn.h>

namespace zarn_test {

/// The error the two calls fail with while a Sync_failure lives; 0 lets them through to the system.
inline int sync_error = 0;
/// How many times either call was made, failed or not.
inline int sync_calls = 0;

/// While it lives, fsync() and fdatasync() fail with \a error.
class Sync_failure
{
public:
    explicit Sync_failure(int error) { sync_error = error; }
    ~Sync_failure() { sync_error = 0; }
    Sync_failure(const Sync_failure&) = delete;
    Sync_failure& operator=(const Sync_failure&) = delete;
};

/// The call named \a name of the C library, or the chosen failure.
inline int sync_or_fail(const char* name, int fd)
{
    ++sync_calls;
    if (sync_error != 0) {
        errno = sync_error;
        return -1;
    }
    using Call = int (*)(int);
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name))(fd);
}

} // namespace zarn_test

extern "C" int fsync(int fd)
{
    return zarn_test::sync_or_fail("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return zarn_test::sync_or_fail("fdatasync", fd);
}

#endif
