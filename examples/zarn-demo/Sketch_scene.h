// SPDX-License-Identifier: LGPL-3.0-or-later
// The sketchpad's document: a set of points in the plane with their convex hull and bounding box, read from
// and written to point files, and drawn into a Qt_widget.
#ifndef ZARN_DEMO_SKETCH_SCENE_H
#define ZARN_DEMO_SKETCH_SCENE_H

#include "Convex_hull.h"
#include "Point_file.h"

#include <ZARN/Bbox_2.h>

#include <QObject>
#include <QPointF>
#include <QString>

#include <vector>

namespace ZARN {
class Qt_widget;
}

namespace zarn_demo {

/// Every change emits changed() once; the hull follows the points at once.
class Sketch_scene : public QObject
{
    Q_OBJECT

public:
    explicit Sketch_scene(QObject* parent = nullptr);

    /// The points the sketchpad starts with: a few dozen, spread over about -10 .. 10 on both axes.
    static std::vector<QPointF> sample_points();

    const std::vector<QPointF>& points() const { return points_; }
    const std::vector<QPointF>& hull() const { return hull_.vertices(); }
    /// The box around the points, world units; an empty set gives the box of the origin.
    ZARN::Bbox_2 bbox() const;

    void set_points(std::vector<QPointF> points);
    void add_point(const QPointF& p);
    /// Moves point \a i, which must be an index of points() (a debug build stops otherwise).
    void move_point(std::size_t i, const QPointF& p);
    /// The index of the point nearest to \a p, or -1 when there is none.
    int nearest(const QPointF& p) const;

    /// Replaces the points by the file's; a file the reader refuses leaves them as they are. The error is
    /// the reader's message.
    Outcome load(const QString& path);
    /// load() of what a Point_file reader gave.
    Outcome take(Point_file::Result read);
    /// Writes the points to \a path; the error is the writer's message.
    Outcome save(const QString& path) const;

    /// Draws the hull, the box around the points and the points, in the widget's point style and size.
    void draw(ZARN::Qt_widget& w) const;

signals:
    void changed();

private:
    void update_hull();

    std::vector<QPointF> points_;
    Convex_hull hull_;
};

} // namespace zarn_demo

#endif
