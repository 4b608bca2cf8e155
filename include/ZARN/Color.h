// SPDX-License-Identifier: LGPL-3.0-or-later
// An RGBA colour of the geometry family, and the named colours the widgets draw with.
#ifndef ZARN_COLOR_H
#define ZARN_COLOR_H

#include <ZARN/zarn_export.h>

namespace ZARN {

/// Four 8-bit components; alpha is carried along but the widgets never pass it on to Qt.
class Color
{
public:
    /// Opaque black.
    constexpr Color() = default;
    constexpr Color(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha = 255)
        : _red(red), _green(green), _blue(blue), _alpha(alpha)
    {
    }

    constexpr unsigned char r() const { return _red; }
    constexpr unsigned char g() const { return _green; }
    constexpr unsigned char b() const { return _blue; }

    constexpr unsigned char red() const { return _red; }
    constexpr unsigned char green() const { return _green; }
    constexpr unsigned char blue() const { return _blue; }
    constexpr unsigned char alpha() const { return _alpha; }

    void set_alpha(unsigned char a) { _alpha = a; }

    constexpr bool operator==(const Color& c) const
    {
        return _red == c._red && _green == c._green && _blue == c._blue && _alpha == c._alpha;
    }
    constexpr bool operator!=(const Color& c) const { return !(*this == c); }

private:
    unsigned char _red = 0;
    unsigned char _green = 0;
    unsigned char _blue = 0;
    unsigned char _alpha = 255;
};

ZARN_EXPORT extern const Color BLACK;
ZARN_EXPORT extern const Color WHITE;
/// A neutral mid gray (128, 128, 128).
ZARN_EXPORT extern const Color GRAY;
ZARN_EXPORT extern const Color RED;
/// Pure green (0, 255, 0), the same red, green and blue as Qt::green.
ZARN_EXPORT extern const Color GREEN;
ZARN_EXPORT extern const Color BLUE;
ZARN_EXPORT extern const Color YELLOW;
ZARN_EXPORT extern const Color ORANGE;
ZARN_EXPORT extern const Color PURPLE;
ZARN_EXPORT extern const Color VIOLET;
ZARN_EXPORT extern const Color DEEPBLUE;

} // namespace ZARN

#endif
