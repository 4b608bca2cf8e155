// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Viewer_3d.h"

#include "Demo_views.h"

#include <QActionGroup>
#include <QMenu>

#include <GL/gl.h>

namespace zarn_demo {

namespace {

// A checkable item of \a menu carrying \a id, in \a group when there is one.
QAction* add_item(QMenu* menu, const QString& text, int id, QActionGroup* group = nullptr)
{
    QAction* a = menu->addAction(text);
    // The id travels with the action, so one handler per submenu can serve all its items by
    // reading it back with toInt().
    a->setData(id);
    a->setCheckable(true);
    // A QActionGroup is exclusive by default: checking one item unchecks the previous one. Items
    // added without a group toggle independently.
    if (group)
        group->addAction(a);
    return a;
}

} // namespace

Viewer_3d::Viewer_3d(Demo_views* views) : ZARN::Qt_widget_OpenGL(720, 540, 1.0)
{
    // Closing deletes the window, so it must be created with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("zarn-demo: 3D viewer (right button: menu)"));
    setToolTip(QStringLiteral("Left drag turns, Shift+left drag or the wheel zooms, middle drag moves, "
                              "Shift+middle drag moves in depth, right button opens the menu; "
                              "keys: arrows turn, + and - zoom, R resets"));
    // The pointer refers to a member, which is destroyed before the base class destructor runs;
    // nothing there may go through it.
    object_ = &torus_;
    build_menu(views);
    resize(720, 540);
}

// Qt calls this with the OpenGL context current, which glClearColor() needs; the constructor would
// be too early for it.
void Viewer_3d::initializeGL()
{
    ZARN::Qt_widget_OpenGL::initializeGL();
    // The viewer leaves the clear colour to the host: a dark slate, against which the lit torus stands out.
    glClearColor(0.16f, 0.18f, 0.22f, 1.0f);
}

void Viewer_3d::build_menu(Demo_views* views)
{
    main = new QMenu(this);

    sub1 = main->addMenu(QStringLiteral("&Motion"));
    motions_ = new QActionGroup(sub1);
    add_item(sub1, QStringLiteral("&Rotate"), ROTATE, motions_);
    add_item(sub1, QStringLiteral("&Zoom"), ZOOM, motions_);
    add_item(sub1, QStringLiteral("&Translate"), TRANSLATE, motions_);
    add_item(sub1, QStringLiteral("Translate in &depth"), TRANSLATE_IN_DEPTH, motions_);
    // Ids are unique only within one submenu: POINTS and AXES are both 0. Each submenu therefore
    // connects its own triggered() signal to its own slot.
    connect(sub1, &QMenu::triggered, this, [this](QAction* a) { slotControlMenu(a->data().toInt()); });

    QAction* reset = main->addAction(QStringLiteral("R&eset view (R)"));
    connect(reset, &QAction::triggered, this, [this] { slotControlMenu(RESET_VIEW); });

    sub2 = main->addMenu(QStringLiteral("Render &style"));
    styles_ = new QActionGroup(sub2);
    add_item(sub2, QStringLiteral("&Points"), Torus_object::POINTS, styles_);
    add_item(sub2, QStringLiteral("&Wireframe"), Torus_object::WIREFRAME, styles_);
    add_item(sub2, QStringLiteral("&Flat"), Torus_object::FLAT, styles_);
    add_item(sub2, QStringLiteral("&Smooth"), Torus_object::SMOOTH, styles_);
    connect(sub2, &QMenu::triggered, this, [this](QAction* a) { slotRenderMenu(a->data().toInt()); });

    sub3 = main->addMenu(QStringLiteral("&Options"));
    axes_ = add_item(sub3, QStringLiteral("&Axes"), Torus_object::AXES);
    box_ = add_item(sub3, QStringLiteral("&Bounding box"), Torus_object::BOUNDING_BOX);
    connect(sub3, &QMenu::triggered, this, [this](QAction* a) { slotOptionsMenu(a->data().toInt()); });

    fullscreen_ = main->addAction(QStringLiteral("&Fullscreen"));
    fullscreen_->setCheckable(true);
    // triggered() fires on user activation but not on setChecked(), so sync_menu() can move the
    // check marks without switching modes or styles again.
    connect(fullscreen_, &QAction::triggered, this, [this] { slotFullscreen(); });

    main->addSeparator();
    main->addMenu(views->make_menu(this));
    // With WA_DeleteOnClose, Qt defers the deletion to the event loop, so the menu and this action
    // outlive the signal being handled.
    main->addAction(QStringLiteral("&Close"), this, &QWidget::close);

    // The R key resets the view too, and with it the motion: the checks are brought up to date each time.
    connect(main, &QMenu::aboutToShow, this, &Viewer_3d::sync_menu);
    sync_menu();
}

void Viewer_3d::sync_menu()
{
    // An item is checked only if its id equals the current mode; when none matches, the whole
    // group ends up unchecked.
    for (QAction* a : motions_->actions())
        a->setChecked(a->data().toInt() == motion_mode);
    for (QAction* a : styles_->actions())
        a->setChecked(a->data().toInt() == torus_.style());
    axes_->setChecked(torus_.shows(Torus_object::AXES));
    box_->setChecked(torus_.shows(Torus_object::BOUNDING_BOX));
    // The click has already flipped the mark by itself; this overwrites it with the state the
    // viewer really has.
    fullscreen_->setChecked(fullscreen);
}

} // namespace zarn_demo
