// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Color.h>

namespace ZARN {

// Defines shared colour constants, each built from its red, green and blue parts in that order,
// with values from 0 to 255.
const Color BLACK(0, 0, 0);
const Color WHITE(255, 255, 255);
const Color GRAY(128, 128, 128);
const Color RED(255, 0, 0);
const Color GREEN(0, 255, 0);
const Color BLUE(0, 0, 255);
const Color YELLOW(255, 255, 0);
const Color ORANGE(255, 170, 0);
const Color PURPLE(128, 0, 128);
const Color VIOLET(255, 0, 255);
const Color DEEPBLUE(10, 0, 100);

} // namespace ZARN
