// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Map_window.h"

#include "Demo_views.h"
#include "Move_vertex_layer.h"

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_scene.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

namespace zarn_demo {

// Builds the map window and fills its scene from a file or from GMT's output. The constructor
// stacks the scene, the navigation layers and the vertex-moving layer on one widget and wires the
// menus. Both sources, load_file() and load_gshhg(), end in take(), which replaces the scene,
// bounds_ and the status text only when the reading succeeded. The outcome goes back to the
// caller, and the menu actions show a refusal in a message box.
Map_window::Map_window(Demo_views* views, QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("zarn-demo: map"));
    resize(900, 600);

    widget_ = new ZARN::Qt_widget(this, "map");
    setCentralWidget(widget_);
    toolbar_ = new ZARN::Qt_widget_standard_toolbar(widget_, this, "navigation");
    toolbar_->set_live_panning(true);
    scene_ = new ZARN::Qt_widget_scene(this, "map scene");
    widget_->attach(scene_);
    widget_->attach_navigation(new ZARN::Qt_widget_wheel_zoom(this, "wheel zoom"));
    widget_->attach_navigation(new ZARN::Qt_widget_middle_button_pan(this, "middle button pan"));
    widget_->attach_navigation(new ZARN::Qt_widget_keyboard_navigation(this, "keyboard navigation"));
    widget_->attach_navigation(new ZARN::Qt_widget_pinch_zoom(this, "pinch zoom"));
    // Attached as an ordinary layer, unlike the navigation layers above, so the widget keeps
    // clicks from it while a navigation tool is active.
    widget_->attach(new Move_vertex_layer(scene_, this));
    scene_->set_style(0, {QColor(20, 60, 140), 1, QColor(), ZARN::DISC, 4});

    status_ = new QLabel(this);
    statusBar()->addPermanentWidget(status_);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open map..."), QKeySequence::Open, this, &Map_window::open_file);
    QMenu* shores = file->addMenu(QStringLiteral("GSHHG &shorelines"));
    const std::pair<const char*, const char*> resolutions[] = {
        {"&Crude", "c"}, {"&Low", "l"}, {"&Intermediate", "i"}, {"&High", "h"}, {"&Full", "f"}};
    for (const auto& [title, code] : resolutions) {
        // The lambda below captures this string by value, since it runs long after the loop has
        // ended.
        const QString res = QString::fromLatin1(code);
        shores->addAction(QString::fromLatin1(title), this, [this, res] {
            if (const Outcome o = load_gshhg(res); !o)
                QMessageBox::warning(this, QStringLiteral("zarn-demo"), o.error);
        });
    }
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
    QMenu* navigate = menuBar()->addMenu(QStringLiteral("&Navigate"));
    navigate->addAction(QStringLiteral("&Whole map"), this, &Map_window::fit_window);
    // The gesture of the vertex layer, listed for the user; the layer acts on it, not this item. The status
    // bar has no room for it beside the readout.
    navigate->addSeparator();
    navigate->addAction(QStringLiteral("Right drag: move the nearest vertex"))->setEnabled(false);
    menuBar()->addMenu(views->make_menu(this));
    menuBar()->addMenu(views->make_help_menu(this));

    status_->setText(QStringLiteral("No map: File, Open map..., or install Debian's gmt and gmt-gshhg-low"));
}

void Map_window::fit_window()
{
    // A null rectangle has neither width nor height, as bounds_ has before the first map; the
    // window then spans the whole globe in degrees.
    if (bounds_.isNull())
        widget_->set_window(-180, 180, -90, 90);
    else
        widget_->set_window(bounds_.left(), bounds_.right(), bounds_.top(), bounds_.bottom());
}

// Puts a finished reading on show; what names its source in the status bar. The Result is returned
// as its Outcome part, so callers get success or the reason, without the vertices.
Outcome Map_window::take(Map_file::Result read, const QString& what)
{
    // Left before the scene is touched, which is what keeps the earlier map on a refusal.
    if (!read)
        return read;
    // Started after the reading, so the time reported leaves out parsing the file and running gmt.
    QElapsedTimer clock;
    clock.start();
    // Clearing and refilling form one bulk change, which is closed before fit_window() sets the
    // view.
    scene_->begin_bulk();
    scene_->clear();
    for (std::size_t k = 0; k < read.starts.size(); ++k) {
        const std::size_t first = read.starts[k];
        // A run ends where the next begins, and the last at the end of the array: starts {0, 4}
        // with 9 vertices gives runs of 4 and 5.
        const std::size_t last = k + 1 < read.starts.size() ? read.starts[k + 1] : read.vertices.size();
        scene_->add_polyline(read.vertices.data() + first, last - first);
    }
    // Must be set before fit_window(), which takes the new view from it.
    bounds_ = read.bounds;
    scene_->end_bulk();
    fit_window();
    status_->setText(QStringLiteral("%1 (%2): %3 lines, %4 vertices, indexed and drawn in %5 ms")
                         .arg(what, read.format)
                         .arg(read.starts.size())
                         .arg(read.vertices.size())
                         .arg(clock.elapsed()));
    return read;
}

Outcome Map_window::load_file(const QString& path)
{
    return take(Map_file::read(path), path);
}

Outcome Map_window::load_gshhg(const QString& resolution)
{
    // A fixed command with fixed arguments: nothing from outside reaches it.
    const QString gmt = QStandardPaths::findExecutable(QStringLiteral("gmt"));
    if (gmt.isEmpty())
        return {false,
                QStringLiteral("GMT is not installed: sudo apt-get install gmt gmt-gshhg-low (and "
                               "gmt-gshhg-high, gmt-gshhg-full for the finer shorelines)")};
    QProcess coast;
    // The arguments go to the program as a list, with no shell between. The resolution is joined
    // to its option, so "l" becomes -Dl, and -M makes gmt write the lines as multi-segment text
    // instead of plotting them.
    coast.start(gmt,
                {QStringLiteral("coast"), QStringLiteral("-Rd"), QStringLiteral("-D") + resolution,
                 QStringLiteral("-W"), QStringLiteral("-M")});
    // Blocks the window for up to 120000 ms, two minutes, while QProcess collects the output. A
    // program that fails to start, runs out of time, crashes or returns a nonzero code is reported
    // as a failure, with whatever it wrote to the standard error.
    if (!coast.waitForFinished(120000) || coast.exitStatus() != QProcess::NormalExit || coast.exitCode() != 0)
        return {false,
                QStringLiteral("gmt coast -D%1 failed: %2")
                    .arg(resolution, QString::fromLocal8Bit(coast.readAllStandardError()).trimmed())};
    const QString what = QStringLiteral("GSHHG shorelines, resolution %1").arg(resolution);
    // The description stands in for a file name, both in the reader's error messages and in the
    // status bar.
    return take(Map_file::read_gmt_text(coast.readAllStandardOutput(), what), what);
}

void Map_window::open_file()
{
    // The filter only narrows what the dialog lists; which reader takes the file is decided in
    // Map_file::read() by trying, not by the extension.
    const QString filter = Map_file::has_ogr()
        ? QStringLiteral("Vector files (*.shp *.geojson *.json *.gpkg *.gmt *.txt *.kml *.gml);;All files (*)")
        : QStringLiteral("GMT multi-segment text (*.gmt *.txt);;All files (*)");
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open map"), QString(), filter);
    // The path is empty when the user cancels the dialog, which is not an error and shows no
    // message.
    if (path.isEmpty())
        return;
    if (const Outcome o = load_file(path); !o)
        QMessageBox::warning(this, QStringLiteral("zarn-demo"), o.error);
}

} // namespace zarn_demo
