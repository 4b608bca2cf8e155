// SPDX-License-Identifier: LGPL-3.0-or-later
// The 2D sketchpad driven with real mouse events: the insert and move layers, their silence while a
// navigation tool is active, the picture of points, hull and box, the window fitted to points near the
// largest doubles, the view opened with a points file, accepted or refused, a points file named on the
// command line in bytes that are not UTF-8, and the hull itself.
#include "Convex_hull.h"
#include "Demo_views.h"
#include "Sketch_scene.h"
#include "Sketchpad_window.h"
#include "zarn_test.h"

#include <ZARN/IO/Qt_widget.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include <fcntl.h>
#include <unistd.h>

using zarn_demo::Convex_hull;
using zarn_demo::Demo_views;
using zarn_demo::Sketch_scene;
using zarn_demo::Sketchpad_window;

using Points = std::vector<QPointF>;
// The data tables carry point lists as test columns, so Points must be a metatype before the first
// addColumn or QFETCH that names it.
Q_DECLARE_METATYPE(Points)

class tst_Sketchpad : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function and each data row, so no test
    // sees points or a zoom left by another.
    void init();
    void cleanup() { delete window; }

    void leftClickAddsAPointUnderThePointer();
    void rightDragCarriesTheNearestPointWithItsOffset();
    void rightDragLeavesAWidgetWithoutCursorFollowingItsWindow();
    void activeNavigationToolSilencesTheHostLayers();
    void pictureShowsPointsOnTheHull();
    void loadFitsTheWindowAndBackReturns();
    void windowFitsPointsNearTheLargestDoubles_data();
    void windowFitsPointsNearTheLargestDoubles();
    void sketchpadViewOpensWithAnyPointsFile_data();
    void sketchpadViewOpensWithAnyPointsFile();
    void commandLineNameThatIsNotUtf8Opens();
    void wheelZoomsAboutThePointerAndBackReturns();
    void fileMenuOffersExport();
    void printPreviewShowsThePicture();
    void coordinateDisplayStandsClearOfTheStatusText();

    void hullIsCounterclockwiseWithoutCollinearVertices_data();
    void hullIsCounterclockwiseWithoutCollinearVertices();

private:
    // x_pixel and y_pixel land on whole pixels, so pixel() drops the fraction and world() does not
    // undo it exactly. Tests that compare positions therefore start from a pixel and take world()
    // of it.
    QPoint pixel(const QPointF& p) const { return QPoint(w->x_pixel(p.x()), w->y_pixel(p.y())); }
    QPointF world(const QPoint& p) const { return QPointF(w->x_real(p.x()), w->y_real(p.y())); }

    // Each window is given a pointer to this one object, which outlives them all.
    Demo_views views;
    Sketchpad_window* window = nullptr;
    ZARN::Qt_widget* w = nullptr;
};

void tst_Sketchpad::init()
{
    window = new Sketchpad_window(&views);
    // cleanup() owns the window. If closing it deleted it too, cleanup() would delete it a second
    // time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    w = window->widget();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void tst_Sketchpad::leftClickAddsAPointUnderThePointer()
{
    const std::size_t before = window->scene()->points().size();
    // A position in proportion to the widget stays inside it at whatever size the window opens.
    const QPoint at(w->width() / 5, w->height() / 4);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(window->scene()->points().size(), before + 1);
    QCOMPARE(window->scene()->points().back(), world(at));

    // Clicks with a modifier and other buttons are not insertions.
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, at + QPoint(30, 0));
    QTest::mouseClick(w, Qt::MiddleButton, Qt::NoModifier, at + QPoint(60, 0));
    // One check covers both clicks, since the count would pass before + 1 if either had inserted.
    QCOMPARE(window->scene()->points().size(), before + 1);
}

void tst_Sketchpad::rightDragCarriesTheNearestPointWithItsOffset()
{
    const Points before = window->scene()->points();
    const std::size_t k = 5;
    const QPoint press = pixel(before[k]) + QPoint(3, -2);
    const QPoint drop = press + QPoint(60, 45);

    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, press);
    QCOMPARE(w->cursor().shape(), Qt::ClosedHandCursor);
    // QTest::mouseMove sends no button state; the layer reads positions only, so a real move event does.
    zarn_test::send(w, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, drop);
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, drop);

    const Points& after = window->scene()->points();
    const QPointF expected = before[k] + (world(drop) - world(press));
    QVERIFY2(std::abs(after[k].x() - expected.x()) < 1e-9 && std::abs(after[k].y() - expected.y()) < 1e-9,
             qPrintable(QStringLiteral("point at %1, %2").arg(after[k].x()).arg(after[k].y())));
    for (std::size_t i = 0; i < after.size(); ++i)
        if (i != k)
            QCOMPARE(after[i], before[i]);
    QCOMPARE(w->cursor().shape(), Qt::CrossCursor); // the cursor the standard toolbar leaves
}

void tst_Sketchpad::rightDragLeavesAWidgetWithoutCursorFollowingItsWindow()
{
    // A host took the toolbar's cursor off the widget, which shows its window's: after the drag's closed
    // hand no copy of that cursor is pinned on the widget.
    w->unsetCursor();
    window->setCursor(Qt::WaitCursor);
    const QPoint press = pixel(window->scene()->points().front());
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, press);
    QCOMPARE(w->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, press);
    // WA_SetCursor is set while a widget has a cursor of its own, and only without it does the
    // widget show its window's.
    QVERIFY(!w->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(w->cursor().shape(), Qt::WaitCursor);
    // A pinned copy of the wait cursor would have passed the shape comparison above. Changing the
    // window's cursor once more tells a copy from real inheritance.
    window->setCursor(Qt::IBeamCursor);
    QCOMPARE(w->cursor().shape(), Qt::IBeamCursor);
}

void tst_Sketchpad::activeNavigationToolSilencesTheHostLayers()
{
    auto* zoomrect = window->findChild<QToolButton*>(QStringLiteral("focus on region"));
    QVERIFY(zoomrect);
    zoomrect->click();
    const Points before = window->scene()->points();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    // Comparing the whole lists catches a moved point as well as an added one.
    QCOMPARE(window->scene()->points(), before);

    // Back to no tool: clicks insert again.
    window->findChild<QToolButton*>(QStringLiteral("nolayer"))->click();
    // The same pixel as before now inserts, so it was the active tool that kept the click from the
    // layers, not the position.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(window->scene()->points().size(), before.size() + 1);
}

void tst_Sketchpad::pictureShowsPointsOnTheHull()
{
    // Four corners and the centre: the hull has four vertices, and the fifth point has to show on
    // top of its fill.
    window->scene()->set_points({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {0, 0}});
    window->fit_window();
    const QImage picture = w->grab().toImage();
    const auto colour = [&](const QPointF& p) { return QColor(picture.pixel(pixel(p))); };

    QCOMPARE(window->scene()->hull().size(), std::size_t(4));
    for (const QPointF& p : window->scene()->points())
        QCOMPARE(colour(p), QColor(Qt::red));
    // Inside the hull its fill, outside the plain background.
    QVERIFY(colour({2.5, 0}) != QColor(Qt::white));
    // The fill's exact colour is left open: it only has to differ from background and points.
    // (2.5, 0) lies halfway between the centre point and the right edge, away from both.
    QVERIFY(colour({2.5, 0}) != QColor(Qt::red));
    // Half a unit above the top edge at y = 5, so the fitted window has to leave at least that
    // much margin.
    QCOMPARE(colour({0, 5.5}), QColor(Qt::white));
}

void tst_Sketchpad::loadFitsTheWindowAndBackReturns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("100 100\n140 130\n120 90\n");
    // Closing flushes the buffered text, without which load() could find an empty file.
    f.close();

    const double xmin = w->x_min();
    QVERIFY(window->load(path));
    QCOMPARE(window->scene()->points().size(), std::size_t(3));
    // The comparisons are strict: the fitted window must leave room around the points, not merely
    // touch them.
    for (const QPointF& p : window->scene()->points())
        QVERIFY(p.x() > w->x_min() && p.x() < w->x_max() && p.y() > w->y_min() && p.y() < w->y_max());

    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("History Back")), Qt::LeftButton);
    QCOMPARE(w->x_min(), xmin);
}

void tst_Sketchpad::windowFitsPointsNearTheLargestDoubles_data()
{
    QTest::addColumn<Points>("points");
    // The largest double is about 1.8e308. A margin of a tenth, for example, would put the right
    // edge at 1.87e308, which is infinity.
    QTest::newRow("0 to 1.7e308") << Points{{0, 0}, {1.7e308, 1}};
    QTest::newRow("-0.85e308 to 0.85e308") << Points{{-0.85e308, -1}, {0.85e308, 1}};
    // Here the sum of the ends overflows: 1.5e308 + 1.7e308 is infinite, and so would be a centre
    // taken as half that sum.
    QTest::newRow("both near the top") << Points{{1.5e308, 1e308}, {1.7e308, 1.6e308}};
}

// The reader keeps the box finite; the window around it must stay finite too, and hold every point.
void tst_Sketchpad::windowFitsPointsNearTheLargestDoubles()
{
    QFETCH(Points, points);
    window->scene()->set_points(points);
    window->fit_window();
    for (const double edge : {w->x_min(), w->x_max(), w->y_min(), w->y_max()})
        QVERIFY2(std::isfinite(edge), qPrintable(QString::number(edge)));
    // Finite edges are not enough: from -1e308 to 1e308 the width would be 2e308, which overflows.
    QVERIFY(std::isfinite(w->x_max() - w->x_min()) && std::isfinite(w->y_max() - w->y_min()));
    for (const QPointF& p : points)
        QVERIFY(p.x() >= w->x_min() && p.x() <= w->x_max() && p.y() >= w->y_min() && p.y() <= w->y_max());
}

void tst_Sketchpad::sketchpadViewOpensWithAnyPointsFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<Points>("points");      // empty: the sample points stay
    QTest::newRow("accepted") << QByteArray("100 100\n140 130\n") << Points{{100, 100}, {140, 130}};
    QTest::newRow("refused") << QByteArray("1 2 3\n") << Points();
    QTest::newRow("missing") << QByteArray() << Points();
}

// A file the reader refuses is reported and the view opens on the samples: opening still succeeds.
void tst_Sketchpad::sketchpadViewOpensWithAnyPointsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(Points, points);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.txt"));
    if (!content.isEmpty()) {
        // The file object ends with this block, which flushes and closes it before the view reads
        // the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), content.size());
    }

    const Demo_views::Opened opened = views.open(Demo_views::Sketchpad, QFile::encodeName(path));
    QVERIFY2(opened.ok, qPrintable(opened.error));
    // No error here even for a refused or missing file, because Opened describes the opening of
    // the view, not the reading of the points.
    QVERIFY(opened.error.isEmpty());
    auto* sketchpad = qobject_cast<Sketchpad_window*>(opened.window);
    QVERIFY(sketchpad);
    QVERIFY(sketchpad->isVisible());
    QCOMPARE(sketchpad->scene()->points(), points.empty() ? Sketch_scene::sample_points() : points);
    delete sketchpad;
}

void tst_Sketchpad::commandLineNameThatIsNotUtf8Opens()
{
    QTemporaryDir dir;
    // The byte 0xff occurs in no UTF-8 text. The name stays a QByteArray and goes to the POSIX
    // calls, as a trip through QString might not give the byte back.
    const QByteArray local = QFile::encodeName(dir.path()) + "/far-\xff.txt";
    const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "100 100\n140 130\n", 16), ssize_t(16));
    ::close(fd);

    // The shell hands the demo the name's own bytes, as a terminal does.
    QProcess demo;
    // In the script $0 is the demo program and $1 the directory. QProcess takes its arguments as
    // QString, so printf makes the odd byte from octal 377 inside the shell. With exec the demo
    // replaces the shell, and the exit code and error output are its own.
    demo.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"),
                QStringLiteral("exec \"$0\" 2d \"$(printf '%s/far-\\377.txt' \"$1\")\" --screenshot \"$1/shot.png\""),
                QStringLiteral(ZARN_DEMO_PROGRAM), dir.path()});
    QVERIFY(demo.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(demo.readAllStandardError());
    ::unlink(local.constData());
    QCOMPARE(demo.exitCode(), 0);
    // The exit code alone proves little, since the view also opens when the file is refused. Only
    // the missing message shows that the points were read.
    QVERIFY2(!errors.contains(QStringLiteral("showing the sample points")), qPrintable(errors));
}

void tst_Sketchpad::wheelZoomsAboutThePointerAndBackReturns()
{
    const QPoint at(200, 150);
    const double xmin = w->x_min(), scale = w->x_scal();
    const double wx = w->x_min() + at.x() / w->x_scal();
    const std::size_t points = window->scene()->points().size();
    zarn_test::wheel(w, at);
    QCOMPARE(w->x_scal(), scale * 1.25);
    QVERIFY(std::abs((wx - w->x_min()) * w->x_scal() - at.x()) < 1e-6);
    QCOMPARE(window->scene()->points().size(), points); // a host layer took no click from it

    auto* back = window->findChild<QToolButton*>(QStringLiteral("History Back"));
    QTRY_VERIFY(back->isEnabled()); // once the gesture's pause is over
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(w->x_min(), xmin);
}

void tst_Sketchpad::fileMenuOffersExport()
{
    // value(0) gives null when there is no menu, so the next check fails cleanly instead of
    // reading past the list.
    QMenu* file = window->menuBar()->findChildren<QMenu*>().value(0);
    QVERIFY(file);
    QStringList items;
    for (QAction* a : file->actions())
        items.append(a->text());
    QVERIFY2(items.contains(QStringLiteral("&Export...")), qPrintable(items.join(' ')));
}

void tst_Sketchpad::printPreviewShowsThePicture()
{
    QMenu* file = window->menuBar()->findChildren<QMenu*>().value(0);
    QAction* preview = nullptr;
    for (QAction* a : file->actions())
        if (a->text() == QStringLiteral("Print pre&view..."))
            preview = a;
    QVERIFY(preview);

    // Looked at while the dialog runs: one page, on which the picture's hull colour shows.
    int pages = -1;
    int coloured = 0;
    QTimer::singleShot(0, this, [&] {
        QPrintPreviewDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())));
        auto* shown = dialog->findChild<QPrintPreviewWidget*>();
        if (shown) {
            pages = shown->pageCount();
            QTest::qWait(200);
            const QImage look = shown->grab().toImage();
            if (!qEnvironmentVariableIsEmpty("ZARN_TEST_KEEP"))
                look.save(qEnvironmentVariable("ZARN_TEST_KEEP") + "/preview.png");
            for (int y = 0; y < look.height(); y += 2)
                for (int x = 0; x < look.width(); x += 2) {
                    const QColor c = look.pixelColor(x, y);
                    coloured += c.saturation() > 100 && c.value() > 100;
                }
        }
        dialog->reject();
    });
    preview->trigger();
    QCOMPARE(pages, 1);
    QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
}

void tst_Sketchpad::coordinateDisplayStandsClearOfTheStatusText()
{
    // Coordinates with all the digits they may show, at a window edge far from the origin.
    w->set_window(-123456.789012345, -123400.123456789, 98765.4321098765, 98800.9876543211);
    const QPoint p(w->width() - 3, w->height() - 3);
    zarn_test::send(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
    QStatusBar* bar = window->statusBar();
    // The display shows a move once the event has reached every layer.
    QTRY_VERIFY2(bar->currentMessage().startsWith(QStringLiteral("x=")), qPrintable(bar->currentMessage()));
    const QString readout = bar->currentMessage();

    // The message is drawn from the bar's left, a few pixels in; the permanent text stands at the right.
    QLabel* status = nullptr;
    for (QLabel* l : bar->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            status = l;
    QVERIFY(status);
    const int readoutEnd = 8 + bar->fontMetrics().horizontalAdvance(readout.trimmed());
    QVERIFY2(readoutEnd < status->geometry().left(),
             qPrintable(QString("the readout \"%1\" ends at %2, the status text \"%3\" starts at %4")
                            .arg(readout)
                            .arg(readoutEnd)
                            .arg(status->text())
                            .arg(status->geometry().left())));
}

void tst_Sketchpad::hullIsCounterclockwiseWithoutCollinearVertices_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<Points>("hull");

    QTest::newRow("none") << Points{} << Points{};
    QTest::newRow("one, repeated") << Points{{1, 1}, {1, 1}} << Points{{1, 1}};
    QTest::newRow("collinear: the ends") << Points{{2, 2}, {0, 0}, {1, 1}, {3, 3}} << Points{{0, 0}, {3, 3}};
    // (1, 1) lies inside, while (1, 0) and (2, 1) lie on edges, so only the corners remain.
    QTest::newRow("square with inner and edge points")
        << Points{{1, 1}, {0, 2}, {2, 2}, {0, 0}, {2, 0}, {1, 0}, {2, 1}} << Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // The cross product of the given order is 0 * 0 - 4 * 3 = -12, clockwise. The expected order
    // gives 3 * 4 - 0 * 0 = 12, counterclockwise.
    QTest::newRow("triangle given clockwise") << Points{{0, 0}, {0, 4}, {3, 0}} << Points{{0, 0}, {3, 0}, {0, 4}};
}

void tst_Sketchpad::hullIsCounterclockwiseWithoutCollinearVertices()
{
    QFETCH(Points, points);
    QFETCH(Points, hull);
    Convex_hull h;
    h.compute(points);
    // The lists are compared element by element, so the starting vertex counts too: in each
    // expected hull it is the one with the smallest x, then the smallest y.
    QCOMPARE(h.vertices(), hull);
}

// The class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(tst_Sketchpad)
#include "tst_sketchpad.moc"
