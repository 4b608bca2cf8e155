// SPDX-License-Identifier: LGPL-3.0-or-later
// The scene object of the OpenGL viewer: a host implements it, the viewer draws it and passes its menu
// choices on to it. The viewer never owns or deletes one.
#ifndef ZARN_OGL_BASE_OBJECT_H
#define ZARN_OGL_BASE_OBJECT_H

namespace ZARN {
namespace OGL {

/// The 3D viewer's scene object, implemented by the host. Every operation does nothing by default, so
/// that a host overrides only what its menus use.
class OGL_base_object
{
public:
    /// Draws in the object's own coordinates, inside the viewer's model-view transformation, with the GL
    /// context current; switches on GL_LIGHTING or sets a clear colour itself where it needs either.
    virtual void draw() const {}
    /// Back to the object's initial state; called on a view reset, before the repaint.
    virtual void init() {}
    /// Switches the display option \a option on or off; the values are the host's.
    virtual void toggle(int option) { static_cast<void>(option); }
    /// Selects the rendering style \a style; the values are the host's.
    virtual void set_style(int style) { static_cast<void>(style); }
    virtual ~OGL_base_object() = default;
};

} // namespace OGL
} // namespace ZARN

#endif
