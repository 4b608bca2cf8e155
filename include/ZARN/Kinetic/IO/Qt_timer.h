// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic front end's clock, one tick after a run or a tick at every interval, under the name hosts
// use: ZARN::Kinetic::Qt_timer.
#ifndef ZARN_KINETIC_IO_QT_TIMER_H
#define ZARN_KINETIC_IO_QT_TIMER_H

#include <ZARN/Kinetic/IO/internal/Qt_timer.h>

namespace ZARN {
namespace Kinetic {

/// The name hosts use for internal::Qt_timer, the same class; its listener is Qt_timer::Listener.
using Qt_timer = internal::Qt_timer;

} // namespace Kinetic
} // namespace ZARN

#endif
