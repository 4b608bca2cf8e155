// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Point_file.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace zarn_demo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Result r;
        r.error = QStringLiteral("%1: cannot be opened (%2)").arg(path, file.errorString());
        return r;
    }
    return read(file, path);
}

Point_file::Result Point_file::read(QIODevice& device, const QString& name)
{
    Result r;
    const auto refuse = [&](int line, const QString& why) {
        r.points.clear();
        r.bad_line = line;
        r.error = line ? QStringLiteral("%1, line %2: %3").arg(name).arg(line).arg(why)
                       : QStringLiteral("%1: %2").arg(name, why);
        return r;
    };

    int number = 0;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        ++number;
        const int hash = line.indexOf('#');
        const QByteArray data = (hash < 0 ? line : line.left(hash)).trimmed();
        if (data.isEmpty())
            continue;

        // Split at blanks by hand: QByteArray::split would allocate a list for every line of a big file.
        double xy[2];
        int fields = 0;
        for (qsizetype i = 0; i < data.size();) {
            qsizetype end = i;
            while (end < data.size() && !is_blank(data[end]))
                ++end;
            if (fields == 2)
                return refuse(number, QStringLiteral("more than two numbers in %1").arg(quoted(line)));
            bool ok = false;
            const double v = data.mid(i, end - i).toDouble(&ok);
            if (!ok)
                return refuse(number, QStringLiteral("%1 is not a pair of numbers").arg(quoted(line)));
            if (!std::isfinite(v))
                return refuse(number, QStringLiteral("%1 has a coordinate that is not finite").arg(quoted(line)));
            xy[fields++] = v;
            i = end;
            while (i < data.size() && is_blank(data[i]))
                ++i;
        }
        if (fields < 2)
            return refuse(number, QStringLiteral("%1 has one number, \"x y\" needs two").arg(quoted(line)));
        r.points.emplace_back(xy[0], xy[1]);
    }
    if (r.points.empty())
        return refuse(0, QStringLiteral("holds no point (expected lines of \"x y\")"));
    return r;
}

QString Point_file::write(const QString& path, const std::vector<QPointF>& points)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    file.write("# zarn-demo points: x y, one point a line\n");
    for (const QPointF& p : points)
        file.write(QByteArray::number(p.x(), 'g', 17) + ' ' + QByteArray::number(p.y(), 'g', 17) + '\n');
    if (!file.commit())
        return QStringLiteral("%1: cannot be written (%2)").arg(path, file.errorString());
    return QString();
}

} // namespace zarn_demo
