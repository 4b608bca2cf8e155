// SPDX-License-Identifier: LGPL-3.0-or-later
// What the benchmark's sources share: the window size, the timing and recording of figures, the floor
// beside them, the random scene and the events that drive the widgets.
#ifndef ZARN_BENCH_HARNESS_H
#define ZARN_BENCH_HARNESS_H

#include <QEvent>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QCPCurveData;
class QCustomPlot;
class QGraphicsView;
class QWidget;
template <typename T>
class QList;

namespace zarn_bench {

struct Figure
{
    double median = 0, q1 = 0, q3 = 0; // microseconds
    int reps = 0;
};

struct Settings
{
    bool quick = false;
    double budget_s = 1.5; // timed seconds per figure, at most
    int min_reps = 15;
    int max_reps = 2000;
};

struct Segment
{
    double x0, y0, x1, y1;
};

/// The drawing's size in pixels (--window WxH).
extern int win_w, win_h;
extern Settings settings;

/// A position given for 800x800, scaled to the window.
QPoint at(int x, int y);
/// The median and quartiles of \a op's time over as many repetitions as the budget allows, with \a beside
/// timed before each call of \a op into \a beside_figure when given.
Figure measure(const std::function<void()>& op, int per_call = 1, const std::function<void()>& beside = {},
               Figure* beside_figure = nullptr);
/// A figure for the table and, under \a key when it is not empty, for the JSON with its floor.
void record(const std::string& key, const std::string& label, const Figure& f, const Figure& floor = {});
/// The median recorded under \a key, 0 if none.
double med(const std::string& key);
/// The median of the floor measured beside \a key's figure, 0 if none.
double floor_med(const std::string& key);
/// Short random segments in the world square 0 .. 1000, the same for every run.
std::vector<Segment> make_scene(int n);
/// Waits until the X server has shown what it was asked to.
void until_shown();
void wait_exposed(QWidget* w);
/// Shows a contender at the screen's top left, clear of the floor's window, until it is exposed.
void show_peer(QWidget& w);
/// The window's size without scroll bars, shown as show_peer() shows it.
void set_up_view(QGraphicsView& view);
/// The window's size, QCustomPlot's fast settings (nothing antialiased, fast polylines) with immediate
/// refresh, so that a replot is on the screen when it returns, and one curve of \a points in a 1-pixel
/// black pen.
void set_up_plot(QCustomPlot& plot, const QList<QCPCurveData>& points);
/// The blit floor: the floor widget's repaint, shown.
void blit_once();
/// The blit floor measured alone.
Figure measure_blit();
void send_mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);
/// One move of a drag, until the picture is on the screen.
void drag_move(QWidget* target, QPoint pos);
/// A wheel notch at \a pos, until the picture is on the screen.
void wheel_notch(QWidget* target, QPoint pos, bool in);

/// A figure with its floor measured beside it, by default the blit: the floor and \a op take turns.
template <class Op>
void record_beside_floor(const std::string& key, const std::string& label, Op&& op,
                         const std::function<void()>& floor_op = blit_once)
{
    Figure floor;
    const Figure f = measure(op, 1, floor_op, &floor);
    record(key, label, f, floor);
}

/// The retained scene against its peers on random segments and the GSHHG shorelines (scene_bench.cpp).
void bench_scene(const std::vector<int>& sizes);
/// The ratios of bench_scene()'s figures, as a Markdown table.
QString scene_table(const std::vector<int>& sizes);

} // namespace zarn_bench

#endif
