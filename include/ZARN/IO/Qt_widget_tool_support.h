// SPDX-License-Identifier: LGPL-3.0-or-later
// Pieces shared by the navigation tools of the standard toolbar (zoom rectangle, pan, focus).
#ifndef ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H
#define ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H

#include <ZARN/IO/Qt_widget.h>

#include <QColor>
#include <QPainter>
#include <Qt>

namespace ZARN {
namespace internal {

/// The tools act on plain clicks only: none of Shift, Control and Alt may be held. Meta is not examined.
inline bool is_pure(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

/// What an exclusive-or drawing leaves of the pen colour it set: put back, or kept for the host to see.
enum class Pen_colour { restore, keep };

/*!
  Runs \a draw with the widget's painter in exclusive-or mode, then puts back the raster operation that was
  in force and, with Pen_colour::restore, the pen colour. Exclusive-or is what lets a tool draw an overlay
  straight into the pixmap and take it out again by drawing it once more, without redrawing the scene.
*/
template <class Draw>
void with_xor(Qt_widget& w, Pen_colour pen, Draw&& draw)
{
    const RasterOp op = w.rasterOp();
    const QColor colour = w.color();
    w.setRasterOp(QPainter::RasterOp_SourceXorDestination);
    draw();
    if (pen == Pen_colour::restore)
        w.setColor(colour);
    // After the unlock inside draw(): a screen refresh reopens the pixmap's painter, which starts again
    // in copy mode.
    w.setRasterOp(op);
}

/*!
  Moves an overlay drawn with exclusive-or, with one screen refresh at the end: \a erase draws the overlay
  drawn last once more, which takes it out, but only when \a drawn says the pixmap still holds it (a full
  redraw or an earlier erase has removed it otherwise, and drawing it again would leave it behind); then
  \a draw draws the new one. Each of them sets the colours it draws with. Pass a \a draw that does
  nothing to erase only.
*/
template <class Erase, class Draw>
void xor_redraw(Qt_widget& w, Pen_colour pen, bool drawn, Erase&& erase, Draw&& draw)
{
    with_xor(w, pen, [&] {
        w.lock();
        if (drawn)
            erase();
        draw();
        w.unlock();
    });
}

} // namespace internal
} // namespace ZARN

#endif
