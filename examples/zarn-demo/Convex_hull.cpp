// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Convex_hull.h"

#include <algorithm>

namespace zarn_demo {

namespace {

// Positive when o, a, b turn left.
double cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

} // namespace

void Convex_hull::compute(const std::vector<QPointF>& points)
{
    sorted_.assign(points.begin(), points.end());
    const auto lower_left = [](const QPointF& a, const QPointF& b) {
        return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x());
    };
    std::sort(sorted_.begin(), sorted_.end(), lower_left);
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());

    hull_.clear();
    if (sorted_.size() < 3) {
        hull_ = sorted_;
        return;
    }
    // Right chain going up, then left chain coming down; each pops the vertices that do not turn left.
    for (const QPointF& p : sorted_) {
        while (hull_.size() >= 2 && cross(hull_[hull_.size() - 2], hull_.back(), p) <= 0)
            hull_.pop_back();
        hull_.push_back(p);
    }
    const std::size_t right_chain = hull_.size() + 1;
    for (auto it = sorted_.rbegin() + 1; it != sorted_.rend(); ++it) {
        while (hull_.size() >= right_chain && cross(hull_[hull_.size() - 2], hull_.back(), *it) <= 0)
            hull_.pop_back();
        hull_.push_back(*it);
    }
    hull_.pop_back(); // the first vertex again
}

} // namespace zarn_demo
