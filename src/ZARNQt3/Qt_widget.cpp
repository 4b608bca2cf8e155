// SPDX-License-Identifier: LGPL-3.0-or-later
// The widget's construction, its world window and the conversions between world and pixels, the drawing
// state, and the hand-off and history relays. The way from a change to the screen, and to a page, is in
// Qt_widget_painting.cpp; the way of an event to the layers is in Qt_widget_routing.cpp.
#include <ZARN/IO/Qt_widget.h>

#include "Qt_widget_p.h"
#include "Qt_widget_screen_p.h"

#include <QPaintEngine>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTransform>

#include <cmath>
#include <limits>

namespace ZARN {

namespace {

// Truncation toward zero that stays defined for every double: NaN gives 0, values beyond int saturate.
int to_pixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Half of trunc(extent) by integer division, as a whole number of world units.
double whole_half(double extent)
{
    return std::trunc(std::trunc(extent) / 2);
}

} // namespace

Qt_widget::Qt_widget(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("ZARN::Qt_widget"));
    // Every paint event copies the whole pixmap, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    xmin = xmin_old = -1;
    xmax = xmax_old = 1;
    ymin = ymin_old = -1;
    ymax = ymax_old = 1;
    set_scales();
    emit rangesChanged();

    screen_copy = std::make_unique<Screen_copy>(*this);
    painter = std::make_unique<QPainter>();
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    pixmap = std::make_unique<QPixmap>(internal::surface_for(*this));
    matrix = std::make_unique<QTransform>();

    painter->begin(pixmap.get());
    painter->setWorldTransform(*matrix, false);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    painter->setBackground(QBrush(Qt::white));
    clear();
    painter->setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine));
    clear();
}

Qt_widget::~Qt_widget()
{
    // Layers may outlive the widget, and those that are its children go only later, in ~QWidget, after
    // the lists: their end must not reach back into a widget that is half gone.
    for (const QList<Qt_widget_layer*>* layers : {&qt_layers, &qt_standard_layers})
        for (Qt_widget_layer* l : *layers)
            disconnect(l, &QObject::destroyed, this, &Qt_widget::forget_layer);
    painter->end();
}

// ---- World window

void Qt_widget::set_scales()
{
    if (!isVisible()) {
        set_scales_to_be_done = true;
        return;
    }
    set_scales_to_be_done = false;

    const double w = width();
    const double h = height();
    if (constranges) {
        xscal = w / (xmax - xmin);
        yscal = h / (ymax - ymin);
        return;
    }
    const double sx = w / (xmax - xmin);
    const double sy = h / (ymax - ymin);
    const double s = sx <= sy ? sx : sy;
    xscal = yscal = s;

    const double cx = xmin + (xmax - xmin) * 0.5;
    const double cy = ymin + (ymax - ymin) * 0.5;
    const double hx = s < 1 ? whole_half(w / s) : (w / s) * 0.5;
    const double hy = s < 1 ? whole_half(h / s) : (h / s) * 0.5;
    xmin = cx - hx;
    xmax = cx + hx;
    ymin = cy - hy;
    ymax = cy + hy;
}

void Qt_widget::set_window(double x_min, double x_max, double y_min, double y_max, bool const_ranges)
{
    if (!misuse.on_own_thread(*this, "set_window"))
        return;
    xmin = xmin_old = x_min;
    xmax = xmax_old = x_max;
    ymin = ymin_old = y_min;
    ymax = ymax_old = y_max;
    constranges = const_ranges;
    set_scales();
    redraw_and_announce();
}

void Qt_widget::redraw_and_announce()
{
    // A slot of the drawing signals may delete the widget or its window: then nothing is announced.
    const QPointer<Qt_widget> alive(this);
    redraw();
    if (alive)
        announce_window();
}

void Qt_widget::announce_window()
{
    // A receiver that keeps the window inside bounds sets it again from here; announcing that anew, from
    // inside this emission, would start the same receiver again, without end.
    if (announcing)
        return;
    // A receiver may delete the widget, or its window; the flag is put back only on a widget that lives.
    const QPointer<Qt_widget> alive(this);
    announcing = true;
    const auto over = qScopeGuard([&] {
        if (alive)
            announcing = false;
    });
    emit rangesChanged();
}

void Qt_widget::set_center(double x, double y)
{
    if (!misuse.on_own_thread(*this, "set_center") || set_scales_to_be_done)
        return;
    const double w = width();
    const double h = height();
    // One test for both axes: the x scale decides whether the half extents are whole units.
    const bool whole = xscal < 1;
    const double hx = whole ? whole_half(w / xscal) : (w / xscal) * 0.5;
    const double hy = whole ? whole_half(h / yscal) : (h / yscal) * 0.5;
    xmin = xmin_old = x - hx;
    xmax = xmax_old = x + hx;
    ymin = ymin_old = y - hy;
    ymax = ymax_old = y + hy;
    redraw_and_announce();
}

void Qt_widget::zoom(double ratio)
{
    // Checked before the window is read: another thread's read would race with this thread's changes.
    if (!misuse.on_own_thread(*this, "zoom"))
        return;
    zoom(ratio, xmin + (xmax - xmin) * 0.5, ymin + (ymax - ymin) * 0.5);
}

void Qt_widget::zoom(double ratio, double xc, double yc)
{
    if (!misuse.on_own_thread(*this, "zoom"))
        return;
    xscal *= ratio;
    yscal *= ratio;
    set_center(xc, yc);
}

void Qt_widget::move_center(double distx, double disty)
{
    if (!misuse.on_own_thread(*this, "move_center"))
        return;
    xmin += distx;
    xmax += distx;
    xmin_old += distx;
    xmax_old += distx;
    ymin += disty;
    ymax += disty;
    ymin_old += disty;
    ymax_old += disty;
    redraw_and_announce();
}

QSize Qt_widget::sizeHint() const
{
    return size();
}

// ---- Conversions

double Qt_widget::x_real(int x) const
{
    return xscal < 1 ? xmin + std::trunc(x / xscal) : xmin + x / xscal;
}

double Qt_widget::y_real(int y) const
{
    return yscal < 1 ? ymax - std::trunc(y / yscal) : ymax - y / yscal;
}

double Qt_widget::x_real_dist(double d) const
{
    return d / xscal;
}

double Qt_widget::y_real_dist(double d) const
{
    return d / yscal;
}

int Qt_widget::x_pixel(double x) const
{
    return to_pixel(x_pixel_exact(x));
}

int Qt_widget::y_pixel(double y) const
{
    // Negated before the conversion, as y_pixel_exact() does: negating an int could overflow at INT_MIN, and
    // truncation commutes with negation.
    return to_pixel(y_pixel_exact(y));
}

int Qt_widget::x_pixel_dist(double d) const
{
    return to_pixel(d * xscal);
}

int Qt_widget::y_pixel_dist(double d) const
{
    return to_pixel(d * yscal);
}

// ---- Drawing state

QColor Qt_widget::color() const
{
    return painter_in_use()->pen().color();
}

void Qt_widget::setColor(const QColor& c)
{
    if (!misuse.on_own_thread(*this, "setColor"))
        return;
    QPainter& p = get_painter();
    QPen pen = p.pen();
    pen.setColor(c);
    p.setPen(pen);
}

QColor Qt_widget::backgroundColor() const
{
    return painter_in_use()->background().color();
}

void Qt_widget::setBackgroundColor(const QColor& c)
{
    if (!misuse.on_own_thread(*this, "setBackgroundColor"))
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    get_painter().setBackground(QBrush(c));
    clear();
}

QColor Qt_widget::fillColor() const
{
    return painter_in_use()->brush().color();
}

void Qt_widget::setFillColor(const QColor& c)
{
    if (!misuse.on_own_thread(*this, "setFillColor"))
        return;
    get_painter().setBrush(QBrush(c));
}

bool Qt_widget::isFilled() const
{
    return painter_in_use()->brush().style() != Qt::NoBrush;
}

void Qt_widget::setFilled(bool filled)
{
    if (!misuse.on_own_thread(*this, "setFilled"))
        return;
    QPainter& p = get_painter();
    if (filled == (p.brush().style() != Qt::NoBrush))
        return;
    if (!filled) {
        // Put aside like noFill() does: a brush that noFill() put aside earlier would otherwise come back
        // over a fill colour set since.
        savedBrush = p.brush();
        QBrush b = p.brush();
        b.setStyle(Qt::NoBrush); // fillColor() keeps answering the colour
        p.setBrush(b);
    } else {
        p.setBrush(savedBrush.style() != Qt::NoBrush ? savedBrush : QBrush(p.brush().color()));
    }
}

unsigned int Qt_widget::lineWidth() const
{
    return unsigned(painter_in_use()->pen().width());
}

void Qt_widget::setLineWidth(unsigned int w)
{
    if (!misuse.on_own_thread(*this, "setLineWidth"))
        return;
    QPainter& p = get_painter();
    QPen pen = p.pen();
    pen.setWidth(int(w));
    p.setPen(pen);
}

RasterOp Qt_widget::rasterOp() const
{
    return painter_in_use()->compositionMode();
}

void Qt_widget::setRasterOp(RasterOp op)
{
    if (!misuse.on_own_thread(*this, "setRasterOp"))
        return;
    get_painter().setCompositionMode(op);
}

Qt_widget& Qt_widget::operator<<(const Color& c)
{
    setColor(c);
    return *this;
}

Qt_widget& Qt_widget::operator<<(const PointStyle& s)
{
    setPointStyle(s);
    return *this;
}

Qt_widget& operator<<(Qt_widget& w, const Bbox_2& box)
{
    if (!w.misuse.on_own_thread(w, "operator<<"))
        return w;
    const int x1 = w.x_pixel(box.xmin());
    const int y1 = w.y_pixel(box.ymin());
    const int x2 = w.x_pixel(box.xmax());
    const int y2 = w.y_pixel(box.ymax());
    // A focus rectangle: a one-pixel outline of every other pixel, reaching upwards from the lower-left
    // corner, that takes nothing from the pen. Exclusive-or with white inverts what lies under it, so it
    // shows whatever the pen and the background.
    QPainter& p = w.get_painter();
    const QPen pen = p.pen();
    const QBrush brush = p.brush();
    const RasterOp op = p.compositionMode();
    QPen dots(QBrush(Qt::white), 1, Qt::CustomDashLine, Qt::FlatCap);
    dots.setDashPattern({1, 1});
    // Only the raster engine of pixmaps and images does exclusive-or; the PDF engine claims raster
    // operations but draws them as plain source-over, which would leave white dots on white paper.
    if (p.paintEngine()->type() == QPaintEngine::Raster)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (qGray(p.background().color().rgb()) >= 128)
        dots.setColor(Qt::black);
    p.setPen(dots);
    p.setBrush(Qt::NoBrush);
    // From the corners rather than x2 - x1 and y2 - y1: saturated corners would overflow the int range.
    p.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
    p.setCompositionMode(op);
    p.setPen(pen);
    p.setBrush(brush);
    w.do_paint();
    return w;
}

Qt_widget& noFill(Qt_widget& w)
{
    if (!w.misuse.on_own_thread(w, "noFill"))
        return w;
    QPainter& p = w.get_painter();
    w.savedBrush = p.brush();
    p.setBrush(QBrush());
    return w;
}

// ---- Hand-off and history relays

void Qt_widget::new_object(Object obj)
{
    if (!misuse.on_own_thread(*this, "new_object"))
        return;
    emit new_zarn_object(obj);
}

bool Qt_widget::back()
{
    if (!misuse.on_own_thread(*this, "back"))
        return false;
    emit internal_back();
    return true;
}

bool Qt_widget::forth()
{
    if (!misuse.on_own_thread(*this, "forth"))
        return false;
    emit internal_forth();
    return true;
}
} // namespace ZARN
