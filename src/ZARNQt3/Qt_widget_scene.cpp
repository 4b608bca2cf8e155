// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_scene.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/World_painter.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ZARN {

using Box = internal::Scene_index::Box;

namespace {

// Distance from \a p to the segment a b, all in pixels.
double segment_distance(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, d) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Whether \a p lies inside the closed polygon through \a n pixel points, by the odd-even rule Qt fills with.
bool inside_polygon(const QPointF& p, const std::vector<QPointF>& poly)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

bool finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Whether the segment a b meets the rectangle \a r (Liang and Barsky's clipping, kept to its verdict).
bool segment_meets(const QPointF& a, const QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

Qt_widget_scene::Qt_widget_scene(QObject* parent, const char* name) : Qt_widget_layer(parent, name)
{
    styles.push_back(Style());
}

int Qt_widget_scene::add_style(const Style& s)
{
    styles.push_back(s);
    return int(styles.size() - 1);
}

void Qt_widget_scene::set_style(int id, const Style& s)
{
    if (id < 0 || std::size_t(id) >= styles.size())
        return;
    styles[std::size_t(id)] = s;
    changed();
}

int Qt_widget_scene::known_style(int style) const
{
    return style >= 0 && std::size_t(style) < styles.size() ? style : 0;
}

Qt_widget_scene::Item Qt_widget_scene::add(Kind k, const QPointF* points, std::size_t count, int style)
{
    const Item item = Item(records.size());
    records.push_back({std::uint32_t(vertices.size()), std::uint32_t(count),
                       (std::uint32_t(k) << style_bits) | std::uint32_t(known_style(style))});
    vertices.insert(vertices.end(), points, points + count);
    ++live;
    if (bulk == 0) {
        index_item(item);
        pending_from = records.size();
    }
    changed();
    return item;
}

Qt_widget_scene::Item Qt_widget_scene::add_point(const QPointF& p, int style)
{
    return add(Kind::Point, &p, 1, style);
}

Qt_widget_scene::Item Qt_widget_scene::add_segment(const QPointF& a, const QPointF& b, int style)
{
    const QPointF p[2] = {a, b};
    return add(Kind::Segment, p, 2, style);
}

Qt_widget_scene::Item Qt_widget_scene::add_polyline(const QPointF* points, std::size_t count, int style)
{
    return add(Kind::Polyline, points, count, style);
}

Qt_widget_scene::Item Qt_widget_scene::add_polygon(const QPointF* points, std::size_t count, int style)
{
    return add(Kind::Polygon, points, count, style);
}

Qt_widget_scene::Item Qt_widget_scene::add_circle(const QPointF& centre, double radius, int style)
{
    // The radius travels as a second vertex, so that every item is a run of vertices.
    const QPointF p[2] = {centre, QPointF(radius, 0)};
    return add(Kind::Circle, p, 2, style);
}

Qt_widget_scene::Item Qt_widget_scene::add_text(const QPointF& anchor, const QString& text, int style)
{
    const Item item = Item(records.size());
    texts.insert(item, text);
    return add(Kind::Text, &anchor, 1, style);
}

bool Qt_widget_scene::box(Item item, Box& b) const
{
    const Record& r = records[item];
    const Kind k = kind(item);
    const QPointF* p = vertices.data() + r.first;
    b = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const std::size_t n = k == Kind::Circle ? 1 : r.count;
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite(p[i]))
            continue;
        b.x0 = std::min(b.x0, p[i].x());
        b.y0 = std::min(b.y0, p[i].y());
        b.x1 = std::max(b.x1, p[i].x());
        b.y1 = std::max(b.y1, p[i].y());
    }
    if (k == Kind::Circle) {
        const double rad = std::abs(p[1].x());
        if (!std::isfinite(rad))
            return false;
        b.x0 -= rad;
        b.y0 -= rad;
        b.x1 += rad;
        b.y1 += rad;
    }
    return b.x0 <= b.x1 && b.y0 <= b.y1;
}

Box Qt_widget_scene::box_of(const void* scene, std::uint32_t item)
{
    Box b;
    static_cast<const Qt_widget_scene*>(scene)->box(item, b);
    return b;
}

// Text is not indexed: its extent is in pixels of a font known only when drawing; it is always drawn.
void Qt_widget_scene::index_item(Item item)
{
    Box b;
    if (kind(item) != Kind::Text && box(item, b))
        index.insert(item, box_of, this);
}

void Qt_widget_scene::rebuild_index()
{
    std::vector<std::uint32_t> items;
    items.reserve(live);
    Box b;
    for (Item i = 0; i < records.size(); ++i)
        if (kind(i) != Kind::Removed && kind(i) != Kind::Text && box(i, b))
            items.push_back(i);
    index.rebuild(std::move(items), box_of, this);
    stale = 0;
    pending_from = records.size();
}

// Moves every live item's vertices to the front, in item order, dropping those replacements left behind.
void Qt_widget_scene::compact()
{
    std::vector<QPointF> packed;
    packed.reserve(vertices.size() - unused_vertices);
    for (Record& r : records) {
        const std::uint32_t first = std::uint32_t(packed.size());
        packed.insert(packed.end(), vertices.begin() + r.first, vertices.begin() + r.first + r.count);
        r.first = first;
    }
    vertices = std::move(packed);
    unused_vertices = 0;
}

// The upkeep after a removal or a replacement: a rebuild once stale entries outnumber half the live ones
// (left to end_bulk() within a bulk), a compaction once unused vertices outnumber the used, the repaint.
void Qt_widget_scene::edited()
{
    if (bulk == 0 && stale > 64 && stale > live / 2)
        rebuild_index();
    if (unused_vertices > 1024 && unused_vertices > vertices.size() / 2)
        compact();
    changed();
}

bool Qt_widget_scene::remove(Item item)
{
    if (!contains(item))
        return false;
    Box b;
    if (item < pending_from && kind(item) != Kind::Text && box(item, b))
        ++stale;
    if (kind(item) == Kind::Text)
        texts.remove(item);
    Record& r = records[item];
    unused_vertices += r.count;
    r.count = 0;
    r.kind_style = std::uint32_t(Kind::Removed) << style_bits;
    --live;
    edited();
    return true;
}

template <class Write>
void Qt_widget_scene::rewrite(Item item, Write&& write)
{
    const Kind k = kind(item);
    Box old_box;
    const bool was_indexed = item < pending_from && k != Kind::Text && box(item, old_box);
    write(records[item]);
    Box new_box;
    const bool indexed = k != Kind::Text && box(item, new_box);
    // Still inside the box its entry was made for, the item needs no new entry.
    const bool covered = was_indexed && indexed && old_box.x0 <= new_box.x0 && new_box.x1 <= old_box.x1 &&
        old_box.y0 <= new_box.y0 && new_box.y1 <= old_box.y1;
    if (item < pending_from && !covered) {
        if (was_indexed)
            ++stale;
        if (indexed)
            index.insert(item, box_of, this);
    }
    edited();
}

bool Qt_widget_scene::replace(Item item, const QPointF* points, std::size_t count)
{
    if (!contains(item))
        return false;
    const Kind k = kind(item);
    // A circle's one point is its centre.
    const std::size_t needed = k == Kind::Segment                  ? 2
        : k == Kind::Point || k == Kind::Text || k == Kind::Circle ? 1
                                                                   : 0;
    if (needed != 0 && count != needed)
        return false;
    rewrite(item, [&](Record& r) {
        if (k == Kind::Circle) {
            vertices[r.first] = points[0];
        } else if (count == r.count) {
            std::copy(points, points + count, vertices.begin() + r.first);
        } else {
            unused_vertices += r.count;
            r.first = std::uint32_t(vertices.size());
            r.count = std::uint32_t(count);
            vertices.insert(vertices.end(), points, points + count);
        }
    });
    return true;
}

bool Qt_widget_scene::move_vertex(Item item, int vertex, const QPointF& p)
{
    if (!contains(item) || vertex < 0 || std::size_t(vertex) >= points_count(item))
        return false;
    // In place: a drag moves one vertex of a line that may hold thousands, at every mouse move.
    rewrite(item, [&](const Record& r) { vertices[r.first + std::size_t(vertex)] = p; });
    return true;
}

bool Qt_widget_scene::set_item_style(Item item, int style)
{
    if (!contains(item))
        return false;
    Record& r = records[item];
    r.kind_style = (r.kind_style & ~style_mask) | std::uint32_t(known_style(style));
    changed();
    return true;
}

void Qt_widget_scene::clear()
{
    vertices.clear();
    records.clear();
    texts.clear();
    index.clear();
    marks.clear();
    live = stale = unused_vertices = pending_from = 0;
    changed();
}

void Qt_widget_scene::begin_bulk()
{
    if (bulk++ == 0) {
        pending_from = records.size();
        bulk_changed = false;
    }
}

void Qt_widget_scene::end_bulk()
{
    if (bulk == 0 || --bulk > 0)
        return;
    const std::size_t added = records.size() - pending_from;
    if (added > index.entries() / 4 || (stale > 64 && stale > live / 2)) {
        // A large batch leaves up to half its growth as spare capacity, which counts in the bytes a
        // vertex; the rebuild costs as much as the copy anyway.
        vertices.shrink_to_fit();
        records.shrink_to_fit();
        rebuild_index();
    } else {
        for (Item i = Item(pending_from); i < records.size(); ++i)
            if (kind(i) != Kind::Removed)
                index_item(i);
        pending_from = records.size();
    }
    if (bulk_changed)
        changed();
}

void Qt_widget_scene::changed()
{
    if (bulk > 0) {
        bulk_changed = true;
        return;
    }
    if (widget && is_active())
        widget->redraw();
}

QRectF Qt_widget_scene::bounds(Item item) const
{
    Box b;
    if (!contains(item) || !box(item, b))
        return {};
    return QRectF(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1));
}

QRectF Qt_widget_scene::bounds() const
{
    QRectF all;
    for (Item i = 0; i < records.size(); ++i)
        if (contains(i))
            all = all.united(bounds(i));
    return all;
}

std::size_t Qt_widget_scene::bytes() const
{
    std::size_t text_bytes = 0;
    for (const QString& t : texts)
        text_bytes += sizeof(QString) + sizeof(Item) + std::size_t(t.capacity()) * sizeof(QChar);
    return vertices.capacity() * sizeof(QPointF) + records.capacity() * sizeof(Record) +
        styles.capacity() * sizeof(Style) + marks.capacity() * sizeof(std::uint64_t) +
        hits.capacity() * sizeof(std::uint32_t) + index.bytes() + text_bytes;
}

// The widest reach of any style beyond an item's geometry, in pixels: half the pen, a marker, a mitred
// corner (the pen's miter limit of 2 reaches a pen width past the corner), and a pixel of rounding.
double Qt_widget_scene::reach() const
{
    double r = 0;
    for (const Style& s : styles)
        r = std::max(r, std::max(double(s.width ? s.width : 1) * 2, double(s.point_size) + s.width) + 2);
    return r;
}

// The index's answers go to a list while they are few, sorted then, and to one bit an item once they
// outnumber the bitmap's words: either way into drawing order, without the duplicates that replaced items
// leave, and with scratch memory of at most N / 8 bytes.
template <class F>
void Qt_widget_scene::for_each_meeting(const Box& w, F&& f) const
{
    const std::size_t words = (records.size() + 63) / 64;
    hits.clear();
    bool bits = false;
    const auto hit = [&](std::uint32_t i) {
        if (bits) {
            marks[i >> 6] |= std::uint64_t(1) << (i & 63);
            return;
        }
        hits.push_back(i);
        if (hits.size() > words) {
            marks.resize(words);
            for (const std::uint32_t h : hits)
                marks[h >> 6] |= std::uint64_t(1) << (h & 63);
            bits = true;
        }
    };
    const auto test = [this, &w, &hit](std::uint32_t i) {
        Box b;
        if (box(i, b) && b.x0 <= w.x1 && w.x0 <= b.x1 && b.y0 <= w.y1 && w.y0 <= b.y1)
            hit(i);
    };
    index.visit(w, hit, test);
    // Items not in the index yet (within a bulk) and text, which is never there.
    for (Item i = Item(pending_from); i < records.size(); ++i)
        test(i);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        hit(it.key());
    const auto visit = [&f, this](Item i) {
        // Stale entries point at removed items as well; a removed item's record says so.
        if (kind(i) != Kind::Removed)
            f(i);
    };
    if (!bits) {
        std::sort(hits.begin(), hits.end());
        for (std::size_t k = 0; k < hits.size(); ++k)
            if (k == 0 || hits[k] != hits[k - 1])
                visit(hits[k]);
        return;
    }
    for (std::size_t k = 0; k < words; ++k) {
        std::uint64_t m = marks[k];
        if (!m)
            continue;
        marks[k] = 0;
        while (m) {
            visit(Item(k * 64 + std::size_t(__builtin_ctzll(m))));
            m &= m - 1;
        }
    }
}

void Qt_widget_scene::apply_style(Qt_widget& w, const Style& s)
{
    w.setColor(s.color);
    w.setLineWidth(s.width);
    w.get_painter().setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush());
    w.setPointStyle(s.point_style);
    w.setPointSize(s.point_size);
}

// Device pixels as a scale and shift of the widget's pixels, and the cells a device pixel is cut into along
// each axis for merging (0: no merging).
struct Qt_widget_scene::Device_grid
{
    double sx, sy, dx, dy;
    double cells;
};

void Qt_widget_scene::set_merging(bool on)
{
    if (merge == on)
        return;
    merge = on;
    changed();
}

const std::vector<QPointF>& Qt_widget_scene::thinned(const QPointF* v, std::size_t n, const World_mapping& m,
                                                     const Device_grid& g)
{
    kept.clear();
    // The cell of a device coordinate, as floor() would give it: floor() is a library call on the
    // baseline instruction set, and this runs once a vertex. A coordinate beyond 2^50 cells, or NaN, has a
    // cell of its own.
    const auto cell = [](double c, std::int64_t& out) {
        if (!(std::abs(c) < 0x1p50))
            return false;
        out = static_cast<std::int64_t>(c);
        out -= c < double(out);
        return true;
    };
    // Runs of vertices in one cell: the first and the last of each.
    std::int64_t run_x = 0, run_y = 0;
    bool open = false;
    std::size_t first = 0, last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t x = 0, y = 0;
        const bool in_cell = cell((m.x(v[i].x()) * g.sx + g.dx) * g.cells, x) &&
            cell((m.y(v[i].y()) * g.sy + g.dy) * g.cells, y);
        if (open && in_cell && x == run_x && y == run_y) {
            last = i;
            continue;
        }
        if (last != first)
            kept.push_back(v[last]);
        kept.push_back(v[i]);
        first = last = i;
        open = in_cell;
        run_x = x;
        run_y = y;
    }
    if (last != first)
        kept.push_back(v[last]);
    return kept;
}

void Qt_widget_scene::draw()
{
    drawn = 0;
    if (!widget || live == 0)
        return;
    Qt_widget& w = *widget;
    QPainter& p = w.get_painter();
    const QTransform device = p.deviceTransform();
    const Device_grid grid{device.m11(), device.m22(), device.dx(), device.dy(), merge ? 1.0 : 0.0};
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    const PointStyle point_style = w.pointStyle();
    const unsigned int point_size = w.pointSize();
    const double r = reach();
    const Box window{w.x_min() - r / w.x_scal(), w.y_min() - r / w.y_scal(), w.x_max() + r / w.x_scal(),
                     w.y_max() + r / w.y_scal()};
    {
        // A World_painter reads the line width and the marker when it is made: one a run of items of
        // one style.
        std::optional<World_painter> painter;
        int current = -1;
        for_each_meeting(window, [&](Item i) {
            const int s = item_style(i);
            if (s != current) {
                flush_lines(p);
                current = s;
                painter.reset();
                apply_style(w, styles[std::size_t(s)]);
                painter.emplace(w);
            }
            draw_item(*painter, i, grid);
        });
        flush_lines(p);
    }
    p.setPen(pen);
    p.setBrush(brush);
    w.setPointStyle(point_style);
    w.setPointSize(point_size);
}

void Qt_widget_scene::flush_lines(QPainter& p)
{
    if (lines.empty())
        return;
    p.drawLines(lines.data(), int(lines.size()));
    lines.clear();
}

void Qt_widget_scene::draw_item(World_painter& p, Item item, const Device_grid& grid)
{
    const Record& r = records[item];
    const QPointF* v = vertices.data() + r.first;
    const Kind k = kind(item);
    if (k == Kind::Polyline && grid.cells > 0 && r.count > 2) {
        flush_lines(p.painter());
        const std::vector<QPointF>& t = thinned(v, r.count, p.mapping(), grid);
        drawn += t.size();
        p.draw_polyline(t.data(), qsizetype(t.size()));
        return;
    }
    drawn += points_count(item);
    if (k == Kind::Segment) {
        // A segment within the clip rectangle goes to Qt as World_painter::draw_segment() gives it, in a
        // batch of such segments: one call for a run of them saves Qt's checks of the pen at each.
        const QPointF a = p.mapping()(v[0].x(), v[0].y()), b = p.mapping()(v[1].x(), v[1].y());
        if (p.inside(a) && p.inside(b)) {
            lines.emplace_back(a, b);
            return;
        }
    }
    flush_lines(p.painter());
    switch (k) {
    case Kind::Point: p.draw_point(v[0].x(), v[0].y()); break;
    case Kind::Segment: p.draw_segment(v[0].x(), v[0].y(), v[1].x(), v[1].y()); break;
    case Kind::Polyline: p.draw_polyline(v, qsizetype(r.count)); break;
    case Kind::Polygon: p.draw_polygon(v, qsizetype(r.count)); break;
    case Kind::Circle: p.draw_circle(v[0].x(), v[0].y(), v[1].x()); break;
    case Kind::Text: p.draw_text(v[0].x(), v[0].y(), texts.value(item)); break;
    case Kind::Removed: break;
    }
}

double Qt_widget_scene::distance(Item item, const QPointF& pixel, int& vertex) const
{
    const Qt_widget& w = *widget;
    const World_mapping px(w);
    const Record& r = records[item];
    const QPointF* v = vertices.data() + r.first;
    const Style& st = styles[std::size_t(item_style(item))];
    vertex = 0;
    switch (kind(item)) {
    case Kind::Point: {
        const QPointF d = px(v[0].x(), v[0].y()) - pixel;
        return std::max(0.0, std::hypot(d.x(), d.y()) - st.point_size / 2.0);
    }
    case Kind::Segment:
    case Kind::Polyline:
    case Kind::Polygon: {
        std::vector<QPointF> q;
        q.reserve(r.count);
        for (std::size_t i = 0; i < r.count; ++i)
            if (finite(v[i]))
                q.push_back(px(v[i].x(), v[i].y()));
        if (q.empty())
            return std::numeric_limits<double>::infinity();
        double best = std::numeric_limits<double>::infinity(), best_vertex = best;
        const bool closed = kind(item) == Kind::Polygon && q.size() > 2;
        for (std::size_t i = 0; i < q.size(); ++i) {
            const QPointF d = q[i] - pixel;
            const double dv = std::hypot(d.x(), d.y());
            if (dv < best_vertex) {
                best_vertex = dv;
                vertex = int(i);
            }
            if (i + 1 < q.size() || closed)
                best = std::min(best, segment_distance(pixel, q[i], q[(i + 1) % q.size()]));
        }
        best = std::min(best, best_vertex);
        if (closed && st.fill.isValid() && inside_polygon(pixel, q))
            return 0;
        return best;
    }
    case Kind::Circle: {
        const QPointF d = (pixel - px(v[0].x(), v[0].y()));
        const double rad = std::abs(v[1].x()) * w.x_scal();
        const double from_centre = std::hypot(d.x(), d.y());
        return st.fill.isValid() && from_centre <= rad ? 0 : std::abs(from_centre - rad);
    }
    case Kind::Text: {
        const QFontMetricsF fm(widget->get_painter().font());
        const QRectF box = fm.boundingRect(texts.value(item)).translated(px(v[0].x(), v[0].y()));
        const double dx = std::max({box.left() - pixel.x(), 0.0, pixel.x() - box.right()});
        const double dy = std::max({box.top() - pixel.y(), 0.0, pixel.y() - box.bottom()});
        return std::hypot(dx, dy);
    }
    case Kind::Removed: break;
    }
    return std::numeric_limits<double>::infinity();
}

Qt_widget_scene::Pick Qt_widget_scene::nearest(const QPoint& pixel, double tolerance) const
{
    Pick best;
    if (!widget || live == 0)
        return best;
    const Qt_widget& w = *widget;
    // The pixel's centre in world units, and the window of the tolerance around it, grown by the markers'
    // reach, which the items' boxes do not hold.
    const QPointF c(pixel.x() + 0.5, pixel.y() + 0.5);
    const double wx = w.x_min() + c.x() / w.x_scal(), wy = w.y_max() - c.y() / w.y_scal();
    double marker = 0;
    for (const Style& s : styles)
        marker = std::max(marker, s.point_size / 2.0);
    const double gx = (tolerance + marker + 1) / w.x_scal(), gy = (tolerance + marker + 1) / w.y_scal();
    for_each_meeting({wx - gx, wy - gy, wx + gx, wy + gy}, [&](Item i) {
        int vertex = 0;
        const double d = distance(i, c, vertex);
        // Later items are drawn over earlier ones: on a tie the later wins.
        if (d <= tolerance && d <= best.distance)
            best = {i, vertex, d};
    });
    return best;
}

// In world units, with QRectF's top as the lower y. Text meets the rectangle by its anchor: its extent is
// in pixels, not world units. A filled shape meets it also when the rectangle lies inside.
bool Qt_widget_scene::meets(Item item, const QRectF& r) const
{
    const QPointF* v = points(item);
    const std::size_t n = records[item].count;
    const bool filled = styles[std::size_t(item_style(item))].fill.isValid();
    switch (kind(item)) {
    case Kind::Point:
    case Kind::Text: return r.contains(v[0]);
    case Kind::Segment:
    case Kind::Polyline:
    case Kind::Polygon: {
        const bool closed = kind(item) == Kind::Polygon && n > 2;
        for (std::size_t i = 0; i < n; ++i) {
            if (!finite(v[i]))
                continue;
            if (r.contains(v[i]))
                return true;
            const std::size_t j = i + 1 < n ? i + 1 : closed ? 0 : n;
            if (j < n && finite(v[j]) && segment_meets(v[i], v[j], r))
                return true;
        }
        if (!closed || !filled)
            return false;
        std::vector<QPointF> ring;
        for (std::size_t i = 0; i < n; ++i)
            if (finite(v[i]))
                ring.push_back(v[i]);
        return ring.size() > 2 && inside_polygon(r.center(), ring);
    }
    case Kind::Circle: {
        const double rad = std::abs(v[1].x());
        const double nx = std::clamp(v[0].x(), r.left(), r.right()), ny = std::clamp(v[0].y(), r.top(), r.bottom());
        const double fx = std::max(std::abs(v[0].x() - r.left()), std::abs(v[0].x() - r.right()));
        const double fy = std::max(std::abs(v[0].y() - r.top()), std::abs(v[0].y() - r.bottom()));
        return std::hypot(nx - v[0].x(), ny - v[0].y()) <= rad && (filled || std::hypot(fx, fy) >= rad);
    }
    case Kind::Removed: break;
    }
    return false;
}

std::vector<Qt_widget_scene::Item> Qt_widget_scene::items_meeting(const QRectF& r) const
{
    std::vector<Item> out;
    const QRectF n = r.normalized();
    for_each_meeting({n.left(), n.top(), n.right(), n.bottom()}, [&](Item i) {
        if (meets(i, n))
            out.push_back(i);
    });
    return out;
}

} // namespace ZARN
