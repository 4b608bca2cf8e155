// SPDX-License-Identifier: LGPL-3.0-or-later
// A one-shot clock for a host's simulation loop on the Qt event loop: run() asks for one tick after a
// number of seconds, and the expiry counts the tick and notifies the listener, which may call run() again
// to schedule the next one.
#ifndef ZARN_KINETIC_IO_INTERNAL_QT_TIMER_H
#define ZARN_KINETIC_IO_INTERNAL_QT_TIMER_H

#include <ZARN/IO/zarn_qt3_export.h>
#include <ZARN/Kinetic/Listener.h>

#include <QObject>
#include <QTimer>

namespace ZARN {
namespace Kinetic {
namespace internal {

/*!
  A one-shot clock for a host's simulation loop: run() schedules one tick, and its expiry counts the tick
  and notifies the listener.

  Fires on the thread whose event loop runs it, the GUI thread. The interval is kept to the millisecond
  (a precise Qt timer), so 1.9999 s waits 1999 ms rather than whatever a coarse timer's slack allows.
  The destructor stops a pending expiry and tells the listener nothing.
*/
class ZARN_QT3_EXPORT Qt_timer : public QObject, public Non_ref_counted<Qt_timer>
{
    Q_OBJECT

public:
    /// What a listener of the timer listens to.
    struct Listener_core
    {
        using Notifier = Qt_timer; ///< The notifier a listener is constructed with.
        /// The one kind of notification: an expiry of run(), already counted in ticks().
        enum Notification_kind { TIMER_FIRED = 0 };
    };
    /// The base a host's listener derives from.
    using Listener = Listener_base<Listener_core>;

    /// No parent, no listener, idle, no ticks.
    Qt_timer();

    /*!
      Fires once after \a time_in_seconds, truncated toward zero to whole milliseconds; a run while one is
      pending replaces it. The interval is clamped to 0 to INT_MAX ms (about 24.8 days): negative values
      and NaN fire at the next pass of the event loop, larger values and infinity after INT_MAX ms.
    */
    void run(double time_in_seconds);

    /// The expiries since construction or the last clear(); read inside the notification it already
    /// counts the present expiry.
    int ticks() const { return tick_; }

    /// Back to the state after construction, the listener kept: the tick count becomes 0 and a pending
    /// expiry is cancelled, so no tick started before the clear is counted after it.
    void clear();

private slots:
    void timerDone();

private:
    friend class Listener_base<Listener_core>;
    /// Null detaches; the previous listener is not deleted.
    void set_listener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_.get(); }

    Listener::Handle listener_;

protected:
    /// The single-shot, precise Qt timer behind run().
    QTimer timer_;
    /// The count ticks() answers.
    int tick_;
    /// The identifier of the last start of timer_; -1 before the first run() and after clear().
    int id_;
};

} // namespace internal
} // namespace Kinetic
} // namespace ZARN

#endif
