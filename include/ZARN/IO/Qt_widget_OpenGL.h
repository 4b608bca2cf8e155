// SPDX-License-Identifier: LGPL-3.0-or-later
// The OpenGL 3D viewer: shows one scene object supplied by the host and turns it with a virtual trackball,
// moves it and zooms it with the mouse. A host derives from it, sets the object and builds the context menu.
#ifndef ZARN_IO_QT_WIDGET_OPENGL_H
#define ZARN_IO_QT_WIDGET_OPENGL_H

#include <ZARN/IO/internal/Misuse_check.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/Aff_transformation_3.h>
#include <ZARN/OGL_base_object.h>
#include <ZARN/Simple_cartesian.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QWheelEvent>

class QMenu;

namespace ZARN {

/*!
  The OpenGL 3D viewer: shows one scene object of the host's and turns it with a virtual trackball.

  A left drag turns the object, Shift and left zooms, a middle drag moves it in the view plane, Shift and
  middle in depth; a right press opens the subclass's menu. The wheel zooms too, by wheel_zoom_factor a
  notch, and keys work while the widget has the focus (it takes it by click and by Tab; gaining or losing
  it repaints nothing, so a press still does not repaint): R resets the view
  as slotControlMenu(RESET_VIEW) does, the arrow keys turn the object by key_rotation_degrees about the
  screen's vertical (Left, Right) and horizontal (Up, Down) axes, + and - zoom by wheel_zoom_factor. Every
  other key is left to the parent widget.

  The scene on screen is the object's own coordinates scaled by \c s, turned by \c rotation and moved by
  (\c dx, \c dy, \c dz). The projection is orthographic and always shows 4 world units across the smaller
  side of the widget, so 2 world units are \c window_radius pixels on both axes.

  The widget draws with the fixed-function pipeline and needs a compatibility context, which is what Qt's
  default format gives on Mesa. It sets the light and the material in initializeGL() but leaves GL_LIGHTING
  off and the clear colour alone: the object switches on what it needs.

  \c object_ must be set before the first repaint, menu action or view reset: a debug build stops there
  on a null object (Q_ASSERT_X), a release build checks nothing. A right
  press without a menu (\c main null) shows nothing. On a widget whose smaller side is below 2 pixels
  (\c window_radius 0) rotation and translation drags only record the pointer, and a zero width or height
  keeps the last valid projection and factors, so the view never takes an infinite or NaN value.

  The widget owns neither the object nor the menus.

  Every public operation and slot runs on the widget's thread only: called from another thread it does
  nothing, and the first such call warns. Qt does not carry exceptions through its event loop, but when the
  object's draw() throws inside a paintGL() that the host calls itself (with the context current) and
  catches around it, the model-view matrix pushed for the object is popped again on the way out; the
  exception goes on to the host.
*/
class ZARN_QT3_EXPORT Qt_widget_OpenGL : public QOpenGLWidget
{
    Q_OBJECT

public:
    /// The kernel of the rotation's numbers.
    using Kernel = Simple_cartesian<double>;
    /// The type of the accumulated rotation.
    using Aff_transformation = Aff_transformation_3<Kernel>;

    /// The motion codes of \c interaction and \c motion_mode, which slotControlMenu() also takes.
    enum Motion : int {
        ROTATE = 0,            ///< the virtual trackball
        ZOOM = 1,              ///< the scale \c s
        TRANSLATE = 2,         ///< (\c dx, \c dy), in the view plane
        TRANSLATE_IN_DEPTH = 3 ///< \c dz
    };
    /// The slotControlMenu() code that resets the view.
    static constexpr int RESET_VIEW = 4;
    /// How much one notch of the wheel (120 units, away from the user) or the + key magnifies the scale
    /// \c s, the one a Shift + left drag changes; towards the user and - shrink by it. Finer wheel
    /// deltas zoom in proportion.
    static constexpr double wheel_zoom_factor = 1.25;
    /// How far an arrow key turns the object, in degrees.
    static constexpr double key_rotation_degrees = 10;

    /// A top-level widget. \a width and \a height are kept until the first resizeGL() replaces them; the
    /// widget is not resized. \a scale is the initial scale and the one a view reset restores.
    Qt_widget_OpenGL(int width, int height, double scale);
    /// Leaves the object and the menus alone: the widget owns none of them.
    ~Qt_widget_OpenGL() override;

    /// Sets the ambient light, light 0 (positional, at (4, 4, 10)) and a shiny gray material, and enables
    /// light 0, depth testing and normal renormalisation; lighting itself stays off.
    void initializeGL() override;
    /// Sizes in logical pixels, as Qt passes them.
    /// Fits the orthographic projection (4 world units across the smaller side) and the drag factors.
    void resizeGL(int width, int height) override;
    /// Clears, then draws the object moved by (dx, dy, dz), turned by the rotation and scaled by s.
    void paintGL() override;

    /// Draws and puts the picture on screen before returning, when the widget is visible; every move of a
    /// drag calls it. The name is the one hosts of the older OpenGL widget call.
    void updateGL();

protected slots:
    /// 4 resets the view; any other value becomes the motion of plain left drags, without a repaint.
    void slotControlMenu(int index);
    /// Passes \a index to the object's set_style() and repaints.
    void slotRenderMenu(int index);
    /// Passes \a index to the object's toggle() and repaints.
    void slotOptionsMenu(int index);
    /// Maximises the widget, or gives it its normal size back when it is maximised.
    void slotFullscreen();
    /// Flips \c perspective, for subclasses that project in perspective; this class never reads it.
    void slotPerspective();

protected:
    /// Chooses the drag's motion from the buttons held after the event (middle wins over left, Shift
    /// picks zoom or depth), records the pointer, and for the right button opens \c main at the pointer.
    /// Nothing is repainted.
    void mousePressEvent(QMouseEvent* event) override;
    /// Runs the press steps with the buttons still held, so the drag goes on with the remaining button.
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Applies the present drag's motion for the pointer's step and repaints at once. Moves arrive only
    /// while a button is held (no mouse tracking).
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Multiplies \c s by wheel_zoom_factor to the power of the vertical delta in notches and repaints;
    /// horizontal deltas are ignored.
    void wheelEvent(QWheelEvent* event) override;
    /// R, the arrow keys, + and -, without Control or Alt, as the class comment says; passes other keys on.
    void keyPressEvent(QKeyEvent* event) override;
    /// Gaining the focus changes nothing in the picture: unlike QWidget's, it does not repaint.
    void focusInEvent(QFocusEvent* event) override;
    /// Losing the focus does not repaint either.
    void focusOutEvent(QFocusEvent* event) override;

    /// The trackball rotation carrying the old pointer position onto the new one, both in units where the
    /// virtual sphere has radius 1, origin at the centre, y upward. Equal positions give the identity.
    Aff_transformation virtual_sphere_transformation(double old_x, double old_y, double new_x, double new_y) const;

    OGL::OGL_base_object* object_ = nullptr; ///< the scene object, not owned
    int window_width;                        ///< pixels
    int window_height;                       ///< pixels
    int window_radius = 0;                   ///< half the smaller side, rounded down: pixels per 2 world units
    bool perspective;                        ///< flipped by slotPerspective(); this class never reads it
    bool fullscreen;                         ///< true while maximised by slotFullscreen()
    int mouse_x = 0;                         ///< last pointer position seen, widget pixels
    int mouse_y = 0;                         ///< last pointer position seen, widget pixels
    /// Motion of the present drag, a Motion code: 0 rotation, 1 zoom, 2 translation in the view plane,
    /// 3 in depth; any other value moves nothing.
    int interaction = ROTATE;
    int motion_mode;             ///< the motion of a plain left drag, same codes
    int submenu1 = 0;            ///< menu item identifier for the subclass; not read here
    int submenu2 = 0;            ///< menu item identifier for the subclass; not read here
    long double dx;              ///< translation along x, world units
    long double dy;              ///< translation along y, world units
    long double dz;              ///< translation in depth, world units
    long double s;               ///< scale of the object
    long double init_s;          ///< the scale a view reset restores
    Aff_transformation rotation; ///< accumulated trackball rotation; each step is applied after it
    long double factor_s = 0;    ///< zoom rate: the scale is multiplied by e^(factor_s) per pixel
    long double factor_w = 0;    ///< 90 / half the smaller side, for the subclass
    long double factor_d = 0;    ///< world units per pixel, for the subclass
    QMenu* main = nullptr;       ///< shown on a right press, set by the subclass
    QMenu* sub1 = nullptr;       ///< submenu kept for the subclass; not read here
    QMenu* sub2 = nullptr;       ///< submenu kept for the subclass; not read here
    QMenu* sub3 = nullptr;       ///< submenu kept for the subclass; not read here

private:
    internal::Misuse_check misuse;
};

} // namespace ZARN

#endif
