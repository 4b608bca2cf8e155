// SPDX-License-Identifier: LGPL-3.0-or-later
// The view-history side of a zoom gesture made of steps, a burst of wheel notches or a pinch: one entry for
// the whole gesture. The wheel and pinch layers each hold one.
#ifndef ZARN_IO_INTERNAL_ZOOM_GESTURE_H
#define ZARN_IO_INTERNAL_ZOOM_GESTURE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/internal/History_pause.h>
#include <ZARN/IO/internal/Zoom_about_point.h>

#include <QPointF>
#include <QScopedValueRollback>

namespace ZARN {
namespace internal {

/*!
  One zoom gesture, recorded in the view history once. Each step zooms about a point while the widget's
  histories are paused; end() records the window the steps reached, through Qt_widget::add_to_history().
  A window change that no step made ends the gesture without an entry of its own, since the history has
  recorded that newer window already.
*/
class Zoom_gesture
{
public:
    /// Whether steps have zoomed that the history has not recorded yet.
    bool pending() const { return pending_; }

    /// Zooms \a w by \a ratio about the pixel position \a at (zoom_about_point()), unrecorded; false, with
    /// nothing changed, where that zoom is not made.
    bool step(Qt_widget& w, double ratio, QPointF at)
    {
        const History_pause pause(w);
        const QScopedValueRollback<bool> own(stepping, true);
        if (!zoom_about_point(w, ratio, at))
            return false;
        pending_ = true;
        return true;
    }

    /// Records the pending gesture's window in \a w's histories, once; with \a w null (the widget is gone)
    /// the gesture is only forgotten.
    void end(Qt_widget* w)
    {
        if (!pending_)
            return;
        pending_ = false;
        if (w)
            w->add_to_history();
    }

    /// For every window the widget announces: one that no step made ends the pending gesture unrecorded.
    /// Returns whether it ended one.
    bool window_changed()
    {
        if (stepping || !pending_)
            return false;
        pending_ = false;
        return true;
    }

private:
    bool pending_ = false;
    /// True while a step's own zoom runs.
    bool stepping = false;
};

} // namespace internal
} // namespace ZARN

#endif
