// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

namespace ZARN {

bool Qt_widget_wheel_zoom::drag_pending(const Qt_widget& w)
{
    for (Qt_widget_layer* l : w.qt_standard_layers) {
        if (!l->is_active())
            continue;
        if (const auto* z = qobject_cast<const Qt_widget_zoomrect*>(l); z && z->is_dragging())
            return true;
        if (const auto* h = qobject_cast<const Qt_widget_handtool*>(l); h && h->is_dragging())
            return true;
        if (const auto* m = qobject_cast<const Qt_widget_middle_button_pan*>(l); m && m->is_dragging())
            return true;
    }
    return false;
}

} // namespace ZARN
