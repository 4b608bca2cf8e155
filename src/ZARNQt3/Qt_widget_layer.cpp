// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_layer.h>

#include <ZARN/IO/Qt_widget.h>

namespace ZARN {

// Base of the tools attached to a Qt_widget: an on/off state that check states, toggles and
// attaching all change through one activate and deactivate pair. That pair acts only on a real
// change: it sets the flag, calls the hook, then emits the signal. The event handlers, the drawing
// and the hooks are empty here.
Qt_widget_layer::Qt_widget_layer(QObject* parent, const char* name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
}

bool Qt_widget_layer::event(QEvent* e)
{
    // The result is dropped on purpose of the return below: an event sent to a layer counts as
    // handled even if QObject does not know it.
    QObject::event(e);
    return true;
}

void Qt_widget_layer::mousePressEvent(QMouseEvent*) {}
void Qt_widget_layer::mouseReleaseEvent(QMouseEvent*) {}
void Qt_widget_layer::wheelEvent(QWheelEvent*) {}
void Qt_widget_layer::mouseDoubleClickEvent(QMouseEvent*) {}
void Qt_widget_layer::mouseMoveEvent(QMouseEvent*) {}
void Qt_widget_layer::keyPressEvent(QKeyEvent*) {}
void Qt_widget_layer::keyReleaseEvent(QKeyEvent*) {}
void Qt_widget_layer::enterEvent(QEvent*) {}
void Qt_widget_layer::leaveEvent(QEvent*) {}
void Qt_widget_layer::draw() {}
void Qt_widget_layer::activating() {}
void Qt_widget_layer::deactivating() {}

void Qt_widget_layer::stateChanged(int state)
{
    // State 1, Qt's partially checked, changes nothing.
    if (state == 2)
        activate();
    else if (state == 0)
        deactivate();
}

void Qt_widget_layer::toggle(bool on)
{
    if (on)
        activate();
    else
        deactivate();
}

bool Qt_widget_layer::activate()
{
    if (active)
        return false;
    active = true;
    activating();
    emit activated(this);
    return true;
}

bool Qt_widget_layer::deactivate()
{
    if (!active)
        return false;
    active = false;
    deactivating();
    emit deactivated(this);
    return true;
}

void Qt_widget_layer::attach(Qt_widget* w)
{
    if (widget != w) {
        // A layer may outlive its widget, as one that the main window owns does: it is then unbound, so that
        // nothing of it reaches the widget that is gone, and it may be attached to another.
        connect(w, &QObject::destroyed, this, [this] { widget = nullptr; });
        widget = w;
    }
    if (activate())
        emit activated(this);
}

} // namespace ZARN
