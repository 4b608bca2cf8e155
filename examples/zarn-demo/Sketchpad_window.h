// SPDX-License-Identifier: LGPL-3.0-or-later
// The 2D sketchpad: a Qt_widget with the standard navigation toolbar, the ready navigation layers and two
// host layers, one adding points and one moving them, over a scene of points, their convex hull and their
// bounding box.
#ifndef ZARN_DEMO_SKETCHPAD_WINDOW_H
#define ZARN_DEMO_SKETCHPAD_WINDOW_H

#include "Point_file.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QLabel;

namespace ZARN {
class Qt_widget;
class Qt_widget_standard_toolbar;
class Qt_widget_wheel_zoom;
} // namespace ZARN

namespace zarn_demo {

class Demo_views;
class Insert_point_layer;
class Move_point_layer;
class Sketch_scene;

/*!
  Built in the order a host builds: the window, the widget, the standard toolbar, the host layers, and the
  window is shown by the caller. It starts on the sample points, the world window fitted around them.
  Loading a file fits the window to the new points, which the toolbar's history records like any other
  window, so Back returns to the view before the load.
*/
class Sketchpad_window : public QMainWindow
{
    Q_OBJECT

public:
    /// \a views fills the View menu and must outlive the window.
    explicit Sketchpad_window(Demo_views* views, QWidget* parent = nullptr);

    Sketch_scene* scene() { return scene_; }
    ZARN::Qt_widget* widget() { return widget_; }

    /// Loads \a path and fits the window to it; ok when the points were replaced, else the reader's
    /// message. A refused file leaves the points and the window as they were.
    Outcome load_file(const QString& path);
    /// load_file() of a name given as the system's bytes (a command-line argument), which need not be
    /// valid UTF-8.
    Outcome load_local_file(const QByteArray& local_name);

public slots:
    /// load_file(), with a refusal shown in a message box. Returns whether the points were replaced.
    bool load(const QString& path);
    /// Shows the whole scene, with a margin of a tenth of its size on each side.
    void fit_window();

private slots:
    void open_file();
    void save_file();
    /// File, Export...: the picture in the format the chosen name's suffix says.
    void export_picture();
    void update_status();

private:
    void build_menus(Demo_views* views);
    Outcome take_file(Point_file::Result read, const QString& path);

    Sketch_scene* scene_;
    ZARN::Qt_widget* widget_;
    ZARN::Qt_widget_standard_toolbar* toolbar_;
    Insert_point_layer* insert_layer_;
    Move_point_layer* move_layer_;
    ZARN::Qt_widget_wheel_zoom* wheel_zoom_;
    QLabel* status_;
    QString last_file_;
    QString last_export_;
};

} // namespace zarn_demo

#endif
