// SPDX-License-Identifier: LGPL-3.0-or-later
// Draws geometry given in world units on a drawing widget, in its drawing state: each primitive is mapped
// in double, clipped to the window in extended precision when it reaches outside, and only then handed to
// Qt. The stream operators of Qt_widget_geometry.h use it for one item; a scene that draws many items in a
// row keeps one for all of them.
#ifndef ZARN_IO_WORLD_PAINTER_H
#define ZARN_IO_WORLD_PAINTER_H

#include <ZARN/IO/Geometry_traits.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/World_mapping.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <QBrush>
#include <QRectF>
#include <QString>

#include <type_traits>
#include <vector>

namespace ZARN {

/// Text anchored at a world point: its baseline starts there. Made by text_at(); holds a reference to
/// the point, which must outlive it.
template <class Point>
struct World_text
{
    const Point& anchor; ///< Where the baseline starts, in world units.
    QString text;        ///< What is written, in the painter's font, at the same size at every zoom.
};

/// Text anchored at the world point \a anchor, for `w << text_at(p, "label")`.
template <class Point>
World_text<Point> text_at(const Point& anchor, const QString& text)
{
    return {anchor, text};
}

namespace internal {

template <class T>
struct Is_world_text : std::false_type
{
};
template <class P>
struct Is_world_text<World_text<P>> : std::true_type
{
};

template <class T, class = void>
struct Is_geometry_range : std::false_type
{
};
template <class T>
struct Is_geometry_range<T, std::enable_if_t<Is_range<T>::value>>
    : std::bool_constant<is_geometry_v<Range_value<T>> || Is_world_text<Range_value<T>>::value>
{
};

/// A point in pixels, in extended precision: the coordinates of a world point as large as the largest
/// double, times any scale, stay finite in it.
struct Pixel_ld
{
    long double x, y;
};

} // namespace internal

/// Whether a World_painter (and the widget's stream operator) can draw a \a T: a geometry of
/// Geometry_traits, a World_text, or a range of either, which draws each element.
template <class T>
constexpr bool is_drawable_v =
    is_geometry_v<T> || internal::Is_world_text<T>::value || internal::Is_geometry_range<T>::value;

/*!
  Draws world geometry through a widget's get_painter(), in its drawing state: pen (colour, width,
  style), brush (fill colour, isFilled()), font, raster operation, point style and size. Drawing goes
  wherever get_painter() points: the pixmap, or a page while a print or an export runs.

  Where a primitive lands: a world point goes to (x_pixel_exact(), y_pixel_exact()), the position that
  x_pixel() and y_pixel() truncate, and Qt draws there at sub-pixel precision. A primitive that lies
  within the window (grown by the pen's reach) goes to Qt just as a host would draw it through QPainter at
  those coordinates, so the pixels are the same. One that reaches outside is first clipped to that grown
  window in extended precision (long double): Qt never sees a coordinate beyond the window, and a segment
  with ends at 1e300 draws its visible part as a short segment on the same line would. A polygon or a
  circle is clipped as an area, so its fill stays right. What lies wholly outside costs a few comparisons
  and reaches no Qt call.

  NaN and infinite coordinates are never drawn: a primitive with such a coordinate anywhere (a vertex, a
  centre, a radius, an anchor) draws nothing, and nothing else happens.

  Reading of the drawing state: the pen's reach (for clipping), the point style and size and the window
  are read when the painter is made; the pen colour, the brush and the font are read at each call, so a
  host may change them between calls. Make a new World_painter after changing the window, the line
  width, the point style or the point size, or the painter's world transform.

  Point markers reach pointSize() pixels from the point (PIXEL is a single pixel), drawn in the pen; DISC
  and BOX are filled with the pen's colour, CIRCLE and RECT are never filled. For them the painter gets a
  brush of its own while points are drawn; the host's brush is back for the next closed shape and when the
  World_painter ends, unless the host set another brush meanwhile, which then stays.

  One World_painter draws any number of items without allocating per item once its scratch buffers have
  grown to the largest polygon drawn; its calls are cheap enough to be made once per item of a scene.
  It lives within one drawing pass (a redraw slot, a layer's draw(), an export) on the widget's thread,
  and does not refresh the screen: the stream operators do that.
*/
class ZARN_QT3_EXPORT World_painter
{
public:
    /// Takes the painter, the mapping and the drawing state of \a w as they are now.
    explicit World_painter(Qt_widget& w);
    /// Gives the host's brush back if points took it.
    ~World_painter();
    World_painter(const World_painter&) = delete;
    World_painter& operator=(const World_painter&) = delete;

    /// The mapping in use, taken at construction.
    const World_mapping& mapping() const { return map; }
    /// The painter drawn on.
    QPainter& painter() const { return *p; }
    /// The rectangle, in the painter's coordinates (widget pixels), that primitives are clipped to: the
    /// widget's area grown by the reach of the pen and of point markers.
    const QRectF& clip_rect() const { return clip; }
    /// Whether \a q, in the painter's coordinates, lies in clip_rect() (false for NaN).
    bool inside(const QPointF& q) const
    {
        return q.x() >= clip.left() && q.x() <= clip.right() && q.y() >= clip.top() && q.y() <= clip.bottom();
    }

    /// Draws \a g: any type of Geometry_traits, a World_text, or a range of them (each element in turn).
    template <class G>
    void draw(const G& g);

    /// A point marker at (\a x, \a y) in the widget's point style and size.
    void draw_point(double x, double y);
    /// The segment from (\a x0, \a y0) to (\a x1, \a y1); equal ends draw what QPainter draws for them.
    void draw_segment(double x0, double y0, double x1, double y1);
    /// The infinite line through two points, to the window's edges; equal points draw nothing.
    void draw_line(double x0, double y0, double x1, double y1);
    /// The ray from (\a x0, \a y0) through (\a x1, \a y1); equal points draw nothing.
    void draw_ray(double x0, double y0, double x1, double y1);
    /// The triangle of three points, filled when isFilled().
    void draw_triangle(double x0, double y0, double x1, double y1, double x2, double y2);
    /// The circle about (\a cx, \a cy) with radius \a r in world units, filled when isFilled(); an
    /// ellipse in pixels when the two scales differ. A negative radius draws nothing.
    void draw_circle(double cx, double cy, double r);
    /// The axis-parallel rectangle \a xmin .. \a xmax by \a ymin .. \a ymax (either order), filled when
    /// isFilled().
    void draw_rectangle(double xmin, double ymin, double xmax, double ymax);
    /// \a text with its baseline starting at (\a x, \a y), in the painter's font and pen, not scaled with
    /// the zoom.
    void draw_text(double x, double y, const QString& text);
    /// The open polyline through \a n world points.
    void draw_polyline(const QPointF* points, qsizetype n);
    /// The closed polygon of \a n world points, filled (odd-even) when isFilled().
    void draw_polygon(const QPointF* points, qsizetype n);
    /// The open polyline through a range of points of any registered type.
    template <class Range>
    void draw_polyline(const Range& points);
    /// The closed polygon of a range of points of any registered type.
    template <class Range>
    void draw_polygon(const Range& points);

private:
    template <class Range>
    const std::vector<QPointF>& gather(const Range& points);
    template <class P>
    static QPointF world_point(const P& pt);
    /// The world point \a q in pixels, in extended precision.
    internal::Pixel_ld to_pixel_ld(const QPointF& q) const { return to_pixel_ld(q.x(), q.y()); }
    /// The world point (\a x, \a y) in pixels, in extended precision.
    internal::Pixel_ld to_pixel_ld(long double x, long double y) const;
    /// Clips the line through \a a and \a b, limited to its parameters \a t0 .. \a t1 (0 at \a a, 1 at \a b,
    /// infinities for unbounded sides), to the clip rectangle. False when nothing of it is inside; otherwise
    /// \a e0 and \a e1 are the ends, and \a cut0 and \a cut1 tell which of them the rectangle moved.
    bool clip_line(const internal::Pixel_ld& a, const internal::Pixel_ld& b, long double t0, long double t1,
                   internal::Pixel_ld& e0, internal::Pixel_ld& e1, bool& cut0, bool& cut1) const;
    void draw_clipped_line(double x0, double y0, double x1, double y1, long double t0, long double t1);
    /// Maps the \a n world points into pixel_scratch. True when all of them lie in the clip rectangle;
    /// \a all_outside tells whether all lie beyond one of its edges, where nothing of the shape can show.
    bool map_to_scratch(const QPointF* points, qsizetype n, bool& all_outside);
    void draw_clipped_polyline(const QPointF* points, qsizetype n);
    /// Clips the closed polygon in clip_in to the clip rectangle, as an area, and draws what is left.
    void fill_clipped_polygon();
    void draw_large_circle(double cx, double cy, double r);
    /// Puts the brush that point markers of the style need on the painter, keeping the host's aside.
    void take_brush_for_markers();
    /// Gives the host's brush back before a closed shape, if markers took it and it is still theirs.
    void give_brush_back();

    QPainter* p;
    World_mapping map;
    QRectF clip;
    PointStyle style;
    double marker_reach;
    bool marker_brush_set = false;
    QBrush host_brush;
    QBrush marker_brush;
    std::vector<QPointF> world_scratch;
    std::vector<QPointF> pixel_scratch;
    std::vector<internal::Pixel_ld> clip_in, clip_out;
};

// ---- Template members

template <class P>
QPointF World_painter::world_point(const P& pt)
{
    static_assert(is_point_v<P>,
                  "ZARN::World_painter: a vertex, an end or a centre must be a point of "
                  "ZARN::Geometry_traits (x() and y() members, or a specialisation)");
    return QPointF(Geometry_traits<P>::x(pt), Geometry_traits<P>::y(pt));
}

template <class Range>
const std::vector<QPointF>& World_painter::gather(const Range& points)
{
    world_scratch.clear();
    for (const auto& v : points)
        world_scratch.push_back(world_point(v));
    return world_scratch;
}

template <class Range>
void World_painter::draw_polyline(const Range& points)
{
    const std::vector<QPointF>& v = gather(points);
    draw_polyline(v.data(), qsizetype(v.size()));
}

template <class Range>
void World_painter::draw_polygon(const Range& points)
{
    const std::vector<QPointF>& v = gather(points);
    draw_polygon(v.data(), qsizetype(v.size()));
}

template <class G>
void World_painter::draw(const G& g)
{
    static_assert(is_drawable_v<G>,
                  "ZARN: this type fits none of the kinds of ZARN::Geometry_traits; give it x() and y() "
                  "members, or specialise ZARN::Geometry_traits for it (see ZARN/IO/Geometry_traits.h)");
    if constexpr (internal::Is_world_text<G>::value) {
        const QPointF a = world_point(g.anchor);
        draw_text(a.x(), a.y(), g.text);
    } else if constexpr (is_geometry_v<G>) {
        using T = Geometry_traits<G>;
        using Kind = geometry_kind_t<G>;
        if constexpr (std::is_same_v<Kind, Point_kind>) {
            draw_point(T::x(g), T::y(g));
        } else if constexpr (std::is_same_v<Kind, Segment_kind> || std::is_same_v<Kind, Line_kind> ||
                             std::is_same_v<Kind, Ray_kind>) {
            const QPointF a = world_point(T::source(g));
            const QPointF b = world_point(T::target(g));
            if constexpr (std::is_same_v<Kind, Segment_kind>)
                draw_segment(a.x(), a.y(), b.x(), b.y());
            else if constexpr (std::is_same_v<Kind, Line_kind>)
                draw_line(a.x(), a.y(), b.x(), b.y());
            else
                draw_ray(a.x(), a.y(), b.x(), b.y());
        } else if constexpr (std::is_same_v<Kind, Polyline_kind>) {
            draw_polyline(T::points(g));
        } else if constexpr (std::is_same_v<Kind, Polygon_kind>) {
            draw_polygon(T::points(g));
        } else if constexpr (std::is_same_v<Kind, Circle_kind>) {
            const QPointF c = world_point(T::center(g));
            draw_circle(c.x(), c.y(), double(T::radius(g)));
        } else if constexpr (std::is_same_v<Kind, Triangle_kind>) {
            const QPointF a = world_point(T::vertex(g, 0));
            const QPointF b = world_point(T::vertex(g, 1));
            const QPointF c = world_point(T::vertex(g, 2));
            draw_triangle(a.x(), a.y(), b.x(), b.y(), c.x(), c.y());
        } else if constexpr (std::is_same_v<Kind, Rectangle_kind>) {
            draw_rectangle(double(T::xmin(g)), double(T::ymin(g)), double(T::xmax(g)), double(T::ymax(g)));
        } else {
            static_assert(std::is_same_v<Kind, Point_kind>, "ZARN::Geometry_traits: unknown kind");
        }
    } else if constexpr (internal::Is_geometry_range<G>::value) {
        for (const auto& item : g)
            draw(item);
    }
}

} // namespace ZARN

#endif
