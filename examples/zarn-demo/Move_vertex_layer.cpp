// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Move_vertex_layer.h"

#include <ZARN/IO/Qt_widget.h>

#include <QMouseEvent>

namespace zarn_demo {

// Drags one vertex with the right button: a press stores the picked item and vertex, each move
// passes them to the scene in world coordinates, and release, deactivation or a refused move
// resets item, which alone marks a drag.
Move_vertex_layer::Move_vertex_layer(ZARN::Qt_widget_scene* scene, QObject* parent)
    : ZARN::Qt_widget_layer(parent, "move vertices"), scene(scene)
{
}

void Move_vertex_layer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || e->modifiers() != Qt::NoModifier)
        return;
    const ZARN::Qt_widget_scene::Pick pick = scene->nearest(e->position().toPoint(), tolerance());
    item = pick.item;
    vertex = pick.vertex;
}

void Move_vertex_layer::mouseMoveEvent(QMouseEvent* e)
{
    if (!is_dragging())
        return;
    const QPoint p = e->position().toPoint();
    // An item removed meanwhile (a new map loaded) ends the drag.
    if (!scene->move_vertex(item, vertex, QPointF(widget->x_real(p.x()), widget->y_real(p.y()))))
        item = ZARN::Qt_widget_scene::no_item;
}

void Move_vertex_layer::mouseReleaseEvent(QMouseEvent* e)
{
    // Modifiers are not tested as at the press, so releasing with Shift held still ends the drag.
    if (e->button() == Qt::RightButton)
        item = ZARN::Qt_widget_scene::no_item;
}

void Move_vertex_layer::deactivating()
{
    // vertex may stay stale, since it is read only while item is set and a press assigns both.
    item = ZARN::Qt_widget_scene::no_item;
}

} // namespace zarn_demo
