// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_OpenGL.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QScopeGuard>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace ZARN {

namespace {

// Height of the trackball surface over a point at squared distance d2 from the centre: the unit sphere
// near the centre, the sheet z = 0.5 / d further out. The pieces meet at d2 = 0.5 with height sqrt(0.5);
// a NaN distance takes the sheet.
double lifted_height(double d2)
{
    if (d2 < 0.5)
        return std::sqrt(1 - d2);
    return 0.5 / std::sqrt(d2);
}

// The host sets the scene object before the widget first needs it; a debug build stops, at \a where,
// on a widget that is painted or reset without one.
OGL::OGL_base_object& scene_object(OGL::OGL_base_object* object, const char* where)
{
    Q_ASSERT_X(object, where, "object_ must be set before the first paint, menu action or view reset");
    Q_UNUSED(where);
    return *object;
}

} // namespace

Qt_widget_OpenGL::Qt_widget_OpenGL(int width, int height, double scale)
    : QOpenGLWidget(nullptr),
      window_width(width),
      window_height(height),
      perspective(false),
      fullscreen(false),
      motion_mode(0),
      dx(0),
      dy(0),
      dz(0),
      s(scale),
      init_s(scale)
{
    // For the keys: a click or Tab gives the viewer the focus.
    setFocusPolicy(Qt::StrongFocus);
}

Qt_widget_OpenGL::~Qt_widget_OpenGL() = default;

void Qt_widget_OpenGL::initializeGL()
{
    if (!misuse.on_own_thread(*this, "initializeGL"))
        return;
    const GLfloat ambient_light[] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat mat_diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat mat_specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat mat_shininess[] = {100.0f};
    const GLfloat light0[] = {4.0f, 4.0f, 10.0f, 1.0f};

    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_light);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, mat_diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mat_specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, mat_shininess);
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_AUTO_NORMAL);
    glEnable(GL_NORMALIZE);
}

void Qt_widget_OpenGL::resizeGL(int width, int height)
{
    if (!misuse.on_own_thread(*this, "resizeGL"))
        return;
    window_width = width;
    window_height = height;
    window_radius = std::min(width, height) / 2;
    glViewport(0, 0, width, height);
    // A zero side has no aspect ratio: the last projection and factors stay, so nothing turns infinite.
    if (width <= 0 || height <= 0)
        return;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (width > height) {
        const long double a = static_cast<long double>(width) / height;
        glOrtho(double(-2 * a), double(2 * a), -2, 2, -4, 4);
    } else {
        const long double a = static_cast<long double>(height) / width;
        glOrtho(-2, 2, double(-2 * a), double(2 * a), -4, 4);
    }

    const double m = double(std::min(width, height)) * 0.5;
    factor_d = 2 / m;
    factor_w = 90 / m;
    factor_s = std::log(4.0) / (height * 0.5);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Qt_widget_OpenGL::paintGL()
{
    if (!misuse.on_own_thread(*this, "paintGL"))
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // Popped however the drawing ends: a draw() that throws would leave every later frame moved, and the
    // stack full after a few dozen throws.
    const auto pop = qScopeGuard([] { glPopMatrix(); });
    glTranslated(double(dx), double(dy), double(dz));

    GLdouble m[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 3; ++i)
            m[4 * j + i] = rotation.cartesian(i, j);
        m[4 * j + 3] = j == 3 ? 1 : 0;
    }
    glMultMatrixd(m);
    glScaled(double(s), double(s), double(s));
    scene_object(object_, "Qt_widget_OpenGL::paintGL").draw();
}

void Qt_widget_OpenGL::updateGL()
{
    if (!misuse.on_own_thread(*this, "updateGL"))
        return;
    // repaint() alone is not enough: Qt composes a window of GL textures at most once a frame and turns a
    // repaint() within a frame of the last one into a later update. An update request sent now composes
    // regardless.
    update();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window(), &request);
}

void Qt_widget_OpenGL::slotControlMenu(int index)
{
    if (!misuse.on_own_thread(*this, "slotControlMenu"))
        return;
    if (index != RESET_VIEW) {
        motion_mode = index;
        return;
    }
    dx = dy = dz = 0;
    s = init_s;
    rotation = Aff_transformation();
    motion_mode = ROTATE;
    scene_object(object_, "Qt_widget_OpenGL::slotControlMenu").init();
    updateGL();
}

void Qt_widget_OpenGL::slotRenderMenu(int index)
{
    if (!misuse.on_own_thread(*this, "slotRenderMenu"))
        return;
    scene_object(object_, "Qt_widget_OpenGL::slotRenderMenu").set_style(index);
    updateGL();
}

void Qt_widget_OpenGL::slotOptionsMenu(int index)
{
    if (!misuse.on_own_thread(*this, "slotOptionsMenu"))
        return;
    scene_object(object_, "Qt_widget_OpenGL::slotOptionsMenu").toggle(index);
    updateGL();
}

void Qt_widget_OpenGL::slotFullscreen()
{
    if (!misuse.on_own_thread(*this, "slotFullscreen"))
        return;
    if (fullscreen)
        showNormal();
    else
        showMaximized();
    fullscreen = !fullscreen;
}

void Qt_widget_OpenGL::slotPerspective()
{
    if (!misuse.on_own_thread(*this, "slotPerspective"))
        return;
    perspective = !perspective;
}

void Qt_widget_OpenGL::mousePressEvent(QMouseEvent* event)
{
    // The buttons after the event: the pressed one is among them, a released one no longer is.
    const Qt::MouseButtons buttons = event->buttons();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const QPoint pos = event->position().toPoint();
    mouse_x = pos.x();
    mouse_y = pos.y();
    interaction = ROTATE;
    if (buttons & Qt::LeftButton)
        interaction = shift ? ZOOM : motion_mode;
    if (buttons & Qt::MiddleButton)
        interaction = shift ? TRANSLATE_IN_DEPTH : TRANSLATE;
    if ((buttons & Qt::RightButton) && main)
        main->exec(event->globalPosition().toPoint(), main->actions().value(0));
}

void Qt_widget_OpenGL::mouseReleaseEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void Qt_widget_OpenGL::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int x = pos.x();
    const int y = pos.y();
    const int delta_x = x - mouse_x;
    const int delta_y = y - mouse_y;

    // Rotation and translation divide by window_radius, which is 0 below 2 pixels: there such a move only
    // records the pointer.
    const int r = window_radius;
    switch (interaction) {
    case ROTATE:
        if (r != 0) {
            const int cx = window_width / 2;
            const int cy = window_height / 2;
            const Aff_transformation step = virtual_sphere_transformation(
                (mouse_x - cx) * 1.2 / r, (mouse_y - cy) * (-1.2) / r, (x - cx) * 1.2 / r, (y - cy) * (-1.2) / r);
            rotation = step * rotation;
        }
        break;
    case ZOOM: s = s * std::exp(factor_s * (delta_x - delta_y)); break;
    case TRANSLATE:
        if (r != 0) {
            dx += 2.0 * delta_x / r;
            dy -= 2.0 * delta_y / r;
        }
        break;
    case TRANSLATE_IN_DEPTH:
        if (r != 0)
            dz += 2.0 * (delta_x - delta_y) / r;
        break;
    default: break;
    }
    mouse_x = x;
    mouse_y = y;
    updateGL();
}

void Qt_widget_OpenGL::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    s = s * std::pow(static_cast<long double>(wheel_zoom_factor), delta / 120.0L);
    updateGL();
}

void Qt_widget_OpenGL::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    // A turn about a screen axis, applied after the stored rotation as a trackball step is.
    const double a = key_rotation_degrees * 3.141592653589793 / 180;
    const double c = std::cos(a);
    const double si = std::sin(a);
    switch (event->key()) {
    case Qt::Key_R: slotControlMenu(RESET_VIEW); return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double t = event->key() == Qt::Key_Right ? si : -si; // Right carries the front to the right
        rotation = Aff_transformation(c, 0, t, 0, 1, 0, -t, 0, c) * rotation;
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const double t = event->key() == Qt::Key_Up ? -si : si; // Up carries the front upwards
        rotation = Aff_transformation(1, 0, 0, 0, c, -t, 0, t, c) * rotation;
        break;
    }
    case Qt::Key_Plus:
    case Qt::Key_Equal: s = s * wheel_zoom_factor; break;
    case Qt::Key_Minus: s = s / wheel_zoom_factor; break;
    default: QOpenGLWidget::keyPressEvent(event); return;
    }
    updateGL();
}

void Qt_widget_OpenGL::focusInEvent(QFocusEvent*) {}

void Qt_widget_OpenGL::focusOutEvent(QFocusEvent*) {}

Qt_widget_OpenGL::Aff_transformation Qt_widget_OpenGL::virtual_sphere_transformation(double old_x, double old_y,
                                                                                     double new_x, double new_y) const
{
    if (old_x == new_x && old_y == new_y)
        return Aff_transformation();

    const double d2 = old_x * old_x + old_y * old_y;
    const double za = lifted_height(d2);
    const double e2 = new_x * new_x + new_y * new_y;
    const double zb = lifted_height(e2);

    const double length = std::sqrt((za * za + d2) * (e2 + zb * zb));
    double theta = 0;
    if (length != 0) {
        const double c = (old_x * new_x + old_y * new_y + zb * za) / length;
        if (c >= 1 || std::isnan(c))
            theta = 0;
        else if (c <= -1)
            theta = 3.141592653589793;
        else
            theta = std::acos(c);
    }

    const double ax = old_y * zb - za * new_y;
    const double ay = za * new_x - old_x * zb;
    const double az = old_x * new_y - new_x * old_y;

    // Distinct positions never lift onto parallel vectors, since the height falls with the distance; only an
    // axis lost to underflow is zero, and then the angle is 0 too. Without this, sin(0) / 0 would be NaN.
    const double axis_length2 = ax * ax + ay * ay + az * az;
    if (axis_length2 == 0)
        return Aff_transformation();
    const double k = std::sin(theta / 2) / std::sqrt(axis_length2);
    const double q1 = k * ax;
    const double q2 = k * ay;
    const double q3 = k * az;
    const double q0 = std::cos(theta / 2);

    return Aff_transformation(q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3, 2 * (q1 * q2 - q0 * q3), 2 * (q1 * q3 + q0 * q2),
                              2 * (q1 * q2 + q0 * q3), q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3, 2 * (q2 * q3 - q0 * q1),
                              2 * (q1 * q3 - q0 * q2), 2 * (q2 * q3 + q0 * q1), q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3);
}

} // namespace ZARN
