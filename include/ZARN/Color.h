// SPDX-License-Identifier: LGPL-3.0-or-later
// An RGBA colour of the geometry family, and the named colours the widgets draw with.
#ifndef ZARN_COLOR_H
#define ZARN_COLOR_H

#include <ZARN/zarn_export.h>

namespace ZARN {

/// An RGBA colour of four 8-bit components. Alpha is carried along, but the widgets never pass it on
/// to Qt.
class Color
{
public:
    /// Opaque black.
    constexpr Color() = default;
    /// A colour of the given components, 0 to 255 each; opaque unless \a alpha says otherwise.
    constexpr Color(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha = 255)
        : _red(red), _green(green), _blue(blue), _alpha(alpha)
    {
    }

    constexpr unsigned char r() const { return _red; }   ///< Red, as red().
    constexpr unsigned char g() const { return _green; } ///< Green, as green().
    constexpr unsigned char b() const { return _blue; }  ///< Blue, as blue().

    constexpr unsigned char red() const { return _red; }     ///< Red, 0 to 255.
    constexpr unsigned char green() const { return _green; } ///< Green, 0 to 255.
    constexpr unsigned char blue() const { return _blue; }   ///< Blue, 0 to 255.
    constexpr unsigned char alpha() const { return _alpha; } ///< Opacity, 0 to 255; 255 is opaque.

    /// Changes the opacity only.
    void set_alpha(unsigned char a) { _alpha = a; }

    /// Equal when all four components are, alpha included.
    constexpr bool operator==(const Color& c) const
    {
        return _red == c._red && _green == c._green && _blue == c._blue && _alpha == c._alpha;
    }
    /// Not operator==().
    constexpr bool operator!=(const Color& c) const { return !(*this == c); }

private:
    unsigned char _red = 0;
    unsigned char _green = 0;
    unsigned char _blue = 0;
    unsigned char _alpha = 255;
};

/// (0, 0, 0).
ZARN_EXPORT extern const Color BLACK;
/// (255, 255, 255).
ZARN_EXPORT extern const Color WHITE;
/// A neutral mid gray (128, 128, 128).
ZARN_EXPORT extern const Color GRAY;
/// (255, 0, 0).
ZARN_EXPORT extern const Color RED;
/// Pure green (0, 255, 0), the same red, green and blue as Qt::green.
ZARN_EXPORT extern const Color GREEN;
/// (0, 0, 255).
ZARN_EXPORT extern const Color BLUE;
/// (255, 255, 0).
ZARN_EXPORT extern const Color YELLOW;
/// (255, 170, 0).
ZARN_EXPORT extern const Color ORANGE;
/// (128, 0, 128).
ZARN_EXPORT extern const Color PURPLE;
/// (255, 0, 255), a magenta.
ZARN_EXPORT extern const Color VIOLET;
/// (10, 0, 100), a dark navy.
ZARN_EXPORT extern const Color DEEPBLUE;

} // namespace ZARN

#endif
