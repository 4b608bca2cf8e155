// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic view: the library's kinetic main window running the bouncing-points simulation. Its driver
// listens to the control core (the playback buttons), to the kinetic timer (the clock) and to the kinetic
// drawing widget (the picture).
#ifndef ZARN_DEMO_KINETIC_WINDOW_H
#define ZARN_DEMO_KINETIC_WINDOW_H

#include "Bouncing_points.h"

#include <ZARN/Kinetic/IO/Qt_core.h>
#include <ZARN/Kinetic/IO/Qt_timer.h>
#include <ZARN/Kinetic/IO/Qt_widget_2_core.h>
#include <ZARN/Kinetic/IO/Qt_window_2.h>

#include <QtGlobal>

#include <functional>

namespace zarn_demo {

class Demo_views;

/*!
  What the buttons mean here: Play runs forward and Reverse backward until Pause or Stop; Stop also goes
  back to time 0. Play to runs forward and stops exactly at the next bounce; Play through runs through it
  and stops halfway to the bounce after. Faster and Slower double and halve the speed (from 1/8 to 16
  times real time) and leave the run as it is.

  Simulated time is real time times the speed: it is read from a clock (by default a monotonic one,
  QElapsedTimer), not counted in ticks, so a late or slow tick shows the right time. The kinetic timer
  only paces the pictures, one every frame_seconds of real time at most while a run is on; each tick
  advances the time by what the clock measured since the last one and redraws. Every button first brings the time up to
  the moment it was pressed. The listeners are members, so they leave before the window's core and
  widget do.
*/
class Kinetic_window : public ZARN::Kinetic::Qt_window_2
{
    Q_OBJECT

public:
    using Qt_core = ZARN::Kinetic::Qt_core;

    /// Real seconds between two pictures of a run.
    static constexpr double frame_seconds = 0.04;

    /// Nanoseconds since some fixed moment; it never goes back.
    using Clock = std::function<qint64()>;

    /// \a views fills the View menu and must outlive the window. \a clock is the real time a run reads,
    /// a monotonic clock unless given.
    explicit Kinetic_window(Demo_views* views, Clock clock = {});

    double time() const { return t_; }
    bool is_running() const { return running_; }
    /// Simulated seconds per real second.
    double speed() const;
    const Bouncing_points& simulation() const { return points_; }

private:
    struct Core_listener : Qt_core::Listener
    {
        Core_listener(Qt_core* core, Kinetic_window* w) : Qt_core::Listener(core), window(w) {}
        void notify(Notification_kind) override { window->button_pressed(notifier()->last_button_pressed()); }
        Kinetic_window* window;
    };
    struct Timer_listener : ZARN::Kinetic::Qt_timer::Listener
    {
        Timer_listener(ZARN::Kinetic::Qt_timer* timer, Kinetic_window* w)
            : ZARN::Kinetic::Qt_timer::Listener(timer), window(w)
        {
        }
        void notify(Notification_kind) override { window->tick(); }
        Kinetic_window* window;
    };
    struct Picture_listener : ZARN::Kinetic::Qt_widget_2_core::Listener
    {
        Picture_listener(ZARN::Kinetic::Qt_widget_2_core* widget, Kinetic_window* w)
            : ZARN::Kinetic::Qt_widget_2_core::Listener(widget), window(w)
        {
        }
        void notify(Notification_kind) override { window->draw(); }
        Kinetic_window* window;
    };

    void button_pressed(Qt_core::Button button);
    /// Starts a run in \a direction (1 or -1) that stops at \a until (infinity: never).
    void run(int direction, double until);
    void halt();
    /// Moves the time of a run on by the real time since the last advance, times the speed.
    void advance();
    void tick();
    void draw();

    Bouncing_points points_;
    ZARN::Kinetic::Qt_timer timer_;
    double t_ = 0;
    int speed_ = 0;          ///< the speed is 2^speed_
    Clock clock_;
    qint64 advanced_ns_ = 0; ///< the clock's reading that t_ stands for during a run
    int direction_ = 1;
    double until_ = 0; ///< a forward run stops at this time
    bool running_ = false;
    const char* state_ = "Stopped";
    // Last, so that they are built once the rest is, and leave first.
    Core_listener core_listener_;
    Timer_listener timer_listener_;
    Picture_listener picture_listener_;
};

} // namespace zarn_demo

#endif
