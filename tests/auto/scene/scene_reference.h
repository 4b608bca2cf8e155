// SPDX-License-Identifier: LGPL-3.0-or-later
// The picture a scene must give: every item drawn in order through the widget's stream operators, with
// nothing skipped, each in its style.
#ifndef ZARN_TEST_SCENE_REFERENCE_H
#define ZARN_TEST_SCENE_REFERENCE_H

#include <ZARN/Geometry_2.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_geometry.h>
#include <ZARN/IO/Qt_widget_scene.h>

#include <QLineF>

#include <vector>

namespace scene_reference {

// Gives the tests a picture to compare a scene with: it walks the item numbers upward, so a later
// item covers an earlier one, and streams a shape built from each item's stored points. It makes
// no window test of its own, and changes the widget's style but not the scene.
inline void draw_every_item(ZARN::Qt_widget& w, const ZARN::Qt_widget_scene& scene)
{
    using Kind = ZARN::Qt_widget_scene::Kind;
    using Circle = ZARN::Circle_2<ZARN::Simple_cartesian<double>>;
    using Point = ZARN::Point_2<ZARN::Simple_cartesian<double>>;
    for (ZARN::Qt_widget_scene::Item i = 0; i < scene.end(); ++i) {
        // Numbers of removed items still lie below end(), so each has to be asked for.
        if (!scene.contains(i))
            continue;
        ZARN::Qt_widget_scene::apply_style(w, scene.style(scene.item_style(i)));
        const QPointF* v = scene.points(i);
        const std::vector<QPointF> points(v, v + scene.points_count(i));
        switch (scene.kind(i)) {
        case Kind::Point: w << v[0]; break;
        case Kind::Segment: w << QLineF(v[0], v[1]); break;
        case Kind::Polyline: w << ZARN::polyline_of(points); break;
        case Kind::Polygon: w << ZARN::polygon_of(points); break;
        case Kind::Circle: w << Circle(Point(v[0].x(), v[0].y()), scene.radius(i)); break;
        case Kind::Text: w << ZARN::text_at(v[0], scene.text(i)); break;
        // Already passed over by contains(); listed so that the switch names this kind too.
        case Kind::Removed: break;
        }
    }
}

} // namespace scene_reference

#endif
