// SPDX-License-Identifier: LGPL-3.0-or-later
// The retained scene against its peers: the same lines (random segments, the GSHHG shorelines) in
// Qt_widget_scene, in a QGraphicsView with one item a line in its default BSP index, and in one QCustomPlot
// curve with NaN between the lines, all with a 1-pixel black pen, each drawn until the X server has shown
// it, at three views: everything, 1% of the area, 0.01%. Beside them: the index's build against drawing
// every line without it, a pick, the index against a uniform grid, and the merged picture's difference.

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_scene.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>
#include <ZARN/IO/World_painter.h>
#include <ZARN/IO/internal/Scene_index.h>

#include "Map_file.h"
#include "bench_harness.h"

#include <qcustomplot.h>

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>

namespace zarn_bench {

namespace {

using Clock = std::chrono::steady_clock;

// Figures that are no times (bytes, fractions), for the table only.
std::map<std::string, double> notes;

void note_value(const std::string& label, double value)
{
    notes[label] = value;
    std::fprintf(stderr, "%-60s %12.4f\n", label.c_str(), value);
}

// Lines as the scene, the peers and the naive drawing all take them: line k runs over
// vertices[starts[k]] up to the next start.
struct Lines
{
    std::string name; // N for random segments, gshhg_h or gshhg_f
    std::vector<QPointF> vertices;
    std::vector<std::size_t> starts;
    QRectF bounds;
    QPointF focus; // the centre of the 1% and 0.01% views
    std::size_t end(std::size_t k) const { return k + 1 < starts.size() ? starts[k + 1] : vertices.size(); }
};

Lines segments(int n)
{
    Lines l;
    l.name = std::to_string(n);
    for (const Segment& s : make_scene(n)) {
        l.starts.push_back(l.vertices.size());
        l.vertices.emplace_back(s.x0, s.y0);
        l.vertices.emplace_back(s.x1, s.y1);
    }
    l.bounds = QRectF(0, 0, 1000, 1000);
    l.focus = QPointF(500, 500);
    return l;
}

// The shorelines that `gmt coast` writes at \a resolution; empty when GMT or the resolution's package is
// missing.
Lines shorelines(const char* resolution)
{
    Lines l;
    l.name = std::string("gshhg_") + resolution;
    const QString gmt = QStandardPaths::findExecutable(QStringLiteral("gmt"));
    if (gmt.isEmpty())
        return l;
    QProcess coast;
    coast.start(gmt,
                {QStringLiteral("coast"), QStringLiteral("-Rd"), QStringLiteral("-D") + QLatin1String(resolution),
                 QStringLiteral("-W"), QStringLiteral("-M")});
    if (!coast.waitForFinished(600000) || coast.exitCode() != 0)
        return l;
    zarn_demo::Map_file::Result r =
        zarn_demo::Map_file::read_gmt_text(coast.readAllStandardOutput(), QString::fromStdString(l.name));
    if (!r)
        return l;
    l.vertices = std::move(r.vertices);
    l.starts = std::move(r.starts);
    l.bounds = r.bounds;
    // The coasts of the Channel and of Brittany: dense at every resolution.
    l.focus = QPointF(-3.5, 48.5);
    return l;
}

struct View
{
    const char* name;
    double fraction; // of the square around the lines, per side
};
constexpr View views[] = {{"all", 1}, {"1pct", 0.1}, {"0.01pct", 0.01}};

// The world rectangle of a view: a square, widened to the widget's shape as Qt_widget::set_window() widens
// it, so that every contender shows the same.
QRectF view_window(const Lines& l, const View& v)
{
    const double side = std::max(l.bounds.width(), l.bounds.height()) * v.fraction;
    const QPointF c = v.fraction == 1 ? l.bounds.center() : l.focus;
    const double w = side * std::max(1.0, double(win_w) / win_h), h = side * std::max(1.0, double(win_h) / win_w);
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

void show_view(ZARN::Qt_widget& w, const Lines& l, const View& v)
{
    const QRectF r = view_window(l, v);
    w.set_window(r.left(), r.right(), r.top(), r.bottom());
}

// Median of \a reps timings of \a op in microseconds, for operations too long to repeat a budget's worth.
Figure time_few(const std::function<void()>& op, int reps)
{
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) {
        const auto t0 = Clock::now();
        op();
        t.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.front(), t.back(), reps};
}

void fill_scene(ZARN::Qt_widget_scene& s, const Lines& l)
{
    s.begin_bulk();
    s.clear();
    for (std::size_t k = 0; k < l.starts.size(); ++k) {
        const std::size_t n = l.end(k) - l.starts[k];
        if (n == 2)
            s.add_segment(l.vertices[l.starts[k]], l.vertices[l.starts[k] + 1]);
        else
            s.add_polyline(l.vertices.data() + l.starts[k], n);
    }
    s.end_bulk();
}

// Ours as a host equips it: the scene in a widget with the toolbar (live panning) and the wheel zoom.
struct Ours
{
    explicit Ours(const Lines& l)
    {
        window = std::make_unique<QMainWindow>();
        widget = new ZARN::Qt_widget(window.get(), "scene widget");
        widget->setFixedSize(win_w, win_h);
        window->setCentralWidget(widget);
        toolbar = new ZARN::Qt_widget_standard_toolbar(widget, window.get(), "scene toolbar");
        toolbar->set_live_panning(true);
        scene = new ZARN::Qt_widget_scene(window.get(), "bench scene");
        // The same pen as the peers': black, one pixel.
        scene->set_style(0, {QColor(Qt::black), 1, QColor(), ZARN::DISC, 4});
        widget->attach(scene);
        widget->attach_navigation(new ZARN::Qt_widget_wheel_zoom(window.get(), "scene wheel zoom"));
        fill_scene(*scene, l);
        show_peer(*window);
    }
    std::unique_ptr<QMainWindow> window;
    ZARN::Qt_widget* widget;
    ZARN::Qt_widget_standard_toolbar* toolbar;
    ZARN::Qt_widget_scene* scene;
};

void redraw_until_shown(ZARN::Qt_widget& w)
{
    w.redraw();
    until_shown();
}

QImage picture(ZARN::Qt_widget& w)
{
    return w.get_pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// A uniform grid over the items' boxes, about four items a cell: the index that the packed Hilbert R-tree
// was measured against.
struct Grid
{
    Grid(const ZARN::Qt_widget_scene& s, const QRectF& b) : box(b)
    {
        side = std::max(1, int(std::sqrt(double(s.size()) / 4)));
        cells.assign(std::size_t(side) * side + 1, 0);
        const auto span = [&](const QRectF& r, auto&& f) {
            const int x0 = cell(r.left(), box.left(), box.width()), x1 = cell(r.right(), box.left(), box.width());
            const int y0 = cell(r.top(), box.top(), box.height()), y1 = cell(r.bottom(), box.top(), box.height());
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    f(std::size_t(y) * side + x);
        };
        for (ZARN::Qt_widget_scene::Item i = 0; i < s.end(); ++i)
            span(s.bounds(i), [&](std::size_t c) { ++cells[c + 1]; });
        for (std::size_t c = 1; c < cells.size(); ++c)
            cells[c] += cells[c - 1];
        items.resize(cells.back());
        std::vector<std::uint32_t> fill(cells.begin(), cells.end() - 1);
        for (ZARN::Qt_widget_scene::Item i = 0; i < s.end(); ++i)
            span(s.bounds(i), [&](std::size_t c) { items[fill[c]++] = i; });
        seen.assign(s.end(), 0);
    }
    int cell(double v, double from, double extent) const
    {
        return std::clamp(int((v - from) / extent * side), 0, side - 1);
    }
    // The items whose boxes' cells meet \a w, each once.
    std::size_t query(const QRectF& w)
    {
        ++stamp;
        std::size_t found = 0;
        const int x0 = cell(w.left(), box.left(), box.width()), x1 = cell(w.right(), box.left(), box.width());
        const int y0 = cell(w.top(), box.top(), box.height()), y1 = cell(w.bottom(), box.top(), box.height());
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t c = std::size_t(y) * side + x;
                for (std::uint32_t k = cells[c]; k < cells[c + 1]; ++k)
                    if (seen[items[k]] != stamp) {
                        seen[items[k]] = stamp;
                        ++found;
                    }
            }
        return found;
    }
    std::size_t bytes() const
    {
        return (cells.capacity() + items.capacity()) * sizeof(std::uint32_t) + seen.capacity() * sizeof(std::uint32_t);
    }
    QRectF box;
    int side;
    std::vector<std::uint32_t> cells, items, seen;
    std::uint32_t stamp = 0;
};

// The index's queries and memory against the grid's, for the windows of the 1% and 0.01% views.
void bench_index_choice(const Lines& l, const ZARN::Qt_widget_scene& scene)
{
    using Index = ZARN::internal::Scene_index;
    Index index;
    std::vector<std::uint32_t> all(scene.end());
    for (std::uint32_t i = 0; i < all.size(); ++i)
        all[i] = i;
    const auto box_of = [](const void* s, std::uint32_t i) {
        const QRectF b = static_cast<const ZARN::Qt_widget_scene*>(s)->bounds(i);
        return Index::Box{b.left(), b.top(), b.right(), b.bottom()};
    };
    const Figure tree_build = time_few([&] { index.rebuild(all, box_of, &scene); }, 3);
    std::unique_ptr<Grid> grid;
    const Figure grid_build = time_few([&] { grid = std::make_unique<Grid>(scene, l.bounds); }, 3);
    record("", "index build, packed Hilbert R-tree, " + l.name, tree_build);
    record("", "index build, uniform grid, " + l.name, grid_build);
    note_value("index bytes an item, packed Hilbert R-tree, " + l.name, double(index.bytes()) / scene.size());
    note_value("index bytes an item, uniform grid, " + l.name, double(grid->bytes()) / scene.size());
    for (const View& v : {views[1], views[2]}) {
        const QRectF r = view_window(l, v);
        const Index::Box b{r.left(), r.top(), r.right(), r.bottom()};
        std::size_t sink = 0;
        record("", std::string("index query, packed Hilbert R-tree, ") + v.name + ", " + l.name, measure([&] {
                   index.visit(
                       b, [&](std::uint32_t i) { sink += i; }, [&](std::uint32_t i) { sink += i; });
               }));
        record("", std::string("index query, uniform grid, ") + v.name + ", " + l.name,
               measure([&] { sink += grid->query(r); }));
        asm volatile("" : : "g"(sink) : "memory");
    }
}

// What merging does to the whole view: vertices drawn, the time, and the pixels that differ.
void bench_merging(const Lines& l, Ours& ours)
{
    ZARN::Qt_widget& w = *ours.widget;
    show_view(w, l, views[0]);
    const QImage exact = picture(w);
    const std::size_t exact_vertices = ours.scene->drawn_vertices();
    ours.scene->set_merging(true);
    const QImage merged = picture(w);
    record_beside_floor("scene_merged_redraw/all/" + l.name, "scene redraw, merged, all visible, " + l.name,
                        [&] { redraw_until_shown(w); });
    note_value("vertices drawn merged / exact, all visible, " + l.name,
               double(ours.scene->drawn_vertices()) / double(exact_vertices));
    ours.scene->set_merging(false);
    std::size_t lit = 0, differ = 0;
    for (int y = 0; y < exact.height(); ++y)
        for (int x = 0; x < exact.width(); ++x) {
            const QRgb a = exact.pixel(x, y), b = merged.pixel(x, y);
            lit += a != qRgb(255, 255, 255) || b != qRgb(255, 255, 255);
            differ += a != b;
        }
    note_value("pixels differing merged / lit, all visible, " + l.name, lit ? double(differ) / double(lit) : 0);
}

void bench_ours(const Lines& l)
{
    const std::string& n = l.name;
    // The build: the lines into an empty scene, indexed, without drawing (the widget is not shown yet).
    {
        ZARN::Qt_widget_scene s(nullptr, "build");
        record("scene_build/" + n, "scene build (add every line in a bulk, index), " + n,
               time_few([&] { fill_scene(s, l); }, settings.quick ? 1 : 3));
        note_value("scene bytes a vertex with the index, " + n, double(s.bytes()) / double(l.vertices.size()));
    }
    Ours ours(l);
    ZARN::Qt_widget& w = *ours.widget;
    for (const View& v : views) {
        show_view(w, l, v);
        record_beside_floor(std::string("scene_redraw/") + v.name + "/" + n,
                            std::string("scene redraw, ") + v.name + ", " + n, [&] { redraw_until_shown(w); });
    }
    show_view(w, l, views[1]);
    bool in = false;
    record_beside_floor("scene_wheel_notch/1pct/" + n, "scene wheel notch, 1% visible, " + n, [&] {
        in = !in;
        wheel_notch(&w, at(400, 400), in);
    });
    show_view(w, l, views[1]);
    ours.toolbar->findChild<QToolButton*>(QStringLiteral("handtool"))->click();
    send_mouse(&w, QEvent::MouseButtonPress, at(400, 400), Qt::LeftButton, Qt::LeftButton);
    bool flip = false;
    record_beside_floor("scene_live_pan_move/1pct/" + n, "scene live pan move, 1% visible, " + n, [&] {
        flip = !flip;
        drag_move(&w, flip ? at(520, 470) : at(520, 470) + QPoint(1, 1));
    });
    send_mouse(&w, QEvent::MouseButtonRelease, at(520, 470), Qt::LeftButton, Qt::NoButton);
    ours.toolbar->findChild<QToolButton*>(QStringLiteral("nolayer"))->click();

    // A pick over the whole view, where the most items meet a pixel's surroundings, at the pixels of
    // vertices spread over the lines, so that each pick lands on the data.
    show_view(w, l, views[0]);
    std::vector<QPoint> targets;
    for (std::size_t i = 0; i < l.vertices.size(); i += l.vertices.size() / 997 + 1)
        targets.emplace_back(w.x_pixel(l.vertices[i].x()), w.y_pixel(l.vertices[i].y()));
    std::size_t k = 0;
    std::size_t sink = 0;
    record("scene_pick/" + n, "scene pick (nearest within 3 pixels) at a vertex, all visible, " + n, measure([&] {
               k = (k + 1) % targets.size();
               sink += ours.scene->nearest(targets[k], 3).item;
           }));
    asm volatile("" : : "g"(sink) : "memory");

    bench_index_choice(l, *ours.scene);
    // Random segments have no vertex to merge.
    if (l.starts.size() < l.vertices.size() / 2)
        bench_merging(l, ours);
}

// Every line drawn through the operators' painter on each redraw, with no index: what the scene saves.
void bench_naive(const Lines& l)
{
    ZARN::Qt_widget w(nullptr, "naive");
    w.setFixedSize(win_w, win_h);
    w.setLineWidth(1);
    QObject::connect(&w, &ZARN::Qt_widget::custom_redraw, &w, [&] {
        ZARN::World_painter p(w);
        for (std::size_t k = 0; k < l.starts.size(); ++k)
            p.draw_polyline(l.vertices.data() + l.starts[k], qsizetype(l.end(k) - l.starts[k]));
    });
    show_peer(w);
    show_view(w, l, views[0]);
    record_beside_floor("naive_redraw/" + l.name, "naive redraw (every line through the operators), all, " + l.name,
                        [&] { redraw_until_shown(w); });
}

// Ten million items took QGraphicsView's process past the machine's memory (killed, with 24 GB shared by
// the run's other windows): larger scenes are said in the table instead.
constexpr std::size_t qgv_most_items = 2000000;

void bench_qgv(const Lines& l)
{
    if (l.starts.size() > qgv_most_items) {
        note_value("QGraphicsView not run: items (more than it holds in memory here), " + l.name,
                   double(l.starts.size()));
        return;
    }
    QGraphicsScene gs;
    QPen pen(QBrush(Qt::black), 1, Qt::SolidLine);
    pen.setCosmetic(true);
    for (std::size_t k = 0; k < l.starts.size(); ++k) {
        const QPointF* v = l.vertices.data() + l.starts[k];
        const std::size_t n = l.end(k) - l.starts[k];
        QAbstractGraphicsShapeItem* shape = nullptr;
        if (n == 2) {
            auto* item = new QGraphicsLineItem(QLineF(v[0], v[1]));
            item->setPen(pen);
            gs.addItem(item);
            continue;
        }
        QPainterPath path(v[0]);
        for (std::size_t i = 1; i < n; ++i)
            path.lineTo(v[i]);
        shape = new QGraphicsPathItem(path);
        shape->setPen(pen);
        gs.addItem(shape);
    }
    QGraphicsView view(&gs);
    set_up_view(view);
    QWidget* vp = view.viewport();
    for (const View& v : views) {
        const QRectF r = view_window(l, v);
        const double scale = win_w / r.width();
        view.setTransform(QTransform(scale, 0, 0, -scale, 0, 0));
        view.centerOn(r.center());
        QCoreApplication::processEvents();
        const auto repaint = [&] {
            vp->repaint();
            until_shown();
        };
        // A redraw of many seconds would take the run's hours: said in the table instead.
        const Figure once = time_few(repaint, 1);
        if (once.median > 5e6) {
            note_value(std::string("QGraphicsView redraw, seconds, once (too slow to repeat), ") + v.name + ", " +
                           l.name,
                       once.median / 1e6);
            continue;
        }
        record_beside_floor(std::string("qgv_scene_redraw/") + v.name + "/" + l.name,
                            std::string("QGraphicsView redraw, ") + v.name + ", " + l.name, repaint);
    }
}

void bench_qcp(const Lines& l)
{
    QVector<QCPCurveData> points;
    points.reserve(qsizetype(l.vertices.size() + l.starts.size()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < l.starts.size(); ++k) {
        for (std::size_t i = l.starts[k]; i < l.end(k); ++i)
            points.append(QCPCurveData(points.size(), l.vertices[i].x(), l.vertices[i].y()));
        points.append(QCPCurveData(points.size(), nan, nan));
    }
    QCustomPlot plot;
    set_up_plot(plot, points);
    show_peer(plot);
    const auto put = [&](const View& v) {
        const QRectF r = view_window(l, v);
        plot.xAxis->setRange(r.left(), r.right());
        plot.yAxis->setRange(r.top(), r.bottom());
    };
    for (const View& v : views) {
        put(v);
        record_beside_floor(std::string("qcp_scene_redraw/") + v.name + "/" + l.name,
                            std::string("QCustomPlot replot, ") + v.name + ", " + l.name, [&] {
                                plot.replot();
                                until_shown();
                            });
    }
    put(views[1]);
    plot.setInteractions(QCP::iRangeZoom);
    bool in = false;
    record_beside_floor("qcp_scene_wheel_notch/1pct/" + l.name, "QCustomPlot wheel notch, 1% visible, " + l.name, [&] {
        in = !in;
        wheel_notch(&plot, at(400, 400), in);
    });
}

void bench_lines(const Lines& l)
{
    if (l.vertices.empty()) {
        std::fprintf(stderr, "zarn-bench: no %s (gmt and its GSHHG package missing?): skipped\n", l.name.c_str());
        return;
    }
    bench_ours(l);
    bench_naive(l);
    bench_qgv(l);
    bench_qcp(l);
}

std::vector<std::string> scene_names;

} // namespace

void bench_scene(const std::vector<int>& sizes)
{
    for (int n : sizes) {
        scene_names.push_back(std::to_string(n));
        bench_lines(segments(n));
    }
    // The shorelines only in a full run: the quick one stays within CI's minutes.
    if (settings.quick)
        return;
    for (const char* res : {"h", "f"}) {
        Lines l = shorelines(res);
        if (!l.vertices.empty())
            scene_names.push_back(l.name);
        bench_lines(l);
    }
}

QString scene_table(const std::vector<int>& sizes)
{
    QString out;
    QTextStream s(&out);
    const auto over_floor = [](const std::string& key) { return med(key) / floor_med(key); };
    s << "\n| Scene ratio | Target |";
    for (const std::string& n : scene_names)
        s << " " << n.c_str() << " |";
    s << "\n|---|---|";
    for (std::size_t i = 0; i < scene_names.size(); ++i)
        s << "---:|";
    s << "\n";
    const auto row = [&](const std::string& name, const char* target,
                         const std::function<double(const std::string&)>& f) {
        s << "| " << name.c_str() << " | " << target << " |";
        for (const std::string& n : scene_names) {
            const double v = f(n);
            char buf[32];
            std::snprintf(buf, sizeof buf,
                          v >= 100        ? "%.0f"
                              : v >= 10   ? "%.1f"
                              : v >= 1    ? "%.2f"
                              : v >= 0.01 ? "%.3f"
                                          : "%.2g",
                          v);
            s << " " << (std::isfinite(v) && v > 0 ? buf : "") << " |";
        }
        s << "\n";
    };
    for (const View& v : views) {
        const std::string view = v.name;
        const bool all = view == "all";
        row("QCP / ours, " + view + ", each over its floor", all ? "≥ 2" : "", [&](const std::string& n) {
            return over_floor("qcp_scene_redraw/" + view + "/" + n) / over_floor("scene_redraw/" + view + "/" + n);
        });
        row("QGV / ours, " + view + ", each over its floor", all ? "≥ 2" : "≥ 3", [&](const std::string& n) {
            return over_floor("qgv_scene_redraw/" + view + "/" + n) / over_floor("scene_redraw/" + view + "/" + n);
        });
        if (!all) {
            row("ours / blit floor beside, " + view, "≤ 1.5",
                [&](const std::string& n) { return over_floor("scene_redraw/" + view + "/" + n); });
            const std::string base = std::to_string(sizes.size() > 1 ? sizes[1] : sizes.front());
            row("ours at N / at N=" + base + ", " + view + ", each over its floor", "≤ 1.2", [&](const std::string& n) {
                return n.rfind("gshhg", 0) == 0
                    ? 0
                    : over_floor("scene_redraw/" + view + "/" + n) / over_floor("scene_redraw/" + view + "/" + base);
            });
        }
    }
    row("scene_build / naive_redraw", "≤ 2",
        [&](const std::string& n) { return med("scene_build/" + n) / med("naive_redraw/" + n); });
    row("scene_pick / scene_redraw (all)", "≤ 0.01",
        [&](const std::string& n) { return med("scene_pick/" + n) / med("scene_redraw/all/" + n); });
    row("QCP / ours, wheel notch at 1%, each over its floor", "", [&](const std::string& n) {
        return over_floor("qcp_scene_wheel_notch/1pct/" + n) / over_floor("scene_wheel_notch/1pct/" + n);
    });
    row("live pan move at 1% / blit floor beside", "",
        [&](const std::string& n) { return over_floor("scene_live_pan_move/1pct/" + n); });
    if (!notes.empty()) {
        s << "\n| Scene measurement | Value |\n|---|---:|\n";
        for (const auto& [label, value] : notes) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.4g", value);
            s << "| " << label.c_str() << " | " << buf << " |\n";
        }
    }
    return out;
}

} // namespace zarn_bench
