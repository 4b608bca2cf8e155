// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that zooms a Qt_widget with the mouse wheel about the point under the cursor, as maps and
// plotting widgets do. A host attaches it with Qt_widget::attach_navigation().
#ifndef ZARN_IO_QT_WIDGET_WHEEL_ZOOM_H
#define ZARN_IO_QT_WIDGET_WHEEL_ZOOM_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Zoom_gesture.h>

#include <QEvent>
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
  A burst of notches is one gesture for the view history, though: the widget's histories (its
  Qt_widget_history children) record nothing of the single notches, and the gesture's last window is
  recorded once, through Qt_widget::add_to_history(), when no notch has come for pause() milliseconds,
  or earlier when a mouse button or key is pressed on the widget or the pointer leaves it, and when the
  layer is deactivated. Back then returns to the window before the gesture. A history that steps, or
  records a window that other code sets, during the pause records the gesture first (see
  Qt_widget_history): Back never skips it. Destroying the layer forgets the gesture unrecorded, since it
  may happen while its widget is being destroyed and can no longer be asked to record.

  Attach it with Qt_widget::attach_navigation(): it zooms whatever navigation tool of the standard toolbar
  is on, after the host's layers have seen the wheel, except while the zoom-rectangle tool, the pan tool
  or a Qt_widget_middle_button_pan has a drag pending (a first corner set, a point grabbed), which holds a
  position in pixels that a zoom would move. Like every standard layer it cannot be detached: deactivate
  or delete it. Attached with Qt_widget::attach(), it is an ordinary layer, silenced while a tool is on.
  It does nothing while the widget is hidden (its scales are not computed yet), nor once the widget is
  gone.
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

    /// Zooms about the cursor by factor() to the power of the vertical delta in notches, unless a drag is
    /// pending.
    void wheelEvent(QWheelEvent* e) override;
    /// Every event of the widget passes here: presses, keys and leaving the widget end the gesture.
    bool event(QEvent* e) override;

protected:
    /// Records a pending gesture.
    void deactivating() override;

private:
    /// Whether an active standard layer of \a w holds a drag (Qt_widget_layer::is_dragging()): the zoom
    /// rectangle's first corner, the pan tool's or the middle button's grab point. The one question this
    /// layer asks of the other standard layers.
    static bool drag_pending(const Qt_widget& w);
    /// Records the pending gesture's window in the widget's histories, once.
    void end_gesture();

    double zoom_factor = 1.25;
    internal::Zoom_gesture gesture;
    QTimer gesture_end;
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
    if (!w || delta == 0 || !w->isVisible() || drag_pending(*w))
        return;
    // The histories record nothing of the single notches. A receiver of rangesChanged() may delete the
    // widget and this layer: step() says so, and nothing is touched then.
    if (gesture.step(*this, *w, std::pow(zoom_factor, delta / 120.0), e->position()))
        gesture_end.start();
}

inline bool Qt_widget_wheel_zoom::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Leave: end_gesture(); break;
    default: break;
    }
    return Qt_widget_layer::event(e);
}

inline void Qt_widget_wheel_zoom::deactivating()
{
    end_gesture();
}

inline void Qt_widget_wheel_zoom::end_gesture()
{
    gesture_end.stop();
    gesture.end(widget);
}

} // namespace ZARN

#endif
