// SPDX-License-Identifier: LGPL-3.0-or-later
// The sketchpad's point files: what the reader accepts and refuses, the message of a refusal, the scene
// keeping its points on every refusal, and files the writer makes read back exactly.
#include "Point_file.h"
#include "Sketch_scene.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using zarn_demo::Point_file;
using zarn_demo::Sketch_scene;

class tst_Point_file : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine_data();
    void readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine();
    void missingFileIsRefusedByName();
    void writtenFileReadsBackTheSameDoubles();

private:
    QString write_file(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("points-%1.txt").arg(++files));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir dir;
    int files = 0;
};

// The huge files: valid lines by the hundred thousand, alone or with one bad line at the very end.
static QByteArray many_lines(int n)
{
    QByteArray content;
    content.reserve(n * 16);
    for (int i = 0; i < n; ++i)
        content += QByteArray::number(i * 0.5) + ' ' + QByteArray::number(-i) + '\n';
    return content;
}

void tst_Point_file::readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("points");   // -1: refused
    QTest::addColumn<int>("badLine");  // 0: no line at fault
    QTest::addColumn<QPointF>("last"); // the last point of an accepted file

    QTest::newRow("two points") << QByteArray("1 2\n3.5 -4e2\n") << 2 << 0 << QPointF(3.5, -400);
    QTest::newRow("# comments, blank lines") << QByteArray("# header\n\n1 2 # a note\n   \n#\n-3 4\n") << 2 << 0
                                             << QPointF(-3, 4);
    QTest::newRow("tabs, CRLF, no final newline") << QByteArray("\t1\t2 \r\n+5  .25") << 2 << 0 << QPointF(5, 0.25);
    QTest::newRow("huge file of valid lines") << many_lines(200000) << 200000 << 0 << QPointF(99999.5, -199999);

    QTest::newRow("missing number") << QByteArray("1 2\n3\n4 5\n") << -1 << 2 << QPointF();
    QTest::newRow("text") << QByteArray("1 2\nhello world\n") << -1 << 2 << QPointF();
    QTest::newRow("number then text") << QByteArray("1 y\n") << -1 << 1 << QPointF();
    QTest::newRow("number glued to text") << QByteArray("1 2\n3 4cm\n") << -1 << 2 << QPointF();
    QTest::newRow("comma between") << QByteArray("1,2\n") << -1 << 1 << QPointF();
    QTest::newRow("three numbers") << QByteArray("1 2 3\n") << -1 << 1 << QPointF();
    QTest::newRow("NaN") << QByteArray("1 2\n3 4\nnan 5\n") << -1 << 3 << QPointF();
    QTest::newRow("infinity") << QByteArray("-inf 1\n") << -1 << 1 << QPointF();
    QTest::newRow("overflow to infinity") << QByteArray("1 1e999\n") << -1 << 1 << QPointF();
    QTest::newRow("first of two bad lines") << QByteArray("# ok\n1\n2 x\n") << -1 << 2 << QPointF();
    QTest::newRow("bad line after a huge file") << many_lines(100000) + "oops\n" << -1 << 100001 << QPointF();
    QTest::newRow("empty file") << QByteArray() << -1 << 0 << QPointF();
    QTest::newRow("comments only") << QByteArray("# no points here\n\n") << -1 << 0 << QPointF();
}

void tst_Point_file::readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, points);
    QFETCH(int, badLine);
    QFETCH(QPointF, last);
    const QString path = write_file(content);

    const Point_file::Result r = Point_file::read(path);
    if (points >= 0) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(int(r.points.size()), points);
        QCOMPARE(r.points.back(), last);
    } else {
        QVERIFY(!r.ok());
        QVERIFY(r.points.empty());
        QCOMPARE(r.bad_line, badLine);
        QVERIFY2(r.error.startsWith(path), qPrintable(r.error));
        if (badLine)
            QVERIFY2(r.error.contains(QStringLiteral("line %1:").arg(badLine)), qPrintable(r.error));
    }

    // The scene takes an accepted file whole and keeps its own points on a refusal, without a change.
    Sketch_scene scene;
    scene.set_points(Sketch_scene::sample_points());
    QSignalSpy changed(&scene, &Sketch_scene::changed);
    const QString error = scene.load(path);
    QCOMPARE(error, r.error);
    if (points >= 0) {
        QCOMPARE(scene.points(), r.points);
        QCOMPARE(changed.count(), 1);
    } else {
        QCOMPARE(scene.points(), Sketch_scene::sample_points());
        QCOMPARE(changed.count(), 0);
    }
}

void tst_Point_file::missingFileIsRefusedByName()
{
    Sketch_scene scene;
    scene.set_points(Sketch_scene::sample_points());
    const QString path = dir.filePath(QStringLiteral("no such file.txt"));
    const QString error = scene.load(path);
    QVERIFY2(error.startsWith(path + QStringLiteral(": cannot be opened")), qPrintable(error));
    QCOMPARE(scene.points(), Sketch_scene::sample_points());
}

void tst_Point_file::writtenFileReadsBackTheSameDoubles()
{
    const std::vector<QPointF> points = {{0.1, 1.0 / 3}, {-1e-300, 1e300}, {std::nextafter(1.0, 2.0), -0.0}, {-7, 42}};
    const QString path = dir.filePath(QStringLiteral("written.txt"));
    QCOMPARE(Point_file::write(path, points), QString());

    const Point_file::Result r = Point_file::read(path);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Exact equality: QPointF's operator== would forgive a last-digit loss.
        QVERIFY2(r.points[i].x() == points[i].x() && r.points[i].y() == points[i].y(), qPrintable(QString::number(i)));
    }

    const QString unwritable = dir.filePath(QStringLiteral("no-dir/points.txt"));
    QVERIFY(Point_file::write(unwritable, points).startsWith(unwritable));
}

QTEST_GUILESS_MAIN(tst_Point_file)
#include "tst_point_file.moc"
