// SPDX-License-Identifier: LGPL-3.0-or-later
// The Cartesian kernel: points, vectors and directions of space as three plain coordinates of the field
// type FT, and the names of the plane's types (ZARN/Geometry_2.h). The viewers instantiate it with double.
#ifndef ZARN_SIMPLE_CARTESIAN_H
#define ZARN_SIMPLE_CARTESIAN_H

namespace ZARN {

template <class K>
class Point_3;
template <class K>
class Vector_3;
template <class K>
class Direction_3;
template <class K>
class Aff_transformation_3;
template <class K>
class Point_2;
template <class K>
class Segment_2;
template <class K>
class Line_2;
template <class K>
class Ray_2;
template <class K>
class Triangle_2;
template <class K>
class Circle_2;
template <class K>
class Iso_rectangle_2;
template <class K>
class Polygon_2;

/// The kernel: names the field type and the geometric types built on it.
template <class FT_>
struct Simple_cartesian
{
    using FT = FT_;                                          ///< The field type of coordinates.
    using RT = FT_;                                          ///< The ring type; the same as FT in a Cartesian kernel.
    using Point_3 = ZARN::Point_3<Simple_cartesian>;         ///< Points of the kernel.
    using Vector_3 = ZARN::Vector_3<Simple_cartesian>;       ///< Vectors of the kernel.
    using Direction_3 = ZARN::Direction_3<Simple_cartesian>; ///< Directions of the kernel.
    using Aff_transformation_3 = ZARN::Aff_transformation_3<Simple_cartesian>; ///< Transformations of the kernel.
    /// \name The plane's types, defined in ZARN/Geometry_2.h
    ///@{
    using Point_2 = ZARN::Point_2<Simple_cartesian>;                 ///< Points of the plane.
    using Segment_2 = ZARN::Segment_2<Simple_cartesian>;             ///< Segments.
    using Line_2 = ZARN::Line_2<Simple_cartesian>;                   ///< Infinite lines.
    using Ray_2 = ZARN::Ray_2<Simple_cartesian>;                     ///< Half-lines.
    using Triangle_2 = ZARN::Triangle_2<Simple_cartesian>;           ///< Triangles.
    using Circle_2 = ZARN::Circle_2<Simple_cartesian>;               ///< Circles.
    using Iso_rectangle_2 = ZARN::Iso_rectangle_2<Simple_cartesian>; ///< Axis-parallel rectangles.
    using Polygon_2 = ZARN::Polygon_2<Simple_cartesian>;             ///< Polygons.
    ///@}
};

/// A point of space, in world units.
template <class K>
class Point_3
{
public:
    using FT = typename K::FT; ///< The coordinate type.

    /// The origin.
    Point_3() = default;
    /// The point (\a x, \a y, \a z).
    Point_3(const FT& x, const FT& y, const FT& z) : c{x, y, z} {}

    FT x() const { return c[0]; } ///< The x coordinate.
    FT y() const { return c[1]; } ///< The y coordinate.
    FT z() const { return c[2]; } ///< The z coordinate.

    /// Coordinate \a i: 0 is x, 1 is y, 2 is z; \a i must be in 0..2.
    FT cartesian(int i) const { return c[i]; }

    /// Equal when all three coordinates are equal, exactly.
    bool operator==(const Point_3& p) const { return c[0] == p.c[0] && c[1] == p.c[1] && c[2] == p.c[2]; }
    /// Not operator==().
    bool operator!=(const Point_3& p) const { return !(*this == p); }

private:
    FT c[3] = {FT(0), FT(0), FT(0)};
};

/// A displacement; transformations apply their linear part only, never their translation.
template <class K>
class Vector_3
{
public:
    using FT = typename K::FT; ///< The coordinate type.

    /// The null vector.
    Vector_3() = default;
    /// The vector (\a x, \a y, \a z).
    Vector_3(const FT& x, const FT& y, const FT& z) : c{x, y, z} {}

    FT x() const { return c[0]; } ///< The x coordinate.
    FT y() const { return c[1]; } ///< The y coordinate.
    FT z() const { return c[2]; } ///< The z coordinate.

    /// Coordinate \a i: 0 is x, 1 is y, 2 is z; \a i must be in 0..2.
    FT cartesian(int i) const { return c[i]; }

    /// Equal when all three coordinates are equal, exactly.
    bool operator==(const Vector_3& v) const { return c[0] == v.c[0] && c[1] == v.c[1] && c[2] == v.c[2]; }
    /// Not operator==().
    bool operator!=(const Vector_3& v) const { return !(*this == v); }

private:
    FT c[3] = {FT(0), FT(0), FT(0)};
};

/// A direction, stored as the (not normalised) vector it was made from; equality compares those
/// coordinates, so (1, 0, 0) and (2, 0, 0) differ.
template <class K>
class Direction_3
{
public:
    using FT = typename K::FT; ///< The coordinate type.

    /// The degenerate direction (0, 0, 0); it points nowhere.
    Direction_3() = default;
    /// The direction of the vector (\a x, \a y, \a z), kept as given.
    Direction_3(const FT& x, const FT& y, const FT& z) : c{x, y, z} {}

    FT x() const { return c[0]; }  ///< The stored x coordinate.
    FT y() const { return c[1]; }  ///< The stored y coordinate.
    FT z() const { return c[2]; }  ///< The stored z coordinate.
    FT dx() const { return c[0]; } ///< As x().
    FT dy() const { return c[1]; } ///< As y().
    FT dz() const { return c[2]; } ///< As z().

    /// Equal when the stored coordinates are equal, exactly (not when the directions are).
    bool operator==(const Direction_3& d) const { return c[0] == d.c[0] && c[1] == d.c[1] && c[2] == d.c[2]; }
    /// Not operator==().
    bool operator!=(const Direction_3& d) const { return !(*this == d); }

private:
    FT c[3] = {FT(0), FT(0), FT(0)};
};

} // namespace ZARN

#endif
