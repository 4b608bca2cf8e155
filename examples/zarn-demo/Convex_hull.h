// SPDX-License-Identifier: LGPL-3.0-or-later
// The convex hull of the sketchpad's points, computed by the demo itself: the library draws, it does not
// compute geometry.
#ifndef ZARN_DEMO_CONVEX_HULL_H
#define ZARN_DEMO_CONVEX_HULL_H

#include <QPointF>

#include <vector>

namespace zarn_demo {

/*!
  Keeps the hull of a changing point set, reusing its buffers, so that recomputing it on every step of a
  drag allocates nothing once the set has stopped growing.

  The hull is the monotone chain of the points: its vertices counterclockwise from the lowest-leftmost,
  without repeated or collinear vertices. Fewer than three distinct points give the distinct points
  themselves (none, one, or the two ends of a segment), as do collinear points (the two ends).
*/
class Convex_hull
{
public:
    /// Replaces the hull by the hull of \a points.
    void compute(const std::vector<QPointF>& points);
    const std::vector<QPointF>& vertices() const { return hull_; }

private:
    std::vector<QPointF> sorted_;
    std::vector<QPointF> hull_;
};

} // namespace zarn_demo

#endif
