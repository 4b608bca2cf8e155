// SPDX-License-Identifier: LGPL-3.0-or-later
// The retained scene: its picture against drawing every item in order, its index, its edits and picking.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_scene.h>
#include <ZARN/IO/internal/Scene_index.h>

#include "scene_reference.h"
#include "zarn_test.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

using ZARN::Qt_widget;
using ZARN::Qt_widget_scene;
using Item = Qt_widget_scene::Item;

namespace {

// Checks a retained scene mostly by comparing pictures: one widget shows the scene as an attached
// layer, a second one with the same size and window draws every item through draw_every_item on
// its custom_redraw, and the two must agree pixel for pixel. The fillers draw their items from
// seeded generators, so a failing row can be run again. Other tests hold the spatial index against
// a plain search over all boxes, count repaints per edit, and put picking and box queries to small
// scenes with known answers. The reference widget is not told of edits, so a test that edits must
// redraw it before comparing.
constexpr int side = 300;

// A widget showing the world square 0 .. 1000, with \a scene attached when given.
struct Shown
{
    // The scene stays the caller's. The tests declare it before the Shown, so that the widget is
    // destroyed first.
    explicit Shown(Qt_widget_scene* scene = nullptr)
    {
        w.setFixedSize(side, side);
        if (scene)
            w.attach(scene);
        w.show();
        // Kept for the caller to verify: a QVERIFY in here would only leave the constructor, and
        // the test would run on.
        ok = QTest::qWaitForWindowExposed(&w);
        // 1000 world units on 300 pixels make one unit 0.3 pixels at zoom 1; the pixel distances
        // in the tests below follow from this.
        w.set_window(0, 1000, 0, 1000);
    }
    // One common format without alpha, so that comparing pixels compares colours only.
    QImage picture() { return w.get_pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
    Qt_widget w{nullptr, "scene widget"};
    bool ok = false;
};

// Every kind of item, in every style, most of them inside the square, some far outside it or huge, some
// with coordinates that are not finite.
void fill_random(Qt_widget_scene& s, int n, unsigned seed)
{
    std::mt19937 gen(seed);
    // Start points reach 50 units past the square on every side, so some items straddle its edge.
    std::uniform_real_distribution<double> pos(-50, 1050), d(-30, 30), unit(0, 1);
    const int thin = s.add_style({QColor(Qt::blue), 0, QColor(), ZARN::DISC, 4});
    const int wide = s.add_style({QColor(Qt::darkGreen), 3, QColor(), ZARN::CROSS, 7});
    const int filled = s.add_style({QColor(Qt::red), 1, QColor(255, 200, 0), ZARN::PLUS, 5});
    // Style 0 exists without being added; the three added ones follow it.
    const int styles[] = {0, thin, wide, filled};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s.begin_bulk();
    for (int i = 0; i < n; ++i) {
        const int st = styles[gen() % 4];
        const QPointF a(pos(gen), pos(gen));
        // A single draw chooses the kind by rising thresholds, so each share is the gap to the
        // threshold before: 0.3 segments, 0.15 points, 0.2 polylines and so on. A pick of 0.7
        // fails the test against 0.65, passes the one against 0.8 and gives a polygon. A new kind
        // needs its threshold placed in this order.
        const double pick = unit(gen);
        if (pick < 0.3) {
            s.add_segment(a, a + QPointF(d(gen), d(gen)), st);
        } else if (pick < 0.45) {
            s.add_point(a, st);
        } else if (pick < 0.65) {
            std::vector<QPointF> p{a};
            // Between 2 and 13 vertices, the start point included.
            const int k = 2 + int(gen() % 12);
            for (int j = 1; j < k; ++j)
                p.push_back(p.back() + QPointF(d(gen), d(gen)));
            s.add_polyline(p.data(), p.size(), st);
        } else if (pick < 0.8) {
            // The corners are offset from a independently, so the outline may cross itself or be
            // concave.
            const QPointF p[] = {a, a + QPointF(d(gen), d(gen)), a + QPointF(d(gen), d(gen)), a + QPointF(d(gen), 0)};
            s.add_polygon(p, 4, st);
        } else if (pick < 0.9) {
            // The offset may be negative, a radius may not.
            s.add_circle(a, std::abs(d(gen)), st);
        } else if (pick < 0.93) {
            s.add_text(a, QStringLiteral("t%1").arg(i), st);
        } else if (pick < 0.96) {
            // Far and long: one end in the square, the other a long way off.
            s.add_segment(a, QPointF(a.x() + 1e12 * d(gen), a.y() - 1e9), st);
        } else {
            // Ordered comparisons with NaN are false, so this item tries the scene's box tests as
            // well as its painting. The reference streams the same coordinates, and both pictures
            // must still agree.
            s.add_segment(a, QPointF(nan, a.y()), st);
        }
    }
    s.end_bulk();
}

// Long random walks whose steps span from far below a pixel to a few pixels: the dense views of a map.
void fill_walks(Qt_widget_scene& s, int walks, int steps, unsigned seed, int style)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> pos(0, 1000), angle(0, 6.2832);
    // The mean of this distribution is 1 / 2, in world units before scaling.
    std::exponential_distribution<double> length(2);
    s.begin_bulk();
    for (int k = 0; k < walks; ++k) {
        std::vector<QPointF> p{{pos(gen), pos(gen)}};
        for (int i = 1; i < steps; ++i) {
            // One step in eight is stretched to 5 units on average, the others shrink to 0.025. At
            // zoom 1 that is about 1.5 pixels against 0.0075, so long runs of vertices share a
            // pixel between visible jumps.
            const double a = angle(gen), d = length(gen) * (gen() % 8 == 0 ? 10 : 0.05);
            p.push_back(p.back() + QPointF(d * std::cos(a), d * std::sin(a)));
        }
        // Each walk is one item, starting inside the square but free to wander out of it.
        s.add_polyline(p.data(), p.size(), style);
    }
    s.end_bulk();
}

// Each pixel where \a a and \a b differ has one of its colour at most \a reach pixels away in the other.
bool differencesWithin(const QImage& a, const QImage& b, int reach)
{
    // Searches the square of 2 * reach + 1 pixels a side around (x, y). The rectangle test comes
    // before pixel(), which must not be asked for a position outside the image.
    const auto near = [reach](const QImage& in, int x, int y, QRgb c) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (in.rect().contains(x + dx, y + dy) && in.pixel(x + dx, y + dy) == c)
                    return true;
        return false;
    };
    // Both directions are needed. A stray black pixel in b on white ground passes the first test,
    // as a's white is found close by in b; only looking for b's black in a exposes it. The loops
    // run over a's size, so both images must have the same one.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && (!near(b, x, y, a.pixel(x, y)) || !near(a, x, y, b.pixel(x, y))))
                return false;
    return true;
}

// Counts the pixels that are not white in at least one image; a pixel lit in both counts once.
// This relies on a white background and on the opaque format that picture() returns, since qRgb
// gives full alpha.
int litPixels(const QImage& a, const QImage& b)
{
    int lit = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            lit += a.pixel(x, y) != qRgb(255, 255, 255) || b.pixel(x, y) != qRgb(255, 255, 255);
    return lit;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. The class has no fields, so no test depends on what another left behind.
class tst_Scene : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so the guard is set anew
    // for each.
    void init() { zarn_test::failOnAnyWarning(); }

    void pictureEqualsDrawingEveryItem_data();
    void pictureEqualsDrawingEveryItem();
    void denseLinesDrawExactly_data();
    void denseLinesDrawExactly();
    void mergingStaysWithinItsBound_data();
    void mergingStaysWithinItsBound();
    void editsKeepThePictureExact();
    void eachEditRepaintsOnce();
    void indexFindsEveryBoxThatMeets();
    void forestStaysLogarithmic();
    void nearestPicksTheClosestDrawnItem();
    void pickOfTiesTakesTheTopmost();
    void itemsMeetingAnswersTheGeometry();
    void bytesPerVertexWithTheIndex();
    void arraysAndUnknownStylesAreTakenAsMeant();
};

// A zoom of z about (cx, cy) shows 1000 / z units a side around that centre: "a tenth" sees 250 ..
// 350 by 650 .. 750. The extremes are "zoomed out", where the whole square shrinks to 15 pixels,
// and "deep", where the window is a millionth of a unit wide.
void tst_Scene::pictureEqualsDrawingEveryItem_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("cx");
    QTest::addColumn<double>("cy");
    QTest::newRow("whole") << 1.0 << 500.0 << 500.0;
    QTest::newRow("a tenth") << 10.0 << 300.0 << 700.0;
    QTest::newRow("one percent") << 100.0 << 512.3 << 498.7;
    QTest::newRow("0.01 percent") << 1e4 << 200.1 << 800.9;
    QTest::newRow("an edge of the scene") << 8.0 << 0.0 << 1000.0;
    QTest::newRow("outside the scene") << 4.0 << 2000.0 << -900.0;
    QTest::newRow("zoomed out") << 0.05 << 500.0 << 500.0;
    QTest::newRow("deep") << 1e9 << 400.0 << 400.0;
}

// The scene's picture against the same items drawn one after the other, with nothing skipped, on a widget
// of the same size and window.
void tst_Scene::pictureEqualsDrawingEveryItem()
{
    QFETCH(double, zoom);
    QFETCH(double, cx);
    QFETCH(double, cy);
    for (unsigned seed : {1u, 2u, 3u}) {
        Qt_widget_scene scene(nullptr, "scene");
        fill_random(scene, 3000, seed);
        Shown ours(&scene);
        Shown reference;
        QVERIFY(ours.ok && reference.ok);
        // The widget is also the connection's context, so the connection ends with it. The lambda
        // holds references to locals, which live until the end of this round.
        connect(&reference.w, &Qt_widget::custom_redraw, &reference.w,
                [&] { scene_reference::draw_every_item(reference.w, scene); });
        // Both widgets take the same zoom, after the connection is made, so the redraw it brings
        // already draws the reference's items.
        ours.w.zoom(zoom, cx, cy);
        reference.w.zoom(zoom, cx, cy);
        const QImage a = ours.picture(), b = reference.picture();
        // The picture is in device pixels: at a ratio of 2 it measures 600 by 600.
        QCOMPARE(a.size(), ours.w.size() * ours.w.devicePixelRatio());
        const int differ = zarn_test::differingPixels(a, b);
        // Saved before the check below, which returns from the test on failure. The row's name
        // goes into the file name with its blanks replaced.
        if (differ != 0) {
            a.save(QStringLiteral("scene-ours-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
            b.save(QStringLiteral("scene-reference-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
        }
        QVERIFY2(differ == 0, qPrintable(QStringLiteral("seed %1: %2 pixels differ").arg(seed).arg(differ)));
        // Not blank, where the window shows the scene.
        if (zoom <= 100 && cx < 1000)
            QVERIFY(zarn_test::differingPixels(a, QImage(a.size(), a.format())) > 0);
    }
}

// The rows vary what could hide or reveal a skipped vertex: a pen of width 0, a wide one, and a
// translucent one, whose result depends on the colour beneath it and thus on coverage.
void tst_Scene::denseLinesDrawExactly_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<double>("zoom");
    QTest::newRow("one pixel, whole") << QColor(Qt::black) << 1u << 1.0;
    QTest::newRow("cosmetic, whole") << QColor(Qt::blue) << 0u << 1.0;
    QTest::newRow("one pixel, zoomed out") << QColor(Qt::black) << 1u << 0.2;
    QTest::newRow("one pixel, zoomed in") << QColor(Qt::black) << 1u << 20.0;
    QTest::newRow("translucent") << QColor(0, 0, 255, 120) << 1u << 1.0;
    QTest::newRow("wide") << QColor(Qt::darkGreen) << 3u << 1.0;
}

// Where many vertices fall into one pixel, the picture is still that of every vertex drawn, and every
// vertex of a visible line goes to the painter.
void tst_Scene::denseLinesDrawExactly()
{
    QFETCH(QColor, color);
    QFETCH(unsigned, width);
    QFETCH(double, zoom);
    for (unsigned seed : {1u, 2u}) {
        Qt_widget_scene scene(nullptr, "scene");
        const int style = scene.add_style({color, width, QColor(), ZARN::DISC, 4});
        // 40 lines of 3000 vertices, 120000 in all, in a window of 300 by 300 pixels.
        fill_walks(scene, 40, 3000, seed, style);
        Shown ours(&scene);
        Shown reference;
        QVERIFY(ours.ok && reference.ok);
        connect(&reference.w, &Qt_widget::custom_redraw, &reference.w,
                [&] { scene_reference::draw_every_item(reference.w, scene); });
        ours.w.zoom(zoom, 500, 500);
        reference.w.zoom(zoom, 500, 500);
        QCOMPARE(zarn_test::differingPixels(ours.picture(), reference.picture()), 0);
        // Every walk starts inside 0 .. 1000, so up to zoom 1 each line is visible and all
        // vertices must be counted. At zoom 20 the window spans only 50 units and whole lines may
        // be left out, so no number is expected there.
        if (zoom <= 1)
            QCOMPARE(scene.drawn_vertices(), std::size_t(40 * 3000));
    }
}

// Merging depends on how many vertices meet in a pixel, so the rows vary the zoom: 0.3 crowds
// them, 8 spreads them out.
void tst_Scene::mergingStaysWithinItsBound_data()
{
    QTest::addColumn<unsigned>("width");
    QTest::addColumn<double>("zoom");
    QTest::newRow("one pixel, whole") << 1u << 1.0;
    QTest::newRow("one pixel, zoomed out") << 1u << 0.3;
    QTest::newRow("one pixel, zoomed in") << 1u << 8.0;
    QTest::newRow("two pixels, whole") << 2u << 1.0;
}

// The merged picture against the exact one: the bound the scene's documentation gives.
void tst_Scene::mergingStaysWithinItsBound()
{
    QFETCH(unsigned, width);
    QFETCH(double, zoom);
    Qt_widget_scene exact(nullptr, "exact"), merged(nullptr, "merged");
    // The same seed gives both scenes the same walks; merging is then the only difference between
    // them.
    for (Qt_widget_scene* s : {&exact, &merged})
        fill_walks(*s, 40, 3000, 9, s->add_style({QColor(Qt::black), width, QColor(), ZARN::DISC, 4}));
    merged.set_merging(true);
    QVERIFY(merged.merging());
    Shown a(&exact), b(&merged);
    QVERIFY(a.ok && b.ok);
    a.w.zoom(zoom, 500, 500);
    b.w.zoom(zoom, 500, 500);
    const QImage pa = a.picture(), pb = b.picture();
    const int differ = zarn_test::differingPixels(pa, pb), lit = litPixels(pa, pb);
    // Two blank pictures would satisfy the share below, as 0 <= 0.
    QVERIFY(lit > 0);
    // At most a tenth of the lit pixels may differ, say 3000 of 30000; multiplying keeps the test
    // in whole numbers. The check after it limits how far a difference may stray: a pen of width 2
    // at a device ratio of 1 allows 1 + 2 * 2 = 5 pixels.
    QVERIFY2(differ * 10 <= lit, qPrintable(QStringLiteral("%1 of %2 lit pixels differ").arg(differ).arg(lit)));
        // A mitred corner of the exact picture reaches twice the pen's width past its vertex.
    QVERIFY(differencesWithin(pa, pb, 1 + 2 * int(std::max(width, 1u) * a.w.devicePixelRatio())));
    // Shows that merging took place at all: more than half of the vertices must go. Zoomed in,
    // fewer steps fall within one pixel, so nothing is asked there.
    if (zoom <= 1)
        QVERIFY2(merged.drawn_vertices() < exact.drawn_vertices() / 2,
                 qPrintable(QStringLiteral("%1 merged, %2 exact").arg(merged.drawn_vertices()).arg(exact.drawn_vertices())));
}

void tst_Scene::editsKeepThePictureExact()
{
    Qt_widget_scene scene(nullptr, "scene");
    fill_random(scene, 2000, 7);
    Shown ours(&scene);
    Shown reference;
    QVERIFY(ours.ok && reference.ok);
    connect(&reference.w, &Qt_widget::custom_redraw, &reference.w,
            [&] { scene_reference::draw_every_item(reference.w, scene); });
    ours.w.zoom(3, 400, 600);
    reference.w.zoom(3, 400, 600);
    std::mt19937 gen(11);
    // The view below zoom 3 about (400, 600) spans roughly 233 .. 567 by 433 .. 767, so new
    // positions from 200 .. 800 land both in and out of sight.
    std::uniform_real_distribution<double> pos(200, 800);
    // Removals, replacements far and near, new items, style changes: enough of them that the index
    // rebuilds and the vertices are compacted on the way.
    for (int round = 0; round < 6; ++round) {
        scene.begin_bulk();
        for (int k = 0; k < 400; ++k) {
            // The range includes numbers of items already removed, which is why the moves and
            // replacements below ask contains() first. Removal and restyling are called on
            // whatever number comes up.
            const Item i = Item(gen() % scene.end());
            switch (gen() % 5) {
            case 0: scene.remove(i); break;
            case 1:
                if (scene.contains(i) && scene.points_count(i) > 0)
                    scene.move_vertex(i, 0, QPointF(pos(gen), pos(gen)));
                break;
            case 2:
                if (scene.contains(i) && scene.kind(i) == Qt_widget_scene::Kind::Polyline) {
                    // Three points replace however many the line had, so the number of vertices
                    // changes as well as their place.
                    const QPointF p[] = {{pos(gen), pos(gen)}, {pos(gen), pos(gen)}, {pos(gen), pos(gen)}};
                    scene.replace(i, p, 3);
                }
                break;
            // Styles 0 .. 3 all exist here: the first one and the three that fill_random added.
            case 3: scene.add_segment({pos(gen), pos(gen)}, {pos(gen), pos(gen)}, int(gen() % 4)); break;
            default: scene.set_item_style(i, int(gen() % 4));
            }
        }
        scene.end_bulk();
        // The scene is attached to ours only, so the reference shows the state before this round
        // until it is redrawn.
        reference.w.redraw();
        QCOMPARE(zarn_test::differingPixels(ours.picture(), reference.picture()), 0);
    }
    // One at a time, outside any bulk.
    for (int k = 0; k < 50; ++k) {
        // The two edits pick their items separately, and the removal may hit a number that is
        // already gone.
        const Item i = Item(gen() % scene.end());
        if (scene.contains(i) && scene.points_count(i) > 0)
            scene.move_vertex(i, 0, QPointF(pos(gen), pos(gen)));
        scene.remove(Item(gen() % scene.end()));
    }
    reference.w.redraw();
    QCOMPARE(zarn_test::differingPixels(ours.picture(), reference.picture()), 0);
}

void tst_Scene::eachEditRepaintsOnce()
{
    Qt_widget_scene scene(nullptr, "scene");
    Shown shown(&scene);
    QVERIFY(shown.ok);
    int redraws = 0;
    // Connected after the widget is shown, so the redraws of showing it are not counted. The
    // comparisons follow each edit directly, without an event loop, so the repaint must happen
    // within the call.
    connect(&shown.w, &Qt_widget::custom_redraw, this, [&] { ++redraws; });
    const Item a = scene.add_segment({100, 100}, {200, 200});
    QCOMPARE(redraws, 1);
    scene.move_vertex(a, 1, {300, 100});
    QCOMPARE(redraws, 2);
    scene.remove(a);
    QCOMPARE(redraws, 3);
    // Removing an item twice returns false, and an edit that changes nothing must not repaint.
    QVERIFY(!scene.remove(a));
    QCOMPARE(redraws, 3);
    scene.begin_bulk();
    for (int i = 0; i < 100; ++i)
        scene.add_point({double(i), double(i)});
    // Bulks nest: ending the inner one leaves the count at 3, and only the outer end repaints,
    // once for the hundred points and the removal together.
    scene.begin_bulk();
    scene.remove(5);
    scene.end_bulk();
    QCOMPARE(redraws, 3);
    scene.end_bulk();
    QCOMPARE(redraws, 4);
}

void tst_Scene::indexFindsEveryBoxThatMeets()
{
    using Index = ZARN::internal::Scene_index;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> pos(0, 1000), ext(0, 40);
    std::vector<Index::Box> boxes(20000);
    for (auto& b : boxes) {
        b.x0 = pos(gen);
        b.y0 = pos(gen);
        b.x1 = b.x0 + ext(gen);
        // About one box in fifty may be up to 4000 units tall instead of 40. Such slivers reach
        // across many others and make grouping by position harder.
        b.y1 = b.y0 + ext(gen) * (gen() % 50 == 0 ? 100 : 1);
    }
    // The index is given item numbers and asks for their boxes through this function; the vector
    // arrives as the untyped context pointer passed along with each insert and rebuild.
    const Index::Box_of box_of = [](const void* c, std::uint32_t i) {
        return (*static_cast<const std::vector<Index::Box>*>(c))[i];
    };
    // The comparisons include equality, so boxes that only touch count as meeting.
    const auto meets = [](const Index::Box& a, const Index::Box& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    const auto contained = [](const Index::Box& a, const Index::Box& w) {
        return w.x0 <= a.x0 && a.x1 <= w.x1 && w.y0 <= a.y0 && a.y1 <= w.y1;
    };
    // Packed at once, and grown one by one through the merges.
    Index packed, grown;
    // Rebuilding takes the full list of item numbers, whereas grown receives the same numbers one
    // at a time in this loop.
    std::vector<std::uint32_t> all(boxes.size());
    for (std::uint32_t i = 0; i < all.size(); ++i) {
        all[i] = i;
        grown.insert(i, box_of, &boxes);
    }
    packed.rebuild(all, box_of, &boxes);
    for (const Index* index : {&packed, &grown}) {
        QCOMPARE(index->entries(), boxes.size());
        for (int q = 0; q < 200; ++q) {
            // The first hundred windows are less than 40 units wide, the rest up to 1200, more
            // than the whole range of positions.
            const double x = pos(gen), y = pos(gen), e = q < 100 ? ext(gen) : ext(gen) * 30;
            const Index::Box w{x, y, x + e, y + e};
            std::set<std::uint32_t> found;
            // Counts calls, not distinct items, as a measure of work. For small windows on the
            // packed index it must stay below 40 * (expected + 16): a window that meets nothing
            // may cost fewer than 640 calls out of 20000 boxes.
            std::size_t visited = 0;
            // Noted here and verified after the visit, since a QVERIFY inside the callback would
            // leave only the callback.
            bool sound = true;
            // The first callback gets items reported as wholly inside the window, which need no
            // further test; the second gets candidates, whose boxes the caller must still compare
            // with the window.
            index->visit(
                w,
                [&](std::uint32_t i) {
                    sound = sound && contained(boxes[i], w);
                    found.insert(i);
                    ++visited;
                },
                [&](std::uint32_t i) {
                    if (meets(boxes[i], w))
                        found.insert(i);
                    ++visited;
                });
            QVERIFY2(sound, "an item given as inside the window lies outside it");
            std::size_t expected = 0;
            for (std::uint32_t i = 0; i < boxes.size(); ++i)
                if (meets(boxes[i], w)) {
                    ++expected;
                    QVERIFY2(found.count(i), qPrintable(QStringLiteral("box %1 meets the window, not found").arg(i)));
                }
            // Every expected box was found above, so equal sizes mean that nothing else was
            // reported.
            QCOMPARE(found.size(), expected);
            // The packed index looks at the leaves along the window's edge, not at the scene.
            if (index == &packed && e < 40)
                QVERIFY2(visited < 40 * (expected + 16),
                         qPrintable(QStringLiteral("%1 visited for %2 meeting").arg(visited).arg(expected)));
        }
    }
}

void tst_Scene::forestStaysLogarithmic()
{
    using Index = ZARN::internal::Scene_index;
    Index index;
    // Needs no context: the boxes are unit cells in rows of a thousand, so item 2345 covers 345 ..
    // 346 by 2 .. 3.
    const Index::Box_of box_of = [](const void*, std::uint32_t i) {
        return Index::Box{double(i % 1000), double(i / 1000), double(i % 1000) + 1, double(i / 1000) + 1};
    };
    for (std::uint32_t i = 0; i < 100000; ++i) {
        index.insert(i, box_of, nullptr);
        // i & (i + 1) is zero when i + 1 is a power of two, as with 7 and 8. The trees are checked
        // at those counts and at some in between. After 1024 items the limit is 2 * 10 + 2 = 22.
        if ((i & (i + 1)) == 0 || i % 9973 == 0)
            QVERIFY2(index.trees() <= 2 * std::size_t(std::log2(i + 1.0)) + 2,
                     qPrintable(QStringLiteral("%1 trees for %2 items").arg(index.trees()).arg(i + 1)));
    }
}

void tst_Scene::nearestPicksTheClosestDrawnItem()
{
    Qt_widget_scene scene(nullptr, "scene");
    // The only style here with a fill; it decides whether the inside of a shape can be picked.
    const int filled = scene.add_style({QColor(Qt::black), 1, QColor(Qt::yellow), ZARN::DISC, 4});
    const Item seg = scene.add_segment({100, 100}, {400, 100});
    const Item pt = scene.add_point({700, 700});
    const QPointF tri[] = {{500, 200}, {900, 200}, {700, 500}};
    const Item poly = scene.add_polygon(tri, 3, filled);
    const Item ring = scene.add_circle({200, 700}, 100);
    Shown shown(&scene);
    QVERIFY(shown.ok);
    Qt_widget& w = shown.w;
    // Picking takes widget pixels, so the world positions are converted through the widget's
    // current window.
    const auto pixel = [&w](double x, double y) { return QPoint(w.x_pixel(x), w.y_pixel(y)); };

    auto p = scene.nearest(pixel(250, 100), 3);
    QCOMPARE(p.item, seg);
    QVERIFY(p.distance < 1);
    // Four pixels off the line is beyond three pixels of tolerance, within five.
    QCOMPARE(scene.nearest(pixel(250, 100) + QPoint(0, 5), 3).item, Qt_widget_scene::no_item);
    // The same spot five pixels off the line is found once the tolerance is six.
    QCOMPARE(scene.nearest(pixel(250, 100) + QPoint(0, 5), 6).item, seg);
    // One pixel short of the segment's second end, so the answer names vertex 1 besides the item.
    p = scene.nearest(pixel(400, 100) + QPoint(-1, 0), 3);
    QCOMPARE(p.item, seg);
    QCOMPARE(p.vertex, 1);
    QCOMPARE(scene.nearest(pixel(700, 700) + QPoint(3, 0), 3).item, pt);
    // Inside the filled triangle, far from its edges; the unfilled circle is picked on its ring only.
    QCOMPARE(scene.nearest(pixel(700, 300), 3).item, poly);
    // The centre is 100 units, or 30 pixels, from the ring, far beyond the tolerance; the next
    // check asks at a point on the ring itself.
    QCOMPARE(scene.nearest(pixel(200, 700), 3).item, Qt_widget_scene::no_item);
    QCOMPARE(scene.nearest(pixel(300, 700), 3).item, ring);
    // After a move the pick follows the geometry, found through the index.
    scene.move_vertex(pt, 0, {100, 900});
    // The old place must be empty too: an outdated entry in the index would not excuse a pick
    // there.
    QCOMPARE(scene.nearest(pixel(700, 700), 3).item, Qt_widget_scene::no_item);
    QCOMPARE(scene.nearest(pixel(100, 900), 3).item, pt);
    scene.remove(seg);
    QCOMPARE(scene.nearest(pixel(250, 100), 3).item, Qt_widget_scene::no_item);
}

void tst_Scene::pickOfTiesTakesTheTopmost()
{
    Qt_widget_scene scene(nullptr, "scene");
    scene.add_segment({0, 500}, {1000, 500});
    const Item top = scene.add_segment({500, 0}, {500, 1000});
    // Added last but far from the crossing, so the expected winner is the topmost item under the
    // cursor and not simply the last of the scene.
    scene.add_point({0, 0});
    Shown shown(&scene);
    QVERIFY(shown.ok);
    // Both segments pass through (500, 500), so their distances tie and the drawing order has to
    // decide.
    const QPoint cross(shown.w.x_pixel(500), shown.w.y_pixel(500));
    const auto p = scene.nearest(cross, 3);
    QCOMPARE(p.item, top);
}

void tst_Scene::itemsMeetingAnswersTheGeometry()
{
    Qt_widget_scene scene(nullptr, "scene");
    const Item diagonal = scene.add_segment({0, 0}, {100, 100});
    const Item inside = scene.add_point({60, 20});
    const QPointF square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Four points of an open line: the left side, from (0, 100) back to (0, 0), is not part of it.
    const Item outline = scene.add_polyline(square, 4);
    const Item circle = scene.add_circle({500, 500}, 10);
    // The box 60 .. 80 by 10 .. 30 lies in the diagonal's box but misses the diagonal.
    const std::vector<Item> got = scene.items_meeting(QRectF(QPointF(60, 10), QPointF(80, 30)));
    // The outline's bounding box covers the query too, yet none of its edges enters it, so only
    // the point is left.
    QCOMPARE(got, std::vector<Item>{inside});
    // The answer is compared as a sequence: items come in ascending order of their numbers.
    QCOMPARE(scene.items_meeting(QRectF(QPointF(-5, -5), QPointF(5, 5))), (std::vector<Item>{diagonal, outline}));
    // The corner (505, 505) is about 7.1 from the centre, inside the radius of 10, so the ring
    // passes through the box.
    QCOMPARE(scene.items_meeting(QRectF(QPointF(505, 505), QPointF(520, 520))), std::vector<Item>{circle});
    // Here the nearest corner is about 12.7 away. The box overlaps the circle's bounding box,
    // which ends at 510, but misses the circle.
    QCOMPARE(scene.items_meeting(QRectF(QPointF(509, 509), QPointF(520, 520))), std::vector<Item>{});
}

void tst_Scene::bytesPerVertexWithTheIndex()
{
    Qt_widget_scene scene(nullptr, "scene");
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> pos(0, 1000);
    scene.begin_bulk();
    for (int i = 0; i < 100000; ++i) {
        const QPointF a(pos(gen), pos(gen));
        // Segments are a demanding case: an item's fixed cost is shared by only two vertices.
        scene.add_segment(a, a + QPointF(1, 1));
    }
    scene.end_bulk();
    // 100000 segments have 200000 vertices. The coordinates alone take 16 bytes each where qreal
    // is a double, so the limit of 32 leaves as much again for items and index.
    const double per_vertex = double(scene.bytes()) / 200000;
    QVERIFY2(per_vertex <= 32, qPrintable(QStringLiteral("%1 bytes a vertex").arg(per_vertex)));
}

// A C array with a count is that many points, not a range with the count for a style; a style number
// that was never given is style 0.
void tst_Scene::arraysAndUnknownStylesAreTakenAsMeant()
{
    Qt_widget_scene scene(nullptr, "scene");
    const QPointF square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // The array holds four points; the count of 3 must win, and the style falls back to its
    // default.
    const Item three = scene.add_polyline(square, 3);
    QCOMPARE(scene.points_count(three), std::size_t(3));
    QCOMPARE(scene.item_style(three), 0);
    // No style 7 exists at this point, so the polygon is stored with style 0.
    const Item ring = scene.add_polygon(square, 4, 7);
    QCOMPARE(scene.points_count(ring), std::size_t(4));
    QCOMPARE(scene.item_style(ring), 0);
    const int red = scene.add_style({QColor(Qt::red), 1, QColor(), ZARN::DISC, 4});
    QVERIFY(scene.set_item_style(ring, red));
    QCOMPARE(scene.item_style(ring), red);
    QVERIFY(scene.set_item_style(ring, -1));
    QCOMPARE(scene.item_style(ring), 0);
    // Setting a number that was never given adds no style: the count remains the first one plus
    // red.
    scene.set_style(42, {QColor(Qt::green), 1, QColor(), ZARN::DISC, 4});
    QCOMPARE(scene.styles_count(), 2);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_Scene)
#include "tst_scene.moc"
