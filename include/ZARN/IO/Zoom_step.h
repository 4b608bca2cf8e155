// SPDX-License-Identifier: LGPL-3.0-or-later
// The one zoom factor of the library's step-wise navigation, which the toolbar's buttons and the keys share.
#ifndef ZARN_IO_ZOOM_STEP_H
#define ZARN_IO_ZOOM_STEP_H

namespace ZARN {

/// The magnification of one zoom-in step (and shrinking of one zoom-out step), about the window's centre:
/// the standard toolbar's "Zoom in" and "Zoom out", and the keyboard navigation's + and -.
inline constexpr double zoom_step = 2.0;

} // namespace ZARN

#endif
