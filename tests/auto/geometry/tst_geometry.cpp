// SPDX-License-Identifier: LGPL-3.0-or-later
// Geometry drawn in world units: every primitive and marker gives the pixels that QPainter gives at the
// same pixel coordinates; huge, degenerate and non-finite coordinates draw their visible part or nothing;
// a host's own types draw once registered; the mapping agrees with x_pixel() and y_pixel() at every zoom;
// prints and exports show what the screen shows.
#include <ZARN/Geometry_2.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_export.h>
#include <ZARN/IO/Qt_widget_geometry.h>
#include <ZARN/IO/World_mapping.h>
#include <ZARN/IO/World_painter.h>

#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using K = ZARN::Simple_cartesian<double>;
using Point = K::Point_2;
using ZARN::Qt_widget;
using ZARN::World_mapping;

// A host's own types: a survey point with other names for its coordinates, registered by the macro, and
// a pipe between two of them, registered by hand.
struct Survey_point
{
    // The order of the two members matters: the tests build survey points as {x, y} pairs, so
    // Survey_point{0.3, 0.9} has to mean the same place as Point(0.3, 0.9).
    double east, north;
};
// Registration has to stand after the struct and before the first operator<< that draws one,
// because the templates are instantiated with whatever is known at that point.
ZARN_REGISTER_POINT_2(Survey_point, east, north)

struct Pipe
{
    Survey_point from, to;
};
// The kind tells the drawing code to treat a Pipe as a segment, and the two functions supply its
// ends. They return references into the Pipe, so the result must not outlive it. The ends are
// themselves Survey_points, so this relies on the registration above.
template <>
struct ZARN::Geometry_traits<Pipe>
{
    using kind = ZARN::Segment_kind;
    static const Survey_point& source(const Pipe& p) { return p.from; }
    static const Survey_point& target(const Pipe& p) { return p.to; }
};

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The largest finite double: a span from -huge to huge is itself not representable and overflows
// to infinity, which is what the vertical segment case below exercises.
constexpr double huge = std::numeric_limits<double>::max();

// Differs from both the pen colour in apply() and the white background, so a pixel shows whether
// it was filled, outlined or left alone.
const QColor fill_colour(240, 200, 40);

// How a case sets the drawing state before it draws: pen width, filling and the point style.
struct State
{
    // Cases fill this struct by position, so State{2} sets the pen width alone and State{2, true}
    // adds filling. Reordering the members would silently change what the tables test.
    unsigned width = 1;
    bool filled = false;
    ZARN::PointStyle style = ZARN::DISC;
    unsigned size = 4;
};

// Sets every property that State holds, including those at their defaults, so nothing carries over
// from an earlier drawing on the same widget. Both drawn() and reference() go through here, which
// is what makes their pens and brushes equal.
void apply(Qt_widget& w, const State& s)
{
    w.setColor(QColor(20, 20, 90));
    w.setLineWidth(s.width);
    w.setFillColor(fill_colour);
    w.setFilled(s.filled);
    w.setPointStyle(s.style);
    w.setPointSize(s.size);
}

using World_drawing = std::function<void(Qt_widget&)>;
using Pixel_drawing = std::function<void(QPainter&, const World_mapping&)>;

/*!
  A shown widget of 160 by 120 pixels whose window has a scale of no whole number of pixels per unit, so
  that world points fall between pixels; and pictures of it drawn either way.
*/
struct Fixture
{
    // What a host's subclass may reach: the printing of print_to_ps() without its dialog.
    struct Printing_widget : Qt_widget
    {
        using Qt_widget::Qt_widget;
        using Qt_widget::render_to_printer;
    };

    Fixture() { w.resize(160, 120); }
    bool show()
    {
        // Fails when the window is not exposed before the wait times out, so callers wrap show()
        // in QVERIFY. The window coordinates are set after that; tests that need others set them
        // again afterwards.
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        w.set_window(-1.3, 2.1, -0.7, 1.9);
        return true;
    }
    // The pixmap after \a draw drew on it, cleared first, in the state \a s.
    QImage drawn(const State& s, const World_drawing& draw)
    {
        // Clearing comes first so that two calls on one fixture give independent pictures. The
        // returned image is separate from the pixmap, so a later call does not alter it.
        w.clear();
        apply(w, s);
        draw(w);
        // Both pictures are brought to the same pixel format, so that a comparison sees colours
        // and not a difference in storage.
        return w.get_pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A picture of the same size and resolution drawn through QPainter with the widget's pen, brush and
    // font in the state \a s.
    QImage reference(const State& s, const Pixel_drawing& draw)
    {
        // The state goes to the widget although nothing is drawn there: the pen, brush and font
        // are then read back from the widget's painter and copied to the reference painter.
        apply(w, s);
        QPixmap ref(w.get_pixmap().size());
        // The pixmap's size counts device pixels. With the ratio set, the painter works in logical
        // coordinates, the units World_mapping yields; at ratio 2 a line to x = 10 ends at device
        // pixel 20.
        ref.setDevicePixelRatio(w.get_pixmap().devicePixelRatio());
        ref.fill(Qt::white);
        QPainter p(&ref);
        p.setPen(w.get_painter().pen());
        p.setBrush(w.get_painter().brush());
        p.setFont(w.get_painter().font());
        // An empty function leaves the picture white. The huge cases use this for "draws nothing",
        // and the first test uses it to check that a reference is not blank.
        if (draw)
            draw(p, World_mapping(w));
        // The painter must finish before its pixmap is read.
        p.end();
        return ref.toImage().convertToFormat(QImage::Format_RGB32);
    }
    Printing_widget w{nullptr, "geometry"};
};

// Each marker as a host would draw it at the exact pixel position \a c: reaching pointSize() pixels from it.
void marker(QPainter& p, ZARN::PointStyle style, QPointF c, double h)
{
    const QColor pen = p.pen().color();
    switch (style) {
    // The position is rounded down to the pixel that contains it, so (78.6, 45.2) fills the square
    // from (78, 45) to (79, 46). Neither the pen width nor the reach h has an effect here.
    case ZARN::PIXEL: p.fillRect(QRectF(std::floor(c.x()), std::floor(c.y()), 1, 1), pen); break;
    case ZARN::CROSS:
        p.drawLine(QLineF(c.x() - h, c.y() - h, c.x() + h, c.y() + h));
        p.drawLine(QLineF(c.x() - h, c.y() + h, c.x() + h, c.y() - h));
        break;
    case ZARN::PLUS:
        p.drawLine(QLineF(c.x() - h, c.y(), c.x() + h, c.y()));
        p.drawLine(QLineF(c.x(), c.y() - h, c.x(), c.y() + h));
        break;
    case ZARN::CIRCLE:
        // The marker cases run with filling on, so the painter arrives with the fill brush.
        // Without this reset the open circle would be filled; RECT below needs the same.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, h, h);
        break;
    case ZARN::DISC:
        // Solid markers take the colour of the pen, not the fill colour the host has set.
        p.setBrush(pen);
        p.drawEllipse(c, h, h);
        break;
    case ZARN::RECT:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
        break;
    case ZARN::BOX:
        p.setBrush(pen);
        p.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h));
        break;
    }
}

QPolygonF mapped(const World_mapping& m, const std::vector<Point>& v)
{
    // The positions stay unrounded and in order; rounding them here would move edges against what
    // the operators draw.
    QPolygonF q;
    for (const Point& p : v)
        q << m(p.x(), p.y());
    return q;
}

struct Case
{
    // The pointer is not owned, so the text must outlive the table: it is either a literal or a
    // string in one of the static lists below.
    const char* name;
    State state;
    // The two drawings run under the same state, this one in world units on the widget and the
    // other in pixels on a QPainter.
    World_drawing world;
    Pixel_drawing pixels;
};

const std::vector<Point> zigzag = {{-1.0, -0.4}, {-0.2, 1.5}, {0.4, -0.1}, {1.7, 1.2}};
// The five corners are joined so that the edges cross, as in a pentagram. The middle is wound
// twice, so the odd-even rule leaves it empty, whereas a winding rule would fill it.
const std::vector<Point> star = {{0.0, 1.7}, {0.5, -0.5}, {-1.0, 0.9}, {1.0, 0.9}, {-0.5, -0.5}};

// Primitives within the window and markers, each beside the QPainter calls a host would make at the
// unclipped pixel coordinates; the pictures must be the same pixel for pixel.
std::vector<Case> small_cases()
{
    std::vector<Case> cases;
    const Point at(0.37, 0.61);
    const char* const marker_names[] = {"PIXEL", "CROSS", "PLUS", "CIRCLE", "DISC", "RECT", "BOX"};
    // The loop value indexes marker_names directly, so the array must follow the order and the
    // values of the enumerators. A style added to the enum needs a name here and a branch in
    // marker().
    for (int s = ZARN::PIXEL; s <= ZARN::BOX; ++s)
        for (unsigned width : {1u, 2u}) {
            const auto style = ZARN::PointStyle(s);
            // Owns the composed names that the cases point into. When the vector grows, the
            // QByteArrays move but their character data stays in place, so pointers taken earlier
            // remain valid.
            static std::vector<QByteArray> names;
            names.push_back(QByteArray("marker ") + marker_names[s] + " pen " + QByteArray::number(width));
            // Filling is on for every marker, so a fill brush leaking into an open one shows up as
            // a difference. The 4 passed to marker() has to equal the size in the State.
            cases.push_back(
                {names.back().constData(), State{width, true, style, 4}, [at](Qt_widget& w) { w << at; },
                 [at, style](QPainter& p, const World_mapping& m) { marker(p, style, m(at.x(), at.y()), 4); }});
        }
    // The ends are captured by value because the returned function runs long after the table has
    // been built. The same holds for the [=] captures of local points below.
    const auto seg = [](Point a, Point b) -> Pixel_drawing {
        return [a, b](QPainter& p, const World_mapping& m) { p.drawLine(QLineF(m(a.x(), a.y()), m(b.x(), b.y()))); };
    };
    const Point a(-1.1, -0.3), b(1.6, 1.4);
    cases.push_back({"segment", State{}, [=](Qt_widget& w) { w << K::Segment_2(a, b); }, seg(a, b)});
    cases.push_back({"segment pen 2", State{2}, [=](Qt_widget& w) { w << K::Segment_2(a, b); }, seg(a, b)});
    cases.push_back({"QLineF", State{}, [=](Qt_widget& w) { w << QLineF(a.x(), a.y(), b.x(), b.y()); }, seg(a, b)});
    // A segment without length still leaves a mark: the first test rejects a blank reference, so
    // QPainter has to draw something here. A line through two equal points, among the huge cases,
    // draws nothing.
    cases.push_back({"zero-length segment", State{2}, [=](Qt_widget& w) { w << K::Segment_2(a, a); }, seg(a, a)});
    cases.push_back({"polyline", State{2}, [](Qt_widget& w) { w << ZARN::polyline_of(zigzag); },
                     [](QPainter& p, const World_mapping& m) { p.drawPolyline(mapped(m, zigzag)); }});
    for (bool filled : {false, true}) {
        cases.push_back({filled ? "polygon filled" : "polygon outlined", State{1, filled},
                         [](Qt_widget& w) { w << K::Polygon_2(zigzag.begin(), zigzag.end()); },
                         [](QPainter& p, const World_mapping& m) { p.drawPolygon(mapped(m, zigzag)); }});
        // One world radius gives two pixel radii, since each axis may have its own scale; a single
        // radius would be wrong where the scales differ.
        cases.push_back(
            {filled ? "circle filled" : "circle outlined", State{2, filled},
             [](Qt_widget& w) { w << K::Circle_2(Point(0.3, 0.5), 0.9); },
             [](QPainter& p, const World_mapping& m) { p.drawEllipse(m(0.3, 0.5), 0.9 * m.xscal, 0.9 * m.yscal); }});
        // The corners are given as lower right and upper left, so the operator has to cope with
        // any two opposite corners. The reference starts at m(-0.6, 1.1) because pixel rows grow
        // downwards and the larger world y is the top.
        cases.push_back({filled ? "rectangle filled" : "rectangle outlined", State{2, filled},
                         [](Qt_widget& w) { w << K::Iso_rectangle_2(Point(1.2, -0.2), Point(-0.6, 1.1)); },
                         [](QPainter& p, const World_mapping& m) { p.drawRect(QRectF(m(-0.6, 1.1), m(1.2, -0.2))); }});
    }
    cases.push_back({"self-crossing polygon, odd-even", State{1, true},
                     [](Qt_widget& w) {
                         QPolygonF world;
                         for (const Point& p : star)
                             world << QPointF(p.x(), p.y());
                         w << world;
                     },
                     [](QPainter& p, const World_mapping& m) { p.drawPolygon(mapped(m, star), Qt::OddEvenFill); }});
    cases.push_back({"triangle filled", State{1, true},
                     [](Qt_widget& w) { w << K::Triangle_2(Point(-1, -0.5), Point(1.5, 0.1), Point(0.2, 1.6)); },
                     [](QPainter& p, const World_mapping& m) {
                         p.drawPolygon(mapped(m, {Point(-1, -0.5), Point(1.5, 0.1), Point(0.2, 1.6)}));
                     }});
    // In world units a QRectF's y is its lower edge: from (-0.6, -0.2) with size 1.8 by 1.3 it
    // reaches (1.2, 1.1), the same box as the Iso_rectangle_2 above.
    cases.push_back({"QRectF filled", State{1, true}, [](Qt_widget& w) { w << QRectF(-0.6, -0.2, 1.8, 1.3); },
                     [](QPainter& p, const World_mapping& m) { p.drawRect(QRectF(m(-0.6, 1.1), m(1.2, -0.2))); }});
    cases.push_back(
        {"text", State{}, [](Qt_widget& w) { w << ZARN::text_at(Point(-0.9, 0.3), QStringLiteral("Label 42")); },
         [](QPainter& p, const World_mapping& m) { p.drawText(m(-0.9, 0.3), QStringLiteral("Label 42")); }});
    // Reaching outside the window, but not far: clipped before Qt, the same pixels.
    const Point out(4.5, 3.3);
    cases.push_back(
        {"segment leaving the window", State{2}, [=](Qt_widget& w) { w << K::Segment_2(a, out); }, seg(a, out)});
    // Only the second vertex lies in the window, so the outline enters and leaves it more than
    // once and one edge lies wholly outside. Joining the visible pieces wrongly would show as an
    // extra line.
    const std::vector<Point> across = {{-3.0, -2.0}, {0.5, 1.0}, {4.0, -1.5}, {1.0, 3.0}};
    cases.push_back({"polyline leaving and coming back", State{2},
                     [=](Qt_widget& w) { w << ZARN::polyline_of(across); },
                     [=](QPainter& p, const World_mapping& m) { p.drawPolyline(mapped(m, across)); }});
    cases.push_back({"polygon across the edges", State{2, true}, [=](Qt_widget& w) { w << ZARN::polygon_of(across); },
                     [=](QPainter& p, const World_mapping& m) { p.drawPolygon(mapped(m, across)); }});
    // The left and top edges are out of view while the right and bottom ones cross the window, so
    // the clipped shape must not gain an outline along the window's border.
    cases.push_back({"rectangle larger than the window", State{2, true},
                     [](Qt_widget& w) { w << K::Iso_rectangle_2(Point(-5, -0.2), Point(1.2, 9)); },
                     [](QPainter& p, const World_mapping& m) { p.drawRect(QRectF(m(-5, 9), m(1.2, -0.2))); }});
    // Lines and rays run to the window's edges: the reference is a long segment on the same line.
    cases.push_back({"line", State{2}, [=](Qt_widget& w) { w << K::Line_2(a, b); },
                     seg(Point(a.x() - 20 * (b.x() - a.x()), a.y() - 20 * (b.y() - a.y())),
                         Point(a.x() + 20 * (b.x() - a.x()), a.y() + 20 * (b.y() - a.y())))});
    // The ray starts at b and runs through a, so only the far end is extended: b plus twenty steps
    // back is (-52.4, -32.6). The start is in view and must stay where it is.
    cases.push_back({"ray", State{1}, [=](Qt_widget& w) { w << K::Ray_2(b, a); },
                     seg(b, Point(b.x() + 20 * (a.x() - b.x()), b.y() + 20 * (a.y() - b.y())))});
    return cases;
}

// Huge and degenerate coordinates, each beside a short drawing on the same lines (or nothing).
std::vector<Case> huge_cases()
{
    std::vector<Case> c;
    // An empty function, so that reference() leaves the picture white.
    const auto nothing = Pixel_drawing();
    const auto seg = [](double x0, double y0, double x1, double y1) -> Pixel_drawing {
        return [=](QPainter& p, const World_mapping& m) { p.drawLine(QLineF(m(x0, y0), m(x1, y1))); };
    };
    c.push_back({"segment from -1e300 to 1e300", State{2},
                 [](Qt_widget& w) { w << K::Segment_2(Point(-1e300, 0.4), Point(1e300, 0.4)); }, seg(-2, 0.4, 3, 0.4)});
    // Subtracting one end from the other overflows to infinity, so clipping that begins with the
    // plain difference of the ends would lose this segment.
    c.push_back({"vertical segment over the whole double range", State{1},
                 [](Qt_widget& w) { w << K::Segment_2(Point(0.25, -huge), Point(0.25, huge)); },
                 seg(0.25, -2, 0.25, 3)});
    // The slope is 0.5e300 / 1e300 = 0.5. From (-0.5, -0.25), 4.5 units to the right add 2.25,
    // which gives the reference its end at (4, 2), beyond the right edge.
    c.push_back({"slanted segment, one end at 1e300", State{1},
                 [](Qt_widget& w) { w << K::Segment_2(Point(-0.5, -0.25), Point(1e300, 0.5e300)); },
                 seg(-0.5, -0.25, 4, 2)});
    c.push_back({"line through far points", State{2},
                 [](Qt_widget& w) { w << K::Line_2(Point(-1e200, 1.0), Point(1e200, 1.0)); }, seg(-3, 1, 4, 1)});
    // The second point gives the direction and not an end: the ray continues upwards past (0.1,
    // 0), so the reference crosses the whole window.
    c.push_back({"ray from far away", State{1}, [](Qt_widget& w) { w << K::Ray_2(Point(0.1, -1e250), Point(0.1, 0)); },
                 seg(0.1, -2, 0.1, 3)});
    // The reference cuts the triangle off at x = 4, which is out of view, so the closing edge
    // there never shows. The long edge has dropped by only 4.5 * 1.5 / 1e15 at that point.
    c.push_back(
        {"polygon with one vertex at 1e15", State{1, true},
         [](Qt_widget& w) {
             w << K::Polygon_2{Point(-0.5, -0.25), Point(1e15, -0.25), Point(-0.5, 1.25)};
         },
         [](QPainter& p, const World_mapping& m) {
             // The long edge falls by 1.5e-15 per unit: flat within the window.
             p.drawPolygon(QPolygonF({m(-0.5, -0.25), m(4, -0.25), m(4, 1.25 - 4.5 * 1.5 / 1e15), m(-0.5, 1.25)}));
         }});
    // The topmost point is at -1e200 + 1e200 = 0, and over a few units the arc does not bend
    // measurably. What can be seen is the half plane below y = 0, with its edge drawn by the pen.
    c.push_back({"circle of radius 1e200 whose edge crosses the window", State{1, true},
                 [](Qt_widget& w) { w << K::Circle_2(Point(0.3, -1e200), 1e200); },
                 [](QPainter& p, const World_mapping& m) {
                     p.drawPolygon(QPolygonF({m(-3, 0), m(4, 0), m(4, -3), m(-3, -3)}));
                 }});
    // The circle reaches up to about 1e199, so the window lies well inside it: all fill and no
    // outline. The rectangle in the reference exceeds the 160 by 120 widget on every side.
    c.push_back({"circle of radius 1e200 around the window", State{2, true},
                 [](Qt_widget& w) { w << K::Circle_2(Point(0.3, -1e200), 1.1e200); },
                 [](QPainter& p, const World_mapping&) { p.fillRect(QRectF(-10, -10, 200, 200), fill_colour); }});
    // The top of the circle is at -5000 + 5001 = 1, hence the reference's upper edge at y = 1.
    c.push_back({"large circle in a zoomed window", State{2, true},
                 [](Qt_widget& w) { w << K::Circle_2(Point(0.4, -5000), 5001); },
                 [](QPainter& p, const World_mapping& m) {
                     // Sagitta over the window's 4 units: below a thousandth of a unit.
                     p.drawPolygon(QPolygonF({m(-3, 1), m(4, 1), m(4, -3), m(-3, -3)}));
                 }});
    // QPainter draws nothing for a polygon of one point, and neither do the operators.
    c.push_back({"one-point polygon", State{2, true}, [](Qt_widget& w) { w << K::Polygon_2{Point(0.2, 0.2)}; },
                 [](QPainter& p, const World_mapping& m) { p.drawPolygon(mapped(m, {Point(0.2, 0.2)})); }});
    c.push_back({"zero-length segment far away", State{2},
                 [](Qt_widget& w) { w << K::Segment_2(Point(1e300, 1e300), Point(1e300, 1e300)); }, nothing});
    c.push_back({"segment wholly outside", State{2},
                 [](Qt_widget& w) { w << K::Segment_2(Point(-1e300, 50), Point(1e300, 50)); }, nothing});
    // Two equal points give no direction, so there is no line to extend to the window's edges.
    c.push_back({"line of two equal points", State{2},
                 [](Qt_widget& w) { w << K::Line_2(Point(0.2, 0.2), Point(0.2, 0.2)); }, nothing});
    c.push_back({"circle of negative radius", State{2, true},
                 [](Qt_widget& w) { w << K::Circle_2(Point(0.2, 0.2), -1); }, nothing});
    c.push_back({"empty polygon", State{2, true}, [](Qt_widget& w) { w << K::Polygon_2(); }, nothing});
    c.push_back({"point far away", State{2}, [](Qt_widget& w) { w << Point(1e300, -1e300); }, nothing});
    c.push_back({"text far away", State{2},
                 [](Qt_widget& w) { w << ZARN::text_at(Point(-1e12, 0.5), QStringLiteral("far")); }, nothing});
    // NaN and infinity in each place draw nothing.
    for (double bad : {nan, inf, -inf}) {
        // NaN is tested first, as the one value that differs from itself; since NaN > 0 is false,
        // it would otherwise be labelled "-inf".
        const QByteArray v = bad != bad ? "NaN" : bad > 0 ? "inf" : "-inf";
        static std::vector<QByteArray> names;
        // Each call puts the bad value in one place and keeps the others finite, so a failing row
        // names the input that was not caught. Filling is on, so a stray fill would be seen as
        // well as a stray outline.
        const auto add = [&](const char* what, World_drawing d) {
            names.push_back(v + " in " + what);
            c.push_back({names.back().constData(), State{2, true}, std::move(d), nothing});
        };
        add("a point", [bad](Qt_widget& w) { w << Point(bad, 0.5); });
        add("a segment's end", [bad](Qt_widget& w) { w << K::Segment_2(Point(0, 0), Point(1, bad)); });
        add("a line's point", [bad](Qt_widget& w) { w << K::Line_2(Point(bad, 0), Point(1, 1)); });
        add("a ray's source", [bad](Qt_widget& w) { w << K::Ray_2(Point(0, bad), Point(1, 1)); });
        add("a polyline's vertex", [bad](Qt_widget& w) {
            // The vector is a temporary that lives until the end of this statement, so the
            // polyline made from it must not be kept for later.
            w << ZARN::polyline_of(std::vector<Point>{{0, 0}, {bad, 1}, {1, 1}});
        });
        add("a polygon's vertex", [bad](Qt_widget& w) { w << K::Polygon_2{Point(0, 0), Point(1, bad), Point(1, 1)}; });
        add("a triangle's vertex",
            [bad](Qt_widget& w) { w << K::Triangle_2(Point(0, 0), Point(1, 0), Point(bad, 1)); });
        add("a circle's centre", [bad](Qt_widget& w) { w << K::Circle_2(Point(bad, 0), 1); });
        // An infinite radius draws nothing, unlike the finite 1e200 above, which fills its part of
        // the window.
        add("a circle's radius", [bad](Qt_widget& w) { w << K::Circle_2(Point(0, 0), bad); });
        add("a rectangle's corner", [bad](Qt_widget& w) { w << K::Iso_rectangle_2(Point(0, 0), Point(bad, 1)); });
        add("a text's anchor", [bad](Qt_widget& w) { w << ZARN::text_at(Point(0, bad), QStringLiteral("x")); });
    }
    return c;
}

const std::vector<Case>& small_table()
{
    // Built on the first call and then kept, so the index a data row carries means the same case
    // when the test runs, and the static name lists are filled once.
    static const std::vector<Case> t = small_cases();
    return t;
}

const std::vector<Case>& huge_table()
{
    static const std::vector<Case> t = huge_cases();
    return t;
}

QString differences(const QImage& seen, const QImage& expected, const QString& file)
{
    // An empty result means equal pictures, which lets callers compare with QString() and have the
    // message printed on failure. Both pictures are then saved under the given name, so each
    // caller needs a name of its own or the files overwrite each other.
    const int n = zarn_test::differingPixels(seen, expected);
    if (n == 0)
        return QString();
    const QString path = QDir::temp().filePath(file);
    seen.save(path + QLatin1String("-drawn.png"));
    expected.save(path + QLatin1String("-expected.png"));
    return QStringLiteral("%1 pixels differ (pictures in %2-*.png)").arg(n).arg(path);
}

} // namespace

class tst_Geometry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it before every test function and again for
    // each data row.
    void init() { zarn_test::failOnAnyWarning(); }
    // Qt Test pairs a test with its rows by the _data suffix, so both names must change together.
    void drawsWhatQPainterDrawsAtThePixelCoordinates_data();
    void drawsWhatQPainterDrawsAtThePixelCoordinates();
    void hugeAndDegenerateCoordinatesDrawTheirVisiblePartOrNothing_data();
    void hugeAndDegenerateCoordinatesDrawTheirVisiblePartOrNothing();
    void exactMappingIsWhatThePixelConversionsTruncate_data();
    void exactMappingIsWhatThePixelConversionsTruncate();
    void lineStaysOnItsCourseAtDeepZoom();
    void hostTypesDrawAsTheCoreTypes();
    void markersGiveTheHostsBrushBack();
    void rangesDrawEachItem();
    void printAndExportShowTheScreen();
};

void tst_Geometry::drawsWhatQPainterDrawsAtThePixelCoordinates_data()
{
    QTest::addColumn<int>("index");
    // A row carries only its position in the table; the test looks the case up again.
    for (std::size_t i = 0; i < small_table().size(); ++i)
        QTest::newRow(small_table()[i].name) << int(i);
}

void tst_Geometry::drawsWhatQPainterDrawsAtThePixelCoordinates()
{
    QFETCH(int, index);
    const Case& c = small_table()[std::size_t(index)];
    // Each row gets a new widget, so no case depends on what an earlier one drew or set.
    Fixture f;
    QVERIFY(f.show());
    const QImage seen = f.drawn(c.state, c.world);
    const QImage expected = f.reference(c.state, c.pixels);
    // Guards against a match that proves nothing: if the reference were blank, an operator that
    // draws nothing would pass.
    QVERIFY2(expected != f.reference(c.state, nullptr), "the reference draws nothing");
    QCOMPARE(differences(seen, expected, QStringLiteral("geometry-%1").arg(index)), QString());
}

void tst_Geometry::hugeAndDegenerateCoordinatesDrawTheirVisiblePartOrNothing_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < huge_table().size(); ++i)
        QTest::newRow(huge_table()[i].name) << int(i);
}

void tst_Geometry::hugeAndDegenerateCoordinatesDrawTheirVisiblePartOrNothing()
{
    QFETCH(int, index);
    const Case& c = huge_table()[std::size_t(index)];
    Fixture f;
    QVERIFY(f.show());
    const QImage seen = f.drawn(c.state, c.world);
    // There is no check for a blank reference here, because many of these rows expect exactly
    // that.
    QCOMPARE(differences(seen, f.reference(c.state, c.pixels), QStringLiteral("geometry-huge-%1").arg(index)),
             QString());
}

void tst_Geometry::exactMappingIsWhatThePixelConversionsTruncate_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("const_ranges");
    // At 2^40 the window is about 3.4 / 1.1e12 = 3.1e-12 units wide. Doubles near 0.7 are 1.1e-16
    // apart, so some 28,000 distinct values remain across 160 pixels, enough to place a point
    // within a pixel.
    for (int e : {0, 10, 20, 22, 24, 30, 40})
        QTest::newRow(qPrintable(QStringLiteral("2^%1").arg(e))) << std::ldexp(1.0, e) << false;
    QTest::newRow("own scale per axis") << 1.0 << true;
}

void tst_Geometry::exactMappingIsWhatThePixelConversionsTruncate()
{
    QFETCH(double, zoom);
    QFETCH(bool, const_ranges);
    Fixture f;
    QVERIFY(f.show());
    f.w.set_window(-1.3, 2.1, -0.7, 1.9, const_ranges);
    f.w.zoom(zoom, 0.7, 0.4);
    // The mapping and the transform are taken after the window and the zoom are set, so both
    // describe the view sampled below.
    const World_mapping m(f.w);
    const QTransform t = f.w.world_to_pixel();
    // The 41 samples include both edges of the window.
    for (int i = 0; i <= 40; ++i) {
        const double x = f.w.x_min() + (f.w.x_max() - f.w.x_min()) * i / 40.0;
        const double y = f.w.y_min() + (f.w.y_max() - f.w.y_min()) * i / 40.0;
        QCOMPARE(m.x(x), f.w.x_pixel_exact(x));
        QCOMPARE(m.y(y), f.w.y_pixel_exact(y));
        // Truncation goes towards zero, which differs from rounding down left of the window: -0.4
        // becomes 0 and not -1.
        QCOMPARE(int(std::trunc(f.w.x_pixel_exact(x))), f.w.x_pixel(x));
        QCOMPARE(int(std::trunc(f.w.y_pixel_exact(y))), f.w.y_pixel(y));
        // The transform multiplies before it adds: it agrees to the rounding of its larger terms.
        const QPointF via = t.map(QPointF(x, y));
        // Two large terms cancel here, so the allowance grows with them. At 2^40 and x near 0.7
        // each is about 3.6e13, which allows roughly 0.7 pixel; without zoom that part is
        // negligible and the fixed 1e-9 decides.
        QVERIFY2(std::abs(via.x() - m.x(x)) <= 1e-14 * (std::abs(t.dx()) + std::abs(x * t.m11())) + 1e-9,
                 qPrintable(QStringLiteral("transform x %1, mapping %2").arg(via.x()).arg(m.x(x))));
        QVERIFY2(std::abs(via.y() - m.y(y)) <= 1e-14 * (std::abs(t.dy()) + std::abs(y * t.m22())) + 1e-9,
                 qPrintable(QStringLiteral("transform y %1, mapping %2").arg(via.y()).arg(m.y(y))));
    }
    // A point marker of one pixel lands on the pixel x_pixel() and y_pixel() name.
    const QPointF at(f.w.x_min() + (f.w.x_max() - f.w.x_min()) * 0.37,
                     f.w.y_min() + (f.w.y_max() - f.w.y_min()) * 0.61);
    const QImage seen = f.drawn(State{1, false, ZARN::PIXEL}, [at](Qt_widget& w) { w << at; });
    const double ratio = f.w.devicePixelRatio();
    // The image is in device pixels while x_pixel() counts logical ones: at ratio 2, logical pixel
    // 59 begins at device pixel 118.
    const QPoint device(int(f.w.x_pixel(at.x()) * ratio), int(f.w.y_pixel(at.y()) * ratio));
    QCOMPARE(seen.pixelColor(device), QColor(20, 20, 90));
}

void tst_Geometry::lineStaysOnItsCourseAtDeepZoom()
{
    // The segment from (0, 0) to (1400, 500), zoomed in about its middle far beyond what whole pixels
    // carry: it still crosses the centre column at the centre row, at every zoom.
    Fixture f;
    // A square widget for a square range, so both axes have the same scale.
    f.w.resize(200, 200);
    QVERIFY(f.show());
    for (int e : {0, 20, 22, 24, 30, 40}) {
        // Setting the window again undoes the previous zoom; otherwise the factors would multiply,
        // 2^20 and 2^22 giving 2^42.
        f.w.set_window(0, 1400, 0, 1400);
        // The zoom also moves the given point to the centre, which the test needs even at factor
        // 1: within 0 to 1400, y = 250 would otherwise lie near row 164 and not 100. At 2^30 the
        // segment's ends are about 1e11 pixels away, beyond a 32-bit int.
        f.w.zoom(std::ldexp(1.0, e), 700, 250);
        const QImage seen = f.drawn(State{1}, [](Qt_widget& w) { w << QLineF(0, 0, 1400, 500); });
        const double ratio = f.w.devicePixelRatio();
        const int column = int(100 * ratio);
        // Stays -1 when the column is all white, which is about 101 rows from the centre and so
        // fails the check below.
        int top = -1;
        for (int y = 0; y < seen.height() && top < 0; ++y)
            if (seen.pixel(column, y) != qRgb(255, 255, 255))
                top = y;
        QVERIFY2(std::abs(top - 100 * ratio) <= 2 * ratio,
                 qPrintable(QStringLiteral("at 2^%1 the line crosses the centre column at row %2").arg(e).arg(top)));
    }
}

void tst_Geometry::hostTypesDrawAsTheCoreTypes()
{
    Fixture f;
    QVERIFY(f.show());
    // The same coordinates as zigzag, which the second drawing uses for its polygon.
    const std::vector<Survey_point> outline = {{-1.0, -0.4}, {-0.2, 1.5}, {0.4, -0.1}, {1.7, 1.2}};
    const QImage host = f.drawn(State{2, true, ZARN::CROSS}, [&](Qt_widget& w) {
        w << Pipe{{-1.1, -0.3}, {1.6, 1.4}} << ZARN::polygon_of(outline) << Survey_point{0.3, 0.9};
    });
    // The items come in the same order as above, since later ones cover earlier ones where they
    // overlap.
    const QImage core = f.drawn(State{2, true, ZARN::CROSS}, [](Qt_widget& w) {
        w << K::Segment_2(Point(-1.1, -0.3), Point(1.6, 1.4)) << K::Polygon_2(zigzag.begin(), zigzag.end())
          << Point(0.3, 0.9);
    });
    // Two blank pictures would also be equal, so the first one must show something.
    QVERIFY(host != f.drawn(State{}, [](Qt_widget&) {}));
    QCOMPARE(differences(host, core, QStringLiteral("geometry-host")), QString());
}

void tst_Geometry::markersGiveTheHostsBrushBack()
{
    Fixture f;
    QVERIFY(f.show());
    apply(f.w, State{1, true, ZARN::DISC});
    {
        // The block ends the painter's life before the brush is examined, because the host's brush
        // has to be back by then.
        ZARN::World_painter wp(f.w);
        wp.draw_point(0, 0);
        // The next closed shape is filled with the host's colour, not the marker's.
        wp.draw_rectangle(0.5, 0.5, 1.5, 1.5);
        wp.draw_point(0.2, 0.2);
        // A colour the host sets between points is the next marker's.
        f.w.setColor(QColor(Qt::red));
        wp.draw_point(-0.8, 1.2);
    }
    QCOMPARE(f.w.get_painter().brush().color(), fill_colour);
    QVERIFY(f.w.isFilled());
    const QImage seen = f.w.get_pixmap().toImage();
    const World_mapping m(f.w);
    const double ratio = f.w.devicePixelRatio();
    // Samples the picture at a world position, scaled to device pixels. The positions used are the
    // middle of the rectangle and the centres of two markers, clear of outlines and of the other
    // shapes.
    const auto at = [&](double x, double y) { return seen.pixelColor(int(m.x(x) * ratio), int(m.y(y) * ratio)); };
    QCOMPARE(at(1.0, 1.0), fill_colour);
    QCOMPARE(at(0, 0), QColor(20, 20, 90));
    QCOMPARE(at(-0.8, 1.2), QColor(Qt::red));

    // A brush the host sets while markers hold theirs stays the host's.
    {
        ZARN::World_painter wp(f.w);
        wp.draw_point(0, 0);
        // When the painter ends it must not put back the brush it found at the start, or the
        // host's new colour would be lost.
        f.w.setFillColor(QColor(Qt::green));
    }
    QCOMPARE(f.w.get_painter().brush().color(), QColor(Qt::green));
}

void tst_Geometry::rangesDrawEachItem()
{
    Fixture f;
    QVERIFY(f.show());
    const std::vector<K::Segment_2> segments = {{Point(-1, 0), Point(1, 0.5)}, {Point(0, -0.5), Point(0.5, 1.5)}};
    const std::vector<Point> points = {{0.1, 0.1}, {1.2, 0.3}, {-0.7, 1.4}};
    // One operator call takes a whole vector; the other picture draws the same items one at a time
    // in the same order, so the pixels must match even where boxes cover segments.
    const QImage ranges = f.drawn(State{2, false, ZARN::BOX}, [&](Qt_widget& w) { w << segments << points; });
    const QImage each = f.drawn(State{2, false, ZARN::BOX}, [&](Qt_widget& w) {
        for (const auto& s : segments)
            w << s;
        for (const auto& p : points)
            w << p;
    });
    QCOMPARE(differences(ranges, each, QStringLiteral("geometry-ranges")), QString());
}

void tst_Geometry::printAndExportShowTheScreen()
{
    Fixture f;
    f.w.resize(320, 240);
    // Connected before show(), because the screen's pixmap is read right after it with no drawing
    // call in between. The export and the print are compared with that same picture.
    QObject::connect(&f.w, &Qt_widget::custom_redraw, &f.w, [&f] {
        Qt_widget& w = f.w;
        // The handler sets its whole state on every run. noFill() further down leaves filling off,
        // so without this a second run would draw the polygon and the circle unfilled.
        apply(w, State{3, true, ZARN::BOX, 5});
        w << K::Polygon_2{Point(-1, -0.5), Point(1.8, 0.1), Point(0.2, 1.7)};
        w << K::Circle_2(Point(-0.6, 1.2), 0.4);
        ZARN::noFill(w);
        // The segment rises by 0.1 over 2e300 units, so in the window it is a level line at y =
        // -0.35.
        w << K::Segment_2(Point(-1e300, -0.4), Point(1e300, -0.3)) << Point(1.5, 1.5) << Point(-1.0, 0.0);
    });
    QVERIFY(f.show());
    const QImage screen = f.w.get_pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QTemporaryDir dir;

    const QString png = dir.filePath(QStringLiteral("picture.png"));
    const ZARN::Export_result r = ZARN::export_picture(f.w, png);
    QVERIFY2(r.ok, qPrintable(r.error));
    // PNG loses nothing, so the file has to match the screen exactly, in device pixels.
    QCOMPARE(differences(QImage(png).convertToFormat(QImage::Format_RGB32), screen, QStringLiteral("geometry-png")),
             QString());

    // On paper, as a PDF export and as a print: the same picture, but for the smoothing of the PDF
    // renderer along edges.
    const QString pdf = dir.filePath(QStringLiteral("picture.pdf"));
    // The call differs from the one before only in the file name, so the suffix decides the
    // format.
    QVERIFY(ZARN::export_picture(f.w, pdf));
    // At 72 dpi one PDF point becomes one pixel, so the page must measure as many points as the
    // widget has logical pixels. value(0) gives a null image when there is no sheet, and the size
    // check then fails.
    const QImage exported = zarn_test::sheets(pdf, 72).value(0);
    QCOMPARE(exported.size(), f.w.size());
    // On a screen of ratio 2 the pixmap is 640 by 480; it is brought down to the 320 by 240 of the
    // rendered page before the two are compared.
    const QImage logical = screen.scaled(f.w.size());
    QVERIFY2(zarn_test::similarity(exported, logical, 48) > 0.98, "the exported PDF is not the screen's picture");

    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    f.w.render_to_printer(printer);
    // Rendered at the widget's own resolution, so that a pixel of the sheet corresponds to a pixel
    // of the widget.
    const QImage page = zarn_test::sheets(dir.filePath(QStringLiteral("page.pdf")), f.w.logicalDpiX()).value(0);
    QVERIFY(!page.isNull());
    // The picture starts at the corner of the printable area, not of the paper, so the margins are
    // skipped at the same resolution as the sheet. The copy is then as large as the widget.
    const QRect printable = printer.pageLayout().paintRectPixels(f.w.logicalDpiX());
    const QImage printed = page.copy(QRect(printable.topLeft(), f.w.size()));
    QVERIFY2(zarn_test::similarity(printed, logical, 48) > 0.98, "the printed page is not the screen's picture");
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class.
QTEST_MAIN(tst_Geometry)
#include "tst_geometry.moc"
