// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic front end's ready main window (drawing widget, navigation and playback buttons), under the
// name hosts use: ZARN::Kinetic::Qt_window_2.
#ifndef ZARN_KINETIC_IO_QT_WINDOW_2_H
#define ZARN_KINETIC_IO_QT_WINDOW_2_H

#include <ZARN/Kinetic/IO/internal/Qt_window_2.h>

namespace ZARN {
namespace Kinetic {

/// The name hosts use for internal::Qt_window_2, the same class.
using Qt_window_2 = internal::Qt_window_2;

} // namespace Kinetic
} // namespace ZARN

#endif
