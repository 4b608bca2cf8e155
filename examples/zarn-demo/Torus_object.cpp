// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Torus_object.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace zarn_demo {

namespace {

constexpr double pi = 3.14159265358979323846;

// Tilts the torus out of the screen plane about x by 60 degrees, then turns it 20 degrees about y.
std::array<double, 3> tilt(const std::array<double, 3>& v)
{
    // Both turns keep lengths and angles, so points and normals go through the same function and
    // unit normals stay unit. The torus's own axis (0, 0, 1) ends up at about (0.17, -0.87, 0.47).
    const double a = 60 * pi / 180, b = 20 * pi / 180;
    const double y = v[1] * std::cos(a) - v[2] * std::sin(a);
    const double z = v[1] * std::sin(a) + v[2] * std::cos(a);
    return {v[0] * std::cos(b) + z * std::sin(b), y, -v[0] * std::sin(b) + z * std::cos(b)};
}

// The vector must not be zero, since its length is the divisor.
std::array<double, 3> unit(const std::array<double, 3>& v)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / n, v[1] / n, v[2] / n};
}

} // namespace

// Counts below 3 are raised to 3. That keeps vertices_ from being empty and index() from dividing
// by zero, and it keeps the face normals defined: with two sides, the normals at 0 and 180 degrees
// would cancel out in the sum given to unit().
Torus_object::Torus_object(double major, double minor, int rings, int sides)
    : rings_(std::max(rings, 3)), sides_(std::max(sides, 3))
{
    vertices_.reserve(std::size_t(rings_ * sides_));
    normals_.reserve(vertices_.capacity());
    // Vertices are stored ring by ring, so (i, j) lies at i * sides_ + j, the order index() counts
    // on. The angles stop one step short of the full turn: four rings stand at 0, 90, 180 and 270
    // degrees, and the faces wrap back to the first.
    for (int i = 0; i < rings_; ++i) {
        const double u = 2 * pi * i / rings_;
        for (int j = 0; j < sides_; ++j) {
            const double v = 2 * pi * j / sides_;
            // The normal points from the centre of the tube to its surface. With major 1, minor
            // 0.4 and u = 0, v = 0 gives the point (1.4, 0, 0) with normal (1, 0, 0), and v = 180
            // degrees gives (0.6, 0, 0) with normal (-1, 0, 0), into the hole; both are then
            // tilted.
            const Vec n = {std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
            const Vec p = {(major + minor * std::cos(v)) * std::cos(u), (major + minor * std::cos(v)) * std::sin(u),
                           minor * std::sin(v)};
            vertices_.push_back(tilt(p));
            normals_.push_back(tilt(n));
        }
    }
    face_normals_.reserve(vertices_.size());
    for (int i = 0; i < rings_; ++i)
        for (int j = 0; j < sides_; ++j) {
            // A face's normal is the mean direction of its four corners' normals, stored in the
            // same order as the faces are drawn.
            Vec sum{};
            for (const int k : {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)})
                for (int c = 0; c < 3; ++c)
                    sum[c] += normals_[std::size_t(k)][c];
            face_normals_.push_back(unit(sum));
        }
    // Measured on the tilted vertices, so the box fits the torus as drawn and stays parallel to
    // the axes.
    min_ = max_ = vertices_[0];
    for (const Vec& p : vertices_)
        for (int c = 0; c < 3; ++c) {
            min_[c] = std::min(min_[c], p[c]);
            max_[c] = std::max(max_[c], p[c]);
        }
}

int Torus_object::index(int i, int j) const
{
    // Wraps one past the end to the start, which closes both circles: with 3 rings of 4 sides,
    // index(2, 4) is 8 and index(3, 4) is 0. Neither argument may be negative.
    return (i % rings_) * sides_ + (j % sides_);
}

void Torus_object::init()
{
    style_ = SMOOTH;
    axes_ = false;
    box_ = false;
}

void Torus_object::toggle(int option)
{
    if (option == AXES)
        axes_ = !axes_;
    else if (option == BOUNDING_BOX)
        box_ = !box_;
}

void Torus_object::set_style(int style)
{
    // Other values are ignored. The range test relies on POINTS being the lowest enumerator and
    // SMOOTH the highest.
    if (style >= POINTS && style <= SMOOTH)
        style_ = Style(style);
}

void Torus_object::draw() const
{
    // The surface takes its colour from glColor, lit by the viewer's light.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // The inner side of the surface is lit too, with its normals reversed.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);

    switch (style_) {
    case POINTS:
        glEnable(GL_LIGHTING);
        glPointSize(3);
        glColor3f(0.95f, 0.6f, 0.15f);
        glBegin(GL_POINTS);
        for (std::size_t k = 0; k < vertices_.size(); ++k) {
            glNormal3dv(normals_[k].data());
            glVertex3dv(vertices_[k].data());
        }
        glEnd();
        break;
    case WIREFRAME:
        glDisable(GL_LIGHTING);
        glColor3f(0.95f, 0.6f, 0.15f);
        draw_wireframe();
        break;
    case FLAT:
    case SMOOTH:
        glEnable(GL_LIGHTING);
        glColor3f(0.95f, 0.6f, 0.15f);
        draw_faces(style_ == FLAT);
        break;
    }

    // Axes and box have no normals of their own, so they are drawn unlit in their plain colours.
    glDisable(GL_LIGHTING);
    if (axes_)
        draw_axes();
    if (box_)
        draw_box();
}

void Torus_object::draw_faces(bool flat) const
{
    glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    glBegin(GL_QUADS);
    for (int i = 0; i < rings_; ++i)
        for (int j = 0; j < sides_; ++j) {
            // OpenGL keeps the current normal until the next one is given, so one call serves all
            // four corners.
            if (flat)
                glNormal3dv(face_normals_[std::size_t(i * sides_ + j)].data());
            // Counter-clockwise seen from outside, which makes the outside OpenGL's front face: at
            // u = v = 0, before the tilt, the edges run along +y and then +z, whose cross product
            // is the outward +x.
            for (const int k : {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)}) {
                if (!flat)
                    glNormal3dv(normals_[std::size_t(k)].data());
                glVertex3dv(vertices_[std::size_t(k)].data());
            }
        }
    glEnd();
    glShadeModel(GL_SMOOTH);
}

void Torus_object::draw_wireframe() const
{
    glLineWidth(1);
    glBegin(GL_LINES);
    for (int i = 0; i < rings_; ++i)
        for (int j = 0; j < sides_; ++j) {
            const int k = index(i, j);
            // Each vertex draws only the edges to the next ring and the next side, so no edge is
            // drawn twice: 3 rings of 4 sides give 24 lines.
            for (const int next : {index(i + 1, j), index(i, j + 1)}) {
                glVertex3dv(vertices_[std::size_t(k)].data());
                glVertex3dv(vertices_[std::size_t(next)].data());
            }
        }
    glEnd();
}

void Torus_object::draw_axes() const
{
    constexpr double length = 1.8;
    glLineWidth(2);
    glBegin(GL_LINES);
    // Red is x, green y and blue z. These are the scene's axes and do not follow the torus's tilt.
    glColor3f(0.9f, 0.15f, 0.15f);
    glVertex3d(0, 0, 0);
    glVertex3d(length, 0, 0);
    glColor3f(0.15f, 0.75f, 0.2f);
    glVertex3d(0, 0, 0);
    glVertex3d(0, length, 0);
    glColor3f(0.25f, 0.4f, 1.0f);
    glVertex3d(0, 0, 0);
    glVertex3d(0, 0, length);
    glEnd();
    glLineWidth(1);
}

void Torus_object::draw_box() const
{
    glColor3f(0.8f, 0.8f, 0.85f);
    glLineWidth(1);
    // The twelve edges: for each axis, the four edges parallel to it.
    glBegin(GL_LINES);
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes, in cyclic order: for y (1) they are z (2) and x (0).
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec p{}, q{};
            p[axis] = min_[axis];
            q[axis] = max_[axis];
            // The two bits of corner choose the low or high side on a and b. For the x axis,
            // corner 2 is the edge at the lowest y and the highest z.
            p[a] = q[a] = (corner & 1) ? max_[a] : min_[a];
            p[b] = q[b] = (corner & 2) ? max_[b] : min_[b];
            glVertex3dv(p.data());
            glVertex3dv(q.data());
        }
    }
    glEnd();
}

} // namespace zarn_demo
