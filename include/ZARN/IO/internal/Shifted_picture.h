// SPDX-License-Identifier: LGPL-3.0-or-later
// The picture of a Qt_widget shown shifted during a live pan.
#ifndef ZARN_IO_INTERNAL_SHIFTED_PICTURE_H
#define ZARN_IO_INTERNAL_SHIFTED_PICTURE_H

#include <ZARN/IO/Qt_widget.h>

#include <QPoint>
#include <QRect>

#include <array>

namespace ZARN {
namespace internal {

/*!
  Shows a widget's picture shifted on the screen during a live pan drag, without redrawing the scene and
  without touching the pixmap: the widget's paint event copies the pixmap to the shifted place and fills
  the strips it uncovers with the background colour, so a move costs one blit of the visible picture. A
  full redraw during the drag is shown shifted too. Each pan layer holds one and ends it before it moves
  the window, so the redraw that follows is shown in place.
*/
class Shifted_picture
{
public:
    /// Shows the picture moved by \a offset, in pixels, and refreshes the screen unless a lock is held.
    void show(Qt_widget& w, QPoint offset)
    {
        w.shown_shift = offset;
        w.do_paint();
    }
    /// Shows the picture in place again from the next refresh on, without one.
    void end(Qt_widget& w) { w.shown_shift = QPoint(); }
    /// Shows the picture in place again now: the drag is given up or paused.
    void put_back(Qt_widget& w) { show(w, QPoint()); }

    /// The strips of \a all that a picture moved by \a offset leaves uncovered: the rows above or below
    /// it, then the columns beside it; either may be empty.
    static std::array<QRect, 2> uncovered(const QRect& all, QPoint offset)
    {
        const QRect moved = all.translated(offset);
        const QRect rows = offset.y() > 0 ? QRect(all.left(), all.top(), all.width(), offset.y())
                                          : QRect(all.left(), moved.bottom() + 1, all.width(), -offset.y());
        const QRect between = all & QRect(all.left(), moved.top(), all.width(), all.height());
        const QRect columns = offset.x() > 0 ? QRect(all.left(), between.top(), offset.x(), between.height())
                                             : QRect(moved.right() + 1, between.top(), -offset.x(), between.height());
        return {rows & all, columns & all};
    }
};

} // namespace internal
} // namespace ZARN

#endif
