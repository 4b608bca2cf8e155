// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that zooms a Qt_widget with a pinch on a touchpad or a touch screen, about the gesture's
// centre. A host attaches it with Qt_widget::attach() beside its own layers.
#ifndef ZARN_IO_QT_WIDGET_PINCH_ZOOM_H
#define ZARN_IO_QT_WIDGET_PINCH_ZOOM_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Relay_connections.h>
#include <ZARN/IO/internal/Zoom_gesture.h>

#include <QEvent>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>

namespace ZARN {

/*!
  A ready layer: a pinch zooms the widget about the gesture's centre, whatever navigation tool is on.

  It serves both forms Qt delivers. A touchpad pinch arrives as QNativeGestureEvent: each
  Qt::ZoomNativeGesture multiplies the scales by 1 + value() about the event's position, and
  Qt::EndNativeGesture ends the gesture. Qt 6 delivers these on X11 when the X server speaks XInput 2.4
  (Xorg 21.1 and later, with libinput), on Wayland through the pointer-gestures protocol, and on macOS.
  A pinch on a touch screen arrives as a QPinchGesture, which Qt recognises from touch events on every
  platform: each update multiplies the scales by its scaleFactor() about its centerPoint(), and the
  finished or cancelled gesture ends it. While active the layer grabs Qt::PinchGesture on the widget and
  lets it accept touch events; deactivating gives both back.

  Each step goes through Qt_widget::zoom(), so the widget redraws every time, but the view history records
  one entry per gesture: the steps are made under an internal::History_pause, and the end of the gesture
  records its last window through Qt_widget::add_to_history(), as does deactivating the layer during a
  gesture. Back then returns to the window before the pinch. A window change made by other code during the
  gesture is recorded as usual and ends it without an entry of its own. A step that would make a scale
  zero or infinite is not made; nothing happens while the widget is hidden.

  Attach it with Qt_widget::attach(); it overrides no layer handler, but takes the gesture events from the
  widget's s_event() while it is active, so it also zooms while a tool eats events.
*/
class ZARN_QT3_EXPORT Qt_widget_pinch_zoom : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive layer; it does nothing until attached.
    explicit Qt_widget_pinch_zoom(QObject* parent = nullptr, const char* name = nullptr) : Qt_widget_layer(parent, name)
    {
    }

    /// Whether a gesture has zoomed and awaits its history entry.
    bool gesture_pending() const { return gesture.pending(); }

protected:
    /// Grabs the pinch gesture and follows the widget's events.
    void activating() override;
    /// Records a pending gesture and gives the gesture and touch events back.
    void deactivating() override;

private:
    void widget_event(QEvent* e);
    /// One step of a gesture: zooms by \a ratio about the pixel position \a at, unrecorded.
    void step(double ratio, QPointF at) { gesture.step(*widget, ratio, at); }
    void end_gesture() { gesture.end(widget); }

    internal::Zoom_gesture gesture;
    /// Whether the widget accepted touch events before the layer made it.
    bool touch_before = false;
    internal::Relay_connections relays;
};

inline void Qt_widget_pinch_zoom::activating()
{
    touch_before = widget->testAttribute(Qt::WA_AcceptTouchEvents);
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    widget->grabGesture(Qt::PinchGesture);
    relays << connect(widget, &Qt_widget::s_event, this, &Qt_widget_pinch_zoom::widget_event)
           << connect(widget, &Qt_widget::rangesChanged, this, [this] { gesture.window_changed(); });
}

inline void Qt_widget_pinch_zoom::deactivating()
{
    end_gesture();
    relays.drop();
    widget->ungrabGesture(Qt::PinchGesture);
    widget->setAttribute(Qt::WA_AcceptTouchEvents, touch_before);
}

inline void Qt_widget_pinch_zoom::widget_event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture)
            step(1 + g->value(), g->position());
        else if (g->gestureType() == Qt::EndNativeGesture)
            end_gesture();
    } else if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        auto* pinch = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture));
        if (!pinch)
            return;
        g->accept(pinch);
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            step(pinch->scaleFactor(), widget->mapFromGlobal(pinch->centerPoint()));
        if (pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled)
            end_gesture();
    }
}

} // namespace ZARN

#endif
