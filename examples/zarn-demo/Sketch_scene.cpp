// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Sketch_scene.h"

#include "Point_file.h"

#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_geometry.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace zarn_demo {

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
    if (hull().size() >= 3) {
        w << ZARN::DEEPBLUE;
        w.setLineWidth(2);
        w.setFillColor(QColor(255, 214, 102));
        w << ZARN::polygon_of(hull()) << ZARN::noFill;
    } else if (hull().size() == 2) {
        w << ZARN::DEEPBLUE;
        w.setLineWidth(2);
        w << QLineF(hull()[0], hull()[1]);
    }

    if (!points_.empty()) {
        w.setLineWidth(1);
        // A darker green than ZARN::GREEN: the dotted outline must show on the white background.
        w.setColor(QColor(0, 150, 70));
        w << bbox();
        // The box's corners, labelled outside it at the same size at every zoom: the upper one from the
        // corner on, the lower one a line below it.
        const ZARN::Bbox_2 box = bbox();
        const auto corner = [](double x, double y) { return QStringLiteral("(%1, %2)").arg(x).arg(y); };
        w << ZARN::text_at(QPointF(box.xmax(), box.ymax()), corner(box.xmax(), box.ymax()))
          << ZARN::text_at(QPointF(box.xmin(), box.ymin() - 14 / w.y_scal()), corner(box.xmin(), box.ymin()));
    }

    // The markers take the widget's point style and size; the filled ones take the fill colour.
    w << ZARN::RED;
    w.setLineWidth(1);
    w.setFillColor(QColor(Qt::red));
    w << points_ << ZARN::noFill;
}

void Sketch_scene::update_hull()
{
    // The hull comes before the signal, because slots run by changed() read hull() to redraw and
    // to count its vertices.
    hull_.compute(points_);
    emit changed();
}

} // namespace zarn_demo
