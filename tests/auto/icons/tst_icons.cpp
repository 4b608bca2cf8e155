// SPDX-License-Identifier: LGPL-3.0-or-later
// The icon set as hosts and the library's tools use it: every image read by Qt's XPM reader at the size and
// with the colours it promises, exported under its name, holding nothing but its header, colours and rows;
// and the pictures that become cursors (the hands, the focus frames with their masks) checked as pictures.
#include <ZARN/IO/Qt_widget_xpm_icons.h>
#include <ZARN/Kinetic/IO/internal/pixmaps.h>

#include "Qt_help_window_icons_p.h"
#include "zarn_test.h"

#include <QBitmap>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

using Xpm = const char* const*;
Q_DECLARE_METATYPE(Xpm)

namespace {

enum class Group { General, Kinetic, Help };

struct Image_case
{
    const char* name;
    Xpm xpm;
    Group group;
    int width;
    int height;
    int colours;
    QStringList table; ///< the colour table in order, where it is fixed; empty where only the count is
};

const QStringList arrowSmall = {"None", "#000000"};
const QStringList zoom = {"black", "#808080", "#c0c0c0", "white", "None"};
const QStringList twoTone = {"black", "white"};
const QStringList helpArrow = {"#000000", "#ffffff", "#808080", "#c0c0c0", "None"};

#define GENERAL(n, w, h, c, ...)                                                                                       \
    Image_case                                                                                                         \
    {                                                                                                                  \
#n, n, Group::General, w, h, c, __VA_ARGS__                                                                    \
    }
#define KINETIC(n, w, h, c, ...)                                                                                       \
    Image_case                                                                                                         \
    {                                                                                                                  \
#n, ZARN::Kinetic::internal::n, Group::Kinetic, w, h, c, __VA_ARGS__                                           \
    }

const QList<Image_case>& image_cases()
{
    static const QList<Image_case> cases = {
        GENERAL(alpha_shape_xpm, 32, 32, 3, {}),
        GENERAL(alpha_shape_small_xpm, 16, 16, 3, {}),
        GENERAL(arrow_xpm, 32, 32, 3, {"black", "#808080", "None"}),
        GENERAL(arrow_small_xpm, 16, 16, 2, arrowSmall),
        GENERAL(back_xpm, 32, 32, 6, {"opaque", "blue", "cyan", "magenta", "#c0c0c0", "None"}),
        GENERAL(back_small_xpm, 16, 16, 2, arrowSmall),
        GENERAL(forward_xpm, 32, 32, 7, {"opaque", "blue", "cyan", "magenta", "#c0c0c0", "white", "None"}),
        GENERAL(forward_small_xpm, 16, 16, 2, arrowSmall),
        GENERAL(circle_xpm, 32, 32, 3, {}),
        GENERAL(circle_small_xpm, 16, 16, 4, {}),
        GENERAL(constrained_xpm, 32, 32, 3, {}),
        GENERAL(constrained_small_xpm, 16, 16, 4, {}),
        GENERAL(greene_approx_xpm, 32, 32, 3, {}),
        GENERAL(greene_approx_small_xpm, 16, 16, 4, {}),
        // Both forms of iso_rectangle are 16 pixels and both forms of notool 32: a host asking for either
        // form must get these sizes.
        GENERAL(iso_rectangle_xpm, 16, 16, 4, {}),
        GENERAL(iso_rectangle_small_xpm, 16, 16, 4, {}),
        GENERAL(line_xpm, 32, 32, 3, {}),
        GENERAL(line_small_xpm, 16, 16, 4, {}),
        GENERAL(min_parallelogram_xpm, 32, 32, 5, {}),
        GENERAL(min_parallelogram_small_xpm, 16, 16, 3, {}),
        GENERAL(min_rectangle_xpm, 32, 32, 5, {}),
        GENERAL(min_rectangle_small_xpm, 16, 16, 3, {}),
        GENERAL(movepoint_xpm, 32, 32, 3, {}),
        GENERAL(movepoint_small_xpm, 16, 16, 3, {}),
        GENERAL(nearest_vertex_xpm, 32, 32, 3, {}),
        GENERAL(nearest_vertex_small_xpm, 16, 16, 4, {}),
        GENERAL(notool_xpm, 32, 32, 3, {}),
        GENERAL(notool_small_xpm, 32, 32, 3, {}),
        GENERAL(optimal_convex_xpm, 32, 32, 3, {}),
        GENERAL(optimal_convex_small_xpm, 16, 16, 4, {}),
        GENERAL(point_xpm, 32, 32, 4, {}),
        GENERAL(point_small_xpm, 16, 16, 4, {}),
        GENERAL(points_xpm, 32, 32, 2, {}),
        GENERAL(points_small_xpm, 16, 16, 3, {}),
        GENERAL(polygon_xpm, 32, 32, 4, {}),
        GENERAL(polygon_small_xpm, 16, 16, 4, {}),
        GENERAL(show_polygon_xpm, 32, 32, 4, {}),
        GENERAL(show_polygon_small_xpm, 16, 16, 4, {}),
        GENERAL(triangulation_xpm, 32, 32, 3, {}),
        GENERAL(triangulation_small_xpm, 16, 16, 3, {}),
        GENERAL(voronoi_xpm, 32, 32, 3, {}),
        GENERAL(voronoi_small_xpm, 16, 16, 4, {}),
        GENERAL(ymonotone_xpm, 32, 32, 3, {}),
        GENERAL(ymonotone_small_xpm, 16, 16, 4, {}),
        GENERAL(zoomin_xpm, 32, 32, 5, zoom),
        GENERAL(zoomout_xpm, 32, 32, 5, zoom),
        GENERAL(zoomin_rect_xpm, 32, 32, 6, {"black", "magenta", "#808080", "#c0c0c0", "white", "None"}),
        GENERAL(focus_xpm, 32, 32, 2, {"black", "None"}),
        GENERAL(hand_xpm, 32, 32, 5, zoom),
        GENERAL(holddown_xpm, 32, 32, 4, {"black", "#c0c0c0", "white", "None"}),
        GENERAL(mouse_coord_xpm, 32, 32, 2, {"black", "None"}),
        GENERAL(focus1_xpm, 32, 32, 2, twoTone),
        GENERAL(focus2_xpm, 32, 32, 2, twoTone),
        GENERAL(focus3_xpm, 32, 32, 2, twoTone),
        GENERAL(focus1_mask_xpm, 32, 32, 2, twoTone),
        GENERAL(focus2_mask_xpm, 32, 32, 2, twoTone),
        GENERAL(focus3_mask_xpm, 32, 32, 2, twoTone),
        GENERAL(handtool_xpm, 32, 32, 3, {}),
        GENERAL(demoicon_xpm, 16, 16, 3, {"None", "#FFFF00", "#000000"}),
        KINETIC(play_xpm, 27, 27, 9, {}),
        KINETIC(pause_xpm, 27, 27, 2, {"None", "#000000"}),
        KINETIC(stop_xpm, 27, 27, 2, {"None", "#000000"}),
        KINETIC(play_to_xpm, 27, 27, 11, {}),
        KINETIC(play_through_xpm, 27, 27, 10, {}),
        KINETIC(reverse_xpm, 27, 27, 21, {}),
        KINETIC(faster_xpm, 27, 27, 10, {}),
        KINETIC(slower_xpm, 27, 27, 10, {}),
        KINETIC(print_xpm, 16, 14, 6, {"#000000", "#848284", "#c6c3c6", "#ffff00", "#ffffff", "None"}),
        Image_case{"backb", backb, Group::Help, 16, 16, 5, helpArrow},
        Image_case{"forwardb", forwardb, Group::Help, 16, 16, 5, helpArrow},
        Image_case{"homeb", homeb, Group::Help, 16, 16, 4, {"#000000", "#ffffff", "#c0c0c0", "None"}},
    };
    return cases;
}

/// The seven large icons whose blank key is the colour word "opaque".
const QStringList opaqueBlank = {"back_xpm", "forward_xpm", "circle_xpm", "constrained_xpm",
                                 "line_xpm", "point_xpm",   "polygon_xpm"};

/// One XPM array taken apart; ok is false (and error says why) when it is not the simple layout.
struct Parsed
{
    bool ok = false;
    QString error;
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    QList<QChar> keys;
    QStringList colours;
    QStringList rows;
};

Parsed parse(Xpm xpm)
{
    Parsed p;
    const QStringList header = QString::fromLatin1(xpm[0]).split(QLatin1Char(' '));
    if (header.size() != 4) {
        p.error = QStringLiteral("header \"%1\" is not four numbers").arg(QLatin1String(xpm[0]));
        return p;
    }
    p.width = header[0].toInt();
    p.height = header[1].toInt();
    p.ncolours = header[2].toInt();
    p.cpp = header[3].toInt();
    for (int i = 1; i <= p.ncolours; ++i) {
        const QString line = QString::fromLatin1(xpm[i]);
        // "k c colour": a one-character key (which may be a blank), the type letter, the colour.
        if (line.size() < 5 || line.mid(1, 3) != QLatin1String(" c ") || line.mid(4).contains(QLatin1Char(' '))) {
            p.error = QStringLiteral("colour line %1 \"%2\" is not \"k c colour\"").arg(i).arg(line);
            return p;
        }
        if (p.keys.contains(line[0])) {
            p.error = QStringLiteral("key '%1' defined twice").arg(line[0]);
            return p;
        }
        p.keys << line[0];
        p.colours << line.mid(4);
    }
    for (int y = 0; y < p.height; ++y)
        p.rows << QString::fromLatin1(xpm[1 + p.ncolours + y]);
    p.ok = true;
    return p;
}

/// The colour Qt should give a pixel of this colour entry.
QRgb expected_rgb(const QString& colour)
{
    if (colour == QLatin1String("None"))
        return 0;
    if (colour == QLatin1String("opaque")) // not a colour name: Qt's reader keeps it opaque (black)
        return qRgb(0, 0, 0);
    return QColor::fromString(colour).rgb();
}

/// The bounding box of the opaque pixels.
QRect opaque_box(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class tst_Icons : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void layout_data();
    void layout();
    void readByQt_data();
    void readByQt();
    void exportedWithItsSize_data();
    void exportedWithItsSize();
    void kineticGreys_data();
    void kineticGreys();
    void handsAreCentredOnTheHotSpot_data();
    void handsAreCentredOnTheHotSpot();
    void focusFramesMakeMaskedCursors();
};

static void add_image_rows(bool (*keep)(const Image_case&))
{
    QTest::addColumn<Xpm>("xpm");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QStringList>("table");
    for (const Image_case& c : image_cases())
        if (!keep || keep(c))
            QTest::newRow(c.name) << c.xpm << c.width << c.height << c.colours << c.table;
}

void tst_Icons::layout_data()
{
    add_image_rows(nullptr);
}

// Header, colour table and rows as documented: one character per pixel, colour type c only, and the rows hold
// only keys of the table. Every colour of the table appears in the picture.
void tst_Icons::layout()
{
    QFETCH(Xpm, xpm);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colours);
    QFETCH(QStringList, table);
    QVERIFY(xpm);
    const Parsed p = parse(xpm);
    QVERIFY2(p.ok, qPrintable(p.error));
    QCOMPARE(p.width, width);
    QCOMPARE(p.height, height);
    QCOMPARE(p.ncolours, colours);
    QCOMPARE(p.cpp, 1);
    if (!table.isEmpty())
        QCOMPARE(p.colours, table);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (opaqueBlank.contains(name)) {
        const qsizetype blank = p.keys.indexOf(QLatin1Char(' '));
        QVERIFY2(blank >= 0, "no blank key");
        QCOMPARE(p.colours[blank], QStringLiteral("opaque"));
    }
    // Any other word would be read as black without a word from Qt.
    for (const QString& c : p.colours)
        QVERIFY2(c == QLatin1String("None") || (c == QLatin1String("opaque") && opaqueBlank.contains(name)) ||
                     QColor::isValidColorName(c),
                 qPrintable(QStringLiteral("\"%1\" is not a colour").arg(c)));
    QSet<QChar> used;
    for (int y = 0; y < height; ++y) {
        const QString& row = p.rows[y];
        QVERIFY2(row.size() == width, qPrintable(QStringLiteral("row %1 has %2 pixels").arg(y).arg(row.size())));
        for (int x = 0; x < width; ++x) {
            QVERIFY2(
                p.keys.contains(row[x]),
                qPrintable(QStringLiteral("pixel (%1, %2) has key '%3' outside the table").arg(x).arg(y).arg(row[x])));
            used.insert(row[x]);
        }
    }
    for (int i = 0; i < p.keys.size(); ++i)
        QVERIFY2(used.contains(p.keys[i]), qPrintable(QStringLiteral("colour %1 is never used").arg(p.colours[i])));
}

void tst_Icons::readByQt_data()
{
    add_image_rows(nullptr);
}

// What a toolbar button or a cursor gets: the pixmap Qt builds from the array, pixel by pixel the colour of
// the key in the array ("None" transparent), and something to see on it.
void tst_Icons::readByQt()
{
    QFETCH(Xpm, xpm);
    QFETCH(int, width);
    QFETCH(int, height);
    const QPixmap pixmap(xpm);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(width, height));
    const QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const Parsed p = parse(xpm);
    QVERIFY(p.ok);
    QHash<QChar, QRgb> rgb;
    bool transparent = false;
    for (int i = 0; i < p.keys.size(); ++i) {
        rgb[p.keys[i]] = expected_rgb(p.colours[i]);
        transparent |= p.colours[i] == QLatin1String("None");
    }
    QCOMPARE(pixmap.hasAlpha(), transparent);
    QSet<QRgb> seen;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb want = rgb.value(p.rows[y][x]);
            const QRgb got = img.pixel(x, y);
            seen.insert(got);
            if (qAlpha(want) == 0)
                QVERIFY2(qAlpha(got) == 0, qPrintable(QStringLiteral("(%1, %2) should be transparent").arg(x).arg(y)));
            else
                QVERIFY2(
                    got == want,
                    qPrintable(
                        QStringLiteral("(%1, %2) is %3, expected %4").arg(x).arg(y).arg(got, 8, 16).arg(want, 8, 16)));
        }
    QVERIFY2(seen.size() >= 2, "the picture is a single flat colour");
    QVERIFY2(opaque_box(img).isValid(), "nothing opaque to see");
}

void tst_Icons::exportedWithItsSize_data()
{
    add_image_rows([](const Image_case& c) { return c.group == Group::General; });
}

// A host reaches each general icon by its plain name in the library's dynamic symbol table; the symbol's size
// is exactly header, colours and rows, so there is no extension, stray entry or terminating null.
void tst_Icons::exportedWithItsSize()
{
    QFETCH(Xpm, xpm);
    QFETCH(int, height);
    QFETCH(int, colours);
    const char* name = QTest::currentDataTag();
    void* found = dlsym(RTLD_DEFAULT, name);
    QVERIFY2(found, dlerror());
    QCOMPARE(found, static_cast<const void*>(xpm));
    Dl_info info;
    void* entry = nullptr;
    QVERIFY(dladdr1(found, &info, &entry, RTLD_DL_SYMENT));
    const auto* sym = static_cast<const ElfW(Sym)*>(entry);
    QVERIFY(sym);
    QCOMPARE(QByteArray(info.dli_sname), QByteArray(name));
    QVERIFY2(QByteArray(info.dli_fname).contains("libZARN_Qt3.so"), info.dli_fname);
    QCOMPARE(qsizetype(sym->st_size), qsizetype((1 + colours + height) * sizeof(const char*)));
}

void tst_Icons::kineticGreys_data()
{
    add_image_rows(
        [](const Image_case& c) { return c.group == Group::Kinetic && c.xpm != ZARN::Kinetic::internal::print_xpm; });
}

// The playback symbols are "None" and greys only: three equal components from black to #cccccc, so that
// they sit quietly on any toolbar.
void tst_Icons::kineticGreys()
{
    QFETCH(Xpm, xpm);
    const Parsed p = parse(xpm);
    QVERIFY(p.ok);
    QCOMPARE(p.colours.count(QStringLiteral("None")), 1);
    for (const QString& c : p.colours) {
        if (c == QLatin1String("None"))
            continue;
        QVERIFY2(c.size() == 7 && c.startsWith(QLatin1Char('#')), qPrintable(c));
        const QColor colour = QColor::fromString(c);
        QVERIFY2(colour.isValid(), qPrintable(c));
        QVERIFY2(colour.red() == colour.green() && colour.green() == colour.blue(), qPrintable(c + " is not a grey"));
        QVERIFY2(colour.red() <= 0xcc, qPrintable(c + " is lighter than #cccccc"));
    }
}

void tst_Icons::handsAreCentredOnTheHotSpot_data()
{
    QTest::addColumn<Xpm>("xpm");
    QTest::newRow("hand") << Xpm(hand_xpm);
    QTest::newRow("holddown") << Xpm(holddown_xpm);
}

// The pan tool's cursors put their hot spot at the image centre: the hand must be drawn round it, with the
// centre itself on the hand, or the view would be grabbed beside the pointer.
void tst_Icons::handsAreCentredOnTheHotSpot()
{
    QFETCH(Xpm, xpm);
    const QImage img = QPixmap(xpm).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(img.pixel(16, 16)), 255);
    const QRect box = opaque_box(img);
    QVERIFY2(box.width() >= 16 && box.height() >= 16, "the hand is too small to be a cursor");
    const QPointF centre = QRectF(box).center();
    QVERIFY2(qAbs(centre.x() - 16.0) <= 2.0 && qAbs(centre.y() - 16.0) <= 2.0,
             qPrintable(QStringLiteral("the hand is centred on (%1, %2)").arg(centre.x()).arg(centre.y())));
}

// The focus tool masks each frame with the mask of the same digit: the whole frame (ring and centre mark,
// black and white) must lie inside its mask, the centre must be opaque for the hot spot, and outside the
// mask the cursor must be transparent. The three frames show three different rings.
void tst_Icons::focusFramesMakeMaskedCursors()
{
    const Xpm frames[] = {focus1_xpm, focus2_xpm, focus3_xpm};
    const Xpm masks[] = {focus1_mask_xpm, focus2_mask_xpm, focus3_mask_xpm};
    QList<QImage> cursors;
    for (int i = 0; i < 3; ++i) {
        QPixmap frame(frames[i]);
        const QBitmap mask = QBitmap::fromPixmap(QPixmap(masks[i]));
        const QImage maskImage = QPixmap(masks[i]).toImage().convertToFormat(QImage::Format_ARGB32);
        frame.setMask(mask);
        const QImage cursor = frame.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage plain = QPixmap(frames[i]).toImage().convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, inkInside = 0, ink = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool black = plain.pixel(x, y) == qRgb(0, 0, 0);
                const bool shown = qAlpha(cursor.pixel(x, y)) == 255;
                ink += black;
                inkInside += black && shown;
                opaque += shown;
                // A pixel the mask leaves out is transparent, one it keeps shows the frame's own colour.
                if (shown)
                    QCOMPARE(cursor.pixel(x, y), plain.pixel(x, y));
                else
                    QCOMPARE(qAlpha(cursor.pixel(x, y)), 0);
                QCOMPARE(shown, maskImage.pixel(x, y) == qRgb(0, 0, 0)); // black in the mask is opaque
            }
        QVERIFY2(
            ink > 0 && inkInside == ink,
            qPrintable(QStringLiteral("frame %1: %2 of %3 black pixels masked").arg(i + 1).arg(inkInside).arg(ink)));
        QVERIFY2(opaque < 32 * 32 / 2, "the mask hides almost nothing");
        QVERIFY(opaque > ink); // the white border around the ink is kept too, for dark drawings
        QCOMPARE(qAlpha(cursor.pixel(16, 16)), 255);
        QCOMPARE(qAlpha(cursor.pixel(0, 0)), 0);
        cursors << cursor;
    }
    QVERIFY(cursors[0] != cursors[1] && cursors[1] != cursors[2] && cursors[0] != cursors[2]);
    QVERIFY2(opaque_box(cursors[0]).width() > opaque_box(cursors[1]).width() &&
                 opaque_box(cursors[1]).width() > opaque_box(cursors[2]).width(),
             "the rings do not step through three sizes");
}

QTEST_MAIN(tst_Icons)
#include "tst_icons.moc"
