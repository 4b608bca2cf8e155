// SPDX-License-Identifier: LGPL-3.0-or-later
// The map view's input layer for editing: a right-button drag takes the vertex nearest to the press, as the
// scene's index picks it, and carries it along with the pointer.
#ifndef ZARN_DEMO_MOVE_VERTEX_LAYER_H
#define ZARN_DEMO_MOVE_VERTEX_LAYER_H

#include <ZARN/IO/Qt_widget_scene.h>

namespace zarn_demo {

/// A press further than tolerance() pixels from every line takes nothing. Each move is one edit of the
/// scene, which keeps its index current and repaints once.
class Move_vertex_layer : public ZARN::Qt_widget_layer
{
    Q_OBJECT

public:
    explicit Move_vertex_layer(ZARN::Qt_widget_scene* scene, QObject* parent = nullptr);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    /// Whether a drag holds a vertex.
    bool is_dragging() const { return item != ZARN::Qt_widget_scene::no_item; }
    /// How near, in pixels, a press must come to a line to take one of its vertices.
    static constexpr double tolerance() { return 6; }

protected:
    void deactivating() override;

private:
    ZARN::Qt_widget_scene* scene;
    ZARN::Qt_widget_scene::Item item = ZARN::Qt_widget_scene::no_item;
    int vertex = -1;
};

} // namespace zarn_demo

#endif
