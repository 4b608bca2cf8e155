// SPDX-License-Identifier: LGPL-3.0-or-later
// Layers: the activation protocol, attachment, the routing of events to ordinary and standard layers,
// printing through the layer pipeline and the object hand-off.
#include <ZARN/Bbox_2.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;

namespace {

// Writes "<name>:<call>" into a log shared by all layers of a test.
class Recording_layer : public Qt_widget_layer
{
public:
    // A null log is allowed: note() then writes nothing, so tests that look only at the hooks and
    // signals pass nullptr. A log that is given is borrowed and must outlive the layer.
    Recording_layer(const char* name, QStringList* log) : Qt_widget_layer(nullptr, name), log(log) {}

    // Logs presses of a mouse button or key only, so the log shows "event" beside "press" or "key"
    // but not beside "move" or "wheel". The event still goes on to the base class, whose return
    // value is passed through.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)
            note("event");
        return Qt_widget_layer::event(e);
    }
    void mousePressEvent(QMouseEvent*) override { note("press"); }
    void mouseReleaseEvent(QMouseEvent*) override { note("release"); }
    void mouseMoveEvent(QMouseEvent*) override { note("move"); }
    void mouseDoubleClickEvent(QMouseEvent*) override { note("double"); }
    void wheelEvent(QWheelEvent*) override { note("wheel"); }
    void keyPressEvent(QKeyEvent*) override { note("key"); }
    void keyReleaseEvent(QKeyEvent*) override { note("keyup"); }
    void enterEvent(QEvent*) override { note("enter"); }
    void leaveEvent(QEvent*) override { note("leave"); }
    void draw() override
    {
        // The call is logged even for a layer without a widget; the guard below covers only the
        // look at the painter.
        note("draw");
        if (widget)
            drawn_on = widget->get_painter().device();
    }

    // Exposes the protected widget pointer, so that tests can check what attach() and detach() do
    // to it.
    Qt_widget* bound() const { return widget; }
    // Device of the painter that the widget handed out during the latest draw(). Tests compare its
    // address with the pixmap or the printer to tell where the layer was drawn.
    QPaintDevice* drawn_on = nullptr;
    int activatings = 0;
    int deactivatings = 0;
    // Overwritten by both hooks with what is_active() says at that moment: true after activating()
    // and false after deactivating() prove that the state changes before the hook runs.
    bool active_in_hook = false;

protected:
    void activating() override
    {
        ++activatings;
        active_in_hook = is_active();
    }
    void deactivating() override
    {
        ++deactivatings;
        active_in_hook = is_active();
    }

private:
    // Builds the entry from the object name given to the constructor, so a layer named "a" that
    // gets a press writes "a:press". The expected lists in the tests rely on this exact form.
    void note(const char* what)
    {
        if (log)
            log->append(objectName() + QLatin1Char(':') + QLatin1String(what));
    }
    QStringList* log;
};

// A host's subclass reaches the printing seam.
class Printing_widget : public Qt_widget
{
public:
    using Qt_widget::Qt_widget;
    using Qt_widget::render_to_printer;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each function that
// has a partner ending in _data once per row. The class is declared in a .cpp file, so the moc
// output has to be included at the end.
class tst_Layer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row. A test that provokes a
    // warning on purpose must announce it with QTest::ignoreMessage(), as
    // printOnAnUnwritableFileDrawsNothing() does.
    void init() { zarn_test::failOnAnyWarning(); }

    void activationReportsChangeOnce();
    void stateChangedFollowsToggleButtonStates_data();
    void stateChangedFollowsToggleButtonStates();
    void hooksSeeTheNewStateBeforeTheSignal();
    void attachingAnInactiveLayerAnnouncesItTwice();
    void attachingAnActiveLayerAnnouncesNothing();
    void detachKeepsTheLayerBoundAndActive();
    void defaultLayerIgnoresEventsAndAcceptsThem();

    void eventsReachSignalsThenLayersInOrder_data();
    void eventsReachSignalsThenLayersInOrder();
    void eatingStandardLayerWithholdsEventsFromOrdinaryLayers_data();
    void eatingStandardLayerWithholdsEventsFromOrdinaryLayers();
    void pressReachesLayerThroughHandlerAndEvent();
    void layerAttachedTwiceIsServedTwice();
    void standardToolSwitchedOnByOrdinaryLayerGetsTheSameEvent();
    void widgetEventReturnsTrue_data();
    void widgetEventReturnsTrue();
    void destroyedLayerLeavesTheLists();
    void queuedCallsAndDeferredDeletionStayWithTheWidget();
    void redrawDrawsActiveLayersOrdinaryFirst();
    void firstShowInMainWindowDrawsTheScene();

    void cancelledPrintDialogDrawsNothing();
    void confirmedPrintDialogPrintsTheOrdinaryLayers();
    void printingLeavesTheScreenAndPainterAlone();
    void drawingStateReadsThePrintingPainter();
    void printedPageShowsTheWholePicture_data();
    void printedPageShowsTheWholePicture();
    void printedBoxIsDotsThatStandOut();
    void printUnderOuterLockCompletesThePage();
    void pageShowsWhatTheScreenShows_data();
    void pageShowsWhatTheScreenShows();
    void printOnAnUnwritableFileDrawsNothing();

    void newObjectReachesEveryReceiver();
};

void tst_Layer::activationReportsChangeOnce()
{
    Recording_layer l("l", nullptr);
    // The string form of SIGNAL is matched against the signature as text, so this also pins the
    // unqualified spelling of the parameter type. With another spelling the spy would find no
    // signal and count nothing.
    QSignalSpy on(&l, SIGNAL(activated(Qt_widget_layer*)));
    QSignalSpy off(&l, SIGNAL(deactivated(Qt_widget_layer*)));

    QVERIFY(l.activate());
    QVERIFY(!l.activate());
    QCOMPARE(on.count(), 1);
    QCOMPARE(on.at(0).at(0).value<Qt_widget_layer*>(), &l);
    QCOMPARE(l.activatings, 1);

    // Three requests to switch off, two through toggle() and one through deactivate(), make one
    // change: one signal, one hook call, and false from the request that finds the layer already
    // off.
    l.toggle(false);
    l.toggle(false);
    QVERIFY(!l.deactivate());
    QCOMPARE(off.count(), 1);
    QCOMPARE(l.deactivatings, 1);
}

void tst_Layer::stateChangedFollowsToggleButtonStates_data()
{
    // The state numbers agree with Qt::CheckState: 0 is unchecked, 1 partially checked and 2
    // checked. A check box can therefore drive a layer directly, with 1 leaving the layer as it
    // is.
    QTest::addColumn<bool>("startActive");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("endActive");
    QTest::addColumn<int>("emitted");

    QTest::newRow("on switches on") << false << 2 << true << 1;
    QTest::newRow("off switches off") << true << 0 << false << 1;
    QTest::newRow("no change leaves off") << false << 1 << false << 0;
    QTest::newRow("no change leaves on") << true << 1 << true << 0;
    QTest::newRow("on while on") << true << 2 << true << 0;
    // A number outside 0 to 2 must change nothing, just like 1.
    QTest::newRow("unknown state") << false << 7 << false << 0;
}

void tst_Layer::stateChangedFollowsToggleButtonStates()
{
    QFETCH(bool, startActive);
    QFETCH(int, state);
    QFETCH(bool, endActive);
    QFETCH(int, emitted);

    Recording_layer l("l", nullptr);
    if (startActive)
        l.activate();
    // The spies are made after the optional activate(), so the signal from the set-up is not
    // counted.
    QSignalSpy on(&l, &Qt_widget_layer::activated);
    QSignalSpy off(&l, &Qt_widget_layer::deactivated);
    l.stateChanged(state);
    QCOMPARE(l.is_active(), endActive);
    // The sum is enough, because endActive has already shown in which direction the layer went; a
    // wrong extra signal of either kind would raise it.
    QCOMPARE(on.count() + off.count(), emitted);
}

void tst_Layer::hooksSeeTheNewStateBeforeTheSignal()
{
    Recording_layer l("l", nullptr);
    // Stays at -1 if the signal never comes, which keeps that case apart from a signal sent before
    // the hook, which would leave 0.
    int hooksSeenBySignal = -1;
    // The connection is direct, so the lambda runs inside activate() and copies the hook count at
    // the very moment of the signal.
    connect(&l, &Qt_widget_layer::activated, this, [&] { hooksSeenBySignal = l.activatings; });
    l.activate();
    QVERIFY(l.active_in_hook);
    QCOMPARE(hooksSeenBySignal, 1);
    l.deactivate();
    QVERIFY(!l.active_in_hook);
}

// Attaching switches an inactive layer on and emits activated() twice, while the activating() hook
// runs once. A receiver that counts or toggles on this signal has to cope with the repeat.
void tst_Layer::attachingAnInactiveLayerAnnouncesItTwice()
{
    Qt_widget w(nullptr, "w");
    Recording_layer l("l", nullptr);
    QSignalSpy on(&l, SIGNAL(activated(Qt_widget_layer*)));
    w.attach(&l);
    QVERIFY(l.is_active());
    QCOMPARE(l.bound(), &w);
    QCOMPARE(l.activatings, 1);
    QCOMPARE(on.count(), 2);
}

void tst_Layer::attachingAnActiveLayerAnnouncesNothing()
{
    Qt_widget w(nullptr, "w");
    Recording_layer l("l", nullptr);
    l.activate();
    // The spy starts after the layer was switched on by hand, so anything it counts would come
    // from attach().
    QSignalSpy on(&l, SIGNAL(activated(Qt_widget_layer*)));
    w.attach(&l);
    QCOMPARE(on.count(), 0);
    QCOMPARE(l.activatings, 1);
}

// Detaching ends the delivery of events but touches neither the active flag nor the widget
// pointer. A detached layer can thus be active, know its widget and still hear nothing.
void tst_Layer::detachKeepsTheLayerBoundAndActive()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer l("l", &log);
    w.attach(&l);
    w.detach(&l);
    QVERIFY(l.is_active());
    QCOMPARE(l.bound(), &w);
    // keyClick() sends a press and a release, either of which an attached layer would have logged.
    QTest::keyClick(&w, Qt::Key_A);
    QVERIFY2(log.isEmpty(), qPrintable(log.join(' ')));

    Recording_layer stranger("s", &log);
    w.detach(&stranger); // not attached: ignored
}

void tst_Layer::defaultLayerIgnoresEventsAndAcceptsThem()
{
    Qt_widget w(nullptr, "w");
    w.resize(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Qt_widget_layer plain(nullptr, "plain");
    w.attach(&plain);

    // Taken once the window is exposed and the layer attached, so that only the click, the key and
    // the redraw lie between the two images.
    const QImage before = w.get_pixmap().toImage();
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&w, Qt::Key_Escape);
    w.redraw();
    QCOMPARE(w.get_pixmap().toImage(), before);

    QEvent e(QEvent::User);
    // The base class reports even an event type it does nothing with as handled.
    QVERIFY(plain.event(&e));
}

void tst_Layer::eventsReachSignalsThenLayersInOrder_data()
{
    QTest::addColumn<QString>("kind");
    // The signal is kept as its SIGNAL() string, since that lets one test function build the spy
    // for whichever relay signal the row names.
    QTest::addColumn<QByteArray>("relay");
    QTest::addColumn<QString>("call");

    QTest::newRow("press") << "press" << QByteArray(SIGNAL(s_mousePressEvent(QMouseEvent*))) << "press";
    QTest::newRow("release") << "release" << QByteArray(SIGNAL(s_mouseReleaseEvent(QMouseEvent*))) << "release";
    QTest::newRow("move") << "move" << QByteArray(SIGNAL(s_mouseMoveEvent(QMouseEvent*))) << "move";
    QTest::newRow("double") << "double" << QByteArray(SIGNAL(s_mouseDoubleClickEvent(QMouseEvent*))) << "double";
    QTest::newRow("wheel") << "wheel" << QByteArray(SIGNAL(s_wheelEvent(QWheelEvent*))) << "wheel";
    QTest::newRow("key") << "key" << QByteArray(SIGNAL(s_keyPressEvent(QKeyEvent*))) << "key";
    QTest::newRow("keyup") << "keyup" << QByteArray(SIGNAL(s_keyReleaseEvent(QKeyEvent*))) << "keyup";
    QTest::newRow("enter") << "enter" << QByteArray(SIGNAL(s_enterEvent(QEvent*))) << "enter";
    QTest::newRow("leave") << "leave" << QByteArray(SIGNAL(s_leaveEvent(QEvent*))) << "leave";
}

// Sends one event of the given kind straight to the widget, as Qt would deliver it.
static void sendEvent(Qt_widget& w, const QString& kind)
{
    const QPointF p(20, 20);
    // The global position is needed for the enter event only; the mouse and wheel helpers work
    // from the local point.
    const QPointF g = w.mapToGlobal(p);
    if (kind == "press" || kind == "release" || kind == "move" || kind == "double") {
        const QEvent::Type t = kind == "press" ? QEvent::MouseButtonPress
            : kind == "release"                ? QEvent::MouseButtonRelease
            : kind == "move"                   ? QEvent::MouseMove
                                               : QEvent::MouseButtonDblClick;
        // On a release the set of held buttons is empty, as Qt reports it: the released button is
        // named as the cause but no longer counts as held.
        zarn_test::send(&w, t, Qt::LeftButton, kind == "release" ? Qt::NoButton : Qt::LeftButton,
                        p.toPoint());
    } else if (kind == "wheel") {
        zarn_test::wheel(&w, p);
    } else if (kind == "key" || kind == "keyup") {
        QKeyEvent e(kind == "key" ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_A, {}, "a");
        QApplication::sendEvent(&w, &e);
    } else if (kind == "enter") {
        // The widget is a top-level window here, so the position in the scene equals the local one
        // and p serves for both.
        QEnterEvent e(p, p, g);
        QApplication::sendEvent(&w, &e);
    } else {
        // The last branch takes whatever kind is left, so a misspelt kind in a table would arrive
        // as a leave event.
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&w, &e);
    }
}

// Sends one event to a widget with two active ordinary layers, one active standard layer and an
// inactive layer of each sort. The relay signal must come once, and the handlers must run in the
// order of attachment, ordinary layers before the standard one.
void tst_Layer::eventsReachSignalsThenLayersInOrder()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, relay);
    QFETCH(QString, call);

    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer a("a", &log), b("b", &log), off("off", &log), tool("tool", &log), idle("idle", &log);
    w.attach(&a);
    w.attach(&b);
    w.attach(&off);
    // attach() switches the layer on, so it has to be switched off afterwards; the other order
    // would leave it active.
    off.deactivate();
    w.attach_navigation(&tool);
    w.attach_navigation(&idle);
    // An inactive layer that would eat events must not withhold them from a and b, which the
    // expected list below confirms.
    idle.does_eat_events = true;
    idle.deactivate();

    // The relay signal is heard before any layer sees the event.
    QStringList atSignal;
    QSignalSpy relaySpy(&w, relay.constData());
    QSignalSpy general(&w, SIGNAL(s_event(QEvent*)));
    QMetaObject::Connection c;
    // The order of signal and layers is checked for the press row alone, since this connection
    // names one signal. The copy of the log is taken while the signal is being emitted; for the
    // other rows atSignal stays unused.
    if (kind == "press")
        c = connect(&w, &Qt_widget::s_mousePressEvent, this, [&] { atSignal = log; });

    sendEvent(w, kind);

    QCOMPARE(relaySpy.count(), 1);
    // A lower bound is enough here; pressReachesLayerThroughHandlerAndEvent() checks the exact
    // count for a press.
    QVERIFY(general.count() >= 1);
    // Keeps entries whose colon is not followed by "event". For a press the log also holds
    // "a:event", written by Recording_layer::event(), and this drops it so that one expected list
    // fits all rows.
    const QStringList handlerCalls = log.filter(QRegularExpression(":(?!event)"));
    QCOMPARE(handlerCalls, QStringList({"a:" + call, "b:" + call, "tool:" + call}));
    if (kind == "press")
        QVERIFY2(atSignal.isEmpty(), qPrintable(atSignal.join(' ')));
}

// Withholding needs both conditions: the standard layer must be active and must eat. The middle
// row also fixes the order when both layers are served, host before tool.
void tst_Layer::eatingStandardLayerWithholdsEventsFromOrdinaryLayers_data()
{
    QTest::addColumn<bool>("toolActive");
    QTest::addColumn<bool>("toolEats");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("active and eating") << true << true << QStringList({"tool:key"});
    QTest::newRow("active, not eating") << true << false << QStringList({"host:key", "tool:key"});
    QTest::newRow("inactive but eating") << false << true << QStringList({"host:key"});
}

void tst_Layer::eatingStandardLayerWithholdsEventsFromOrdinaryLayers()
{
    QFETCH(bool, toolActive);
    QFETCH(bool, toolEats);
    QFETCH(QStringList, expected);

    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer host("host", &log), tool("tool", &log);
    w.attach(&host);
    w.attach_navigation(&tool);
    // Checks the default before the row overwrites it: a standard layer does not eat events unless
    // told to.
    QVERIFY(!tool.does_eat_events);
    tool.does_eat_events = toolEats;
    // attach_navigation() has left the tool active, so this is a real change only in the row that
    // wants it off.
    tool.toggle(toolActive);

    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, {}, "a");
    QApplication::sendEvent(&w, &e);
    // ":key" leaves out the "event" entries that a key press also produces. It would match
    // ":keyup" too, but no release is sent here.
    QCOMPARE(log.filter(":key"), expected);
}

// A layer sees a press twice, first through mousePressEvent() and then through event(). A layer
// that reacts in both places would act twice on one click, while the general signal of the widget
// comes only once.
void tst_Layer::pressReachesLayerThroughHandlerAndEvent()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer a("a", &log);
    w.attach(&a);
    QSignalSpy general(&w, SIGNAL(s_event(QEvent*)));
    sendEvent(w, "press");
    QCOMPARE(log, QStringList({"a:press", "a:event"}));
    QCOMPARE(general.count(), 1);
}

// The list of layers keeps duplicates: two attachments mean two deliveries of each event, and one
// detach() removes a single entry, leaving the layer served once.
void tst_Layer::layerAttachedTwiceIsServedTwice()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer a("a", &log);
    w.attach(&a);
    w.attach(&a);
    sendEvent(w, "key");
    QCOMPARE(log.filter(":key"), QStringList({"a:key", "a:key"}));

    log.clear();
    w.detach(&a);
    sendEvent(w, "key");
    QCOMPARE(log.filter(":key"), QStringList({"a:key"}));
}

// Pins when the two decisions fall. The tool eats events but is off when the key arrives, so the
// host is still served although the tool goes on halfway through. The tool's own activity is
// looked at later, so it receives the same key.
void tst_Layer::standardToolSwitchedOnByOrdinaryLayerGetsTheSameEvent()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    Recording_layer host("host", &log), tool("tool", &log);
    w.attach(&host);
    w.attach_navigation(&tool);
    tool.does_eat_events = true;
    tool.deactivate();
    // The host's first layer switches the tool on while it handles the key.
    struct Switcher : Qt_widget_layer
    {
        Qt_widget_layer* target = nullptr;
        void keyPressEvent(QKeyEvent*) override { target->activate(); }
    } switcher;
    switcher.target = &tool;
    // Ordinary layers are served in order of attachment, so the host is taken out and put back to
    // place the switcher in front of it.
    w.detach(&host);
    w.attach(&switcher);
    w.attach(&host);

    sendEvent(w, "key");
    QCOMPARE(log.filter(":key"), QStringList({"host:key", "tool:key"}));
}

void tst_Layer::widgetEventReturnsTrue_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("user") << int(QEvent::User);
    QTest::newRow("window activate") << int(QEvent::WindowActivate);
    QTest::newRow("style change") << int(QEvent::StyleChange);
    QTest::newRow("polish request") << int(QEvent::PolishRequest);
}

void tst_Layer::widgetEventReturnsTrue()
{
    QFETCH(int, type);
    // The using declarations open event() to the test, which calls it directly to read the return
    // value of the widget itself.
    struct Open_widget : Qt_widget
    {
        using Qt_widget::event;
        using Qt_widget::Qt_widget;
    } w(nullptr, "w");
    QStringList log;
    Recording_layer a("a", &log);
    w.attach(&a);
    QEvent e{QEvent::Type(type)};
    QVERIFY(w.event(&e));
}

// Destroys an ordinary and a standard layer while both are attached, without calling detach(). The
// widget must drop them by itself, or the key and the redraw that follow would reach deleted
// objects.
void tst_Layer::destroyedLayerLeavesTheLists()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    w.resize(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto host = std::make_unique<Recording_layer>("host", &log);
    auto tool = std::make_unique<Recording_layer>("tool", &log);
    Recording_layer keep("keep", &log);
    w.attach(host.get());
    w.attach(&keep);
    w.attach_navigation(tool.get());

    host.reset();
    tool.reset();
    // Cleared after the two layers are gone, so that whatever the log holds from here on comes
    // from the key and the redraw.
    log.clear();
    sendEvent(w, "key");
    w.redraw();
    // The pattern is anchored at the end and keeps just the key and draw entries, leaving out
    // "keep:event".
    QCOMPARE(log.filter(QRegularExpression(":(key|draw)$")), QStringList({"keep:key", "keep:draw"}));
}

void tst_Layer::queuedCallsAndDeferredDeletionStayWithTheWidget()
{
    QStringList log;
    // The QPointer turns null by itself when the widget is deleted, which is how the test sees the
    // deferred deletion take effect.
    QPointer<Qt_widget> w = new Qt_widget(nullptr, "w");
    w->resize(100, 100);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The layer lives on the stack and outlives the widget, so its destructor runs when the widget
    // it was attached to is already gone.
    Recording_layer a("a", &log);
    w->attach(&a);
    QSignalSpy back(w.data(), SIGNAL(redraw_on_back()));

    // A queued slot call runs on the widget only; the layer neither runs it nor is disturbed.
    QMetaObject::invokeMethod(w, "redraw", Qt::QueuedConnection);
    // The queued call waits for the event loop, which QTRY_COMPARE keeps running until the count
    // is reached or time runs out.
    QTRY_COMPARE(back.count(), 1);
    QCOMPARE(log.filter(":draw").count(), 1);

    // Deferred deletion deletes the widget and nothing else.
    w->deleteLater();
    QTRY_VERIFY(w.isNull());
    QVERIFY(a.is_active());
    QCOMPARE(a.objectName(), QStringLiteral("a"));
}

void tst_Layer::redrawDrawsActiveLayersOrdinaryFirst()
{
    QStringList log;
    Qt_widget w(nullptr, "w");
    w.resize(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Recording_layer tool("tool", &log), a("a", &log), off("off", &log), b("b", &log);
    // The tool is attached before the ordinary layers and still has to be drawn last: the order of
    // attachment counts within each sort, not between them. That it eats events has no bearing on
    // drawing.
    w.attach_navigation(&tool);
    tool.does_eat_events = true;
    w.attach(&a);
    w.attach(&off);
    w.attach(&b);
    off.deactivate();
    connect(&w, &Qt_widget::redraw_on_back, this, [&] { log << "back"; });
    connect(&w, &Qt_widget::custom_redraw, this, [&] { log << "custom"; });
    connect(&w, &Qt_widget::redraw_on_front, this, [&] { log << "front"; });

    w.redraw();
    // The whole drawing sequence in one list: the ordinary layers come between redraw_on_back()
    // and custom_redraw(), and the standard layer comes after redraw_on_front(). The inactive
    // layer is missing.
    QCOMPARE(log, QStringList({"back", "a:draw", "b:draw", "custom", "front", "tool:draw"}));
}

void tst_Layer::firstShowInMainWindowDrawsTheScene()
{
    // The start-up sequence of a host: window set and layers attached before the main window is shown.
    QStringList log;
    QMainWindow mw;
    // The main window becomes the parent and deletes the widget. The layer a is declared later
    // than mw and so is destroyed first, while still attached.
    auto* w = new Qt_widget(&mw, "w");
    mw.setCentralWidget(w);
    mw.resize(300, 200);
    Recording_layer a("a", &log);
    w->attach(&a);
    w->set_window(-1, 1, -1, 1);
    connect(w, &Qt_widget::custom_redraw, this, [w] {
        // fillRect() wants the top left corner, and pixel rows grow downwards, so the upper edge
        // at y = 0.5 is converted rather than the lower one at -0.5. The sides of length 1 run
        // from -0.5 to 0.5 around the centre of the window.
        w->get_painter().fillRect(w->x_pixel(-0.5), w->y_pixel(0.5), w->x_pixel_dist(1), w->y_pixel_dist(1), Qt::blue);
    });
    // Neither attach() nor set_window() may draw before the window is shown.
    QVERIFY(log.isEmpty());

    mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mw));
    // One draw for the whole start-up, even though showing the main window also lays out and
    // resizes the widget.
    QCOMPARE(log.filter(":draw").count(), 1);
    const QImage shown = w->grab().toImage();
    QCOMPARE(shown.pixelColor(w->width() / 2, w->height() / 2), QColor(Qt::blue));
    QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::white));
}

// ---- Printing

namespace {

// Answers the printer dialog that print_to_ps() opens: cancels it, or confirms it printing to \a pdf.
void answerPrintDialog(const QString& pdf)
{
    // Has to be called before print_to_ps(), which blocks in the dialog; the timer then fires
    // inside the dialog's own event loop. The path is captured by value because this function has
    // returned by then. As long as no print dialog is the active modal widget, it schedules itself
    // again.
    QTimer::singleShot(0, [pdf] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            answerPrintDialog(pdf); // not up yet
            return;
        }
        // An empty path is the request to cancel.
        if (pdf.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->done(QDialog::Accepted); // keeps the settings just made
    });
}

// A shown widget with an ordinary and a standard layer, where each drawing step leaves an entry in
// one log. Tests wait for the exposure and then clear the log, because the first paint fills it as
// well.
struct Print_fixture
{
    Print_fixture() : w(nullptr, "w"), host("host", &log), tool("tool", &log)
    {
        w.resize(200, 100);
        w.show();
        w.attach(&host);
        w.attach_navigation(&tool);
        // An eating tool would withhold events from the host; the printing tests show that it does
        // not keep the host off the page.
        tool.does_eat_events = true;
        QObject::connect(&w, &Qt_widget::redraw_on_back, &w, [this] { log << "back"; });
        QObject::connect(&w, &Qt_widget::custom_redraw, &w, [this] {
            log << "custom";
            // What the host draws through get_painter() lands on the page while printing.
            custom_device = w.get_painter().device();
            w.get_painter().fillRect(10, 10, 50, 30, Qt::blue);
        });
        QObject::connect(&w, &Qt_widget::redraw_on_front, &w, [this] { log << "front"; });
    }
    // The order of the members matters: the log is built first and destroyed last, since the
    // layers keep its address and the lambdas append to it. The widget likewise outlives both
    // layers.
    QStringList log;
    Printing_widget w;
    Recording_layer host;
    Recording_layer tool;
    QPaintDevice* custom_device = nullptr;
};

} // namespace

void tst_Layer::cancelledPrintDialogDrawsNothing()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.log.clear();
    answerPrintDialog(QString());
    f.w.print_to_ps();
    QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(' ')));
}

void tst_Layer::confirmedPrintDialogPrintsTheOrdinaryLayers()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTemporaryDir dir;
    const QString first = dir.filePath("first.pdf");
    f.log.clear();
    answerPrintDialog(first);
    f.w.print_to_ps();
    // The page gets the same sequence as the screen, but without "tool:draw": standard layers are
    // not printed.
    QCOMPARE(f.log, QStringList({"back", "host:draw", "custom", "front"}));
    QVERIFY(f.custom_device != &f.w.get_pixmap());
    QCOMPARE(zarn_test::pageCount(first), 1);

    // The printer is the widget's own: the next dialog starts from the choices made in this one.
    QString offered;
    // Queued before the second call blocks, this timer reads the file name offered by the new
    // dialog and then cancels, so nothing more is printed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog)
            offered = dialog->printer()->outputFileName();
        if (dialog)
            dialog->reject();
    });
    f.w.print_to_ps();
    QCOMPARE(offered, first);
}

void tst_Layer::printingLeavesTheScreenAndPainterAlone()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.setColor(QColor(Qt::red));
    f.w.setLineWidth(3);
    const QImage pixmapBefore = f.w.get_pixmap().toImage();
    const QImage screenBefore = f.w.grab().toImage();
    // The address is kept to show that get_painter() returns the very same painter object after
    // printing, not merely one with equal settings.
    QPainter* painterBefore = &f.w.get_painter();

    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("seam.pdf"));
    f.log.clear();
    f.w.render_to_printer(printer);

    QCOMPARE(f.log, QStringList({"back", "host:draw", "custom", "front"}));
    // During the print the host drew on the printer itself, so get_painter() was switched for
    // layers as well as for the slots of the signals.
    QCOMPARE(f.host.drawn_on, static_cast<QPaintDevice*>(&printer));
    QCOMPARE(zarn_test::pageCount(dir.filePath("seam.pdf")), 1);
    QCOMPARE(&f.w.get_painter(), painterBefore);
    QCOMPARE(f.w.get_painter().device(), static_cast<QPaintDevice*>(&f.w.get_pixmap()));
    QCOMPARE(f.w.color(), QColor(Qt::red));
    QCOMPARE(f.w.lineWidth(), 3u);
    // The pixmap is the widget's own picture, while grab() renders the widget as displayed;
    // printing must leave both as they were.
    QCOMPARE(f.w.get_pixmap().toImage(), pixmapBefore);
    QCOMPARE(f.w.grab().toImage(), screenBefore);
}

void tst_Layer::drawingStateReadsThePrintingPainter()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.setColor(QColor(Qt::red));
    f.w.setLineWidth(3);
    f.w.setFillColor(QColor(Qt::yellow));

    QStringList seen;
    // Puts seven settings into one string that can be compared at once. The first arg() call fills
    // the three text places together, and each later call fills the lowest place still open, so
    // the calls must keep the order of the places.
    const auto state = [&f] {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(f.w.color().name(), QString::number(f.w.lineWidth()), f.w.fillColor().name())
            .arg(f.w.isFilled())
            .arg(int(f.w.rasterOp()))
            .arg(f.w.pointSize())
            .arg(int(f.w.pointStyle()));
    };
    // redraw_on_front() is the last step of a print, so the settings made here cannot affect
    // another step on the same page. A failing QCOMPARE leaves only the lambda, yet it still marks
    // the test as failed.
    QObject::connect(&f.w, &Qt_widget::redraw_on_front, &f.w, [&] {
        // The getters answer the page's painter, not the screen's.
        const QPainter& p = f.w.get_painter();
        QCOMPARE(f.w.color(), p.pen().color());
        QCOMPARE(int(f.w.lineWidth()), p.pen().width());
        QCOMPARE(f.w.rasterOp(), p.compositionMode());
        // What a layer sets during the print reads back during the print.
        f.w.setColor(QColor(Qt::blue));
        f.w.setLineWidth(7);
        f.w.setFillColor(QColor(Qt::cyan));
        f.w.setRasterOp(QPainter::CompositionMode_Multiply);
        f.w.setPointSize(9);
        f.w.setPointStyle(ZARN::CROSS);
        seen << state();
        // Switching the filling off must not lose the fill colour: the second entry still reads
        // #00ffff, with 0 in place of 1.
        f.w.setFilled(false);
        seen << state();
        // A host that saves and restores its colour gets back the page's, which it draws with.
        const QColor saved = f.w.color();
        f.w.setColor(QColor(Qt::green));
        f.w.setColor(saved);
        QCOMPARE(p.pen().color(), QColor(Qt::blue));
        f.w.setRasterOp(QPainter::CompositionMode_SourceOver);
    });

    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("state.pdf"));
    f.w.render_to_printer(printer);

    const QString multiply = QString::number(int(QPainter::CompositionMode_Multiply));
    const QString cross = QString::number(int(ZARN::CROSS));
    // Exactly two entries also show that redraw_on_front() came once for the print.
    QCOMPARE(seen,
             QStringList({"#0000ff 7 #00ffff 1 " + multiply + " 9 " + cross,
                          "#0000ff 7 #00ffff 0 " + multiply + " 9 " + cross}));
    // The screen's painter kept its own state.
    QCOMPARE(f.w.color(), QColor(Qt::red));
    QCOMPARE(f.w.lineWidth(), 3u);
    QCOMPARE(f.w.fillColor(), QColor(Qt::yellow));
    // Still filled, although the print ended with setFilled(false): the flag belongs to the
    // drawing state that is put back afterwards.
    QVERIFY(f.w.isFilled());
    QCOMPARE(f.w.rasterOp(), QPainter::CompositionMode_SourceOver);
}

void tst_Layer::printedPageShowsTheWholePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("highResolution");
    QTest::addColumn<bool>("fits");
    // A4 portrait with Qt's default margins leaves about 7.6 by 11 inches: 730 by 1060 screen pixels.
    QTest::newRow("fits, screen resolution") << QSize(200, 100) << false << true;
    QTest::newRow("fits, high resolution") << QSize(300, 150) << true << true;
    // With the figures above, 900 pixels have to shrink to about 730, a factor near 0.81, which
    // brings the height from 300 to about 243.
    QTest::newRow("wider than the page, screen resolution") << QSize(900, 300) << false << false;
    QTest::newRow("wider than the page, high resolution") << QSize(900, 300) << true << false;
    // Here the height decides: 1150 pixels on about 1060 give a factor near 0.92, so the width
    // drops from 300 to about 277 and the page is not filled across.
    QTest::newRow("taller than the page") << QSize(300, 1150) << true << false;
}

void tst_Layer::printedPageShowsTheWholePicture()
{
    QFETCH(QSize, size);
    QFETCH(bool, highResolution);
    QFETCH(bool, fits);

    Printing_widget w;
    w.resize(size);
    // The whole picture blue, its right and bottom edges red: the page must show both edges.
    QObject::connect(&w, &Qt_widget::custom_redraw, &w, [&w] {
        QPainter& p = w.get_painter();
        p.fillRect(0, 0, w.width(), w.height(), Qt::blue);
        p.fillRect(w.width() - 20, 0, 20, w.height(), Qt::red);
        p.fillRect(0, w.height() - 20, w.width(), 20, Qt::red);
    });

    QTemporaryDir dir;
    // The printer's resolution differs between the rows, but the size on paper must not: the
    // checks below are the same for both.
    QPrinter printer(highResolution ? QPrinter::HighResolution : QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    w.render_to_printer(printer);

    // At the screen's resolution one page pixel is one widget pixel at its physical size.
    const int dpi = w.logicalDpiX();
    const QImage page = zarn_test::sheets(dir.filePath("page.pdf"), dpi).value(0);
    QVERIFY(!page.isNull());
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    QRect picture;
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Sorts pixels by clear colour. White has both red and blue high and joins neither
            // rectangle, and neither do most blends where the colours meet. Uniting with an empty
            // QRect yields the other one, so no first case is needed.
            const QColor c = page.pixelColor(x, y);
            if (c.red() < 100 && c.blue() > 150)
                picture |= QRect(x, y, 1, 1);
            else if (c.red() > 150 && c.blue() < 100)
                red |= QRect(x, y, 1, 1);
        }
    // The red stripes belong to the picture, so its bounds are complete only after this step.
    picture |= red;
    // Within the printable area, from its top left corner, and not cut: the red edges are there, as wide
    // as the scaled picture makes them.
    const auto text = [](QRect r) {
        return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // One pixel of tolerance on each side allows for rounding when the page is turned into an
    // image.
    QVERIFY2(printable.adjusted(-1, -1, 1, 1).contains(picture),
             qPrintable(QString("picture %1 on a printable area %2").arg(text(picture), text(printable))));
    QVERIFY(std::abs(picture.left() - printable.left()) <= 1 && std::abs(picture.top() - printable.top()) <= 1);
    QCOMPARE(red.right(), picture.right());
    QCOMPARE(red.bottom(), picture.bottom());
    // The factor is measured from the width and then applied to the height, so a picture squeezed
    // in one direction fails. For 900 by 300 shown 730 wide it is about 0.81, and the height has
    // to be within 2 pixels of 243.
    const double scale = double(picture.width()) / size.width();
    QVERIFY2(std::abs(picture.height() - size.height() * scale) <= 2, qPrintable(QString::number(scale)));
    if (fits) {
        QVERIFY2(std::abs(picture.width() - size.width()) <= 1, qPrintable(QString::number(picture.width())));
    } else {
        // Scaled down until one side fills the printable area.
        QVERIFY(scale < 1);
        QVERIFY2(std::abs(picture.width() - printable.width()) <= 2 ||
                     std::abs(picture.height() - printable.height()) <= 2,
                 qPrintable(text(picture)));
    }
}

void tst_Layer::printedBoxIsDotsThatStandOut()
{
    // A printer has no exclusive-or: the focus rectangle is printed in dots that stand out from the
    // background, black on the white page, without a warning.
    Printing_widget w;
    w.resize(200, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Four units across 200 pixels and two down 100 give 50 pixels per unit. The box from -1 to 1
    // thus covers columns 50 to 150, and its top at y = 0.5 lies on row 25.
    w.set_window(-2, 2, -1, 1);
    QObject::connect(&w, &Qt_widget::custom_redraw, &w, [&w] { w << ZARN::Bbox_2(-1, -0.5, 1, 0.5); });

    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("box.pdf"));
    w.render_to_printer(printer);

    const QImage page = zarn_test::sheets(dir.filePath("box.pdf"), w.logicalDpiX()).value(0);
    QVERIFY(!page.isNull());
    const QRect printable = printer.pageLayout().paintRectPixels(w.logicalDpiX());
    // The box's top side, 100 pixels from column 50 on row 25 of the picture: dotted, so about half dark.
    int dark = 0;
    // Starts and stops 5 pixels short of the corners, so the vertical sides add no dark pixels.
    // That leaves 90 columns.
    for (int x = 55; x < 145; ++x)
        dark += qGray(page.pixel(printable.left() + x, printable.top() + 25)) < 128;
    // A solid line would give about 90 dark pixels and a missing one 0, so the bounds accept a
    // dotted line and reject both.
    QVERIFY2(dark > 20 && dark < 70, qPrintable(QString::number(dark)));
}

void tst_Layer::printUnderOuterLockCompletesThePage()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("locked.pdf"));

    // The lock is held across the whole print. The page count is read before unlock(), so the file
    // must be complete without waiting for the lock to be released.
    f.w.lock();
    f.w.render_to_printer(printer);
    QCOMPARE(zarn_test::pageCount(dir.filePath("locked.pdf")), 1);
    f.w.unlock();
    QCOMPARE(f.w.get_painter().device(), static_cast<QPaintDevice*>(&f.w.get_pixmap()));
}

void tst_Layer::pageShowsWhatTheScreenShows_data()
{
    QTest::addColumn<bool>("pdfWriter");
    QTest::newRow("printer") << false;
    QTest::newRow("pdf writer") << true;
}

void tst_Layer::pageShowsWhatTheScreenShows()
{
    QFETCH(bool, pdfWriter);

    // A host that sets its drawing state once, at start, and draws without setting it again.
    Qt_widget w(nullptr, "w");
    w.resize(200, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // All settings are made here, outside the drawing slot, which sets none itself. The page
    // matches the screen only if printing carries this state over to its own painter.
    w.setBackgroundColor(QColor(Qt::lightGray));
    w.setColor(QColor(Qt::blue));
    w.setLineWidth(6);
    w.setFillColor(QColor(Qt::yellow));
    QObject::connect(&w, &Qt_widget::custom_redraw, &w, [&w] { w.get_painter().drawRect(20, 20, 100, 60); });
    w.redraw();
    const QImage screen = w.grab().toImage();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    const int dpi = w.logicalDpiX();
    QRect printable;
    if (pdfWriter) {
        // The device lives just for this block. It is destroyed before the file is read back, and
        // therefore its printable area is copied out first.
        QPdfWriter writer(pdf);
        // With the writer at the widget's resolution, one unit of the page has the size of one
        // widget pixel.
        writer.setResolution(dpi);
        printable = writer.pageLayout().paintRectPixels(dpi);
        QVERIFY(w.print(writer));
    } else {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printable = printer.pageLayout().paintRectPixels(dpi);
        QVERIFY(w.print(printer));
    }
    const QImage page = zarn_test::sheets(pdf, dpi).value(0);
    QVERIFY(!page.isNull());

    // The background, the outline in the pen, the inside in the brush: as on the screen.
    for (const QPoint p : {QPoint(170, 50), QPoint(20, 50), QPoint(70, 50)}) {
        const QColor shown = screen.pixelColor(p);
        const QColor printed = page.pixelColor(printable.topLeft() + p);
        // A difference below 8 in each channel allows for small shifts of colour on the way
        // through the PDF.
        QVERIFY2(std::abs(shown.red() - printed.red()) < 8 && std::abs(shown.green() - printed.green()) < 8 &&
                     std::abs(shown.blue() - printed.blue()) < 8,
                 qPrintable(QString("%1,%2: %3 on the screen, %4 on the page")
                                .arg(p.x()).arg(p.y()).arg(shown.name(), printed.name())));
    }
    // Fixed colours on the screen side, because two blank pictures would also agree with each
    // other in the loop above.
    QCOMPARE(screen.pixelColor(20, 50), QColor(Qt::blue));
    QCOMPARE(screen.pixelColor(70, 50), QColor(Qt::yellow));
}

void tst_Layer::printOnAnUnwritableFileDrawsNothing()
{
    Print_fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTemporaryDir dir;
    // The folder does not exist, so the file cannot be opened and the painter cannot begin on this
    // device.
    QPdfWriter writer(dir.filePath("no such folder/page.pdf"));
    f.log.clear();
    // Must stand before print(): init() turns warnings into failures, and ignoreMessage() covers a
    // message that comes later. It also fails the test if the message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin.*"));
    QVERIFY(!f.w.print(writer));
    QVERIFY2(f.log.isEmpty(), qPrintable(f.log.join(' ')));
    // After the failed start the widget is back on its own pixmap and can go on drawing to the
    // screen.
    QCOMPARE(f.w.get_painter().device(), static_cast<QPaintDevice*>(&f.w.get_pixmap()));
}

// ---- Object hand-off

void tst_Layer::newObjectReachesEveryReceiver()
{
    Qt_widget w(nullptr, "w");
    const ZARN::Object obj = ZARN::make_object(42);
    // The reference count serves as a leak check: after each hand-off it must return to this
    // value, whether there are receivers or not.
    const unsigned int before = obj.holder()->count;
    w.new_object(obj); // nobody listens
    QCOMPARE(obj.holder()->count, before);

    QList<int> got;
    const char* signature = SIGNAL(new_zarn_object(ZARN::Object));
    // SIGNAL() puts a code character in front of the signature, which the meta-object does not
    // store, so the lookup starts one character later.
    QVERIFY(w.metaObject()->indexOfSignal(signature + 1) >= 0);
    for (int i = 0; i < 2; ++i)
        connect(&w, &Qt_widget::new_zarn_object, this, [&](ZARN::Object o) {
            int v = 0;
            // assign() reports whether the object holds an int, and v is used only if it does.
            QVERIFY(ZARN::assign(v, o));
            got << v;
        });
    w.new_object(obj);
    QCOMPARE(got, QList<int>({42, 42}));
    // The slots take the object by value, so copies may exist during the emission; all of them
    // must be released when new_object() has returned.
    QCOMPARE(obj.holder()->count, before);
}

// Supplies main() with a QApplication, which the widgets in these tests need before they can be
// created.
QTEST_MAIN(tst_Layer)
#include "tst_layer.moc"
