// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that pans a Qt_widget live with the middle mouse button whatever navigation tool is on, as
// CAD and map programs do. A host attaches it with Qt_widget::attach() beside its own layers.
#ifndef ZARN_IO_QT_WIDGET_MIDDLE_BUTTON_PAN_H
#define ZARN_IO_QT_WIDGET_MIDDLE_BUTTON_PAN_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_tool_support.h>
#include <ZARN/IO/internal/Relay_connections.h>
#include <ZARN/IO/internal/Shifted_picture.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPoint>

namespace ZARN {

/*!
  A ready layer: a drag with the middle button (no Shift, Control or Alt) pans the widget live, whatever
  navigation tool of the standard toolbar is on, or none.

  During the drag the picture already drawn follows the pointer on the screen, the strips it uncovers in
  the background colour, and the scene is not redrawn: a move costs one blit. The cursor is a closed hand. The release moves the window by the
  world distance dragged (Qt_widget::move_center(), which redraws once and emits rangesChanged()), so the
  view history gets one entry per drag, as with the pan tool. A full redraw during the drag (a resize, a
  host's redraw()) is shown shifted too.

  Attach it with Qt_widget::attach(); it overrides no layer handler, but takes the mouse events from the
  widget's relay signals while it is active, since the widget holds events back from ordinary layers while
  a tool is on. Deactivating it during a drag, destroying it or hiding the widget gives the drag up: the
  picture is shown unshifted again and the cursor given back. Host layers still receive the middle-button
  events.
*/
class ZARN_QT3_EXPORT Qt_widget_middle_button_pan : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive layer; it does nothing until attached.
    explicit Qt_widget_middle_button_pan(QObject* parent = nullptr, const char* name = nullptr)
        : Qt_widget_layer(parent, name)
    {
        // A hidden widget gets no release: the drag is dropped, the window stays.
        shifted.given_up = [this] { finish(); };
    }

    /// Whether a middle-button drag is in progress.
    bool is_dragging() const { return pending; }

protected:
    /// Starts following the widget's mouse relay signals.
    void activating() override;
    /// Stops following them and gives a drag in progress up.
    void deactivating() override;

private:
    void pressed(QMouseEvent* e);
    void moved(QMouseEvent* e);
    void released(QMouseEvent* e);
    /// Ends the drag's own state: the cursor goes back.
    void finish();

    /// Pixel position of the grab.
    QPoint first;
    bool pending = false;
    QCursor oldcursor;
    /// Whether oldcursor was the widget's own cursor at the press.
    bool oldcursor_own = false;
    internal::Shifted_picture shifted;
    internal::Relay_connections relays;
};

inline void Qt_widget_middle_button_pan::activating()
{
    relays << connect(widget, &Qt_widget::s_mousePressEvent, this, &Qt_widget_middle_button_pan::pressed)
           << connect(widget, &Qt_widget::s_mouseMoveEvent, this, &Qt_widget_middle_button_pan::moved)
           << connect(widget, &Qt_widget::s_mouseReleaseEvent, this, &Qt_widget_middle_button_pan::released);
}

inline void Qt_widget_middle_button_pan::deactivating()
{
    relays.drop();
    if (!pending)
        return;
    finish();
    shifted.put_back(*widget);
}

inline void Qt_widget_middle_button_pan::pressed(QMouseEvent* e)
{
    if (pending || e->button() != Qt::MiddleButton || !internal::is_pure(e->modifiers()))
        return;
    pending = true;
    first = e->position().toPoint();
    oldcursor_own = internal::save_cursor(*widget, oldcursor);
    shifted.give_back_on_loss(oldcursor, oldcursor_own);
    widget->setCursor(Qt::ClosedHandCursor);
}

inline void Qt_widget_middle_button_pan::moved(QMouseEvent* e)
{
    if (pending)
        shifted.show(*widget, e->position().toPoint() - first);
}

inline void Qt_widget_middle_button_pan::released(QMouseEvent* e)
{
    if (!pending || e->button() != Qt::MiddleButton)
        return;
    finish();
    shifted.end(*widget);
    internal::pan_by_drag(*widget, first, e->position().toPoint());
}

inline void Qt_widget_middle_button_pan::finish()
{
    pending = false;
    internal::give_back_cursor(*widget, oldcursor, oldcursor_own);
}

} // namespace ZARN

#endif
