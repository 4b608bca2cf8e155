// SPDX-License-Identifier: LGPL-3.0-or-later
// Real special files and a full disk for the tests of the library's readers and writers: a named pipe,
// a socket, and a file-size limit that makes writes fall short as a full disk does, without root.
#ifndef ZARN_TEST_PIPES_AND_LIMITS_H
#define ZARN_TEST_PIPES_AND_LIMITS_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zarn_test {

/// Makes a named pipe at \a path; false if it cannot.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

/// Makes a Unix socket file at \a path (bound, then closed: the file stays); false if it cannot.
inline bool makeSocket(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    sockaddr_un address{};
    if (local.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, local.constData(), local.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

/// The kind of file at \a path as stat() sees it through links ("fifo", "socket", "file", "dir", ...),
/// or "none".
inline QString fileKind(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("dir");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    return QStringLiteral("other");
}

/// The system's words for a write beyond the file-size limit, as a full disk has its own.
inline QString fileTooLarge()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}

/*!
  While it lives, no file of this process grows beyond \a bytes: a write that would cross the limit
  stores what fits and the next one fails with EFBIG, as writes on a full disk fall short and then fail
  with ENOSPC. SIGXFSZ is ignored meanwhile, so the process lives on to report it.
*/
class File_size_limit
{
public:
    explicit File_size_limit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~File_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    File_size_limit(const File_size_limit&) = delete;
    File_size_limit& operator=(const File_size_limit&) = delete;

private:
    rlimit saved;
    void (*previousHandler)(int);
};

} // namespace zarn_test

#endif
