// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Overlay_refresh.h>
#include <ZARN/IO/internal/Shifted_picture.h>

#include <QEnterEvent>
#include <QPaintEngine>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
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

// The settings that drawing code relies on and that beginning a painter resets.
struct Painter_settings
{
    explicit Painter_settings(const QPainter& p)
        : font(p.font()), brush(p.brush()), pen(p.pen()), background(p.background()), transform(p.worldTransform())
    {
    }
    void restore(QPainter& p) const
    {
        p.setWorldTransform(transform);
        p.setFont(font);
        p.setBrush(brush);
        p.setPen(pen);
        p.setBackground(background);
    }
    QFont font;
    QBrush brush;
    QPen pen;
    QBrush background;
    QTransform transform;
};

// An empty picture the size of \a w in device pixels, carrying its device pixel ratio. At least one pixel:
// a painter cannot begin on a null pixmap, and the drawing settings it carries would be lost while a
// layout gives the widget no area.
QPixmap surface_for(const QWidget& w)
{
    const qreal ratio = w.devicePixelRatio();
    QPixmap p(w.size().expandedTo(QSize(1, 1)) * ratio);
    p.setDevicePixelRatio(ratio);
    return p;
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

    painter = std::make_unique<QPainter>();
    printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    pixmap = std::make_unique<QPixmap>(surface_for(*this));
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
    redraw();
    announce_window();
}

void Qt_widget::announce_window()
{
    // A receiver that keeps the window inside bounds sets it again from here; announcing that anew, from
    // inside this emission, would start the same receiver again, without end.
    if (announcing)
        return;
    const QScopedValueRollback<bool> under_way(announcing, true);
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
    redraw();
    announce_window();
}

void Qt_widget::zoom(double ratio)
{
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
    redraw();
    announce_window();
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
    return to_pixel((x - xmin) * xscal);
}

int Qt_widget::y_pixel(double y) const
{
    // Negating after the conversion could overflow at INT_MIN; truncation commutes with negation.
    return to_pixel(-((y - ymax) * yscal));
}

int Qt_widget::x_pixel_dist(double d) const
{
    return to_pixel(d * xscal);
}

int Qt_widget::y_pixel_dist(double d) const
{
    return to_pixel(d * yscal);
}

// ---- Drawing surface

void Qt_widget::unlock()
{
    if (!misuse.on_own_thread(*this, "unlock"))
        return;
    if (Locked > 0)
        --Locked;
    if (Locked == 0 && overlay && overlay->partial)
        refresh_overlay();
    else
        do_paint();
}

void Qt_widget::refresh_overlay()
{
    // Qt's xcb backing store sends the server the bounding rectangle of what one flush covers: the four
    // strips of a large rubber band flushed together would cost the whole box. Rectangles that lie close
    // enough for their bounding box to stay small (a line's pieces, a label) share a flush; the others get
    // one each.
    struct Group
    {
        QRegion region;
        QRect bounds;
        qint64 area;
    };
    QVarLengthArray<Group, 8> groups;
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    const QRegion dirty = overlay->region & rect();
    for (const QRect& r : dirty) {
        const auto near = std::find_if(groups.begin(), groups.end(),
                                       [&](const Group& g) { return area(g.bounds | r) <= 4 * (g.area + area(r)); });
        if (near == groups.end()) {
            groups.append({QRegion(r), r, area(r)});
        } else {
            near->region += r;
            near->bounds |= r;
            near->area += area(r);
        }
    }
    for (const Group& g : groups)
        repaint(g.region);
}

void Qt_widget::do_paint()
{
    if (misuse.on_own_thread(*this, "do_paint") && Locked == 0)
        repaint();
}

void Qt_widget::clear()
{
    if (!misuse.on_own_thread(*this, "clear"))
        return;
    QPainter& p = get_painter();
    p.fillRect(0, 0, width(), height(), QBrush(p.background().color()));
}

template <class Call>
bool Qt_widget::serve(const QList<Qt_widget_layer*>& layers, Call call)
{
    // An index rather than an iterator: a layer may attach another one, or destroy one, while it is being
    // served; remove_layer_at() moves the index back over a layer taken out before it. A layer may even
    // delete the widget, or its window: then the lists and the passes are gone with it.
    const QPointer<Qt_widget> alive(this);
    Layer_pass pass{&layers, 0, passes};
    passes = &pass;
    // Unlinked on every way out, a layer's exception included: a pass left linked would be written to after
    // its frame is gone. A widget that a layer deleted has no list left, and the store goes nowhere; the
    // store is unconditional so that GCC's dangling-pointer check sees the pass unlinked on every path.
    const auto unlink = qScopeGuard([&] {
        Layer_pass* nowhere;
        *(alive ? &passes : &nowhere) = pass.outer;
    });
    while (pass.next < layers.size()) {
        Qt_widget_layer* l = layers[pass.next++];
        if (l->is_active()) {
            call(l);
            if (!alive)
                return false;
        }
    }
    return true;
}

bool Qt_widget::may_draw(const char* call)
{
    if (!misuse.on_own_thread(*this, call))
        return false;
    if (!drawing)
        return true;
    internal::Misuse_check::report(*this, call,
                                   "called while the widget draws (from a layer's draw() or a slot of its drawing "
                                   "signals); ignored");
    return false;
}

void Qt_widget::start_drawing()
{
    drawing = true;
    ++Locked;
}

void Qt_widget::end_drawing()
{
    drawing = false;
    unlock();
}

void Qt_widget::redraw()
{
    if (!may_draw("redraw") || !isVisible())
        return;
    // The lock is taken before clearing, so that the cleared picture never reaches the screen on its own,
    // and released on every way out, so that a host's exception leaves no lock behind.
    start_drawing();
    auto end = qScopeGuard([this] { end_drawing(); });
    clear();
    if (!draw_picture(true))
        end.dismiss();
}

bool Qt_widget::draw_picture(bool with_tools)
{
    emit redraw_on_back();
    if (!serve(qt_layers, [](Qt_widget_layer* l) { l->draw(); }) ||
        (with_tools && !serve(qt_standard_layers, [](Qt_widget_layer* l) { l->draw(); })))
        return false;
    emit custom_redraw();
    emit redraw_on_front();
    return true;
}

void Qt_widget::paintEvent(QPaintEvent* e)
{
    // The pixmap's painter is closed while the pixmap is copied, so that the copy shows a finished
    // picture, and opened again with the settings that drawing code relies on.
    const Painter_settings kept(*painter);
    painter->end();
    {
        const QRegion& asked = e->region();
        const bool whole = (QRegion(rect()) - asked).isEmpty();
        const qreal ratio = pixmap->devicePixelRatio();
        QPainter screen(this);
        if (!shown_shift.isNull()) {
            // A live pan: the picture drawn so far, moved, which the screen shows instead of the pixmap.
            screen.drawPixmap(shown_shift, *pixmap);
            for (const QRect& strip : internal::Shifted_picture::uncovered(rect(), shown_shift))
                screen.fillRect(strip, kept.background.color());
        } else if (whole || ratio != std::round(ratio)) {
            // A fractional ratio maps a logical rectangle onto device pixels with rounding that a copy of
            // the same rectangle need not share; the whole copy, clipped to the event by Qt, has none.
            screen.drawPixmap(0, 0, *pixmap);
            if (whole)
                unshown = false;
        } else {
            for (const QRect& r : asked)
                screen.drawPixmap(r, *pixmap, QRect(r.topLeft() * ratio, r.size() * ratio));
        }
    }
    painter->begin(pixmap.get());
    kept.restore(*painter);
}

void Qt_widget::resize_pixmap()
{
    const Painter_settings kept(*painter);
    painter->end();
    *pixmap = surface_for(*this);
    painter->begin(pixmap.get());
    clear();
    kept.restore(*painter);
}

void Qt_widget::resizeEvent(QResizeEvent*)
{
    resize_pixmap();
    xmin = xmin_old;
    xmax = xmax_old;
    ymin = ymin_old;
    ymax = ymax_old;
    set_scales();
    redraw();
}

void Qt_widget::showEvent(QShowEvent* e)
{
    const bool deferred = set_scales_to_be_done;
    if (deferred)
        set_scales();
    QWidget::showEvent(e);
    // Qt lays a window out and delivers the resulting resize events before its widgets become visible,
    // so the redraws those changes asked for were skipped; without this the first picture would be blank.
    if (deferred)
        redraw();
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

// ---- Layers and events

bool Qt_widget::may_attach(const Qt_widget_layer* layer, const char* call)
{
    if (!misuse.on_own_thread(*this, call))
        return false;
    // A second widget would have the layer draw and handle events with the first one's state, and the
    // first would go on serving a layer that believes it belongs elsewhere.
    if (!layer->widget || layer->widget == this)
        return true;
    internal::Misuse_check::report(*this, call, "the layer belongs to another widget for good; it stays there");
    return false;
}

void Qt_widget::attach(Qt_widget_layer* layer)
{
    if (!may_attach(layer, "attach"))
        return;
    qt_layers.append(layer);
    connect(layer, &QObject::destroyed, this, &Qt_widget::forget_layer, Qt::UniqueConnection);
    layer->attach(this);
    layer->activate();
}

void Qt_widget::attach_standard(Qt_widget_layer* layer)
{
    if (!may_attach(layer, "attach_standard"))
        return;
    qt_standard_layers.append(layer);
    connect(layer, &QObject::destroyed, this, &Qt_widget::forget_layer, Qt::UniqueConnection);
    layer->attach(this);
    layer->activate();
    layer->does_eat_events = true;
}

void Qt_widget::detach(Qt_widget_layer* layer)
{
    if (!misuse.on_own_thread(*this, "detach"))
        return;
    const qsizetype i = qt_layers.indexOf(layer);
    if (i >= 0)
        remove_layer_at(qt_layers, i);
}

void Qt_widget::remove_layer_at(QList<Qt_widget_layer*>& layers, qsizetype i)
{
    layers.removeAt(i);
    for (Layer_pass* p = passes; p; p = p->outer)
        if (p->layers == &layers && p->next > i)
            --p->next;
}

void Qt_widget::forget_layer(QObject* layer)
{
    // Called from ~QObject: compare addresses only, the layer's own part is gone already.
    for (QList<Qt_widget_layer*>* layers : {&qt_layers, &qt_standard_layers})
        for (qsizetype i = layers->size() - 1; i >= 0; --i)
            if (static_cast<QObject*>((*layers)[i]) == layer)
                remove_layer_at(*layers, i);
}

bool Qt_widget::is_standard_active() const
{
    for (Qt_widget_layer* l : qt_standard_layers)
        if (l->is_active())
            return true;
    return false;
}

bool Qt_widget::does_standard_eat_events() const
{
    for (Qt_widget_layer* l : qt_standard_layers)
        if (l->is_active() && l->does_eat_events)
            return true;
    return false;
}

template <class Call>
bool Qt_widget::distribute(Call call)
{
    if (!does_standard_eat_events() && !serve(qt_layers, call))
        return false;
    return !is_standard_active() || serve(qt_standard_layers, call);
}

bool Qt_widget::event(QEvent* e)
{
    // A slot of s_event(), or a layer's handler inside QWidget::event(), may delete the widget or its window.
    const QPointer<Qt_widget> alive(this);
    emit s_event(e);
    const QEvent::Type type = e->type();
    if (!alive)
        return true;
    QWidget::event(e);
    if (!alive)
        return true;
    // A queued slot call is addressed to this very object: a layer handed it would run the widget's slot
    // on itself.
    if (type == QEvent::MetaCall)
        return true;
    if (type == QEvent::ScreenChangeInternal && pixmap->devicePixelRatio() != devicePixelRatio()) {
        resize_pixmap();
        redraw();
    }
    distribute([e](Qt_widget_layer* l) { l->event(e); });
    return true;
}

template <class Event>
void Qt_widget::relay(void (Qt_widget::*signal)(Event*), Event* e, void (Qt_widget_layer::*handler)(Event*))
{
    // A slot of the relay signal may delete the widget or its window, as a layer's handler may.
    const QPointer<Qt_widget> alive(this);
    emit(this->*signal)(e);
    if (alive)
        distribute([e, handler](Qt_widget_layer* l) { (l->*handler)(e); });
}

void Qt_widget::mousePressEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mousePressEvent, e, &Qt_widget_layer::mousePressEvent);
}

void Qt_widget::mouseReleaseEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseReleaseEvent, e, &Qt_widget_layer::mouseReleaseEvent);
}

void Qt_widget::mouseDoubleClickEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseDoubleClickEvent, e, &Qt_widget_layer::mouseDoubleClickEvent);
}

void Qt_widget::mouseMoveEvent(QMouseEvent* e)
{
    relay(&Qt_widget::s_mouseMoveEvent, e, &Qt_widget_layer::mouseMoveEvent);
}

void Qt_widget::wheelEvent(QWheelEvent* e)
{
    relay(&Qt_widget::s_wheelEvent, e, &Qt_widget_layer::wheelEvent);
}

void Qt_widget::keyPressEvent(QKeyEvent* e)
{
    relay(&Qt_widget::s_keyPressEvent, e, &Qt_widget_layer::keyPressEvent);
}

void Qt_widget::keyReleaseEvent(QKeyEvent* e)
{
    relay(&Qt_widget::s_keyReleaseEvent, e, &Qt_widget_layer::keyReleaseEvent);
}

void Qt_widget::enterEvent(QEnterEvent* e)
{
    relay(&Qt_widget::s_enterEvent, static_cast<QEvent*>(e), &Qt_widget_layer::enterEvent);
}

void Qt_widget::leaveEvent(QEvent* e)
{
    relay(&Qt_widget::s_leaveEvent, e, &Qt_widget_layer::leaveEvent);
}

// ---- Printing, hand-off and history relays

void Qt_widget::print_to_ps()
{
    if (!may_draw("print_to_ps"))
        return;
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    render_to_printer(*printer);
}

void Qt_widget::render_to_printer(QPrinter& target)
{
    if (!may_draw("render_to_printer"))
        return;
    // The page gets its own painter beside the pixmap's, which stays open and untouched; the page is
    // complete when that painter ends.
    QPainter page(&target);
    // Printer dots a widget pixel for the picture's physical size, then no larger than the printable
    // area (the printer's device rectangle). The window-to-viewport mapping does the scaling, so drawing
    // code that sets its own world transform keeps it.
    const double sx = double(target.logicalDpiX()) / logicalDpiX();
    const double sy = double(target.logicalDpiY()) / logicalDpiY();
    const double fit = std::min({1.0, target.width() / (width() * sx), target.height() / (height() * sy)});
    page.setWindow(0, 0, width(), height());
    page.setViewport(0, 0, int(std::floor(width() * sx * fit)), int(std::floor(height() * sy * fit)));
    page.setClipRect(0, 0, width(), height());
    render_through(page, false);
}

void Qt_widget::render_through(QPainter& target, bool as_on_screen)
{
    if (as_on_screen) {
        Painter_settings(*painter).restore(target);
        target.setCompositionMode(painter->compositionMode());
        target.setRenderHints(painter->renderHints());
        target.setBackgroundMode(painter->backgroundMode());
        target.setBrushOrigin(painter->brushOrigin());
        target.fillRect(0, 0, width(), height(), QBrush(painter->background().color()));
    }
    print_painter = &target;
    const bool was_unshown = unshown;
    start_drawing();
    // The painter is the caller's and dies with its frame: get_painter() must not answer it afterwards,
    // however the drawing ends.
    auto end = qScopeGuard([this, was_unshown] {
        print_painter = nullptr;
        // Only the caller's painter got the picture: the pixmap and the screen are as they were, so the
        // lock ends without the repaint of unlock(), which on Wayland would cost a new shared-memory buffer.
        unshown = was_unshown;
        drawing = false;
        if (Locked > 0)
            --Locked;
    });
    if (!draw_picture(false))
        end.dismiss();
}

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
