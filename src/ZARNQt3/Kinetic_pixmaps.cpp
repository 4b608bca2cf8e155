// SPDX-License-Identifier: LGPL-3.0-or-later
// The arrays have internal linkage, one file each, so that only these pointers enter the library's interface.
#include <ZARN/Kinetic/IO/internal/pixmaps.h>

#include "Kinetic_faster.xpm.h"
#include "Kinetic_pause.xpm.h"
#include "Kinetic_play.xpm.h"
#include "Kinetic_play_through.xpm.h"
#include "Kinetic_play_to.xpm.h"
#include "Kinetic_print.xpm.h"
#include "Kinetic_reverse.xpm.h"
#include "Kinetic_slower.xpm.h"
#include "Kinetic_stop.xpm.h"

namespace ZARN {
namespace Kinetic {
namespace internal {

const char* const* play_xpm = pixmaps::play_xpm;
const char* const* pause_xpm = pixmaps::pause_xpm;
const char* const* stop_xpm = pixmaps::stop_xpm;
const char* const* play_to_xpm = pixmaps::play_to_xpm;
const char* const* play_through_xpm = pixmaps::play_through_xpm;
const char* const* reverse_xpm = pixmaps::reverse_xpm;
const char* const* faster_xpm = pixmaps::faster_xpm;
const char* const* slower_xpm = pixmaps::slower_xpm;
const char* const* print_xpm = pixmaps::print_xpm;

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
