// SPDX-License-Identifier: LGPL-3.0-or-later
// The world-to-pixel mapping of a drawing widget, taken at one moment, in double: what x_pixel() and
// y_pixel() compute before they truncate. Drawing code that maps many points takes one and reuses it.
#ifndef ZARN_IO_WORLD_MAPPING_H
#define ZARN_IO_WORLD_MAPPING_H

#include <ZARN/IO/Qt_widget.h>

#include <QPointF>

namespace ZARN {

/*!
  A copy of a widget's window corner and scales that maps world coordinates to the widget's pixel
  coordinates without truncating. x(wx) is exactly Qt_widget::x_pixel_exact(wx), and Qt_widget::x_pixel()
  is that value truncated toward zero (likewise for y). The copy does not follow later changes of the
  window: take a new one after a zoom or a pan.
*/
struct World_mapping
{
    double xmin = 0;  ///< World x at pixel column 0.
    double ymax = 0;  ///< World y at pixel row 0.
    double xscal = 1; ///< Pixels per world unit along x.
    double yscal = 1; ///< Pixels per world unit along y.

    /// One pixel per unit, with the world origin at the top-left pixel corner.
    World_mapping() = default;
    /// The present mapping of \a w.
    explicit World_mapping(const Qt_widget& w) : xmin(w.x_min()), ymax(w.y_max()), xscal(w.x_scal()), yscal(w.y_scal())
    {
    }

    /// Pixel column of world x, not truncated.
    double x(double wx) const { return (wx - xmin) * xscal; }
    /// Pixel row of world y, not truncated.
    double y(double wy) const { return -((wy - ymax) * yscal); }
    /// Pixel position of the world point (\a wx, \a wy).
    QPointF operator()(double wx, double wy) const { return QPointF(x(wx), y(wy)); }
    /// World x of pixel column \a px, the inverse of x() (up to rounding).
    double world_x(double px) const { return xmin + px / xscal; }
    /// World y of pixel row \a py, the inverse of y() (up to rounding).
    double world_y(double py) const { return ymax - py / yscal; }
    // The transform of this mapping is Qt_widget::world_to_pixel().
};

} // namespace ZARN

#endif
