// SPDX-License-Identifier: LGPL-3.0-or-later
// The way of a picture to the screen and to a page. A change draws into the pixmap through get_painter();
// redraw() draws the whole picture (draw_picture()) under a lock; unlock() ends a lock with a repaint, of
// the whole widget or only of the region an open tool overlay touched (refresh_overlay()); paintEvent()
// copies the pixmap, shifted during a live pan. Printing and export draw the same picture through
// render_through() on a painter of their own.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/internal/Overlay_refresh.h>
#include <ZARN/IO/internal/Shifted_picture.h>

#include "Qt_widget_p.h"

#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPixmap>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace ZARN {

namespace {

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

} // namespace

QPixmap internal::surface_for(const QWidget& w)
{
    const qreal ratio = w.devicePixelRatio();
    QPixmap p(w.size().expandedTo(QSize(1, 1)) * ratio);
    p.setDevicePixelRatio(ratio);
    return p;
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
    const QPointer<Qt_widget> alive(this);
    emit redraw_on_back();
    if (!serve(qt_layers, [](Qt_widget_layer* l) { l->draw(); }))
        return false;
    emit custom_redraw();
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
    *pixmap = internal::surface_for(*this);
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
    Painter_settings(*painter).restore(target);
    target.setCompositionMode(painter->compositionMode());
    target.setRenderHints(painter->renderHints());
    target.setBackgroundMode(painter->backgroundMode());
    target.setBrushOrigin(painter->brushOrigin());
    target.fillRect(0, 0, width(), height(), QBrush(painter->background().color()));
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

} // namespace ZARN
