// SPDX-License-Identifier: LGPL-3.0-or-later
// An axis-parallel box in the plane, as the drawing widget's box operator takes it.
#ifndef ZARN_BBOX_2_H
#define ZARN_BBOX_2_H

#include <algorithm>

namespace ZARN {

class Bbox_2
{
public:
    Bbox_2() = default;
    Bbox_2(double x_min, double y_min, double x_max, double y_max) : rep{x_min, y_min, x_max, y_max} {}

    double xmin() const { return rep[0]; }
    double ymin() const { return rep[1]; }
    double xmax() const { return rep[2]; }
    double ymax() const { return rep[3]; }

    /// Lower bound along coordinate \a i: 0 is x, 1 is y.
    double min(int i) const { return rep[i]; }
    /// Upper bound along coordinate \a i: 0 is x, 1 is y.
    double max(int i) const { return rep[i + 2]; }

    int dimension() const { return 2; }

    /// The smallest box that contains both.
    Bbox_2 operator+(const Bbox_2& b) const
    {
        return Bbox_2(std::min(xmin(), b.xmin()), std::min(ymin(), b.ymin()),
                      std::max(xmax(), b.xmax()), std::max(ymax(), b.ymax()));
    }

    bool operator==(const Bbox_2& b) const
    {
        return rep[0] == b.rep[0] && rep[1] == b.rep[1] && rep[2] == b.rep[2] && rep[3] == b.rep[3];
    }
    bool operator!=(const Bbox_2& b) const { return !(*this == b); }

private:
    double rep[4] = {0, 0, 0, 0}; // xmin, ymin, xmax, ymax
};

} // namespace ZARN

#endif
