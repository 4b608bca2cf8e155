// SPDX-License-Identifier: LGPL-3.0-or-later
// The drawing widget of a kinetic simulation: a Qt_widget whose whole picture is drawn by one listener,
// the host's simulation driver, whenever the widget redraws. The kinetic main window holds one.
#ifndef ZARN_KINETIC_IO_INTERNAL_QT_WIDGET_2_CORE_H
#define ZARN_KINETIC_IO_INTERNAL_QT_WIDGET_2_CORE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/zarn_qt3_export.h>
#include <ZARN/Kinetic/Listener.h>

class QMainWindow;

namespace ZARN {
namespace Kinetic {
namespace internal {

/*!
  The drawing widget of a kinetic simulation: a Qt_widget whose whole picture the listener, the host's
  driver, draws on each redraw.

  Every path of the Qt_widget that redraws the whole widget (window changes, zoom, the navigation tools,
  the view history, resizes, the redraw() slot) ends in redraw() here, which clears the picture and asks
  the listener to draw it with the widget's drawing operations. It draws even while the widget is hidden
  and emits none of redraw_on_back(), custom_redraw() and redraw_on_front(). Of the attached layers only
  the navigation tools of the toolbar (the standard layers) draw, after the listener, so that a pending
  zoom rectangle or pan line stays in sight while a simulation redraws on its timer; the host's layers
  do not draw, and every layer still receives its events.

  Printing (print_to_ps()) and picture export (export_picture(), render_picture()) ask the listener the
  same way, with get_painter() answering the page's or the file's painter, so they show what the screen
  shows. They leave the off-screen picture alone, and with it what picture_is_current() answers.
*/
class ZARN_QT3_EXPORT Qt_widget_2_core : public Qt_widget, public Non_ref_counted<Qt_widget_2_core>
{
    Q_OBJECT

public:
    /// What a listener of the widget listens to.
    struct Listener_core
    {
        using Notifier = Qt_widget_2_core; ///< The notifier a listener is constructed with.
        /// The one kind of notification: draw the whole picture now, through the widget.
        enum Notification_kind { PICTURE_REQUESTED = 0 };
    };
    /// The base a host's listener derives from.
    using Listener = Listener_base<Listener_core>;

    /// A widget of \a parent, with no name and no listener.
    explicit Qt_widget_2_core(QMainWindow* parent);

    /// Clears the picture, lets the listener draw it and refreshes the screen unless the caller holds a
    /// lock, in which case the picture reaches the screen at the caller's last unlock(). Called while the
    /// listener draws, or from another thread, it warns and does nothing, as Qt_widget::redraw() does; an
    /// exception from the listener goes on to the caller and leaves no lock behind.
    void redraw() override;

    /// False while the listener draws (and before the first redraw), true once the picture is finished.
    bool picture_is_current() const { return is_drawn_; }
    /// Sets what picture_is_current() answers; a driver that knows its picture is stale marks it so.
    void set_picture_is_current(bool current) { is_drawn_ = current; }

private:
    friend class Listener_base<Listener_core>;
    /// Null detaches; the previous listener is not deleted.
    void set_listener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_.get(); }

    /// The picture is the listener's; with \a with_tools the navigation tools draw their overlays over it.
    bool draw_picture(bool with_tools) override;

    Listener::Handle listener_;

protected:
    /// What picture_is_current() answers.
    bool is_drawn_ = false;
};

} // namespace internal
} // namespace Kinetic
} // namespace ZARN

#endif
