// SPDX-License-Identifier: LGPL-3.0-or-later
// The view-history side of a zoom gesture made of steps, a burst of wheel notches or a pinch: one entry for
// the whole gesture. The wheel and pinch layers each hold one.
#ifndef ZARN_IO_INTERNAL_ZOOM_GESTURE_H
#define ZARN_IO_INTERNAL_ZOOM_GESTURE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/internal/History_pause.h>
#include <ZARN/IO/internal/Zoom_about_point.h>

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

namespace ZARN {
namespace internal {

/*!
  One zoom gesture, recorded in the view history once. Each step zooms about a point while the widget's
  histories are paused; end() records the window the steps reached, through Qt_widget::add_to_history().
  Until then the gesture waits in the widget's histories (its Qt_widget_history children), which record it
  before anything else they do: a step back or forward, or a newer window that other code sets. A history
  that records it, or forgets it in clear(), ends it there.
*/
class Zoom_gesture
{
public:
    Zoom_gesture() = default;
    /// Leaves the histories unrecorded: the widget may be going, and can no longer be asked to record.
    ~Zoom_gesture() { forget(); }
    Zoom_gesture(const Zoom_gesture&) = delete;
    Zoom_gesture& operator=(const Zoom_gesture&) = delete;

    /// Whether steps have zoomed that no history has recorded yet.
    bool pending() const { return pending_; }

    /// Zooms \a w by \a ratio about the pixel position \a at (zoom_about_point()), unrecorded. False, with
    /// nothing changed, where that zoom is not made; false too when a receiver of rangesChanged() deleted
    /// \a owner, the object that holds this gesture, or \a w: neither may be touched then.
    bool step(QObject& owner, Qt_widget& w, double ratio, QPointF at)
    {
        const QPointer<QObject> owner_alive(&owner);
        const QPointer<Qt_widget> alive(&w);
        {
            const History_pause pause(w);
            if (!zoom_about_point(w, ratio, at))
                return false;
        }
        if (!owner_alive || !alive)
            return false;
        window.save(w);
        if (!pending_) {
            pending_ = true;
            for (Qt_widget_history* h : w.findChildren<Qt_widget_history*>(Qt::FindDirectChildrenOnly)) {
                h->unrecorded.append(this);
                waiting.append(h);
            }
        }
        return true;
    }

    /// Records the pending gesture's window in \a w's histories, once; with \a w null (the widget is gone)
    /// the gesture is only forgotten.
    void end(Qt_widget* w)
    {
        if (!pending_)
            return;
        forget();
        if (w)
            w->add_to_history();
    }

private:
    friend class ZARN::Qt_widget_history;

    /// \a h has recorded the gesture's window, or forgotten it; the gesture ends when no history waits.
    void recorded_by(Qt_widget_history* h)
    {
        waiting.removeIf([h](const QPointer<Qt_widget_history>& p) { return !p || p == h; });
        if (waiting.isEmpty())
            pending_ = false;
    }
    /// Ends the gesture unrecorded, out of every history it waits in.
    void forget()
    {
        pending_ = false;
        for (const QPointer<Qt_widget_history>& h : waiting)
            if (h)
                h->unrecorded.removeAll(this);
        waiting.clear();
    }

    bool pending_ = false;
    /// The window the last step reached.
    History_atom window;
    /// The histories that have not recorded it yet.
    QList<QPointer<Qt_widget_history>> waiting;
};

} // namespace internal
} // namespace ZARN

#endif
