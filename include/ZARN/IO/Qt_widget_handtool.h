// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar's "Pan tool": the user grabs the drawing of a Qt_widget with the left button and
// drags it; on release the window is shifted so that the scene follows the pointer.
#ifndef ZARN_IO_QT_WIDGET_HANDTOOL_H
#define ZARN_IO_QT_WIDGET_HANDTOOL_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_tool_support.h>
#include <ZARN/IO/internal/Overlay_refresh.h>
#include <ZARN/IO/internal/Xor_line_scratch.h>
#include <ZARN/IO/Qt_widget_xpm_icons.h>

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <QString>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace ZARN {

/*!
  The standard toolbar's "Pan tool": drag the drawing with the left button, and on release the window
  moves so that the scene follows the pointer.

  A plain left press grabs the drawing; while the drag lasts every move draws, with exclusive-or straight
  into the pixmap, a gray line from the grab point to the pointer and a green label at the pointer. The
  label shows the world coordinates that the widget gives the pixel position of the offset (dx, dy), as
  " dx=%20.6f, dy=%20.6f"; only its first 49 characters are drawn, so huge coordinates are cut. The pen is
  left green afterwards. A plain left release moves the window by the world distance between grab point
  and release point (Qt_widget::move_center(), which redraws and emits rangesChanged(), also for a
  release at the grab point). Presses and releases with another button or with Shift, Control or Alt are
  ignored; a press during a drag keeps the first grab point.

  The cursor is an open hand, a closed hand while the button is held; while active the tool puts its hand
  back every 100 ms if something else changed the widget's cursor. Deactivating gives back the cursor
  saved at activation and stops that timer; a drag in progress stays pending, and its overlay stays in
  the pixmap until the next full redraw.

  The tool must be attached to its widget before it is activated (attaching activates it).
*/
class ZARN_QT3_EXPORT Qt_widget_handtool : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive tool; the standard toolbar makes one with itself as \a parent and the name "handtoollayer".
    explicit Qt_widget_handtool(QObject* parent = nullptr, const char* name = nullptr);

protected:
    /// Acts on the tool's own timer only: the widget hands its layers every event it receives, the
    /// widget's own timer events included.
    void timerEvent(QTimerEvent* e) override;

public:
    /// A plain left press shows the closed hand and, unless a drag is pending, grabs the pressed point.
    void mousePressEvent(QMouseEvent* e) override;
    /// A plain left release shows the open hand and ends a pending drag by moving the window.
    void mouseReleaseEvent(QMouseEvent* e) override;
    /// During a drag: takes the previous line and label off and draws them at the pointer.
    void mouseMoveEvent(QMouseEvent* e) override;
    /// Draws nothing: a full redraw has cleared the pixmap, so the next move must not erase.
    void draw() override;

protected:
    /// Saves the widget's cursor, shows the open hand and starts the 100 ms cursor timer.
    void activating() override;
    /// Gives back the saved cursor and stops the timer; a pending drag stays pending.
    void deactivating() override;

private:
    bool is_pure(Qt::KeyboardModifiers m) const { return internal::is_pure(m); }
    /// The label for the pixel offset (\a dx, \a dy), cut to the 49 characters that are drawn.
    QString drag_label(int dx, int dy) const;
    /// The line from the grab point to (\a x, \a y) and \a label there, in the painter's raster operation.
    void draw_overlay(int x, int y, const QString& label);
    /// The pixels that draw_overlay() with the same arguments can touch.
    QRegion overlay_region(int x, int y, const QString& label);

    QCursor oldcursor;
    /// Pixel position where the drag started.
    int first_x = 0, first_y = 0;
    /// Pixel position of the end of the line drawn last.
    int x2 = 0, y2 = 0;
    /// True while the pixmap holds no line or label of this tool.
    bool wasrepainted = true;
    /// True while a drag is pending.
    bool on_first = false;

    // Made once: the timer sets a cursor ten times a second.
    QCursor open_hand;
    QCursor closed_hand;
    /// The label drawn last, so that the erase draws the very same glyphs.
    QString drawn_label;
    internal::Xor_line_scratch line_scratch;
    /// The cursor timer while active, 0 otherwise.
    int timer_id = 0;
};

inline Qt_widget_handtool::Qt_widget_handtool(QObject* parent, const char* name)
    : Qt_widget_layer(parent, name),
      open_hand(QPixmap(hand_xpm), -1, -1),
      closed_hand(QPixmap(holddown_xpm), -1, -1)
{
}

inline void Qt_widget_handtool::timerEvent(QTimerEvent* e)
{
    if (timer_id == 0 || e->timerId() != timer_id)
        return;
    widget->setCursor(on_first ? closed_hand : open_hand);
}

inline void Qt_widget_handtool::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !is_pure(e->modifiers()))
        return;
    widget->setCursor(closed_hand);
    if (on_first)
        return;
    const QPoint p = e->position().toPoint();
    on_first = true;
    first_x = p.x();
    first_y = p.y();
}

inline void Qt_widget_handtool::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !is_pure(e->modifiers()))
        return;
    widget->setCursor(open_hand);
    if (!on_first)
        return;
    const QPoint p = e->position().toPoint();
    widget->move_center(widget->x_real(first_x) - widget->x_real(p.x()),
                        widget->y_real(first_y) - widget->y_real(p.y()));
    on_first = false;
}

inline void Qt_widget_handtool::mouseMoveEvent(QMouseEvent* e)
{
    if (!on_first)
        return;
    const QPoint p = e->position().toPoint();
    QString label = drag_label(p.x() - first_x, p.y() - first_y);
    internal::Overlay_refresh refresh(*widget);
    if (!wasrepainted)
        refresh.touch(overlay_region(x2, y2, drawn_label));
    refresh.touch(overlay_region(p.x(), p.y(), label));
    internal::xor_redraw(
        *widget, internal::Pen_colour::keep, !wasrepainted,
        [&] { draw_overlay(x2, y2, drawn_label); },
        [&] { draw_overlay(p.x(), p.y(), label); });
    drawn_label = std::move(label);
    x2 = p.x();
    y2 = p.y();
    wasrepainted = false;
}

inline void Qt_widget_handtool::draw()
{
    wasrepainted = true;
}

inline void Qt_widget_handtool::activating()
{
    oldcursor = widget->cursor();
    widget->setCursor(open_hand);
    wasrepainted = true;
    timer_id = startTimer(100);
}

inline void Qt_widget_handtool::deactivating()
{
    widget->setCursor(oldcursor);
    killTimer(timer_id);
    timer_id = 0;
}

inline QString Qt_widget_handtool::drag_label(int dx, int dy) const
{
    // Formatted in full whatever the magnitude, then cut: the numbers have no upper bound on their length.
    QString text = QString::asprintf(" dx=%20.6f, dy=%20.6f", widget->x_real(dx), widget->y_real(dy));
    text.truncate(49);
    return text;
}

inline void Qt_widget_handtool::draw_overlay(int x, int y, const QString& label)
{
    QPainter& p = widget->get_painter();
    *widget << GRAY;
    line_scratch.draw(*widget, QLine(first_x, first_y, x, y));
    *widget << GREEN;
    p.drawText(x, y, label);
}

inline QRegion Qt_widget_handtool::overlay_region(int x, int y, const QString& label)
{
    const QPainter& p = widget->get_painter();
    const int reach = internal::touch_reach(p.pen());
    // Smoothed glyph edges stand a pixel or two beyond the font's metrics.
    constexpr int ink = 3;
    // From the font's extremes rather than the label's own box, which would shape the text once more: no
    // glyph advances further than the widest, nor reaches further out than the largest bearings.
    const QFontMetrics fm = p.fontMetrics();
    const QRect text(QPoint(x + std::min(0, fm.minLeftBearing()) - ink, y - fm.ascent() - ink),
                     QPoint(x + int(label.size()) * fm.maxWidth() - std::min(0, fm.minRightBearing()) + ink,
                            y + fm.descent() + ink));
    return internal::line_region(QLine(first_x, first_y, x, y), reach) + text;
}

} // namespace ZARN

#endif
