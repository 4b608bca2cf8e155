// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Sketchpad_window.h"

#include "Demo_views.h"
#include "Insert_point_layer.h"
#include "Move_point_layer.h"
#include "Print_preview.h"
#include "Sketch_scene.h"

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_export.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace zarn_demo {

namespace {

const QString points_filter = QStringLiteral("Point files (*.txt *.pts *.xy);;All files (*)");

// What the mouse and the keys do, listed in a menu for the user: the layers act on them, not these items.
void add_hints(QMenu* menu, std::initializer_list<const char*> hints)
{
    menu->addSeparator();
    for (const char* hint : hints)
        menu->addAction(QString::fromLatin1(hint))->setEnabled(false);
}

} // namespace

Sketchpad_window::Sketchpad_window(Demo_views* views, QWidget* parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("zarn-demo: 2D sketchpad"));

    scene_ = new Sketch_scene(this);
    widget_ = new ZARN::Qt_widget(this, "sketchpad");
    setCentralWidget(widget_);
    toolbar_ = new ZARN::Qt_widget_standard_toolbar(widget_, this, "navigation");

    // Host layers come after the toolbar, so they stand in the widget's ordinary layers, which a
    // navigation tool silences while it is active.
    insert_layer_ = new Insert_point_layer(scene_, this);
    move_layer_ = new Move_point_layer(scene_, this);
    widget_->attach(insert_layer_);
    widget_->attach(move_layer_);
    // Ready layers, which act whatever tool is on, after the host's layers: the wheel zooms about the
    // pointer, the middle button pans, the keys pan, zoom and step the history (the widget takes the
    // keyboard focus), a touchpad or touch-screen pinch zooms.
    wheel_zoom_ = new ZARN::Qt_widget_wheel_zoom(this, "wheel zoom");
    widget_->attach_navigation(wheel_zoom_);
    widget_->attach_navigation(new ZARN::Qt_widget_middle_button_pan(this, "middle button pan"));
    widget_->attach_navigation(new ZARN::Qt_widget_keyboard_navigation(this, "keyboard navigation"));
    widget_->attach_navigation(new ZARN::Qt_widget_pinch_zoom(this, "pinch zoom"));
    // The pan tool drags the picture itself rather than a line; Navigate, Live panning switches back.
    toolbar_->set_live_panning(true);

    connect(widget_, &ZARN::Qt_widget::custom_redraw, this, [this] { scene_->draw(*widget_); });
    connect(scene_, &Sketch_scene::changed, widget_, &ZARN::Qt_widget::redraw);
    connect(scene_, &Sketch_scene::changed, this, &Sketchpad_window::update_status);

    status_ = new QLabel(this);
    statusBar()->addPermanentWidget(status_);
    build_menus(views);

    // Laid out at its size before the first fit, which widens the window to the widget's shape: fitted
    // to a widget of the default size, the points would fill a strip of the shown one.
    resize(800, 640);
    layout()->activate();
    scene_->set_points(Sketch_scene::sample_points());
    fit_window();
}

Outcome Sketchpad_window::load_file(const QString& path)
{
    return take_file(Point_file::read(path), path);
}

Outcome Sketchpad_window::load_local_file(const QByteArray& local_name)
{
    return take_file(Point_file::read_local(local_name), QFile::decodeName(local_name));
}

Outcome Sketchpad_window::take_file(Point_file::Result read, const QString& path)
{
    const Outcome taken = scene_->take(std::move(read));
    if (taken) {
        last_file_ = path;
        fit_window();
    }
    return taken;
}

bool Sketchpad_window::load(const QString& path)
{
    const Outcome loaded = load_file(path);
    if (!loaded)
        QMessageBox::warning(this, QStringLiteral("Open points"),
                             loaded.error + QStringLiteral("\n\nThe points shown are kept."));
    return loaded.ok;
}

void Sketchpad_window::fit_window()
{
    const ZARN::Bbox_2 box = scene_->bbox();
    constexpr double largest = std::numeric_limits<double>::max();
    // Half extents with a tenth of the box's size on each side. A single point or a line of points has no
    // extent along an axis; give it one world unit.
    double hx = 0.6 * std::max(box.xmax() - box.xmin(), 1.0);
    double hy = 0.6 * std::max(box.ymax() - box.ymin(), 1.0);
    // The widget widens one axis to its own shape about the window's centre. Widened here first, the
    // window can move in from the largest doubles, so that it stays finite: the reader keeps the box's
    // width and height finite, and points up there would otherwise fall off a window of infinite edges.
    if (widget_->width() > 0 && widget_->height() > 0) {
        const double aspect = double(widget_->width()) / widget_->height();
        if (hx < hy * aspect)
            hx = hy * aspect;
        else
            hy = hx / aspect;
    }
    // No edge to edge distance may pass the largest double either: the margins give way first. A hair
    // inside, here and below, for the widget's own rounding when it takes the window apart again.
    const double widest = largest / 2 * (1 - 1e-12);
    if (const double over = std::max(hx, hy) / widest; over > 1) {
        hx /= over;
        hy /= over;
    }
    const auto place = [](double lo, double hi, double half, double& from, double& to) {
        const double room = (largest - half) * (1 - 1e-12);
        const double centre = std::clamp(lo / 2 + hi / 2, -room, room);
        from = centre - half;
        to = centre + half;
    };
    double xmin, xmax, ymin, ymax;
    place(box.xmin(), box.xmax(), hx, xmin, xmax);
    place(box.ymin(), box.ymax(), hy, ymin, ymax);
    widget_->set_window(xmin, xmax, ymin, ymax);
}

void Sketchpad_window::open_file()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open points"),
                                                      QFileInfo(last_file_).absolutePath(), points_filter);
    if (!path.isEmpty())
        load(path);
}

void Sketchpad_window::save_file()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save points"),
        last_file_.isEmpty() ? QDir::current().filePath(QStringLiteral("points.txt")) : last_file_, points_filter);
    if (path.isEmpty())
        return;
    const Outcome saved = scene_->save(path);
    if (!saved) {
        QMessageBox::warning(this, QStringLiteral("Save points"), saved.error);
        return;
    }
    last_file_ = path;
    statusBar()->showMessage(QStringLiteral("Saved %1 points to %2").arg(scene_->points().size()).arg(path), 5000);
}

void Sketchpad_window::export_picture()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export picture"),
        last_export_.isEmpty() ? QDir::current().filePath(QStringLiteral("sketchpad.png")) : last_export_,
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    if (path.isEmpty())
        return;
    // Twice the screen's resolution, so that the image stays sharp when printed or shown larger.
    const ZARN::Export_result result = ZARN::export_picture(*widget_, path, 2.0);
    if (!result) {
        QMessageBox::warning(this, QStringLiteral("Export picture"), result.error);
        return;
    }
    last_export_ = path;
    statusBar()->showMessage(QStringLiteral("Exported the picture to %1").arg(path), 5000);
}

void Sketchpad_window::update_status()
{
    // Short: the coordinate display writes the status bar's message beside it, and the mouse's meaning is
    // listed in the Points and Navigate menus.
    status_->setText(QStringLiteral("%1 points, hull of %2").arg(scene_->points().size()).arg(scene_->hull().size()));
}

void Sketchpad_window::build_menus(Demo_views* views)
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open points..."), QKeySequence::Open, this, &Sketchpad_window::open_file);
    file->addAction(QStringLiteral("&Save points as..."), QKeySequence::Save, this, &Sketchpad_window::save_file);
    file->addSeparator();
    file->addAction(QStringLiteral("&Export..."), this, &Sketchpad_window::export_picture);
    add_print_preview(file, widget_);
    file->addAction(QStringLiteral("&Print..."), QKeySequence::Print, widget_, &ZARN::Qt_widget::print_to_ps);
    file->addSeparator();
    file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this, &QWidget::close);
    file->addAction(QStringLiteral("&Quit"), QKeySequence::Quit, qApp, &QApplication::closeAllWindows);

    QMenu* points = menuBar()->addMenu(QStringLiteral("&Points"));
    points->addAction(QStringLiteral("&Fit window to points"), this, &Sketchpad_window::fit_window);
    points->addAction(QStringLiteral("&Sample points"), this, [this] {
        scene_->set_points(Sketch_scene::sample_points());
        fit_window();
    });
    points->addSeparator();

    QMenu* style = points->addMenu(QStringLiteral("Point s&tyle"));
    auto* styles = new QActionGroup(style);
    static const struct
    {
        const char* name;
        ZARN::PointStyle style;
    } style_items[] = {
        {"Pixel", ZARN::PIXEL}, {"Cross", ZARN::CROSS},    {"Plus", ZARN::PLUS}, {"Circle", ZARN::CIRCLE},
        {"Disc", ZARN::DISC},   {"Rectangle", ZARN::RECT}, {"Box", ZARN::BOX},
    };
    for (const auto& item : style_items) {
        QAction* a = style->addAction(QString::fromLatin1(item.name));
        a->setCheckable(true);
        a->setChecked(item.style == widget_->pointStyle());
        styles->addAction(a);
        const ZARN::PointStyle s = item.style;
        connect(a, &QAction::triggered, this, [this, s] {
            widget_->setPointStyle(s);
            widget_->redraw();
        });
    }

    QMenu* size = points->addMenu(QStringLiteral("Point si&ze"));
    auto* sizes = new QActionGroup(size);
    for (const unsigned int pixels : {2u, 3u, 4u, 6u, 8u}) {
        QAction* a = size->addAction(QStringLiteral("%1 pixels").arg(pixels));
        a->setCheckable(true);
        a->setChecked(pixels == widget_->pointSize());
        sizes->addAction(a);
        connect(a, &QAction::triggered, this, [this, pixels] {
            widget_->setPointSize(pixels);
            widget_->redraw();
        });
    }
    add_hints(points, {"Left click: add a point", "Right drag: move the nearest point"});

    QMenu* navigate = menuBar()->addMenu(QStringLiteral("&Navigate"));
    QAction* live = navigate->addAction(QStringLiteral("&Live panning"));
    live->setCheckable(true);
    live->setChecked(toolbar_->live_panning());
    connect(live, &QAction::toggled, toolbar_, &ZARN::Qt_widget_standard_toolbar::set_live_panning);
    add_hints(navigate, {"Arrows: pan a tenth, Shift+arrows: a whole view", "+ / -: zoom in / out",
                         "Alt+Left / Alt+Right: back / forward", "Middle drag: pan, with any tool",
                         "Wheel or pinch: zoom about the pointer"});

    menuBar()->addMenu(views->make_menu(this));
    menuBar()->addMenu(views->make_help_menu(this));
}

} // namespace zarn_demo
