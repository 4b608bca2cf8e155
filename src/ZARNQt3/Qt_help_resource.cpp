// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_resource_p.h"

#include "File_kind_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZARN {
namespace internal {

namespace {

QString too_large(qint64 limit)
{
    return QStringLiteral("it is larger than the %1 MiB a help file may have").arg(limit / (1024 * 1024));
}

// Why a file of this status is not read; empty when it is.
QString refusal(const struct stat& st, qint64 limit)
{
    const QString kind = special_file_kind(st.st_mode);
    if (!kind.isEmpty())
        return QStringLiteral("it is %1, not a regular file").arg(kind);
    if (st.st_size > limit)
        return too_large(limit);
    return QString();
}

} // namespace

QString help_file_path(const QUrl& name, const QString& dir)
{
    QString path;
    if (name.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + name.path();
    if (name.scheme().isEmpty())
        path = name.path();
    else if (name.isLocalFile())
        path = name.toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir(dir).filePath(path);
}

Help_file read_help_file(const QString& path, qint64 limit)
{
    Help_file f;
    const auto refuse = [&f](QString why) {
        f.error = std::move(why);
        return f;
    };
    QFile file;
    if (path.startsWith(QLatin1Char(':'))) {
        // A Qt resource is in the program's memory already, and always a plain file.
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(file.errorString());
        if (file.size() > limit)
            return refuse(too_large(limit));
    } else {
        const QByteArray local = QFile::encodeName(path);
        struct stat st;
        // The status first: opening a device can have effects of its own.
        if (::stat(local.constData(), &st) != 0)
            return refuse(qt_error_string(errno));
        if (QString why = refusal(st, limit); !why.isEmpty())
            return refuse(why);
        // Non-blocking, and checked again on what was opened, in case a named pipe took the file's place.
        const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return refuse(qt_error_string(errno));
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return refuse(file.errorString());
        }
        if (::fstat(fd, &st) != 0)
            return refuse(qt_error_string(errno));
        if (QString why = refusal(st, limit); !why.isEmpty())
            return refuse(why);
    }
    // In chunks up to the limit: a file that grows while it is read is still bounded.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return refuse(file.errorString());
        if (n == 0)
            break;
        if (f.bytes.size() + n > limit) {
            f.bytes.clear();
            return refuse(too_large(limit));
        }
        f.bytes.append(chunk, n);
    }
    return f;
}

int table_depth(const QTextDocument& doc)
{
    // Iterative: a hostile page nests as deep as it likes, and the stack must not follow it.
    int deepest = 0;
    std::vector<std::pair<QTextFrame*, int>> todo{{doc.rootFrame(), 0}};
    while (!todo.empty()) {
        const auto [frame, depth] = todo.back();
        todo.pop_back();
        const int here = depth + (qobject_cast<QTextTable*>(frame) ? 1 : 0);
        deepest = std::max(deepest, here);
        for (QTextFrame* child : frame->childFrames())
            todo.emplace_back(child, here);
    }
    return deepest;
}

} // namespace internal
} // namespace ZARN
