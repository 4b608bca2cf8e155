// SPDX-License-Identifier: LGPL-3.0-or-later
// Objects that go before the objects that know them: layers destroyed while attached or with their widget,
// a toolbar before its widget and a widget before its toolbar, listeners before and after their notifiers,
// a help window closed twice. Afterwards the survivors are used; nothing may reach what is gone (the
// sanitizer build reports any access).
#include "navigator.h"

#include "zarn_test.h"

#include <ZARN/IO/Qt_help_window.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>
#include <ZARN/Kinetic/IO/internal/Qt_core.h>
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zarn_test::reliability;
using zarn_test::send;
using ZARN::Kinetic::internal::Qt_core;
using ZARN::Kinetic::internal::Qt_timer;
using ZARN::Kinetic::internal::Qt_widget_2_core;

namespace {

/// One event of every kind a layer handles, then a full redraw.
void everyEvent(ZARN::Qt_widget* w)
{
    send(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(30, 30));
    send(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 50));
    send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(90, 70));
    send(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(90, 70));
    send(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(90, 70));
    zarn_test::wheel(w, QPointF(50, 50));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QEnterEvent enter{QPointF(5, 5), QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5)))};
    QApplication::sendEvent(w, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
    w->redraw();
}

/// Counts what reaches it; on its first press it may destroy a layer (itself included).
class Counting_layer : public ZARN::Qt_widget_layer
{
public:
    void mousePressEvent(QMouseEvent*) override
    {
        ++presses;
        if (later_victim)
            std::exchange(later_victim, nullptr)->deleteLater();
        if (victim)
            delete std::exchange(victim, nullptr); // last: the victim may be this very layer
    }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void draw() override
    {
        ++draws;
        if (draw_victim)
            delete std::exchange(draw_victim, nullptr);
    }

    int presses = 0, moves = 0, draws = 0;
    Qt_widget_layer* victim = nullptr;
    Qt_widget_layer* later_victim = nullptr;
    Qt_widget_layer* draw_victim = nullptr;
};

/// Makes a layer of one kind with the given parent.
using Layer_maker = std::function<ZARN::Qt_widget_layer*(QObject* parent)>;
template <class Layer>
Layer_maker maker()
{
    return [](QObject* parent) { return new Layer(parent); };
}
/// What a layer is left in the middle of: nothing, a left or middle drag, a pinch, a wheel burst.
enum class Work { none, left_drag, middle_drag, pinch_step, notch };

enum class Layer_end { before_use, inactive, as_standard, own_press, earlier_layers_press, later, in_draw };

// ---- Listeners of the three notifiers

template <class Notifier>
class Probe_listener : public Notifier::Listener
{
public:
    explicit Probe_listener(Notifier* n, int* calls) : Notifier::Listener(n), calls(calls) {}
    void notify(typename Notifier::Listener::Notification_kind) override
    {
        ++*calls;
        if (self_destroying)
            delete this;
    }
    int* calls;
    bool self_destroying = false;
};

/// Makes each notifier send one notification.
void notifyOnce(Qt_core& core)
{
    core.play_button();
}
void notifyOnce(Qt_timer& timer)
{
    const int ticks = timer.ticks();
    timer.run(0);
    QTRY_COMPARE(timer.ticks(), ticks + 1);
}
void notifyOnce(Qt_widget_2_core& widget)
{
    widget.redraw();
}

/// A notifier of each kind, the kinetic widget shown in a main window of its own.
template <class Notifier>
struct Notifier_home
{
    std::unique_ptr<Notifier> notifier = std::make_unique<Notifier>();
};
template <>
struct Notifier_home<Qt_widget_2_core>
{
    Notifier_home()
    {
        notifier = std::make_unique<Qt_widget_2_core>(&mw);
        mw.setCentralWidget(notifier.get());
        mw.resize(200, 200);
        mw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mw));
    }
    ~Notifier_home() { notifier.release(); } // the main window owns its central widget
    QMainWindow mw;
    std::unique_ptr<Qt_widget_2_core> notifier;
};

// Shows \a n with two windows in its history, so that History Back has somewhere to go.
bool showWithHistory(Navigator& n)
{
    n.mw.resize(320, 260);
    n.mw.show();
    if (!QTest::qWaitForWindowExposed(&n.mw))
        return false;
    n.w->set_window(-1, 1, -1, 1);
    n.w->set_window(-2, 2, -2, 2);
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Layer_end)
Q_DECLARE_METATYPE(Layer_maker)
Q_DECLARE_METATYPE(Work)

class tst_Lifetimes : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void layerDestroyedWhileAttached_data();
    void layerDestroyedWhileAttached();
    void toolbarDestroyedBeforeItsWidget_data();
    void toolbarDestroyedBeforeItsWidget();
    void childLayersGoWithTheirWidget();
    void layerOutlivingItsWidgetTouchesNothing_data();
    void layerOutlivingItsWidgetTouchesNothing();
    void widgetDestroyedBeforeItsToolbar_data();
    void widgetDestroyedBeforeItsToolbar();
    void listenerDestroyedBeforeItsNotifier();
    void helpWindowClosedTwice_data();
    void helpWindowClosedTwice();

private:
    template <class Notifier>
    void listenerEnds();
};

void tst_Lifetimes::layerDestroyedWhileAttached_data()
{
    QTest::addColumn<Layer_end>("end");
    QTest::newRow("deleted while active, before any event") << Layer_end::before_use;
    QTest::newRow("deleted while inactive") << Layer_end::inactive;
    QTest::newRow("standard layer deleted") << Layer_end::as_standard;
    QTest::newRow("deletes itself in its press handler") << Layer_end::own_press;
    QTest::newRow("deleted by an earlier layer's press handler") << Layer_end::earlier_layers_press;
    QTest::newRow("deleted later, from a press handler") << Layer_end::later;
    QTest::newRow("deleted by an earlier layer's draw") << Layer_end::in_draw;
}

void tst_Lifetimes::layerDestroyedWhileAttached()
{
    QFETCH(Layer_end, end);
    Navigator n;
    n.mw.resize(320, 260);
    n.mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&n.mw));

    // first and last stay; doomed stands between them, in the list the row names.
    Counting_layer first, last;
    auto* doomed = new Counting_layer;
    QPointer<Counting_layer> watch(doomed);
    n.w->attach(&first);
    if (end == Layer_end::as_standard)
        n.w->attach_navigation(doomed); // eating nothing, so that the ordinary layers still see the events
    else
        n.w->attach(doomed);
    n.w->attach(&last);

    switch (end) {
    case Layer_end::before_use: delete doomed; break;
    case Layer_end::inactive:
        doomed->deactivate();
        delete doomed;
        break;
    case Layer_end::as_standard: delete doomed; break;
    case Layer_end::own_press: doomed->victim = doomed; break;
    case Layer_end::earlier_layers_press: first.victim = doomed; break;
    case Layer_end::later: first.later_victim = doomed; break;
    case Layer_end::in_draw: first.draw_victim = doomed; break;
    }

    everyEvent(n.w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(watch.isNull(), "the layer was not destroyed");
    everyEvent(n.w);
    n.w->set_window(-1, 1, -1, 1);

    // The survivors are served as before: two rounds of presses and moves, and every redraw.
    QCOMPARE(first.presses, 2);
    QCOMPARE(last.presses, 2);
    QCOMPARE(last.moves, 2);
    QVERIFY(last.draws >= 3);
    QCOMPARE(first.draws, last.draws);
    QVERIFY(zarn_test::holdsNoLock(*n.w));
}

void tst_Lifetimes::toolbarDestroyedBeforeItsWidget_data()
{
    QTest::addColumn<QByteArray>("tool");
    QTest::addColumn<bool>("dragging");
    QTest::newRow("no tool") << QByteArray("nolayer") << false;
    QTest::newRow("zoom rectangle pending") << QByteArray("focus on region") << true;
    QTest::newRow("pan drag pending") << QByteArray("handtool") << true;
    QTest::newRow("focus tool animating") << QByteArray("focus") << false;
}

void tst_Lifetimes::toolbarDestroyedBeforeItsWidget()
{
    QFETCH(QByteArray, tool);
    QFETCH(bool, dragging);
    Navigator n;
    QVERIFY(showWithHistory(n));

    n.button(tool.constData())->click();
    if (dragging) {
        send(n.w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(30, 30));
        send(n.w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 60));
    }
    QTest::qWait(250); // the focus tool's first frame
    delete n.toolbar;

    // The tools' timers are gone with them: waiting lets any that survived fire on a dead layer.
    QTest::qWait(450);
    everyEvent(n.w);
    n.w->zoom(2);
    QVERIFY(n.w->back());
    QVERIFY(n.w->forth());
    n.w->clear_history();
    n.mw.resize(360, 280);
    QVERIFY(zarn_test::holdsNoLock(*n.w));
    // The host's layers are served alone now: the last press added a point.
    QVERIFY(!n.points.points.empty());
}

void tst_Lifetimes::childLayersGoWithTheirWidget()
{
    // Layers made children of the widget go after the widget's own part, while Qt deletes its children.
    auto* w = new ZARN::Qt_widget(nullptr, "w");
    w->resize(200, 150);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QPointer<Counting_layer> ordinary = new Counting_layer;
    QPointer<Counting_layer> standard = new Counting_layer;
    ordinary->setParent(w);
    standard->setParent(w);
    w->attach(ordinary);
    w->attach_navigation(standard);
    standard->does_eat_events = true;
    everyEvent(w);
    QCOMPARE(ordinary->presses, 0); // the standard layer eats them
    QCOMPARE(standard->presses, 1);
    delete w;
    QVERIFY(ordinary.isNull());
    QVERIFY(standard.isNull());
}

void tst_Lifetimes::layerOutlivingItsWidgetTouchesNothing_data()
{
    QTest::addColumn<Layer_maker>("make");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<Work>("work");
    const Layer_maker live_pan = [](QObject* parent) {
        auto* l = new ZARN::Qt_widget_handtool(parent);
        l->set_live_panning(true);
        return l;
    };
    QTest::newRow("pan tool, its cursor timer running") << maker<ZARN::Qt_widget_handtool>() << false << Work::none;
    QTest::newRow("live pan tool, mid-drag") << live_pan << false << Work::left_drag;
    QTest::newRow("focus tool, its animation running") << maker<ZARN::Qt_widget_focus>() << false << Work::none;
    QTest::newRow("zoom rectangle, first corner set") << maker<ZARN::Qt_widget_zoomrect>() << false << Work::left_drag;
    QTest::newRow("keyboard navigation") << maker<ZARN::Qt_widget_keyboard_navigation>() << true << Work::none;
    QTest::newRow("pinch zoom, a gesture pending") << maker<ZARN::Qt_widget_pinch_zoom>() << true << Work::pinch_step;
    QTest::newRow("middle-button pan, mid-drag")
        << maker<ZARN::Qt_widget_middle_button_pan>() << true << Work::middle_drag;
    QTest::newRow("wheel zoom, a burst pending") << maker<ZARN::Qt_widget_wheel_zoom>() << true << Work::notch;
}

// A layer that the main window owns outlives a central widget that the host replaces. Afterwards nothing of
// it reaches the widget: not its timers, which stop, nor its deactivation; it is deleted with the window.
void tst_Lifetimes::layerOutlivingItsWidgetTouchesNothing()
{
    QFETCH(Layer_maker, make);
    QFETCH(bool, ready);
    QFETCH(Work, work);
    Navigator n;
    QVERIFY(showWithHistory(n));
    QPointer<ZARN::Qt_widget_layer> layer = make(&n.mw);
    if (ready)
        n.w->attach_navigation(layer);
    else
        n.w->attach(layer);
    const QPoint at(50, 50);
    switch (work) {
    case Work::none: break;
    case Work::left_drag:
    case Work::middle_drag: {
        const Qt::MouseButton b = work == Work::left_drag ? Qt::LeftButton : Qt::MiddleButton;
        send(n.w, QEvent::MouseButtonPress, b, b, at);
        send(n.w, QEvent::MouseMove, Qt::NoButton, b, QPoint(80, 60));
        break;
    }
    case Work::pinch_step: {
        QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(at),
                              QPointF(at), QPointF(n.w->mapToGlobal(at)), 0.5, QPointF());
        QApplication::sendEvent(n.w, &e);
        break;
    }
    case Work::notch: {
        zarn_test::wheel(n.w, QPointF(at));
        break;
    }
    }
    QVERIFY(layer->is_active());
    zarn_test::Event_counter ticks(layer, QEvent::Timer);

    delete n.w;
    n.w = nullptr;
    // Longer than the slowest tool timer's period: a timer that outlived the widget ticked by now, and was
    // stopped at its first tick.
    QTest::qWait(250);
    QVERIFY2(ticks.count <= 1, qPrintable(QString::number(ticks.count)));
    ticks.count = 0;
    QTest::qWait(250);
    QCOMPARE(ticks.count, 0);

    QVERIFY(layer->deactivate());
    QVERIFY(!layer->is_active());
    QTest::qWait(50);
    QVERIFY(!layer.isNull());
}

void tst_Lifetimes::widgetDestroyedBeforeItsToolbar_data()
{
    toolbarDestroyedBeforeItsWidget_data();
}

void tst_Lifetimes::widgetDestroyedBeforeItsToolbar()
{
    QFETCH(QByteArray, tool);
    QFETCH(bool, dragging);
    Navigator n;
    QVERIFY(showWithHistory(n));
    n.button("History Back")->click();

    n.button(tool.constData())->click();
    if (dragging) {
        send(n.w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(30, 30));
        send(n.w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 60));
    }
    // A host replacing its central widget: the old one goes, the toolbar stays.
    delete std::exchange(n.w, nullptr);

    // Nothing of the toolbar may reach the dead widget: not the tools' timers, not a button, not a slot.
    QTest::qWait(450);
    for (QToolButton* b : n.toolbar->findChildren<QToolButton*>())
        b->click();
    n.toolbar->back();
    n.toolbar->forward();
    n.toolbar->clear_history();
    QTest::qWait(250);
    QVERIFY(!n.toolbar->isEnabled());
}

template <class Notifier>
void tst_Lifetimes::listenerEnds()
{
    using L = Probe_listener<Notifier>;
    {
        // Destroyed first: the notifier notifies no one afterwards.
        Notifier_home<Notifier> home;
        int calls = 0;
        auto* listener = new L(home.notifier.get(), &calls);
        notifyOnce(*home.notifier);
        const int seen = calls;
        QVERIFY(seen >= 1);
        delete listener;
        notifyOnce(*home.notifier);
        QCOMPARE(calls, seen);
    }
    {
        // Destroyed inside its own notification.
        Notifier_home<Notifier> home;
        int calls = 0;
        auto* listener = new L(home.notifier.get(), &calls);
        listener->self_destroying = true;
        notifyOnce(*home.notifier);
        QCOMPARE(calls, 1);
        notifyOnce(*home.notifier);
        QCOMPARE(calls, 1);
    }
    {
        // Replaced by a second listener, then outliving the notifier: the replaced one must not reach
        // back into the notifier when it goes.
        int first_calls = 0, second_calls = 0;
        std::unique_ptr<L> first, second;
        {
            Notifier_home<Notifier> home;
            first = std::make_unique<L>(home.notifier.get(), &first_calls);
            second = std::make_unique<L>(home.notifier.get(), &second_calls);
            notifyOnce(*home.notifier);
        }
        QCOMPARE(first_calls, 0);
        QVERIFY(second_calls >= 1);
        QCOMPARE(second->notifier(), nullptr);
        second.reset();
        first.reset();
    }
}

void tst_Lifetimes::listenerDestroyedBeforeItsNotifier()
{
    listenerEnds<Qt_core>();
    if (QTest::currentTestFailed())
        return;
    listenerEnds<Qt_timer>();
    if (QTest::currentTestFailed())
        return;
    listenerEnds<Qt_widget_2_core>();
}

void tst_Lifetimes::helpWindowClosedTwice_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("shown, close() twice") << true << false;
    QTest::newRow("shown, Ctrl+Q twice") << true << true;
    QTest::newRow("never shown, close() twice") << false << false;
}

void tst_Lifetimes::helpWindowClosedTwice()
{
    QFETCH(bool, shown);
    QFETCH(bool, byKey);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        QFile page(dir.filePath(QStringLiteral("index.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><h1>Index</h1></body></html>");
    }

    QPointer<ZARN::Qt_help_window> w =
        new ZARN::Qt_help_window(QStringLiteral("index.html"), dir.path(), nullptr, "help");
    if (shown) {
        QVERIFY(zarn_test::showActive(w.data()));
    }
    for (int i = 0; i < 2; ++i) {
        if (byKey) {
            QTest::keyClick(w->centralWidget(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            w->close();
        }
        QVERIFY(!w.isNull()); // deletion waits for the event loop
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    // A third close() after the deletion is the host's own dangling pointer; nothing to test there.
    QDir::setCurrent(previous);
}

QTEST_MAIN(tst_Lifetimes)
#include "tst_lifetimes.moc"
