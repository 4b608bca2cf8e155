// SPDX-License-Identifier: LGPL-3.0-or-later
// The marker with which a point is drawn.
#ifndef ZARN_POINT_STYLE_H
#define ZARN_POINT_STYLE_H

namespace ZARN {

/// The marker a point is drawn with; Qt_widget keeps one for drawing code (Qt_widget::setPointStyle()).
enum PointStyle {
    PIXEL = 0,  ///< A single pixel.
    CROSS = 1,  ///< A diagonal cross, "x".
    PLUS = 2,   ///< An upright cross, "+".
    CIRCLE = 3, ///< An outlined circle.
    DISC = 4,   ///< A filled circle.
    RECT = 5,   ///< An outlined square.
    BOX = 6     ///< A filled square.
};

} // namespace ZARN

#endif
