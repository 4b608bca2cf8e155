// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

#include <QMainWindow>
#include <QPointer>

namespace ZARN {
namespace Kinetic {
namespace internal {

Qt_widget_2_core::Qt_widget_2_core(QMainWindow* parent) : Qt_widget(parent, nullptr) {}

void Qt_widget_2_core::redraw()
{
    if (!may_draw("redraw"))
        return;
    // The pass's lock is taken before clearing so that the cleared picture never reaches the screen on its
    // own; it ends however the listener's drawing does.
    Drawing_pass pass(*this);
    clear();
    is_drawn_ = false;
    if (draw_picture(true))
        is_drawn_ = true;
}

bool Qt_widget_2_core::draw_picture(bool with_tools)
{
    const QPointer<Qt_widget_2_core> alive(this);
    if (listener_)
        listener_->notify(Listener_core::PICTURE_REQUESTED);
    // A simulation redraws on its timer, a drag of the navigation tools may be pending meanwhile: its
    // overlay is drawn again over each picture, and the tool knows the picture was cleared.
    return alive && (!with_tools || draw_standard_layers());
}

} // namespace internal
} // namespace Kinetic
} // namespace ZARN
