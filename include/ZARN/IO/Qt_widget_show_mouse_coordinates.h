// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar's "Mouse Coordinates" display: the world position of the pointer over a Qt_widget,
// shown in the status bar of the host's main window. It draws nothing and leaves every event to the others.
#ifndef ZARN_IO_QT_WIDGET_SHOW_MOUSE_COORDINATES_H
#define ZARN_IO_QT_WIDGET_SHOW_MOUSE_COORDINATES_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include <QBasicTimer>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QString>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace ZARN {

/*!
  The standard toolbar's mouse-position display: the world coordinates under the pointer, in the main
  window's status bar.

  What the creator must provide (the standard toolbar does all three): mouse tracking on the widget, so that
  moves arrive without a pressed button; does_eat_events left false after attaching it as a standard layer,
  so that the host's layers keep their events; and a main window that outlives the layer. Asking the main
  window for its status bar creates one if it has none.

  The text is that of the point the screen shows under the pointer, also while a live pan shows the picture
  moved, and it follows every change of the window (a key, the wheel, the history) while the pointer is over
  the widget. Each number has as many decimals as a pixel's width in world units resolves. A new message
  costs the window system a flush of its own, so the status bar changes at most once a frame: the first
  move after a pause shows at once (once the move's event has reached every layer), later ones within the
  frame are shown together at its end.
*/
class ZARN_QT3_EXPORT Qt_widget_show_mouse_coordinates : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// Shows the coordinates in \a mw's status bar; \a mw is not owned.
    explicit Qt_widget_show_mouse_coordinates(QMainWindow& mw, QObject* parent = nullptr, const char* name = nullptr)
        : Qt_widget_layer(parent, name), qmw(mw)
    {
    }

    /// Replaces the status bar's message, without a time-out, by "x=<x> y=<y>": each world coordinate
    /// left-aligned in 20 characters, rounded to the decimal that a pixel's width resolves, with at most 15
    /// significant digits and no trailing zeros.
    void mouseMoveEvent(QMouseEvent* e) override;
    /// Once the pointer has left, window changes leave the text as it is.
    void leaveEvent(QEvent*) override { over_widget = false; }
    /// Draws nothing.
    void draw() override {}

    /// The text of the world coordinate \a v, where one pixel is \a pixel world units wide.
    static QString number(double v, double pixel);

protected:
    /// Shows the text that waited for the frame's end.
    void timerEvent(QTimerEvent* e) override;

private:
    /// Follows the window's changes from now on; shows nothing until the next move.
    void activating() override;
    /// Clears the status bar.
    void deactivating() override;
    /// Shows the text now, or at the frame's end if the status bar changed within this frame.
    void show_soon();
    void show_now();

    const QMainWindow& qmw;
    QMetaObject::Connection follows_window;
    /// The pointer's last position over the widget, in pixels.
    QPoint pointer;
    bool over_widget = false;
    /// Runs for a frame after each message; a move meanwhile waits for its end.
    QBasicTimer frame;
    bool waiting = false;
};

inline QString Qt_widget_show_mouse_coordinates::number(double v, double pixel)
{
    if (!std::isfinite(v) || !(pixel > 0) || !std::isfinite(pixel))
        return QString::number(v, 'g', 15);
    // The decimal places that tell two neighbouring pixels apart; a small slack keeps a pixel of exactly
    // 0.01 at two places.
    const int decimals = std::max(0, int(std::ceil(-std::log10(pixel) - 1e-9)));
    if (v == 0)
        return QStringLiteral("0");
    const int leading = int(std::floor(std::log10(std::fabs(v)))); // the power of ten of the first digit
    const int digits = leading + 1 + decimals;
    if (digits < 1) {
        // Below the last decimal: zero, or one unit of it when it rounds up.
        const double unit = std::pow(10.0, -decimals);
        return std::fabs(v) < unit / 2 ? QStringLiteral("0") : QString::number(std::copysign(unit, v), 'g', 1);
    }
    return QString::number(v, 'g', std::min(digits, 15));
}

inline void Qt_widget_show_mouse_coordinates::mouseMoveEvent(QMouseEvent* e)
{
    pointer = e->position().toPoint();
    over_widget = true;
    show_soon();
}

inline void Qt_widget_show_mouse_coordinates::activating()
{
    over_widget = false;
    if (!widget)
        return;
    follows_window = connect(widget, &Qt_widget::rangesChanged, this, [this] {
        if (over_widget)
            show_soon();
    });
}

inline void Qt_widget_show_mouse_coordinates::deactivating()
{
    disconnect(follows_window);
    frame.stop();
    waiting = false;
    qmw.statusBar()->clearMessage();
}

inline void Qt_widget_show_mouse_coordinates::show_soon()
{
    waiting = true;
    // The first message of a frame waits only for the event under way to reach every layer: a live pan
    // moves the picture after the display has seen the move.
    if (!frame.isActive())
        frame.start(0, Qt::PreciseTimer, this);
}

inline void Qt_widget_show_mouse_coordinates::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != frame.timerId()) {
        Qt_widget_layer::timerEvent(e);
        return;
    }
    frame.stop();
    if (!waiting || !widget || !is_active())
        return;
    show_now();
    const qreal rate = widget->screen() ? widget->screen()->refreshRate() : 0;
    frame.start(int(std::lround(1000 / (rate >= 1 ? rate : 60))), Qt::PreciseTimer, this);
}

inline void Qt_widget_show_mouse_coordinates::show_now()
{
    waiting = false;
    Qt_widget& w = *widget;
    // The point the screen shows under the pointer: during a live pan the picture is moved on the screen.
    const QPoint p = pointer - w.shown_shift();
    const double x = w.x_real(p.x());
    const double y = w.y_real(p.y());
    const QString text = QStringLiteral("x=%1 y=%2")
                             .arg(number(x, w.x_real_dist(1)), -20)
                             .arg(number(y, w.y_real_dist(1)), -20);
    QStatusBar* bar = qmw.statusBar();
    bar->showMessage(text);
    // Shown now, in a flush of its own: left for later, the message would join the next overlay refresh of
    // the widget, whose flush would then cover everything between the two.
    bar->repaint();
}

} // namespace ZARN

#endif
