// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic view's simulation: points moving at constant speed inside a box and bouncing off its walls,
// given in closed form, so that any time (also a negative one, running backwards) is exact and the next
// bounce is known in advance.
#ifndef ZARN_DEMO_BOUNCING_POINTS_H
#define ZARN_DEMO_BOUNCING_POINTS_H

#include <QPointF>
#include <QRectF>

#include <vector>

namespace zarn_demo {

/// Times are in simulation seconds, positions in world units. A point starts inside the box.
class Bouncing_points
{
public:
    struct Body
    {
        QPointF start;    ///< position at time 0
        QPointF velocity; ///< world units per second at time 0
    };

    /// \a box must have a positive width and height; its x runs from left() to right() and its y, upward
    /// in the world, from top() to bottom() (QRectF's names for the smaller and larger y).
    Bouncing_points(const QRectF& box, std::vector<Body> bodies);

    /// Eight points of various speeds in the box 0 .. 10 by 0 .. 10.
    static Bouncing_points sample();

    const QRectF& box() const { return box_; }
    std::size_t size() const { return bodies_.size(); }

    /// Where body \a i is at time \a t.
    QPointF position(std::size_t i, double t) const;
    /// Its velocity at time \a t: the start velocity with each component's sign flipped once per bounce;
    /// at a bounce, the velocity leaving the wall.
    QPointF velocity(std::size_t i, double t) const;
    /// The first time after \a t (strictly) at which some body touches a wall; infinity without motion.
    double next_bounce(double t) const;

private:
    QRectF box_;
    std::vector<Body> bodies_;
};

} // namespace zarn_demo

#endif
