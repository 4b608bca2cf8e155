// SPDX-License-Identifier: LGPL-3.0-or-later
// The wheel-zoom layer: the point under the cursor stays there, notches and finer deltas zoom in
// proportion, a burst of notches is one history entry, also while a navigation tool is on, and a tool's
// pending drag holds the zoom back.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include "zarn_test.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using ZARN::Qt_widget;
using ZARN::Qt_widget_history;
using ZARN::Qt_widget_wheel_zoom;
using zarn_test::Window;
using zarn_test::windowOf;

namespace {

void notch(QWidget& w, QPointF at, int delta = 120)
{
    zarn_test::wheel(&w, at, QPoint(0, delta));
}

// A shown 400 by 300 widget with the layer attached and a history recording its windows.
struct Fixture
{
    Fixture() : w(nullptr, "w"), zoom(nullptr, "wheel")
    {
        w.resize(400, 300);
        w.show();
        history = new Qt_widget_history(&w, "history");
        w.attach_navigation(&zoom);
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&w); }

    Qt_widget w;
    Qt_widget_wheel_zoom zoom;
    Qt_widget_history* history;
};

} // namespace

Q_DECLARE_METATYPE(Window)

class tst_Wheel_zoom : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void pointUnderTheCursorStaysPut_data();
    void pointUnderTheCursorStaysPut();
    void deltasZoomInProportion_data();
    void deltasZoomInProportion();
    void zoomsThatWouldBreakTheWindowAreNotMade_data();
    void zoomsThatWouldBreakTheWindowAreNotMade();
    void burstOfNotchesIsOneHistoryEntry();
    void gesturesSeparatedByThePauseAreTwoEntries();
    void pressKeyLeaveAndSwitchingOffEndTheGestureAtOnce_data();
    void pressKeyLeaveAndSwitchingOffEndTheGestureAtOnce();
    void windowChangeByOtherCodeRecordsTheGestureFirst();
    void historyStepRecordsTheGestureFirst_data();
    void historyStepRecordsTheGestureFirst();
    void wheelZoomsWhateverToolIsOn_data();
    void wheelZoomsWhateverToolIsOn();
    void noZoomDuringAPendingDrag_data();
    void noZoomDuringAPendingDrag();
    void inactiveLayerIgnoresTheWheelAndCannotBeDetached();
    void factorAndPauseKeepSaneValues();
};

void tst_Wheel_zoom::pointUnderTheCursorStaysPut_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("constRanges");
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("exact");

    // Scales 1 (0 .. 400), 4, 0.5 and 0.01 pixels per unit; at or above 1 before and after is exact.
    const Window one{0, 400, 0, 300};
    const Window four{-50, 50, -37.5, 37.5};
    const Window half{0, 800, 0, 600};
    const Window hundredth{-20000, 20000, -15000, 15000};
    QTest::newRow("scale 1, in, near the top left") << one << false << QPointF(100, 50) << 120 << true;
    QTest::newRow("scale 1, in, at the centre") << one << false << QPointF(200, 150) << 120 << true;
    QTest::newRow("scale 4, out, bottom right corner") << four << false << QPointF(399, 299) << -120 << true;
    QTest::newRow("scale 4, in, two notches at once") << four << false << QPointF(13, 280) << 240 << true;
    QTest::newRow("scale 4, fine trackpad delta") << four << false << QPointF(333, 17) << 15 << true;
    QTest::newRow("scale 1, out to below 1") << one << false << QPointF(37, 211) << -120 << false;
    QTest::newRow("scale 0.5, in") << half << false << QPointF(301, 77) << 120 << false;
    QTest::newRow("scale 0.5, out") << half << false << QPointF(5, 295) << -120 << false;
    QTest::newRow("scale 0.01, in") << hundredth << false << QPointF(7, 293) << 120 << false;
    QTest::newRow("scale 0.01, out") << hundredth << false << QPointF(390, 10) << -360 << false;
    // Constant ranges: 2 pixels per unit across, 4 down.
    QTest::newRow("unequal scales 2 and 4") << Window{0, 200, 0, 75} << true << QPointF(250, 40) << 120 << true;
    QTest::newRow("unequal scales 0.5 and 0.25")
        << Window{0, 800, 0, 1200} << true << QPointF(120, 260) << -120 << false;
    QTest::newRow("fractional cursor position") << four << false << QPointF(120.5, 60.25) << 120 << true;
}

void tst_Wheel_zoom::pointUnderTheCursorStaysPut()
{
    QFETCH(Window, window);
    QFETCH(bool, constRanges);
    QFETCH(QPointF, cursor);
    QFETCH(int, delta);
    QFETCH(bool, exact);

    Fixture f;
    QVERIFY(f.exposed());
    f.w.set_window(window.xmin, window.xmax, window.ymin, window.ymax, constRanges);
    const double xs = f.w.x_scal(), ys = f.w.y_scal();
    const double wx = f.w.x_min() + cursor.x() / xs;
    const double wy = f.w.y_max() - cursor.y() / ys;

    QSignalSpy changed(&f.w, SIGNAL(rangesChanged()));
    notch(f.w, cursor, delta);
    QCOMPARE(changed.count(), 1);
    const double ratio = std::pow(1.25, delta / 120.0);
    QCOMPARE(f.w.x_scal(), xs * ratio);
    QCOMPARE(f.w.y_scal(), ys * ratio);

    // Where the world point lands now, in pixels.
    const double px = (wx - f.w.x_min()) * f.w.x_scal();
    const double py = (f.w.y_max() - wy) * f.w.y_scal();
    const double tolerance = exact ? 1e-6 : 1.0;
    QVERIFY2(std::abs(px - cursor.x()) <= tolerance && std::abs(py - cursor.y()) <= tolerance,
             qPrintable(QStringLiteral("world (%1, %2) under (%3, %4) before, at (%5, %6) after")
                            .arg(wx, 0, 'g', 17)
                            .arg(wy, 0, 'g', 17)
                            .arg(cursor.x())
                            .arg(cursor.y())
                            .arg(px, 0, 'g', 17)
                            .arg(py, 0, 'g', 17)));
}

void tst_Wheel_zoom::deltasZoomInProportion_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("ratio");

    QTest::newRow("one notch away magnifies") << QPoint(0, 120) << 1.25 << 1.25;
    QTest::newRow("one notch back shrinks") << QPoint(0, -120) << 1.25 << 1 / 1.25;
    QTest::newRow("two notches in one event") << QPoint(0, 240) << 1.25 << 1.25 * 1.25;
    QTest::newRow("half a notch") << QPoint(0, 60) << 1.25 << std::sqrt(1.25);
    QTest::newRow("trackpad eighth, back") << QPoint(0, -15) << 1.25 << std::pow(1.25, -0.125);
    QTest::newRow("factor 2") << QPoint(0, 120) << 2.0 << 2.0;
    QTest::newRow("diagonal trackpad: vertical part only") << QPoint(40, 120) << 1.25 << 1.25;
    QTest::newRow("horizontal only: nothing") << QPoint(120, 0) << 1.25 << 1.0;
}

void tst_Wheel_zoom::deltasZoomInProportion()
{
    QFETCH(QPoint, angle);
    QFETCH(double, factor);
    QFETCH(double, ratio);

    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_factor(factor);
    f.w.set_window(-50, 50, -37.5, 37.5);
    QCOMPARE(f.w.x_scal(), 4.0);
    QSignalSpy changed(&f.w, SIGNAL(rangesChanged()));
    int redraws = 0;
    connect(&f.w, &Qt_widget::custom_redraw, &f.w, [&] { ++redraws; });

    zarn_test::wheel(&f.w, QPointF(100, 100), angle);
    QVERIFY(qAbs(f.w.x_scal() - 4.0 * ratio) <= 1e-12 * 4.0 * ratio);
    QCOMPARE(f.w.y_scal(), f.w.x_scal());
    const int changes = ratio == 1.0 ? 0 : 1;
    QCOMPARE(changed.count(), changes);
    QCOMPARE(redraws, changes);
}

void tst_Wheel_zoom::zoomsThatWouldBreakTheWindowAreNotMade_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("delta");

    QTest::newRow("scale overflows") << 1e308 << 120 * 4;
    QTest::newRow("scale underflows to zero") << 5e-324 << -120 * 4;
    QTest::newRow("window narrower than a double step") << 1e13 << 120;
}

void tst_Wheel_zoom::zoomsThatWouldBreakTheWindowAreNotMade()
{
    QFETCH(double, scale);
    QFETCH(int, delta);

    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_factor(1e3);
    // Centred far from the origin, where a double step is large.
    f.w.set_window(999, 1001, 999, 1001);
    f.w.set_x_scale(scale);
    f.w.set_y_scale(scale);
    f.w.set_center(1000, 1000);
    const Window before = windowOf(f.w);
    QSignalSpy changed(&f.w, SIGNAL(rangesChanged()));
    notch(f.w, QPointF(10, 10), delta);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(windowOf(f.w), before);
    QCOMPARE(f.w.x_scal(), scale);
    QVERIFY(!f.zoom.gesture_pending());
}

void tst_Wheel_zoom::burstOfNotchesIsOneHistoryEntry()
{
    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_pause(50);
    f.w.set_window(0, 400, 0, 300);
    const Window start = windowOf(f.w);
    QSignalSpy saves(f.history, SIGNAL(forwardAvaillable(bool))); // save() emits it once, with false
    QSignalSpy back(f.history, SIGNAL(backwardAvaillable(bool)));
    QSignalSpy changed(&f.w, SIGNAL(rangesChanged()));

    for (int i = 0; i < 6; ++i)
        notch(f.w, QPointF(50 + 40 * i, 100), i == 3 ? -120 : 120);
    QCOMPARE(changed.count(), 6); // every notch is a real window change, redrawn
    QCOMPARE(saves.count(), 0);
    QVERIFY(f.zoom.gesture_pending());
    const Window end = windowOf(f.w);

    QTRY_VERIFY(!f.zoom.gesture_pending());
    QCOMPARE(saves.count(), 1);
    QCOMPARE(saves.at(0).at(0).toBool(), false);
    QCOMPARE(back.count(), 1); // the second entry: Back becomes available
    QCOMPARE(windowOf(f.w), end);

    // Two entries: the window before the burst and the one after it.
    f.w.back();
    QCOMPARE(windowOf(f.w), start);
    f.w.forth();
    QCOMPARE(windowOf(f.w), end);
    f.w.back();
    QCOMPARE(windowOf(f.w), start);
    QCOMPARE(back.last().at(0).toBool(), false); // nothing before the start
}

void tst_Wheel_zoom::gesturesSeparatedByThePauseAreTwoEntries()
{
    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_pause(30);
    f.w.set_window(0, 400, 0, 300);
    const Window start = windowOf(f.w);

    notch(f.w, QPointF(100, 100));
    notch(f.w, QPointF(100, 100));
    QTRY_VERIFY(!f.zoom.gesture_pending());
    const Window first = windowOf(f.w);
    notch(f.w, QPointF(300, 200), -120);
    QTRY_VERIFY(!f.zoom.gesture_pending());
    const Window second = windowOf(f.w);

    f.w.back();
    QCOMPARE(windowOf(f.w), first);
    f.w.back();
    QCOMPARE(windowOf(f.w), start);
    f.w.forth();
    f.w.forth();
    QCOMPARE(windowOf(f.w), second);
}

void tst_Wheel_zoom::pressKeyLeaveAndSwitchingOffEndTheGestureAtOnce_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("mouse press") << "press";
    QTest::newRow("key press") << "key";
    QTest::newRow("pointer leaves") << "leave";
    QTest::newRow("layer switched off") << "deactivate";
}

void tst_Wheel_zoom::pressKeyLeaveAndSwitchingOffEndTheGestureAtOnce()
{
    QFETCH(QString, ending);

    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_pause(60 * 1000); // only the event ends it within the test
    f.w.set_window(0, 400, 0, 300);
    const Window start = windowOf(f.w);
    notch(f.w, QPointF(100, 100));
    notch(f.w, QPointF(120, 100));
    const Window end = windowOf(f.w);
    QSignalSpy saves(f.history, SIGNAL(forwardAvaillable(bool)));

    if (ending == "press") {
        QTest::mousePress(&f.w, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&f.w, Qt::LeftButton, {}, QPoint(5, 5));
    } else if (ending == "key") {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(&f.w, &e);
    } else if (ending == "leave") {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&f.w, &e);
    } else {
        QVERIFY(f.zoom.deactivate());
    }
    QVERIFY(!f.zoom.gesture_pending());
    QCOMPARE(saves.count(), 1);
    QCOMPARE(windowOf(f.w), end);
    f.w.back();
    QCOMPARE(windowOf(f.w), start);
}

void tst_Wheel_zoom::windowChangeByOtherCodeRecordsTheGestureFirst()
{
    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_pause(30);
    f.w.set_window(0, 400, 0, 300);
    const Window start = windowOf(f.w);
    notch(f.w, QPointF(100, 100));
    const Window zoomed = windowOf(f.w);
    QSignalSpy saves(f.history, SIGNAL(forwardAvaillable(bool)));

    f.w.set_window(1000, 1400, 1000, 1300); // a host's menu, say, during the pause
    const Window host = windowOf(f.w);
    QCOMPARE(saves.count(), 1); // one save, which records the gesture before the new window
    QVERIFY(!f.zoom.gesture_pending());
    QTest::qWait(100);
    QCOMPARE(saves.count(), 1); // and the gesture adds nothing afterwards
    QCOMPARE(f.history->size(), std::size_t(3));
    QCOMPARE(windowOf(f.w), host);
    f.w.back();
    QCOMPARE(windowOf(f.w), zoomed);
    f.w.back();
    QCOMPARE(windowOf(f.w), start);
}

void tst_Wheel_zoom::historyStepRecordsTheGestureFirst_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("widget's back(), from a host menu") << "back";
    QTest::newRow("history's backward(), as the toolbar's button") << "backward";
    QTest::newRow("widget's forth()") << "forth";
    QTest::newRow("history's forward()") << "forward";
}

void tst_Wheel_zoom::historyStepRecordsTheGestureFirst()
{
    QFETCH(QString, step);
    Fixture f;
    QVERIFY(f.exposed());
    f.zoom.set_pause(60 * 1000); // the step comes inside the pause
    f.w.set_window(0, 400, 0, 300);
    const Window first = windowOf(f.w);
    f.w.set_window(0, 200, 0, 150);
    const Window second = windowOf(f.w);
    f.w.set_window(0, 100, 0, 75);
    f.w.back(); // at the second, with the third to go forward to
    QCOMPARE(windowOf(f.w), second);
    notch(f.w, QPointF(100, 100));
    const Window zoomed = windowOf(f.w);
    QVERIFY(f.zoom.gesture_pending());

    if (step == "back")
        f.w.back();
    else if (step == "backward")
        f.history->backward();
    else if (step == "forth")
        f.w.forth();
    else
        f.history->forward();

    QVERIFY(!f.zoom.gesture_pending());
    // The burst was recorded after the second window and cut the third off: back returns to the window
    // before the burst, forward has nowhere to go.
    QCOMPARE(f.history->size(), std::size_t(3));
    if (step == "back" || step == "backward") {
        QCOMPARE(windowOf(f.w), second);
        f.w.back();
        QCOMPARE(windowOf(f.w), first);
        f.w.forth();
        f.w.forth();
    }
    QCOMPARE(windowOf(f.w), zoomed);
    QCOMPARE(f.history->position(), std::size_t(2));
}

namespace {

// A main window with the widget, the standard toolbar and the layer, the window set to 0 .. 100.
struct Toolbar_fixture
{
    Toolbar_fixture() : zoom(nullptr, "wheel")
    {
        w = new Qt_widget(&mw, "w");
        mw.setCentralWidget(w);
        toolbar = new ZARN::Qt_widget_standard_toolbar(w, &mw, "toolbar");
        w->attach_navigation(&zoom);
        mw.resize(500, 400);
        mw.show();
    }
    bool start()
    {
        if (!QTest::qWaitForWindowExposed(&mw))
            return false;
        w->set_window(0, 100, 0, 100);
        return true;
    }
    // Switches the tool of the toolbar button \a name on ("nolayer" switches every tool off).
    bool choose(const QString& name)
    {
        auto* b = toolbar->findChild<QToolButton*>(name);
        if (!b)
            return false;
        // Toolbars share the tool clicked last: a click on the same tool as in an earlier toolbar counts
        // as its second click and switches every tool off, and the next one switches it on.
        for (int i = 0; i < 2 && !b->isChecked(); ++i)
            b->click();
        return b->isChecked();
    }
    QMainWindow mw;
    Qt_widget* w;
    ZARN::Qt_widget_standard_toolbar* toolbar;
    Qt_widget_wheel_zoom zoom;
};

} // namespace

void tst_Wheel_zoom::wheelZoomsWhateverToolIsOn_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("no tool: the coordinate display eats nothing") << "nolayer";
    QTest::newRow("zoom rectangle") << "focus on region";
    QTest::newRow("focus on a point") << "focus";
    QTest::newRow("pan") << "handtool";
}

void tst_Wheel_zoom::wheelZoomsWhateverToolIsOn()
{
    QFETCH(QString, button);

    Toolbar_fixture f;
    QVERIFY(f.start());
    QVERIFY(f.choose(button));
    f.zoom.set_pause(20);
    auto* history = f.w->findChild<Qt_widget_history*>();
    QVERIFY(history);
    const Window start = windowOf(*f.w);
    const double scale = f.w->x_scal();
    QSignalSpy changed(f.w, SIGNAL(rangesChanged()));
    QSignalSpy saves(history, SIGNAL(forwardAvaillable(bool))); // save() emits it once a record

    // Each notch zooms once, although the layer hears of it both as an ordinary layer and through the
    // widget's relay signal.
    notch(*f.w, QPointF(30, 30));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.w->x_scal(), scale * 1.25);
    notch(*f.w, QPointF(60, 40));
    notch(*f.w, QPointF(60, 40));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(f.w->x_scal(), scale * 1.25 * 1.25 * 1.25);
    QVERIFY(f.zoom.gesture_pending());

    // The burst is one history entry, and Back returns to the window before it.
    QTRY_VERIFY(!f.zoom.gesture_pending());
    QCOMPARE(saves.count(), 1);
    const Window end = windowOf(*f.w);
    f.w->back();
    QCOMPARE(windowOf(*f.w), start);
    f.w->forth();
    QCOMPARE(windowOf(*f.w), end);
}

void tst_Wheel_zoom::noZoomDuringAPendingDrag_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::addColumn<bool>("release");
    QTest::newRow("zoom rectangle, button held") << "focus on region" << Qt::LeftButton << false;
    QTest::newRow("zoom rectangle, first corner clicked") << "focus on region" << Qt::LeftButton << true;
    QTest::newRow("pan, button held") << "handtool" << Qt::LeftButton << false;
    QTest::newRow("middle-button pan, no tool") << "nolayer" << Qt::MiddleButton << false;
    QTest::newRow("middle-button pan under the zoom rectangle") << "focus on region" << Qt::MiddleButton << false;
}

void tst_Wheel_zoom::noZoomDuringAPendingDrag()
{
    QFETCH(QString, button);
    QFETCH(Qt::MouseButton, mouse);
    QFETCH(bool, release);

    Toolbar_fixture f;
    ZARN::Qt_widget_middle_button_pan middle;
    f.w->attach_navigation(&middle);
    QVERIFY(f.start());
    QVERIFY(f.choose(button));
    const double scale = f.w->x_scal();
    const bool pan = button == "handtool" || mouse == Qt::MiddleButton;
    const QPointF grabbed(f.w->x_real(50), f.w->y_real(50));
    QTest::mousePress(f.w, mouse, {}, QPoint(50, 50));
    if (release)
        QTest::mouseRelease(f.w, mouse, {}, QPoint(50, 50));
    // Through the window, as the platform delivers a move: QTest moves a widget's pointer with no button
    // held by setting the cursor position, which Wayland does not let a client do.
    QTest::mouseMove(f.w->window()->windowHandle(), f.w->mapTo(f.w->window(), QPoint(120, 90)));

    QSignalSpy changed(f.w, SIGNAL(rangesChanged()));
    notch(*f.w, QPointF(120, 90));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.w->x_scal(), scale);
    QVERIFY(!f.zoom.gesture_pending());

    // The drag ends as the tool's own: a pan leaves the grabbed point under the pointer. The wheel zooms
    // again.
    QTest::mouseRelease(f.w, mouse, {}, QPoint(120, 90));
    QCOMPARE(changed.count(), 1);
    if (pan) {
        QVERIFY2(std::abs(f.w->x_pixel(grabbed.x()) - 120) <= 1,
                 qPrintable(QString::number(f.w->x_pixel(grabbed.x()))));
        QVERIFY2(std::abs(f.w->y_pixel(grabbed.y()) - 90) <= 1, qPrintable(QString::number(f.w->y_pixel(grabbed.y()))));
    }
    const double after = f.w->x_scal();
    notch(*f.w, QPointF(120, 90));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.w->x_scal(), after * 1.25);
}

void tst_Wheel_zoom::inactiveLayerIgnoresTheWheelAndCannotBeDetached()
{
    Toolbar_fixture f;
    QVERIFY(f.start());
    QVERIFY(f.choose("focus"));
    const double scale = f.w->x_scal();
    QSignalSpy changed(f.w, SIGNAL(rangesChanged()));

    f.zoom.deactivate();
    notch(*f.w, QPointF(30, 30));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.w->x_scal(), scale);

    // A standard layer: detach() refuses it, and it goes on zooming until deactivated.
    QVERIFY(f.zoom.activate());
    QTest::ignoreMessage(QtWarningMsg,
                         "ZARN::Qt_widget::detach: a standard layer cannot be detached; deactivate or delete it "
                         "instead");
    f.w->detach(&f.zoom);
    notch(*f.w, QPointF(30, 30));
    QCOMPARE(changed.count(), 1);
}

void tst_Wheel_zoom::factorAndPauseKeepSaneValues()
{
    Qt_widget_wheel_zoom zoom(nullptr, "wheel");
    QCOMPARE(zoom.factor(), 1.25);
    QCOMPARE(zoom.pause(), 400);
    for (double bad : {1.0, 0.5, 0.0, -2.0, std::nan(""), HUGE_VAL})
        zoom.set_factor(bad);
    QCOMPARE(zoom.factor(), 1.25);
    zoom.set_factor(1.1);
    QCOMPARE(zoom.factor(), 1.1);
    zoom.set_pause(-5);
    QCOMPARE(zoom.pause(), 0);

    // Unattached, hidden or inactive, a notch changes nothing.
    Qt_widget hidden(nullptr, "hidden");
    QSignalSpy changed(&hidden, SIGNAL(rangesChanged()));
    notch(hidden, QPointF(10, 10));
    hidden.attach_navigation(&zoom);
    notch(hidden, QPointF(10, 10));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!zoom.gesture_pending());
}

QTEST_MAIN(tst_Wheel_zoom)
#include "tst_wheel_zoom.moc"
