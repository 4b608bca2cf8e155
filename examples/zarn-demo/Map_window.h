// SPDX-License-Identifier: LGPL-3.0-or-later
// The map view: a Qt_widget with the standard navigation toolbar over a Qt_widget_scene holding the lines of
// a vector file, the world's shorelines from GSHHG by default, panned and zoomed at the cost of what shows.
#ifndef ZARN_DEMO_MAP_WINDOW_H
#define ZARN_DEMO_MAP_WINDOW_H

#include "Map_file.h"

#include <QMainWindow>
#include <QString>

class QLabel;

namespace ZARN {
class Qt_widget;
class Qt_widget_scene;
class Qt_widget_standard_toolbar;
} // namespace ZARN

namespace zarn_demo {

class Demo_views;

/*!
  Opens a file through Map_file (File, Open map...), or, given none, the low-resolution GSHHG shorelines
  that GMT's `gmt coast` writes when Debian's gmt and gmt-gshhg-low are installed. A file that is not a map
  is refused with a message and the view keeps what it showed. A right drag moves the vertex nearest to
  the press (Move_vertex_layer), picked through the scene's index.
*/
class Map_window : public QMainWindow
{
    Q_OBJECT

public:
    /// \a views fills the View menu and must outlive the window.
    explicit Map_window(Demo_views* views, QWidget* parent = nullptr);

    ZARN::Qt_widget* widget() { return widget_; }
    ZARN::Qt_widget_scene* scene() { return scene_; }

    /// Reads \a path and shows it whole; a refused file leaves the view as it was.
    Outcome load_file(const QString& path);
    /// The shorelines that `gmt coast` writes at \a resolution (one of "c", "l", "i", "h", "f").
    Outcome load_gshhg(const QString& resolution);

public slots:
    /// Shows the whole map.
    void fit_window();

private slots:
    void open_file();

private:
    Outcome take(Map_file::Result read, const QString& what);

    ZARN::Qt_widget* widget_;
    ZARN::Qt_widget_scene* scene_;
    ZARN::Qt_widget_standard_toolbar* toolbar_;
    QLabel* status_;
    QRectF bounds_;
};

} // namespace zarn_demo

#endif
