// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Point_file.h"

#include <ZARN/IO/File_replacement.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace zarn_demo {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line as it is quoted in a message: cut short, so that one very long line does not fill the dialog.
QString quoted(const QByteArray& line)
{
    constexpr int shown = 40;
    QString text = QString::fromUtf8(line.trimmed());
    if (text.size() > shown)
        text = text.left(shown) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

Point_file::Result Point_file::read(const QString& path)
{
    return read_named(QFile::encodeName(path), path);
}

Point_file::Result Point_file::read_local(const QByteArray& local_name)
{
    return read_named(local_name, QFile::decodeName(local_name));
}

Point_file::Result Point_file::read_named(const QByteArray& local_name, const QString& shown)
{
    Result r;
    // Non-blocking, so that a named pipe with no writer does not hold the caller in open(); blocking again
    // for the reads, so that a pipe is read to its end whatever pace its writer keeps. A pipe without a
    // writer reads as empty at once.
    const int fd = ::open(local_name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.error = QStringLiteral("%1: cannot be opened (%2)").arg(shown, qt_error_string(errno));
        return r;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = QStringLiteral("%1: cannot be opened (%2)").arg(shown, file.errorString());
        return r;
    }
    return read(file, shown);
}

Point_file::Result Point_file::read(QIODevice& device, const QString& name)
{
    Result r;
    const auto refuse = [&](int line, const QString& why) {
        r.points.clear();
        r.points.shrink_to_fit();
        r.bad_line = line;
        r.error = line ? QStringLiteral("%1, line %2: %3").arg(name).arg(line).arg(why)
                       : QStringLiteral("%1: %2").arg(name, why);
        return r;
    };
    const auto too_long = [] {
        return QStringLiteral("is longer than %1 bytes, more than the sketchpad reads from one file; "
                              "nothing was read")
            .arg(most_bytes);
    };
    if (!device.isSequential() && device.size() > most_bytes)
        return refuse(0, too_long());

    int number = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // One line, its end included; false when it is refused, r then says why.
    const auto take = [&](const QByteArray& line) {
        ++number;
        if (line.size() > longest_line) {
            refuse(number, QStringLiteral("is longer than %1 bytes, which no line of points needs").arg(longest_line));
            return false;
        }
        const int hash = line.indexOf('#');
        const QByteArray data = (hash < 0 ? line : line.left(hash)).trimmed();
        if (data.isEmpty())
            return true;

        // Split at blanks by hand: QByteArray::split would allocate a list for every line of a big file.
        double xy[2];
        int fields = 0;
        for (qsizetype i = 0; i < data.size();) {
            qsizetype end = i;
            while (end < data.size() && !is_blank(data[end]))
                ++end;
            if (fields == 2) {
                refuse(number, QStringLiteral("more than two numbers in %1").arg(quoted(line)));
                return false;
            }
            bool ok = false;
            const double v = data.mid(i, end - i).toDouble(&ok);
            if (!ok) {
                refuse(number, QStringLiteral("%1 is not a pair of numbers").arg(quoted(line)));
                return false;
            }
            if (!std::isfinite(v)) {
                refuse(number, QStringLiteral("%1 has a coordinate that is not finite").arg(quoted(line)));
                return false;
            }
            xy[fields++] = v;
            i = end;
            while (i < data.size() && is_blank(data[i]))
                ++i;
        }
        if (fields < 2) {
            refuse(number, QStringLiteral("%1 has one number, \"x y\" needs two").arg(quoted(line)));
            return false;
        }
        // The view is fitted to the points' box, which a double must measure: 1e308 beside -1e308 is a box
        // of infinite width and no view at all.
        const bool first = r.points.empty();
        xmin = first ? xy[0] : std::min(xmin, xy[0]);
        xmax = first ? xy[0] : std::max(xmax, xy[0]);
        ymin = first ? xy[1] : std::min(ymin, xy[1]);
        ymax = first ? xy[1] : std::max(ymax, xy[1]);
        if (!std::isfinite(xmax - xmin) || !std::isfinite(ymax - ymin)) {
            refuse(number, QStringLiteral("%1 takes the points' extent beyond what a double holds").arg(quoted(line)));
            return false;
        }
        if (qint64(r.points.size()) == most_points) {
            refuse(0, QStringLiteral("holds more than %1 points, more than the sketchpad takes from one file; "
                                     "nothing was read")
                          .arg(most_points));
            return false;
        }
        r.points.emplace_back(xy[0], xy[1]);
        return true;
    };

    // In blocks, the lines cut out of them by hand: a pipe delivers what it has, and a line may span two
    // blocks, whose start is kept until its end comes. Until a read gives nothing: a pipe is at its end
    // before the first read, and only reading tells.
    constexpr qsizetype block = 64 * 1024;
    QByteArray buffer;
    qint64 total = 0;
    for (;;) {
        const qsizetype kept = buffer.size();
        buffer.resize(kept + block);
        const qint64 n = device.read(buffer.data() + kept, block);
        buffer.resize(kept + std::max<qint64>(n, 0));
        if (n <= 0)
            break;
        total += n;
        if (total > most_bytes)
            return refuse(0, too_long());
        qsizetype from = 0;
        for (qsizetype end; (end = buffer.indexOf('\n', from)) >= 0; from = end + 1)
            if (!take(QByteArray::fromRawData(buffer.constData() + from, end + 1 - from)))
                return r;
        buffer.remove(0, from);
        if (buffer.size() > longest_line && !take(buffer))
            return r;
    }
    if (!buffer.isEmpty() && !take(buffer))
        return r;
    if (r.points.empty())
        return refuse(0, QStringLiteral("holds no point (expected lines of \"x y\")"));
    r.ok = true;
    return r;
}

Outcome Point_file::write(const QString& path, const std::vector<QPointF>& points)
{
    const auto refuse = [&path](const QString& why) {
        return Outcome{false, QStringLiteral("%1: cannot be written (%2)").arg(path, why)};
    };
    ZARN::File_replacement file(path);
    if (const ZARN::Export_result opened = file.open(); !opened)
        return refuse(opened.error);
    QByteArray text("# zarn-demo points: x y, one point a line\n");
    for (const QPointF& p : points)
        text += QByteArray::number(p.x(), 'g', 17) + ' ' + QByteArray::number(p.y(), 'g', 17) + '\n';
    if (const ZARN::Export_result done = file.commit(text); !done)
        return refuse(done.error);
    return Outcome{true, QString()};
}

} // namespace zarn_demo
