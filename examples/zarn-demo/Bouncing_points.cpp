// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Bouncing_points.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace zarn_demo {

namespace {

// A bounce between 0 and length is a straight run on the unfolded line, folded back every length: the
// unfolded coordinate s lands at fold(s), moving forward on even laps and backward on odd ones.
double fold(double s, double length)
{
    double u = std::fmod(s, 2 * length);
    if (u < 0)
        u += 2 * length;
    return u <= length ? u : 2 * length - u;
}

// +1 while the body runs the way it started, -1 on the laps back. On a wall it is already the way out, also
// when rounding leaves the body a hair short of the wall it stopped on.
double direction(double s, double v, double length)
{
    const double laps = s / length;
    const double margin = 1e-9;
    const double lap = v >= 0 ? std::floor(laps + margin) : std::ceil(laps - margin) - 1;
    return std::fmod(lap, 2) == 0 ? 1 : -1;
}

// The first time after t at which the unfolded coordinate start + v t is a whole number of lengths.
double next_wall(double start, double v, double length, double t)
{
    if (v == 0)
        return std::numeric_limits<double>::infinity();
    const double laps = (start + v * t) / length;
    // Rounding may leave a body that stopped right on a wall a hair short of it: step past that wall.
    const double margin = 1e-9;
    const double k = v > 0 ? std::floor(laps + margin) + 1 : std::ceil(laps - margin) - 1;
    return (k * length - start) / v;
}

} // namespace

Bouncing_points::Bouncing_points(const QRectF& box, std::vector<Body> bodies) : box_(box), bodies_(std::move(bodies)) {}

Bouncing_points Bouncing_points::sample()
{
    static const Body bodies[] = {
        {{1.0, 2.0}, {2.3, 1.1}},   {{8.5, 1.5}, {-1.4, 2.6}}, {{5.0, 5.0}, {0.9, -3.1}},  {{2.5, 8.0}, {3.2, -0.7}},
        {{7.0, 7.5}, {-2.8, -1.9}}, {{4.0, 1.0}, {-0.6, 1.7}}, {{9.0, 5.5}, {-1.1, -0.4}}, {{3.0, 4.5}, {1.8, 2.2}},
    };
    return Bouncing_points(QRectF(0, 0, 10, 10), std::vector<Body>(std::begin(bodies), std::end(bodies)));
}

QPointF Bouncing_points::position(std::size_t i, double t) const
{
    const Body& b = bodies_[i];
    const double sx = b.start.x() - box_.left() + b.velocity.x() * t;
    const double sy = b.start.y() - box_.top() + b.velocity.y() * t;
    return QPointF(box_.left() + fold(sx, box_.width()), box_.top() + fold(sy, box_.height()));
}

QPointF Bouncing_points::velocity(std::size_t i, double t) const
{
    const Body& b = bodies_[i];
    const double sx = b.start.x() - box_.left() + b.velocity.x() * t;
    const double sy = b.start.y() - box_.top() + b.velocity.y() * t;
    return QPointF(b.velocity.x() * direction(sx, b.velocity.x(), box_.width()),
                   b.velocity.y() * direction(sy, b.velocity.y(), box_.height()));
}

double Bouncing_points::next_bounce(double t) const
{
    double first = std::numeric_limits<double>::infinity();
    for (const Body& b : bodies_) {
        first = std::min(first, next_wall(b.start.x() - box_.left(), b.velocity.x(), box_.width(), t));
        first = std::min(first, next_wall(b.start.y() - box_.top(), b.velocity.y(), box_.height(), t));
    }
    return first;
}

} // namespace zarn_demo
