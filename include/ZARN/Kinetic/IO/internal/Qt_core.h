// SPDX-License-Identifier: LGPL-3.0-or-later
// The control core of a kinetic simulation: the kinetic main window's playback buttons land here. Each
// press is logged, recorded as the mode and announced to the host's simulation driver, which decides what
// the mode means and reads it back with last_button_pressed().
#ifndef ZARN_KINETIC_IO_INTERNAL_QT_CORE_H
#define ZARN_KINETIC_IO_INTERNAL_QT_CORE_H

#include <ZARN/IO/zarn_qt3_export.h>
#include <ZARN/Kinetic/Listener.h>

#include <QObject>

namespace ZARN {
namespace Kinetic {
namespace internal {

/*!
  The control core of a kinetic simulation: records the last playback button pressed as the mode and
  tells the listener, the host's driver, which gives the mode its meaning.

  No speed, time or transition rules of its own: any button may follow any other, and pressing the same
  button again logs and notifies again. With the log at SOME or LOTS every slot writes its line to the
  log's stream and flushes it, before the mode changes; the listener is notified after, so it reads the
  new mode. The destructor tells the listener nothing.
*/
class ZARN_QT3_EXPORT Qt_core : public QObject, public Non_ref_counted<Qt_core>
{
    Q_OBJECT

public:
    /// What a listener of the core listens to.
    struct Listener_core
    {
        using Notifier = Qt_core; ///< The notifier a listener is constructed with.
        /// The one kind of notification: a button was pressed; read the mode with last_button_pressed().
        enum Notification_kind { MODE_CHANGED = 0 };
    };
    /// The base a host's listener derives from.
    using Listener = Listener_base<Listener_core>;

    /// The mode: the last button pressed.
    enum Button { RUN = 0, STOP = 1, RUN_TO = 2, RUN_THROUGH = 3, REVERSE = 4, PAUSE = 5, FASTER = 6, SLOWER = 7 };

    /// No parent, no listener, mode STOP.
    Qt_core();

    /// The mode: STOP until the first press.
    Button last_button_pressed() const { return mode_; }

public slots:
    /// "Play": logs "Play button pushed.", mode RUN, notifies.
    void play_button();
    /// "Pause": logs "Pause button pushed.", mode PAUSE, notifies.
    void pause_button();
    /// "Stop": logs "Stop button pushed.", mode STOP, notifies.
    void stop_button();
    /// "Play to": logs "Play_to button pushed.", mode RUN_TO, notifies.
    void play_to_button();
    /// "Play through": logs "Play through button pushed.", mode RUN_THROUGH, notifies.
    void play_through_button();
    /// "Reverse": logs "Reverse button pushed.", mode REVERSE, notifies.
    void reverse_button();
    /// "Faster": logs "Faster button pushed.", mode FASTER, notifies.
    void faster_button();
    /// "Slower": logs "Slower button pushed.", mode SLOWER, notifies.
    void slower_button();

private:
    friend class Listener_base<Listener_core>;
    /// Null detaches; the previous listener is not deleted.
    void set_listener(Listener* listener) { listener_ = listener; }
    Listener* listener() const { return listener_.get(); }

    /// What every slot does: log \a message, store \a mode, notify.
    void press(Button mode, const char* message);

    Listener::Handle listener_;

protected:
    /// The mode last_button_pressed() answers; a subclass may read it directly.
    Button mode_;
};

} // namespace internal
} // namespace Kinetic
} // namespace ZARN

#endif
