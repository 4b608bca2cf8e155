// SPDX-License-Identifier: LGPL-3.0-or-later
// The standard toolbar's "Mouse Coordinates" display: the world position of the pointer over a Qt_widget,
// shown in the status bar of the host's main window. It draws nothing and leaves every event to the others.
#ifndef ZARN_IO_QT_WIDGET_SHOW_MOUSE_COORDINATES_H
#define ZARN_IO_QT_WIDGET_SHOW_MOUSE_COORDINATES_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QString>

namespace ZARN {

/*!
  The standard toolbar's mouse-position display: the world coordinates under the pointer, in the main
  window's status bar.

  What the creator must provide (the standard toolbar does all three): mouse tracking on the widget, so that
  moves arrive without a pressed button; does_eat_events left false after attaching it as a standard layer,
  so that the host's layers keep their events; and a main window that outlives the layer. Asking the main
  window for its status bar creates one if it has none.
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
    /// with up to 15 significant digits, left-aligned in 20 characters.
    void mouseMoveEvent(QMouseEvent* e) override;
    /// Draws nothing.
    void draw() override {}

private:
    /// Clears the status bar. Activating shows nothing until the next move.
    void deactivating() override { qmw.statusBar()->clearMessage(); }

    const QMainWindow& qmw;
};

inline void Qt_widget_show_mouse_coordinates::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const double x = widget->x_real(p.x());
    const double y = widget->y_real(p.y());
    // %1 first, then %2 in what that left: the x text is a number and cannot hold a marker of its own.
    qmw.statusBar()->showMessage(QStringLiteral("x=%1 y=%2").arg(x, -20, 'g', 15).arg(y, -20, 'g', 15));
}

} // namespace ZARN

#endif
