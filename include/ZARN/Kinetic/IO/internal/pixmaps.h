// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic main window's button images. The XPM data stays private to the library; these pointers are
// what the window (and a host that wants the same look) hands to QPixmap's XPM constructor.
#ifndef ZARN_KINETIC_IO_INTERNAL_PIXMAPS_H
#define ZARN_KINETIC_IO_INTERNAL_PIXMAPS_H

#include <ZARN/IO/zarn_qt3_export.h>

namespace ZARN {
namespace Kinetic {
namespace internal {

/// "Play": a triangle pointing right, 27x27, transparent around greys.
extern ZARN_QT3_EXPORT const char* const* play_xpm;
/// "Pause": two bars, 27x27, black on transparent.
extern ZARN_QT3_EXPORT const char* const* pause_xpm;
/// "Stop": a square, 27x27, black on transparent.
extern ZARN_QT3_EXPORT const char* const* stop_xpm;
/// "Play to": a triangle running into a bar, 27x27.
extern ZARN_QT3_EXPORT const char* const* play_to_xpm;
/// "Play through": a triangle, a bar and a triangle beyond it, 27x27.
extern ZARN_QT3_EXPORT const char* const* play_through_xpm;
/// "Reverse": an arrow that turns back on itself, 27x27.
extern ZARN_QT3_EXPORT const char* const* reverse_xpm;
/// "Faster": two triangles pointing right, 27x27.
extern ZARN_QT3_EXPORT const char* const* faster_xpm;
/// "Slower": two triangles pointing left, 27x27.
extern ZARN_QT3_EXPORT const char* const* slower_xpm;
/// "Print": a colour printer, 16x14.
extern ZARN_QT3_EXPORT const char* const* print_xpm;

} // namespace internal
} // namespace Kinetic
} // namespace ZARN

#endif
