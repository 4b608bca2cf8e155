// SPDX-License-Identifier: LGPL-3.0-or-later
// What the widget's three source files share: the pixmap's making, and serve(), which both the picture's
// pass over the layers and the events' need.
#ifndef ZARN_QT_WIDGET_P_H
#define ZARN_QT_WIDGET_P_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>

namespace ZARN {

namespace internal {

// An empty picture the size of \a w in device pixels, carrying its device pixel ratio. At least one pixel:
// a painter cannot begin on a null pixmap, and the drawing settings it carries would be lost while a
// layout gives the widget no area.
QPixmap surface_for(const QWidget& w);

} // namespace internal

template <class Call>
bool Qt_widget::serve(const QList<Qt_widget_layer*>& layers, Call call)
{
    // An index rather than an iterator: a layer may attach another one, or destroy one, while it is being
    // served; remove_layer_at() moves the index back over a layer taken out before it. A layer may even
    // delete the widget, or its window: then the lists and the passes are gone with it.
    const QPointer<Qt_widget> alive(this);
    Layer_pass pass{&layers, 0, passes};
    passes = &pass;
    // Unlinked on every way out, a layer's exception included: a pass left linked would be written to after
    // its frame is gone. A widget that a layer deleted has no list left, and the store goes nowhere; the
    // store is unconditional so that GCC's dangling-pointer check sees the pass unlinked on every path.
    const auto unlink = qScopeGuard([&] {
        Layer_pass* nowhere;
        *(alive ? &passes : &nowhere) = pass.outer;
    });
    while (pass.next < layers.size()) {
        Qt_widget_layer* l = layers[pass.next++];
        if (l->is_active()) {
            call(l);
            if (!alive)
                return false;
        }
    }
    return true;
}

} // namespace ZARN

#endif
