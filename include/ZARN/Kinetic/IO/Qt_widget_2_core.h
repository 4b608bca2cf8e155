// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic front end's drawing widget, whose picture the host's driver draws, under the name hosts use:
// ZARN::Kinetic::Qt_widget_2_core.
#ifndef ZARN_KINETIC_IO_QT_WIDGET_2_CORE_H
#define ZARN_KINETIC_IO_QT_WIDGET_2_CORE_H

#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

namespace ZARN {
namespace Kinetic {

/// The name hosts use for internal::Qt_widget_2_core, the same class; its listener is
/// Qt_widget_2_core::Listener.
using Qt_widget_2_core = internal::Qt_widget_2_core;

} // namespace Kinetic
} // namespace ZARN

#endif
