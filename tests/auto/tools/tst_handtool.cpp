// SPDX-License-Identifier: LGPL-3.0-or-later
// The pan tool: how far a drag moves the window, the line and label drawn with exclusive-or during the
// drag, the clicks it ignores, and its cursors and timer.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_xpm_icons.h>

#include "tool_scene.h"
#include "zarn_test.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTimerEvent>

#include <cstdio>
#include <random>

using ZARN::Qt_widget;
using ZARN::Qt_widget_handtool;

namespace {

// Two pixels per world unit: pixel (x, y) is world (x / 2, 180 - y / 2).
struct Scene : zarn_test::tools::Scene<Qt_widget_handtool>
{
    Scene() : zarn_test::tools::Scene<Qt_widget_handtool>("handtoollayer") {}
    void start(double xmin = 0, double xmax = 240, double ymin = 0, double ymax = 180)
    {
        zarn_test::tools::Scene<Qt_widget_handtool>::start(xmin, xmax, ymin, ymax);
    }
};

// What the drag overlay from \a from to \a to with \a label looks like over \a under, drawn here on
// its own: a gray line and a green label, both laid over the picture with exclusive-or.
QImage withOverlay(const QImage& under, QPoint from, QPoint to, const QString& label)
{
    QImage out = under.copy();
    QPainter p(&out);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(QBrush(QColor(128, 128, 128)), 2));
    p.drawLine(from, to);
    p.setPen(QPen(QBrush(QColor(0, 255, 0)), 2));
    p.drawText(to, label);
    return out;
}

// The label for the pixel offset \a d as printf formats it, cut to the 49 characters drawn.
QString labelFor(Qt_widget& w, QPoint d)
{
    char text[1024];
    std::snprintf(text, sizeof text, " dx=%20.6f, dy=%20.6f", w.x_real(d.x()), w.y_real(d.y()));
    return QString::fromLatin1(text).left(49);
}

bool showsImage(const Qt_widget& w, const char* const* xpm)
{
    const QPixmap expected(xpm);
    const QCursor c = w.cursor();
    return c.shape() == Qt::BitmapCursor && c.pixmap().toImage() == expected.toImage() &&
        c.hotSpot() == QPoint(expected.width() / 2, expected.height() / 2);
}

QString cursorName(const Qt_widget& w)
{
    if (showsImage(w, hand_xpm))
        return QStringLiteral("open hand");
    if (showsImage(w, holddown_xpm))
        return QStringLiteral("closed hand");
    return QStringLiteral("shape %1").arg(int(w.cursor().shape()));
}

QString shapeName(Qt::CursorShape shape)
{
    return QStringLiteral("shape %1").arg(int(shape));
}

} // namespace

class tst_Handtool : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void releaseMovesTheWindowByTheDraggedDistance_data();
    void releaseMovesTheWindowByTheDraggedDistance();
    void otherButtonsAndModifiersStartNothing_data();
    void otherButtonsAndModifiersStartNothing();
    void labelShowsTheWorldCoordinatesOfTheOffset_data();
    void labelShowsTheWorldCoordinatesOfTheOffset();
    void nextMoveErasesTheOverlayExactly();
    void overlayIsTheLineAndLabelDrawnDirectly_data();
    void overlayIsTheLineAndLabelDrawnDirectly();
    void lineIsOneXorDrawLineWhereverThePointerIs();
    void dragGivesThePenColourBack();
    void cursorShowsTheHandAndComesBack();
    void switchedOffToolLeavesNoTimerAndKeepsTheDrag();
};

void tst_Handtool::releaseMovesTheWindowByTheDraggedDistance_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("pressAgain");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");

    QTest::newRow("right and up") << QPoint(150, 80) << false << -25.0 << -10.0;
    QTest::newRow("left and down") << QPoint(20, 140) << false << 40.0 << 20.0;
    QTest::newRow("second press keeps the grab point") << QPoint(150, 80) << true << -25.0 << -10.0;
    QTest::newRow("release at the grab point") << QPoint(100, 100) << false << 0.0 << 0.0;
}

void tst_Handtool::releaseMovesTheWindowByTheDraggedDistance()
{
    QFETCH(QPoint, release);
    QFETCH(bool, pressAgain);
    QFETCH(double, dx);
    QFETCH(double, dy);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));
    QSignalSpy redraws(&s.w, SIGNAL(redraw_on_back()));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&s.w, QPoint(300, 250));
    if (pressAgain)
        QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseMove(&s.w, release);
    QVERIFY(zarn_test::differingPixels(s.picture(), s.before) > 0);
    QCOMPARE(redraws.count(), 0); // the scene is not redrawn during the drag
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, release);

    QCOMPARE(ranges.count(), 1);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(s.w.x_min(), 0.0 + dx);
    QCOMPARE(s.w.x_max(), 240.0 + dx);
    QCOMPARE(s.w.y_min(), 0.0 + dy);
    QCOMPARE(s.w.y_max(), 180.0 + dy);
    QCOMPARE(s.w.x_scal(), 2.0);

    // The redraw took the overlay away, and the tool is idle again: a move draws nothing.
    const QImage moved = s.picture();
    s.w.redraw();
    QCOMPARE(s.picture(), moved);
    QTest::mousePress(&s.w, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(&s.w, QPoint(200, 200));
    QTest::mouseRelease(&s.w, Qt::RightButton, {}, QPoint(200, 200));
    QCOMPARE(s.picture(), moved);
}

void tst_Handtool::otherButtonsAndModifiersStartNothing_data()
{
    zarn_test::tools::clickFilterRows();
}

void tst_Handtool::otherButtonsAndModifiersStartNothing()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, acts);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));

    QTest::mousePress(&s.w, button, modifiers, QPoint(100, 100));
    const QString pressed = cursorName(s.w);
    QTest::mouseMove(&s.w, QPoint(150, 80));
    const bool drawn = zarn_test::differingPixels(s.picture(), s.before) > 0;
    QTest::mouseRelease(&s.w, button, modifiers, QPoint(150, 80));

    QCOMPARE(pressed, acts ? QStringLiteral("closed hand") : QStringLiteral("open hand"));
    QCOMPARE(drawn, acts);
    QCOMPARE(ranges.count(), acts ? 1 : 0);
    QCOMPARE(cursorName(s.w), QStringLiteral("open hand"));
}

void tst_Handtool::labelShowsTheWorldCoordinatesOfTheOffset_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<bool>("exactWindow");
    QTest::addColumn<QString>("label");

    // The label gives the world position of the pixel (dx, dy): with the window's left edge at 0 and
    // its top at 180, dx = 20 is x = 10 and dy = -150 is y = 255. The pointer stays near the left edge
    // so that the whole label lies on the widget.
    const QRectF usual(0, 0, 240, 180);
    QTest::newRow("right and up") << QPoint(10, 250) << QPoint(30, 100) << usual << false
                                  << " dx=           10.000000, dy=          255.000000";
    QTest::newRow("left and down") << QPoint(300, 50) << QPoint(20, 200) << usual << false
                                   << " dx=         -140.000000, dy=          105.000000";
    QTest::newRow("no offset") << QPoint(20, 150) << QPoint(20, 150) << usual << false
                               << " dx=            0.000000, dy=          180.000000";
    // Far from the origin the text runs to hundreds of characters; only its first 49 are drawn.
    QTest::newRow("huge coordinates") << QPoint(70, 200) << QPoint(20, 100) << QRectF(-1e300, -0.75e300, 2e300, 1.5e300)
                                      << false << " dx=-12083333333333333224257398844828546606147746";
    // As printf writes them: a top edge at negative zero gives y = -0 - 0 = -0 for dy = 0, and a value
    // that rounds to zero keeps its sign too.
    QTest::newRow("negative zero") << QPoint(20, 150) << QPoint(20, 150) << QRectF(0, -180, 240, 180) << true
                                   << " dx=            0.000000, dy=           -0.000000";
    QTest::newRow("negative, rounded to zero")
        << QPoint(20, 150) << QPoint(20, 150) << QRectF(-1e-9, -180, 240, 179.9999999) << true
        << " dx=           -0.000000, dy=           -0.000000";
}

void tst_Handtool::labelShowsTheWorldCoordinatesOfTheOffset()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(QRectF, window);
    QFETCH(bool, exactWindow);
    QFETCH(QString, label);
    QCOMPARE(label.size(), 49);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start(window.left(), window.right(), window.top(), window.bottom());
    if (exactWindow) {
        // The top edge exactly as given, negative zero included: without fitting.
        s.w.set_window(window.left(), window.right(), window.top(), window.bottom() == 0 ? -0.0 : window.bottom(),
                       true);
        s.before = s.picture();
    }

    QTest::mousePress(&s.w, Qt::LeftButton, {}, press);
    QTest::mouseMove(&s.w, pointer);
    const QImage shown = s.picture();
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, pointer);

    // Characters beyond the 49th would have to show: the picture has room for more.
    QVERIFY(pointer.x() + QFontMetrics(s.w.get_painter().font()).horizontalAdvance(label + "0000") < s.w.width());
    const QImage expected = withOverlay(s.before, press, pointer, label);
    QVERIFY(zarn_test::differingPixels(expected, s.before) > 0);
    QCOMPARE(zarn_test::differingPixels(shown, expected), 0);
}

void tst_Handtool::nextMoveErasesTheOverlayExactly()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&s.w, QPoint(120, 130));
    const QImage once = s.picture();
    QVERIFY(zarn_test::differingPixels(once, s.before) > 0);

    // Two more moves: each takes the previous line and label out before drawing its own.
    QTest::mouseMove(&s.w, QPoint(300, 40));
    QTest::mouseMove(&s.w, QPoint(120, 130));
    QCOMPARE(zarn_test::differingPixels(s.picture(), once), 0);
    QCOMPARE(s.w.rasterOp(), QPainter::CompositionMode_SourceOver);
    QCOMPARE(s.w.color(), QColor(Qt::black)); // the pen the host had

    // A host that redraws on a timer: every redraw shows the line and label where they were, and the next
    // move takes out that overlay, not one drawn before the redraw.
    QVERIFY(s.tool.is_dragging());
    for (int i = 0; i < 3; ++i) {
        s.w.redraw();
        QCOMPARE(zarn_test::differingPixels(s.picture(), once), 0);
    }
    QTest::mouseMove(&s.w, QPoint(300, 40));
    QTest::mouseMove(&s.w, QPoint(120, 130));
    QCOMPARE(zarn_test::differingPixels(s.picture(), once), 0);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(120, 130));
    QVERIFY(!s.tool.is_dragging());
    s.w.redraw();
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
}

void tst_Handtool::overlayIsTheLineAndLabelDrawnDirectly_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRectF>("window");

    // The line is laid on the picture a few rows and columns at a time; each case must give the pixels
    // of one direct drawing, and its erase the picture back.
    const QRectF usual(0, 0, 240, 180);
    QTest::newRow("down right, longer than any piece") << QPoint(5, 3) << QPoint(470, 350) << usual;
    QTest::newRow("up left") << QPoint(470, 350) << QPoint(5, 3) << usual;
    QTest::newRow("down left") << QPoint(470, 3) << QPoint(5, 350) << usual;
    QTest::newRow("up right") << QPoint(5, 350) << QPoint(470, 3) << usual;
    QTest::newRow("steep") << QPoint(100, 1) << QPoint(130, 358) << usual;
    QTest::newRow("shallow, across one boundary") << QPoint(3, 30) << QPoint(470, 35) << usual;
    QTest::newRow("one row, on a piece boundary") << QPoint(10, 32) << QPoint(470, 32) << usual;
    QTest::newRow("one column") << QPoint(200, 1) << QPoint(200, 358) << usual;
    QTest::newRow("on the widget's edges") << QPoint(479, 359) << QPoint(1, 0) << usual;
    QTest::newRow("along the bottom edge") << QPoint(479, 359) << QPoint(1, 359) << usual;
    QTest::newRow("pointer past the edges") << QPoint(200, 100) << QPoint(530, 400) << usual;
    QTest::newRow("pointer far off") << QPoint(200, 100) << QPoint(-900, 2000) << usual;
    QTest::newRow("huge label over the line")
        << QPoint(470, 100) << QPoint(20, 110) << QRectF(-1e300, -0.75e300, 2e300, 1.5e300);
}

void tst_Handtool::overlayIsTheLineAndLabelDrawnDirectly()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(QRectF, window);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start(window.left(), window.right(), window.top(), window.bottom());

    QTest::mousePress(&s.w, Qt::LeftButton, {}, press);
    QTest::mouseMove(&s.w, QPoint(240, 180));
    QTest::mouseMove(&s.w, pointer);
    const QImage shown = s.picture();
    const QImage expected = withOverlay(s.before, press, pointer, labelFor(s.w, pointer - press));
    QVERIFY(zarn_test::differingPixels(expected, s.before) > 0);
    QCOMPARE(zarn_test::differingPixels(shown, expected), 0);

    // Drawing the same overlay again takes it out bit for bit.
    QTest::mouseMove(&s.w, QPoint(240, 180));
    QCOMPARE(zarn_test::differingPixels(
                 s.picture(), withOverlay(s.before, press, QPoint(240, 180), labelFor(s.w, QPoint(240, 180) - press))),
             0);
    QCOMPARE(s.w.color(), QColor(Qt::black));
    QCOMPARE(s.w.rasterOp(), QPainter::CompositionMode_SourceOver);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(240, 180));
}

void tst_Handtool::lineIsOneXorDrawLineWhereverThePointerIs()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    // Random drags from a point on the widget to a pointer on it or up to 64 pixels outside, where the
    // painter clips the line: each picture must be one exclusive-or drawLine() and the label, nothing else.
    std::mt19937 random(14);
    std::uniform_int_distribution<int> px(0, s.w.width() - 1), py(0, s.w.height() - 1);
    std::uniform_int_distribution<int> ox(-64, s.w.width() + 63), oy(-64, s.w.height() + 63);
    int outside = 0;
    for (int i = 0; i < 400; ++i) {
        const QPoint press(px(random), py(random));
        const QPoint pointer(ox(random), oy(random));
        outside += !s.w.rect().contains(pointer);
        QTest::mousePress(&s.w, Qt::LeftButton, {}, press);
        QTest::mouseMove(&s.w, pointer);
        const QImage expected = withOverlay(s.before, press, pointer, labelFor(s.w, pointer - press));
        const QImage shown = s.picture();
        if (shown != expected)
            QFAIL(qPrintable(QString("drag %1 from (%2, %3) to (%4, %5): %6 pixels differ")
                                 .arg(i)
                                 .arg(press.x())
                                 .arg(press.y())
                                 .arg(pointer.x())
                                 .arg(pointer.y())
                                 .arg(zarn_test::differingPixels(shown, expected))));
        // Released at the grab point: the window stays, and the redraw takes the overlay away.
        QTest::mouseRelease(&s.w, Qt::LeftButton, {}, press);
    }
    QVERIFY2(outside > 100, qPrintable(QString::number(outside)));
}

void tst_Handtool::dragGivesThePenColourBack()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    s.w.setColor(QColor(Qt::red));
    s.w.setLineWidth(5);
    // The host draws the first part of its scene without choosing a colour: it relies on the pen it set.
    QColor seen;
    QObject::connect(&s.w, &Qt_widget::redraw_on_back, &s.w, [&] {
        seen = s.w.color();
        s.w.get_painter().drawLine(10, 300, 400, 300);
    });

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&s.w, QPoint(150, 80));
    QCOMPARE(s.w.color(), QColor(Qt::red));
    QTest::mouseMove(&s.w, QPoint(170, 90));
    QCOMPARE(s.w.color(), QColor(Qt::red));
    QCOMPARE(s.w.lineWidth(), 5u);
    QCOMPARE(s.w.rasterOp(), QPainter::CompositionMode_SourceOver);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(170, 90));
    QCOMPARE(seen, QColor(Qt::red)); // the redraw after the release
    QCOMPARE(s.picture().pixelColor(200, 300), QColor(Qt::red));
}

void tst_Handtool::cursorShowsTheHandAndComesBack()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QCOMPARE(cursorName(s.w), QStringLiteral("open hand"));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(cursorName(s.w), QStringLiteral("closed hand"));

    // The host takes the cursor during the drag: the closed hand comes back.
    s.w.setCursor(Qt::WaitCursor);
    QTRY_COMPARE(cursorName(s.w), QStringLiteral("closed hand"));

    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(cursorName(s.w), QStringLiteral("open hand"));
    s.w.setCursor(Qt::WaitCursor);
    QTRY_COMPARE(cursorName(s.w), QStringLiteral("open hand"));

    // Timer events of the widget itself reach the tool too; they are not the tool's tick.
    s.w.setCursor(Qt::WaitCursor);
    const int foreign = s.w.startTimer(1000);
    QTimerEvent tick(foreign);
    QApplication::sendEvent(&s.w, &tick);
    QCOMPARE(cursorName(s.w), shapeName(Qt::WaitCursor));
    s.w.killTimer(foreign);

    s.tool.deactivate();
    QCOMPARE(cursorName(s.w), shapeName(Qt::PointingHandCursor));
}

void tst_Handtool::switchedOffToolLeavesNoTimerAndKeepsTheDrag()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCOMPARE(dispatcher->registeredTimers(&s.tool).size(), 1);
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&s.w, QPoint(150, 80));
    const QImage dragged = s.picture();

    s.tool.deactivate();
    QVERIFY(dispatcher->registeredTimers(&s.tool).isEmpty());
    QCOMPARE(cursorName(s.w), shapeName(Qt::PointingHandCursor));
    QCOMPARE(s.picture(), dragged); // the overlay waits for the next redraw
    s.w.setCursor(Qt::WaitCursor);
    QTest::qWait(300);
    QCOMPARE(cursorName(s.w), shapeName(Qt::WaitCursor));

    // Each activation starts one timer again, and the drag is still pending.
    QVERIFY(s.tool.activate());
    QCOMPARE(dispatcher->registeredTimers(&s.tool).size(), 1);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(150, 80));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.w.x_min(), -25.0);
}

QTEST_MAIN(tst_Handtool)
#include "tst_handtool.moc"
