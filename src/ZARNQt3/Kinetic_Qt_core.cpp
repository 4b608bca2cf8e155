// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_core.h>

#include <ZARN/Log.h>

namespace ZARN {
namespace Kinetic {
namespace internal {

// Turns button presses into a stored mode and a notification: each button slot passes its mode and
// a log text to press(), which logs, stores and then notifies.
Qt_core::Qt_core() : QObject(nullptr), mode_(STOP) {}

void Qt_core::press(Button mode, const char* message)
{
    if (Log::is_output(Log::SOME))
        Log::stream(Log::SOME) << message << std::flush;
    // Stored before the notification, so a listener that reads the mode in its callback finds the
    // new one. A repeated press notifies again.
    mode_ = mode;
    if (listener_)
        listener_->notify(Listener_core::MODE_CHANGED);
}

void Qt_core::play_button()
{
    press(RUN, "Play button pushed.\n");
}
void Qt_core::pause_button()
{
    press(PAUSE, "Pause button pushed.\n");
}
void Qt_core::stop_button()
{
    press(STOP, "Stop button pushed.\n");
}
void Qt_core::play_to_button()
{
    press(RUN_TO, "Play_to button pushed.\n");
}
void Qt_core::play_through_button()
{
    press(RUN_THROUGH, "Play through button pushed.\n");
}
void Qt_core::reverse_button()
{
    press(REVERSE, "Reverse button pushed.\n");
}
void Qt_core::faster_button()
{
    // FASTER replaces the mode held before, such as RUN.
    press(FASTER, "Faster button pushed.\n");
}
void Qt_core::slower_button()
{
    press(SLOWER, "Slower button pushed.\n");
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
