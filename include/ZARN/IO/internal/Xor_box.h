// SPDX-License-Identifier: LGPL-3.0-or-later
// A rectangle outline drawn with exclusive-or as a few solid fills, for the zoom-rectangle tool.
#ifndef ZARN_IO_INTERNAL_XOR_BOX_H
#define ZARN_IO_INTERNAL_XOR_BOX_H

#include <ZARN/IO/Qt_widget_tool_support.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace ZARN {
namespace internal {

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
        if (!xor_reproducible(w) || p.brush().style() != Qt::NoBrush || b.x() - a.x() < straight ||
            b.y() - a.y() < straight || (cosmetic && !pixmap.contains(QRect(a, b).adjusted(-pad, -pad, pad, pad)))) {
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
    /// The pixels of a square outlined by one pen in one direction; a null image until it is drawn.
    struct Square
    {
        QPen pen;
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
        if (!sq.image.isNull() && sq.pen == key)
            return sq;
        sq.pen = key;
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
