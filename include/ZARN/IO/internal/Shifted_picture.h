// SPDX-License-Identifier: LGPL-3.0-or-later
// The picture of a Qt_widget shown shifted during a live pan, and the window change that ends a pan drag.
#ifndef ZARN_IO_INTERNAL_SHIFTED_PICTURE_H
#define ZARN_IO_INTERNAL_SHIFTED_PICTURE_H

#include <ZARN/IO/Qt_widget.h>

#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

namespace ZARN {
namespace internal {

/*!
  Shows what a widget's pixmap held when a live pan drag began, moved by the drag's offset, without
  redrawing the scene: each move costs one copy of the picture into the pixmap, a fill of the strips it
  uncovers in the background colour, and one screen refresh. The picture is taken at the first move, and
  taken anew after forget(), which the pan layers call when a full redraw has replaced it.
*/
class Shifted_picture
{
public:
    /// Shows the picture moved by \a offset, in pixels, and refreshes the screen unless a lock is held.
    void show(Qt_widget& w, QPoint offset)
    {
        QPainter& p = w.get_painter();
        if (!taken) {
            picture = w.get_pixmap().copy();
            taken = true;
        }
        // Whatever the drawing code left in the painter, the copy is plain and in pixels.
        p.save();
        p.resetTransform();
        p.setClipping(false);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect all = w.rect();
        const QRect moved = all.translated(offset);
        p.drawPixmap(offset, picture);
        const QColor background = w.backgroundColor();
        // The uncovered strips: the rows above or below the picture, then the columns beside it.
        const QRect rows = offset.y() > 0 ? QRect(0, 0, all.width(), offset.y())
                                          : QRect(0, moved.bottom() + 1, all.width(), -offset.y());
        p.fillRect(rows & all, background);
        const QRect between = all & QRect(0, moved.top(), all.width(), all.height());
        const QRect columns = offset.x() > 0 ? QRect(0, between.top(), offset.x(), between.height())
                                             : QRect(moved.right() + 1, between.top(), -offset.x(), between.height());
        p.fillRect(columns & all, background);
        p.restore();
        w.do_paint();
    }
    /// Shows the picture where it was, if one was taken: the drag is given up or paused.
    void put_back(Qt_widget& w)
    {
        if (taken)
            show(w, QPoint());
    }
    /// The pixmap holds a new picture: the next show() takes it.
    void forget() { taken = false; }

private:
    QPixmap picture;
    bool taken = false;
};

/// Moves the window of \a w by the world distance between the pixel positions \a from and \a to, so that
/// the scene point under \a from ends under \a to: what the release of every pan drag does.
inline void pan_by_drag(Qt_widget& w, QPoint from, QPoint to)
{
    w.move_center(w.x_real(from.x()) - w.x_real(to.x()), w.y_real(from.y()) - w.y_real(to.y()));
}

} // namespace internal
} // namespace ZARN

#endif
