// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic front end's control core, which records the last playback button pressed and tells the
// host's driver, under the name hosts use: ZARN::Kinetic::Qt_core.
#ifndef ZARN_KINETIC_IO_QT_CORE_H
#define ZARN_KINETIC_IO_QT_CORE_H

#include <ZARN/Kinetic/IO/internal/Qt_core.h>

namespace ZARN {
namespace Kinetic {

/// The name hosts use for internal::Qt_core, the same class; its listener is Qt_core::Listener.
using Qt_core = internal::Qt_core;

} // namespace Kinetic
} // namespace ZARN

#endif
