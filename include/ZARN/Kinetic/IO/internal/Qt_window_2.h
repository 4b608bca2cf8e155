// SPDX-License-Identifier: LGPL-3.0-or-later
// The ready-made main window of a 2D kinetic simulation: a kinetic drawing widget in the middle, the
// standard navigation toolbar extended by nine playback buttons, and the control core those buttons drive.
#ifndef ZARN_KINETIC_IO_INTERNAL_QT_WINDOW_2_H
#define ZARN_KINETIC_IO_INTERNAL_QT_WINDOW_2_H

#include <ZARN/IO/zarn_qt3_export.h>
#include <ZARN/Kinetic/IO/internal/Qt_core.h>

#include <QMainWindow>

namespace ZARN {

class Qt_widget_standard_toolbar;

namespace Kinetic {
namespace internal {

class Qt_widget_2_core;

/*!
  The ready-made main window of a 2D kinetic simulation: a kinetic drawing widget under the standard
  toolbar and nine playback buttons, with the control core the buttons drive.

  A host attaches its listeners to button_handler() and widget(), shows the window and runs the event
  loop. The playback buttons follow the standard tools on the toolbar: "Play", "Pause", "Stop", "Play to",
  "Play through", "Reverse", "Faster" and "Slower" press the core's slots, "Print" prints the drawing
  widget. Each button's object name is its text.

  The window is built 800 x 800 pixels and hidden, the core in mode STOP and neither the core nor the
  widget with a listener. Destroying the window destroys the core, the widget and the toolbar but no
  listener; a listener that outlives the window is left unattached.
*/
class ZARN_QT3_EXPORT Qt_window_2 : public QMainWindow
{
    Q_OBJECT

public:
    /// Asks the widget for the world window \a xmin to \a xmax by \a ymin to \a ymax, with one scale for
    /// both axes, so the window shown is widened to the widget's shape.
    Qt_window_2(int xmin, int xmax, int ymin, int ymax);

    /// The control core the playback buttons drive; it lives as long as the window.
    Qt_core* button_handler() { return &core_; }
    /// The drawing widget, the window's central widget; it lives as long as the window.
    Qt_widget_2_core* widget() { return widget_; }
    /// The drawing widget, read-only.
    const Qt_widget_2_core* widget() const { return widget_; }

private:
    Qt_widget_standard_toolbar* _std_toolbar;
    Qt_widget_2_core* widget_;
    Qt_core core_;
};

} // namespace internal
} // namespace Kinetic
} // namespace ZARN

#endif
