// SPDX-License-Identifier: LGPL-3.0-or-later
// What the ready layers that keep working while a navigation tool is on (the wheel zoom) ask of a
// Qt_widget's standard layers.
#ifndef ZARN_IO_INTERNAL_STANDARD_LAYERS_H
#define ZARN_IO_INTERNAL_STANDARD_LAYERS_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

namespace ZARN {
namespace internal {

/*!
  Read-only questions about the standard layers of a widget, which the widget keeps to itself.

  A ready layer that must act while a navigation tool is on is attached as an ordinary layer and also
  takes the widget's events from its relay signals (s_wheelEvent() and the like), which the widget emits
  for every event before any layer sees it, whatever tool is on. It acts on a relayed event only when
  withheld_from() says the widget keeps that event from it; otherwise its ordinary handler receives the
  same event and acts there. So each event is handled exactly once, and in the layer's usual turn among
  the ordinary layers whenever no tool is on.
*/
struct Standard_layers
{
    /// Whether \a w keeps its events from \a layer although it is an active ordinary layer of \a w,
    /// because an active standard layer eats events.
    static bool withheld_from(const Qt_widget& w, const Qt_widget_layer& layer)
    {
        return layer.is_active() && w.qt_layers.contains(const_cast<Qt_widget_layer*>(&layer)) &&
            w.does_standard_eat_events();
    }

    /// Whether an active zoom-rectangle or pan tool of \a w has a drag pending: a window change now would
    /// move the scene under the corner or the grab point that the drag holds in pixels.
    static bool drag_pending(const Qt_widget& w)
    {
        for (Qt_widget_layer* l : w.qt_standard_layers) {
            if (!l->is_active())
                continue;
            if (const auto* z = qobject_cast<const Qt_widget_zoomrect*>(l); z && z->is_dragging())
                return true;
            if (const auto* h = qobject_cast<const Qt_widget_handtool*>(l); h && h->is_dragging())
                return true;
        }
        return false;
    }
};

} // namespace internal
} // namespace ZARN

#endif
