// SPDX-License-Identifier: LGPL-3.0-or-later
// A clock for a host's simulation loop on the Qt event loop: run() asks for one tick after a number of
// seconds, run_every() for a tick every so many seconds; each expiry counts the tick and notifies the
// listener.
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
  A clock for a host's simulation loop: run() schedules one tick, run_every() a tick at every interval
  until stop(), clear() or another run; each expiry counts the tick and notifies the listener.

  A driver that calls run() again from its notification ticks at the interval plus whatever the
  notification and the event loop took, so its ticks drift later and later; run_every() keeps them on the
  schedule it started: the n-th tick is due n intervals after the start, and a tick late by less than an
  interval does not delay the next one. Ticks that a busy event loop misses altogether are dropped, not
  delivered in a burst, and the schedule goes on one interval after the late tick.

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

    /*!
      Fires every \a time_in_seconds from now on, the interval converted as run() converts it, until stop(),
      clear() or a run() (which goes back to one expiry). A run_every() while the timer is pending, in
      either mode, replaces it: the schedule starts again now. An interval of 0 fires at every pass of the
      event loop.
    */
    void run_every(double time_in_seconds);

    /// Cancels a pending expiry, of run() or of run_every(); the tick count stays.
    void stop();

    /// Whether an expiry is pending: after run() until it fires, after run_every() until it is stopped.
    bool is_running() const { return timer_.isActive(); }
    /// Whether the last run was run_every() rather than run().
    bool is_repeating() const { return !timer_.isSingleShot(); }

    /// The expiries since construction or the last clear(); read inside the notification it already
    /// counts the present expiry.
    int ticks() const { return tick_; }

    /// Back to the state after construction, the listener kept: the tick count becomes 0 and a pending
    /// expiry is cancelled, so no tick started before the clear is counted after it.
    void clear();

private slots:
    void timerDone();

private:
    /// Starts timer_ for \a time_in_seconds, once or repeating.
    void start(double time_in_seconds, bool once);

    friend class Listener_base<Listener_core>;
    /// Null detaches; the previous listener is not deleted.
    void set_listener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_.get(); }

    Listener::Handle listener_;

protected:
    /// The precise Qt timer behind run() (single-shot) and run_every() (repeating).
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
