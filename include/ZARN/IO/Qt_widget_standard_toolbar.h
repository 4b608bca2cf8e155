// SPDX-License-Identifier: LGPL-3.0-or-later
// The ready-made navigation toolbar of a Qt_widget: view history back and forward, zoom in and out, the
// mutually exclusive zoom-rectangle, focus and pan tools, and the status-bar display of the mouse position.
#ifndef ZARN_IO_QT_WIDGET_STANDARD_TOOLBAR_H
#define ZARN_IO_QT_WIDGET_STANDARD_TOOLBAR_H

#include <ZARN/IO/zarn_qt3_export.h>
#include <ZARN/IO/Zoom_step.h>

#include <QToolBar>

class QButtonGroup;
class QMainWindow;
class QToolButton;

namespace ZARN {

class Qt_widget;
class Qt_widget_handtool;
class Qt_widget_history;
class Qt_widget_zoomrect;

/*!
  The ready-made navigation toolbar of a Qt_widget, to put into the host's main window beside it.

  Building one equips the widget: the toolbar creates a view history (a child of the widget) and the four
  tool layers (its own children), attaches the layers as the widget's standard layers and wires buttons,
  layers and history together. Afterwards no navigation tool is active, the coordinate display is on
  (with a main window), the history is empty and both history buttons are disabled.

  A null main window is accepted: there is then no coordinate display and mouse tracking is left alone.
  Destroying the toolbar takes its layers out of the widget; the history stays with the widget. Destroying
  the widget first destroys the toolbar's layers too and leaves the toolbar disabled, its slots doing
  nothing.
*/
class ZARN_QT3_EXPORT Qt_widget_standard_toolbar : public QToolBar
{
    Q_OBJECT

public:
    /// A toolbar of \a parent (added to it when not null) for the widget \a w.
    Qt_widget_standard_toolbar(Qt_widget* w, QMainWindow* parent = nullptr, const char* name = nullptr);
    /// A toolbar inside \a parent; when \a parent is the main window \a mw (or null) it is added to \a mw,
    /// on a new toolbar line if \a newLine is true.
    Qt_widget_standard_toolbar(Qt_widget* w, QMainWindow* mw, QWidget* parent, bool newLine = true,
                               const char* name = nullptr);
    /// Deletes the button group, which has no Qt parent; buttons and layers go with the toolbar.
    ~Qt_widget_standard_toolbar() override;

    /// The toolbar itself, as a QToolBar.
    QToolBar* toolbar() { return this; }

    /// The magnification of "Zoom in" (and shrinking of "Zoom out"), about the window's centre: ZARN::zoom_step.
    static constexpr double zoom_step = ZARN::zoom_step;

    /// Whether the pan tool pans live: the picture follows the drag instead of a line and a label.
    bool live_panning() const;
    /// Switches live panning of the pan tool on or off (off by default), from its next drag on; the
    /// history still gets one entry per drag.
    void set_live_panning(bool on);

    /*!
      Whether one of the toolbar's tools has a drag pending: a zoom rectangle whose first corner is set, or
      a pan whose grab point is held. A host that redraws on its own, on a timer, may ask it to hold back
      a costly redraw; redrawing meanwhile is safe, the tools draw their overlays again. Only observes.
    */
    bool is_dragging() const;

public slots:
    /// Steps the history back, as the "History Back" button does.
    void back();
    /// Steps the history forward, as the "History Forward" button does.
    void forward();
    /// Empties the history and disables both history buttons; the window stays as it is.
    void clear_history();

private slots:
    void zoomin();
    void zoomout();
    /// Turns a second click on the active tool into switching every tool off.
    void group_clicked(int i);

private:
    void fill_toolbar(QMainWindow* mw);

    Qt_widget* widget;
    Qt_widget_history* history = nullptr;
    QButtonGroup* button_group = nullptr;
    QToolButton* nolayerBt = nullptr;
    /// The pan tool, for its live setting and its drag; null once the widget is gone.
    Qt_widget_handtool* handtool = nullptr;
    /// The zoom-rectangle tool, for its drag; null once the widget is gone.
    Qt_widget_zoomrect* zoomrect = nullptr;
};

} // namespace ZARN

#endif
