// SPDX-License-Identifier: LGPL-3.0-or-later
// The marker with which a point is drawn.
#ifndef ZARN_POINT_STYLE_H
#define ZARN_POINT_STYLE_H

namespace ZARN {

enum PointStyle { PIXEL = 0, CROSS = 1, PLUS = 2, CIRCLE = 3, DISC = 4, RECT = 5, BOX = 6 };

} // namespace ZARN

#endif
