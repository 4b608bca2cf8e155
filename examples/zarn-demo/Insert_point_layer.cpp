// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Insert_point_layer.h"

#include "Sketch_scene.h"

#include <ZARN/IO/Qt_widget.h>

#include <QMouseEvent>

namespace zarn_demo {

// Turns a plain left press into a world point and adds it to the scene, whose pointer is kept
// unowned and must stay valid while the layer takes clicks.
Insert_point_layer::Insert_point_layer(Sketch_scene* scene, QObject* parent)
    : ZARN::Qt_widget_layer(parent, "insert points"), scene(scene)
{
}

void Insert_point_layer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier)
        return;
    const QPoint at = e->position().toPoint();
    scene->add_point(QPointF(widget->x_real(at.x()), widget->y_real(at.y())));
}

} // namespace zarn_demo
