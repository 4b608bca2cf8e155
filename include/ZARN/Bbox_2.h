// SPDX-License-Identifier: LGPL-3.0-or-later
// An axis-parallel box in the plane, as the drawing widget's box operator takes it.
#ifndef ZARN_BBOX_2_H
#define ZARN_BBOX_2_H

#include <algorithm>

namespace ZARN {

/// An axis-parallel box in world units, drawn by the widget's box operator. Nothing checks that the
/// minima are below the maxima; operator+() of such a box gives whatever the comparisons give.
class Bbox_2
{
public:
    /// The box of the single point (0, 0).
    Bbox_2() = default;
    /// Note the order: both minima first, then both maxima (not x range then y range, as
    /// Qt_widget::set_window() takes them).
    Bbox_2(double x_min, double y_min, double x_max, double y_max) : rep{x_min, y_min, x_max, y_max} {}

    double xmin() const { return rep[0]; } ///< Left edge.
    double ymin() const { return rep[1]; } ///< Bottom edge.
    double xmax() const { return rep[2]; } ///< Right edge.
    double ymax() const { return rep[3]; } ///< Top edge.

    /// Lower bound along coordinate \a i: 0 is x, 1 is y.
    double min(int i) const { return rep[i]; }
    /// Upper bound along coordinate \a i: 0 is x, 1 is y.
    double max(int i) const { return rep[i + 2]; }

    /// Always 2, for code written for boxes of any dimension.
    int dimension() const { return 2; }

    /// The smallest box that contains both.
    Bbox_2 operator+(const Bbox_2& b) const
    {
        return Bbox_2(std::min(xmin(), b.xmin()), std::min(ymin(), b.ymin()), std::max(xmax(), b.xmax()),
                      std::max(ymax(), b.ymax()));
    }

    /// Equal when all four bounds are equal (so a NaN bound makes a box unequal to itself).
    bool operator==(const Bbox_2& b) const
    {
        return rep[0] == b.rep[0] && rep[1] == b.rep[1] && rep[2] == b.rep[2] && rep[3] == b.rep[3];
    }
    /// Not operator==().
    bool operator!=(const Bbox_2& b) const { return !(*this == b); }

private:
    double rep[4] = {0, 0, 0, 0}; // xmin, ymin, xmax, ymax
};

} // namespace ZARN

#endif
