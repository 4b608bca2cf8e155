// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that pans a Qt_widget live with the middle mouse button whatever navigation tool is on, as
// CAD and map programs do. A host attaches it with Qt_widget::attach_navigation().
#ifndef ZARN_IO_QT_WIDGET_MIDDLE_BUTTON_PAN_H
#define ZARN_IO_QT_WIDGET_MIDDLE_BUTTON_PAN_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_tool_support.h>
#include <ZARN/IO/internal/Shifted_picture.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPoint>

namespace ZARN {

/*!
  A ready layer: a drag with the middle button (no Shift, Control or Alt) pans the widget live, whatever
  navigation tool of the standard toolbar is on, or none.

  During the drag the picture already drawn follows the pointer on the screen, the strips it uncovers in
  the background colour, and the scene is not redrawn: a move costs one blit. The cursor is a closed hand.
  The release moves the window by the world distance dragged (Qt_widget::move_center(), which redraws once
  and emits rangesChanged()), so the view history gets one entry per drag, as with the pan tool. A full
  redraw during the drag (a resize, a host's redraw()) is shown shifted too. While the drag lasts a
  Qt_widget_wheel_zoom does not zoom, as during the pan tool's drag.

  Attach it with Qt_widget::attach_navigation(): it then sees the middle button after the host's layers,
  which receive the middle-button events as well, and whatever tool is on. Like every standard layer it
  cannot be detached: deactivate or delete it. Deactivating it during a drag, destroying it or hiding the
  widget gives the drag up: the picture is shown unshifted again and the cursor given back. One that
  outlives its widget touches nothing of it.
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
    bool is_dragging() const override { return pending; }

    /// A plain middle press grabs the pressed point and shows the closed hand.
    void mousePressEvent(QMouseEvent* e) override;
    /// During a drag, shows the picture moved by the drag.
    void mouseMoveEvent(QMouseEvent* e) override;
    /// The middle release ends the drag and moves the window.
    void mouseReleaseEvent(QMouseEvent* e) override;

protected:
    /// Gives a drag in progress up.
    void deactivating() override;

private:
    /// Ends the drag's own state: the cursor goes back.
    void finish();

    /// Pixel position of the grab.
    QPoint first;
    bool pending = false;
    QCursor oldcursor;
    /// Whether oldcursor was the widget's own cursor at the press.
    bool oldcursor_own = false;
    internal::Shifted_picture shifted;
};

inline void Qt_widget_middle_button_pan::deactivating()
{
    if (!pending || !widget) {
        pending = false;
        return;
    }
    finish();
    shifted.put_back(*widget);
}

inline void Qt_widget_middle_button_pan::mousePressEvent(QMouseEvent* e)
{
    if (!widget || pending || e->button() != Qt::MiddleButton || !internal::is_pure(e->modifiers()))
        return;
    pending = true;
    first = e->position().toPoint();
    oldcursor_own = internal::save_cursor(*widget, oldcursor);
    shifted.give_back_on_loss(oldcursor, oldcursor_own);
    widget->setCursor(Qt::ClosedHandCursor);
}

inline void Qt_widget_middle_button_pan::mouseMoveEvent(QMouseEvent* e)
{
    if (pending && widget)
        shifted.show(*widget, e->position().toPoint() - first);
}

inline void Qt_widget_middle_button_pan::mouseReleaseEvent(QMouseEvent* e)
{
    if (!pending || !widget || e->button() != Qt::MiddleButton)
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
