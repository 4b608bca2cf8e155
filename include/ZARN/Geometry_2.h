// SPDX-License-Identifier: LGPL-3.0-or-later
// The plane's value types of the Cartesian kernel: points, segments, lines, rays, triangles, circles,
// axis-parallel rectangles and polygons, in world units. The drawing widget draws each of them as it stands.
#ifndef ZARN_GEOMETRY_2_H
#define ZARN_GEOMETRY_2_H

#include <ZARN/Simple_cartesian.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace ZARN {

/// A point of the plane, in world units.
template <class K>
class Point_2
{
public:
    using FT = typename K::FT; ///< The coordinate type.

    /// The origin.
    Point_2() = default;
    /// The point (\a x, \a y).
    Point_2(const FT& x, const FT& y) : c{x, y} {}

    FT x() const { return c[0]; } ///< The x coordinate.
    FT y() const { return c[1]; } ///< The y coordinate.

    /// Coordinate \a i: 0 is x, 1 is y; \a i must be 0 or 1.
    FT cartesian(int i) const { return c[i]; }

    /// Equal when both coordinates are equal, exactly.
    bool operator==(const Point_2& p) const { return c[0] == p.c[0] && c[1] == p.c[1]; }
    /// Not operator==().
    bool operator!=(const Point_2& p) const { return !(*this == p); }

private:
    FT c[2] = {FT(0), FT(0)};
};

/// The segment from source() to target(); both ends belong to it. The two may be equal.
template <class K>
class Segment_2
{
public:
    using Point = Point_2<K>; ///< The type of the ends.

    /// The segment of the origin alone.
    Segment_2() = default;
    /// The segment from \a s to \a t.
    Segment_2(const Point& s, const Point& t) : e{s, t} {}

    const Point& source() const { return e[0]; } ///< The first end.
    const Point& target() const { return e[1]; } ///< The second end.
    /// End \a i: 0 is source(), 1 is target().
    const Point& vertex(int i) const { return e[i]; }

    /// Equal when both ends are equal in the same order.
    bool operator==(const Segment_2& s) const { return e[0] == s.e[0] && e[1] == s.e[1]; }
    /// Not operator==().
    bool operator!=(const Segment_2& s) const { return !(*this == s); }

private:
    Point e[2];
};

/// The infinite line through two points, kept as given; it runs from point(0) towards point(1). Two equal
/// points give no line, and nothing is drawn for it.
template <class K>
class Line_2
{
public:
    using Point = Point_2<K>; ///< The type of the points it is made from.

    /// The degenerate line of the origin alone.
    Line_2() = default;
    /// The line through \a p and \a q.
    Line_2(const Point& p, const Point& q) : e{p, q} {}

    /// Point \a i of the two it was made from: 0 or 1.
    const Point& point(int i) const { return e[i]; }

    /// Equal when made from equal points in the same order (not when the lines are the same).
    bool operator==(const Line_2& l) const { return e[0] == l.e[0] && e[1] == l.e[1]; }
    /// Not operator==().
    bool operator!=(const Line_2& l) const { return !(*this == l); }

private:
    Point e[2];
};

/// The half-line that starts at source() and runs through second_point() and on for ever.
template <class K>
class Ray_2
{
public:
    using Point = Point_2<K>; ///< The type of its points.

    /// The degenerate ray of the origin alone.
    Ray_2() = default;
    /// The ray from \a s through \a t.
    Ray_2(const Point& s, const Point& t) : e{s, t} {}

    const Point& source() const { return e[0]; }       ///< Where it starts.
    const Point& second_point() const { return e[1]; } ///< A point it passes, other than source().

    /// Equal when made from equal points in the same order.
    bool operator==(const Ray_2& r) const { return e[0] == r.e[0] && e[1] == r.e[1]; }
    /// Not operator==().
    bool operator!=(const Ray_2& r) const { return !(*this == r); }

private:
    Point e[2];
};

/// A triangle, its three vertices in the order given; they may be collinear.
template <class K>
class Triangle_2
{
public:
    using Point = Point_2<K>; ///< The type of the vertices.

    /// The triangle of the origin alone.
    Triangle_2() = default;
    /// The triangle \a p, \a q, \a r.
    Triangle_2(const Point& p, const Point& q, const Point& r) : v{p, q, r} {}

    /// Vertex \a i, for \a i in 0..2.
    const Point& vertex(int i) const { return v[i]; }

    /// Equal when the vertices are equal in the same order.
    bool operator==(const Triangle_2& t) const { return v[0] == t.v[0] && v[1] == t.v[1] && v[2] == t.v[2]; }
    /// Not operator==().
    bool operator!=(const Triangle_2& t) const { return !(*this == t); }

private:
    Point v[3];
};

/// A circle: a centre and a radius in world units. A negative radius makes no circle.
template <class K>
class Circle_2
{
public:
    using FT = typename K::FT; ///< The coordinate type.
    using Point = Point_2<K>;  ///< The type of the centre.

    /// The circle of radius 0 at the origin.
    Circle_2() = default;
    /// The circle about \a center with radius \a radius.
    Circle_2(const Point& center, const FT& radius) : c(center), r(radius) {}

    const Point& center() const { return c; }   ///< The centre.
    FT radius() const { return r; }             ///< The radius.
    FT squared_radius() const { return r * r; } ///< The radius squared.

    /// Equal when centre and radius are equal.
    bool operator==(const Circle_2& o) const { return c == o.c && r == o.r; }
    /// Not operator==().
    bool operator!=(const Circle_2& o) const { return !(*this == o); }

private:
    Point c;
    FT r = FT(0);
};

/// An axis-parallel rectangle in world units, from its lower-left to its upper-right corner. Unlike
/// Bbox_2, which the widget draws as a focus rectangle, it is drawn as a shape: outlined and filled.
template <class K>
class Iso_rectangle_2
{
public:
    using FT = typename K::FT; ///< The coordinate type.
    using Point = Point_2<K>;  ///< The type of the corners.

    /// The rectangle of the origin alone.
    Iso_rectangle_2() = default;
    /// The rectangle with the corners \a p and \a q, in any order: each axis takes the smaller coordinate
    /// as its minimum.
    Iso_rectangle_2(const Point& p, const Point& q)
        : lo(p.x() < q.x() ? p.x() : q.x(), p.y() < q.y() ? p.y() : q.y()),
          hi(p.x() < q.x() ? q.x() : p.x(), p.y() < q.y() ? q.y() : p.y())
    {
    }

    const Point& min() const { return lo; } ///< The lower-left corner.
    const Point& max() const { return hi; } ///< The upper-right corner.
    FT xmin() const { return lo.x(); }      ///< Left edge.
    FT ymin() const { return lo.y(); }      ///< Bottom edge.
    FT xmax() const { return hi.x(); }      ///< Right edge.
    FT ymax() const { return hi.y(); }      ///< Top edge.

    /// Equal when both corners are equal.
    bool operator==(const Iso_rectangle_2& o) const { return lo == o.lo && hi == o.hi; }
    /// Not operator==().
    bool operator!=(const Iso_rectangle_2& o) const { return !(*this == o); }

private:
    Point lo, hi;
};

/// A closed polygon: its vertices in order, the last joined to the first. It may be empty, have fewer
/// than three vertices or cross itself; the drawing widget fills it by the odd-even rule.
template <class K>
class Polygon_2
{
public:
    using Point = Point_2<K>;                                           ///< The type of the vertices.
    using const_iterator = typename std::vector<Point>::const_iterator; ///< Walks the vertices in order.

    /// The polygon without vertices.
    Polygon_2() = default;
    /// The polygon of \a vertices, in this order.
    Polygon_2(std::initializer_list<Point> vertices) : v(vertices) {}
    /// The polygon of the points from \a first to \a last.
    template <class InputIterator>
    Polygon_2(InputIterator first, InputIterator last) : v(first, last)
    {
    }

    /// Appends a vertex after the last one.
    void push_back(const Point& p) { v.push_back(p); }
    /// The number of vertices.
    std::size_t size() const { return v.size(); }
    /// Whether it has no vertex.
    bool is_empty() const { return v.empty(); }
    /// Vertex \a i, for \a i below size().
    const Point& vertex(std::size_t i) const { return v[i]; }
    const_iterator begin() const { return v.begin(); } ///< The first vertex.
    const_iterator end() const { return v.end(); }     ///< Past the last vertex.

    /// Equal when the vertices are equal in the same order, starting at the same one.
    bool operator==(const Polygon_2& p) const { return v == p.v; }
    /// Not operator==().
    bool operator!=(const Polygon_2& p) const { return !(*this == p); }

private:
    std::vector<Point> v;
};

} // namespace ZARN

#endif
