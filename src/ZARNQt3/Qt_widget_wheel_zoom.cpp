// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include <algorithm>

namespace ZARN {

// Asks the widget's standard layers in turn and stops at the first that is both active and
// dragging; with no layers the answer is false.
bool Qt_widget_wheel_zoom::drag_pending(const Qt_widget& w)
{
    return std::any_of(w.qt_standard_layers.cbegin(), w.qt_standard_layers.cend(),
                       [](const Qt_widget_layer* l) { return l->is_active() && l->is_dragging(); });
}

} // namespace ZARN
