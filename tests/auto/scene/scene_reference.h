// SPDX-License-Identifier: LGPL-3.0-or-later
// The picture a scene must give: every item drawn, in order, with nothing skipped.
#ifndef ZARN_TEST_SCENE_REFERENCE_H
#define ZARN_TEST_SCENE_REFERENCE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_scene.h>

#include <QPainter>

#include <vector>

namespace scene_reference {

inline void draw_every_item(ZARN::Qt_widget& w, const ZARN::Qt_widget_scene& scene)
{
    using Kind = ZARN::Qt_widget_scene::Kind;
    QPainter& p = w.get_painter();
    p.save();
    const auto px = [&w](const QPointF& q) {
        return QPointF((q.x() - w.x_min()) * w.x_scal(), (w.y_max() - q.y()) * w.y_scal());
    };
    for (ZARN::Qt_widget_scene::Item i = 0; i < scene.end(); ++i) {
        if (!scene.contains(i))
            continue;
        const ZARN::Qt_widget_scene::Style& st = scene.style(scene.item_style(i));
        p.setPen(QPen(st.color, st.width));
        p.setBrush(st.fill.isValid() ? QBrush(st.fill) : QBrush());
        const QPointF* v = scene.points(i);
        std::vector<QPointF> q;
        for (std::size_t k = 0; k < scene.points_count(i); ++k)
            q.push_back(px(v[k]));
        switch (scene.kind(i)) {
        case Kind::Point: p.drawPoint(q[0]); break;
        case Kind::Segment: p.drawLine(q[0], q[1]); break;
        case Kind::Polyline: p.drawPolyline(q.data(), int(q.size())); break;
        case Kind::Polygon: p.drawPolygon(q.data(), int(q.size())); break;
        case Kind::Circle: p.drawEllipse(q[0], scene.radius(i) * w.x_scal(), scene.radius(i) * w.y_scal()); break;
        case Kind::Text: p.drawText(q[0], scene.text(i)); break;
        case Kind::Removed: break;
        }
    }
    p.restore();
}

} // namespace scene_reference

#endif
