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
#include <ZARN/IO/Qt_widget_xpm_icons.h>
#include <ZARN/IO/internal/Overlay_refresh.h>
#include <ZARN/IO/internal/Shifted_picture.h>
#include <ZARN/IO/internal/Xor_line_scratch.h>

#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPixmap>
#include <QString>
#include <QTimerEvent>

#include <algorithm>
#include <charconv>
#include <utility>

namespace ZARN {

/*!
  The standard toolbar's "Pan tool": drag the drawing with the left button, and on release the window
  moves so that the scene follows the pointer.

  A plain left press grabs the drawing; while the drag lasts every move draws, with exclusive-or straight
  into the pixmap, a gray line from the grab point to the pointer and a green label at the pointer. The
  label shows the world coordinates that the widget gives the pixel position of the offset (dx, dy), as
  " dx=%20.6f, dy=%20.6f" as printf formats it in the C locale (negative zero keeps its sign); only its
  first 49 characters are drawn, so huge coordinates are cut. The line is exactly one exclusive-or
  drawLine() from the grab point to the pointer, wherever the pointer is. The pen colour and the raster
  operation are given back after each move, so the host's drawing never takes the tool's colours. A plain
  left release moves the window by the world distance between grab point
  and release point (Qt_widget::move_center(), which redraws and emits rangesChanged(), also for a
  release at the grab point). Presses and releases with another button or with Shift, Control or Alt are
  ignored; a press during a drag keeps the first grab point.

  The cursor is an open hand, a closed hand while the button is held; while active the tool puts its hand
  back every 100 ms if something else changed the widget's cursor. Deactivating gives back the cursor
  saved at activation (a widget that had no cursor of its own gets none, and shows its parent's again) and
  stops that timer; a drag in progress stays pending, and its overlay stays in the pixmap until the next
  full redraw. A tool that outlives its widget touches nothing of it: its timer stops at the next tick.

  A full redraw of the widget during a drag (a host that redraws on a timer, say) draws the line and label
  again where they were, last, over the whole picture, so they stay in sight until the release.

  Live panning, off by default (set_live_panning(), or Qt_widget_standard_toolbar::set_live_panning()):
  instead of the line and label, each move shows the picture already drawn shifted by the drag on the
  screen, the strips it uncovers in the background colour, without redrawing the scene or touching the
  pixmap; a move costs one blit. The release moves the window as above, which redraws once. The history
  gets one entry per drag either way. Deactivating during a live drag shows the picture unshifted again
  and keeps the drag pending. Hiding the widget during a live drag drops the drag, and destroying the tool
  during one gives back the picture's place and the cursor saved at activation.

  The tool must be attached to its widget before it is activated (attaching activates it); a debug build
  stops on one that is not.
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
    /// A full redraw has cleared the pixmap: draws the line and label of a pending drag again, if a move
    /// drew them.
    void draw() override;
    /// Whether a drag is pending: a plain left press grabbed a point that no plain left release has let go
    /// yet. Only observes.
    bool is_dragging() const override { return on_first; }

    /// Whether drags pan live: the picture follows the pointer instead of the line and label.
    bool live_panning() const { return live; }
    /// Switches live panning on or off, from the next drag on.
    void set_live_panning(bool on) { live = on; }

protected:
    /// Saves the widget's cursor, shows the open hand and starts the 100 ms cursor timer.
    void activating() override;
    /// Gives back the saved cursor and stops the timer; a pending drag stays pending.
    void deactivating() override;

private:
    bool is_pure(Qt::KeyboardModifiers m) const { return internal::is_pure(m); }
    /// The label for the pixel offset (\a dx, \a dy), cut to the 49 characters that are drawn.
    QString drag_label(int dx, int dy) const;
    /// \a v as printf's "%20.6f" writes it in the C locale, whatever its magnitude.
    static QString printf_field(double v);
    /// The line from the grab point to (\a x, \a y) and \a label there, in the painter's raster operation.
    void draw_overlay(int x, int y, const QString& label);
    /// The pixels that draw_overlay() with the same arguments can touch.
    QRegion overlay_region(int x, int y, const QString& label);

    QCursor oldcursor;
    /// Whether oldcursor was the widget's own cursor at activation.
    bool oldcursor_own = false;
    /// Pixel position where the drag started.
    int first_x = 0, first_y = 0;
    /// Pixel position of the end of the line drawn last.
    int x2 = 0, y2 = 0;
    /// True while the pixmap holds no line or label of this tool.
    bool wasrepainted = true;
    /// True while a drag is pending.
    bool on_first = false;
    /// True once a move of the pending drag has drawn the line and label to (x2, y2).
    bool overlay_shown = false;
    /// The setting, and whether the pending drag was started live.
    bool live = false;
    bool drag_is_live = false;
    internal::Shifted_picture shifted;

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
    : Qt_widget_layer(parent, name), open_hand(QPixmap(hand_xpm), -1, -1), closed_hand(QPixmap(holddown_xpm), -1, -1)
{
    // A hidden widget gets no release: the live drag is dropped, the window stays.
    shifted.given_up = [this] {
        on_first = false;
        widget->setCursor(open_hand);
    };
}

inline void Qt_widget_handtool::timerEvent(QTimerEvent* e)
{
    if (internal::is_tool_tick(*this, e, timer_id, widget))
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
    drag_is_live = live;
    if (live)
        shifted.give_back_on_loss(oldcursor, oldcursor_own);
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
    if (drag_is_live)
        shifted.end(*widget);
    // Ended before the window moves, so that the redraw of the move draws no overlay again.
    on_first = false;
    overlay_shown = false;
    internal::pan_by_drag(*widget, QPoint(first_x, first_y), e->position().toPoint());
}

inline void Qt_widget_handtool::mouseMoveEvent(QMouseEvent* e)
{
    if (!on_first)
        return;
    const QPoint p = e->position().toPoint();
    if (drag_is_live) {
        shifted.show(*widget, p - QPoint(first_x, first_y));
        return;
    }
    QString label = drag_label(p.x() - first_x, p.y() - first_y);
    internal::Overlay_refresh refresh(*widget);
    if (!wasrepainted)
        refresh.touch(overlay_region(x2, y2, drawn_label));
    refresh.touch(overlay_region(p.x(), p.y(), label));
    internal::xor_redraw(
        *widget, !wasrepainted, [&] { draw_overlay(x2, y2, drawn_label); }, [&] { draw_overlay(p.x(), p.y(), label); });
    drawn_label = std::move(label);
    x2 = p.x();
    y2 = p.y();
    wasrepainted = false;
    overlay_shown = true;
}

inline void Qt_widget_handtool::draw()
{
    wasrepainted = true;
    if (!on_first || drag_is_live || !overlay_shown)
        return;
    // The window may have changed under the drag: the label says what the offset is worth now.
    drawn_label = drag_label(x2 - first_x, y2 - first_y);
    internal::xor_redraw(*widget, false, [] {}, [&] { draw_overlay(x2, y2, drawn_label); });
    wasrepainted = false;
}

inline void Qt_widget_handtool::activating()
{
    internal::expect_attached(widget, "Qt_widget_handtool::activating");
    oldcursor_own = internal::save_cursor(*widget, oldcursor);
    widget->setCursor(open_hand);
    wasrepainted = true;
    internal::start_tool_timer(*this, timer_id, 100);
}

inline void Qt_widget_handtool::deactivating()
{
    internal::stop_tool_timer(*this, timer_id);
    if (!widget)
        return;
    internal::give_back_cursor(*widget, oldcursor, oldcursor_own);
    if (on_first && drag_is_live)
        shifted.put_back(*widget);
}

inline QString Qt_widget_handtool::drag_label(int dx, int dy) const
{
    // Formatted in full whatever the magnitude, then cut: the numbers have no upper bound on their length.
    QString text = QStringLiteral(" dx=") + printf_field(widget->x_real(dx)) + QStringLiteral(", dy=") +
        printf_field(widget->y_real(dy));
    text.truncate(49);
    return text;
}

inline QString Qt_widget_handtool::printf_field(double v)
{
    // to_chars with a precision is printf in the C locale, but unlike QString::asprintf it keeps the sign
    // of negative zero. The largest double takes 309 digits before the point.
    char digits[400];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 6);
    return QString::fromLatin1(digits, end.ptr - digits).rightJustified(20);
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
