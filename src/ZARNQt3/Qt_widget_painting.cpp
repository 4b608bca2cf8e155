// SPDX-License-Identifier: LGPL-3.0-or-later
// The way of a picture to the screen and to a page.
//
// A change draws into the pixmap through get_painter(); a whole picture is one Drawing_pass around
// draw_picture() (redraw(), the kinetic widget's redraw(), render_through()). The pass's end is an unlock();
// the unlock that releases the last lock asks the Screen_copy (Qt_widget_screen_p.h) what to refresh: the
// region of an open tool overlay (internal::Overlay_refresh) when the screen showed all of the pixmap as it
// began, else everything; repaint() then brings paintEvent(), which copies the pixmap, moved by the live-pan
// offset that a pan layer's internal::Shifted_picture set. After every paint event, and after an overlay
// that needed none, the painter records until get_painter() puts it on the pixmap again: drawing through a
// kept painter is played into the pixmap, and makes the next refresh whole, before anything reads it.
//
// A page: print_to_ps() -> render_to_printer() -> print(page) -> render_through(page), export ->
// render_through(file): draw_picture(false) in a Drawing_pass that makes get_painter() answer the page and
// ends without a refresh, the page starting from the screen painter's drawing state.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include "Qt_widget_p.h"
#include "Qt_widget_screen_p.h"

#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPixmap>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace ZARN {

namespace {

// The settings that drawing code relies on and that beginning a painter resets: the five a paint event
// keeps, and with \a all the raster operation and hints as well, which a page starts from too.
struct Painter_settings
{
    Painter_settings(const QPainter& p, bool all)
        : all(all), font(p.font()), brush(p.brush()), pen(p.pen()), background(p.background()),
          transform(p.worldTransform()), mode(p.compositionMode()), hints(p.renderHints()),
          background_mode(p.backgroundMode()), brush_origin(p.brushOrigin())
    {
    }
    void restore(QPainter& p) const
    {
        p.setWorldTransform(transform);
        p.setFont(font);
        p.setBrush(brush);
        p.setPen(pen);
        p.setBackground(background);
        if (!all)
            return;
        p.setCompositionMode(mode);
        p.setRenderHints(hints);
        p.setBackgroundMode(background_mode);
        p.setBrushOrigin(brush_origin);
    }
    bool all;
    QFont font;
    QBrush brush;
    QPen pen;
    QBrush background;
    QTransform transform;
    QPainter::CompositionMode mode;
    QPainter::RenderHints hints;
    Qt::BGMode background_mode;
    QPoint brush_origin;
};

// Repaints \a dirty of \a w at once. Qt's xcb backing store sends the server the bounding rectangle of what
// one flush covers: the four strips of a large rubber band flushed together would cost the whole box.
// Rectangles that lie close enough for their bounding box to stay small (a line's pieces, a label) share a
// flush; the others get one each.
void repaint_in_groups(QWidget& w, const QRegion& dirty)
{
    struct Group
    {
        QRegion region;
        QRect bounds;
        qint64 area;
    };
    QVarLengthArray<Group, 8> groups;
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    // At a fractional device pixel ratio Qt rounds each rectangle's edges to device pixels on its own, which
    // may leave out the last device row or column that the drawing reached: one logical pixel more covers it.
    const qreal ratio = w.devicePixelRatio();
    const int margin = ratio == std::round(ratio) ? 0 : 1;
    for (const QRect& drawn : dirty) {
        const QRect r = drawn.adjusted(-margin, -margin, margin, margin) & w.rect();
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
        w.repaint(g.region);
}

} // namespace

QPixmap internal::surface_for(const QWidget& w)
{
    const qreal ratio = w.devicePixelRatio();
    QPixmap p(w.size().expandedTo(QSize(1, 1)) * ratio);
    p.setDevicePixelRatio(ratio);
    return p;
}

// ---- The screen copy

void Qt_widget::Screen_copy::move_painter(QPaintDevice* device, bool all)
{
    const Painter_settings kept(*w.painter, all);
    const qreal opacity = w.painter->opacity();
    const bool drawn = recorded();
    w.painter->end();
    if (drawn) {
        // The recording holds its own settings, in the order they were drawn with.
        QPainter on_pixmap(w.pixmap.get());
        recording.play(&on_pixmap);
        drew();
    }
    if (device == &recording)
        recording = QPicture();
    w.painter->begin(device);
    if (device == &recording)
        recording_empty = recording.size();
    kept.restore(*w.painter);
    if (all)
        w.painter->setOpacity(opacity);
    check();
}

void Qt_widget::Screen_copy::draw_on_pixmap()
{
    if (recording_open())
        move_painter(w.pixmap.get(), true);
}

void Qt_widget::Screen_copy::record(bool all)
{
    // A recording with nothing in it stays: a tool's overlay refresh brings several paint events.
    if (recording_open() && !recorded())
        return;
    move_painter(&recording, all);
}

bool Qt_widget::Screen_copy::catch_up()
{
    if (!recorded())
        return false;
    move_painter(&recording, true);
    return true;
}

QPainter& Qt_widget::get_painter()
{
    if (print_painter)
        return *print_painter;
    screen_copy->drew();
    screen_copy->draw_on_pixmap();
    return *painter;
}

QPixmap& Qt_widget::get_pixmap()
{
    screen_copy->catch_up();
    return *pixmap;
}

const QRegion* Qt_widget::open_overlay(const QRegion* region)
{
    return screen_copy->open_overlay(region);
}

void Qt_widget::close_overlay(const QRegion* outer)
{
    screen_copy->close_overlay(outer);
}

QPoint Qt_widget::shown_shift() const
{
    return screen_copy->shift;
}

void Qt_widget::show_shifted(internal::Shifted_picture* owner, QPoint offset, bool refresh)
{
    if (offset.isNull()) {
        // Another drag took the picture over meanwhile: its offset stays.
        if (screen_copy->shift_owner != owner)
            return;
        screen_copy->end_shift(false);
    } else {
        screen_copy->shift = offset;
        screen_copy->shift_owner = owner;
    }
    screen_copy->check();
    if (refresh)
        do_paint();
}

void Qt_widget::unlock()
{
    if (!misuse.on_own_thread(*this, "unlock"))
        return;
    if (Locked > 0)
        --Locked;
    if (Locked != 0)
        return;
    screen_copy->catch_up();
    if (const QRegion* region = screen_copy->overlay_only())
        repaint_in_groups(*this, *region);
    else
        repaint();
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

Qt_widget::Drawing_pass::Drawing_pass(Qt_widget& w, QPainter* page) : alive(&w), page(page)
{
    w.drawing = true;
    ++w.Locked;
    if (page)
        w.print_painter = page;
}

Qt_widget::Drawing_pass::~Drawing_pass()
{
    if (!alive)
        return;
    Qt_widget& w = *alive;
    w.drawing = false;
    if (!page) {
        w.unlock();
        return;
    }
    // Only the page got the picture: the pixmap and the screen are as they were, so the lock ends without
    // the repaint of unlock(), which on Wayland would cost a new shared-memory buffer. The page's painter is
    // the caller's and dies with its frame: get_painter() must not answer it afterwards.
    w.print_painter = nullptr;
    if (w.Locked > 0)
        --w.Locked;
}

void Qt_widget::redraw()
{
    if (!may_draw("redraw") || !isVisible())
        return;
    // The pass's lock is taken before clearing, so that the cleared picture never reaches the screen on its
    // own.
    Drawing_pass pass(*this);
    clear();
    draw_picture(true);
}

bool Qt_widget::draw_picture(bool with_tools)
{
    // Each step may be the last: a slot or a layer may delete the widget.
    const QPointer<Qt_widget> alive(this);
    emit redraw_on_back();
    if (!alive || !serve(qt_layers, [](Qt_widget_layer* l) { l->draw(); }))
        return false;
    emit custom_redraw();
    if (!alive)
        return false;
    emit redraw_on_front();
    return alive && (!with_tools || draw_standard_layers());
}

bool Qt_widget::draw_standard_layers()
{
    // Last: a pending drag's overlay, drawn again with exclusive-or, must lie over all of the picture, or
    // the next move's erase would invert what the host drew over it.
    return serve(qt_standard_layers, [](Qt_widget_layer* l) { l->draw(); });
}

void Qt_widget::paintEvent(QPaintEvent* e)
{
    // The painter leaves the pixmap, so that the copy shows a finished picture, and records until someone
    // asks for it again, with the settings that drawing code relies on.
    screen_copy->record(false);
    const QRegion& asked = e->region();
    const bool whole = (QRegion(rect()) - asked).isEmpty();
    const qreal ratio = pixmap->devicePixelRatio();
    QPainter on_screen(this);
    if (!screen_copy->shift.isNull()) {
        // A live pan: the picture drawn so far, moved, which the screen shows instead of the pixmap.
        on_screen.drawPixmap(screen_copy->shift, *pixmap);
        for (const QRect& strip : internal::Shifted_picture::uncovered(rect(), screen_copy->shift))
            on_screen.fillRect(strip, painter->background().color());
    } else if (whole || ratio != std::round(ratio)) {
        // A fractional ratio maps a logical rectangle onto device pixels with rounding that a copy of
        // the same rectangle need not share; the whole copy, clipped to the event by Qt, has none.
        on_screen.drawPixmap(0, 0, *pixmap);
        if (whole)
            screen_copy->copied_whole();
    } else {
        for (const QRect& r : asked)
            on_screen.drawPixmap(r, *pixmap, QRect(r.topLeft() * ratio, r.size() * ratio));
    }
}

void Qt_widget::resize_pixmap()
{
    // Off the old pixmap first: a painter must not outlive its device.
    screen_copy->record(false);
    *pixmap = internal::surface_for(*this);
    clear();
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

void Qt_widget::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    screen_copy->end_shift(true);
}

// ---- Printing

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
    print(target);
}

bool Qt_widget::print(QPagedPaintDevice& target)
{
    if (!may_draw("print"))
        return false;
    // The page gets its own painter beside the pixmap's, which stays open and untouched; the page is
    // complete when that painter ends.
    QPainter page;
    if (!page.begin(&target))
        return false;
    // Device dots a widget pixel for the picture's physical size, then no larger than the paintable area
    // (the device's rectangle). The window-to-viewport mapping does the scaling, so drawing code that sets
    // its own world transform keeps it.
    const double sx = double(target.logicalDpiX()) / logicalDpiX();
    const double sy = double(target.logicalDpiY()) / logicalDpiY();
    const double fit = std::min({1.0, target.width() / (width() * sx), target.height() / (height() * sy)});
    page.setWindow(0, 0, width(), height());
    page.setViewport(0, 0, int(std::floor(width() * sx * fit)), int(std::floor(height() * sy * fit)));
    page.setClipRect(0, 0, width(), height());
    render_through(page);
    return true;
}

void Qt_widget::render_through(QPainter& target)
{
    // A host sets its pen, brush or font once and draws with them: the page and the file start from the
    // screen's drawing state, or they would not show the screen's picture.
    Painter_settings(*painter, true).restore(target);
    target.fillRect(0, 0, width(), height(), QBrush(painter->background().color()));
    Drawing_pass pass(*this, &target);
    draw_picture(false);
}

} // namespace ZARN
