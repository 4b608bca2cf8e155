// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar's "Focus on point" tool: a plain left click on a Qt_widget makes the clicked point the
// centre of its window at the present scales, while the cursor plays a three-frame animation.
#ifndef ZARN_IO_QT_WIDGET_FOCUS_H
#define ZARN_IO_QT_WIDGET_FOCUS_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_tool_support.h>
#include <ZARN/IO/Qt_widget_xpm_icons.h>

#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimerEvent>

#include <memory>

namespace ZARN {

/*!
  The standard toolbar's "Focus on point" tool: a plain left click makes the clicked point the window's
  centre at the present scales.

  While active, the tool shows the widget's own cursor for 200 ms, then frames 1, 2, 3, 1 ... for 200 ms
  each; deactivating gives the widget back the cursor it had at activation (none, if it had no cursor of
  its own, so that it shows its parent's again), and every activation starts
  again at frame 1; a tool that outlives its widget touches nothing of it, and its animation stops at the
  next frame. A click recentres through Qt_widget::set_center(), so it redraws and emits
  rangesChanged() even when the clicked point already is the centre, and does nothing before the widget's
  first show. Releases, moves, wheel and keys are left alone.

  The tool must be attached to its widget before it is activated (attaching activates it); a debug build
  stops on one that is not.
*/
class ZARN_QT3_EXPORT Qt_widget_focus : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive tool; the standard toolbar makes one with itself as \a parent and the name "focuslayer".
    explicit Qt_widget_focus(QObject* parent = nullptr, const char* name = nullptr);
    /// Frees the three animation cursors; a widget that still lists the tool forgets it.
    ~Qt_widget_focus() override;

    /// A left press with none of Shift, Control and Alt puts the pressed point at the window's centre.
    void mousePressEvent(QMouseEvent* e) override;

protected:
    /// Shows the next frame, on the tool's own timer only: the widget hands its layers every event it
    /// receives, its own timers' included.
    void timerEvent(QTimerEvent* e) override;
    /// Saves the widget's cursor and starts the animation; the cursor is left alone until the first tick.
    void activating() override;
    /// Gives the widget back the saved cursor and stops the animation timer.
    void deactivating() override;

private:
    bool is_pure(Qt::KeyboardModifiers m) const { return internal::is_pure(m); }
    /// Masks \a image with \a mask (black is opaque) and makes the centred cursor of it.
    std::unique_ptr<QCursor> make_cursor(QPixmap& image, const QPixmap& mask);

    std::unique_ptr<QPixmap> mouse_ico1, mouse_ico2, mouse_ico3;
    std::unique_ptr<QCursor> cursor1, cursor2, cursor3;
    QBitmap cb, cm;
    /// The frame the next tick shows: 1, 2 or 3; 0 before the first activation.
    int cycle = 0;
    QCursor oldcursor;
    /// Whether oldcursor was the widget's own cursor at activation.
    bool oldcursor_own = false;
    /// The animation timer while active, 0 otherwise.
    int timer_id = 0;
};

inline Qt_widget_focus::Qt_widget_focus(QObject* parent, const char* name)
    : Qt_widget_layer(parent, name),
      mouse_ico1(std::make_unique<QPixmap>(focus1_xpm)),
      mouse_ico2(std::make_unique<QPixmap>(focus2_xpm)),
      mouse_ico3(std::make_unique<QPixmap>(focus3_xpm))
{
    const QPixmap mask1(focus1_mask_xpm);
    const QPixmap mask2(focus2_mask_xpm);
    const QPixmap mask3(focus3_mask_xpm);
    cursor1 = make_cursor(*mouse_ico1, mask1);
    cursor2 = make_cursor(*mouse_ico2, mask2);
    cursor3 = make_cursor(*mouse_ico3, mask3);
}

// The cursors and their pictures go with their unique_ptrs.
inline Qt_widget_focus::~Qt_widget_focus() = default;

inline std::unique_ptr<QCursor> Qt_widget_focus::make_cursor(QPixmap& image, const QPixmap& mask)
{
    cb = QBitmap::fromPixmap(image);
    cm = QBitmap::fromPixmap(mask);
    image.setMask(cm);
    return std::make_unique<QCursor>(image, -1, -1);
}

inline void Qt_widget_focus::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !is_pure(e->modifiers()))
        return;
    const QPoint p = e->position().toPoint();
    widget->set_center(widget->x_real(p.x()), widget->y_real(p.y()));
}

inline void Qt_widget_focus::timerEvent(QTimerEvent* e)
{
    if (!internal::is_tool_tick(*this, e, timer_id, widget))
        return;
    switch (cycle) {
    case 1:
        widget->setCursor(*cursor1);
        cycle = 2;
        break;
    case 2:
        widget->setCursor(*cursor2);
        cycle = 3;
        break;
    case 3:
        widget->setCursor(*cursor3);
        cycle = 1;
        break;
    default: break;
    }
}

inline void Qt_widget_focus::activating()
{
    internal::expect_attached(widget, "Qt_widget_focus::activating");
    oldcursor_own = internal::save_cursor(*widget, oldcursor);
    internal::start_tool_timer(*this, timer_id, 200);
    cycle = 1;
}

inline void Qt_widget_focus::deactivating()
{
    internal::stop_tool_timer(*this, timer_id);
    if (widget)
        internal::give_back_cursor(*widget, oldcursor, oldcursor_own);
}

} // namespace ZARN

#endif
