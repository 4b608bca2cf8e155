// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Kinetic_window.h"

#include "Demo_views.h"
#include "Print_preview.h"

#include <ZARN/Color.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace zarn_demo {

namespace {

// Plays the bouncing-points simulation. A button press reaches button_pressed(), which first
// brings t_ up to date with advance() and then starts, redirects or halts the run. While a run is
// on, the timer calls tick(), which advances t_ again and asks for a redraw, and the redraw leads
// to draw(), which computes the picture from t_. Code that changes direction_, speed_ or until_
// during a run must call advance() first, since that applies their current values to the real time
// elapsed since advanced_ns_.
constexpr double no_end = std::numeric_limits<double>::infinity();
// Exponents of two: the speed stays between 2^-3 = 1/8 and 2^4 = 16, and the shifts in draw() stay
// small.
constexpr int slowest = -3, fastest = 4;

const QColor body_colours[] = {
    {220, 50, 47}, {38, 139, 210}, {133, 153, 0},   {211, 54, 130},
    {203, 75, 22}, {42, 161, 152}, {108, 113, 196}, {181, 137, 0},
};

Kinetic_window::Clock monotonic_clock()
{
    // The lambda keeps its own copy of the started timer, so its readings count from this moment
    // and outlive the function.
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.nsecsElapsed(); };
}

} // namespace

Kinetic_window::Kinetic_window(Demo_views* views, Clock clock)
    // A unit of margin around the box, so that a body on a wall is not cut by the widget's edge.
    : Qt_window_2(-1, 11, -1, 11),
      points_(Bouncing_points::sample()),
      clock_(clock ? std::move(clock) : monotonic_clock()),
      core_listener_(button_handler(), this),
      timer_listener_(&timer_, this),
      picture_listener_(widget(), this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("zarn-demo: kinetic simulation"));
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add_print_preview(file, widget());
    file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
    menuBar()->addMenu(views->make_menu(this));
    menuBar()->addMenu(views->make_help_menu(this));
    resize(760, 820);
    widget()->redraw();
}

double Kinetic_window::speed() const
{
    return std::ldexp(1.0, speed_);
}

void Kinetic_window::button_pressed(Qt_core::Button button)
{
    // What the run showed up to now counts at the speed and in the direction it had.
    advance();
    switch (button) {
    case Qt_core::RUN:
        state_ = "Playing";
        run(1, no_end);
        break;
    case Qt_core::REVERSE:
        state_ = "Reversing";
        run(-1, no_end);
        break;
    case Qt_core::PAUSE:
        state_ = "Paused";
        halt();
        break;
    case Qt_core::STOP:
        state_ = "Stopped";
        halt();
        // The advance() above has already used up the elapsed time, so nothing is added to this 0
        // before the next run.
        t_ = 0;
        break;
    case Qt_core::RUN_TO:
        state_ = "Playing to the next bounce";
        run(1, points_.next_bounce(t_));
        break;
    case Qt_core::RUN_THROUGH: {
        state_ = "Playing through the next bounce";
        const double bounce = points_.next_bounce(t_);
        // Halfway between two bounces: with the next ones at 2 s and 3 s, the run stops at 2.5 s.
        run(1, (bounce + points_.next_bounce(bounce)) / 2);
        break;
    }
    case Qt_core::FASTER: speed_ = std::min(speed_ + 1, fastest); break;
    case Qt_core::SLOWER: speed_ = std::max(speed_ - 1, slowest); break;
    }
    widget()->redraw();
}

void Kinetic_window::run(int direction, double until)
{
    direction_ = direction;
    until_ = until;
    // A run already on keeps its timer and its advanced_ns_, which button_pressed() has just
    // refreshed; only the direction and the end change. A run begun from rest takes a new reading,
    // so that the time spent paused is not counted.
    if (!running_) {
        running_ = true;
        advanced_ns_ = clock_();
        // On a schedule rather than chained from tick to tick, so that the pictures keep their pace.
        timer_.run_every(frame_seconds);
    }
}

void Kinetic_window::halt()
{
    running_ = false;
    timer_.clear();
}

void Kinetic_window::advance()
{
    if (!running_)
        return;
    const qint64 now = clock_();
    // At speed_ 1, a forward step of 40 ms adds 1 * 2 * 40000000 * 1e-9 = 0.08 s of simulated
    // time.
    t_ += direction_ * speed() * double(now - advanced_ns_) * 1e-9;
    advanced_ns_ = now;
    // A tick can come after until_ has passed, so t_ is set back to it exactly. A backward run is
    // not tested against until_. When a button press ends the run here, the button's own case
    // still follows and may start another.
    if (direction_ > 0 && t_ >= until_) {
        t_ = until_;
        running_ = false;
        timer_.stop();
        state_ = "Paused";
    }
}

void Kinetic_window::tick()
{
    if (!running_)
        return;
    advance();
    widget()->redraw();
}

void Kinetic_window::draw()
{
    auto& w = *widget();
    QPainter& p = w.get_painter();
    const auto at = [&w](const QPointF& v) { return QPointF(w.x_pixel(v.x()), w.y_pixel(v.y())); };

    const QRectF& box = points_.box();
    w.setLineWidth(2);
    w << ZARN::GRAY;
    p.drawRect(QRectF(at(QPointF(box.left(), box.bottom())), at(QPointF(box.right(), box.top()))));

    w.setLineWidth(2);
    for (std::size_t i = 0; i < points_.size(); ++i) {
        // The colours repeat after the eighth body: i = 8 takes the first one again.
        const QColor& c = body_colours[i % std::size(body_colours)];
        const QPointF pos = points_.position(i, t_);
        // Where the body will be in a quarter of a second, whichever way the run goes.
        const QPointF ahead = pos + 0.25 * points_.velocity(i, t_);
        w.setColor(c);
        p.drawLine(at(pos), at(ahead));
        w.setFillColor(c);
        p.drawEllipse(at(pos), 7, 7);
        noFill(w);
    }

    w << ZARN::BLACK;
    // Two forms, because a shift by a negative count is undefined: speed_ 3 reads x8 and speed_ -2
    // reads x1/4.
    const QString speed =
        speed_ >= 0 ? QStringLiteral("x%1").arg(1 << speed_) : QStringLiteral("x1/%1").arg(1 << -speed_);
    p.drawText(QPointF(12, 22),
               QStringLiteral("t = %1 s    speed %2    %3").arg(t_, 0, 'f', 2).arg(speed, QString::fromLatin1(state_)));
}

} // namespace zarn_demo
