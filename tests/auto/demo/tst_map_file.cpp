// SPDX-License-Identifier: LGPL-3.0-or-later
// The map view's files: GMT multi-segment text as the reader cuts it into lines, its refusals, the GSHHG
// shorelines that gmt coast writes, vector files through GDAL where the build has it, and the map view
// keeping what it shows when a file is refused.
#include "Map_file.h"
#include "Map_window.h"

#include "Demo_views.h"
#include "zarn_test.h"

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_scene.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using zarn_demo::Map_file;

// QTest keeps the cells of a data table by metatype, so the counts column needs std::vector<int>
// declared as one.
Q_DECLARE_METATYPE(std::vector<int>)

class tst_Map_file : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes QTest skip the tests that follow, so they can count on a directory to
    // write in.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void gmtTextIsCutIntoLines_data();
    void gmtTextIsCutIntoLines();
    void gmtTextRefusals_data();
    void gmtTextRefusals();
    void gshhgShorelinesOfGmtCoast();
    void vectorFilesThroughGdal();
    void refusedFileLeavesTheMapAsItWas();
    void rightDragMovesTheNearestVertex();

private:
    // Gives the path of the new file, or a null string when the open or a part of the write fails.
    // The QFile is closed by its destructor on return, which flushes its buffer, so the caller
    // finds the whole content on disk.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // Removed with its files when the test object is destroyed.
    QTemporaryDir dir;
};

// Each row pairs a text with the number of vertices expected in each line of the map, in the order
// of the file.
void tst_Map_file::gmtTextIsCutIntoLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<int>>("counts");
    QTest::newRow("two segments") << QByteArray("> first\n0 0\n1 1\n2 0\n> second\n5 5\n6 6\n")
                                  << std::vector<int>{3, 2};
    QTest::newRow("no header before the first") << QByteArray("0 0\n1 1\n>\n2 2\n3 3\n") << std::vector<int>{2, 2};
    // The header is followed by three vertices: (0, 0), (1, 1) and (2, -3). The third column and
    // the trailing words must be passed over, and the signs and the exponent read as parts of
    // numbers.
    QTest::newRow("commas, tabs, more columns, CRLF")
        << QByteArray("> -Z1\r\n0,0,7\r\n1\t1 extra 9\r\n+2 -3e0\r\n") << std::vector<int>{3};
    QTest::newRow("comments and blank lines") << QByteArray("# GMT\n\n> a\n0 0\n# inside\n1 1\n\n2 2\n")
                                              << std::vector<int>{3};
    QTest::newRow("a line of NaN ends a run") << QByteArray("0 0\n1 1\nNaN NaN\n2 2\n3 3\n") << std::vector<int>{2, 2};
    // Segments a and c hold one vertex each and draw nothing, so the two vertices of b are all
    // that is left.
    QTest::newRow("runs of one vertex dropped") << QByteArray("> a\n0 0\n> b\n1 1\n2 2\n> c\n9 9\n")
                                                << std::vector<int>{2};
    QTest::newRow("no final line end") << QByteArray("> a\n0 0\n1 1") << std::vector<int>{2};
}

void tst_Map_file::gmtTextIsCutIntoLines()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<int>, counts);
    const Map_file::Result r = Map_file::read_gmt_text(text, QStringLiteral("test"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // The sizes must agree before the loop, which indexes starts by the positions of counts.
    QCOMPARE(r.starts.size(), counts.size());
    std::size_t total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // A line runs from its own start to the next one, the last to the end of the vertices. For
        // the row "two segments" starts is {0, 3} and there are 5 vertices, giving 3 - 0 = 3 and 5
        // - 3 = 2.
        const std::size_t end = k + 1 < r.starts.size() ? r.starts[k + 1] : r.vertices.size();
        QCOMPARE(int(end - r.starts[k]), counts[k]);
        total += std::size_t(counts[k]);
    }
    // The lengths above add up to the vertices after starts[0], so this fails if any vertex stands
    // before the first line.
    QCOMPARE(r.vertices.size(), total);
    QVERIFY(r.bounds.width() >= 0 && r.bounds.height() >= 0);
}

void tst_Map_file::gmtTextRefusals_data()
{
    QTest::addColumn<QByteArray>("text");
    // The beginning of the expected error, not the whole of it: some rows stop after the line
    // number and leave the wording open.
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("map: holds no line of a map");
    QTest::newRow("only single vertices") << QByteArray("> a\n1 1\n> b\n2 2\n")
                                          << QStringLiteral("map: holds no line of a map");
    QTest::newRow("words") << QByteArray("> a\n0 0\n1 1\nhello world\n")
                           << QStringLiteral("map, line 4: \"hello world\" is not a line");
    QTest::newRow("one number") << QByteArray("0 0\n1\n") << QStringLiteral("map, line 2:");
    // The length is given because the literal holds NUL bytes, at which a QByteArray made from the
    // bare pointer would end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << QStringLiteral("map, line 1:");
    // Both numbers are finite doubles, but the width between them, 2e308, is above the largest
    // double of about 1.8e308.
    QTest::newRow("an extent no double holds") << QByteArray("-1e308 0\n1e308 1\n")
                                               << QStringLiteral("map: its coordinates reach beyond");
}

void tst_Map_file::gmtTextRefusals()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const Map_file::Result r = Map_file::read_gmt_text(text, QStringLiteral("map"));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
    // Lines read before the bad one must not come back with the refusal.
    QVERIFY(r.vertices.empty() && r.starts.empty());
}

// The data the README's command installs: Debian's gmt with gmt-gshhg-low, which the test set-up installs.
void tst_Map_file::gshhgShorelinesOfGmtCoast()
{
    const QString gmt = QStandardPaths::findExecutable(QStringLiteral("gmt"));
    if (gmt.isEmpty())
        QSKIP("gmt is not installed (Debian's gmt and gmt-gshhg-low)");
    QProcess coast;
    coast.start(gmt, {QStringLiteral("coast"), QStringLiteral("-Rd"), QStringLiteral("-Dl"), QStringLiteral("-W"),
                      QStringLiteral("-M")});
    // Also false when the process never started, so exitCode() is not asked of a process that did
    // not run.
    QVERIFY(coast.waitForFinished(60000));
    QCOMPARE(coast.exitCode(), 0);
    const Map_file::Result r = Map_file::read_gmt_text(coast.readAllStandardOutput(), QStringLiteral("coast"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Lower bounds and not exact counts, so that another release of the shorelines can pass.
    QVERIFY2(r.starts.size() > 5000 && r.vertices.size() > 50000,
             qPrintable(QStringLiteral("%1 lines, %2 vertices").arg(r.starts.size()).arg(r.vertices.size())));
    // QRectF calls the smaller y its top, so with latitudes top() is the southern edge and
    // bottom() the northern one.
    QVERIFY(r.bounds.left() >= -180 && r.bounds.right() <= 180 && r.bounds.top() >= -90 && r.bounds.bottom() <= 90);
    QVERIFY(r.bounds.width() > 350 && r.bounds.height() > 140);
}

// The first half holds for every build: GMT text is read and junk refused by name. The rest needs
// GDAL and is skipped without it.
void tst_Map_file::vectorFilesThroughGdal()
{
    const QString text = write(QStringLiteral("lines.gmt.txt"), "> a\n0 0\n1 1\n");
    const Map_file::Result from_text = Map_file::read(text);
    QVERIFY2(from_text.ok, qPrintable(from_text.error));
    QCOMPARE(from_text.vertices.size(), std::size_t(2));
    const QString junk = write(QStringLiteral("junk.json"), "{ \"not\": \"a map\" }\n");
    const Map_file::Result refused = Map_file::read(junk);
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.startsWith(junk), qPrintable(refused.error));
    if (!Map_file::has_ogr())
        QSKIP("this build has no GDAL: only GMT's text is read");
    const QString geojson = write(QStringLiteral("shapes.geojson"), R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[0, 0], [10, 5], [20, 0]]}},
        {"type": "Feature", "properties": {}, "geometry": {"type": "Polygon",
            "coordinates": [[[30, 30], [40, 30], [40, 40], [30, 30]], [[32, 32], [35, 32], [35, 35], [32, 32]]]}},
        {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [50, 50]}}]})");
    const Map_file::Result r = Map_file::read(geojson);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.format, QStringLiteral("GeoJSON"));
    // The line and both rings; the point draws no line.
    QCOMPARE(r.starts.size(), std::size_t(3));
    // Three vertices of the line and four of each ring, 3 + 4 + 4 = 11; a ring keeps its closing
    // vertex, which repeats the first.
    QCOMPARE(r.vertices.size(), std::size_t(11));
    // The point at (50, 50) would stretch the box to 50, so a box ending at 40 shows that it was
    // left out here too.
    QCOMPARE(r.bounds, QRectF(QPointF(0, 0), QPointF(40, 40)));
}

void tst_Map_file::refusedFileLeavesTheMapAsItWas()
{
    zarn_test::failOnAnyWarning();
    zarn_demo::Demo_views views;
    auto* map = new zarn_demo::Map_window(&views);
    // The unique_ptr below owns the window; with the attribute on, a close would delete it as
    // well. views is declared first and so outlives the window that points to it.
    map->setAttribute(Qt::WA_DeleteOnClose, false);
    std::unique_ptr<zarn_demo::Map_window> owner(map);
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map));
    const QString good = write(QStringLiteral("good.txt"), "> a\n0 0\n10 10\n20 0\n> b\n5 5\n6 9\n");
    QVERIFY(map->load_file(good));
    QCOMPARE(map->scene()->size(), std::size_t(2));
    // The view and the picture are taken after the good file is in, so the checks below compare
    // with that state and not with an empty window.
    const double xmin = map->widget()->x_min();
    const QImage before = map->widget()->get_pixmap().toImage();
    const QString bad = write(QStringLiteral("bad.txt"), "this is not a map\n");
    const zarn_demo::Outcome o = map->load_file(bad);
    QVERIFY(!o);
    QVERIFY2(o.error.contains(bad), qPrintable(o.error));
    QCOMPARE(map->scene()->size(), std::size_t(2));
    QCOMPARE(map->widget()->x_min(), xmin);
    // The scene and the range could be unchanged while something else was drawn; the pixels must
    // be the same too.
    QCOMPARE(zarn_test::differingPixels(map->widget()->get_pixmap().toImage(), before), 0);
}

void tst_Map_file::rightDragMovesTheNearestVertex()
{
    zarn_test::failOnAnyWarning();
    zarn_demo::Demo_views views;
    zarn_demo::Map_window map(&views);
    // The window lives on the stack here, so a close must not delete it.
    map.setAttribute(Qt::WA_DeleteOnClose, false);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QVERIFY(map.load_file(write(QStringLiteral("drag.txt"), "> a\n0 0\n10 10\n20 0\n> b\n5 5\n6 9\n")));
    ZARN::Qt_widget* w = map.widget();
    ZARN::Qt_widget_scene* scene = map.scene();
    // Asks the widget's present scale at each call, so it is used after load_file(), which may
    // change the view.
    const auto pixel = [w](double x, double y) { return QPoint(w->x_pixel(x), w->y_pixel(y)); };
    // Beside the apex of the first line, not on it: the apex is its nearest vertex.
    const QPoint from = pixel(10, 10) + QPoint(2, 1), to = pixel(12, 4);
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, from);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, to);
    // The mouse stops on a whole pixel, so the vertex is expected at that pixel's coordinates,
    // which may differ a little from (12, 4).
    QCOMPARE(scene->points(0)[1], QPointF(w->x_real(to.x()), w->y_real(to.y())));
    QCOMPARE(scene->points(0)[0], QPointF(0, 0));
    QCOMPARE(scene->points(1)[1], QPointF(6, 9));
    // Far from every line, a press takes nothing.
    const QPointF before = scene->points(1)[0];
    // In map units the nearest vertex to (18, 9) is now the dragged apex near (12, 4), more than 7
    // away. A press that took it regardless of distance would carry it to (5, 5), which the last
    // comparison would catch.
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, pixel(18, 9));
    QTest::mouseMove(w, pixel(5, 5));
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, pixel(5, 5));
    QCOMPARE(scene->points(1)[0], before);
    QCOMPARE(scene->points(0)[1], QPointF(w->x_real(to.x()), w->y_real(to.y())));
}

// The map view is a widget and needs the QApplication this macro makes.
QTEST_MAIN(tst_Map_file)
#include "tst_map_file.moc"
