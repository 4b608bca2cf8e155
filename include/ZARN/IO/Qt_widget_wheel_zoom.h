// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that zooms a Qt_widget with the mouse wheel about the point under the cursor, as maps and
// plotting widgets do. A host attaches it with Qt_widget::attach() beside its own layers.
#ifndef ZARN_IO_QT_WIDGET_WHEEL_ZOOM_H
#define ZARN_IO_QT_WIDGET_WHEEL_ZOOM_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Standard_layers.h>
#include <ZARN/IO/internal/Zoom_gesture.h>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace ZARN {

/*!
  A ready layer that zooms a Qt_widget with the mouse wheel about the point under the cursor.

  One notch of the wheel (120 units of QWheelEvent::angleDelta().y(), away from the user) magnifies by
  factor(), one towards the user shrinks by it; the finer deltas of trackpads and high-resolution wheels
  zoom in proportion (60 units by the square root of the factor). Horizontal deltas are ignored. The world
  point under the cursor stays under it: exactly while both scales are at least one pixel per world unit,
  and within a pixel below that, where the widget keeps its half extents whole world units. A zoom that
  would make a scale zero or infinite, or the window narrower than a double can tell apart, is not made.

  Each notch goes through Qt_widget::zoom(), so the widget redraws and emits rangesChanged() every time.
  A burst of notches is one gesture for the view history, though: while a notch is being applied, the
  widget's histories (its Qt_widget_history children) do not record, and the gesture's last window is
  recorded once, through Qt_widget::add_to_history(), when no notch has come for pause() milliseconds,
  or earlier when a mouse button or key is pressed on the widget or the pointer leaves it, and when the
  layer is deactivated. Back then returns to the window before the gesture. A window change
  made by other code during the pause is recorded as usual and ends the gesture without an entry of its
  own, since the history already holds the newer window; so does destroying the layer, which may happen
  while its widget is being destroyed and can no longer be asked to record.

  It is an ordinary layer that eats no events, attached with attach(), and it zooms whatever navigation
  tool of the standard toolbar is on, except while the zoom-rectangle or pan tool has a drag pending (a
  first corner set, a point grabbed), which holds a position in pixels that a zoom would move. It reaches
  the wheel events two ways, and acts on each event once: while no tool eats events, the widget hands
  them to wheelEvent() in the layer's turn among the ordinary layers; while a tool is on, the widget
  withholds them from ordinary layers, and the layer takes them from the widget's relay signal
  s_wheelEvent() instead, which the widget emits for every wheel event before serving any layer. A layer
  that is inactive or detached zooms on neither way. It does nothing while the widget is hidden (its
  scales are not computed yet).
*/
class ZARN_QT3_EXPORT Qt_widget_wheel_zoom : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// A layer with a factor of 1.25 a notch and a pause of 400 ms; it does nothing until attached.
    explicit Qt_widget_wheel_zoom(QObject* parent = nullptr, const char* name = nullptr);

    /// The magnification of one notch, above 1.
    double factor() const { return zoom_factor; }
    /// Sets the magnification of one notch; values that are not finite or not above 1 are ignored.
    void set_factor(double f)
    {
        if (std::isfinite(f) && f > 1)
            zoom_factor = f;
    }
    /// Milliseconds without a notch after which a gesture is recorded in the history.
    int pause() const { return gesture_end.interval(); }
    /// Sets the pause that ends a gesture, in milliseconds; negative values count as 0, which records
    /// at the next pass of the event loop, so that notches delivered together still make one entry.
    void set_pause(int ms) { gesture_end.setInterval(ms < 0 ? 0 : ms); }
    /// Whether notches have been applied that the history has not recorded yet.
    bool gesture_pending() const { return gesture.pending(); }

    /// Zooms about the cursor by factor() to the power of the vertical delta in notches, unless a tool's
    /// drag is pending.
    void wheelEvent(QWheelEvent* e) override;

protected:
    /// Follows the widget's relay signals, so that the wheel zooms while a navigation tool is on.
    void activating() override;
    /// Records a pending gesture.
    void deactivating() override;

private:
    /// The widget's relay of every wheel event: zooms when the widget withholds it from this layer.
    void relayed_wheel(QWheelEvent* e);
    /// Records the pending gesture's window in the widget's histories, once.
    void end_gesture();
    /// Called for every window the widget announces: one that is not this layer's ends the gesture.
    void ranges_changed();
    /// Called for every event of the widget: presses and leaving end the gesture.
    void widget_event(QEvent* e);
    /// Connects to the widget's signals, once per widget.
    void follow(Qt_widget* w);

    double zoom_factor = 1.25;
    internal::Zoom_gesture gesture;
    QTimer gesture_end;
    /// The widget connected to; a QPointer, since the layer may outlive it.
    QPointer<Qt_widget> followed;
};

inline Qt_widget_wheel_zoom::Qt_widget_wheel_zoom(QObject* parent, const char* name) : Qt_widget_layer(parent, name)
{
    gesture_end.setSingleShot(true);
    gesture_end.setInterval(400);
    connect(&gesture_end, &QTimer::timeout, this, &Qt_widget_wheel_zoom::end_gesture);
}

inline void Qt_widget_wheel_zoom::wheelEvent(QWheelEvent* e)
{
    Qt_widget* w = widget;
    const int delta = e->angleDelta().y();
    if (!w || delta == 0 || !w->isVisible() || internal::Standard_layers::drag_pending(*w))
        return;
    follow(w);

    // The histories record nothing of the single notches.
    if (gesture.step(*w, std::pow(zoom_factor, delta / 120.0), e->position()))
        gesture_end.start();
}

inline void Qt_widget_wheel_zoom::activating()
{
    if (widget)
        follow(widget);
}

inline void Qt_widget_wheel_zoom::deactivating()
{
    end_gesture();
}

inline void Qt_widget_wheel_zoom::relayed_wheel(QWheelEvent* e)
{
    if (widget == followed && internal::Standard_layers::withheld_from(*widget, *this))
        wheelEvent(e);
}

inline void Qt_widget_wheel_zoom::end_gesture()
{
    gesture_end.stop();
    gesture.end(followed);
}

inline void Qt_widget_wheel_zoom::ranges_changed()
{
    if (gesture.window_changed())
        gesture_end.stop();
}

inline void Qt_widget_wheel_zoom::widget_event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Leave: end_gesture(); break;
    default: break;
    }
}

inline void Qt_widget_wheel_zoom::follow(Qt_widget* w)
{
    if (followed == w)
        return;
    end_gesture();
    if (followed)
        disconnect(followed, nullptr, this, nullptr);
    followed = w;
    connect(w, &Qt_widget::rangesChanged, this, &Qt_widget_wheel_zoom::ranges_changed);
    connect(w, &Qt_widget::s_event, this, &Qt_widget_wheel_zoom::widget_event);
    connect(w, &Qt_widget::s_wheelEvent, this, &Qt_widget_wheel_zoom::relayed_wheel);
}

} // namespace ZARN

#endif
