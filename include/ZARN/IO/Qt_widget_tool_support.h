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
#include <QVarLengthArray>
#include <Qt>

#include <algorithm>
#include <cmath>
#include <utility>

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
  Rows of the pixmap drawn at a time with exclusive-or. Qt's raster engine hands a fill of 96 or more spans
  that is not plain source-over to its thread pool, and a one- or two-pixel outline is one span a row for
  every edge it crosses: a piece of 32 rows stays below that size, where the hand-off would cost more than
  the drawing.
*/
inline constexpr int xor_piece_rows = 32;

/*!
  Runs \a draw once for each band of xor_piece_rows rows of the widget, clipped to it, so that each pixel is
  drawn exactly once, as by one unclipped call. Only outlines that Qt rasterises as a filled path or with its
  cosmetic stroker give the same pixels clipped as whole. A painter that is clipped already, transformed or
  not on the pixmap gets one plain call. Afterwards the painter is unclipped, as it was.
*/
template <class Draw>
void in_pieces(Qt_widget& w, Draw&& draw)
{
    QPainter& p = w.get_painter();
    if (p.hasClipping() || p.device() != &w.get_pixmap() || !p.worldTransform().isIdentity()) {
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
  Moves an overlay drawn with exclusive-or, with one screen refresh at the end: \a erase draws the overlay
  drawn last once more, which takes it out, but only when \a drawn says the pixmap still holds it (a full
  redraw or an earlier erase has removed it otherwise, and drawing it again would leave it behind); then
  \a draw draws the new one. Each of them sets the colours it draws with. Pass a \a draw that does nothing
  to erase only.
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

/*!
  Whether drawing in source-over on a plain image gives the pixels, and the colour bits, that the widget's
  painter gives in exclusive-or mode: it draws on the pixmap itself, unclipped, untransformed, opaque and
  without smoothing, with a solid pen of one opaque colour.
*/
inline bool xor_reproducible(Qt_widget& w)
{
    const QPainter& p = w.get_painter();
    const QPen pen = p.pen();
    return p.device() == &w.get_pixmap() && !p.hasClipping() && p.worldTransform().isIdentity()
        && p.opacity() == 1.0 && !p.testRenderHint(QPainter::Antialiasing) && w.get_pixmap().devicePixelRatio() == 1.0
        && pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

/// How far a pen's pixels may reach from the geometry it strokes: half its width, its caps and a
/// rectangle's mitred corners stay within its width; the rest is room for rounding.
inline int xor_reach(const QPen& pen)
{
    return int(std::ceil(pen.widthF())) + 3;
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
        const int pad = xor_reach(pen);
        const QRect bounds = QRect(line.p1(), line.p2()).normalized().adjusted(-pad, -pad, pad, pad);
        // A line running far off the pixmap is drawn directly: exact, if slow. The image must hold all of
        // it, since a wide line is clipped as geometry before it is rasterised.
        if (!xor_reproducible(w) || !pm.rect().adjusted(-64, -64, 64, 64).contains(bounds)) {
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

/*!
  Draws the outline of a rectangle in the painter's pen and exclusive-or mode with the pixels of one plain
  drawRect() with no brush, as a few solid fills of at most xor_piece_rows rows: cheaper than stroking the
  outline once a band of rows, and no fill reaches the thread pool.

  The pixels come from Qt: a small square is outlined once with the pen, in the same direction, in
  source-over on a transparent image, which covers the pixels that exclusive-or would change. Near each
  corner a larger rectangle outlined with the same pen covers the same pixels as the square, moved by
  whole pixels, and along its edges the pixels of the square's straight parts, repeated: a filled outline's
  pixels depend on the geometry near them only. The square's pixels are read once per pen and direction.

  Where that does not hold, the rectangle is drawn directly, in bands of rows (see in_pieces()): a
  painter the image cannot stand in for, a brush, a rectangle too small to have straight parts; and for
  pens up to a pixel wide, which Qt's cosmetic stroker draws edge by edge, a flat rectangle, whose edges
  lie on one another and cancel out in exclusive-or, or one that the pixmap's border cuts, where an edge
  ends on other pixels than a clip would give.
*/
class Xor_box
{
public:
    /// As drawRect(\a x, \a y, \a width, \a height).
    void draw(Qt_widget& w, int x, int y, int width, int height)
    {
        QPainter& p = w.get_painter();
        const QPen pen = p.pen();
        const int pad = xor_reach(pen);
        // The outline's corners: (x, y) and (x + width, y + height), whatever the signs.
        const QPoint a(std::min(x, x + width), std::min(y, y + height));
        const QPoint b(std::max(x, x + width), std::max(y, y + height));
        const QRect pixmap = w.get_pixmap().rect();
        const bool cosmetic = pen.widthF() <= 1;
        const int straight = 2 * pad + 2;
        if (!xor_reproducible(w) || p.brush().style() != Qt::NoBrush || b.x() - a.x() < straight
            || b.y() - a.y() < straight
            || (cosmetic && !pixmap.contains(QRect(a, b).adjusted(-pad, -pad, pad, pad)))) {
            in_pieces(w, [&] { p.drawRect(x, y, width, height); });
            return;
        }
        const Square& sq = square(pen, width < 0, height < 0);
        Fills fills(p, pixmap, pen.color());
        // Rows near the top edge, each as in the square; the rows between the edges as the square's
        // middle row; rows near the bottom edge, each as in the square.
        for (int r = 0; r <= 2 * pad; ++r)
            fills.add(a.y() - pad + r, 1, runs(sq, r, a, b));
        fills.add(a.y() + pad + 1, b.y() - a.y() - 2 * pad - 1, runs(sq, sq.side / 2, a, b));
        for (int r = 0; r <= 2 * pad; ++r)
            fills.add(b.y() - pad + r, 1, runs(sq, sq.side - 1 - 2 * pad + r, a, b));
        fills.flush();
    }

private:
    /// The pixels of a square outlined by one pen in one direction.
    struct Square
    {
        QPen pen;
        bool valid = false;
        int pad = 0;
        /// Pixels a row, and rows: the outline runs from pad to side - 1 - pad both ways.
        int side = 0;
        QImage image;
    };

    const Square& square(const QPen& pen, bool leftwards, bool upwards)
    {
        Square& sq = squares[(leftwards ? 1 : 0) + (upwards ? 2 : 0)];
        QPen key = pen;
        key.setColor(Qt::black);
        if (sq.valid && sq.pen == key)
            return sq;
        sq.pen = key;
        sq.valid = true;
        sq.pad = xor_reach(pen);
        const int inner = 4 * sq.pad + 4;
        sq.side = inner + 2 * sq.pad + 1;
        sq.image = QImage(sq.side, sq.side, QImage::Format_ARGB32_Premultiplied);
        sq.image.fill(Qt::transparent);
        QPainter q(&sq.image);
        q.setPen(key);
        q.setBrush(Qt::NoBrush);
        const int lo = sq.pad, hi = sq.pad + inner;
        q.drawRect(leftwards ? hi : lo, upwards ? hi : lo, leftwards ? -inner : inner, upwards ? -inner : inner);
        return sq;
    }

    /// Columns from first to last, left to right, with gaps between them.
    using Runs = QVarLengthArray<std::pair<int, int>, 8>;

    /// The columns that row \a r of the square covers, carried over to the rectangle with corners \a a and
    /// \a b: the square's left and right corner columns moved to the rectangle's, its middle column
    /// stretched between them.
    static Runs runs(const Square& sq, int r, QPoint a, QPoint b)
    {
        const QRgb* line = reinterpret_cast<const QRgb*>(sq.image.constScanLine(r));
        const int pad = sq.pad;
        Runs out;
        const auto cover = [&](int from, int to) {
            if (!out.isEmpty() && out.back().second + 1 == from)
                out.back().second = to;
            else
                out.append({from, to});
        };
        for (int j = 0; j <= 2 * pad; ++j)
            if (line[j])
                cover(a.x() - pad + j, a.x() - pad + j);
        if (line[sq.side / 2])
            cover(a.x() + pad + 1, b.x() - pad - 1);
        for (int j = 0; j <= 2 * pad; ++j)
            if (line[sq.side - 1 - 2 * pad + j])
                cover(b.x() - pad + j, b.x() - pad + j);
        return out;
    }

    /*!
      Gathers rows from the top down and fills them, rows with the same columns together. A fill of one
      run is one span a row: it may have twice the rows of a band, which has up to two edges a row.
    */
    struct Fills
    {
        Fills(QPainter& painter, QRect area, QColor c) : p(painter), pixmap(area), colour(c) {}

        QPainter& p;
        QRect pixmap;
        QColor colour;
        int top = 0, rows = 0;
        Runs columns;

        void add(int from, int count, const Runs& r)
        {
            if (rows > 0 && r == columns && from == top + rows) {
                rows += count;
                return;
            }
            flush();
            top = from;
            rows = count;
            columns = r;
        }

        void flush()
        {
            // Rows off the pixmap change nothing and are not filled.
            const int first = std::max(top, pixmap.top());
            const int end = std::min(top + rows, pixmap.bottom() + 1);
            for (int y = first; y < end; y += 2 * xor_piece_rows)
                for (const auto& [from, to] : columns) {
                    const QRect piece = QRect(from, y, to - from + 1, std::min(2 * xor_piece_rows, end - y)) & pixmap;
                    if (!piece.isEmpty())
                        p.fillRect(piece, colour);
                }
            rows = 0;
        }
    };

    Square squares[4];
};

} // namespace internal
} // namespace ZARN

#endif
