// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>

#include <climits>
#include <cmath>

namespace ZARN {
namespace Kinetic {
namespace internal {

namespace {

// A double out of int's range (or NaN) converted to int is undefined behaviour, so clamp before the cast.
int milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    if (!(ms > 0.0)) // also NaN
        return 0;
    if (ms >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(ms);
}

} // namespace

Qt_timer::Qt_timer() : QObject(nullptr), tick_(0), id_(-1)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, SIGNAL(timeout()), this, SLOT(timerDone()));
}

void Qt_timer::run(double time_in_seconds)
{
    start(time_in_seconds, true);
}

void Qt_timer::run_every(double time_in_seconds)
{
    start(time_in_seconds, false);
}

void Qt_timer::start(double time_in_seconds, bool once)
{
    // Qt's precise repeating timer sets each expiry one interval after the one due before, not after the
    // one that fired: the schedule keeps its phase through ticks that run late.
    timer_.setSingleShot(once);
    timer_.start(milliseconds(time_in_seconds));
    id_ = timer_.timerId();
}

void Qt_timer::stop()
{
    timer_.stop();
}

void Qt_timer::clear()
{
    timer_.stop();
    tick_ = 0;
    id_ = -1;
}

void Qt_timer::timerDone()
{
    ++tick_;
    if (listener_)
        listener_->notify(Listener_core::TIMER_FIRED);
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
