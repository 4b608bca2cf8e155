// SPDX-License-Identifier: LGPL-3.0-or-later
// The 3D viewer's scene: a torus generated as a quad mesh, tilted so that its hole shows at the first look,
// drawn as points, wireframe, flat or smooth faces, with optional axes and bounding box.
#ifndef ZARN_DEMO_TORUS_OBJECT_H
#define ZARN_DEMO_TORUS_OBJECT_H

#include <ZARN/OGL_base_object.h>

#include <array>
#include <vector>

namespace zarn_demo {

/// Needs a compatibility OpenGL context: it draws with the fixed-function pipeline.
class Torus_object : public ZARN::OGL::OGL_base_object
{
public:
    /// set_style() values.
    enum Style { POINTS = 0, WIREFRAME = 1, FLAT = 2, SMOOTH = 3 };
    /// toggle() values.
    enum Option { AXES = 0, BOUNDING_BOX = 1 };

    /// A torus of tube centre radius \a major and tube radius \a minor, object units, with \a rings
    /// quads around the hole and \a sides around the tube (both at least 3).
    Torus_object(double major = 1.0, double minor = 0.42, int rings = 48, int sides = 24);

    void draw() const override;
    /// Smooth faces, axes and box off.
    void init() override;
    /// Unknown options are ignored.
    void toggle(int option) override;
    /// Unknown styles are ignored.
    void set_style(int style) override;

    Style style() const { return style_; }
    bool shows(Option option) const { return option == AXES ? axes_ : box_; }

private:
    using Vec = std::array<double, 3>;

    /// Vertex (i, j), indices taken modulo the grid.
    int index(int i, int j) const;
    void draw_faces(bool flat) const;
    void draw_wireframe() const;
    void draw_axes() const;
    void draw_box() const;

    int rings_;
    int sides_;
    std::vector<Vec> vertices_;
    std::vector<Vec> normals_;      ///< per vertex, unit length
    std::vector<Vec> face_normals_; ///< per quad (i, j), unit length
    Vec min_{}, max_{};             ///< bounding box, object units
    Style style_ = SMOOTH;
    bool axes_ = false;
    bool box_ = false;
};

} // namespace zarn_demo

#endif
