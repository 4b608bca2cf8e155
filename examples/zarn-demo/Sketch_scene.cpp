// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Sketch_scene.h"

#include "Point_file.h"

#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>

#include <QPolygon>

#include <algorithm>
#include <iterator>
#include <limits>

namespace zarn_demo {

namespace {

// One point in the widget's point style, \a r pixels from its centre to its edge.
void draw_marker(ZARN::Qt_widget& w, const QPoint& c, int r)
{
    // Pen and brush are the caller's: draw() sets colour, width and fill once for all markers, and
    // only the shape is chosen here.
    QPainter& p = w.get_painter();
    const QRect square(c.x() - r, c.y() - r, 2 * r, 2 * r);
    switch (w.pointStyle()) {
    case ZARN::PIXEL: p.drawPoint(c); break;
    case ZARN::CROSS:
        // QRect's right() and bottom() are one less than left + width and top + height. With c =
        // (10, 10) and r = 3 the square starts at 7 and bottomRight() is (12, 12); the added pixel
        // ends the stroke at (13, 13), as far from the centre as its start.
        p.drawLine(square.topLeft(), square.bottomRight() + QPoint(1, 1));
        p.drawLine(square.bottomLeft() + QPoint(0, 1), square.topRight() + QPoint(1, 0));
        break;
    case ZARN::PLUS:
        p.drawLine(c.x() - r, c.y(), c.x() + r, c.y());
        p.drawLine(c.x(), c.y() - r, c.x(), c.y() + r);
        break;
    case ZARN::CIRCLE: // the disc's brush fills it
    case ZARN::DISC: p.drawEllipse(c, r, r); break;
    case ZARN::RECT:
    case ZARN::BOX: p.drawRect(square); break;
    }
}

// DISC and CIRCLE share a call in draw_marker(), as BOX and RECT do, so the brush that draw() sets
// on this answer is what fills the first of each pair.
bool is_filled_style(ZARN::PointStyle s)
{
    return s == ZARN::DISC || s == ZARN::BOX;
}

} // namespace

Sketch_scene::Sketch_scene(QObject* parent) : QObject(parent) {}

std::vector<QPointF> Sketch_scene::sample_points()
{
    // A loose cloud with a few points far out, so that the hull has long and short edges.
    static const QPointF sample[] = {
        {-8.5, -2.0}, {-7.0, 3.5},  {-6.2, -5.8}, {-5.0, 0.4}, {-4.1, 6.9}, {-3.3, -3.1}, {-2.5, 2.2},  {-1.8, -7.6},
        {-1.0, 4.6},  {-0.4, -0.9}, {0.3, 8.4},   {0.9, -4.4}, {1.6, 1.3},  {2.4, 5.7},   {3.1, -2.6},  {3.7, -8.1},
        {4.5, 3.0},   {5.2, -0.2},  {6.0, 6.1},   {6.8, -5.0}, {7.6, 1.8},  {8.9, -1.4},  {-3.9, -9.2}, {9.3, 4.9},
    };
    return std::vector<QPointF>(std::begin(sample), std::end(sample));
}

ZARN::Bbox_2 Sketch_scene::bbox() const
{
    if (points_.empty())
        return ZARN::Bbox_2();
    // Starts from the first point, not from a default box: that one stands at the origin, and
    // points around (5, 5) would get a box reaching back to (0, 0).
    ZARN::Bbox_2 box(points_[0].x(), points_[0].y(), points_[0].x(), points_[0].y());
    for (const QPointF& p : points_)
        box = box + ZARN::Bbox_2(p.x(), p.y(), p.x(), p.y());
    return box;
}

void Sketch_scene::set_points(std::vector<QPointF> points)
{
    points_ = std::move(points);
    update_hull();
}

void Sketch_scene::add_point(const QPointF& p)
{
    points_.push_back(p);
    update_hull();
}

void Sketch_scene::move_point(std::size_t i, const QPointF& p)
{
    // The check is gone in a release build. nearest() gives -1 for an empty set, which as a
    // std::size_t is a huge index, so a caller tests for it first.
    Q_ASSERT_X(i < points_.size(), "Sketch_scene::move_point", "no point has this index");
    points_[i] = p;
    update_hull();
}

int Sketch_scene::nearest(const QPointF& p) const
{
    int best = -1;
    double best_d2 = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const QPointF d = points_[i] - p;
        // Squared distances order the points as distances do, without a square root.
        const double d2 = QPointF::dotProduct(d, d);
        // Strictly less, so of two points equally near the one with the lower index wins.
        if (d2 < best_d2) {
            best_d2 = d2;
            best = int(i);
        }
    }
    return best;
}

Outcome Sketch_scene::load(const QString& path)
{
    return take(Point_file::read(path));
}

Outcome Sketch_scene::take(Point_file::Result r)
{
    // Only a read that succeeded reaches set_points(), so a refused one neither touches the points
    // nor emits changed().
    if (r)
        set_points(std::move(r.points));
    return Outcome{r.ok, std::move(r.error)};
}

Outcome Sketch_scene::save(const QString& path) const
{
    return Point_file::write(path, points_);
}

void Sketch_scene::draw(ZARN::Qt_widget& w) const
{
    QPainter& p = w.get_painter();
    const auto at = [&w](const QPointF& v) { return QPoint(w.x_pixel(v.x()), w.y_pixel(v.y())); };

    // Fewer than three vertices enclose no area: two are drawn as a segment, and a single point
    // shows only as its marker below.
    if (hull().size() >= 3) {
        QPolygon polygon;
        polygon.reserve(int(hull().size()));
        for (const QPointF& v : hull())
            polygon << at(v);
        w << ZARN::DEEPBLUE;
        w.setLineWidth(2);
        w.setFillColor(QColor(255, 214, 102));
        p.drawPolygon(polygon);
        // Without this the hull's yellow brush would carry over to the shapes drawn next.
        noFill(w);
    } else if (hull().size() == 2) {
        w << ZARN::DEEPBLUE;
        w.setLineWidth(2);
        p.drawLine(at(hull()[0]), at(hull()[1]));
    }

    if (!points_.empty()) {
        w.setLineWidth(1);
        // A darker green than ZARN::GREEN: the dotted outline must show on the white background.
        w.setColor(QColor(0, 150, 70));
        w << bbox();
    }

    w << ZARN::RED;
    w.setLineWidth(is_filled_style(w.pointStyle()) ? 1 : 2);
    if (is_filled_style(w.pointStyle()))
        w.setFillColor(QColor(Qt::red));
    // A point size of 0 still gives a radius of 1, so the marker's square is never empty.
    const int r = int(std::max(1u, w.pointSize()));
    // Markers off the widget are skipped: a point far outside lands near the largest pixel coordinate,
    // where the marker's square would overflow an int.
    const QRect shown = w.rect().adjusted(-r, -r, r, r);
    for (const QPointF& v : points_) {
        const QPoint c = at(v);
        if (shown.contains(c))
            draw_marker(w, c, r);
    }
    noFill(w);
}

void Sketch_scene::update_hull()
{
    // The hull comes before the signal, because slots run by changed() read hull() to redraw and
    // to count its vertices.
    hull_.compute(points_);
    emit changed();
}

} // namespace zarn_demo
