// SPDX-License-Identifier: LGPL-3.0-or-later
// A line drawn with exclusive-or through a scratch image, for the pan tool.
#ifndef ZARN_IO_INTERNAL_XOR_LINE_SCRATCH_H
#define ZARN_IO_INTERNAL_XOR_LINE_SCRATCH_H

#include <ZARN/IO/Qt_widget_tool_support.h>

#include <QImage>
#include <QLine>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace ZARN {
namespace internal {

/*!
  Draws a line in the painter's pen and exclusive-or mode with the pixels of one plain drawLine(), but
  without the raster engine's thread pool: the line is drawn in source-over into a transparent scratch
  image, which is then laid on the pixmap with exclusive-or, a band of xor_piece_rows rows and only the
  columns the line crosses at a time. The exclusive-or keeps the source's colour bits only, so the
  transparent pixels of the image leave the pixmap alone. Text is not drawn this way: its smoothed edges
  would land as partly transparent pixels, whose colour bits differ from what the direct drawing gives.
  The image is kept between calls, cleared where it was drawn on. Only a line whose pixels all lie on the
  pixmap goes this way; any other is one drawLine() on the pixmap.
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
        // A line whose pixels may reach past the pixmap is drawn directly: exact, if slower. The pixmap's
        // painter clips such a line to its device before rasterising it, which moves its pixels by one to
        // three along the line from where the unclipped line in the image puts them.
        if (!xor_reproducible(w) || !pm.rect().contains(bounds)) {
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
