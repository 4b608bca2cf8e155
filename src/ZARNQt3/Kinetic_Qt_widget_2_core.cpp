// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

#include <QMainWindow>
#include <QScopeGuard>

namespace ZARN {
namespace Kinetic {
namespace internal {

Qt_widget_2_core::Qt_widget_2_core(QMainWindow* parent) : Qt_widget(parent, nullptr)
{
}

void Qt_widget_2_core::redraw()
{
    if (!may_draw("redraw"))
        return;
    // The lock is taken before clearing so that the cleared picture never reaches the screen on its own,
    // and released however the listener's drawing ends.
    start_drawing();
    const auto end = qScopeGuard([this] { end_drawing(); });
    clear();
    is_drawn_ = false;
    if (listener_)
        listener_->notify(Listener_core::PICTURE_REQUESTED);
    is_drawn_ = true;
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
