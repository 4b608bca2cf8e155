// SPDX-License-Identifier: LGPL-3.0-or-later
// The sketchpad's input layer for moving points: a right-button drag takes the point nearest to the press
// and carries it along with the pointer.
#ifndef ZARN_DEMO_MOVE_POINT_LAYER_H
#define ZARN_DEMO_MOVE_POINT_LAYER_H

#include <ZARN/IO/Qt_widget_layer.h>

#include <QCursor>

namespace zarn_demo {

class Sketch_scene;

/// The point keeps the offset it had from the press, so it does not jump to the pointer. The widget's
/// cursor becomes a closed hand for the drag and is given back at the release or when the layer is
/// switched off (a widget that had no cursor of its own gets none, and shows its parent's again).
class Move_point_layer : public ZARN::Qt_widget_layer
{
    Q_OBJECT

public:
    explicit Move_point_layer(Sketch_scene* scene, QObject* parent = nullptr);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    /// Whether a drag holds a point.
    bool is_dragging() const { return dragged >= 0; }

protected:
    void deactivating() override;

private:
    QPointF world(const QPoint& pixel) const;
    void end_drag();

    Sketch_scene* scene;
    int dragged = -1; ///< index of the point carried, -1 between drags
    QPointF offset;   ///< point minus pointer at the press, world units
    QCursor old_cursor;
    bool old_cursor_own = false; ///< whether old_cursor was the widget's own at the press
};

} // namespace zarn_demo

#endif
