// SPDX-License-Identifier: LGPL-3.0-or-later
// The way of an event to the layers, and attaching and taking out layers. Qt delivers an event to
// event(), which emits s_event() and hands it to QWidget::event(); the handler it calls emits the relay
// signal (relay()) and offers the event to the layers (distribute()): the ordinary ones unless an active
// standard layer eats events, then the standard ones, tools (eating) and ready layers (not eating) in one
// list, each list through serve() (Qt_widget_p.h), which keeps a pass on its next layer while layers come
// and go and stops when one deletes the widget. Last, event() offers the event to every active layer's
// event() the same way. The relay signals serve hosts only: no layer of the library listens to them.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include "Qt_widget_p.h"

#include <QEnterEvent>
#include <QPointer>

namespace ZARN {

// ---- Layers and events

bool Qt_widget::may_attach(const Qt_widget_layer* layer, const char* call)
{
    if (!misuse.on_own_thread(*this, call))
        return false;
    // A second widget would have the layer draw and handle events with the first one's state, and the
    // first would go on serving a layer that believes it belongs elsewhere. A layer whose widget is gone
    // has none (Qt_widget_layer::attach()), whatever address a new widget gets.
    if (!layer->widget || layer->widget == this)
        return true;
    internal::Misuse_check::report(*this, call, "the layer belongs to another widget; it stays there");
    return false;
}

bool Qt_widget::attach_to(QList<Qt_widget_layer*>& layers, Qt_widget_layer* layer, const char* call)
{
    if (!may_attach(layer, call))
        return false;
    layers.append(layer);
    connect(layer, &QObject::destroyed, this, &Qt_widget::forget_layer, Qt::UniqueConnection);
    layer->attach(this);
    layer->activate();
    return true;
}

void Qt_widget::attach(Qt_widget_layer* layer)
{
    attach_to(qt_layers, layer, "attach");
}

void Qt_widget::attach_standard(Qt_widget_layer* layer)
{
    if (attach_to(qt_standard_layers, layer, "attach_standard"))
        layer->does_eat_events = true;
}

void Qt_widget::attach_navigation(Qt_widget_layer* layer)
{
    if (!may_attach(layer, "attach_navigation"))
        return;
    // A ready layer takes up its widget in activating(): the keyboard's focus, the pinch's gesture. One
    // switched on without a widget did nothing there, and the attachment would not run it again.
    if (layer->is_active() && !layer->widget)
        layer->deactivate();
    if (attach_to(qt_standard_layers, layer, "attach_navigation"))
        layer->does_eat_events = false;
}

void Qt_widget::detach(Qt_widget_layer* layer)
{
    if (!misuse.on_own_thread(*this, "detach"))
        return;
    const qsizetype i = qt_layers.indexOf(layer);
    if (i >= 0)
        remove_layer_at(qt_layers, i);
    else if (qt_standard_layers.contains(layer))
        internal::Misuse_check::report(*this, "detach",
                                       "a standard layer cannot be detached; deactivate or delete it instead");
}

void Qt_widget::remove_layer_at(QList<Qt_widget_layer*>& layers, qsizetype i)
{
    layers.removeAt(i);
    for (Layer_pass* p = passes; p; p = p->outer)
        if (p->layers == &layers && p->next > i)
            --p->next;
}

void Qt_widget::forget_layer(QObject* layer)
{
    // Called from ~QObject: compare addresses only, the layer's own part is gone already.
    for (QList<Qt_widget_layer*>* layers : {&qt_layers, &qt_standard_layers})
        for (qsizetype i = layers->size() - 1; i >= 0; --i)
            if (static_cast<QObject*>((*layers)[i]) == layer)
                remove_layer_at(*layers, i);
}

bool Qt_widget::is_standard_active() const
{
    for (Qt_widget_layer* l : qt_standard_layers)
        if (l->is_active())
            return true;
    return false;
}

bool Qt_widget::does_standard_eat_events() const
{
    for (Qt_widget_layer* l : qt_standard_layers)
        if (l->is_active() && l->does_eat_events)
            return true;
    return false;
}

template <class Call>
bool Qt_widget::distribute(Call call)
{
    if (!does_standard_eat_events() && !serve(qt_layers, call))
        return false;
    return !is_standard_active() || serve(qt_standard_layers, call);
}

bool Qt_widget::event(QEvent* e)
{
    // A slot of s_event(), or a layer's handler inside QWidget::event(), may delete the widget or its window.
    const QPointer<Qt_widget> alive(this);
    emit s_event(e);
    const QEvent::Type type = e->type();
    if (!alive)
        return true;
    QWidget::event(e);
    if (!alive)
        return true;
    // A queued slot call is addressed to this very object: a layer handed it would run the widget's slot
    // on itself.
    if (type == QEvent::MetaCall)
        return true;
    if (type == QEvent::ScreenChangeInternal && pixmap->devicePixelRatio() != devicePixelRatio()) {
        resize_pixmap();
        redraw();
    }
    distribute([e](Qt_widget_layer* l) { l->event(e); });
    return true;
}

template <class Event>
void Qt_widget::relay(void (Qt_widget::*signal)(Event*), Event* e, void (Qt_widget_layer::*handler)(Event*))
{
    // A slot of the relay signal may delete the widget or its window, as a layer's handler may.
    const QPointer<Qt_widget> alive(this);
    emit(this->*signal)(e);
    if (alive)
        distribute([e, handler](Qt_widget_layer* l) { (l->*handler)(e); });
}

void Qt_widget::mousePressEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mousePressEvent, e, &Qt_widget_layer::mousePressEvent);
}

void Qt_widget::mouseReleaseEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseReleaseEvent, e, &Qt_widget_layer::mouseReleaseEvent);
}

void Qt_widget::mouseDoubleClickEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseDoubleClickEvent, e, &Qt_widget_layer::mouseDoubleClickEvent);
}

void Qt_widget::mouseMoveEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseMoveEvent, e, &Qt_widget_layer::mouseMoveEvent);
}

void Qt_widget::wheelEvent(QWheelEvent* e)
{
    relay(&Qt_widget::s_wheelEvent, e, &Qt_widget_layer::wheelEvent);
}

void Qt_widget::keyPressEvent(QKeyEvent* e)
{
    relay(&Qt_widget::s_keyPressEvent, e, &Qt_widget_layer::keyPressEvent);
}

void Qt_widget::keyReleaseEvent(QKeyEvent* e)
{
    relay(&Qt_widget::s_keyReleaseEvent, e, &Qt_widget_layer::keyReleaseEvent);
}

void Qt_widget::enterEvent(QEnterEvent* e)
{
    relay(&Qt_widget::s_enterEvent, static_cast<QEvent*>(e), &Qt_widget_layer::enterEvent);
}

void Qt_widget::leaveEvent(QEvent* e)
{
    relay(&Qt_widget::s_leaveEvent, e, &Qt_widget_layer::leaveEvent);
}

} // namespace ZARN
