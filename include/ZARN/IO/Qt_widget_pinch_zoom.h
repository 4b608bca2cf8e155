// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that zooms a Qt_widget with a pinch on a touchpad or a touch screen, about the gesture's
// centre. A host attaches it with Qt_widget::attach_navigation().
#ifndef ZARN_IO_QT_WIDGET_PINCH_ZOOM_H
#define ZARN_IO_QT_WIDGET_PINCH_ZOOM_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Zoom_gesture.h>

#include <QEvent>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QPointer>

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
  one entry per gesture: the history records nothing of the steps, and the end of the gesture records its
  last window through Qt_widget::add_to_history(), as does deactivating the layer during a gesture. Back
  then returns to the window before the pinch. A history that steps, or records a window that other code
  sets, during the gesture records the gesture first. A step that would make a scale zero or infinite is
  not made; nothing happens while the widget is hidden, nor once it is gone.

  Attach it with Qt_widget::attach_navigation(): it takes the gesture events in its event(), after the
  host's layers, whatever tool is on. Like every standard layer it cannot be detached: deactivate or
  delete it.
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

    /// Zooms on the widget's gesture events; every other event goes to Qt_widget_layer::event().
    bool event(QEvent* e) override;

protected:
    /// Grabs the pinch gesture and lets the widget accept touch events.
    void activating() override;
    /// Records a pending gesture and gives the gesture and touch events back.
    void deactivating() override;

private:
    /// One step of a gesture: zooms by \a ratio about the pixel position \a at, unrecorded; false when a
    /// receiver of rangesChanged() deleted this layer or the widget.
    bool step(double ratio, QPointF at)
    {
        const QPointer<Qt_widget_pinch_zoom> alive(this);
        return gesture.step(*this, *widget, ratio, at) || (alive && widget);
    }
    void end_gesture() { gesture.end(widget); }

    internal::Zoom_gesture gesture;
    /// Whether the widget accepted touch events before the layer made it.
    bool touch_before = false;
    /// Whether the layer holds the widget's gesture and touch settings, to be given back.
    bool holding = false;
};

inline void Qt_widget_pinch_zoom::activating()
{
    if (!widget)
        return;
    touch_before = widget->testAttribute(Qt::WA_AcceptTouchEvents);
    widget->setAttribute(Qt::WA_AcceptTouchEvents);
    widget->grabGesture(Qt::PinchGesture);
    holding = true;
}

inline void Qt_widget_pinch_zoom::deactivating()
{
    end_gesture();
    if (widget && holding) {
        widget->ungrabGesture(Qt::PinchGesture);
        widget->setAttribute(Qt::WA_AcceptTouchEvents, touch_before);
    }
    holding = false;
}

inline bool Qt_widget_pinch_zoom::event(QEvent* e)
{
    if (!widget || !is_active())
        return Qt_widget_layer::event(e);
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // A zoom step taken here goes to no parent of the widget; Qt's delivery also stops reading the
        // widget then, which a receiver of rangesChanged() may have deleted.
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            g->accept();
            step(1 + g->value(), g->position());
        } else if (g->gestureType() == Qt::EndNativeGesture) {
            end_gesture();
        }
        return true;
    }
    if (e->type() == QEvent::Gesture) {
        auto* g = static_cast<QGestureEvent*>(e);
        auto* pinch = static_cast<QPinchGesture*>(g->gesture(Qt::PinchGesture));
        if (!pinch)
            return true;
        g->accept(pinch);
        const bool over = pinch->state() == Qt::GestureFinished || pinch->state() == Qt::GestureCanceled;
        if ((pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) &&
            !step(pinch->scaleFactor(), widget->mapFromGlobal(pinch->centerPoint())))
            return true;
        if (over)
            end_gesture();
        return true;
    }
    return Qt_widget_layer::event(e);
}

} // namespace ZARN

#endif
