// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/File_replacement.h>

#include "File_kind_p.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZARN {

namespace {

// The longest chain of symbolic links followed, as the system's own limit on Linux.
constexpr int link_depth = 40;

QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray directory_of(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Why a file of \a mode is not replaced; empty for a regular file.
QString refused_kind(mode_t mode)
{
    const QString kind = internal::special_file_kind(mode);
    return kind.isEmpty() ? QString() : QStringLiteral("it is %1, not a regular file; nothing was written").arg(kind);
}

} // namespace

File_replacement::File_replacement(const QString& file_name) : name_(file_name) {}

File_replacement::~File_replacement()
{
    discard();
}

void File_replacement::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

Export_result File_replacement::open()
{
    if (fd_ >= 0 || !target_.isEmpty())
        return Export_result::failure(QStringLiteral("the file was opened before"));
    if (name_.isEmpty())
        return Export_result::failure(system_reason(ENOENT));

    // Follow symbolic links to the file they name, even one that does not exist yet: that is the file
    // written, and its directory holds the temporary file, so that the rename stays on one file system.
    QByteArray path = QFile::encodeName(name_);
    struct stat st
    {};
    bool exists = false;
    for (int depth = 0;; ++depth) {
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT)
                return Export_result::failure(system_reason(errno));
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            break;
        }
        if (depth == link_depth)
            return Export_result::failure(system_reason(ELOOP));
        QByteArray link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n == link.size())
            return Export_result::failure(system_reason(n < 0 ? errno : ENAMETOOLONG));
        link.truncate(n);
        path = link.startsWith('/') ? link : directory_of(path) + '/' + link;
    }
    if (exists) {
        if (const QString why = refused_kind(st.st_mode); !why.isEmpty())
            return Export_result::failure(why);
        if (::access(path.constData(), W_OK) != 0)
            return Export_result::failure(system_reason(errno));
    }

    // A name of our own beside the target, made with O_EXCL; only its owner may open it while it replaces an
    // existing file, whose bits it gets once written.
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray dir = directory_of(path);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ =
            dir + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporary_.clear();
            return Export_result::failure(system_reason(error));
        }
    }
    replaces_ = exists;
    mode_ = st.st_mode & 07777;
    owner_ = st.st_uid;
    group_ = st.st_gid;
    target_ = path;
    return Export_result{true, QString()};
}

Export_result File_replacement::commit(const QByteArray& bytes)
{
    if (fd_ < 0)
        return Export_result::failure(QStringLiteral("the file was not opened"));
    const auto fail = [this](QString why) {
        discard();
        return Export_result::failure(std::move(why));
    };
    // A short count is no error to the system: write the rest again, and the write that stores nothing
    // fails with the reason (ENOSPC, EFBIG).
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(system_reason(n < 0 ? errno : ENOSPC));
        done += n;
    }
    // The old file's owner and bits, after the writes, which clear the set-user-ID and set-group-ID bits of
    // a file that a process without the privilege writes, and fchown() before fchmod() for the same reason.
    struct stat made;
    if (replaces_ && ::fstat(fd_, &made) == 0) {
        mode_t mode = mode_;
        const bool owned = (made.st_uid == owner_ && made.st_gid == group_) || ::fchown(fd_, owner_, group_) == 0;
        if (!owned)
            mode &= ~mode_t(S_ISUID | S_ISGID);
        ::fchmod(fd_, mode);
    }
    // The disk may refuse the bytes only now: a failing device, or a file system that allocates late and
    // finds the disk or the quota full.
    if (::fsync(fd_) != 0)
        return fail(system_reason(errno));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return fail(system_reason(errno));
    // Once more just before the rename, which would replace whatever stands there now: a named pipe or a
    // symbolic link put in the file's place while the bytes were made is left alone.
    struct stat st;
    if (::lstat(target_.constData(), &st) == 0) {
        if (const QString why = refused_kind(st.st_mode); !why.isEmpty())
            return fail(why);
    } else if (errno != ENOENT) {
        return fail(system_reason(errno));
    }
    if (::rename(temporary_.constData(), target_.constData()) != 0)
        return fail(system_reason(errno));
    temporary_.clear();
    return Export_result{true, QString()};
}

} // namespace ZARN
