// SPDX-License-Identifier: LGPL-3.0-or-later
// How the drawing widget reads a host's geometry: a traits template that tells, for each type, which kind
// of primitive it is and how to read its coordinates. Specialise it (or use a registration macro) for a
// type of your own; the core library's types, QPointF, QLineF, QPolygonF, QRectF and any type with x()
// and y() members fit out of the box.
#ifndef ZARN_IO_GEOMETRY_TRAITS_H
#define ZARN_IO_GEOMETRY_TRAITS_H

#include <ZARN/Geometry_2.h>

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

namespace ZARN {

/// \name Kinds of primitive
/// What Geometry_traits<T>::kind says a type is; each kind asks for the static members listed.
///@{

/// A point: `double x(const T&)`, `double y(const T&)`.
struct Point_kind
{};
/// A segment: `source(const T&)` and `target(const T&)`, each returning a point (any type that is a
/// point in these traits).
struct Segment_kind
{};
/// An infinite line through two distinct points: `source(const T&)` and `target(const T&)`.
struct Line_kind
{};
/// A ray from `source(const T&)` through `target(const T&)` and on for ever.
struct Ray_kind
{};
/// An open polyline: `points(const T&)` returns a range of points (anything with begin() and end()).
struct Polyline_kind
{};
/// A closed polygon, filled by the odd-even rule: `points(const T&)` as for a polyline.
struct Polygon_kind
{};
/// A circle: `center(const T&)` a point, `double radius(const T&)` in world units.
struct Circle_kind
{};
/// A triangle: `vertex(const T&, int i)` a point, for i in 0..2.
struct Triangle_kind
{};
/// An axis-parallel rectangle: `double xmin(const T&)`, `ymin`, `xmax`, `ymax`, in world units.
struct Rectangle_kind
{};
///@}

/*!
  The traits through which the drawing widget reads geometry of type \a T: a `kind` (one of the kinds
  above) and the static members that kind asks for. The primary template has no kind: a type that fits
  nothing is refused at compile time with one message that names these traits.

  Specialise it for your own type, in namespace ZARN, or use the registration macros below:

      template <> struct ZARN::Geometry_traits<My_point> {
          using kind = ZARN::Point_kind;
          static double x(const My_point& p) { return p.east; }
          static double y(const My_point& p) { return p.north; }
      };

  A specialisation takes precedence over the built-in rules, for example for a type with x() and y()
  members that should be read otherwise. \a Enable is for partial specialisations with std::enable_if.
*/
template <class T, class Enable = void>
struct Geometry_traits
{
};

namespace internal {

template <class T, class = void>
struct Has_kind : std::false_type
{
};
template <class T>
struct Has_kind<T, std::void_t<typename Geometry_traits<T>::kind>> : std::true_type
{
};

template <class T, class = void>
struct Has_xy_members : std::false_type
{
};
template <class T>
struct Has_xy_members<
    T, std::void_t<decltype(double(std::declval<const T&>().x())), decltype(double(std::declval<const T&>().y()))>>
    : std::true_type
{
};

template <class T, class = void>
struct Is_range : std::false_type
{
};
template <class T>
struct Is_range<
    T, std::void_t<decltype(std::begin(std::declval<const T&>())), decltype(std::end(std::declval<const T&>()))>>
    : std::true_type
{
};

template <class R>
using Range_value = std::decay_t<decltype(*std::begin(std::declval<const R&>()))>;

} // namespace internal

/// Whether Geometry_traits<T> gives \a T a kind: whether the widget can draw it as one primitive.
template <class T>
constexpr bool is_geometry_v = internal::Has_kind<T>::value;

/// The kind of \a T, when is_geometry_v<T>.
template <class T>
using geometry_kind_t = typename Geometry_traits<T>::kind;

namespace internal {
template <class T, class = void>
struct Is_point : std::false_type
{
};
template <class T>
struct Is_point<T, std::enable_if_t<std::is_same_v<typename Geometry_traits<T>::kind, Point_kind>>> : std::true_type
{
};
} // namespace internal

/// Whether \a T is a point in these traits.
template <class T>
constexpr bool is_point_v = internal::Is_point<T>::value;

/// Any type with x() and y() members that convert to double is a point: QPointF, QPoint, the core
/// library's Point_2 and most hosts' own point classes.
template <class T>
struct Geometry_traits<T, std::enable_if_t<internal::Has_xy_members<T>::value>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Point_kind;
    static double x(const T& p) { return double(p.x()); }
    static double y(const T& p) { return double(p.y()); }
    ///@}
};

/// QLineF as a segment in world units.
template <>
struct Geometry_traits<QLineF>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Segment_kind;
    static QPointF source(const QLineF& l) { return l.p1(); }
    static QPointF target(const QLineF& l) { return l.p2(); }
    ///@}
};

/// QPolygonF as a closed polygon in world units.
template <>
struct Geometry_traits<QPolygonF>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Polygon_kind;
    static const QPolygonF& points(const QPolygonF& p) { return p; }
    ///@}
};

/// QRectF as an axis-parallel rectangle in world units: left() to right() along x and top() to bottom()
/// along y, taken as plain numbers (QRectF's "top" is its smaller y, which in the world is the bottom).
template <>
struct Geometry_traits<QRectF>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Rectangle_kind;
    static double xmin(const QRectF& r) { return std::min(r.left(), r.right()); }
    static double ymin(const QRectF& r) { return std::min(r.top(), r.bottom()); }
    static double xmax(const QRectF& r) { return std::max(r.left(), r.right()); }
    static double ymax(const QRectF& r) { return std::max(r.top(), r.bottom()); }
    ///@}
};

/// The core library's segment.
template <class K>
struct Geometry_traits<Segment_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Segment_kind;
    static const Point_2<K>& source(const Segment_2<K>& s) { return s.source(); }
    static const Point_2<K>& target(const Segment_2<K>& s) { return s.target(); }
    ///@}
};

/// The core library's line, through its first two points.
template <class K>
struct Geometry_traits<Line_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Line_kind;
    static const Point_2<K>& source(const Line_2<K>& l) { return l.point(0); }
    static const Point_2<K>& target(const Line_2<K>& l) { return l.point(1); }
    ///@}
};

/// The core library's ray.
template <class K>
struct Geometry_traits<Ray_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Ray_kind;
    static const Point_2<K>& source(const Ray_2<K>& r) { return r.source(); }
    static const Point_2<K>& target(const Ray_2<K>& r) { return r.second_point(); }
    ///@}
};

/// The core library's triangle.
template <class K>
struct Geometry_traits<Triangle_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Triangle_kind;
    static const Point_2<K>& vertex(const Triangle_2<K>& t, int i) { return t.vertex(i); }
    ///@}
};

/// The core library's circle, its radius in world units.
template <class K>
struct Geometry_traits<Circle_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Circle_kind;
    static const Point_2<K>& center(const Circle_2<K>& c) { return c.center(); }
    static double radius(const Circle_2<K>& c) { return double(c.radius()); }
    ///@}
};

/// The core library's axis-parallel rectangle.
template <class K>
struct Geometry_traits<Iso_rectangle_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Rectangle_kind;
    static double xmin(const Iso_rectangle_2<K>& r) { return double(r.xmin()); }
    static double ymin(const Iso_rectangle_2<K>& r) { return double(r.ymin()); }
    static double xmax(const Iso_rectangle_2<K>& r) { return double(r.xmax()); }
    static double ymax(const Iso_rectangle_2<K>& r) { return double(r.ymax()); }
    ///@}
};

/// The core library's polygon.
template <class K>
struct Geometry_traits<Polygon_2<K>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Polygon_kind;
    static const Polygon_2<K>& points(const Polygon_2<K>& p) { return p; }
    ///@}
};

/// A range of points read as an open polyline; made by polyline_of(). Holds a reference: the range must
/// outlive it.
template <class Range>
struct Polyline_view
{
    const Range& points; ///< The vertices, in order.
};

/// A range of points read as a closed polygon; made by polygon_of(). Holds a reference, as Polyline_view.
template <class Range>
struct Polygon_view
{
    const Range& points; ///< The vertices, in order.
};

/// Draws \a points (any range of points) as an open polyline: `w << polyline_of(v)`.
template <class Range>
Polyline_view<Range> polyline_of(const Range& points)
{
    return {points};
}

/// Draws \a points (any range of points) as a closed polygon: `w << polygon_of(v)`.
template <class Range>
Polygon_view<Range> polygon_of(const Range& points)
{
    return {points};
}

/// What polyline_of() makes.
template <class Range>
struct Geometry_traits<Polyline_view<Range>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Polyline_kind;
    static const Range& points(const Polyline_view<Range>& v) { return v.points; }
    ///@}
};

/// What polygon_of() makes.
template <class Range>
struct Geometry_traits<Polygon_view<Range>>
{
    ///@{
    /// The kind of primitive, and the members it asks for.
    using kind = Polygon_kind;
    static const Range& points(const Polygon_view<Range>& v) { return v.points; }
    ///@}
};

} // namespace ZARN

/// Registers \a Type, at global scope, as a point whose coordinates are `p.X` and `p.Y`: data members
/// (`ZARN_REGISTER_POINT_2(Gps_fix, east, north)`) or calls (`ZARN_REGISTER_POINT_2(Vec, get_x(), get_y())`).
#define ZARN_REGISTER_POINT_2(Type, X, Y)                                                                              \
    template <>                                                                                                        \
    struct ZARN::Geometry_traits<Type>                                                                                 \
    {                                                                                                                  \
        using kind = ZARN::Point_kind;                                                                                 \
        static double x(const Type& p) { return double(p.X); }                                                         \
        static double y(const Type& p) { return double(p.Y); }                                                         \
    };

/// Registers \a Type as a segment from `s.Source` to `s.Target`, each a registered point.
#define ZARN_REGISTER_SEGMENT_2(Type, Source, Target)                                                                  \
    template <>                                                                                                        \
    struct ZARN::Geometry_traits<Type>                                                                                 \
    {                                                                                                                  \
        using kind = ZARN::Segment_kind;                                                                               \
        static decltype(auto) source(const Type& s) { return (s.Source); }                                             \
        static decltype(auto) target(const Type& s) { return (s.Target); }                                             \
    };

/// Registers \a Type as a closed polygon whose vertices are the range `p.Points` (a member, or a call).
#define ZARN_REGISTER_POLYGON_2(Type, Points)                                                                          \
    template <>                                                                                                        \
    struct ZARN::Geometry_traits<Type>                                                                                 \
    {                                                                                                                  \
        using kind = ZARN::Polygon_kind;                                                                               \
        static decltype(auto) points(const Type& p) { return (p.Points); }                                             \
    };

#endif
