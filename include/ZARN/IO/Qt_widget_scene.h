// SPDX-License-Identifier: LGPL-3.0-or-later
// A retained scene of world geometry drawn by a Qt_widget: points, segments, polylines, polygons, circles
// and text, millions of them, where a redraw costs what the window shows and picking needs no redraw.
#ifndef ZARN_IO_QT_WIDGET_SCENE_H
#define ZARN_IO_QT_WIDGET_SCENE_H

#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Scene_index.h>
#include <ZARN/Point_style.h>

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

class QPainter;

namespace ZARN {

class World_painter;
struct World_mapping;

/*!
  A layer that holds geometry in world units and draws it on every redraw of its widget, in the order the
  items were added: an item added later is drawn over those before it. Attach it as any layer
  (Qt_widget::attach()).

  Each item has a style, shared through its number: style 0 is a black pen one pixel wide, unfilled, with
  the widget's default point marker; add_style() makes others, set_style() changes one for all its items.

  A redraw asks a spatial index for the items that meet the window grown by the largest pen and marker
  reach of the styles, and draws only those, in their order, through the widget's world-geometry
  operators: the picture is the one drawing every item in order would give, pixel for pixel, at any zoom
  and scale factor (the operators clip in double, so a huge or far item draws exactly its visible part).
  Text is drawn in the painter's font, not scaled with the zoom, and always offered to the painter.

  Edits: every add, removal and replacement keeps the index current in O(log N) (amortised: a new item
  joins a forest of packed trees by the logarithmic method; a removed or replaced item leaves a stale
  entry, dropped at the next rebuild, which happens once stale entries outnumber half the live ones) and
  repaints the picture once. Between begin_bulk() and end_bulk() no edit repaints; end_bulk() packs the
  index anew when the batch was large and repaints once.

  Memory: 16 bytes a vertex (two doubles) and 12 bytes an item, plus 4 bytes an item and 16 bytes every 16
  items in the index: 24.5 bytes a vertex for a scene of segments (bytes() says 24.5 after a bulk of a
  million; items added one by one keep up to twice that in the vectors' spare capacity), about 17.7 for
  polylines of ten vertices. A replacement that changes an item's vertex count leaves its old vertices unused until the
  scene compacts them, which it does when they outnumber the used ones.

  Dense views: when many vertices of a polyline fall into one pixel (the whole world on one screen), the
  exact picture still hands every vertex of a visible item to Qt. Two rules were measured for what could
  be dropped. Dropping every vertex that lands in the same 1/128-device-pixel cell (a cell within one of
  the 1/64 grid Qt's line drawing rounds to) as the one before changed 1 to 3 pixels in 10,000 on dense
  random lines. Keeping the first and the last of each run of such vertices changed none, for pens one
  device pixel wide, opaque, without antialiasing, but cost more than it saved: the GSHHG full
  shorelines' world view at 800x800 took 300 ms with it and 216 ms without (30% of the vertices
  dropped), as Qt draws a segment of length zero almost for free. So the exact picture skips what lies
  off the window: every item through the index, every part of one through the operators' clipping.

  set_merging(true) merges polylines: of a run of consecutive vertices in one device pixel, only the
  first and the last are drawn, whatever the pen. On the GSHHG full shorelines' world view at 800x800
  it draws 6% of the vertices, in half the time of the exact picture. The picture then differs from the
  exact one within this bound, tested on dense random lines (up to 8% of the lit pixels differ, at scale
  2) and measured on the GSHHG high and full world views by the benchmark (31%): at most a third of the
  pixels lit in either picture differ, and each differing pixel has a pixel of its colour in the other
  picture at most one device pixel plus twice the pen's width away (the reach of a mitred corner, which
  the merged line may no longer have).

  Coordinates that are NaN or infinite are kept, and drawn as the operators draw them (nothing for the
  primitive they belong to); they take no part in an item's box, and an item without any finite vertex
  is never drawn nor picked. Item numbers are never reused, not even after remove(): clear() alone starts
  again from 0.
*/
class ZARN_QT3_EXPORT Qt_widget_scene : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An item's number, which is also its place in the drawing order.
    using Item = std::uint32_t;
    /// No item: what nearest() gives when nothing is near.
    static constexpr Item no_item = std::numeric_limits<Item>::max();

    /// What an item is; Removed marks the number of an item that remove() took.
    enum class Kind : std::uint8_t { Point, Segment, Polyline, Polygon, Circle, Text, Removed };

    /// How an item is drawn; the widget's drawing state is set to it and given back afterwards.
    struct Style
    {
        QColor color = Qt::black; ///< pen colour, also of filled markers
        unsigned int width = 1; ///< pen width in pixels; 0 is Qt's cosmetic one-pixel pen
        QColor fill;            ///< fill of polygons and circles; an invalid colour leaves them unfilled
        PointStyle point_style = DISC; ///< marker of points
        unsigned int point_size = 4; ///< marker size in pixels
    };

    /// The answer of nearest(): the item, the vertex of it nearest to the pixel, the distance in pixels.
    struct Pick
    {
        Item item = no_item; ///< no_item when nothing came within the tolerance
        int vertex = -1; ///< index into points(item); for a circle 0, the centre
        double distance = std::numeric_limits<double>::infinity(); ///< in pixels
    };

    /// An empty scene; \a parent owns it as any QObject.
    explicit Qt_widget_scene(QObject* parent = nullptr, const char* name = nullptr);

    /// \name Styles
    ///@{
    /// A new shared style; returns its number.
    int add_style(const Style& s);
    /// Changes style \a id for every item that has it, and repaints once; a number add_style() did not
    /// give changes nothing.
    void set_style(int id, const Style& s);
    const Style& style(int id) const { return styles[std::size_t(id)]; }
    int styles_count() const { return int(styles.size()); }
    ///@}

    /// \name Adding items
    /// Each returns the new item's number; \a style is a number add_style() gave, or 0; any other number
    /// gives style 0 (as it does for set_item_style()).
    ///@{
    Item add_point(const QPointF& p, int style = 0);
    Item add_segment(const QPointF& a, const QPointF& b, int style = 0);
    /// An open polyline through \a count points; fewer than two draw nothing.
    Item add_polyline(const QPointF* points, std::size_t count, int style = 0);
    /// A closed polygon through \a count points, filled when its style has a fill.
    Item add_polygon(const QPointF* points, std::size_t count, int style = 0);
    /// A circle of world radius \a radius, filled when its style has a fill.
    Item add_circle(const QPointF& centre, double radius, int style = 0);
    /// \a text with its baseline's left end at \a anchor.
    Item add_text(const QPointF& anchor, const QString& text, int style = 0);
    /// add_polyline() of a range of points with x() and y() (QPolygonF, a vector of the host's points).
    /// A C array goes to the overload with a count, so that add_polyline(array, n) means n points.
    template <class Range, class = std::enable_if_t<!std::is_array_v<Range>>,
              class = decltype(std::begin(std::declval<const Range&>()))>
    Item add_polyline(const Range& points, int style = 0);
    /// add_polygon() of a range of points with x() and y().
    template <class Range, class = std::enable_if_t<!std::is_array_v<Range>>,
              class = decltype(std::begin(std::declval<const Range&>()))>
    Item add_polygon(const Range& points, int style = 0);
    ///@}

    /// \name Changing and removing items
    /// Each returns false, and does nothing, for a number that is not a live item.
    ///@{
    /// Removes \a item; the numbers of the others stay.
    bool remove(Item item);
    /// Gives \a item new points, as many as its kind takes (any count for polylines and polygons, 2 for a
    /// segment, 1 for a point or text); its place in the order and its style stay.
    bool replace(Item item, const QPointF* points, std::size_t count);
    /// Moves vertex \a vertex of \a item to \a p.
    bool move_vertex(Item item, int vertex, const QPointF& p);
    /// Gives \a item the style \a style.
    bool set_item_style(Item item, int style);
    /// Removes every item; numbers start from 0 again. The styles stay.
    void clear();
    /// Edits until the matching end_bulk() repaint nothing; bulks nest.
    void begin_bulk();
    /// Ends a bulk; the outermost brings the index up to date and repaints once.
    void end_bulk();
    ///@}

    /// \name Reading items
    ///@{
    /// Item numbers given so far, removed ones included: every item is below it.
    Item end() const { return Item(records.size()); }
    /// Live items.
    std::size_t size() const { return live; }
    bool contains(Item item) const { return item < records.size() && kind(item) != Kind::Removed; }
    Kind kind(Item item) const { return Kind(records[item].kind_style >> style_bits); }
    int item_style(Item item) const { return int(records[item].kind_style & style_mask); }
    /// The item's points: its vertices, a circle's centre, a text's anchor.
    const QPointF* points(Item item) const { return vertices.data() + records[item].first; }
    std::size_t points_count(Item item) const { return kind(item) == Kind::Circle ? 1 : records[item].count; }
    double radius(Item item) const { return vertices[records[item].first + 1].x(); }
    QString text(Item item) const { return texts.value(item); }
    /// The item's box in world units, of its finite coordinates; an empty QRectF when it has none.
    QRectF bounds(Item item) const;
    /// The box of every live item.
    QRectF bounds() const;
    /// Bytes the scene holds: vertices, items, index and text.
    std::size_t bytes() const;
    ///@}

    /// \name Picking, answered from the index without a redraw
    ///@{
    /*!
      The item whose drawn geometry comes nearest to the centre of widget pixel \a pixel, if it comes
      within \a tolerance pixels: distances to outlines, 0 inside a filled polygon or circle, to the marker
      of a point, to the box of a text. Of two items equally near, the one drawn over the other. Needs an
      attached widget that has been shown.
    */
    Pick nearest(const QPoint& pixel, double tolerance = 3) const;
    /// The live items whose geometry meets the world rectangle \a r, in drawing order.
    std::vector<Item> items_meeting(const QRectF& r) const;
    ///@}

    /// \name Dense views
    ///@{
    /// Whether polylines are merged to two vertices a pixel (off: the exact picture). Repaints.
    void set_merging(bool on);
    bool merging() const { return merge; }
    /// Vertices that the last draw() handed to the painter, of those of the items it drew.
    std::size_t drawn_vertices() const { return drawn; }
    ///@}

    /// Draws the items that meet the widget's window, in order. The widget's pen, brush, point style and
    /// point size are as they were afterwards.
    void draw() override;

    /// Sets the drawing state of \a w to style \a s, as the scene does before drawing an item of it: pen
    /// colour and width, brush (none when the fill is invalid), point style and size.
    static void apply_style(Qt_widget& w, const Style& s);

private:
    struct Record
    {
        std::uint32_t first;      // index of the first vertex
        std::uint32_t count;      // vertices
        std::uint32_t kind_style; // kind in the top bits, style below
    };
    static constexpr unsigned style_bits = 29;
    static constexpr std::uint32_t style_mask = (1u << style_bits) - 1;

    Item add(Kind k, const QPointF* points, std::size_t count, int style);
    int known_style(int style) const;
    static internal::Scene_index::Box box_of(const void* scene, std::uint32_t item);
    bool box(Item item, internal::Scene_index::Box& b) const;
    /// Changes \a item's points through \a write, then gives it a new index entry unless its old one, made
    /// for the box it had before, still covers it; repaints once.
    template <class Write>
    void rewrite(Item item, Write&& write);
    void index_item(Item item);
    void rebuild_index();
    void compact();
    void changed();
    void edited();
    double reach() const;
    /// Calls \a f on each live item whose box meets \a w, once, in drawing order.
    template <class F>
    void for_each_meeting(const internal::Scene_index::Box& w, F&& f) const;
    struct Device_grid;
    void draw_item(World_painter& p, Item item, const Device_grid& grid);
    /// Draws the segments draw_item() batched, in their order.
    void flush_lines(QPainter& p);
    /// The vertices of a polyline that draw()'s rules for dense views keep, in scratch.
    const std::vector<QPointF>& thinned(const QPointF* v, std::size_t n, const World_mapping& m, const Device_grid& g);
    double distance(Item item, const QPointF& pixel, int& vertex) const;
    bool meets(Item item, const QRectF& r) const;

    std::vector<QPointF> vertices;
    std::vector<Record> records;
    std::vector<Style> styles;
    QHash<Item, QString> texts;
    internal::Scene_index index;
    // Scratch of for_each_meeting(): the index's answers, and one bit an item (all clear between calls).
    mutable std::vector<std::uint32_t> hits;
    mutable std::vector<std::uint64_t> marks;
    std::size_t live = 0;
    std::size_t stale = 0;           // index entries of removed items or of earlier geometry
    std::size_t unused_vertices = 0; // left behind by replacements
    std::size_t pending_from = 0;    // during a bulk, items from here on are not yet in the index
    int bulk = 0;
    bool bulk_changed = false;
    bool merge = false;
    std::size_t drawn = 0;
    std::vector<QPointF> kept; // scratch of thinned()
    std::vector<QLineF> lines; // segments batched by draw_item()
};

template <class Range, class, class>
Qt_widget_scene::Item Qt_widget_scene::add_polyline(const Range& points, int style)
{
    std::vector<QPointF> p;
    for (const auto& q : points)
        p.emplace_back(q.x(), q.y());
    return add_polyline(p.data(), p.size(), style);
}

template <class Range, class, class>
Qt_widget_scene::Item Qt_widget_scene::add_polygon(const Range& points, int style)
{
    std::vector<QPointF> p;
    for (const auto& q : points)
        p.emplace_back(q.x(), q.y());
    return add_polygon(p.data(), p.size(), style);
}

} // namespace ZARN

#endif
