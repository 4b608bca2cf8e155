// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Move_point_layer.h"

#include "Sketch_scene.h"

#include <ZARN/IO/Qt_widget.h>

#include <QMouseEvent>

namespace zarn_demo {

// Carries one scene point along with a right-button drag. The press picks the point and saves the
// cursor, moves pass new positions to the scene, and end_drag() closes the drag from a release, a
// switch-off or a new press.
Move_point_layer::Move_point_layer(Sketch_scene* scene, QObject* parent)
    : ZARN::Qt_widget_layer(parent, "move points"), scene(scene)
{
}

void Move_point_layer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || e->modifiers() != Qt::NoModifier)
        return;
    end_drag(); // a release that a navigation tool ate
    const QPointF pointer = world(e->position().toPoint());
    dragged = scene->nearest(pointer);
    if (dragged < 0)
        return;
    offset = scene->points()[std::size_t(dragged)] - pointer;
    // The cursor shown now, and whether it is the widget's own (a tool's) or its window's, which the widget
    // shows while it has none: that one is given back by unsetting, not pinned on the widget as a copy.
    old_cursor = widget->cursor();
    old_cursor_own = widget->testAttribute(Qt::WA_SetCursor);
    widget->setCursor(Qt::ClosedHandCursor);
}

void Move_point_layer::mouseMoveEvent(QMouseEvent* e)
{
    // The index is checked against the current size, since the scene may have lost points during
    // the drag.
    if (is_dragging() && std::size_t(dragged) < scene->points().size())
        scene->move_point(std::size_t(dragged), world(e->position().toPoint()) + offset);
}

void Move_point_layer::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        end_drag();
}

void Move_point_layer::deactivating()
{
    end_drag();
}

QPointF Move_point_layer::world(const QPoint& pixel) const
{
    return QPointF(widget->x_real(pixel.x()), widget->y_real(pixel.y()));
}

void Move_point_layer::end_drag()
{
    if (!is_dragging())
        return;
    dragged = -1;
    if (old_cursor_own)
        widget->setCursor(old_cursor);
    else
        widget->unsetCursor();
}

} // namespace zarn_demo
