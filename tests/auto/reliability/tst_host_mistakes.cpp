// SPDX-License-Identifier: LGPL-3.0-or-later
// A careless host: a layer that deletes its widget or the window from a handler, a slot of the drawing
// signals that does the same, whatever asked for the picture, a layer attached to a second widget, a redraw
// asked for while the widget draws, a rangesChanged() receiver that sets the window or deletes the widget
// or the window, whatever changed the window, calls from a worker thread, and exceptions thrown by the
// host's drawing code and caught by the host. Each must end in a warning naming the class and the call, or
// in nothing, and in a widget that still works; the sanitizer build reports any access to what is gone.
// Last, a cleared history gives its memory back.
#include "Test_access_p.h"

#include "zarn_test.h"

#include <ZARN/IO/Qt_widget_OpenGL.h>
#include <ZARN/IO/Qt_widget_export.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>
#include <ZARN/OGL_base_object.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <stdexcept>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;
using ZARN::internal::Test_access;
using ZARN::Kinetic::internal::Qt_widget_2_core;

// What a worker thread does to a widget; it may attach the layer and export to the file.
using Widget_call = std::function<void(Qt_widget&, Qt_widget_layer&, const QString&)>;
Q_DECLARE_METATYPE(Widget_call)
// A call that redraws the widget.
using Redrawing_call = std::function<void(Qt_widget&)>;
Q_DECLARE_METATYPE(Redrawing_call)
// One of the widget's drawing signals.
using Drawing_signal = void (Qt_widget::*)();
Q_DECLARE_METATYPE(Drawing_signal)

namespace {

// Kept in one place because ignoreMessage() compares the whole text, so a changed wording in the
// widget must be matched here.
const char* const redraw_refused =
    "called while the widget draws (from a layer's draw() or a slot of its drawing signals); ignored";

// Builds the full expected warning: "redraw" with redraw_refused gives "ZARN::Qt_widget::redraw:
// called while the widget draws" and so on. Callers take constData() within the same expression,
// while the returned array is still alive.
QByteArray refusal(const char* call, const char* what)
{
    return QByteArray("ZARN::Qt_widget::") + call + ": " + what;
}

void press(QWidget* w)
{
    zarn_test::send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(20, 20));
}

/// A drag from \a from to \a to with \a button, release included.
void drag(QWidget* w, Qt::MouseButton button, QPoint from, QPoint to)
{
    zarn_test::send(w, QEvent::MouseButtonPress, button, button, from);
    zarn_test::send(w, QEvent::MouseMove, Qt::NoButton, button, to);
    zarn_test::send(w, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

/// Counts what reaches it, and runs \c on_press or \c on_draw (once each) when set.
class Host_layer : public Qt_widget_layer
{
public:
    // std::exchange() empties the hook before it runs. A hook that leads back here therefore
    // doesn't run twice, and the function being called lives in a temporary rather than in the
    // member.
    void mousePressEvent(QMouseEvent*) override
    {
        ++presses;
        if (on_press)
            std::exchange(on_press, nullptr)();
    }
    // Shares on_press with the mouse handler, so a test sets one hook for either kind of input.
    void keyPressEvent(QKeyEvent*) override
    {
        ++keys;
        if (on_press)
            std::exchange(on_press, nullptr)();
    }
    // Counts before the hook runs, so a draw that throws or deletes the widget is counted too.
    void draw() override
    {
        ++draws;
        if (on_draw)
            std::exchange(on_draw, nullptr)();
    }
    // Shows the base class's protected pointer; the tests expect null as long as no attach was
    // accepted.
    Qt_widget* owner() const { return widget; }

    std::function<void()> on_press;
    std::function<void()> on_draw;
    int presses = 0;
    int keys = 0;
    int draws = 0;
};

/// A drawing widget in a shown main window.
struct Shown
{
    Shown()
    {
        window->resize(400, 300);
        window->setCentralWidget(w);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Must be declared before w: members are initialized in this order, and the widget takes the
    // window as its parent. The window owns the widget, so nothing else deletes it.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    Qt_widget* w = new Qt_widget(window.get());
};

/// A shown main window with its widget, both on the heap, for a test that deletes one of them.
struct Doomed
{
    Doomed()
    {
        window->resize(300, 200);
        window->setCentralWidget(w);
        window->show();
        shown = QTest::qWaitForWindowExposed(window);
    }
    /// Deletes the window, with the widget, or the widget alone.
    void kill(bool whole_window)
    {
        if (whole_window)
            delete window;
        else
            delete w.data();
    }
    QMainWindow* window = new QMainWindow;
    QPointer<Qt_widget> w = new Qt_widget(window);
    bool shown = false;
};

/// A host with every way of changing the window: the standard toolbar and its history, and the ready
/// layers, which the main window owns, as a host's main window does. Two windows in the history.
struct Navigating
{
    Navigating()
    {
        window->resize(400, 300);
        window->setCentralWidget(w);
        toolbar = new ZARN::Qt_widget_standard_toolbar(w, window, "toolbar");
        for (Qt_widget_layer* l : std::initializer_list<Qt_widget_layer*>{
                 new ZARN::Qt_widget_wheel_zoom(window), new ZARN::Qt_widget_middle_button_pan(window),
                 new ZARN::Qt_widget_keyboard_navigation(window), new ZARN::Qt_widget_pinch_zoom(window)})
            w->attach_navigation(l);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        w->set_window(0, 100, 0, 100);
        w->set_window(0, 50, 0, 50);
    }
    /// Switches the toolbar's tool \a name on; the toolbars of a program share the tool clicked last, so
    /// a click may count as a second one and switch it off.
    void use(const char* name)
    {
        auto* b = toolbar->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        for (int i = 0; i < 2 && !b->isChecked(); ++i)
            b->click();
        QVERIFY2(b->isChecked(), name);
    }
    /// Clicks the toolbar's button \a name.
    void click(const char* name)
    {
        auto* b = toolbar->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        b->click();
    }
    QMainWindow* window = new QMainWindow;
    QPointer<Qt_widget> w = new Qt_widget(window, "w");
    ZARN::Qt_widget_standard_toolbar* toolbar;
};

/// One way of changing the window of a Navigating host: a call, a button, a drag, a notch, a key.
using Window_change = std::function<void(Navigating&)>;

/// A scene object that throws from draw() while \c throwing is set.
class Throwing_object : public ZARN::OGL::OGL_base_object
{
public:
    void draw() const override
    {
        if (throwing)
            throw std::runtime_error("host drawing failed");
    }
    void init() override {}
    void toggle(int) override {}
    void set_style(int) override {}
    // Stays set until a test clears it, so each draw throws, unlike the layer's hooks, which run
    // once.
    bool throwing = false;
};

// The viewer only points to the scene object; the tests declare the object first, so that it
// outlives the viewer.
class Viewer : public ZARN::Qt_widget_OpenGL
{
public:
    explicit Viewer(Throwing_object* o) : Qt_widget_OpenGL(200, 200, 1.0) { object_ = o; }
};

/// Draws the kinetic widget's picture; runs \c on_notify (once) when set.
struct Kinetic_listener : Qt_widget_2_core::Listener
{
    using Qt_widget_2_core::Listener::Listener;
    // Counted before the hook runs, and the hook is emptied first: a nested redraw that wrongly
    // got through would raise the count without asking again.
    void notify(Notification_kind) override
    {
        ++notifications;
        if (on_notify)
            std::exchange(on_notify, nullptr)();
    }
    std::function<void()> on_notify;
    int notifications = 0;
};

// Blocks until the worker has finished, so \a f may capture the test's locals by reference, and
// the test reads the widget only after the calls are over.
void runOnWorker(const std::function<void()>& f)
{
    std::unique_ptr<QThread> worker(QThread::create(f));
    worker->start();
    QVERIFY(worker->wait(10000));
}

} // namespace

Q_DECLARE_METATYPE(Window_change)

class tst_host_mistakes : public QObject
{
    Q_OBJECT

private slots:
    // Together with ignoreMessage() this makes warnings exact: an announced one must arrive, and
    // one that wasn't announced fails the test.
    void init() { zarn_test::failOnAnyWarning(); }

    void handlerMayDeleteTheWidgetOrItsWindow_data();
    void handlerMayDeleteTheWidgetOrItsWindow();
    void drawingSlotMayDeleteTheWidgetOrItsWindow_data();
    void drawingSlotMayDeleteTheWidgetOrItsWindow();
    void secondAttachIsRefused_data();
    void secondAttachIsRefused();
    void layerOutlivingItsWidgetAttachesAgain_data();
    void layerOutlivingItsWidgetAttachesAgain();
    void redrawDuringDrawingIsRefused_data();
    void redrawDuringDrawingIsRefused();
    void exportDuringRedrawFails();
    void clampingRangesReceiverConverges_data();
    void clampingRangesReceiverConverges();
    void rangesReceiverMayDeleteTheWidgetOrItsWindow_data();
    void rangesReceiverMayDeleteTheWidgetOrItsWindow();
    void callsFromAnotherThreadAreIgnored_data();
    void callsFromAnotherThreadAreIgnored();
    void viewerCallsFromAnotherThreadAreIgnored();
    void exceptionFromDrawingLeavesTheWidgetSound_data();
    void exceptionFromDrawingLeavesTheWidgetSound();
    void exceptionDuringExportGivesThePainterBack_data();
    void exceptionDuringExportGivesThePainterBack();
    void exceptionFromSceneObjectLeavesTheMatrixStack();
    void kineticRedrawKeepsTheRules();
    void clearHistoryGivesBackItsMemory();
};

// The flags combine: whole_window says what is deleted, by_key which event starts it, and
// from_slot or from_draw where the deletion happens instead of in the layer's event handler.
void tst_host_mistakes::handlerMayDeleteTheWidgetOrItsWindow_data()
{
    QTest::addColumn<bool>("whole_window");
    QTest::addColumn<bool>("from_draw");
    QTest::addColumn<bool>("by_key");
    QTest::addColumn<bool>("from_slot");
    QTest::newRow("widget, from a press") << false << false << false << false;
    QTest::newRow("window, from a press") << true << false << false << false;
    QTest::newRow("widget, from a key") << false << false << true << false;
    QTest::newRow("window, from a draw") << true << true << false << false;
    QTest::newRow("widget, from a draw") << false << true << false << false;
    QTest::newRow("widget, from a s_mousePressEvent() slot") << false << false << false << true;
    QTest::newRow("window, from a s_keyPressEvent() slot") << true << false << true << true;
}

void tst_host_mistakes::handlerMayDeleteTheWidgetOrItsWindow()
{
    QFETCH(bool, whole_window);
    QFETCH(bool, from_draw);
    QFETCH(bool, by_key);
    QFETCH(bool, from_slot);

    Doomed d;
    QVERIFY(d.shown);
    QMainWindow* window = d.window;
    const QPointer<Qt_widget>& w = d.w;

    // The deleter comes first, so that an ordinary layer and a standard one are still to be served after it.
    Host_layer deleter, later, standard;
    w->attach(&deleter);
    w->attach(&later);
    w->attach_navigation(&standard);
    const auto kill = [&] { d.kill(whole_window); };
    if (from_slot && by_key)
        connect(w, &Qt_widget::s_keyPressEvent, window, kill);
    else if (from_slot)
        connect(w, &Qt_widget::s_mousePressEvent, window, kill);
    else if (from_draw)
        deleter.on_draw = kill;
    else
        deleter.on_press = kill;
    const int draws_before = later.draws;

    if (from_draw) {
        w->redraw();
    } else if (by_key) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QApplication::sendEvent(w, &key);
    } else {
        press(w);
    }

    QVERIFY2(w.isNull(), "the handler deleted the widget");
    QCOMPARE(deleter.presses + deleter.keys, from_slot || from_draw ? 0 : 1);
    QCOMPARE(later.presses + later.keys, 0);
    QCOMPARE(standard.presses + standard.keys, 0);
    QCOMPARE(later.draws, draws_before);
    if (!whole_window)
        delete window;
}

void tst_host_mistakes::drawingSlotMayDeleteTheWidgetOrItsWindow_data()
{
    QTest::addColumn<Drawing_signal>("signal");
    QTest::addColumn<bool>("whole_window");
    QTest::addColumn<Redrawing_call>("call");

    const Redrawing_call redraw = [](Qt_widget& w) { w.redraw(); };
    const std::pair<const char*, Drawing_signal> signals_[] = {{"redraw_on_back", &Qt_widget::redraw_on_back},
                                                               {"custom_redraw", &Qt_widget::custom_redraw},
                                                               {"redraw_on_front", &Qt_widget::redraw_on_front}};
    for (const auto& [name, signal] : signals_)
        for (bool whole_window : {false, true})
            QTest::addRow("%s deletes the %s, redraw()", name, whole_window ? "window" : "widget")
                << signal << whole_window << redraw;
    // The calls that redraw and then announce the new window.
    const std::pair<const char*, Redrawing_call> calls[] = {
        {"set_window()", [](Qt_widget& w) { w.set_window(0, 10, 0, 10); }},
        {"zoom()", [](Qt_widget& w) { w.zoom(2); }},
        {"set_center()", [](Qt_widget& w) { w.set_center(1, 1); }},
        {"move_center()", [](Qt_widget& w) { w.move_center(1, 0); }}};
    for (const auto& [name, call] : calls)
        for (bool whole_window : {false, true})
            QTest::addRow("custom_redraw deletes the %s, %s", whole_window ? "window" : "widget", name)
                << Drawing_signal(&Qt_widget::custom_redraw) << whole_window << call;
}

void tst_host_mistakes::drawingSlotMayDeleteTheWidgetOrItsWindow()
{
    QFETCH(Drawing_signal, signal);
    QFETCH(bool, whole_window);
    QFETCH(Redrawing_call, call);

    Doomed d;
    QVERIFY(d.shown);
    Host_layer later;
    d.w->attach(&later);
    QSignalSpy announced(d.w.data(), &Qt_widget::rangesChanged);
    connect(d.w, signal, d.window, [&] { d.kill(whole_window); });
    const int draws_before = later.draws;

    call(*d.w);

    QVERIFY2(d.w.isNull(), "the slot deleted the widget");
    QCOMPARE(announced.count(), 0);
    // The layers draw after redraw_on_back(): a slot of that one leaves them nothing to draw on.
    if (signal == &Qt_widget::redraw_on_back)
        QCOMPARE(later.draws, draws_before);
    if (!whole_window)
        delete d.window;

    // A new widget draws as ever.
    Shown again;
    connect(again.w, &Qt_widget::custom_redraw, again.w,
            [&] { again.w->get_painter().fillRect(0, 0, 10, 10, QColor(200, 0, 0)); });
    again.w->redraw();
    QCOMPARE(again.w->get_pixmap().toImage().pixelColor(5, 5), QColor(200, 0, 0));
}

void tst_host_mistakes::secondAttachIsRefused_data()
{
    QTest::addColumn<bool>("standard");
    QTest::newRow("ordinary layer") << false;
    QTest::newRow("standard layer") << true;
}

void tst_host_mistakes::secondAttachIsRefused()
{
    QFETCH(bool, standard);
    Shown first;
    Host_layer layer;
    first.w->attach(&layer);

    auto second = std::make_unique<Qt_widget>();
    QTest::ignoreMessage(
        QtWarningMsg,
        refusal(standard ? "attach_navigation" : "attach", "the layer belongs to another widget; it stays there")
            .constData());
    if (standard)
        second->attach_navigation(&layer);
    else
        second->attach(&layer);
    QCOMPARE(layer.owner(), first.w);
    second.reset();

    // The first widget still serves the layer, which still knows it.
    press(first.w);
    QCOMPARE(layer.presses, 1);
    QCOMPARE(layer.owner(), first.w);
    // Attaching it to its own widget again is allowed: it is served twice, as documented.
    first.w->attach(&layer);
    press(first.w);
    QCOMPARE(layer.presses, 3);
}

void tst_host_mistakes::layerOutlivingItsWidgetAttachesAgain_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("made_before");
    QTest::newRow("ordinary layer, second widget made while the first lived") << false << true;
    QTest::newRow("ordinary layer, second widget made afterwards") << false << false;
    QTest::newRow("ready layer, second widget made while the first lived") << true << true;
    QTest::newRow("ready layer, second widget made afterwards") << true << false;
}

// Two live widgets must not share a layer; once the first is gone, the layer is free, whatever address the
// second widget has (one made while the first lived has another for certain).
void tst_host_mistakes::layerOutlivingItsWidgetAttachesAgain()
{
    QFETCH(bool, standard);
    QFETCH(bool, made_before);
    Host_layer layer;
    const auto attach = [&](Qt_widget& w) { standard ? w.attach_navigation(&layer) : w.attach(&layer); };
    auto first = std::make_unique<Shown>();
    attach(*first->w);
    std::unique_ptr<Shown> second;
    if (made_before)
        second = std::make_unique<Shown>();
    first.reset();
    QCOMPARE(layer.owner(), nullptr);
    if (!made_before)
        second = std::make_unique<Shown>();

    attach(*second->w);
    QCOMPARE(layer.owner(), second->w);
    QVERIFY(layer.is_active());
    press(second->w);
    QCOMPARE(layer.presses, 1);
}

void tst_host_mistakes::redrawDuringDrawingIsRefused_data()
{
    QTest::addColumn<int>("where");
    QTest::newRow("layer's draw()") << 0;
    QTest::newRow("redraw_on_back() slot") << 1;
    QTest::newRow("custom_redraw() slot") << 2;
    QTest::newRow("redraw_on_front() slot") << 3;
    QTest::newRow("custom_redraw() slot during an export") << 4;
}

void tst_host_mistakes::redrawDuringDrawingIsRefused()
{
    QFETCH(int, where);
    Shown s;
    Host_layer layer;
    s.w->attach(&layer);
    // Asks once: without the guard each nested redraw would ask again, without end.
    int asked = 0;
    const auto ask = [&] {
        if (asked++ == 0)
            s.w->redraw();
    };
    if (where == 0)
        layer.on_draw = ask;
    else
        connect(s.w,
                where == 1       ? &Qt_widget::redraw_on_back
                    : where == 3 ? &Qt_widget::redraw_on_front
                                 : &Qt_widget::custom_redraw,
                s.w, ask);
    QSignalSpy fronts(s.w, SIGNAL(redraw_on_front()));
    const int draws_before = layer.draws;

    QTest::ignoreMessage(QtWarningMsg, refusal("redraw", redraw_refused).constData());
    if (where == 4)
        QVERIFY(!ZARN::render_picture(*s.w).isNull());
    else
        s.w->redraw();

    QCOMPARE(asked, 1);
    QCOMPARE(layer.draws, draws_before + 1);
    QCOMPARE(fronts.count(), 1);
    QVERIFY(zarn_test::holdsNoLock(*s.w));
    // Nothing is left refused: the next redraw draws.
    s.w->redraw();
    QCOMPARE(layer.draws, draws_before + 2);
}

// The other direction: an export asked for from a drawing slot. Both export calls must fail with a
// warning, and no file may appear.
void tst_host_mistakes::exportDuringRedrawFails()
{
    Shown s;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("during.png"));
    // Both start as the opposite of what is expected, a success and an image that is not null, so
    // the checks can't pass if the slot never ran.
    ZARN::Export_result result{true, QString()};
    QImage image(1, 1, QImage::Format_RGB32);
    connect(s.w, &Qt_widget::custom_redraw, s.w, [&] {
        result = ZARN::export_picture(*s.w, file);
        image = ZARN::render_picture(*s.w);
    });
    QTest::ignoreMessage(QtWarningMsg, refusal("export_picture", redraw_refused).constData());
    QTest::ignoreMessage(QtWarningMsg, refusal("render_picture", redraw_refused).constData());
    s.w->redraw();
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("not while the widget draws")), qPrintable(result.error));
    QVERIFY(image.isNull());
    QVERIFY(!QFile::exists(file));
}

void tst_host_mistakes::clampingRangesReceiverConverges_data()
{
    QTest::addColumn<bool>("history_first");
    QTest::newRow("history connected before the clamp") << true;
    QTest::newRow("history connected after the clamp") << false;
}

// A receiver that answers rangesChanged() by setting the window again must end after one
// correction, with one announcement, and receivers after it must see the corrected window.
void tst_host_mistakes::clampingRangesReceiverConverges()
{
    QFETCH(bool, history_first);
    Shown s;
    Qt_widget* w = s.w;
    std::unique_ptr<ZARN::Qt_widget_history> history;
    if (history_first)
        history = std::make_unique<ZARN::Qt_widget_history>(w);

    // Keeps the view inside the box -10..10 by -10..10: the widget widens the asked window to its own
    // shape, so the clamped window is never inside the box, and each announcement would clamp again.
    int clamps = 0;
    // At 400x300, for example, the corrected window runs to 10 * 400 / 300 = 13.3 in x, still past
    // 10, so a second announcement would enter this branch again.
    connect(w, &Qt_widget::rangesChanged, w, [&] {
        if (w->x_min() < -10 || w->x_max() > 10 || w->y_min() < -10 || w->y_max() > 10) {
            ++clamps;
            w->set_window(-10, 10, -10, 10);
        }
    });
    if (!history_first)
        history = std::make_unique<ZARN::Qt_widget_history>(w);
    double seen_after = 0;
    // Connected after the clamp, and slots run in the order of their connection, so it reads the
    // window after the correction.
    connect(w, &Qt_widget::rangesChanged, w, [&] { seen_after = w->x_max(); });
    QSignalSpy announced(w, SIGNAL(rangesChanged()));

    w->set_window(-50, 50, -50, 50);

    QCOMPARE(clamps, 1);
    QCOMPARE(announced.count(), 1);
    // 10.0 comes first to make the arithmetic floating-point; width() / height() alone would be
    // cut to a whole number.
    const double clamped_x_max = 10.0 * w->width() / w->height();
    QCOMPARE(w->x_max(), clamped_x_max);
    QCOMPARE(w->y_max(), 10.0);
    QCOMPARE(seen_after, clamped_x_max);
    // The history records the window in force when its save() runs.
    const auto& entries = Test_access::history_entries(*history);
    QCOMPARE(entries.size(), std::size_t(1));
    // Connected first, the history saves while y still ends at the asked 50; connected second, it
    // runs after the clamp and saves 10. Either way there is one entry.
    QCOMPARE(entries.back().ymax, history_first ? 50.0 : 10.0);
}

void tst_host_mistakes::rangesReceiverMayDeleteTheWidgetOrItsWindow_data()
{
    QTest::addColumn<bool>("whole_window");
    QTest::addColumn<Window_change>("change");
    const auto at = [](Navigating& h, Qt::MouseButton b) { drag(h.w, b, QPoint(40, 40), QPoint(90, 70)); };
    const std::pair<const char*, Window_change> changes[] = {
        {"set_window()", [](Navigating& h) { h.w->set_window(-5, 5, -5, 5); }},
        {"set_center()", [](Navigating& h) { h.w->set_center(3, 3); }},
        {"zoom()", [](Navigating& h) { h.w->zoom(2); }},
        {"zoom() about a point", [](Navigating& h) { h.w->zoom(2, 10, 10); }},
        {"move_center()", [](Navigating& h) { h.w->move_center(5, 0); }},
        {"the widget's back()", [](Navigating& h) { h.w->back(); }},
        {"toolbar's Zoom in", [](Navigating& h) { h.click("Zoom in"); }},
        {"toolbar's History Back", [](Navigating& h) { h.click("History Back"); }},
        {"zoom rectangle's release",
         [at](Navigating& h) {
             h.use("focus on region");
             at(h, Qt::LeftButton);
         }},
        {"focus tool's click",
         [](Navigating& h) {
             h.use("focus");
             press(h.w);
         }},
        {"pan tool's release",
         [at](Navigating& h) {
             h.use("handtool");
             at(h, Qt::LeftButton);
         }},
        {"live pan's release",
         [at](Navigating& h) {
             h.toolbar->set_live_panning(true);
             h.use("handtool");
             at(h, Qt::LeftButton);
         }},
        {"middle button's release", [at](Navigating& h) { at(h, Qt::MiddleButton); }},
        {"wheel notch", [](Navigating& h) { zarn_test::wheel(h.w, QPointF(50, 50)); }},
        {"arrow key",
         [](Navigating& h) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
             QApplication::sendEvent(h.w, &e);
         }},
        {"zoom key",
         [](Navigating& h) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
             QApplication::sendEvent(h.w, &e);
         }},
        {"pinch step",
         [](Navigating& h) {
             QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50),
                                   QPointF(50, 50), QPointF(h.w->mapToGlobal(QPoint(50, 50))), 0.5, QPointF());
             QApplication::sendEvent(h.w, &e);
         }},
    };
    for (bool whole_window : {false, true})
        for (const auto& [name, change] : changes)
            QTest::newRow(qPrintable(QLatin1String(whole_window ? "window, " : "widget, ") + QLatin1String(name)))
                << whole_window << change;
}

// The receiver is connected after the toolbar's history, which has recorded the window when the receiver
// deletes, and before another receiver, which is not called then.
void tst_host_mistakes::rangesReceiverMayDeleteTheWidgetOrItsWindow()
{
    QFETCH(bool, whole_window);
    QFETCH(Window_change, change);

    auto* h = new Navigating;
    QPointer<QMainWindow> window = h->window;
    connect(h->w, &Qt_widget::rangesChanged, h->window, [&] {
        if (whole_window)
            delete window.data();
        else
            delete h->w.data();
    });
    int later = 0;
    connect(h->w, &Qt_widget::rangesChanged, qApp, [&] { ++later; });

    change(*h);

    QVERIFY2(h->w.isNull(), "the receiver deleted the widget");
    QCOMPARE(later, 0);
    QCOMPARE(window.isNull(), whole_window);
    // The main window that stays is sound: the layers it owns outlived the widget, and go with it.
    delete window.data();
    delete h;

    // A new host changes its window the same way, and announces it.
    Navigating next;
    QSignalSpy announced(next.w, SIGNAL(rangesChanged()));
    change(next);
    QVERIFY(announced.count() >= 1);
    delete next.window;
}

// One row for each call tried from a worker. The row's name is also the start of the warning
// expected, so it must match the class and function that the widget reports.
void tst_host_mistakes::callsFromAnotherThreadAreIgnored_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<Widget_call>("make");
    const auto row = [](const char* call, Widget_call make) { QTest::newRow(call) << QByteArray(call) << make; };
    row("ZARN::Qt_widget::set_window",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.set_window(-5, 5, -5, 5); });
    row("ZARN::Qt_widget::zoom", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.zoom(2); });
    row("ZARN::Qt_widget::move_center", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.move_center(1, 1); });
    row("ZARN::Qt_widget::set_center", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.set_center(3, 3); });
    row("ZARN::Qt_widget::set_x_scale", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.set_x_scale(7); });
    row("ZARN::Qt_widget::redraw", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.redraw(); });
    // If this call got through, the lock count checked afterwards would be 1, as nothing here
    // unlocks.
    row("ZARN::Qt_widget::lock", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.lock(); });
    row("ZARN::Qt_widget::clear", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.clear(); });
    row("ZARN::Qt_widget::setColor",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.setColor(QColor(Qt::red)); });
    row("ZARN::Qt_widget::setBackgroundColor",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.setBackgroundColor(QColor(Qt::red)); });
    row("ZARN::Qt_widget::setLineWidth", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.setLineWidth(9); });
    row("ZARN::Qt_widget::operator<<",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { w << ZARN::Bbox_2(0, 0, 1, 1); });
    row("ZARN::Qt_widget::clear_history", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.clear_history(); });
    row("ZARN::Qt_widget::back", [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.back(); });
    row("ZARN::Qt_widget::attach", [](Qt_widget& w, Qt_widget_layer& layer, const QString&) { w.attach(&layer); });
    row("ZARN::Qt_widget::export_picture",
        [](Qt_widget& w, Qt_widget_layer&, const QString& file) { ZARN::export_picture(w, file); });
    row("ZARN::Qt_widget::render_picture",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { ZARN::render_picture(w); });
    // Finds the history as a child of the widget, so the test has to create it with the widget as
    // its parent.
    row("ZARN::Qt_widget_history::save",
        [](Qt_widget& w, Qt_widget_layer&, const QString&) { w.findChild<ZARN::Qt_widget_history*>()->save(); });
}

void tst_host_mistakes::callsFromAnotherThreadAreIgnored()
{
    QFETCH(QByteArray, call);
    QFETCH(Widget_call, make);
    Shown s;
    Qt_widget& w = *s.w;
    auto* history = new ZARN::Qt_widget_history(&w);
    w.add_to_history();
    const double x_min = w.x_min(), x_max = w.x_max(), y_max = w.y_max(), x_scal = w.x_scal();
    const QImage before = w.get_pixmap().toImage();
    Host_layer layer;

    // Warned once; the second call from the worker is ignored in silence.
    QTest::ignoreMessage(QtWarningMsg,
                         call +
                             ": called from a thread other than the widget's own; ignored, and so "
                             "is every later call from another thread");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("worker.png"));
    runOnWorker([&] { make(w, layer, file); });
    runOnWorker([&] { make(w, layer, file); });

    QCOMPARE(w.x_min(), x_min);
    QCOMPARE(w.x_max(), x_max);
    QCOMPARE(w.y_max(), y_max);
    QCOMPARE(w.x_scal(), x_scal);
    QVERIFY(zarn_test::holdsNoLock(w));
    QCOMPARE(w.color(), QColor(Qt::black));
    QCOMPARE(w.backgroundColor(), QColor(Qt::white));
    QCOMPARE(w.lineWidth(), 2u);
    QCOMPARE(history->size(), std::size_t(1));
    QCOMPARE(layer.owner(), nullptr);
    QVERIFY(!QFile::exists(file));
    QCOMPARE(zarn_test::differingPixels(w.get_pixmap().toImage(), before), 0);
    // On its own thread the widget works as ever.
    w.set_window(-5, 5, -5, 5);
    QCOMPARE(w.y_max(), 5.0);
}

void tst_host_mistakes::viewerCallsFromAnotherThreadAreIgnored()
{
    Throwing_object object;
    Viewer v(&object);
    v.resize(200, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTest::ignoreMessage(QtWarningMsg,
                         "ZARN::Qt_widget_OpenGL::updateGL: called from a thread other than the "
                         "widget's own; ignored, and so is every later call from another thread");
    runOnWorker([&] { v.updateGL(); });
    runOnWorker([&] { v.updateGL(); });
    // On the viewer's own thread the same call must pass without a warning, even after the
    // refusals.
    v.updateGL();
}

void tst_host_mistakes::exceptionFromDrawingLeavesTheWidgetSound_data()
{
    QTest::addColumn<int>("where");
    QTest::newRow("custom_redraw() slot") << 0;
    QTest::newRow("redraw_on_back() slot") << 1;
    QTest::newRow("layer's draw()") << 2;
}

void tst_host_mistakes::exceptionFromDrawingLeavesTheWidgetSound()
{
    QFETCH(int, where);
    Shown s;
    Qt_widget& w = *s.w;
    Host_layer layer;
    w.attach(&layer);
    bool throwing = true;
    const auto fail = [&] {
        if (std::exchange(throwing, false))
            throw std::runtime_error("host drawing failed");
    };
    if (where == 2)
        layer.on_draw = fail;
    else
        connect(&w, where == 0 ? &Qt_widget::custom_redraw : &Qt_widget::redraw_on_back, &w, fail);
    zarn_test::Paint_counter counter(&w);

    bool caught = false;
    try {
        w.redraw();
    } catch (const std::runtime_error&) {
        caught = true;
    }
    QVERIFY2(caught, "the exception goes on to the host");
    QVERIFY(zarn_test::holdsNoLock(w));
    QVERIFY2(!Test_access::serving_layers(w), "no pass over the layers is left linked to a gone frame");

    // Every later redraw reaches the screen, and detaching a layer meanwhile walks only live passes.
    const int paints = counter.count;
    for (int i = 0; i < 5; ++i)
        w.redraw();
    QCOMPARE(counter.count - paints, 5);
    layer.on_draw = [&] { w.detach(&layer); };
    w.redraw();
    press(&w);
    QCOMPARE(layer.presses, 0);
}

void tst_host_mistakes::exceptionDuringExportGivesThePainterBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << QStringLiteral("picture.png");
    QTest::newRow("svg") << QStringLiteral("picture.svg");
    QTest::newRow("pdf") << QStringLiteral("picture.pdf");
    QTest::newRow("render_picture") << QString();
}

void tst_host_mistakes::exceptionDuringExportGivesThePainterBack()
{
    QFETCH(QString, file);
    Shown s;
    Qt_widget& w = *s.w;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);
    bool throwing = true;
    connect(&w, &Qt_widget::custom_redraw, &w, [&] {
        w.get_painter().fillRect(10, 10, 30, 30, Qt::red);
        if (std::exchange(throwing, false))
            throw std::runtime_error("host drawing failed");
    });

    bool caught = false;
    try {
        if (path.isEmpty())
            ZARN::render_picture(w);
        else
            ZARN::export_picture(w, path);
    } catch (const std::runtime_error&) {
        caught = true;
    }
    QVERIFY(caught);
    QCOMPARE(w.get_painter().device(), static_cast<QPaintDevice*>(&w.get_pixmap()));
    QVERIFY(zarn_test::holdsNoLock(w));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The next redraw draws into the pixmap, and the next export works.
    w.redraw();
    QCOMPARE(w.get_pixmap().toImage().pixelColor(20 * w.devicePixelRatio(), 20 * w.devicePixelRatio()),
             QColor(Qt::red));
    if (path.isEmpty())
        QVERIFY(!ZARN::render_picture(w).isNull());
    else
        QVERIFY(ZARN::export_picture(w, path).ok);
}

// A throwing scene object must not leave a pushed matrix behind: the OpenGL stack is small, and
// each failed picture would use up another level.
void tst_host_mistakes::exceptionFromSceneObjectLeavesTheMatrixStack()
{
    Throwing_object object;
    Viewer v(&object);
    v.resize(200, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // Both the depth queries and the direct paintGL() calls need the viewer's context to be
    // current.
    v.makeCurrent();
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    const GLint depth_before = depth;

    object.throwing = true;
    int caught = 0;
    // Three failures in a row, so a level lost with each would show as a depth 3 greater.
    for (int i = 0; i < 3; ++i) {
        try {
            v.paintGL();
        } catch (const std::runtime_error&) {
            ++caught;
        }
    }
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    v.doneCurrent();
    QCOMPARE(caught, 3);
    QCOMPARE(depth, depth_before);
}

void tst_host_mistakes::kineticRedrawKeepsTheRules()
{
    QMainWindow window;
    auto* w = new Qt_widget_2_core(&window);
    window.setCentralWidget(w);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Kinetic_listener listener(w);
    zarn_test::Paint_counter counter(w);

    // The driver asks for another picture while drawing one.
    listener.on_notify = [&] { w->redraw(); };
    QTest::ignoreMessage(QtWarningMsg,
                         "ZARN::Kinetic::internal::Qt_widget_2_core::redraw: called while the widget "
                         "draws (from a layer's draw() or a slot of its drawing signals); ignored");
    w->redraw();
    QCOMPARE(listener.notifications, 1);
    QVERIFY(w->picture_is_current());

    // The driver throws; the host catches.
    listener.on_notify = [] { throw std::runtime_error("host drawing failed"); };
    bool caught = false;
    try {
        w->redraw();
    } catch (const std::runtime_error&) {
        caught = true;
    }
    QVERIFY(caught);
    QVERIFY(zarn_test::holdsNoLock(*w));
    QVERIFY2(!w->picture_is_current(), "the picture was not finished");
    const int paints = counter.count;
    w->redraw();
    QCOMPARE(counter.count - paints, 1);
    QVERIFY(w->picture_is_current());
}

void tst_host_mistakes::clearHistoryGivesBackItsMemory()
{
    Shown s;
    ZARN::Qt_widget_history history(s.w);
    for (int i = 0; i < 2000; ++i)
        s.w->move_center(1, 0);
    QCOMPARE(history.size(), std::size_t(2000));

    s.w->clear_history();
    QCOMPARE(Test_access::history_entries(history).capacity(), std::size_t(0));
    // The history goes on recording.
    s.w->move_center(1, 0);
    s.w->move_center(1, 0);
    QCOMPARE(history.size(), std::size_t(2));
}

QTEST_MAIN(tst_host_mistakes)
#include "tst_host_mistakes.moc"
