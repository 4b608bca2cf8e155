// SPDX-License-Identifier: LGPL-3.0-or-later
// Pieces shared by the navigation tools of the standard toolbar (zoom rectangle, pan, focus).
#ifndef ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H
#define ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H

#include <ZARN/IO/Qt_widget.h>

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QRect>
#include <Qt>

#include <algorithm>
#include <cmath>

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
  Rows of the pixmap drawn at a time by in_pieces(). Qt's raster engine hands a fill of 96 or more spans that
  is not plain source-over to its thread pool, and a one- or two-pixel outline is one span a row for every
  edge it crosses: a piece of 32 rows stays below that size, where the hand-off would cost more than the
  drawing.
*/
inline constexpr int xor_piece_rows = 32;

/*!
  Whether an overlay may be drawn in bands of rows. Only outlines that Qt rasterises as a filled path or
  with its cosmetic stroker give the same pixels clipped as whole; a wide line is clipped as geometry
  first and lands on other pixels at the band edges, so an overlay with one is drawn whole.
*/
enum class Pieces { rows, whole };

/*!
  Runs \a draw once for each band of xor_piece_rows rows of the widget, clipped to it, so that each pixel is
  drawn exactly once, as by one unclipped call. A painter that is clipped already, transformed or not on the
  pixmap gets one plain call. Afterwards the painter is unclipped, as it was.
*/
template <class Draw>
void in_pieces(Qt_widget& w, Pieces pieces, Draw&& draw)
{
    QPainter& p = w.get_painter();
    if (pieces == Pieces::whole || p.hasClipping() || p.device() != &w.get_pixmap()
        || !p.worldTransform().isIdentity()) {
        draw();
        return;
    }
    const int width = w.width();
    const int height = w.height();
    for (int top = 0; top < height; top += xor_piece_rows) {
        p.setClipRect(0, top, width, xor_piece_rows);
        draw();
    }
    p.setClipRect(QRect(), Qt::NoClip);
}

/*!
  Moves an overlay drawn with exclusive-or, with one screen refresh at the end, in bands of rows with
  Pieces::rows: \a erase draws the overlay drawn last once more, which takes it out, but only when \a drawn
  says the pixmap still holds it (a full redraw or an earlier erase has removed it otherwise, and drawing it
  again would leave it behind); then \a draw draws the new one. Each of them sets the colours it draws with
  and may run several times, once a band (see in_pieces()). Pass a \a draw that does nothing to erase only.
*/
template <class Erase, class Draw>
void xor_redraw(Qt_widget& w, Pen_colour pen, Pieces pieces, bool drawn, Erase&& erase, Draw&& draw)
{
    with_xor(w, pen, [&] {
        w.lock();
        if (drawn)
            in_pieces(w, pieces, erase);
        in_pieces(w, pieces, draw);
        w.unlock();
    });
}

/*!
  Draws a line in the painter's pen and exclusive-or mode with the pixels of one plain drawLine(), but
  without the raster engine's thread pool: the line is drawn in source-over into a transparent scratch
  image, which is then laid on the pixmap with exclusive-or, a band of xor_piece_rows rows and only the
  columns the line crosses at a time. The exclusive-or keeps the source's colour bits only, so the
  transparent pixels of the image leave the pixmap alone. Text is not drawn this way: its smoothed edges
  would land as partly transparent pixels, whose colour bits differ from what the direct drawing gives.
  The image is kept between calls, cleared where it was drawn on.
*/
class Xor_line_scratch
{
public:
    void draw(Qt_widget& w, QLine line)
    {
        QPainter& p = w.get_painter();
        const QPixmap& pm = w.get_pixmap();
        const QPen pen = p.pen();
        const int pad = int(std::ceil(pen.widthF())) + 3;
        const QRect bounds = QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
        // Any other painter, or a line running far off the pixmap, is drawn directly: exact, if slow.
        if (p.device() != &pm || p.hasClipping() || !p.worldTransform().isIdentity()
            || pm.devicePixelRatio() != 1.0 || pen.style() != Qt::SolidLine
            || p.testRenderHint(QPainter::Antialiasing) || !pm.rect().adjusted(-64, -64, 64, 64).contains(bounds)) {
            p.drawLine(line);
            return;
        }
        if (image.width() < bounds.width() || image.height() < bounds.height()) {
            image = QImage(std::max(image.width(), bounds.width()), std::max(image.height(), bounds.height()),
                           QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        {
            QPainter q(&image);
            q.setRenderHints(p.renderHints());
            q.translate(-bounds.topLeft());
            q.setPen(pen);
            q.drawLine(line);
        }
        const double ax = line.x1(), ay = line.y1(), bx = line.x2(), by = line.y2();
        for (int top = bounds.top(); top <= bounds.bottom(); top += xor_piece_rows) {
            const int rows = std::min(xor_piece_rows, bounds.bottom() + 1 - top);
            int left = bounds.left(), right = bounds.right();
            if (ay != by) {
                // The columns of the line's centre over these rows, widened by the pen and its caps.
                const double y0 = std::clamp(double(top - pad), std::min(ay, by), std::max(ay, by));
                const double y1 = std::clamp(double(top + rows + pad), std::min(ay, by), std::max(ay, by));
                const double x0 = ax + (bx - ax) * (y0 - ay) / (by - ay);
                const double x1 = ax + (bx - ax) * (y1 - ay) / (by - ay);
                left = std::max(left, int(std::floor(std::min(x0, x1))) - pad);
                right = std::min(right, int(std::ceil(std::max(x0, x1))) + pad);
            }
            const QRect piece(left - bounds.left(), top - bounds.top(), right - left + 1, rows);
            p.drawImage(QPoint(left, top), image, piece);
            for (int y = piece.top(); y <= piece.bottom(); ++y)
                std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + piece.left(), piece.width(), QRgb(0));
        }
    }

private:
    QImage image;
};

} // namespace internal
} // namespace ZARN

#endif
