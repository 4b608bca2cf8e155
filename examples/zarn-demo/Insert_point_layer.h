// SPDX-License-Identifier: LGPL-3.0-or-later
// The sketchpad's input layer for new points: a plain left click adds a point where it lands.
#ifndef ZARN_DEMO_INSERT_POINT_LAYER_H
#define ZARN_DEMO_INSERT_POINT_LAYER_H

#include <ZARN/IO/Qt_widget_layer.h>

namespace zarn_demo {

class Sketch_scene;

/// An ordinary layer, so the widget keeps its clicks from it while a navigation tool is active. Clicks
/// with a modifier held are left alone, for the navigation tools' own use of them.
class Insert_point_layer : public ZARN::Qt_widget_layer
{
    Q_OBJECT

public:
    explicit Insert_point_layer(Sketch_scene* scene, QObject* parent = nullptr);

    void mousePressEvent(QMouseEvent* e) override;

private:
    Sketch_scene* scene;
};

} // namespace zarn_demo

#endif
