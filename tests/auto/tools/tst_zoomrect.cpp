// SPDX-License-Identifier: LGPL-3.0-or-later
// The zoom-rectangle tool: the window it sets for a drag, the rubber band drawn with exclusive-or and taken
// out again pixel for pixel, the clicks it ignores, and what switching it off gives back.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include "tool_scene.h"
#include "zarn_test.h"

#include <QApplication>
#include <QSignalSpy>

using ZARN::Qt_widget;
using ZARN::Qt_widget_zoomrect;

namespace {

// One pixel per world unit: pixel (x, y) is world (x, 360 - y).
struct Scene : zarn_test::tools::Scene<Qt_widget_zoomrect>
{
    Scene() : zarn_test::tools::Scene<Qt_widget_zoomrect>("zoomrectlayer") {}
    void start() { zarn_test::tools::Scene<Qt_widget_zoomrect>::start(0, 480, 0, 360); }
};

// A move with no button held, as the widget receives it with mouse tracking on.
void hover(Qt_widget& w, QPoint p)
{
    zarn_test::send(&w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
}

void leave(Qt_widget& w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
}

// Whether the pixel at \a p is the one in \a before with Qt::green laid over it by exclusive-or.
bool greenXored(const QImage& now, const QImage& before, QPoint p)
{
    return now.pixel(p) == (before.pixel(p) ^ 0x0000ff00u);
}

QString describe(const QImage& now, const QImage& before, QPoint p)
{
    return QStringLiteral("at (%1, %2): %3, was %4")
        .arg(p.x())
        .arg(p.y())
        .arg(QColor(now.pixel(p)).name(), QColor(before.pixel(p)).name());
}

} // namespace

class tst_Zoomrect : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void dragZoomsToTheDraggedBox_data();
    void dragZoomsToTheDraggedBox();
    void releaseWithoutAreaKeepsTheRectanglePending_data();
    void releaseWithoutAreaKeepsTheRectanglePending();
    void eraseRestoresThePictureExactly_data();
    void eraseRestoresThePictureExactly();
    void otherButtonsAndModifiersStartNothing_data();
    void otherButtonsAndModifiersStartNothing();
    void switchingOffWhilePendingGivesEverythingBack();
    void hostRedrawWhilePendingKeepsTheBand();
    void hostsFillSurvivesTheTool_data();
    void hostsFillSurvivesTheTool();
    void rubberBandIsTheOutlineDrawnInOneGo_data();
    void rubberBandIsTheOutlineDrawnInOneGo();
};

void tst_Zoomrect::dragZoomsToTheDraggedBox_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");

    // The same box, 100 by 50 pixels, dragged from each of its corners.
    QTest::newRow("down right") << QPoint(10, 10) << QPoint(110, 60);
    QTest::newRow("up left") << QPoint(110, 60) << QPoint(10, 10);
    QTest::newRow("down left") << QPoint(110, 10) << QPoint(10, 60);
    QTest::newRow("up right") << QPoint(10, 60) << QPoint(110, 10);
}

void tst_Zoomrect::dragZoomsToTheDraggedBox()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, press);
    QTest::mouseMove(&s.w, QPoint(60, 200));
    QTest::mouseMove(&s.w, release);

    // Only the outline of the box is on the picture, over the scene as over the background.
    const QImage band = s.picture();
    for (const QPoint p : {QPoint(30, 10), QPoint(60, 10), QPoint(60, 60), QPoint(10, 35), QPoint(110, 35)})
        QVERIFY2(greenXored(band, s.before, p), qPrintable(describe(band, s.before, p)));
    for (const QPoint p : {QPoint(60, 35), QPoint(60, 200), QPoint(150, 35)})
        QVERIFY2(band.pixel(p) == s.before.pixel(p), qPrintable(describe(band, s.before, p)));
    QCOMPARE(ranges.count(), 0);

    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, release);

    // World box 10 .. 110 by 300 .. 350; equal scales widen y around its centre 325.
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.w.x_scal(), 4.8);
    QCOMPARE(s.w.y_scal(), 4.8);
    QCOMPARE(s.w.x_min(), 10.0);
    QCOMPARE(s.w.x_max(), 110.0);
    QCOMPARE(s.w.y_min(), 287.5);
    QCOMPARE(s.w.y_max(), 362.5);

    // The zoom redrew the scene with no band left over it, and the tool is idle again.
    const QImage zoomed = s.picture();
    s.w.redraw();
    QCOMPARE(zoomed, s.picture());
    hover(s.w, QPoint(200, 200));
    QCOMPARE(s.picture(), zoomed);
}

void tst_Zoomrect::releaseWithoutAreaKeepsTheRectanglePending_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::newRow("same column") << QPoint(10, 200);
    QTest::newRow("same row") << QPoint(200, 10);
    QTest::newRow("same point") << QPoint(10, 10);
}

void tst_Zoomrect::releaseWithoutAreaKeepsTheRectanglePending()
{
    QFETCH(QPoint, release);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&s.w, release);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, release);
    QCOMPARE(ranges.count(), 0);

    // The band follows the pointer with no button held, from the first corner.
    hover(s.w, QPoint(150, 100));
    const QImage band = s.picture();
    for (const QPoint p : {QPoint(80, 10), QPoint(80, 100), QPoint(150, 50)})
        QVERIFY2(greenXored(band, s.before, p), qPrintable(describe(band, s.before, p)));

    // A second click finishes it; its press does not move the first corner.
    QTest::mouseClick(&s.w, Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.w.x_min(), 10.0);
    QCOMPARE(s.w.x_max(), 150.0);
}

void tst_Zoomrect::eraseRestoresThePictureExactly_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("stillPending");

    QTest::newRow("escape cancels") << true << false;
    QTest::newRow("leaving keeps the corner") << false << true;
}

void tst_Zoomrect::eraseRestoresThePictureExactly()
{
    QFETCH(bool, escape);
    QFETCH(bool, stillPending);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));
    QSignalSpy redraws(&s.w, SIGNAL(redraw_on_back()));
    s.w.setColor(QColor(Qt::red));

    // Nothing pending: neither Escape nor leaving touches the picture.
    QTest::keyClick(&s.w, Qt::Key_Escape);
    leave(s.w);
    QCOMPARE(s.picture(), s.before);

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&s.w, QPoint(300, 250));
    QTest::mouseMove(&s.w, QPoint(110, 60));
    QVERIFY(zarn_test::differingPixels(s.picture(), s.before) > 0);

    if (escape)
        QTest::keyClick(&s.w, Qt::Key_Escape);
    else
        leave(s.w);

    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(s.w.color(), QColor(Qt::red));
    QCOMPARE(s.w.rasterOp(), QPainter::CompositionMode_SourceOver);
    QVERIFY(s.w.isFilled());
    QCOMPARE(s.w.fillColor(), QColor(Qt::yellow));

    // A second erase in a row must not draw the band back.
    leave(s.w);
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);

    // Back over the widget: a fresh band, and the release zooms only if the rectangle was kept.
    QTest::mouseMove(&s.w, QPoint(110, 60));
    QCOMPARE(greenXored(s.picture(), s.before, QPoint(60, 60)), stillPending);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(110, 60));
    QCOMPARE(ranges.count(), stillPending ? 1 : 0);
}

void tst_Zoomrect::otherButtonsAndModifiersStartNothing_data()
{
    zarn_test::tools::clickFilterRows();
}

void tst_Zoomrect::otherButtonsAndModifiersStartNothing()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, acts);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));

    QTest::mousePress(&s.w, button, modifiers, QPoint(10, 10));
    QTest::mouseMove(&s.w, QPoint(110, 60));
    const bool drawn = zarn_test::differingPixels(s.picture(), s.before) > 0;
    QTest::mouseRelease(&s.w, button, modifiers, QPoint(110, 60));

    QCOMPARE(drawn, acts);
    QCOMPARE(ranges.count(), acts ? 1 : 0);
    if (!acts) {
        // Nothing pending either: a later plain release is not a second click.
        QTest::mouseClick(&s.w, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(ranges.count(), 0);
    }
}

void tst_Zoomrect::switchingOffWhilePendingGivesEverythingBack()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QCOMPARE(s.w.cursor().shape(), Qt::CrossCursor);
    QCOMPARE(s.w.focusPolicy(), Qt::StrongFocus);

    QSignalSpy ranges(&s.w, SIGNAL(rangesChanged()));
    QSignalSpy redraws(&s.w, SIGNAL(redraw_on_back()));
    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&s.w, QPoint(110, 60));
    QVERIFY(zarn_test::differingPixels(s.picture(), s.before) > 0);

    s.tool.deactivate();
    QCOMPARE(s.w.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(s.w.focusPolicy(), Qt::NoFocus);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(s.picture(), s.before);

    // The rectangle was abandoned: switched on again, the tool takes the release for nothing and the
    // next press for a new first corner.
    QVERIFY(s.tool.activate());
    QCOMPARE(s.w.cursor().shape(), Qt::CrossCursor);
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(110, 60));
    QCOMPARE(ranges.count(), 0);
    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(&s.w, QPoint(300, 200));
    QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.w.y_min(), 160.0);
    QCOMPARE(s.w.y_max(), 260.0);
}

void tst_Zoomrect::hostRedrawWhilePendingKeepsTheBand()
{
    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QVERIFY(!s.tool.is_dragging());

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(s.tool.is_dragging());
    // Pressed, not moved yet: no band to show, so a redraw draws none.
    s.w.redraw();
    QCOMPARE(s.picture(), s.before);

    QTest::mouseMove(&s.w, QPoint(110, 60));
    const QImage first = s.picture();
    // A host that redraws on a timer: every redraw shows the band where it was, over the host's drawing.
    for (int i = 0; i < 3; ++i) {
        s.w.redraw();
        QCOMPARE(zarn_test::differingPixels(s.picture(), first), 0);
    }

    // The next move takes that band out, not one drawn before the redraw, and draws its own.
    QTest::mouseMove(&s.w, QPoint(160, 120));
    const QImage band = s.picture();
    QVERIFY2(band.pixel(110, 35) == s.before.pixel(110, 35), qPrintable(describe(band, s.before, {110, 35})));
    QVERIFY2(greenXored(band, s.before, QPoint(160, 35)), qPrintable(describe(band, s.before, {160, 35})));

    // Off the widget the band stays off through a redraw.
    leave(s.w);
    s.w.redraw();
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
    QTest::mouseMove(&s.w, QPoint(160, 120));

    QTest::keyClick(&s.w, Qt::Key_Escape);
    QVERIFY(!s.tool.is_dragging());
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
    s.w.redraw();
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
}

void tst_Zoomrect::hostsFillSurvivesTheTool_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("zoom") << QStringLiteral("zoom");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("leave") << QStringLiteral("leave");
    QTest::newRow("switched off") << QStringLiteral("off");
}

void tst_Zoomrect::hostsFillSurvivesTheTool()
{
    QFETCH(QString, end);

    // The host set its fill once, at start, and draws a filled square with it on every redraw.
    Scene s;
    QObject::connect(&s.w, &Qt_widget::redraw_on_front, &s.w, [&] { s.w.get_painter().drawRect(300, 200, 60, 60); });
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.start();
    QCOMPARE(QColor(s.before.pixel(330, 230)), QColor(Qt::yellow));

    QTest::mousePress(&s.w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&s.w, QPoint(110, 60));
    if (end == "zoom")
        QTest::mouseRelease(&s.w, Qt::LeftButton, {}, QPoint(110, 60));
    else if (end == "escape")
        QTest::keyClick(&s.w, Qt::Key_Escape);
    else if (end == "leave")
        leave(s.w);
    else
        s.tool.deactivate();
    s.w.redraw();

    QVERIFY(s.w.isFilled());
    QCOMPARE(s.w.fillColor(), QColor(Qt::yellow));
    QCOMPARE(QColor(s.picture().pixel(330, 230)), QColor(Qt::yellow));
}

void tst_Zoomrect::rubberBandIsTheOutlineDrawnInOneGo_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<Qt::PenJoinStyle>("join");

    // The band is laid on as solid fills read off a small square outlined with the same pen, or drawn in
    // bands of rows where that cannot stand in (thin pens at the edges, flat boxes); each must give the
    // pixels of one whole outline.
    const Qt::PenJoinStyle bevel = Qt::BevelJoin;
    for (const int width : {0, 1, 2, 3, 7}) {
        const QByteArray pen = " pen " + QByteArray::number(width);
        QTest::newRow("taller and wider than any piece" + pen) << QPoint(5, 3) << QPoint(470, 350) << width << bevel;
        // Not at (0, 0): QTest takes a null point for the widget's centre.
        QTest::newRow("on the widget's edges" + pen) << QPoint(0, 359) << QPoint(479, 0) << width << bevel;
        QTest::newRow("dragged up and left" + pen) << QPoint(400, 300) << QPoint(20, 7) << width << bevel;
        QTest::newRow("one row, on a piece boundary" + pen) << QPoint(10, 32) << QPoint(300, 32) << width << bevel;
        QTest::newRow("across one boundary" + pen) << QPoint(50, 30) << QPoint(200, 34) << width << bevel;
        QTest::newRow("one column" + pen) << QPoint(100, 1) << QPoint(100, 358) << width << bevel;
        QTest::newRow("pointer past the edges" + pen) << QPoint(200, 100) << QPoint(600, 500) << width << bevel;
    }
    // The corners come from a small square outlined with the same pen, the straight parts stretched.
    QTest::newRow("mitred corners pen 7") << QPoint(30, 20) << QPoint(400, 300) << 7 << Qt::MiterJoin;
    QTest::newRow("round corners pen 7") << QPoint(400, 300) << QPoint(30, 20) << 7 << Qt::RoundJoin;
    QTest::newRow("round corners past the edges pen 3") << QPoint(300, 200) << QPoint(700, -90) << 3 << Qt::RoundJoin;
    // The smallest box with straight parts for a two-pixel pen, and one a pixel smaller.
    QTest::newRow("smallest box with straight edges pen 2") << QPoint(100, 100) << QPoint(112, 112) << 2 << bevel;
    QTest::newRow("box a pixel smaller pen 2") << QPoint(100, 100) << QPoint(111, 111) << 2 << bevel;
}

void tst_Zoomrect::rubberBandIsTheOutlineDrawnInOneGo()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(int, lineWidth);
    QFETCH(Qt::PenJoinStyle, join);

    Scene s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.w.setLineWidth(unsigned(lineWidth));
    QPen hostPen = s.w.get_painter().pen();
    hostPen.setJoinStyle(join);
    s.w.get_painter().setPen(hostPen);
    s.start();

    QTest::mousePress(&s.w, Qt::LeftButton, {}, press);
    QTest::mouseMove(&s.w, QPoint(240, 180));
    QTest::mouseMove(&s.w, pointer);
    const QImage shown = s.picture();

    QImage expected = s.before.copy();
    {
        QPainter p(&expected);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(QBrush(Qt::green), lineWidth, Qt::SolidLine, Qt::SquareCap, join));
        p.setBrush(Qt::NoBrush);
        p.drawRect(press.x(), press.y(), pointer.x() - press.x(), pointer.y() - press.y());
    }
    QVERIFY(zarn_test::differingPixels(expected, s.before) > 0);
    QCOMPARE(zarn_test::differingPixels(shown, expected), 0);

    // Taken out bit for bit.
    leave(s.w);
    QCOMPARE(zarn_test::differingPixels(s.picture(), s.before), 0);
    QTest::keyClick(&s.w, Qt::Key_Escape);
}

QTEST_MAIN(tst_Zoomrect)
#include "tst_zoomrect.moc"
