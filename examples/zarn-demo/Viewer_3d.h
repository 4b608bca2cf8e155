// SPDX-License-Identifier: LGPL-3.0-or-later
// The 3D view: the OpenGL viewer showing a lit torus, with the right-button menu the viewer expects, built
// by the host: motions, view reset, render styles, display options and fullscreen.
#ifndef ZARN_DEMO_VIEWER_3D_H
#define ZARN_DEMO_VIEWER_3D_H

#include "Torus_object.h"

#include <ZARN/IO/Qt_widget_OpenGL.h>

class QAction;
class QActionGroup;

namespace zarn_demo {

class Demo_views;

/*!
  A top-level window, as the viewer is, that deletes itself when closed. The menu's items carry the
  viewer's identifiers in QAction::data(): the motion codes ROTATE to TRANSLATE_IN_DEPTH and RESET_VIEW go
  to slotControlMenu(), the Torus_object styles to slotRenderMenu() and its options to slotOptionsMenu().
  Its check marks follow the viewer and the torus each time it opens, also after the R key has reset both.
*/
class Viewer_3d : public ZARN::Qt_widget_OpenGL
{
    Q_OBJECT

public:
    /// \a views fills the menu's View submenu and must outlive the window.
    explicit Viewer_3d(Demo_views* views);

    const Torus_object& torus() const { return torus_; }
    /// The menu a right press opens.
    QMenu* context_menu() const { return main; }

    void initializeGL() override;

private:
    void build_menu(Demo_views* views);
    /// Puts the check marks where the viewer and the torus are.
    void sync_menu();

    Torus_object torus_;
    QActionGroup* motions_ = nullptr;
    QActionGroup* styles_ = nullptr;
    QAction* axes_ = nullptr;
    QAction* box_ = nullptr;
    QAction* fullscreen_ = nullptr;
};

} // namespace zarn_demo

#endif
