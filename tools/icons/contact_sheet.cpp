// SPDX-License-Identifier: LGPL-3.0-or-later
// Renders every image of the icon set as Qt reads it, at its own size and four times enlarged, with its name,
// into one PNG: the picture to look at after changing a drawing in make_icons.py.
#include <ZARN/IO/Qt_widget_xpm_icons.h>
#include <ZARN/Kinetic/IO/internal/pixmaps.h>

#include "Qt_help_window_icons_p.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Entry
{
    // Not owned: entries() fills it with string literals, which outlive every copy of the entry.
    const char* name;
    QPixmap pixmap;
};

namespace K = ZARN::Kinetic::internal;

// Makes the label and the array name from one word: ICON(arrow) becomes Entry{"arrow",
// QPixmap(arrow_xpm)}.
#define ICON(n)                                                                                                        \
    Entry                                                                                                              \
    {                                                                                                                  \
#n, QPixmap(n##_xpm)                                                                                           \
    }

// Builds pixmaps, so it may run only after main() has made the QGuiApplication. The names given
// here are both the labels on the sheet and what the command line's name list is matched against.
std::vector<Entry> entries()
{
    std::vector<Entry> e = {
        ICON(alpha_shape),
        ICON(alpha_shape_small),
        ICON(arrow),
        ICON(arrow_small),
        ICON(back),
        ICON(back_small),
        ICON(forward),
        ICON(forward_small),
        ICON(circle),
        ICON(circle_small),
        ICON(constrained),
        ICON(constrained_small),
        ICON(greene_approx),
        ICON(greene_approx_small),
        ICON(iso_rectangle),
        ICON(iso_rectangle_small),
        ICON(line),
        ICON(line_small),
        ICON(min_parallelogram),
        ICON(min_parallelogram_small),
        ICON(min_rectangle),
        ICON(min_rectangle_small),
        ICON(movepoint),
        ICON(movepoint_small),
        ICON(nearest_vertex),
        ICON(nearest_vertex_small),
        ICON(notool),
        ICON(notool_small),
        ICON(optimal_convex),
        ICON(optimal_convex_small),
        ICON(point),
        ICON(point_small),
        ICON(points),
        ICON(points_small),
        ICON(polygon),
        ICON(polygon_small),
        ICON(show_polygon),
        ICON(show_polygon_small),
        ICON(triangulation),
        ICON(triangulation_small),
        ICON(voronoi),
        ICON(voronoi_small),
        ICON(ymonotone),
        ICON(ymonotone_small),
        ICON(zoomin),
        ICON(zoomout),
        ICON(zoomin_rect),
        ICON(focus),
        ICON(hand),
        ICON(holddown),
        ICON(mouse_coord),
        ICON(focus1),
        ICON(focus2),
        ICON(focus3),
        ICON(focus1_mask),
        ICON(focus2_mask),
        ICON(focus3_mask),
        ICON(handtool),
        ICON(demoicon),
        Entry{"K::play", QPixmap(K::play_xpm)},
        Entry{"K::pause", QPixmap(K::pause_xpm)},
        Entry{"K::stop", QPixmap(K::stop_xpm)},
        Entry{"K::play_to", QPixmap(K::play_to_xpm)},
        Entry{"K::play_through", QPixmap(K::play_through_xpm)},
        Entry{"K::reverse", QPixmap(K::reverse_xpm)},
        Entry{"K::faster", QPixmap(K::faster_xpm)},
        Entry{"K::slower", QPixmap(K::slower_xpm)},
        Entry{"K::print", QPixmap(K::print_xpm)},
        Entry{"help backb", QPixmap(backb)},
        Entry{"help forwardb", QPixmap(forwardb)},
        Entry{"help homeb", QPixmap(homeb)},
    };
    // The focus frames as the cursor shows them: each frame with its mask.
    const char* const* frames[] = {focus1_xpm, focus2_xpm, focus3_xpm};
    const char* const* masks[] = {focus1_mask_xpm, focus2_mask_xpm, focus3_mask_xpm};
    static const char* names[] = {"focus1 masked", "focus2 masked", "focus3 masked"};
    for (int i = 0; i < 3; ++i) {
        QPixmap p(frames[i]);
        // The mask picture is reduced to one bit per pixel; where the bitmap holds color0 the
        // frame becomes transparent.
        p.setMask(QBitmap::fromPixmap(QPixmap(masks[i])));
        e.push_back(Entry{names[i], p});
    }
    return e;
}

// Squares of 8 pixels, coloured by whether column plus row is odd: the one at offset (8, 0) gives
// 1 + 0 and is the darker grey. Each is clipped to the rectangle, whose sides need not be
// multiples of 8.
void checker(QPainter& p, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); y += 8)
        for (int x = r.left(); x <= r.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8).intersected(r),
                       ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 ? QColor(200, 200, 200) : QColor(245, 245, 245));
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before any QPixmap, which needs it, and before the arguments are read, since it takes
    // Qt's own options out of argc and argv.
    QGuiApplication app(argc, argv);
    // zarn_icon_sheet [out.png [name,name,... [zoom]]]: a close look at a few images with a larger zoom.
    const char* out = argc > 1 ? argv[1] : "icons.png";
    const QStringList only =
        argc > 2 ? QString::fromLatin1(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    // atoi() gives 0 for text that is no number; the lower limit of 1 keeps the sizes below
    // positive.
    const int zoom = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;
    std::vector<Entry> list;
    // The list keeps the order of entries(), not that of the names on the command line.
    for (Entry& e : entries())
        if (only.isEmpty() || only.contains(QLatin1String(e.name)))
            list.push_back(e);
    // Between 1 and 6 columns in about 1100 pixels: zoom 4 gives 1100 / 188 = 5, zoom 1 gives 11,
    // cut to 6, and zoom 40 gives 0, raised to 1.
    const int cols = std::max(1, std::min(6, 1100 / (32 * zoom + 60)));
    // Room for a 32-pixel image enlarged. At zoom 4 a cell is 190 by 160; at zoom 1 the height
    // would be 64, so the minimum of 110 keeps the dark square, which ends 82 pixels down, clear
    // of the label starting at 88.
    const int cellW = 32 * zoom + 62, cellH = std::max(32 * zoom + 32, 110);
    // Rounds up, so a last row that is not full still counts: 11 images in 5 columns give 15 / 5 =
    // 3 rows.
    const int rows = int((list.size() + cols - 1) / cols);
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_RGB32);
    sheet.fill(QColor(224, 224, 224));
    QPainter p(&sheet);
    QFont f = p.font();
    // In pixels, not points, so that the text fits its 18-pixel strip whatever the screen's
    // resolution.
    f.setPixelSize(11);
    p.setFont(f);
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry& e = list[i];
        // Cells fill row by row: at zoom 4, image 7 is in column 2 of row 1, at (380, 160).
        const QPoint o(int(i % cols) * cellW, int(i / cols) * cellH);
        const QSize s = e.pixmap.size();
        // At its own size on the toolbar's grey (the one for the focus frames on dark grey below it), enlarged
        // on a checker board so that the transparent pixels show.
        p.drawPixmap(o + QPoint(6, 8), e.pixmap);
        // One pixel larger on each side than a 32-pixel image drawn at (7, 49).
        p.fillRect(QRect(o + QPoint(6, 48), QSize(34, 34)), QColor(60, 60, 60));
        p.drawPixmap(o + QPoint(7, 49), e.pixmap);
        const QRect big(o + QPoint(50, 8), s * zoom);
        checker(p, big);
        // Without the smooth transform hint the painter repeats pixels when it scales, so each one
        // stays a sharp square.
        p.drawPixmap(big, e.pixmap);
        p.setPen(Qt::black);
        p.drawText(QRect(o.x() + 2, o.y() + cellH - 22, cellW - 4, 18), Qt::AlignCenter,
                   QString::fromLatin1("%1  %2x%3").arg(QLatin1String(e.name)).arg(s.width()).arg(s.height()));
    }
    // Finishes painting before the image is read for saving.
    p.end();
    // No format is passed, so Qt picks it from the file name's suffix.
    if (!sheet.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}
