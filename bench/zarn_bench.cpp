// SPDX-License-Identifier: LGPL-3.0-or-later
// zarn-bench: what navigation costs on the drawing widget, next to the physical floor (copying and drawing
// pixels) and to QGraphicsView and QCustomPlot holding the same scene. Every figure is the median of many
// timed repetitions after a warm-up, with the inter-quartile range beside it; the ratios that matter are
// taken within one run, so that they compare like with like on whatever machine runs it.

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_OpenGL.h>
#include <ZARN/IO/Qt_widget_geometry.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include "bench_harness.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMainWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextStream>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

namespace zarn_bench {

using Clock = std::chrono::steady_clock;

// The drawing's size in pixels (--window WxH). The drags' positions are written for 800x800 and scaled.
int win_w = 800, win_h = 800;

QPoint at(int x, int y)
{
    return {x * win_w / 800, y * win_h / 800};
}

Settings settings;

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double pos = q * (v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - lo);
}

Figure summary(const std::vector<double>& samples)
{
    return {quantile(samples, 0.5), quantile(samples, 0.25), quantile(samples, 0.75), int(samples.size())};
}

// Runs \a op a few times untimed, then as often as the budget allows (within the repetition bounds);
// \a per_call divides each sample when one call of \a op does that many operations. With \a beside, that
// runs before each call of \a op, timed on its own into \a beside_figure: the two see the same moments of
// a machine whose speed drifts, so that their ratio holds where each figure alone would not.
Figure measure(const std::function<void()>& op, int per_call, const std::function<void()>& beside,
               Figure* beside_figure)
{
    // Two warm-up calls are enough for an operation that takes a tenth of a second (caches and lazily
    // built indexes are warm after one); quick ones get more.
    int warmup = 0;
    const auto w0 = Clock::now();
    double warm_s = 0;
    do {
        if (beside)
            beside();
        op();
        ++warmup;
        warm_s = std::chrono::duration<double>(Clock::now() - w0).count() / warmup;
    } while (warmup < (settings.quick ? 2 : 5) && (warmup < 2 || warm_s < 0.1));
    int reps = warm_s > 0 ? static_cast<int>(settings.budget_s / warm_s) : settings.max_reps;
    reps = std::clamp(reps, settings.min_reps, settings.max_reps);
    std::vector<double> samples, beside_samples;
    samples.reserve(reps);
    beside_samples.reserve(beside ? reps : 0);
    for (int i = 0; i < reps; ++i) {
        if (beside) {
            const auto t0 = Clock::now();
            beside();
            beside_samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
        const auto t0 = Clock::now();
        op();
        const auto t1 = Clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / per_call);
    }
    if (beside_figure)
        *beside_figure = summary(beside_samples);
    return summary(samples);
}

std::vector<Segment> make_scene(int n)
{
    std::mt19937 gen(20261220u + static_cast<unsigned>(n));
    std::uniform_real_distribution<double> pos(0, 1000), d(-5, 5);
    std::vector<Segment> s(n);
    for (Segment& g : s) {
        g.x0 = pos(gen);
        g.y0 = pos(gen);
        g.x1 = g.x0 + d(gen);
        g.y1 = g.y0 + d(gen);
    }
    return s;
}

// The host's drawing, shared by the widget and by the raw floor so that both do the same work per line.
void draw_scene(QPainter& p, const ZARN::Qt_widget& w, const std::vector<Segment>& scene)
{
    for (const Segment& g : scene)
        p.drawLine(w.x_pixel(g.x0), w.y_pixel(g.y0), w.x_pixel(g.x1), w.y_pixel(g.y1));
}

// The raw drawing floor: the scene drawn with \a pen straight into \a target, cleared first as the widget
// clears its pixmap.
void raw_draw(QPixmap& target, const QPen& pen, const ZARN::Qt_widget& geometry, const std::vector<Segment>& scene)
{
    target.fill(Qt::white);
    QPainter p(&target);
    p.setPen(pen);
    draw_scene(p, geometry, scene);
}

// The blit floor: a widget that only puts a finished pixmap on screen.
class Blit_widget : public QWidget
{
public:
    // Opaque like the drawing widget, so that Qt does not clear the area before the copy covers it.
    explicit Blit_widget(const QPixmap& p) : pixmap(p)
    {
        setFixedSize(win_w, win_h);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter screen(this);
        screen.drawPixmap(0, 0, pixmap);
    }

private:
    QPixmap pixmap;
};

// Exposes the trackball step the way a drag performs it: the new rotation composed onto the stored one.
class Trackball : public ZARN::Qt_widget_OpenGL
{
public:
    Trackball() : Qt_widget_OpenGL(800, 800, 1.0) {}
    void step(double ox, double oy, double nx, double ny)
    {
        rotation = virtual_sphere_transformation(ox, oy, nx, ny) * rotation;
    }
    double probe() const { return rotation.cartesian(0, 0); }
};

void send_mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    const QPointF local(pos);
    QMouseEvent e(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

// Waits until the X server has done all that was asked of it, the copies of pixels to the screen included.
// A repaint returns once its pixels are sent, not shown: without this wait the server's part of one
// figure would land in whichever figure is measured next.
void until_shown()
{
    QGuiApplication::sync();
}

// One move of a drag, until the picture is on the screen: the event, then whatever paint it posted.
void drag_move(QWidget* target, QPoint pos)
{
    send_mouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    until_shown();
}

struct Row
{
    std::string key;   // JSON key, empty for rows only in the table
    std::string label; // table text
    Figure f;
    double floor = 0; // median of the floor measured beside it, 0 if it was not
};

std::vector<Row> rows;
std::map<std::string, double> medians, floors_beside;

void record(const std::string& key, const std::string& label, const Figure& f, const Figure& floor)
{
    rows.push_back({key, label, f, floor.median});
    if (!key.empty()) {
        medians[key] = f.median;
        floors_beside[key] = floor.median;
    }
    std::fprintf(stderr, "%-28s %12.3f us  (IQR %.3f .. %.3f, %d reps)", (key.empty() ? label : key).c_str(), f.median,
                 f.q1, f.q3, f.reps);
    if (floor.reps > 0)
        std::fprintf(stderr, "  floor beside %.3f us", floor.median);
    std::fputc('\n', stderr);
}

double med(const std::string& key)
{
    const auto it = medians.find(key);
    return it == medians.end() ? 0 : it->second;
}

double floor_med(const std::string& key)
{
    const auto it = floors_beside.find(key);
    return it == floors_beside.end() ? 0 : it->second;
}

void show_peer(QWidget& w)
{
    w.move(0, 0);
    w.show();
    wait_exposed(&w);
}

void set_up_view(QGraphicsView& view)
{
    view.setFixedSize(win_w + 2 * view.frameWidth(), win_h + 2 * view.frameWidth());
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    show_peer(view);
}

void set_up_plot(QCustomPlot& plot, const QVector<QCPCurveData>& points)
{
    plot.setFixedSize(win_w, win_h);
    plot.setNotAntialiasedElements(QCP::aeAll);
    plot.setPlottingHint(QCP::phFastPolylines, true);
    plot.setPlottingHint(QCP::phImmediateRefresh, true);
    auto* curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->data()->set(points, true);
    curve->setPen(QPen(Qt::black, 1));
}

void wait_exposed(QWidget* w)
{
    for (int i = 0; i < 200 && !w->windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// The drawing widget equipped as a host equips it, showing scene \a scene.
struct Host
{
    explicit Host(const std::vector<Segment>& scene)
    {
        window = std::make_unique<QMainWindow>();
        widget = new ZARN::Qt_widget(window.get(), "bench widget");
        widget->setFixedSize(win_w, win_h);
        // The 1-px black pen every peer draws with, not the widget's default of 2 px.
        widget->setLineWidth(1);
        window->setCentralWidget(widget);
        toolbar = new ZARN::Qt_widget_standard_toolbar(widget, window.get(), "bench toolbar");
        // The wheel zooms whatever tool is on, as in the demo's sketchpad.
        wheel = new ZARN::Qt_widget_wheel_zoom(window.get(), "bench wheel zoom");
        widget->attach_navigation(wheel);
        QObject::connect(widget, &ZARN::Qt_widget::custom_redraw,
                         [this, &scene] { draw_scene(widget->get_painter(), *widget, scene); });
        widget->set_window(0, 1000, 0, 1000);
        // At the top left, clear of the floor's window at the right: a covered part of a window costs
        // the X server nothing to show.
        window->move(0, 0);
        window->show();
        wait_exposed(window.get());
        widget->redraw();
    }
    void click_tool(const char* name) { toolbar->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }
    // Runs \a op with the toolbar's mouse-coordinate readout switched off: what a move costs without the
    // status-bar message that the readout shows at each one.
    template <class Op>
    void without_readout(Op&& op)
    {
        auto* readout = toolbar->findChild<ZARN::Qt_widget_layer*>(QStringLiteral("showcoordlayer"));
        readout->deactivate();
        op();
        readout->activate();
    }

    std::unique_ptr<QMainWindow> window;
    ZARN::Qt_widget* widget;
    ZARN::Qt_widget_standard_toolbar* toolbar;
    ZARN::Qt_widget_wheel_zoom* wheel;
};

// The blit floor's widget, shown beside the drawing widget for the whole run, so that the floor can be
// measured next to each figure it bounds.
Blit_widget* floor_widget = nullptr;

void blit_once()
{
    floor_widget->repaint();
    until_shown();
}

Figure measure_blit()
{
    return measure(blit_once);
}

// A hidden widget that gives draw_scene() the conversion of a host's widget zoomed by two, and the raw
// drawing floor of its redraw: the same scene, pen and pixel count, then the blit.
struct Redraw_floor
{
    explicit Redraw_floor(const std::vector<Segment>& s) : scene(s), target(win_w, win_h)
    {
        geometry.setFixedSize(win_w, win_h);
        geometry.show();
        wait_exposed(&geometry);
        geometry.set_window(0, 1000, 0, 1000);
        geometry.zoom(2);
        geometry.hide();
        // The pen of the host's widget, so that the floor draws the very pixels the widget draws.
        geometry.setLineWidth(1);
        pen = geometry.get_painter().pen();
    }
    void draw() { raw_draw(target, pen, geometry, scene); }
    void operator()()
    {
        draw();
        blit_once();
    }

    const std::vector<Segment>& scene;
    ZARN::Qt_widget geometry{nullptr, "geometry"};
    QPixmap target;
    QPen pen;
};

std::string window_text()
{
    return std::to_string(win_w) + "x" + std::to_string(win_h);
}

void bench_floors(const std::vector<int>& sizes)
{
    QPixmap pixmap(win_w, win_h);
    pixmap.fill(Qt::white);
    {
        QImage src = pixmap.toImage(), dst = src.copy();
        const std::size_t bytes = src.sizeInBytes();
        uchar* d = dst.bits();
        const uchar* s = src.constBits();
        record("floor_memcpy", "floor: memcpy of the " + window_text() + " pixmap's bytes", measure([&] {
                   std::memcpy(d, s, bytes);
                   asm volatile("" : : "r"(d) : "memory");
               }));
    }
    record("floor_blit", "floor: repaint() of a widget drawing a pre-drawn pixmap", measure_blit());
    for (int n : sizes) {
        const std::vector<Segment> scene = make_scene(n);
        Redraw_floor floor(scene);
        record("floor_draw/" + std::to_string(n), "floor: raw QPainter drawing, N=" + std::to_string(n),
               measure([&] { floor.draw(); }));
    }
}

// N segments, and N points as discs, drawn through the widget's world-geometry operators and through a host's
// raw QPainter calls at the same pixel coordinates, mapped in double: each into its pixmap, cleared first,
// with the same 1-px black pen. First with the whole scene in the window, then zoomed by 10, so that 1% of
// it is visible: raw drawing hands every item to Qt's clipping, the operators clip in double first.
void bench_world_drawing(const std::vector<int>& sizes)
{
    // Shown, since a hidden widget defers its scales, and locked throughout, so that nothing is copied to
    // the screen: both contenders only draw into a pixmap.
    ZARN::Qt_widget w(nullptr, "world drawing");
    w.setFixedSize(win_w, win_h);
    w.show();
    wait_exposed(&w);
    w.lock();
    w.setLineWidth(1);
    QPixmap raw_target(win_w, win_h);
    QPainter raw(&raw_target);
    raw.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine));
    raw.setBrush(Qt::black);
    const double r = w.pointSize();

    for (int n : sizes) {
        const std::string ns = std::to_string(n);
        std::vector<QLineF> lines;
        std::vector<QPointF> points;
        for (const Segment& g : make_scene(n)) {
            lines.emplace_back(g.x0, g.y0, g.x1, g.y1);
            points.emplace_back(g.x0, g.y0);
        }
        for (const bool zoomed : {false, true}) {
            w.set_window(0, 1000, 0, 1000);
            if (zoomed)
                w.zoom(10);
            const ZARN::World_mapping m(w);
            const std::string suffix = (zoomed ? "_zoomed/" : "/") + ns;
            const std::string view = zoomed ? ", 1% visible, N=" + ns : ", N=" + ns;
            const auto world = [&](const auto& items) {
                w.clear();
                w << items;
            };
            const auto raw_fill = [&] { raw.fillRect(raw_target.rect(), Qt::white); };
            const auto raw_lines = [&] {
                raw_fill();
                for (const QLineF& l : lines)
                    raw.drawLine(QLineF(m(l.x1(), l.y1()), m(l.x2(), l.y2())));
            };
            const auto raw_discs = [&] {
                raw_fill();
                for (const QPointF& q : points)
                    raw.drawEllipse(m(q.x(), q.y()), r, r);
            };
            // The two contenders take turns, so that their ratio holds on a machine whose speed drifts.
            const auto record_pair = [&](const std::string& what, const std::function<void()>& ours,
                                         const std::function<void()>& theirs) {
                Figure raw_figure;
                const Figure f = measure(ours, 1, theirs, &raw_figure);
                record("world_" + what + suffix, what + " through the operators" + view, f);
                record("raw_" + what + suffix, what + " through raw QPainter calls" + view, raw_figure);
            };
            record_pair(
                "segments", [&] { world(lines); }, raw_lines);
            record_pair(
                "points", [&] { world(points); }, raw_discs);
        }
    }
    w.unlock();
}

// A wheel notch at \a pos, away from the user or towards, until the picture is on the screen.
void wheel_notch(QWidget* target, QPoint pos, bool in)
{
    const QPointF local(pos);
    QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, in ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &e);
    QCoreApplication::processEvents();
    until_shown();
}

// The corner of a zoom rectangle moves one pixel further at each move, so the band grows as a user drags
// it, starting again every 200 moves.
struct Growing_band
{
    QPoint next()
    {
        const int d = step++ % 200;
        return at(600, 620) + QPoint(d, d);
    }
    int step = 0;
};

void bench_widget(int n)
{
    const std::vector<Segment> scene = make_scene(n);
    const std::string ns = std::to_string(n);
    Host host(scene);
    ZARN::Qt_widget* w = host.widget;
    w->zoom(2);
    // Its floor is the raw drawing of the scene and the blit, one after the other.
    Redraw_floor redraw_floor(scene);
    record_beside_floor(
        "redraw/" + ns, "redraw() after a zoom, N=" + ns,
        [&] {
            w->redraw();
            until_shown();
        },
        std::ref(redraw_floor));
    bool in = false;
    record_beside_floor(
        "wheel_notch/" + ns, "wheel notch, zooming about the pointer, N=" + ns,
        [&] {
            in = !in;
            wheel_notch(w, at(400, 400), in);
        },
        std::ref(redraw_floor));

    host.click_tool("focus on region");
    send_mouse(w, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton, Qt::LeftButton);
    Growing_band band;
    const auto zoomrect_move = [&] { drag_move(w, band.next()); };
    record_beside_floor("zoomrect_move/" + ns, "zoom-rectangle move, N=" + ns, zoomrect_move);
    host.without_readout([&] {
        record_beside_floor("zoomrect_move_noreadout/" + ns,
                            "zoom-rectangle move without the coordinate readout, N=" + ns, zoomrect_move);
    });
    // The release zooms onto the box, untimed; the pan starts again from the whole scene.
    send_mouse(w, QEvent::MouseButtonRelease, band.next(), Qt::LeftButton, Qt::NoButton);
    w->set_window(0, 1000, 0, 1000);

    host.click_tool("handtool");
    send_mouse(w, QEvent::MouseButtonPress, at(400, 400), Qt::LeftButton, Qt::LeftButton);
    bool flip = false;
    const auto pan_move = [&] {
        flip = !flip;
        drag_move(w, flip ? at(520, 470) : at(520, 470) + QPoint(1, 1));
    };
    record_beside_floor("pan_move/" + ns, "pan move, N=" + ns, pan_move);
    host.without_readout([&] {
        record_beside_floor("pan_move_noreadout/" + ns, "pan move without the coordinate readout, N=" + ns, pan_move);
    });
    send_mouse(w, QEvent::MouseButtonRelease, at(400, 400), Qt::LeftButton, Qt::NoButton);

    // Live panning: each move copies the picture drawn before the drag, shifted, and shows it; the scene
    // is not drawn, so the move should cost one blit whatever N.
    host.toolbar->set_live_panning(true);
    send_mouse(w, QEvent::MouseButtonPress, at(400, 400), Qt::LeftButton, Qt::LeftButton);
    record_beside_floor("live_pan_move/" + ns, "live pan move, N=" + ns, pan_move);
    send_mouse(w, QEvent::MouseButtonRelease, at(400, 400), Qt::LeftButton, Qt::NoButton);
    host.toolbar->set_live_panning(false);
    host.click_tool("nolayer");
}

// What the toolbar's mouse-coordinate readout adds to every move under the toolbar: one new message in
// the main window's status bar, painted.
void bench_readout()
{
    const std::vector<Segment> scene = make_scene(1000);
    Host host(scene);
    QStatusBar* bar = host.window->statusBar();
    int i = 0;
    record_beside_floor("", "status-bar message of the coordinate readout, alone", [&] {
        ++i;
        bar->showMessage(QString::asprintf("x=%.6f y=%.6f", 0.001 * (i % 1000), 0.002 * i));
        QCoreApplication::processEvents();
        until_shown();
    });
}

void bench_qgv(int n)
{
    const std::vector<Segment> scene = make_scene(n);
    const std::string ns = std::to_string(n);
    QGraphicsScene gs(0, 0, win_w, win_h);
    const double kx = win_w / 1000.0, ky = win_h / 1000.0;
    // The pen a QGraphicsView user picks for speed: one pixel wide at every zoom.
    QPen pen(QBrush(Qt::black), 1, Qt::SolidLine);
    pen.setCosmetic(true);
    for (const Segment& g : scene) {
        auto* item = new QGraphicsLineItem(g.x0 * kx, (1000 - g.y0) * ky, g.x1 * kx, (1000 - g.y1) * ky);
        item->setPen(pen);
        gs.addItem(item);
    }
    QGraphicsView view(&gs);
    set_up_view(view);
    QWidget* vp = view.viewport();
    Redraw_floor redraw_floor(scene);

    // The same redraw as the widget's: the view zoomed by two, the whole viewport painted.
    view.setTransform(QTransform::fromScale(2, 2));
    record_beside_floor(
        "qgv_redraw/" + ns, "QGraphicsView redraw after a zoom, N=" + ns,
        [&] {
            vp->repaint();
            until_shown();
        },
        std::ref(redraw_floor));
    view.setTransform(QTransform());
    QCoreApplication::processEvents();

    view.setDragMode(QGraphicsView::RubberBandDrag);
    send_mouse(vp, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton, Qt::LeftButton);
    Growing_band band;
    record_beside_floor("qgv_rubberband_move/" + ns, "QGraphicsView RubberBandDrag move, N=" + ns,
                        [&] { drag_move(vp, band.next()); });
    send_mouse(vp, QEvent::MouseButtonRelease, band.next(), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();

    // Panning needs somewhere to go: zoomed by two, the scene is twice the viewport.
    view.setTransform(QTransform::fromScale(2, 2));
    view.centerOn(win_w / 2.0, win_h / 2.0);
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    QCoreApplication::processEvents();
    if (view.horizontalScrollBar()->maximum() == 0)
        std::fprintf(stderr, "zarn-bench: the view has nowhere to pan; qgv_pan_move measures nothing\n");
    send_mouse(vp, QEvent::MouseButtonPress, at(400, 400), Qt::LeftButton, Qt::LeftButton);
    const int scrolled_from = view.horizontalScrollBar()->value();
    bool flip = false;
    record_beside_floor("qgv_pan_move/" + ns, "QGraphicsView ScrollHandDrag move, N=" + ns, [&] {
        flip = !flip;
        drag_move(vp, flip ? at(520, 470) : at(520, 470) + QPoint(1, 1));
    });
    if (view.horizontalScrollBar()->value() == scrolled_from)
        std::fprintf(stderr, "zarn-bench: the hand drag did not scroll the view\n");
    send_mouse(vp, QEvent::MouseButtonRelease, at(520, 470), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

// QCustomPlot 2.1 with the same scene as one curve, a NaN point ending each segment (a graph would sort
// the points by x, and one item a segment would make N objects), in its fast settings: nothing smoothed,
// fast polylines. Immediate refresh makes each replot reach the screen before the figure ends, as ours do.
void bench_qcp(int n)
{
    const std::vector<Segment> scene = make_scene(n);
    const std::string ns = std::to_string(n);
    QVector<QCPCurveData> points;
    points.reserve(3 * n);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Segment& g : scene) {
        const double t = points.size();
        points.append(QCPCurveData(t, g.x0, g.y0));
        points.append(QCPCurveData(t + 1, g.x1, g.y1));
        points.append(QCPCurveData(t + 2, nan, nan));
    }
    QCustomPlot plot;
    set_up_plot(plot, points);
    plot.xAxis->setRange(0, 1000);
    plot.yAxis->setRange(0, 1000);
    show_peer(plot);
    Redraw_floor redraw_floor(scene);

    // After a zoom by two about the centre, as the widget's redraw.
    plot.xAxis->setRange(250, 750);
    plot.yAxis->setRange(250, 750);
    record_beside_floor(
        "qcp_replot/" + ns, "QCustomPlot replot after a zoom, N=" + ns,
        [&] {
            plot.replot();
            until_shown();
        },
        std::ref(redraw_floor));
    plot.xAxis->setRange(0, 1000);
    plot.yAxis->setRange(0, 1000);
    plot.replot();

    plot.setInteractions(QCP::iRangeZoom);
    bool in = false;
    record_beside_floor(
        "qcp_wheel_notch/" + ns, "QCustomPlot wheel notch (iRangeZoom), N=" + ns,
        [&] {
            in = !in;
            wheel_notch(&plot, at(400, 400), in);
        },
        std::ref(redraw_floor));
    plot.xAxis->setRange(0, 1000);
    plot.yAxis->setRange(0, 1000);
    plot.replot();

    plot.setSelectionRectMode(QCP::srmZoom);
    send_mouse(&plot, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton, Qt::LeftButton);
    Growing_band band;
    record_beside_floor("qcp_zoomrect_move/" + ns, "QCustomPlot selection-rect zoom (srmZoom) move, N=" + ns,
                        [&] { drag_move(&plot, band.next()); });
    send_mouse(&plot, QEvent::MouseButtonRelease, band.next(), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    plot.xAxis->setRange(0, 1000);
    plot.yAxis->setRange(0, 1000);
    plot.replot();

    plot.setSelectionRectMode(QCP::srmNone);
    plot.setInteractions(QCP::iRangeDrag);
    send_mouse(&plot, QEvent::MouseButtonPress, at(400, 400), Qt::LeftButton, Qt::LeftButton);
    bool flip = false;
    record_beside_floor("qcp_pan_move/" + ns, "QCustomPlot range-drag (iRangeDrag) move, N=" + ns, [&] {
        flip = !flip;
        drag_move(&plot, flip ? at(520, 470) : at(520, 470) + QPoint(1, 1));
    });
    send_mouse(&plot, QEvent::MouseButtonRelease, at(520, 470), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void bench_routing()
{
    for (int count : {0, 10, 100}) {
        ZARN::Qt_widget w(nullptr, "routing");
        w.setFixedSize(win_w, win_h);
        // Button-less moves reach the widget only with tracking on, as under the toolbar's coordinates.
        w.setMouseTracking(true);
        std::vector<std::unique_ptr<ZARN::Qt_widget_layer>> layers;
        for (int i = 0; i < count; ++i) {
            layers.push_back(std::make_unique<ZARN::Qt_widget_layer>(nullptr, "layer"));
            w.attach(layers.back().get());
        }
        w.show();
        wait_exposed(&w);
        bool flip = false;
        record("route_move/" + std::to_string(count),
               "one mouse move through " + std::to_string(count) + " active layers", measure([&] {
                   flip = !flip;
                   send_mouse(&w, QEvent::MouseMove, flip ? QPoint(300, 300) : QPoint(301, 302), Qt::NoButton,
                              Qt::NoButton);
               }));
        for (auto& l : layers)
            w.detach(l.get());
    }
}

void bench_trackball()
{
    Trackball t;
    constexpr int batch = 1000;
    double a = 0.1;
    record("trackball_step", "trackball step (virtual sphere + composition)",
           measure(
               [&] {
                   for (int i = 0; i < batch; ++i) {
                       a = -a;
                       t.step(0.2, 0.1, 0.2 + a * 0.01, 0.1 - a * 0.02);
                   }
                   asm volatile("" : : "g"(t.probe()) : "memory");
               },
               batch));
}

// Large blocks come from mmap, outside the arena's count: both together are what the process holds.
std::size_t heap_in_use()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void bench_history()
{
    // The history listens to its widget; the widget need not be shown for save().
    ZARN::Qt_widget w(nullptr, "history");
    constexpr int batch = 100;
    for (int length : {1000, 100000}) {
        auto* h = new ZARN::Qt_widget_history(&w, "bench history");
        const std::size_t before = heap_in_use();
        for (int i = 0; i < length; ++i)
            h->save();
        const std::size_t after = heap_in_use();
        if (length == 100000)
            rows.push_back({"",
                            "history: heap bytes per entry (sizeof History_atom " +
                                std::to_string(sizeof(ZARN::History_atom)) + ")",
                            {double(after - before) / length, 0, 0, 1}});
        // Each sample appends a batch, so the length grows a little while it is measured.
        Figure f = measure(
            [&] {
                for (int i = 0; i < batch; ++i)
                    h->save();
            },
            batch);
        record(length == 100000 ? "history_save" : "",
               "history save() with " + std::to_string(length) + " entries recorded", f);
        delete h;
    }
}

std::string fmt(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : v >= 1 ? "%.2f" : "%.3f", v);
    return buf;
}

QString table(const std::vector<int>& sizes)
{
    QString out;
    QTextStream s(&out);
    s << "| Measurement | Key | Median (µs) | IQR (µs) | Reps | Floor beside (µs) |\n"
         "|---|---|---:|---|---:|---:|\n";
    for (const Row& r : rows) {
        if (r.key.empty() && r.f.q3 == 0)
            s << "| " << r.label.c_str() << " | | " << fmt(r.f.median).c_str() << " bytes | | | |\n";
        else
            s << "| " << r.label.c_str() << " | " << (r.key.empty() ? "" : "`" + r.key + "`").c_str() << " | "
              << fmt(r.f.median).c_str() << " | " << fmt(r.f.q1).c_str() << " .. " << fmt(r.f.q3).c_str() << " | "
              << r.f.reps << " | " << (r.floor > 0 ? fmt(r.floor) : std::string()).c_str() << " |\n";
    }
    // Each ratio to the floor takes the floor measured beside its figure.
    const auto floor = [](const std::string& key) {
        const auto it = floors_beside.find(key);
        return it == floors_beside.end() || it->second == 0 ? med("floor_blit") : it->second;
    };
    s << "\n| Ratio | Target |";
    for (int n : sizes)
        s << " N=" << n << " |";
    s << "\n|---|---|";
    for (std::size_t i = 0; i < sizes.size(); ++i)
        s << "---:|";
    s << "\n";
    const auto to_floor = [&](const std::string& key) { return med(key) / floor(key); };
    const auto ratio_row = [&](const char* name, const char* target,
                               const std::function<double(const std::string&)>& f) {
        s << "| " << name << " | " << target << " |";
        for (int n : sizes)
            s << " " << fmt(f(std::to_string(n))).c_str() << " |";
        s << "\n";
    };
    // The targets depend on the window: at 4K a full copy costs ten times more than an outline's strips.
    const bool large = win_w * win_h > 2 * 800 * 800;
    ratio_row("zoomrect_move / floor beside", large ? "≤ 0.08" : "≤ 0.50",
              [&](const std::string& n) { return to_floor("zoomrect_move/" + n); });
    ratio_row("pan_move / floor beside", large ? "≤ 0.15" : "≤ 0.75",
              [&](const std::string& n) { return to_floor("pan_move/" + n); });
    const std::string first = std::to_string(sizes.front());
    // Flatness in N, each move taken relative to the floor beside it, so that the machine's drift between
    // the scenes, minutes apart, does not count as growth.
    ratio_row("zoomrect_move at N / at smallest N, each over its floor", "≤ 1.2", [&](const std::string& n) {
        return to_floor("zoomrect_move/" + n) / to_floor("zoomrect_move/" + first);
    });
    ratio_row("pan_move at N / at smallest N, each over its floor", "≤ 1.2",
              [&](const std::string& n) { return to_floor("pan_move/" + n) / to_floor("pan_move/" + first); });
    ratio_row("live_pan_move / floor beside", "≤ 1.2",
              [&](const std::string& n) { return med("live_pan_move/" + n) / floor("live_pan_move/" + n); });
    ratio_row("live_pan_move at N / at smallest N, each over its floor", "≤ 1.2", [&](const std::string& n) {
        return to_floor("live_pan_move/" + n) / to_floor("live_pan_move/" + first);
    });
    ratio_row("zoomrect_move / without the readout, each over its floor", "≤ 1.10", [&](const std::string& n) {
        return to_floor("zoomrect_move/" + n) / to_floor("zoomrect_move_noreadout/" + n);
    });
    ratio_row("pan_move / without the readout, each over its floor", "≤ 1.10",
              [&](const std::string& n) { return to_floor("pan_move/" + n) / to_floor("pan_move_noreadout/" + n); });
    ratio_row("redraw / (raw draw + blit) beside", "≤ 1.05",
              [&](const std::string& n) { return to_floor("redraw/" + n); });
    for (const char* what : {"segments", "points"})
        for (const char* view : {"", "_zoomed"}) {
            const std::string name = std::string("world_") + what + view + " / raw_" + what + view;
            ratio_row(name.c_str(), *view ? "< 1" : "≤ 1.10", [&, what, view](const std::string& n) {
                return med(std::string("world_") + what + view + "/" + n) /
                    med(std::string("raw_") + what + view + "/" + n);
            });
        }
    // A peer's figure against ours, each over the floor measured beside it.
    const std::pair<const char*, const char*> peers[] = {
        {"qgv_redraw", "redraw"},    {"qgv_rubberband_move", "zoomrect_move"}, {"qgv_pan_move", "pan_move"},
        {"qcp_replot", "redraw"},    {"qcp_wheel_notch", "wheel_notch"},       {"qcp_zoomrect_move", "zoomrect_move"},
        {"qcp_pan_move", "pan_move"}};
    for (const auto& [peer, ours] : peers) {
        const std::string name = std::string(peer) + " / " + ours + ", each over its floor";
        ratio_row(name.c_str(), "≥ 1.5", [&, peer = std::string(peer), ours = std::string(ours)](const std::string& n) {
            return to_floor(peer + "/" + n) / to_floor(ours + "/" + n);
        });
    }
    s << "\n| Other target | Value | Target |\n|---|---:|---|\n";
    s << "| route_move/100 − route_move/0 | " << fmt(med("route_move/100") - med("route_move/0")).c_str()
      << " µs | < 100 µs |\n";
    s << "| trackball_step | " << fmt(med("trackball_step")).c_str() << " µs | < 1 µs |\n";
    s << "| history_save (100,000 entries) | " << fmt(med("history_save")).c_str()
      << " µs | independent of the length |\n";
    return out;
}

QString window_size()
{
    return QStringLiteral("%1x%2").arg(win_w).arg(win_h);
}

QString begin_marker(const QString& size)
{
    return QStringLiteral("<!-- zarn-bench --markdown, %1: a new run replaces this section -->").arg(size);
}

QString end_marker(const QString& size)
{
    return QStringLiteral("<!-- end of zarn-bench %1 -->").arg(size);
}

/*!
  What is wrong with the markers of \a page, or an empty string. Each marker must stand on a line of its
  own between blank lines, a block of the page by itself, and each section's end must follow its beginning
  before another section begins. A run replaces the lines from one marker to the other; a marker next to
  a table row, or inside one, would leave a row cut in two.
*/
QString marker_fault(const QString& page)
{
    static const QRegularExpression begin(
        QRegularExpression::anchoredPattern(begin_marker(QStringLiteral("(\\d+x\\d+)"))));
    static const QRegularExpression end(QRegularExpression::anchoredPattern(end_marker(QStringLiteral("(\\d+x\\d+)"))));
    const QStringList lines = page.split(QLatin1Char('\n'));
    const auto blank = [&](qsizetype i) { return i < 0 || i >= lines.size() || lines[i].trimmed().isEmpty(); };
    QString open;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const QString at = QStringLiteral("line %1: ").arg(i + 1);
        const QRegularExpressionMatch b = begin.match(line), e = end.match(line);
        if (!b.hasMatch() && !e.hasMatch()) {
            if (line.contains(QLatin1String("<!-- zarn-bench")) ||
                line.contains(QLatin1String("<!-- end of zarn-bench")))
                return at + QStringLiteral("a marker shares its line with other text");
            continue;
        }
        if (!blank(i - 1) || !blank(i + 1))
            return at + QStringLiteral("a marker needs a blank line before and after it");
        if (b.hasMatch()) {
            if (!open.isEmpty())
                return at + QStringLiteral("section %1 begins before section %2 ends").arg(b.captured(1), open);
            open = b.captured(1);
        } else {
            if (e.captured(1) != open)
                return at + QStringLiteral("end of section %1, which has not begun").arg(e.captured(1));
            open.clear();
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("section %1 has no end marker").arg(open);
}

/*!
  Reads the page \a path into \a page (empty when there is no such file). Returns what is wrong, with the
  file or with its markers, or an empty string.
*/
QString read_page(const QString& path, QString& page)
{
    page.clear();
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return path + QStringLiteral(": ") + file.errorString();
    page = QString::fromUtf8(file.readAll());
    const QString fault = marker_fault(page);
    return fault.isEmpty() ? fault : path + QStringLiteral(", ") + fault;
}

/*!
  Puts \a tables, this run's, into the page \a path as the section of this window size, between two marker
  lines: a later run at the same size replaces its section, and what else the page holds (the other
  size's section, the text around them) stays as it is. A page without the section gets it at its end. A
  page whose markers are out of place is left alone. Returns what went wrong, or an empty string.
*/
QString write_markdown(const QString& path, const QString& tables)
{
    const QString size = window_size();
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
    const QString section = begin_marker(size) +
        QStringLiteral("\n\n### %1\n\nRun on %2 processors (%3), Qt %4, %5.\n\n")
            .arg(size)
            .arg(QThread::idealThreadCount())
            .arg(cpu.isEmpty() ? QStringLiteral("CPU model unknown") : cpu)
            .arg(QString::fromLatin1(qVersion()))
            .arg(QDate::currentDate().toString(Qt::ISODate)) +
        tables + QLatin1Char('\n') + end_marker(size) + QLatin1Char('\n');

    QString page;
    const QString fault = read_page(path, page);
    if (!fault.isEmpty())
        return fault;
    // The markers stand on lines of their own: the first match of each is a whole line.
    const qsizetype from = page.indexOf(begin_marker(size));
    if (from >= 0) {
        const qsizetype to = page.indexOf(end_marker(size), from) + end_marker(size).size();
        page.replace(from, to < page.size() ? to + 1 - from : to - from, section);
    } else {
        while (!page.isEmpty() && !page.endsWith(QLatin1String("\n\n")))
            page += QLatin1Char('\n');
        page += section;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path + QStringLiteral(": ") + file.errorString();
    const QByteArray bytes = page.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        return path + QStringLiteral(": ") + file.errorString();
    return {};
}

bool write_json(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream s(&f);
    s << "{\n";
    bool first = true;
    for (const auto& [key, value] : medians) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6g", value);
        s << (first ? "" : ",\n") << "  \"" << key.c_str() << "\": " << buf;
        first = false;
        const auto floor = floors_beside.find(key);
        if (floor != floors_beside.end() && floor->second > 0) {
            std::snprintf(buf, sizeof buf, "%.6g", floor->second);
            s << ",\n  \"" << key.c_str() << "/floor\": " << buf;
        }
    }
    s << "\n}\n";
    return s.status() == QTextStream::Ok;
}

} // namespace zarn_bench

int main(int argc, char** argv)
{
    using namespace zarn_bench;
    QApplication app(argc, argv);
    QString json;
    QString markdown;
    bool scene_only = false;
    bool check_only = false;
    // The scenes' numbers of segments.
    std::vector<int> sizes;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quick")) {
            settings.quick = true;
        } else if (args[i] == QLatin1String("--scene-only")) {
            scene_only = true;
        } else if (args[i] == QLatin1String("--json") && i + 1 < args.size()) {
            json = args[++i];
        } else if ((args[i] == QLatin1String("--markdown") || args[i] == QLatin1String("--check-markdown")) &&
                   i + 1 < args.size()) {
            check_only = args[i] == QLatin1String("--check-markdown");
            markdown = args[++i];
        } else if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            for (const QString& n : args[++i].split(QLatin1Char(',')))
                if (const int v = n.toInt(); v > 0)
                    sizes.push_back(v);
        } else if (args[i] == QLatin1String("--window") && i + 1 < args.size() &&
                   std::sscanf(args[i + 1].toLatin1().constData(), "%dx%d", &win_w, &win_h) == 2 && win_w >= 800 &&
                   win_h >= 800) {
            ++i;
        } else {
            std::fprintf(
                stderr,
                "usage: zarn-bench [--quick] [--scene-only] [--json FILE] [--markdown FILE] [--window WxH, at least "
                "800x800] [--sizes N,N,...]\n"
                "       zarn-bench --check-markdown FILE\n");
            return 2;
        }
    }
    // A page that cannot take the tables is refused before the minutes of measuring, not after.
    if (!markdown.isEmpty()) {
        QString page;
        const QString fault = check_only && !QFile::exists(markdown) ? markdown + QStringLiteral(": no such file")
                                                                     : read_page(markdown, page);
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "zarn-bench: %s\n", qPrintable(fault));
            return 1;
        }
        if (check_only)
            return 0;
    }
    if (settings.quick) {
        settings.budget_s = 0.1;
        settings.min_reps = 5;
        settings.max_reps = 200;
    }
    if (sizes.empty())
        sizes = settings.quick ? std::vector<int>{1000} : std::vector<int>{1000, 10000, 100000, 1000000};

    QPixmap floor_pixmap(win_w, win_h);
    floor_pixmap.fill(Qt::white);
    Blit_widget floor(floor_pixmap);
    const QRect screen = floor.screen()->geometry();
    // The host's window adds a toolbar and a status bar below its widget.
    if (screen.width() < 2 * win_w || screen.height() < win_h + 200)
        std::fprintf(stderr,
                     "zarn-bench: the screen is %dx%d; below %dx%d the floor's window covers part of"
                     " the other windows, or they do not fit, which makes the figures measured beside"
                     " it too low\n",
                     screen.width(), screen.height(), 2 * win_w, win_h + 200);
    floor.move(std::max(screen.width() - win_w, 0), 0);
    floor.show();
    wait_exposed(&floor);
    floor_widget = &floor;

    const std::vector<int> scene_sizes =
        settings.quick ? std::vector<int>{10000} : std::vector<int>{10000, 100000, 1000000, 10000000};
    if (!scene_only) {
        bench_floors(sizes);
        bench_world_drawing(sizes);
        for (int n : sizes)
            bench_widget(n);
        bench_readout();
        for (int n : sizes)
            bench_qgv(n);
        for (int n : sizes)
            bench_qcp(n);
        bench_routing();
        bench_trackball();
        bench_history();
    }
    bench_scene(scene_sizes);
    // The floor once more, at the end: a loaded machine shows here how far it drifted during the run.
    record("", "floor: repaint() of the pixmap widget again, at the end of the run", measure_blit());

    const QString md = (scene_only ? QString() : table(sizes)) + scene_table(scene_sizes);
    std::fputs(md.toUtf8().constData(), stdout);
    if (!json.isEmpty() && !write_json(json)) {
        std::fprintf(stderr, "zarn-bench: cannot write %s\n", qPrintable(json));
        return 1;
    }
    if (!markdown.isEmpty()) {
        const QString fault = write_markdown(markdown, md);
        if (!fault.isEmpty()) {
            std::fprintf(stderr, "zarn-bench: %s\n", qPrintable(fault));
            return 1;
        }
    }
    return 0;
}
