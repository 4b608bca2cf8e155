// SPDX-License-Identifier: LGPL-3.0-or-later
// A zoom of a Qt_widget that keeps the world point under a pixel position where it is: the step of a
// Zoom_gesture.
#ifndef ZARN_IO_INTERNAL_ZOOM_ABOUT_POINT_H
#define ZARN_IO_INTERNAL_ZOOM_ABOUT_POINT_H

#include <ZARN/IO/Qt_widget.h>

#include <QPointF>

#include <cmath>

namespace ZARN {
namespace internal {

/*!
  Multiplies both scales of \a w by \a ratio through Qt_widget::zoom(), keeping the world point at the
  pixel position \a at under it: exactly while both scales are at least one pixel per world unit, within a
  pixel below that, where the widget keeps its half extents whole world units. Returns false, and changes
  nothing, when the widget is hidden (its scales are not computed yet) or when the zoom would make a scale
  zero or infinite, or the window narrower than a double can tell apart.
*/
inline bool zoom_about_point(Qt_widget& w, double ratio, QPointF at)
{
    if (!w.isVisible())
        return false;
    const double xs = w.x_scal() * ratio;
    const double ys = w.y_scal() * ratio;
    if (!(std::isfinite(xs) && std::isfinite(ys) && xs > 0 && ys > 0))
        return false;
    // The world point at the position, from the continuous position: x_real() would round it to whole
    // world units below one pixel per unit.
    const double wx = w.x_min() + at.x() / w.x_scal();
    const double wy = w.y_max() - at.y() / w.y_scal();
    // The centre that keeps it there at the new scales.
    const double cx = wx + (w.width() * 0.5 - at.x()) / xs;
    const double cy = wy + (at.y() - w.height() * 0.5) / ys;
    const double hx = w.width() * 0.5 / xs;
    const double hy = w.height() * 0.5 / ys;
    if (!(cx - hx < cx + hx && cy - hy < cy + hy) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;
    w.zoom(ratio, cx, cy);
    return true;
}

} // namespace internal
} // namespace ZARN

#endif
