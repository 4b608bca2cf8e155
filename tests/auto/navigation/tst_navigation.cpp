// SPDX-License-Identifier: LGPL-3.0-or-later
// The navigation additions on a host window with the standard toolbar: live panning with the pan tool and
// with the middle button (the screen during the drag against the picture shifted, and the picture back in
// place when the drag's layer goes or the window hides mid-drag), the keyboard layer with
// the view history, and pinches from a touchpad and a touch screen. Then the four ready layers side by
// side: the turn in which each sees an event among the host's slots and layers, and switching one off,
// detaching it, switching it on before it has a widget and attaching it to a second widget.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include "zarn_test.h"

#include <QApplication>
#include <QMainWindow>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <utility>

using ZARN::Qt_widget;
using zarn_test::Window;
using zarn_test::windowOf;

namespace {

// Records the keys that reach the host's layers.
class Key_log : public ZARN::Qt_widget_layer
{
public:
    void keyPressEvent(QKeyEvent* e) override { keys << e->key(); }
    QList<int> keys;
};

/*!
  A host: a main window with a drawing widget of 480 by 360 pixels showing 0 to 240 by 0 to 180 (two
  pixels a unit), the standard toolbar, and a scene of coloured blocks that counts its redraws. Every
  window the history records is counted.
*/
struct Host
{
    Host()
    {
        w = new Qt_widget(&mw, "w");
        mw.setCentralWidget(w);
        toolbar = new ZARN::Qt_widget_standard_toolbar(w, &mw, "toolbar");
        w->setFixedSize(480, 360);
        mw.move(0, 0);
        QObject::connect(w, &Qt_widget::custom_redraw, w, [this] {
            ++redraws;
            QPainter& p = w->get_painter();
            for (int i = 0; i < 12; ++i)
                p.fillRect(QRectF(w->x_pixel(20 * i), w->y_pixel(15 * i + 30), 30, 24),
                           QColor::fromHsv(30 * i, 200, 220));
        });
        history = w->findChild<ZARN::Qt_widget_history*>();
        QObject::connect(history, &ZARN::Qt_widget_history::forwardAvaillable, w, [this](bool b) {
            if (!b && !stepping)
                ++recorded;
        });
    }
    // Attaches the ready \a layers, as a host does before it shows its window, then shows the window.
    bool start(std::initializer_list<ZARN::Qt_widget_layer*> layers = {})
    {
        for (ZARN::Qt_widget_layer* l : layers)
            w->attach_navigation(l);
        if (!zarn_test::showActive(&mw))
            return false;
        w->set_window(0, 240, 0, 180);
        redraws = 0;
        recorded = 0;
        return true;
    }
    // Switches the tool of \a button on. The toolbars of a program share the id of the tool clicked last,
    // so a click may count as a second one and switch the tool off: then one more click does it.
    void use(const char* button)
    {
        auto* b = toolbar->findChild<QToolButton*>(QString::fromLatin1(button));
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
        if (!b->isChecked())
            QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(b->isChecked(), button);
    }
    // A key typed on the window, which Qt hands to the focus widget.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(mw.windowHandle(), key, modifiers); }
    // What the X server shows of the widget. A Wayland compositor lets no client read its pixels: there
    // the widget paints itself into an image, through the paint event that fills the screen.
    QImage screen() const
    {
        if (!zarn_test::platformGrabsScreen())
            return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint g = w->mapToGlobal(QPoint(0, 0));
        return w->screen()
            ->grabWindow(0, g.x(), g.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage picture() const { return w->get_pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    // Steps the history back, as the toolbar's button does.
    void back()
    {
        stepping = true;
        w->back();
        stepping = false;
    }

    QMainWindow mw;
    Qt_widget* w;
    ZARN::Qt_widget_standard_toolbar* toolbar;
    ZARN::Qt_widget_history* history;
    int redraws = 0;
    int recorded = 0;
    bool stepping = false;
};

// \a picture moved by \a offset, the strips it leaves in \a background.
QImage shifted(const QImage& picture, QPoint offset, QColor background)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter(&out).drawImage(offset, picture);
    return out;
}

// The four ready layers, each with the event that makes it move the view.
enum class Ready { wheel, middle_button, keys, pinch };

std::unique_ptr<ZARN::Qt_widget_layer> makeReady(Ready kind)
{
    switch (kind) {
    case Ready::wheel: return std::make_unique<ZARN::Qt_widget_wheel_zoom>();
    case Ready::middle_button: return std::make_unique<ZARN::Qt_widget_middle_button_pan>();
    case Ready::keys: return std::make_unique<ZARN::Qt_widget_keyboard_navigation>();
    case Ready::pinch: return std::make_unique<ZARN::Qt_widget_pinch_zoom>();
    }
    return nullptr;
}

// The first event of \a kind's gesture: a wheel notch, a middle press, an arrow key, a pinch step.
void startGesture(Qt_widget* w, Ready kind)
{
    const QPoint at(120, 90);
    switch (kind) {
    case Ready::wheel: zarn_test::wheel(w, QPointF(at)); break;
    case Ready::middle_button:
        zarn_test::send(w, QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, at);
        break;
    case Ready::keys: {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        break;
    }
    case Ready::pinch: {
        QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(at),
                              QPointF(at), QPointF(w->mapToGlobal(at)), 0.5, QPointF());
        QApplication::sendEvent(w, &e);
        break;
    }
    }
}

// \a kind's whole gesture: for the middle button the drag and its release as well.
void nudge(Qt_widget* w, Ready kind)
{
    startGesture(w, kind);
    if (kind == Ready::middle_button) {
        zarn_test::send(w, QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(160, 110));
        zarn_test::send(w, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(160, 110));
    }
}

// Notes "<name>:<what state() says>" in \a log the first time one of the events of startGesture() reaches
// it, through its handler or, for the pinch, which has none, through its event().
class Turn_watch : public ZARN::Qt_widget_layer
{
public:
    Turn_watch(const char* name, QStringList& log, std::function<QString()> state)
        : Qt_widget_layer(nullptr, name), log(log), state(std::move(state))
    {
    }
    void mousePressEvent(QMouseEvent*) override { note(); }
    void wheelEvent(QWheelEvent*) override { note(); }
    void keyPressEvent(QKeyEvent*) override { note(); }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::NativeGesture)
            note();
        return Qt_widget_layer::event(e);
    }

private:
    void note()
    {
        if (!noted)
            log << objectName() + QLatin1Char(':') + state();
        noted = true;
    }
    QStringList& log;
    std::function<QString()> state;
    bool noted = false;
};

// Each ready layer, with the name its rows carry.
constexpr std::array<std::pair<Ready, const char*>, 4> ready_kinds{{{Ready::wheel, "wheel zoom"},
                                                                    {Ready::middle_button, "middle-button pan"},
                                                                    {Ready::keys, "keyboard navigation"},
                                                                    {Ready::pinch, "pinch zoom"}}};

} // namespace

Q_DECLARE_METATYPE(Ready)

class tst_Navigation : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }
    void cleanupTestCase() { delete touch; }

    void livePanShowsThePictureShifted_data();
    void livePanShowsThePictureShifted();
    void classicPanIsTheDefault();
    void livePanFollowsARedrawDuringTheDrag();
    void middleButtonPanGivenUpByDeactivation();

    void keysNavigateAndRecordAsTheButtons_data();
    void keysNavigateAndRecordAsTheButtons();
    void keysStepTheHistoryAndLeaveOtherKeys();

    void nativePinchIsOneGesture();
    void touchPinchZoomsAboutItsCentre();

    void eachKindOfLayerSeesAnEventInItsTurn_data();
    void eachKindOfLayerSeesAnEventInItsTurn();
    void switchedOffOrDetachedReadyLayerMovesNothing_data();
    void switchedOffOrDetachedReadyLayerMovesNothing();
    void readyLayerSwitchedOnBeforeAttachingWorks_data();
    void readyLayerSwitchedOnBeforeAttachingWorks();
    void keysKeepReachingTheWidgetAfterAToolGivesBackItsFocusPolicy();
    void livePanGivenUpWhenItsOwnerGoesOrTheWindowHides_data();
    void livePanGivenUpWhenItsOwnerGoesOrTheWindowHides();

private:
    /// A touch screen for the touch events, registered with Qt as long as the program runs its tests.
    QPointingDevice* touch = nullptr;
};

// Columns "tool" (the toolbar button switched on; the pan tool in live mode, or another tool under the
// middle-button layer), "button" and "offset".
void tst_Navigation::livePanShowsThePictureShifted_data()
{
    QTest::addColumn<QByteArray>("tool");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("offset");

    QTest::newRow("pan tool, right and down") << QByteArray("handtool") << Qt::LeftButton << QPoint(60, 40);
    QTest::newRow("pan tool, left and up") << QByteArray("handtool") << Qt::LeftButton << QPoint(-70, -30);
    QTest::newRow("pan tool, straight down") << QByteArray("handtool") << Qt::LeftButton << QPoint(0, 50);
    QTest::newRow("middle button, no tool") << QByteArray("nolayer") << Qt::MiddleButton << QPoint(-45, 25);
    QTest::newRow("middle button under the zoom rectangle")
        << QByteArray("focus on region") << Qt::MiddleButton << QPoint(35, -55);
    QTest::newRow("middle button under the pan tool") << QByteArray("handtool") << Qt::MiddleButton << QPoint(20, 20);
}

void tst_Navigation::livePanShowsThePictureShifted()
{
    QFETCH(QByteArray, tool);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, offset);

    Host h;
    ZARN::Qt_widget_middle_button_pan middle;
    h.toolbar->set_live_panning(true);
    QVERIFY(h.toolbar->live_panning());
    QVERIFY(h.start({&middle}));
    if (tool != "nolayer")
        h.use(tool.constData());
    const QImage before = h.picture();
    QCOMPARE(h.screen(), before);
    const Window window = windowOf(*h.w);
    h.redraws = 0;

    const QPoint grab(240, 180);
    QTest::mousePress(h.w, button, {}, grab);
    QTest::mouseMove(h.w, grab + offset / 2);
    QTest::mouseMove(h.w, grab + offset);
    // The screen shows the picture already drawn, moved with the pointer; the scene was not drawn again.
    const QImage expected = shifted(before, offset, h.w->backgroundColor());
    const QImage during = h.screen();
    QVERIFY2(during == expected,
             qPrintable(QStringLiteral("%1 pixels differ").arg(zarn_test::differingPixels(during, expected))));
    QCOMPARE(h.redraws, 0);
    QCOMPARE(middle.is_dragging(), button == Qt::MiddleButton);

    QTest::mouseRelease(h.w, button, {}, grab + offset);
    QCOMPARE(h.redraws, 1);
    QCOMPARE(h.recorded, 1);
    // Two pixels a unit: the scene point under the grab ends under the release.
    const Window moved = {window.xmin - offset.x() / 2.0, window.xmax - offset.x() / 2.0,
                          window.ymin + offset.y() / 2.0, window.ymax + offset.y() / 2.0};
    QCOMPARE(windowOf(*h.w), moved);
    // The redrawn scene at the new window is the picture the drag showed, where the old one reached.
    const QImage after = h.screen();
    const QRect kept = h.w->rect() & h.w->rect().translated(offset);
    QCOMPARE(after.copy(kept), expected.copy(kept));
    QVERIFY(!middle.is_dragging());
}

void tst_Navigation::classicPanIsTheDefault()
{
    Host h;
    QVERIFY(!h.toolbar->live_panning());
    QVERIFY(h.start());
    h.use("handtool");
    const QImage before = h.picture();
    QTest::mousePress(h.w, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(h.w, QPoint(160, 130));
    // The line and label over the unmoved picture: most of it stays where it was.
    const QImage during = h.screen();
    const int changed = zarn_test::differingPixels(during, before);
    QVERIFY2(changed > 0 && changed < before.width() * before.height() / 20, qPrintable(QString::number(changed)));
    QTest::mouseRelease(h.w, Qt::LeftButton, {}, QPoint(160, 130));
    QCOMPARE(h.recorded, 1);
}

void tst_Navigation::livePanFollowsARedrawDuringTheDrag()
{
    Host h;
    h.toolbar->set_live_panning(true);
    QVERIFY(h.start());
    h.use("handtool");
    QTest::mousePress(h.w, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(h.w, QPoint(230, 200));
    // The host changes its picture meanwhile: the next move shows the new one, shifted.
    h.w->setBackgroundColor(QColor(250, 250, 210));
    h.w->redraw();
    const QImage redrawn = h.picture();
    QTest::mouseMove(h.w, QPoint(190, 220));
    QCOMPARE(h.screen(), shifted(redrawn, QPoint(-10, 20), QColor(250, 250, 210)));
    QTest::mouseRelease(h.w, Qt::LeftButton, {}, QPoint(190, 220));
    QCOMPARE(h.recorded, 1);
}

void tst_Navigation::middleButtonPanGivenUpByDeactivation()
{
    Host h;
    ZARN::Qt_widget_middle_button_pan middle;
    QVERIFY(h.start({&middle}));
    const QImage before = h.picture();
    const Window window = windowOf(*h.w);
    const QCursor cursor = h.w->cursor();
    QTest::mousePress(h.w, Qt::MiddleButton, {}, QPoint(100, 100));
    QCOMPARE(h.w->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(h.w, QPoint(150, 120));
    QVERIFY(h.screen() != before);
    middle.deactivate();
    QCOMPARE(h.screen(), before);
    QCOMPARE(h.w->cursor().shape(), cursor.shape());
    QTest::mouseRelease(h.w, Qt::MiddleButton, {}, QPoint(150, 120));
    QCOMPARE(windowOf(*h.w), window);
    QCOMPARE(h.recorded, 0);
    QCOMPARE(h.redraws, 0);

    // Shift, Control or Alt leave the middle button to the host.
    middle.activate();
    QTest::mousePress(h.w, Qt::MiddleButton, Qt::ShiftModifier, QPoint(100, 100));
    QVERIFY(!middle.is_dragging());
    QTest::mouseRelease(h.w, Qt::MiddleButton, Qt::ShiftModifier, QPoint(100, 100));
}

// A key press on the focused widget, with the zoom-rectangle tool on or not: the window it gives, from
// 0..240 x 0..180 (centre 120, 90).
void tst_Navigation::keysNavigateAndRecordAsTheButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("tool");
    QTest::addColumn<Window>("window");

    using M = Qt::KeyboardModifiers;
    QTest::newRow("Right: a tenth") << int(Qt::Key_Right) << M() << false << Window{24, 264, 0, 180};
    QTest::newRow("Left: a tenth") << int(Qt::Key_Left) << M() << false << Window{-24, 216, 0, 180};
    QTest::newRow("Up: a tenth") << int(Qt::Key_Up) << M() << false << Window{0, 240, 18, 198};
    QTest::newRow("Down under a tool") << int(Qt::Key_Down) << M() << true << Window{0, 240, -18, 162};
    QTest::newRow("Shift+Right: a whole view")
        << int(Qt::Key_Right) << M(Qt::ShiftModifier) << false << Window{240, 480, 0, 180};
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << M(Qt::KeypadModifier) << false << Window{0, 240, 18, 198};
    QTest::newRow("+") << int(Qt::Key_Plus) << M(Qt::ShiftModifier) << false << Window{60, 180, 45, 135};
    QTest::newRow("keypad + under a tool")
        << int(Qt::Key_Plus) << M(Qt::KeypadModifier) << true << Window{60, 180, 45, 135};
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << M(Qt::ControlModifier) << false << Window{60, 180, 45, 135};
    QTest::newRow("-") << int(Qt::Key_Minus) << M() << false << Window{-120, 360, -90, 270};
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << M(Qt::ControlModifier) << false << Window{-120, 360, -90, 270};
}

void tst_Navigation::keysNavigateAndRecordAsTheButtons()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, tool);
    QFETCH(Window, window);

    Host h;
    ZARN::Qt_widget_keyboard_navigation keys;
    QVERIFY(h.start({&keys}));
    QTRY_VERIFY(h.w->hasFocus());
    if (tool)
        h.use("focus on region");
    h.w->setFocus();
    QTRY_VERIFY(h.w->hasFocus());

    h.type(Qt::Key(key), modifiers);
    QCOMPARE(windowOf(*h.w), window);
    QCOMPARE(h.recorded, 1);
    h.type(Qt::Key(key), modifiers);
    QCOMPARE(h.recorded, 2); // one entry a press, as a click on a button gives
    h.back();
    QCOMPARE(windowOf(*h.w), window);
}

void tst_Navigation::keysStepTheHistoryAndLeaveOtherKeys()
{
    Host h;
    Key_log log;
    h.w->attach(&log);
    ZARN::Qt_widget_keyboard_navigation keys;
    h.w->setFocusPolicy(Qt::NoFocus);
    h.w->attach_navigation(&keys);
    QCOMPARE(h.w->focusPolicy(), Qt::StrongFocus);
    QVERIFY(h.start());
    QTRY_VERIFY(h.w->hasFocus());
    const Window first = windowOf(*h.w);
    h.w->add_to_history();
    h.type(Qt::Key_Right);
    const Window second = windowOf(*h.w);
    QCOMPARE(h.recorded, 2);

    h.stepping = true; // forward() at the last entry says so as save() does
    QTest::keySequence(h.mw.windowHandle(), QKeySequence(QKeySequence::Back));
    QCOMPARE(windowOf(*h.w), first);
    QTest::keySequence(h.mw.windowHandle(), QKeySequence(QKeySequence::Forward));
    QCOMPARE(windowOf(*h.w), second);
    h.stepping = false;
    QCOMPARE(h.recorded, 2); // stepping records nothing

    // Other keys go on to the host's layers, and its layers see the layer's keys too.
    log.keys.clear();
    h.type(Qt::Key_A);
    h.type(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(windowOf(*h.w), second);
    h.type(Qt::Key_Left);
    QCOMPARE(log.keys, QList<int>({Qt::Key_A, Qt::Key_Control, Qt::Key_Left, Qt::Key_Left}));

    keys.deactivate();
    QCOMPARE(h.w->focusPolicy(), Qt::NoFocus);
    const Window left = windowOf(*h.w);
    QTest::keyClick(h.w, Qt::Key_Left);
    QCOMPARE(windowOf(*h.w), left);
}

void tst_Navigation::nativePinchIsOneGesture()
{
    Host h;
    ZARN::Qt_widget_pinch_zoom pinch;
    QVERIFY(h.start({&pinch}));
    h.use("handtool"); // a tool that eats events is on
    const Window before = windowOf(*h.w);
    const QPointF at(120, 90); // world (60, 135)
    const QPointingDevice* pad = QPointingDevice::primaryPointingDevice();
    const auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent e(type, pad, 2, at, at, h.w->mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(h.w, &e);
    };
    send(Qt::BeginNativeGesture, 0);
    for (double v : {0.25, 0.2, 0.6})
        send(Qt::ZoomNativeGesture, v);
    QCOMPARE(h.recorded, 0);
    QVERIFY(pinch.gesture_pending());
    send(Qt::EndNativeGesture, 0);
    QCOMPARE(h.recorded, 1);
    QVERIFY(!pinch.gesture_pending());
    QCOMPARE(h.w->x_scal(), 2 * 1.25 * 1.2 * 1.6);
    // The world point under the gesture stayed there.
    QCOMPARE(h.w->x_min() + at.x() / h.w->x_scal(), 60.0);
    QCOMPARE(h.w->y_max() - at.y() / h.w->y_scal(), 135.0);
    // Back returns to the window before the gesture.
    h.back();
    QCOMPARE(windowOf(*h.w), before);

    // A gesture still pending when the layer is switched off is recorded then.
    send(Qt::ZoomNativeGesture, -0.5);
    pinch.deactivate();
    QCOMPARE(h.recorded, 2);
}

void tst_Navigation::touchPinchZoomsAboutItsCentre()
{
    Host h;
    ZARN::Qt_widget_pinch_zoom pinch;
    QVERIFY(h.start({&pinch}));
    touch = QTest::createTouchDevice();
    const double scale = h.w->x_scal();
    // Two fingers about (240, 180), world (120, 90), spreading from 60 to 180 pixels apart.
    QTest::touchEvent(h.w, touch).press(0, QPoint(210, 180)).press(1, QPoint(270, 180));
    for (int d = 40; d <= 90; d += 10)
        QTest::touchEvent(h.w, touch).move(0, QPoint(240 - d, 180)).move(1, QPoint(240 + d, 180));
    QTRY_VERIFY(pinch.gesture_pending());
    QCOMPARE(h.recorded, 0);
    QTest::touchEvent(h.w, touch).release(0, QPoint(150, 180)).release(1, QPoint(330, 180));
    QTRY_COMPARE(h.recorded, 1);
    // Qt's recogniser takes the fingers' distance when it recognises the pinch, after the first moves.
    const double zoomed = h.w->x_scal() / scale;
    QVERIFY2(zoomed > 2 && zoomed <= 3, qPrintable(QString::number(zoomed)));
    QVERIFY(std::abs(h.w->x_min() + 240 / h.w->x_scal() - 120) < 0.5);
    QVERIFY(std::abs(h.w->y_max() - 180 / h.w->y_scal() - 90) < 0.5);
}

void tst_Navigation::eachKindOfLayerSeesAnEventInItsTurn_data()
{
    QTest::addColumn<Ready>("kind");
    QTest::addColumn<bool>("tool");
    for (bool tool : {false, true})
        for (const auto& [kind, name] : ready_kinds)
            QTest::newRow(qPrintable(QString::fromLatin1(name) + (tool ? " under the zoom rectangle" : ", no tool")))
                << kind << tool;
}

// The order of the widget's class comment: s_event(), the relay signal, the ordinary layers unless a tool
// eats events, then the standard layers (tools and ready layers) in the order they were attached. Each
// watcher notes whether the ready layer has acted on the event when the event reaches it. The ordinary
// layer is attached last of all: the lists, not the attachment order across them, decide.
void tst_Navigation::eachKindOfLayerSeesAnEventInItsTurn()
{
    QFETCH(Ready, kind);
    QFETCH(bool, tool);

    Host h;
    const std::unique_ptr<ZARN::Qt_widget_layer> ready = makeReady(kind);
    QStringList log;
    Window start{};
    const auto state = [&] {
        const auto* pan = qobject_cast<ZARN::Qt_widget_middle_button_pan*>(ready.get());
        const bool dragging = pan && pan->is_dragging();
        return windowOf(*h.w) == start && !dragging ? QStringLiteral("before") : QStringLiteral("after");
    };
    Turn_watch earlier("earlier ready", log, state), later("later ready", log, state), host("host", log, state);
    h.w->attach_navigation(&earlier);
    QVERIFY(h.start({ready.get()}));
    h.w->attach_navigation(&later);
    h.w->attach(&host);
    h.use(tool ? "focus on region" : "nolayer");
    bool heard = false;
    const auto hear = [&](const char* name) {
        return [&, name] {
            if (!heard)
                log << QLatin1String(name) + QLatin1Char(':') + state();
            heard = true;
        };
    };
    // One of the two relays is the gesture's: s_event() comes first for every kind, so only it is noted.
    connect(h.w, &Qt_widget::s_event, h.w, [&, slot = hear("s_event")](QEvent* e) {
        if (e->type() == QEvent::Wheel || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress ||
            e->type() == QEvent::NativeGesture)
            slot();
    });
    start = windowOf(*h.w);

    startGesture(h.w, kind);

    QStringList expected{"s_event:before"};
    if (!tool)
        expected << "host:before";
    expected << "earlier ready:before"
             << "later ready:after";
    QCOMPARE(log, expected);
    if (kind == Ready::middle_button)
        zarn_test::send(h.w, QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(120, 90));
}

void tst_Navigation::switchedOffOrDetachedReadyLayerMovesNothing_data()
{
    QTest::addColumn<Ready>("kind");
    QTest::addColumn<QByteArray>("how");
    for (const QByteArray how : {"attached as an ordinary layer, detached", "switched off", "detach refused"})
        for (const auto& [kind, name] : ready_kinds)
            QTest::newRow(qPrintable(QString::fromLatin1(name) + QLatin1String(", ") + QString::fromLatin1(how)))
                << kind << how;
}

// A detached layer gets no event, as every other layer: the ready layers too, whatever way they took their
// events before. A ready layer is a standard one: detach() refuses it and it goes on, deactivate() stops it.
void tst_Navigation::switchedOffOrDetachedReadyLayerMovesNothing()
{
    QFETCH(Ready, kind);
    QFETCH(QByteArray, how);

    Host h;
    const std::unique_ptr<ZARN::Qt_widget_layer> ready = makeReady(kind);
    QVERIFY(h.start());
    if (how.startsWith("attached as"))
        h.w->attach(ready.get());
    else
        h.w->attach_navigation(ready.get());
    // It works, first.
    const Window start = windowOf(*h.w);
    nudge(h.w, kind);
    QVERIFY2(windowOf(*h.w) != start, qPrintable(windowOf(*h.w).text()));

    if (how == "switched off") {
        ready->deactivate();
    } else {
        if (how == "detach refused")
            QTest::ignoreMessage(QtWarningMsg,
                                 "ZARN::Qt_widget::detach: a standard layer cannot be detached; "
                                 "deactivate or delete it instead");
        h.w->detach(ready.get());
    }
    const Window before = windowOf(*h.w);
    nudge(h.w, kind);
    if (how == "detach refused")
        QVERIFY2(windowOf(*h.w) != before, "a standard layer stays, and acts");
    else
        QCOMPARE(windowOf(*h.w), before);
}

void tst_Navigation::readyLayerSwitchedOnBeforeAttachingWorks_data()
{
    QTest::addColumn<Ready>("kind");
    QTest::addColumn<bool>("outlived");
    for (bool outlived : {false, true})
        for (const auto& [kind, name] : ready_kinds)
            QTest::newRow(qPrintable(QString::fromLatin1(name) +
                                     (outlived ? ", on with a first widget that is gone" : ", switched on unattached")))
                << kind << outlived;
}

// Switching a layer on before it has a widget is allowed: once attached it works as any. A layer whose first
// widget was destroyed is attached to a second, made while the first lived, so at another address.
void tst_Navigation::readyLayerSwitchedOnBeforeAttachingWorks()
{
    QFETCH(Ready, kind);
    QFETCH(bool, outlived);

    const std::unique_ptr<ZARN::Qt_widget_layer> ready = makeReady(kind);
    Host h;
    h.w->setFocusPolicy(Qt::NoFocus);
    if (outlived) {
        auto first = std::make_unique<Host>();
        QVERIFY(first->start({ready.get()}));
        QVERIFY(ready->is_active());
    } else {
        QVERIFY(ready->activate());
    }
    QSignalSpy on(ready.get(), SIGNAL(activated(Qt_widget_layer*)));
    QVERIFY(h.start({ready.get()}));
    QVERIFY(ready->is_active());
    QCOMPARE(on.count(), 2); // switched off without a widget, then on again with it, as attaching announces

    const Window start = windowOf(*h.w);
    nudge(h.w, kind);
    QVERIFY2(windowOf(*h.w) != start, qPrintable(windowOf(*h.w).text()));
    // What activating() takes up of the widget, it took up of this one.
    if (kind == Ready::keys)
        QCOMPARE(h.w->focusPolicy(), Qt::StrongFocus);
    if (kind == Ready::pinch)
        QVERIFY(h.w->testAttribute(Qt::WA_AcceptTouchEvents));
    ready->deactivate();
    if (kind == Ready::keys)
        QCOMPARE(h.w->focusPolicy(), Qt::NoFocus);
    if (kind == Ready::pinch)
        QVERIFY(!h.w->testAttribute(Qt::WA_AcceptTouchEvents));
}

// The zoom-rectangle tool, switched on first, keeps the policy it found (none) and gives it back when it is
// switched off; the keyboard layer, attached meanwhile and still on, takes the focus by click again.
void tst_Navigation::keysKeepReachingTheWidgetAfterAToolGivesBackItsFocusPolicy()
{
    Host h;
    h.w->setFocusPolicy(Qt::NoFocus);
    QVERIFY(h.start());
    h.use("focus on region");
    QCOMPARE(h.w->focusPolicy(), Qt::StrongFocus);
    ZARN::Qt_widget_keyboard_navigation keys;
    h.w->attach_navigation(&keys);
    h.use("nolayer");
    // The pointer comes back to the widget from the toolbar.
    QTest::mouseMove(h.mw.windowHandle(), h.w->mapTo(&h.mw, QPoint(200, 150)));
    QCOMPARE(h.w->focusPolicy(), Qt::StrongFocus);
    h.toolbar->setFocus();
    QTRY_VERIFY(!h.w->hasFocus());
    QTest::mouseClick(h.w, Qt::LeftButton, {}, QPoint(200, 150));
    QTRY_VERIFY(h.w->hasFocus());
    const Window before = windowOf(*h.w);
    h.type(Qt::Key_Right);
    QVERIFY2(windowOf(*h.w) != before, "the key reached the widget");

    // Switched off, the layer gives back the policy the widget had before either of them.
    keys.deactivate();
    QCOMPARE(h.w->focusPolicy(), Qt::NoFocus);
}

// Columns "button" (the pan tool's left drag, live, or the middle button's) and "end" (what happens in the
// middle of a live drag of (80, 60)).
void tst_Navigation::livePanGivenUpWhenItsOwnerGoesOrTheWindowHides_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("pan tool, the toolbar deleted") << Qt::LeftButton << QByteArray("delete");
    QTest::newRow("middle-button pan deleted") << Qt::MiddleButton << QByteArray("delete");
    QTest::newRow("pan tool, the window hidden and shown") << Qt::LeftButton << QByteArray("hide");
    QTest::newRow("middle button, the window hidden and shown") << Qt::MiddleButton << QByteArray("hide");
}

void tst_Navigation::livePanGivenUpWhenItsOwnerGoesOrTheWindowHides()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QByteArray, end);

    Host h;
    auto* middle = new ZARN::Qt_widget_middle_button_pan(&h.mw, "middle button pan");
    ZARN::Qt_widget_wheel_zoom wheel;
    h.toolbar->set_live_panning(true);
    QVERIFY(h.start({middle, &wheel}));
    // What the widget shows once the drag's layer is gone: its cursor before the tool and the press.
    const Qt::CursorShape cursor = h.w->cursor().shape();
    if (button == Qt::LeftButton)
        h.use("handtool");
    const Window window = windowOf(*h.w);

    QTest::mousePress(h.w, button, {}, QPoint(200, 150));
    QTest::mouseMove(h.w, QPoint(240, 180));
    QTest::mouseMove(h.w, QPoint(280, 210));
    QCOMPARE(h.w->shown_shift(), QPoint(80, 60));
    if (end == "hide") {
        h.mw.hide();
        QVERIFY(zarn_test::showActive(&h.mw));
    } else if (button == Qt::LeftButton) {
        delete h.toolbar;
    } else {
        delete middle;
    }

    // In place, now and in every later picture; the cursor is no longer the dragging hand.
    QCOMPARE(h.w->shown_shift(), QPoint());
    // A window shown again is painted once the window system asks.
    QTRY_VERIFY(h.screen() == h.picture());
    h.w->redraw();
    QCOMPARE(h.screen(), h.picture());
    QCOMPARE(windowOf(*h.w), window);
    QVERIFY(h.w->cursor().shape() != Qt::ClosedHandCursor);
    if (end == "delete")
        QCOMPARE(h.w->cursor().shape(), cursor);
    // No release came: the next one ends nothing, and the wheel zooms at once.
    QTest::mouseRelease(h.w, button, {}, QPoint(280, 210));
    QCOMPARE(windowOf(*h.w), window);
    zarn_test::wheel(h.w, QPointF(240, 180));
    QVERIFY(h.w->x_scal() > 2);
}

QTEST_MAIN(tst_Navigation)
#include "tst_navigation.moc"
