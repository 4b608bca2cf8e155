// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_standard_toolbar.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_show_mouse_coordinates.h>
#include <ZARN/IO/Qt_widget_xpm_icons.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include <QButtonGroup>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

namespace ZARN {

namespace {

// Builds a toolbar that steers a Qt_widget: history and zoom buttons, a group of mutually
// exclusive mouse tools, and a mouse coordinate switch. Each tool is a layer attached to the
// widget, and its button's toggled signal turns that layer on or off. History buttons talk to a
// history object owned by the widget, which in turn enables or disables them. Both constructors
// end in the same filling routine, and the public calls become no-ops once the widget is
// destroyed.
const char* const toolbar_label = "Qt_widget standard toolbar";

// The id of the group button clicked last, shared by every toolbar of the program.
int remembered_group_id = 0;

// The icon holds both pixmaps, and QIcon picks between them by the size it is asked to draw.
QIcon icon_of(const char* const* small_xpm, const char* const* large_xpm)
{
    QIcon icon;
    icon.addPixmap(QPixmap(small_xpm));
    icon.addPixmap(QPixmap(large_xpm));
    return icon;
}

// A toggle button forwards its state to a layer the way a Qt 3 toggle button's stateChanged(int) did.
void drive(QToolButton* button, Qt_widget_layer* layer)
{
    // The layer is the connection's context object, so deleting it also ends the connection and
    // the lambda never sees a dangling pointer. The values 2 and 0 are the ones stateChanged()
    // acts on.
    QObject::connect(button, &QToolButton::toggled, layer, [layer](bool on) { layer->stateChanged(on ? 2 : 0); });
}

} // namespace

// w must not be null, since filling the bar uses it unchecked. A null parent is allowed: the bar
// is then placed nowhere and gets no coordinate layer.
Qt_widget_standard_toolbar::Qt_widget_standard_toolbar(Qt_widget* w, QMainWindow* parent, const char* name)
    : QToolBar(parent), widget(w)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(toolbar_label));
    if (parent)
        parent->addToolBar(this);
    fill_toolbar(parent);
}

Qt_widget_standard_toolbar::Qt_widget_standard_toolbar(Qt_widget* w, QMainWindow* mw, QWidget* parent, bool newLine,
                                                       const char* name)
    : QToolBar(QString::fromLatin1(toolbar_label), parent), widget(w)
{
    setObjectName(QString::fromLatin1(name));
    // With a parent other than the main window, placing the bar is left to the host; mw then only
    // provides the status bar. The break has to come before the bar to start a new line.
    if (mw && (!parent || parent == mw)) {
        if (newLine)
            mw->addToolBarBreak();
        mw->addToolBar(this);
    }
    fill_toolbar(mw);
}

Qt_widget_standard_toolbar::~Qt_widget_standard_toolbar()
{
    // The group is created without a parent, so nothing else deletes it. The buttons are not its
    // children and stay with the toolbar.
    delete button_group;
}

void Qt_widget_standard_toolbar::fill_toolbar(QMainWindow* mw)
{
    auto* focuslayer = new Qt_widget_focus(this, "focuslayer");
    auto* zoomrectlayer = new Qt_widget_zoomrect(this, "zoomrectlayer");
    auto* handtoollayer = new Qt_widget_handtool(this, "handtoollayer");
    handtool = handtoollayer;
    zoomrect = zoomrectlayer;
    widget->attach_standard(focuslayer);
    widget->attach_standard(zoomrectlayer);
    widget->attach_standard(handtoollayer);
    focuslayer->deactivate();
    zoomrectlayer->deactivate();
    handtoollayer->deactivate();

    Qt_widget_show_mouse_coordinates* showcoordlayer = nullptr;
    if (mw) {
        mw->statusBar();
        showcoordlayer = new Qt_widget_show_mouse_coordinates(*mw, this, "showcoordlayer");
        widget->attach_standard(showcoordlayer);
        showcoordlayer->does_eat_events = false;
        widget->setMouseTracking(true);
    }

    const auto button = [this](const char* name, const QIcon& icon, const char* label) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(icon);
        b->setText(QString::fromLatin1(label));
        b->setToolTip(QString::fromLatin1(label));
        addWidget(b);
        return b;
    };
    // The connections below are the string connections the toolbar's documentation gives, SIGNAL() and
    // SLOT() as written there; keep them so rather than turning them into member-pointer connections.
    QToolButton* backBt = button("History Back", icon_of(back_small_xpm, back_xpm), "History Back");
    QToolButton* forwardBt = button("History Forward", icon_of(forward_small_xpm, forward_xpm), "History Forward");
    addSeparator();
    QToolButton* zoominBt = button("Zoom in", QIcon(QPixmap(zoomin_xpm)), "Zoom in");
    connect(zoominBt, SIGNAL(clicked()), this, SLOT(zoomin()));
    zoominBt->setText(QStringLiteral("Scaling factor X2"));
    zoominBt->setToolTip(zoominBt->text());
    QToolButton* zoomoutBt = button("Zoom out", QIcon(QPixmap(zoomout_xpm)), "Zoom out");
    connect(zoomoutBt, SIGNAL(clicked()), this, SLOT(zoomout()));
    zoomoutBt->setText(QStringLiteral("Scaling factor 1/2"));
    zoomoutBt->setToolTip(zoomoutBt->text());
    addSeparator();
    nolayerBt = button("nolayer", icon_of(arrow_small_xpm, arrow_xpm), "Deactivate Standard Layer");
    QToolButton* zoomrectBt = button("focus on region", QIcon(QPixmap(zoomin_rect_xpm)), "Focus on region");
    QToolButton* focusBt = button("focus", QIcon(QPixmap(focus_xpm)), "Focus on point");
    QToolButton* handtoolBt = button("handtool", QIcon(QPixmap(hand_xpm)), "Pan tool");
    addSeparator();
    QToolButton* mouseBt = button("mouse", QIcon(QPixmap(mouse_coord_xpm)), "Mouse Coordinates");

    button_group = new QButtonGroup;
    button_group->setObjectName(QStringLiteral("My_group"));
    int id = 0;
    for (QToolButton* b : {nolayerBt, zoomrectBt, focusBt, handtoolBt}) {
        b->setCheckable(true);
        button_group->addButton(b, id++);
    }
    button_group->setExclusive(true);
    connect(button_group, SIGNAL(idClicked(int)), this, SLOT(group_clicked(int)));

    nolayerBt->setChecked(true);
    mouseBt->setCheckable(true);
    mouseBt->toggle();

    // After the initial states, so that setting them reaches no layer: the layers already match.
    drive(zoomrectBt, zoomrectlayer);
    drive(focusBt, focuslayer);
    drive(handtoolBt, handtoollayer);
    if (showcoordlayer)
        drive(mouseBt, showcoordlayer);

    history = new Qt_widget_history(widget, "standard history");
    connect(backBt, SIGNAL(clicked()), history, SLOT(backward()));
    connect(forwardBt, SIGNAL(clicked()), history, SLOT(forward()));
    connect(history, SIGNAL(backwardAvaillable(bool)), backBt, SLOT(setEnabled(bool)));
    connect(history, SIGNAL(forwardAvaillable(bool)), forwardBt, SLOT(setEnabled(bool)));
    history->clear();

    // A host may destroy the widget first (replacing a main window's central widget does). The tools, which
    // act on it and run timers, go with it, and the history is gone already as its child; the toolbar stays,
    // disabled, with nothing left to reach.
    connect(widget, &QObject::destroyed, this, [this] {
        widget = nullptr;
        history = nullptr;
        handtool = nullptr;
        zoomrect = nullptr;
        qDeleteAll(findChildren<Qt_widget_layer*>(Qt::FindDirectChildrenOnly));
        setEnabled(false);
    });
}

void Qt_widget_standard_toolbar::back()
{
    if (history)
        history->backward();
}

void Qt_widget_standard_toolbar::forward()
{
    if (history)
        history->forward();
}

void Qt_widget_standard_toolbar::clear_history()
{
    if (history)
        history->clear();
}

bool Qt_widget_standard_toolbar::live_panning() const
{
    return handtool && handtool->live_panning();
}

void Qt_widget_standard_toolbar::set_live_panning(bool on)
{
    if (handtool)
        handtool->set_live_panning(on);
}

bool Qt_widget_standard_toolbar::is_dragging() const
{
    return (zoomrect && zoomrect->is_dragging()) || (handtool && handtool->is_dragging());
}

void Qt_widget_standard_toolbar::zoomin()
{
    if (widget)
        widget->zoom(zoom_step);
}

void Qt_widget_standard_toolbar::zoomout()
{
    // The reciprocal of the zoomin() step, so one click on each button multiplies to a factor of
    // 1, apart from rounding.
    if (widget)
        widget->zoom(1 / zoom_step);
}

void Qt_widget_standard_toolbar::group_clicked(int i)
{
    // Only a second click in a row on the same tool switches it off. Clicking focus (id 2) after
    // nolayer stores 2 and returns, as the group has already done the switching; clicking it again
    // finds 2 and goes on to the reset below.
    if (i != remembered_group_id) {
        remembered_group_id = i;
        return;
    }
    if (i == 0)
        return;
    // An exclusive group keeps its checked button checked, so the uncheck alone changes nothing:
    // switching "nolayer" on is what switches the tool off.
    if (QAbstractButton* b = button_group->button(i))
        b->setChecked(false);
    // The exclusive group unchecks the tool in turn, and that button's toggled(false) deactivates
    // its layer.
    nolayerBt->setChecked(true);
    // Stored by hand because setChecked() sends no idClicked. The next click on the same tool then
    // counts as a first click and leaves it on.
    remembered_group_id = 0;
}

} // namespace ZARN
