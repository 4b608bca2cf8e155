// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

#include <QMainWindow>

namespace ZARN {
namespace Kinetic {
namespace internal {

Qt_widget_2_core::Qt_widget_2_core(QMainWindow* parent) : Qt_widget(parent, nullptr)
{
}

void Qt_widget_2_core::redraw()
{
    // The lock is taken before clearing so that the cleared picture never reaches the screen on its own.
    lock();
    clear();
    is_drawn_ = false;
    draw_picture(true);
    is_drawn_ = true;
    unlock();
}

void Qt_widget_2_core::draw_picture(bool)
{
    if (listener_)
        listener_->notify(Listener_core::PICTURE_REQUESTED);
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
