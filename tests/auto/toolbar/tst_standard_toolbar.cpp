// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar: what it builds, the tool selection through its exclusive group, the zoom and history
// buttons, the coordinate display and the toolbar's lifetime, driven by real clicks.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_show_mouse_coordinates.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include "zarn_test.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;
using ZARN::Qt_widget_standard_toolbar;
using zarn_test::Window;
using zarn_test::windowOf;

namespace {

// Counts the key presses and moves that reach a host layer.
class Host_layer : public Qt_widget_layer
{
public:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    int keys = 0;
    int moves = 0;
};

// A main window as a host builds it: the widget in the middle, the toolbar, a host layer.
struct Host
{
    explicit Host(bool withMainWindow = true)
    {
        widget = new Qt_widget(&mw, "widget");
        mw.setCentralWidget(widget);
        mw.resize(500, 400);
        toolbar = new Qt_widget_standard_toolbar(widget, withMainWindow ? &mw : nullptr, "toolbar");
        if (!withMainWindow)
            mw.addToolBar(toolbar);
        widget->attach(&host);
        widget->set_window(-1, 1, -1, 1);
        mw.show();
        exposed = QTest::qWaitForWindowExposed(&mw);
        // The remembered group id is one for the whole program: start every test from "nolayer".
        click("nolayer");
    }
    QToolButton* button(const char* name) const { return toolbar->findChild<QToolButton*>(name); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    template <class Tool>
    Tool* layer(const char* name) const
    {
        return toolbar->findChild<Tool*>(name);
    }
    // Which of the four group buttons are on, and which navigation layers are active.
    QString tools() const
    {
        QString s;
        for (const char* b : {"nolayer", "focus on region", "focus", "handtool"})
            s += button(b)->isChecked() ? '1' : '0';
        s += '/';
        s += layer<ZARN::Qt_widget_zoomrect>("zoomrectlayer")->is_active() ? '1' : '0';
        s += layer<ZARN::Qt_widget_focus>("focuslayer")->is_active() ? '1' : '0';
        s += layer<ZARN::Qt_widget_handtool>("handtoollayer")->is_active() ? '1' : '0';
        return s;
    }

    QMainWindow mw;
    Qt_widget* widget;
    Qt_widget_standard_toolbar* toolbar;
    Host_layer host;
    bool exposed = false;
};

// A move with no button held, as mouse tracking delivers it. QTest::mouseMove warps the X pointer and
// the motion arrives some time later; this is delivered at once.
void hover(QWidget* w, QPoint p)
{
    zarn_test::send(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, p);
}

} // namespace

class tst_Standard_toolbar : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void buildsItsItemsInOrder();
    void startsWithNoToolAndTheDisplayOn();
    void toolSelection_data();
    void toolSelection();
    void focusButtonAnimatesTheCursor();
    void activeToolWithholdsEventsFromHostLayers();
    void zoomButtonsZoomAboutTheCentreAndRecord();
    void historyButtonsFollowTheHistory();
    void clearHistoryDisablesBoth();
    void mouseButtonSwitchesTheDisplay();
    void withoutMainWindowThereIsNoDisplay();
    void twoToolbarsShareTheRememberedId();
    void destroyedToolbarLeavesTheWidgetAlone();
    void timedRedrawsKeepThePendingOverlay_data();
    void timedRedrawsKeepThePendingOverlay();
};

void tst_Standard_toolbar::buildsItsItemsInOrder()
{
    Host h;
    QVERIFY(h.exposed);
    QCOMPARE(h.toolbar->metaObject()->className(), "ZARN::Qt_widget_standard_toolbar");
    QCOMPARE(h.toolbar->windowTitle(), QStringLiteral("Qt_widget standard toolbar"));
    QCOMPARE(h.toolbar->objectName(), QStringLiteral("toolbar"));
    QCOMPARE(h.toolbar->toolbar(), static_cast<QToolBar*>(h.toolbar));
    QCOMPARE(h.mw.toolBarArea(h.toolbar), Qt::TopToolBarArea);

    QStringList items;
    for (QAction* a : h.toolbar->actions()) {
        if (a->isSeparator()) {
            items << "|";
            continue;
        }
        auto* b = qobject_cast<QToolButton*>(h.toolbar->widgetForAction(a));
        QVERIFY(b);
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
        items << b->objectName() + '=' + b->text();
    }
    QCOMPARE(items,
             QStringList({"History Back=History Back", "History Forward=History Forward", "|",
                          "Zoom in=Scaling factor X2", "Zoom out=Scaling factor 1/2", "|",
                          "nolayer=Deactivate Standard Layer", "focus on region=Focus on region",
                          "focus=Focus on point", "handtool=Pan tool", "|", "mouse=Mouse Coordinates"}));

    auto* group = h.button("nolayer")->group();
    QVERIFY(group);
    QCOMPARE(group->objectName(), QStringLiteral("My_group"));
    QVERIFY(group->exclusive());
    QCOMPARE(group->id(h.button("nolayer")), 0);
    QCOMPARE(group->id(h.button("focus on region")), 1);
    QCOMPARE(group->id(h.button("focus")), 2);
    QCOMPARE(group->id(h.button("handtool")), 3);
    QVERIFY(!h.button("mouse")->group());
}

void tst_Standard_toolbar::startsWithNoToolAndTheDisplayOn()
{
    Host h;
    QVERIFY(h.exposed);
    QCOMPARE(h.tools(), QStringLiteral("1000/000"));
    QVERIFY(h.button("mouse")->isChecked());
    QVERIFY(h.layer<ZARN::Qt_widget_show_mouse_coordinates>("showcoordlayer")->is_active());
    QVERIFY(!h.layer<ZARN::Qt_widget_show_mouse_coordinates>("showcoordlayer")->does_eat_events);
    QVERIFY(h.layer<ZARN::Qt_widget_zoomrect>("zoomrectlayer")->does_eat_events);
    QVERIFY(h.widget->hasMouseTracking());
    QVERIFY(!h.button("History Back")->isEnabled());
    QVERIFY(!h.button("History Forward")->isEnabled());
    QVERIFY(h.button("Zoom in")->isEnabled());
    QVERIFY(h.button("Zoom out")->isEnabled());
    // The pan tool put back the cross cursor that the zoom-rectangle tool had just set.
    QCOMPARE(h.widget->cursor().shape(), Qt::CrossCursor);
}

// Clicks made one after the other from the start state, and the state after the last: which group buttons
// are on (nolayer, region, point, pan) and which layers are active (region, point, pan).
void tst_Standard_toolbar::toolSelection_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("state");

    QTest::newRow("none, a tool") << QStringList({"focus"}) << "0010/010";
    QTest::newRow("A, then B") << QStringList({"handtool", "focus on region"}) << "0100/100";
    QTest::newRow("A, then A again") << QStringList({"focus", "focus"}) << "1000/000";
    QTest::newRow("A, then nolayer") << QStringList({"handtool", "nolayer"}) << "1000/000";
    QTest::newRow("none, nolayer") << QStringList({"nolayer"}) << "1000/000";
    // The third click counts as a first one: the remembered id is that of the second.
    QTest::newRow("pan, region, pan") << QStringList({"handtool", "focus on region", "handtool"}) << "0001/001";
    QTest::newRow("A off, then A on") << QStringList({"focus", "focus", "focus"}) << "0010/010";
}

void tst_Standard_toolbar::toolSelection()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, state);

    Host h;
    QVERIFY(h.exposed);
    for (const QString& c : clicks)
        h.click(qPrintable(c));
    QCOMPARE(h.tools(), state);
}

void tst_Standard_toolbar::focusButtonAnimatesTheCursor()
{
    Host h;
    QVERIFY(h.exposed);
    h.click("focus");
    QCOMPARE(h.widget->cursor().shape(), Qt::CrossCursor); // nothing before the first tick
    QTRY_COMPARE(h.widget->cursor().shape(), Qt::BitmapCursor);
    h.click("focus");
    QCOMPARE(h.tools(), QStringLiteral("1000/000"));
    QCOMPARE(h.widget->cursor().shape(), Qt::CrossCursor);
}

void tst_Standard_toolbar::activeToolWithholdsEventsFromHostLayers()
{
    Host h;
    QVERIFY(h.exposed);
    h.widget->setFocus();
    QTest::keyClick(h.widget, Qt::Key_A);
    hover(h.widget, QPoint(50, 50));
    QCOMPARE(h.host.keys, 1);
    QVERIFY(h.host.moves >= 1); // the coordinate display eats nothing

    h.click("focus on region");
    h.widget->setFocus();
    const int moves = h.host.moves;
    QTest::keyClick(h.widget, Qt::Key_A);
    hover(h.widget, QPoint(60, 60));
    QCOMPARE(h.host.keys, 1);
    QCOMPARE(h.host.moves, moves);
}

void tst_Standard_toolbar::zoomButtonsZoomAboutTheCentreAndRecord()
{
    Host h;
    QVERIFY(h.exposed);
    h.widget->set_window(0, 4, 0, 4);
    const Window before = windowOf(*h.widget);
    const double cx = (before.xmin + before.xmax) / 2, cy = (before.ymin + before.ymax) / 2;
    const double scale = h.widget->x_scal();

    const double qw = (before.xmax - before.xmin) / 4, qh = (before.ymax - before.ymin) / 4;

    h.click("Zoom in");
    QCOMPARE(h.widget->x_scal(), 2 * scale);
    QCOMPARE(windowOf(*h.widget), (Window{cx - qw, cx + qw, cy - qh, cy + qh}));
    h.click("Zoom out");
    QCOMPARE(h.widget->x_scal(), scale);
    QCOMPARE(windowOf(*h.widget), before);
}

void tst_Standard_toolbar::historyButtonsFollowTheHistory()
{
    Host h;
    QVERIFY(h.exposed);
    h.toolbar->clear_history(); // forget the host's set_window
    h.click("Zoom in");
    QVERIFY(!h.button("History Back")->isEnabled()); // one entry: nothing to go back to
    const Window first = windowOf(*h.widget);
    h.click("Zoom in");
    const double zoomedTwice = h.widget->x_scal();
    QVERIFY(h.button("History Back")->isEnabled());
    QVERIFY(!h.button("History Forward")->isEnabled());

    h.click("History Back");
    QCOMPARE(windowOf(*h.widget), first);
    QVERIFY(!h.button("History Back")->isEnabled());
    QVERIFY(h.button("History Forward")->isEnabled());

    h.click("History Forward");
    QCOMPARE(h.widget->x_scal(), zoomedTwice);
    QVERIFY(h.button("History Back")->isEnabled());
    QVERIFY(!h.button("History Forward")->isEnabled());

    // The toolbar's own slots reach the same history.
    h.toolbar->back();
    QCOMPARE(windowOf(*h.widget), first);
    h.toolbar->forward();
    QVERIFY(!h.button("History Forward")->isEnabled());
}

void tst_Standard_toolbar::clearHistoryDisablesBoth()
{
    Host h;
    QVERIFY(h.exposed);
    h.click("Zoom in");
    h.click("Zoom in");
    h.click("History Back");
    const Window window = windowOf(*h.widget);
    h.toolbar->clear_history();
    QVERIFY(!h.button("History Back")->isEnabled());
    QVERIFY(!h.button("History Forward")->isEnabled());
    QCOMPARE(windowOf(*h.widget), window);
}

void tst_Standard_toolbar::mouseButtonSwitchesTheDisplay()
{
    Host h;
    QVERIFY(h.exposed);
    hover(h.widget, QPoint(10, 10));
    QTRY_VERIFY(h.mw.statusBar()->currentMessage().startsWith("x="));

    h.click("mouse");
    QVERIFY(!h.button("mouse")->isChecked());
    QVERIFY(h.mw.statusBar()->currentMessage().isEmpty());
    hover(h.widget, QPoint(20, 20));
    // Longer than the display's frame.
    QTest::qWait(50);
    QVERIFY(h.mw.statusBar()->currentMessage().isEmpty());

    h.click("mouse");
    hover(h.widget, QPoint(30, 30));
    QTRY_VERIFY(h.mw.statusBar()->currentMessage().startsWith("x="));
}

void tst_Standard_toolbar::withoutMainWindowThereIsNoDisplay()
{
    Host h(false);
    QVERIFY(h.exposed);
    QVERIFY(!h.layer<ZARN::Qt_widget_show_mouse_coordinates>("showcoordlayer"));
    QVERIFY(h.button("mouse"));
    QVERIFY(h.button("mouse")->isChecked());
    h.click("mouse");
    QVERIFY(!h.button("mouse")->isChecked());
    QVERIFY(!h.widget->hasMouseTracking());
    QVERIFY(!h.mw.findChild<QStatusBar*>());
}

void tst_Standard_toolbar::twoToolbarsShareTheRememberedId()
{
    Host h;
    QVERIFY(h.exposed);
    auto* second = new Qt_widget_standard_toolbar(h.widget, &h.mw, &h.mw, true, "second");
    auto* secondRegion = second->findChild<QToolButton*>("focus on region");

    h.click("focus on region");
    QTest::mouseClick(secondRegion, Qt::LeftButton);
    // Counted as a second click on tool 1: the second toolbar's tool goes off at once.
    QVERIFY(!secondRegion->isChecked());
    QVERIFY(second->findChild<QToolButton*>("nolayer")->isChecked());
    QVERIFY(!second->findChild<ZARN::Qt_widget_zoomrect*>("zoomrectlayer")->is_active());
    QVERIFY(h.button("focus on region")->isChecked());
    QVERIFY(h.mw.toolBarBreak(second));
}

void tst_Standard_toolbar::destroyedToolbarLeavesTheWidgetAlone()
{
    Host h;
    QVERIFY(h.exposed);
    h.click("handtool");
    delete h.toolbar;
    h.toolbar = nullptr;

    // Events and redraws reach only the host's layer now; the history stays with the widget.
    h.widget->setFocus();
    QTest::keyClick(h.widget, Qt::Key_A);
    QTest::mouseClick(h.widget, Qt::LeftButton, {}, QPoint(40, 40));
    h.widget->redraw();
    QCOMPARE(h.host.keys, 1);
    QVERIFY(h.widget->findChild<QObject*>("standard history"));
}

void tst_Standard_toolbar::timedRedrawsKeepThePendingOverlay_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("zoom rectangle") << QStringLiteral("focus on region");
    QTest::newRow("pan") << QStringLiteral("handtool");
}

void tst_Standard_toolbar::timedRedrawsKeepThePendingOverlay()
{
    QFETCH(QString, tool);

    // A host showing live data: it fills a square every redraw and redraws ten times a second, whatever
    // the user does meanwhile.
    Host h;
    QVERIFY(h.exposed);
    Qt_widget& w = *h.widget;
    int redraws = 0;
    QObject::connect(&w, &Qt_widget::custom_redraw, &w, [&] {
        w.get_painter().fillRect(120, 80, 150, 120, Qt::darkCyan);
        ++redraws;
    });
    h.click(tool.toLatin1().constData());
    w.redraw();
    const QImage plain = w.grab().toImage();
    QVERIFY(!h.toolbar->is_dragging());

    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(60, 50));
    QVERIFY(h.toolbar->is_dragging());
    QTest::mouseMove(&w, QPoint(300, 240));
    const QImage dragged = w.grab().toImage();
    QVERIFY(zarn_test::differingPixels(dragged, plain) > 100);

    QTimer live;
    QObject::connect(&live, &QTimer::timeout, &w, &Qt_widget::redraw);
    live.start(100);
    // Each look at the screen, while the pointer rests, shows the overlay as the move drew it.
    for (int look = 0; look < 5; ++look) {
        const int seen = redraws;
        QTRY_VERIFY(redraws > seen);
        QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), dragged), 0);
        QVERIFY(h.toolbar->is_dragging());
    }

    // The next move takes out the overlay the last redraw drew, and leaves no trace of the earlier one.
    QTest::mouseMove(&w, QPoint(200, 160));
    live.stop();
    QTest::mouseMove(&w, QPoint(300, 240));
    QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), dragged), 0);

    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(300, 240));
    QVERIFY(!h.toolbar->is_dragging());
    const QImage after = w.grab().toImage();
    w.redraw();
    QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), after), 0);
}

QTEST_MAIN(tst_Standard_toolbar)
#include "tst_standard_toolbar.moc"
