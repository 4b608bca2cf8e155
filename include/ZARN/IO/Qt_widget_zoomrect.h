// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar's "Focus on region" tool: the user drags a rectangle over a Qt_widget with the left
// button, and the widget's window becomes that rectangle.
#ifndef ZARN_IO_QT_WIDGET_ZOOMRECT_H
#define ZARN_IO_QT_WIDGET_ZOOMRECT_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_tool_support.h>
#include <ZARN/IO/internal/Overlay_refresh.h>
#include <ZARN/IO/internal/Xor_box.h>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace ZARN {

/*!
  The standard toolbar's "Focus on region" tool: drag a rectangle with the left button, and the window
  becomes that rectangle.

  A plain left press sets the first corner; from then on every move draws a green rubber band with
  exclusive-or straight into the pixmap, and a plain left release at another column and row zooms to the
  rectangle (Qt_widget::set_window() with equal scales, so the window is widened in one direction around
  the rectangle's centre). A release in the first corner's column or row keeps the rectangle pending: a
  plain click starts a rectangle that a second click finishes. Escape cancels it; leaving the widget only
  takes the rubber band off until the pointer comes back. Presses with another button or with Shift,
  Control or Alt are ignored.

  While active the widget takes keyboard focus by click or tab (so that Escape arrives) and shows a cross
  cursor; deactivating gives back the focus policy and cursor saved at activation (a widget that had no
  cursor of its own gets none, and shows its parent's again), abandons a pending rectangle and redraws the
  widget; a tool that outlived its widget touches nothing of it. Rubber-band drawing puts the brush, the pen
  colour and the raster operation back, so the host's drawing never takes the tool's state. The erase draws
  with GREEN, which has Qt::green's red, green and blue, so the pixels come back exactly.

  A full redraw of the widget while a rectangle is pending (a host that redraws on a timer, say) draws the
  rubber band again where it was, last, over the whole picture, so it stays in sight until the rectangle is
  finished or dropped (while the pointer is outside the widget it stays off).

  The tool must be attached to its widget before it is activated (attaching activates it); a debug build
  stops on one that is not.
*/
class ZARN_QT3_EXPORT Qt_widget_zoomrect : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive tool; the standard toolbar makes one with itself as \a parent and the name "zoomrectlayer".
    explicit Qt_widget_zoomrect(QObject* parent = nullptr, const char* name = nullptr);

    /// A plain left press sets the first corner, unless a rectangle is pending already.
    void mousePressEvent(QMouseEvent* e) override;
    /// A plain left release at another column and row than the first corner zooms to the rectangle.
    void mouseReleaseEvent(QMouseEvent* e) override;
    /// Moves arrive with or without a pressed button (the latter with mouse tracking on); both draw.
    void mouseMoveEvent(QMouseEvent* e) override;
    /// Escape cancels a pending rectangle; every other key is ignored.
    void keyPressEvent(QKeyEvent* e) override;
    /// Takes the rubber band off; the rectangle stays pending.
    void leaveEvent(QEvent* e) override;
    /// A full redraw has cleared the pixmap: draws the pending rubber band again, if one is in sight.
    void draw() override;
    /// Whether a rectangle is pending: its first corner is set, and no release, Escape or deactivation has
    /// finished or dropped it yet. Only observes.
    bool is_dragging() const override { return on_first; }

protected:
    /// Saves focus policy and cursor, then takes strong focus and shows the cross cursor.
    void activating() override;
    /// Gives back focus policy and cursor, abandons a pending rectangle and redraws the widget.
    void deactivating() override;

private:
    bool is_pure(Qt::KeyboardModifiers m) const { return internal::is_pure(m); }
    /// The rubber band from the first corner to (\a x, \a y), in the painter's present state.
    void draw_rectangle(int x, int y) { band.draw(*widget, first_x, first_y, x - first_x, y - first_y); }
    /// The pixels the rubber band to (\a x, \a y) can touch, for the refresh after drawing it.
    QRegion band_region(int x, int y)
    {
        return internal::outline_region(QRect(QPoint(first_x, first_y), QPoint(x, y)).normalized(),
                                        internal::touch_reach(widget->get_painter().pen()));
    }
    /// Takes the rubber band out of the pixmap, if it is there; the rectangle stays pending.
    void erase();

    /// Pixel position of the first corner.
    int first_x = 0, first_y = 0;
    /// Pixel position of the opposite corner of the rubber band drawn last.
    int x2 = 0, y2 = 0;
    /// True while the pixmap holds no rubber band of this tool.
    bool widgetrepainted = true;
    /// True while a first corner is set.
    bool on_first = false;
    /// True while the rubber band to (x2, y2) is to be in sight: from a move until leave, Escape or the end.
    bool band_shown = false;
    Qt::FocusPolicy oldpolicy = Qt::NoFocus;
    QCursor oldcursor;
    /// Whether oldcursor was the widget's own cursor at activation.
    bool oldcursor_own = false;
    internal::Xor_box band;
};

inline Qt_widget_zoomrect::Qt_widget_zoomrect(QObject* parent, const char* name) : Qt_widget_layer(parent, name) {}

inline void Qt_widget_zoomrect::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !is_pure(e->modifiers()) || on_first)
        return;
    const QPoint p = e->position().toPoint();
    on_first = true;
    first_x = p.x();
    first_y = p.y();
}

inline void Qt_widget_zoomrect::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !is_pure(e->modifiers()) || !on_first)
        return;
    const QPoint p = e->position().toPoint();
    if (p.x() == first_x || p.y() == first_y)
        return; // no area: the rectangle stays pending
    // Finished before the window is set: the redraw of set_window() draws no band again, and a receiver of
    // rangesChanged() may delete the toolbar, and this tool with it.
    on_first = false;
    band_shown = false;
    const double xa = widget->x_real(first_x);
    const double xb = widget->x_real(p.x());
    const double ya = widget->y_real(first_y);
    const double yb = widget->y_real(p.y());
    widget->set_window(std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb), false);
}

inline void Qt_widget_zoomrect::mouseMoveEvent(QMouseEvent* e)
{
    if (!on_first)
        return;
    const QPoint p = e->position().toPoint();
    internal::Overlay_refresh refresh(*widget);
    if (!widgetrepainted)
        refresh.touch(band_region(x2, y2));
    refresh.touch(band_region(p.x(), p.y()));
    internal::xor_redraw(
        *widget, !widgetrepainted,
        [&] {
            widget->setColor(QColor(Qt::green));
            draw_rectangle(x2, y2);
        },
        [&] {
            widget->setColor(QColor(Qt::green));
            draw_rectangle(p.x(), p.y());
        });
    x2 = p.x();
    y2 = p.y();
    widgetrepainted = false;
    band_shown = true;
}

inline void Qt_widget_zoomrect::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape || !on_first)
        return;
    erase();
    on_first = false;
}

inline void Qt_widget_zoomrect::leaveEvent(QEvent*)
{
    if (on_first)
        erase();
}

inline void Qt_widget_zoomrect::draw()
{
    widgetrepainted = true;
    if (!on_first || !band_shown)
        return;
    internal::xor_redraw(
        *widget, false, [] {},
        [&] {
            widget->setColor(QColor(Qt::green));
            draw_rectangle(x2, y2);
        });
    widgetrepainted = false;
}

inline void Qt_widget_zoomrect::activating()
{
    internal::expect_attached(widget, "Qt_widget_zoomrect::activating");
    oldpolicy = widget->focusPolicy();
    widget->setFocusPolicy(Qt::StrongFocus);
    oldcursor_own = internal::save_cursor(*widget, oldcursor);
    widget->setCursor(QCursor(Qt::CrossCursor));
    widgetrepainted = true;
}

inline void Qt_widget_zoomrect::deactivating()
{
    on_first = false;
    band_shown = false;
    if (!widget)
        return;
    internal::give_back_cursor(*widget, oldcursor, oldcursor_own);
    widget->setFocusPolicy(oldpolicy);
    widget->redraw();
}

inline void Qt_widget_zoomrect::erase()
{
    internal::Overlay_refresh refresh(*widget);
    if (!widgetrepainted)
        refresh.touch(band_region(x2, y2));
    internal::xor_redraw(
        *widget, !widgetrepainted,
        [&] {
            *widget << GREEN;
            draw_rectangle(x2, y2);
        },
        [] {});
    widgetrepainted = true;
    band_shown = false;
}

} // namespace ZARN

#endif
