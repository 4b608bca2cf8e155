// SPDX-License-Identifier: LGPL-3.0-or-later
// Degenerate input from a host: windows with no, negative, NaN or infinite extent, zoom ratios of 0,
// negative, NaN or huge size, centres at infinity, a 3D viewer of one pixel or none, and timer intervals
// that are negative, NaN or beyond any clock. Each case must leave nothing undefined behind, and the
// widget must work as before once the host gives it sound input again.
#include "navigator.h"

#include "zarn_test.h"

#include <ZARN/IO/Qt_widget_OpenGL.h>
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>
#include <ZARN/OGL_base_object.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include <climits>
#include <cmath>
#include <limits>

using namespace zarn_test::reliability;
using zarn_test::send;

namespace {

// Infinity and NaN pass through arithmetic without trapping, so a row built on them shows its
// effect only later, in a window coordinate, a scale or a pixel.
const double inf = std::numeric_limits<double>::infinity();
const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double dmax = std::numeric_limits<double>::max();

// Names the call a row makes; the test maps each value to one Qt_widget call in its switch.
enum class Change { window, const_window, zoom, zoom_about, move_center, set_center };

/// A left drag from \a from to \a to, with one move on the way.
void drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // In a Qt mouse event the button is the one that changed and the buttons are those held after
    // the event. So the press names the button twice, the moves carry it only as held, and the
    // release leaves none held.
    send(w, QEvent::MouseButtonPress, button, button, from, m);
    send(w, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2, m);
    send(w, QEvent::MouseMove, Qt::NoButton, button, to, m);
    send(w, QEvent::MouseButtonRelease, button, Qt::NoButton, to, m);
}

// ---- The 3D viewer

class Counting_object : public ZARN::OGL::OGL_base_object
{
public:
    // draw() is const, hence the mutable counter. A count above 0 tells the test that the viewer
    // has painted at least once.
    void draw() const override { ++draws; }
    void init() override {}
    void toggle(int) override {}
    void set_style(int) override {}
    mutable int draws = 0;
};

// Opens up the viewer's protected state to the test and gives it a scene of one counting object.
// The viewer keeps a pointer to its own member here, so a copy would still point at the first
// one's object.
class Viewer : public ZARN::Qt_widget_OpenGL
{
public:
    Viewer() : Qt_widget_OpenGL(400, 300, 2.0) { object_ = &object; }

    // True when the translation, the scale and the 3 by 4 entries of the rotation are finite and
    // the scale is positive. A scale of 0 would be finite too, but would flatten the scene to a
    // point, hence the separate check at the end.
    bool finite() const
    {
        for (long double v : {dx, dy, dz, s})
            if (!std::isfinite(v))
                return false;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                if (!std::isfinite(rotation.cartesian(i, j)))
                    return false;
        return s > 0;
    }

    using Qt_widget_OpenGL::dx;
    using Qt_widget_OpenGL::factor_d;
    using Qt_widget_OpenGL::slotControlMenu;
    using Qt_widget_OpenGL::window_radius;

    Counting_object object;
};

// ---- The timer

class Timer : public ZARN::Kinetic::internal::Qt_timer
{
public:
    using Qt_timer::timer_;
};

// Shows \a n with its widget at 400x200 on the sound window (-1, 1, -1, 1), the one every case returns to.
bool showSound(Navigator& n)
{
    // The size is fixed before the window is shown, so the first exposure already has the 400x200
    // that the expected numbers rest on.
    n.w->setFixedSize(400, 200);
    n.mw.show();
    // Returns the failure instead of using QVERIFY, which would leave only this helper and let the
    // test run on; callers wrap the call in QVERIFY themselves.
    if (!QTest::qWaitForWindowExposed(&n.mw))
        return false;
    n.w->set_window(-1, 1, -1, 1);
    return true;
}

} // namespace

// QTest stores column values by their metatype. The macro has to stand at global scope, so it
// follows the end of the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Change)

class tst_Degenerate_input : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each data row, so the ban on warnings is set anew for each case.
    void init() { zarn_test::failOnAnyWarning(); }

    void degenerateWindowLeavesTheWidgetUsable_data();
    void degenerateWindowLeavesTheWidgetUsable();
    void emptyWidgetStaysUsable_data();
    void emptyWidgetStaysUsable();
    void tinyViewerStaysFiniteAndRecovers_data();
    void tinyViewerStaysFiniteAndRecovers();
    void timerTakesAnyInterval_data();
    void timerTakesAnyInterval();
};

// What a to d mean depends on the change: window corners in the order xmin, xmax, ymin, ymax, a
// ratio in a with a point in b and c for a zoom, or x and y in a and b for the centre calls.
// Columns a call does not read are 0.
void tst_Degenerate_input::degenerateWindowLeavesTheWidgetUsable_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<int>("times");

    const Change W = Change::window, C = Change::const_window, Z = Change::zoom, A = Change::zoom_about,
                 M = Change::move_center, S = Change::set_center;
    QTest::newRow("set_window zero ranges") << W << 0.0 << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("set_window zero x range") << W << 1.0 << 1.0 << -1.0 << 1.0 << 1;
    QTest::newRow("set_window zero y range") << W << -1.0 << 1.0 << 2.0 << 2.0 << 1;
    QTest::newRow("set_window negative ranges") << W << 1.0 << -1.0 << 1.0 << -1.0 << 1;
    QTest::newRow("set_window NaN corners") << W << not_a_number << 1.0 << -1.0 << not_a_number << 1;
    QTest::newRow("set_window all NaN") << W << not_a_number << not_a_number << not_a_number << not_a_number << 1;
    QTest::newRow("set_window infinite ranges") << W << -inf << inf << -inf << inf << 1;
    // Both ends of an axis are the same infinity, so the extent is infinity minus infinity, which
    // is NaN, not 0.
    QTest::newRow("set_window at infinity") << W << inf << inf << -inf << -inf << 1;
    // Both corners are finite, but the extent dmax - (-dmax) overflows to infinity, so checking
    // the corners alone would not catch it.
    QTest::newRow("set_window widest finite") << W << -dmax << dmax << -dmax << dmax << 1;
    // 5e-324 is the smallest positive double. The extent is above 0, yet half of it rounds to 0
    // and 400 pixels divided by it overflow to infinity.
    QTest::newRow("set_window denormal range") << W << 0.0 << 5e-324 << 0.0 << 5e-324 << 1;
    QTest::newRow("set_window around 1e300") << W << 1e300 << 2e300 << 1e300 << 2e300 << 1;
    QTest::newRow("set_window around -1e300") << W << -2e300 << -1e300 << -2e300 << -1e300 << 1;
    QTest::newRow("const set_window zero ranges") << C << 0.0 << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("const set_window negative ranges") << C << 1.0 << -1.0 << 1.0 << -1.0 << 1;
    QTest::newRow("const set_window NaN") << C << not_a_number << not_a_number << not_a_number << not_a_number << 1;
    QTest::newRow("const set_window infinite") << C << -inf << inf << -inf << inf << 1;
    QTest::newRow("zoom by 0") << Z << 0.0 << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by -1") << Z << -1.0 << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by -0.5") << Z << -0.5 << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by NaN") << Z << not_a_number << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by infinity") << Z << inf << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by -infinity") << Z << -inf << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("zoom by 1e300") << Z << 1e300 << 0.0 << 0.0 << 0.0 << 1;
    // One such ratio is still a finite double; the product of two, 1e600, is not.
    QTest::newRow("zoom by 1e300 twice") << Z << 1e300 << 0.0 << 0.0 << 0.0 << 2;
    // The opposite end: 1e-300 applied twice gives 1e-600, which underflows to 0.
    QTest::newRow("zoom by 1e-300 twice") << Z << 1e-300 << 0.0 << 0.0 << 0.0 << 2;
    QTest::newRow("zoom about NaN") << A << 2.0 << not_a_number << not_a_number << 0.0 << 1;
    QTest::newRow("zoom about infinity") << A << 2.0 << inf << -inf << 0.0 << 1;
    QTest::newRow("zoom about 1e300") << A << 2.0 << 1e300 << 1e300 << 0.0 << 1;
    QTest::newRow("move_center by infinity") << M << inf << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("move_center by both infinities") << M << -inf << inf << 0.0 << 0.0 << 1;
    QTest::newRow("move_center by NaN") << M << not_a_number << not_a_number << 0.0 << 0.0 << 1;
    QTest::newRow("move_center by 1e300") << M << 1e300 << 1e300 << 0.0 << 0.0 << 1;
    // One step of 1e308 fits in a double, but two add up to 2e308, beyond the largest double of
    // about 1.8e308.
    QTest::newRow("move_center by 1e308 twice") << M << 1e308 << -1e308 << 0.0 << 0.0 << 2;
    QTest::newRow("set_center at infinity") << S << inf << inf << 0.0 << 0.0 << 1;
    QTest::newRow("set_center at -infinity") << S << -inf << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("set_center at NaN") << S << not_a_number << 0.0 << 0.0 << 0.0 << 1;
    QTest::newRow("set_center at 1e300") << S << 1e300 << -1e300 << 0.0 << 0.0 << 1;
    QTest::newRow("set_center at the largest doubles") << S << dmax << -dmax << 0.0 << 0.0 << 1;
}

void tst_Degenerate_input::degenerateWindowLeavesTheWidgetUsable()
{
    QFETCH(Change, change);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(int, times);

    Navigator n;
    QVERIFY(showSound(n));
    // Reference picture, taken before the degenerate call; the last check compares against it.
    const QImage sound = n.w->get_pixmap().toImage();

    for (int i = 0; i < times; ++i) {
        switch (change) {
        case Change::window: n.w->set_window(a, b, c, d); break;
        case Change::const_window: n.w->set_window(a, b, c, d, true); break;
        case Change::zoom: n.w->zoom(a); break;
        case Change::zoom_about: n.w->zoom(a, b, c); break;
        case Change::move_center: n.w->move_center(a, b); break;
        case Change::set_center: n.w->set_center(a, b); break;
        }
    }

    // Every tool and control once on the degenerate window.
    n.button("focus on region")->click();
    drag(n.w, QPoint(50, 40), QPoint(150, 120));
    n.button("handtool")->click();
    // Written out instead of using drag(), because the release comes at another point than the
    // last move. What the drag drew at (160, 70) must then be removed although the pointer has
    // left it.
    send(n.w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(100, 100));
    send(n.w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(160, 70));
    // The label of the pan drag shows whatever the coordinates are; it must not stay behind.
    send(n.w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(130, 90));
    const QImage after_pan = n.w->get_pixmap().toImage();
    n.w->redraw();
    // A full redraw paints the picture afresh, so a pixel that differs from it is something the
    // drag left in the pixmap.
    QCOMPARE(zarn_test::differingPixels(after_pan, n.w->get_pixmap().toImage()), 0);
    n.button("focus")->click();
    // A drag without extent: press, moves and release share one point, so the tool gets a
    // degenerate region on top of the degenerate window.
    drag(n.w, QPoint(60, 60), QPoint(60, 60));
    n.button("nolayer")->click();
    send(n.w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(10, 190));
    zarn_test::wheel(n.w, QPointF(200, 100));
    drag(n.w, QPoint(20, 20), QPoint(40, 30)); // a host point, then a host drag of it
    drag(n.w, QPoint(40, 30), QPoint(300, 150), Qt::RightButton);
    for (const char* control : {"Zoom in", "Zoom out", "History Back", "History Forward"})
        n.button(control)->click();
    // Shrinking and growing back sends the widget through two resizes while its window may still
    // be degenerate, and ends at the size the numbers below need.
    n.w->setFixedSize(300, 150);
    n.w->setFixedSize(400, 200);
    n.w->redraw();
    QVERIFY(zarn_test::holdsNoLock(*n.w));

    // Sound input brings the sound window back, exactly, and the same picture.
    n.points.points.clear();
    // The host points from the drags above are cleared first, since they would show in the final
    // picture.
    n.w->set_window(-1, 1, -1, 1);
    // The 2 units of height on 200 pixels give 100 pixels per unit. At that scale 400 pixels hold
    // 4 units, so x widens about its centre from (-1, 1) to (-2, 2) while y stays.
    QCOMPARE(n.w->x_min(), -2.0);
    QCOMPARE(n.w->x_max(), 2.0);
    QCOMPARE(n.w->y_min(), -1.0);
    QCOMPARE(n.w->y_max(), 1.0);
    QCOMPARE(n.w->x_scal(), 100.0);
    QCOMPARE(n.w->y_scal(), 100.0);
    // With the window starting at x = -2, 0.5 lies 2.5 units in, at pixel 250. Pixel rows count
    // down from y = 1, so 0.5 is at row 50, and column 300 maps back to 300 / 100 - 2 = 1.
    QCOMPARE(n.w->x_pixel(0.5), 250);
    QCOMPARE(n.w->y_pixel(0.5), 50);
    QCOMPARE(n.w->x_real(300), 1.0);
    QCOMPARE(zarn_test::differingPixels(n.w->get_pixmap().toImage(), sound), 0);
}

void tst_Degenerate_input::emptyWidgetStaysUsable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("0x0") << QSize(0, 0);
    // The two lopsided sizes empty one axis at a time, so a division by the width and one by the
    // height are each tried alone.
    QTest::newRow("0x200") << QSize(0, 200);
    QTest::newRow("400x0") << QSize(400, 0);
    QTest::newRow("1x1") << QSize(1, 1);
}

void tst_Degenerate_input::emptyWidgetStaysUsable()
{
    // A splitter or a layout may give the drawing widget no pixels at all for a while.
    QFETCH(QSize, size);
    Navigator n;
    QVERIFY(showSound(n));
    const QImage sound = n.w->get_pixmap().toImage();

    n.w->setFixedSize(size);
    n.w->set_window(-1, 1, -1, 1);
    n.w->zoom(2);
    n.w->set_center(0.5, 0.5);
    n.button("focus on region")->click();
    drag(n.w, QPoint(0, 0), QPoint(1, 1));
    n.button("handtool")->click();
    drag(n.w, QPoint(0, 0), QPoint(1, 1));
    n.button("nolayer")->click();
    drag(n.w, QPoint(0, 0), QPoint(1, 1));
    n.button("History Back")->click();
    n.w->redraw();

    n.points.points.clear();
    n.w->setFixedSize(400, 200);
    // Only a widget with an area shows whether a lock is left.
    QVERIFY(zarn_test::holdsNoLock(*n.w));
    // The zoom, the new centre and the drags changed the window while the widget was empty, so
    // growing back is not enough; the sound window has to be set again.
    n.w->set_window(-1, 1, -1, 1);
    QCOMPARE(n.w->x_min(), -2.0);
    QCOMPARE(n.w->x_max(), 2.0);
    QCOMPARE(n.w->x_scal(), 100.0);
    QCOMPARE(zarn_test::differingPixels(n.w->get_pixmap().toImage(), sound), 0);
}

void tst_Degenerate_input::tinyViewerStaysFiniteAndRecovers_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("1x1 on screen") << QSize(1, 1) << true;
    QTest::newRow("1x1 told") << QSize(1, 1) << false;
    QTest::newRow("0x0 told") << QSize(0, 0) << false;
    QTest::newRow("0x1 told") << QSize(0, 1) << false;
    QTest::newRow("1x0 told") << QSize(1, 0) << false;
}

void tst_Degenerate_input::tinyViewerStaysFiniteAndRecovers()
{
    QFETCH(QSize, size);
    QFETCH(bool, onScreen);

    Viewer v;
    v.resize(200, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // The first paint has to be over before resizeGL() is called by hand below, as Qt sets up the
    // OpenGL context and calls initializeGL() before it paints.
    QTRY_VERIFY(v.object.draws > 0);
    if (onScreen) {
        v.resize(size);
        // The radius is in whole pixels, and half of one pixel comes out as 0. The wait is needed
        // because a resize of a shown window may arrive later.
        QTRY_COMPARE(v.window_radius, 0);
    } else {
        // An X window cannot be 0 pixels wide; Qt's own call with such a size is what the viewer must take.
        v.resizeGL(size.width(), size.height());
    }

    // Every motion, with drags that would divide by the zero radius.
    const QPoint from(0, 0), to(size.width() + 7, size.height() + 3);
    // For a 1x1 viewer this drag runs from (0, 0) to (8, 4), well past its edges.
    drag(&v, from, to);
    drag(&v, from, to, Qt::LeftButton, Qt::ShiftModifier);
    drag(&v, from, to, Qt::MiddleButton);
    drag(&v, from, to, Qt::MiddleButton, Qt::ShiftModifier);
    // The plain left drag is repeated under another menu entry, then entry 0 is chosen so that
    // this one does not carry over into the recovery check.
    v.slotControlMenu(7);
    drag(&v, from, to);
    v.slotControlMenu(0);
    QVERIFY2(v.finite(), "a translation, scale or rotation entry is not finite");

    // Back at a real size, a middle drag of 10 pixels moves by 2 * 10 / 100 world units again.
    v.resize(240, 200);
    // Half of the smaller side, 200, gives the radius 100.
    QTRY_COMPARE(v.window_radius, 100);
    QCOMPARE(double(v.factor_d), 2.0 / 100);
    // The drags on the tiny viewer may have left any finite offset, so only the difference is
    // judged. It must still be small enough for a step of 0.2 to register.
    const long double dx = v.dx;
    drag(&v, QPoint(100, 100), QPoint(110, 100), Qt::MiddleButton);
    QCOMPARE(double(v.dx - dx), 0.2);
    QVERIFY(v.finite());
}

void tst_Degenerate_input::timerTakesAnyInterval_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("firesAtOnce");
    QTest::newRow("-1 s") << -1.0 << true;
    QTest::newRow("-1e20 s") << -1e20 << true;
    QTest::newRow("-infinity") << -inf << true;
    QTest::newRow("NaN") << not_a_number << true;
    QTest::newRow("1e20 s") << 1e20 << false;
    QTest::newRow("infinity") << inf << false;
    // (2147483647 + 1) / 1000 is 2147483.648 s, or 2147483648 ms: one more than an int holds, so
    // the expected interval is cut to INT_MAX.
    QTest::newRow("1 ms past the int range") << (double(INT_MAX) + 1) / 1000 << false;
}

void tst_Degenerate_input::timerTakesAnyInterval()
{
    QFETCH(double, seconds);
    QFETCH(bool, firesAtOnce);

    Timer t;
    t.run(seconds);
    // No events have been processed since run(), so even a timer with interval 0 is still pending
    // here; its tick comes once the event loop turns.
    QVERIFY(t.timer_.isActive());
    QVERIFY(t.timer_.interval() >= 0);
    if (firesAtOnce) {
        QCOMPARE(t.timer_.interval(), 0);
        QTRY_COMPARE(t.ticks(), 1);
    } else {
        QCOMPARE(t.timer_.interval(), INT_MAX);
        // Gives a wrongly short interval, such as one from an overflowed conversion, time to show
        // itself as a tick.
        QTest::qWait(20);
        QCOMPARE(t.ticks(), 0);
    }

    // A sound interval afterwards replaces whatever is pending and fires once.
    const int before = t.ticks();
    // 0.005 s is 5 ms. In the long cases the pending INT_MAX interval must give way to it.
    t.run(0.005);
    QCOMPARE(t.timer_.interval(), 5);
    QTRY_COMPARE(t.ticks(), before + 1);
    // Six times the interval: a timer that repeated would have ticked again by now.
    QTest::qWait(30);
    QCOMPARE(t.ticks(), before + 1);
}

QTEST_MAIN(tst_Degenerate_input)
#include "tst_degenerate_input.moc"
