// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/World_painter.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZARN {

using internal::Pixel_ld;
using LD = long double;

namespace {

// Qt's raster engine draws an ellipse of this radius in pixels, or less, right wherever its centre is once
// its box meets the window; larger ones are sampled in world units instead.
constexpr double qt_ellipse_radius = 4096;

// Out-codes of a pixel position against the clip rectangle: all four bits clear inside, and for NaN.
enum Side : unsigned { left_of = 1, right_of = 2, above = 4, below = 8 };

unsigned side_of(const QPointF& q, const QRectF& r)
{
    return (q.x() < r.left() ? left_of : 0u) | (q.x() > r.right() ? right_of : 0u) | (q.y() < r.top() ? above : 0u) |
        (q.y() > r.bottom() ? below : 0u);
}

bool finite(double v)
{
    return std::isfinite(v);
}

bool finite(const QPointF* points, qsizetype n)
{
    return std::all_of(points, points + n, [](const QPointF& q) { return finite(q.x()) && finite(q.y()); });
}

// The four edges of the clip rectangle, in the order the clipping loops walk them.
enum Edge { left_edge, right_edge, top_edge, bottom_edge };

bool within(const Pixel_ld& q, Edge e, LD v)
{
    switch (e) {
    case left_edge: return q.x >= v;
    case right_edge: return q.x <= v;
    case top_edge: return q.y >= v;
    case bottom_edge: return q.y <= v;
    }
    return false;
}

// The point of the line through \a a and \a b that lies on edge \a e at \a v, interpolated from whichever
// of the two is nearer the edge: far ends (1e300 and beyond in pixels) then cost no precision near the
// window. The line must cross the edge (not run along it).
Pixel_ld on_edge(const Pixel_ld& a, const Pixel_ld& b, Edge e, LD v)
{
    if (e == left_edge || e == right_edge) {
        const Pixel_ld& n = std::fabs(v - a.x) <= std::fabs(v - b.x) ? a : b;
        return {v, n.y + (v - n.x) * (b.y - a.y) / (b.x - a.x)};
    }
    const Pixel_ld& n = std::fabs(v - a.y) <= std::fabs(v - b.y) ? a : b;
    return {n.x + (v - n.y) * (b.x - a.x) / (b.y - a.y), v};
}

QPointF to_qt(const Pixel_ld& q)
{
    return QPointF(double(q.x), double(q.y));
}

} // namespace

World_painter::World_painter(Qt_widget& w) : p(&w.get_painter()), map(w), style(w.pointStyle())
{
    marker_reach = style == PIXEL ? 1.0 : double(w.pointSize());
    // Everything a pen draws stays within its width of the outline, miter joins within the miter limit
    // times that; one pixel more covers antialiasing and cosmetic pens on a scaled page.
    const QPen& pen = p->pen();
    const double width = std::max(1.0, pen.widthF());
    const double joins = pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0;
    const double reach = width * joins + marker_reach + 2;
    QRectF area(0, 0, w.width(), w.height());
    if (!p->worldTransform().isIdentity()) {
        bool invertible = false;
        const QTransform back = p->worldTransform().inverted(&invertible);
        if (invertible)
            area = back.mapRect(area);
    }
    clip = area.adjusted(-reach, -reach, reach, reach);
}

World_painter::~World_painter()
{
    give_brush_back();
}

void World_painter::take_brush_for_markers()
{
    const bool filled = style == DISC || style == BOX;
    const QColor pen_colour = p->pen().color();
    if (marker_brush_set && p->brush() == marker_brush) {
        if (!filled || marker_brush.color() == pen_colour)
            return;
    } else {
        // First marker, or the host set a brush since: that one is the host's now.
        host_brush = p->brush();
        marker_brush_set = true;
    }
    marker_brush = filled ? QBrush(pen_colour) : QBrush();
    p->setBrush(marker_brush);
}

void World_painter::give_brush_back()
{
    if (!marker_brush_set)
        return;
    marker_brush_set = false;
    if (p->brush() == marker_brush)
        p->setBrush(host_brush);
}

Pixel_ld World_painter::to_pixel_ld(LD x, LD y) const
{
    return {(x - LD(map.xmin)) * LD(map.xscal), -((y - LD(map.ymax)) * LD(map.yscal))};
}

// ---- Points

void World_painter::draw_point(double x, double y)
{
    const QPointF c = map(x, y);
    // The clip rectangle is grown by the marker's reach, so a marker outside it cannot touch the window.
    if (!inside(c))
        return;
    const double h = marker_reach;
    switch (style) {
    case PIXEL: p->fillRect(QRectF(std::floor(c.x()), std::floor(c.y()), 1, 1), p->pen().color()); break;
    case CROSS:
        p->drawLine(QLineF(c.x() - h, c.y() - h, c.x() + h, c.y() + h));
        p->drawLine(QLineF(c.x() - h, c.y() + h, c.x() + h, c.y() - h));
        break;
    case PLUS:
        p->drawLine(QLineF(c.x() - h, c.y(), c.x() + h, c.y()));
        p->drawLine(QLineF(c.x(), c.y() - h, c.x(), c.y() + h));
        break;
    case CIRCLE:
    case DISC:
        take_brush_for_markers();
        p->drawEllipse(c, h, h);
        break;
    case RECT:
    case BOX:
        take_brush_for_markers();
        p->drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
        break;
    }
}

// ---- Segments, lines and rays

bool World_painter::clip_line(const Pixel_ld& a, const Pixel_ld& b, LD t0, LD t1, Pixel_ld& e0, Pixel_ld& e1,
                              bool& cut0, bool& cut1) const
{
    // Liang and Barsky: the parameter range of the line inside each edge's half-plane, intersected.
    const LD dx = b.x - a.x, dy = b.y - a.y;
    const LD bound[4] = {clip.left(), clip.right(), clip.top(), clip.bottom()};
    const LD dir[4] = {-dx, dx, -dy, dy};
    const LD room[4] = {a.x - bound[0], bound[1] - a.x, a.y - bound[2], bound[3] - a.y};
    int enter = -1, leave = -1;
    for (int i = 0; i < 4; ++i) {
        if (dir[i] == 0) {
            if (room[i] < 0)
                return false;
            continue;
        }
        const LD t = room[i] / dir[i];
        if (dir[i] < 0 && t > t0) {
            t0 = t;
            enter = i;
        } else if (dir[i] > 0 && t < t1) {
            t1 = t;
            leave = i;
        }
    }
    if (!(t0 <= t1))
        return false;
    cut0 = enter >= 0;
    cut1 = leave >= 0;
    e0 = cut0 ? on_edge(a, b, Edge(enter), bound[enter]) : a;
    e1 = cut1 ? on_edge(a, b, Edge(leave), bound[leave]) : b;
    return true;
}

void World_painter::draw_segment(double x0, double y0, double x1, double y1)
{
    const QPointF a = map(x0, y0), b = map(x1, y1);
    if (inside(a) && inside(b)) {
        p->drawLine(QLineF(a, b));
        return;
    }
    // Both ends beyond the same edge: nothing of it shows, and nothing more is computed.
    if (side_of(a, clip) & side_of(b, clip))
        return;
    draw_clipped_line(x0, y0, x1, y1, 0, 1);
}

void World_painter::draw_line(double x0, double y0, double x1, double y1)
{
    draw_clipped_line(x0, y0, x1, y1, -std::numeric_limits<LD>::infinity(), std::numeric_limits<LD>::infinity());
}

void World_painter::draw_ray(double x0, double y0, double x1, double y1)
{
    draw_clipped_line(x0, y0, x1, y1, 0, std::numeric_limits<LD>::infinity());
}

void World_painter::draw_clipped_line(double x0, double y0, double x1, double y1, LD t0, LD t1)
{
    if (!(finite(x0) && finite(y0) && finite(x1) && finite(y1)))
        return;
    const Pixel_ld a = to_pixel_ld(QPointF(x0, y0)), b = to_pixel_ld(QPointF(x1, y1));
    // Equal points give no direction: a segment of them is a point, outside here, and a line or a ray of
    // them is no line at all.
    if (a.x == b.x && a.y == b.y)
        return;
    Pixel_ld e0, e1;
    bool cut0, cut1;
    if (clip_line(a, b, t0, t1, e0, e1, cut0, cut1))
        p->drawLine(QLineF(to_qt(e0), to_qt(e1)));
}

// ---- Polylines and polygons

bool World_painter::map_to_scratch(const QPointF* points, qsizetype n, bool& all_outside)
{
    pixel_scratch.resize(std::size_t(n));
    bool all_inside = true;
    unsigned common = ~0u;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF q = map(points[i].x(), points[i].y());
        pixel_scratch[std::size_t(i)] = q;
        all_inside = all_inside && inside(q);
        common &= side_of(q, clip);
    }
    all_outside = common != 0;
    return all_inside;
}

void World_painter::draw_polyline(const QPointF* points, qsizetype n)
{
    bool all_outside = false;
    if (map_to_scratch(points, n, all_outside)) {
        p->drawPolyline(pixel_scratch.data(), int(n));
        return;
    }
    if (all_outside)
        return;
    draw_clipped_polyline(points, n);
}

void World_painter::draw_clipped_polyline(const QPointF* points, qsizetype n)
{
    if (!finite(points, n))
        return;
    // Runs of edges that stay inside are drawn as one polyline each, so that their joins are Qt's.
    pixel_scratch.clear();
    const auto flush = [this] {
        if (pixel_scratch.size() >= 2)
            p->drawPolyline(pixel_scratch.data(), int(pixel_scratch.size()));
        pixel_scratch.clear();
    };
    Pixel_ld a = to_pixel_ld(points[0]);
    for (qsizetype i = 1; i < n; ++i) {
        const Pixel_ld b = to_pixel_ld(points[i]);
        Pixel_ld e0, e1;
        bool cut0 = false, cut1 = false;
        const bool point_edge = a.x == b.x && a.y == b.y;
        if (!point_edge && clip_line(a, b, 0, 1, e0, e1, cut0, cut1)) {
            if (cut0 || pixel_scratch.empty()) {
                flush();
                pixel_scratch.push_back(to_qt(e0));
            }
            pixel_scratch.push_back(to_qt(e1));
            if (cut1)
                flush();
        }
        a = b;
    }
    flush();
}

void World_painter::draw_polygon(const QPointF* points, qsizetype n)
{
    give_brush_back();
    bool all_outside = false;
    if (map_to_scratch(points, n, all_outside)) {
        p->drawPolygon(pixel_scratch.data(), int(n), Qt::OddEvenFill);
        return;
    }
    if (all_outside || !finite(points, n))
        return;
    clip_in.clear();
    for (qsizetype i = 0; i < n; ++i)
        clip_in.push_back(to_pixel_ld(points[i]));
    fill_clipped_polygon();
}

void World_painter::fill_clipped_polygon()
{
    // Sutherland and Hodgman, one edge after the other. Clipping by a half-plane keeps the winding number
    // of every point inside it, so the fill within the window is the unclipped polygon's; the new edges
    // run along the clip rectangle, outside the window by more than the pen reaches.
    const LD bound[4] = {clip.left(), clip.right(), clip.top(), clip.bottom()};
    for (int e = 0; e < 4 && !clip_in.empty(); ++e) {
        const Edge edge = Edge(e);
        clip_out.clear();
        const std::size_t n = clip_in.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Pixel_ld& prev = clip_in[(i + n - 1) % n];
            const Pixel_ld& cur = clip_in[i];
            const bool prev_in = within(prev, edge, bound[e]);
            const bool cur_in = within(cur, edge, bound[e]);
            if (prev_in != cur_in)
                clip_out.push_back(on_edge(prev, cur, edge, bound[e]));
            if (cur_in)
                clip_out.push_back(cur);
        }
        std::swap(clip_in, clip_out);
    }
    if (clip_in.empty())
        return;
    pixel_scratch.clear();
    for (const Pixel_ld& q : clip_in)
        pixel_scratch.push_back(to_qt(q));
    p->drawPolygon(pixel_scratch.data(), int(pixel_scratch.size()), Qt::OddEvenFill);
}

void World_painter::draw_triangle(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const QPointF v[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    draw_polygon(v, 3);
}

// ---- Rectangles and circles

void World_painter::draw_rectangle(double xmin, double ymin, double xmax, double ymax)
{
    give_brush_back();
    if (!(finite(xmin) && finite(ymin) && finite(xmax) && finite(ymax)))
        return;
    const QPointF tl = map(std::min(xmin, xmax), std::max(ymin, ymax));
    const QPointF br = map(std::max(xmin, xmax), std::min(ymin, ymax));
    if (inside(tl) && inside(br)) {
        p->drawRect(QRectF(tl, br));
        return;
    }
    // Cut to the clip rectangle, which for an axis-parallel rectangle is exact: the cut sides lie outside
    // the window by more than the pen reaches. Pixel coordinates beyond the double range are infinite here,
    // and are cut like any other.
    const QRectF cut(QPointF(std::max(tl.x(), clip.left()), std::max(tl.y(), clip.top())),
                     QPointF(std::min(br.x(), clip.right()), std::min(br.y(), clip.bottom())));
    if (cut.left() <= cut.right() && cut.top() <= cut.bottom())
        p->drawRect(cut);
}

void World_painter::draw_circle(double cx, double cy, double r)
{
    give_brush_back();
    if (!(finite(cx) && finite(cy) && finite(r)) || r < 0)
        return;
    const QPointF c = map(cx, cy);
    const double rx = r * map.xscal, ry = r * map.yscal;
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const bool moderate = rx <= qt_ellipse_radius && ry <= qt_ellipse_radius;
    if (moderate) {
        if (box.right() >= clip.left() && box.left() <= clip.right() && box.bottom() >= clip.top() &&
            box.top() <= clip.bottom())
            p->drawEllipse(c, rx, ry);
        return;
    }
    draw_large_circle(cx, cy, r);
}

void World_painter::draw_large_circle(double cx_, double cy_, double r_)
{
    // The circle as four arcs, each the graph of a function of the axis along which its slope stays
    // below 1 (right and left of y, top and bottom of x), sampled over the clip rectangle's extent only,
    // in world units and extended precision. Each sample is written relative to the arc's extreme point
    // (centre plus or minus radius), so a radius of 1e200 whose edge crosses the window loses nothing to
    // cancellation. The arcs' ends outside the rectangle's extent are joined by chords that lie outside it
    // too, and the polygon is then clipped as an area.
    const LD cx = cx_, cy = cy_, r = r_;
    const LD k = r / std::sqrt(LD(2));
    const LD wl = map.world_x(clip.left()), wr = map.world_x(clip.right());
    const LD wt = map.world_y(clip.top()), wb = map.world_y(clip.bottom());
    const LD r_px = r * LD(std::min(map.xscal, map.yscal));
    // A chord of s pixels misses the arc by s^2 / 8r; sample steps keep that under a tenth of a pixel.
    const LD step = std::clamp(std::sqrt(LD(0.4) * r_px), LD(1), LD(16));
    const LD x_step = step / LD(map.xscal), y_step = step / LD(map.yscal);
    clip_in.clear();
    // Samples of u from u0 to u1; the other coordinate is extreme - sign * d^2 / (r + sqrt(r^2 - d^2)),
    // d = u - centre: the arc's distance from its extreme point, without cancellation.
    const auto arc = [&](LD u0, LD u1, LD centre, LD extreme, LD sign, LD unit_step, bool along_x) {
        const LD span = std::fabs(u1 - u0);
        const long long n = (long long)std::ceil(span / unit_step) + 1;
        for (long long i = 0; i <= n; ++i) {
            const LD u = i == n ? u1 : u0 + (u1 - u0) * LD(i) / LD(n);
            const LD d = u - centre;
            const LD q = (r - d) * (r + d);
            const LD s = q > 0 ? std::sqrt(q) : LD(0);
            const LD v = extreme - sign * d * d / (r + s);
            const LD wx = along_x ? u : v, wy = along_x ? v : u;
            clip_in.push_back(to_pixel_ld(wx, wy));
        }
    };
    // Counter-clockwise in the world: right arc upwards, top arc leftwards, left arc downwards, bottom
    // arc rightwards. An arc whose range misses the rectangle's extent has no samples.
    const LD y_lo = std::max(cy - k, wb), y_hi = std::min(cy + k, wt);
    const LD x_lo = std::max(cx - k, wl), x_hi = std::min(cx + k, wr);
    if (y_lo <= y_hi)
        arc(y_lo, y_hi, cy, cx + r, 1, y_step, false);
    if (x_lo <= x_hi)
        arc(x_hi, x_lo, cx, cy + r, 1, x_step, true);
    if (y_lo <= y_hi)
        arc(y_hi, y_lo, cy, cx - r, -1, y_step, false);
    if (x_lo <= x_hi)
        arc(x_lo, x_hi, cx, cy - r, -1, x_step, true);
    fill_clipped_polygon();
}

// ---- Text

void World_painter::draw_text(double x, double y, const QString& text)
{
    const QPointF a = map(x, y);
    if (!(finite(a.x()) && finite(a.y())))
        return;
    // An anchor outside may still carry text into the window; only then are the font's metrics asked.
    if (!inside(a) && !QFontMetricsF(p->font()).boundingRect(text).translated(a).intersects(clip))
        return;
    p->drawText(a, text);
}

} // namespace ZARN
