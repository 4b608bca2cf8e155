// SPDX-License-Identifier: LGPL-3.0-or-later
// A small host program of libZARN_Qt3: a main window whose central widget is a Qt_widget showing a scene of
// segments, a polygon, points and a box, under the standard toolbar, with the ready navigation layers. With
// --screenshot FILE it saves the window as a PNG and exits, which is how the package test and a machine
// without a screen use it. The README and the API reference's index page show its lines between the
// "//! [...]" marks as the host in a few lines; a test keeps the README's copy equal to them.
#include <ZARN/Bbox_2.h>
#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_geometry.h>
#include <ZARN/IO/Qt_widget_keyboard_navigation.h>
#include <ZARN/IO/Qt_widget_middle_button_pan.h>
#include <ZARN/IO/Qt_widget_pinch_zoom.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_wheel_zoom.h>
#include <ZARN/IO/zarn_qt3_version.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QPolygonF>
#include <QTimer>

#include <cstdio>
#include <vector>

// The installed version header answers #if tests, as a host that needs a later release's feature writes them.
#if ZARN_QT3_VERSION < ZARN_QT3_VERSION_CHECK(10, 0, 0)
#error "this host needs libZARN_Qt3 10.0.0 or later"
#endif

namespace {

/// Draws the scene in world coordinates, through the widget's geometry operators, whenever the widget redraws.
class Scene : public QObject
{
    Q_OBJECT

public:
    explicit Scene(ZARN::Qt_widget* widget) : QObject(widget), w(widget)
    {
        connect(w, SIGNAL(custom_redraw()), this, SLOT(draw()));
    }

public slots:
    void draw()
    {
        //! [draw]
        // Axes, a zigzag, a filled pentagon and points, all in world coordinates.
        *w << ZARN::BLACK;
        w->setLineWidth(1);
        *w << QLineF(-10, 0, 10, 0) << QLineF(0, -10, 0, 10);
        *w << ZARN::BLUE;
        w->setLineWidth(3);
        const std::vector<QPointF> zigzag{{-9, -7}, {-6, -3}, {-3, -7}, {0, -3}, {3, -7}, {6, -3}, {9, -7}};
        *w << ZARN::polyline_of(zigzag);
        *w << ZARN::DEEPBLUE;
        w->setFillColor(QColor(255, 200, 0));
        *w << QPolygonF({{-2, 1}, {2, 1}, {3, 4.5}, {0, 7}, {-3, 4.5}}) << ZARN::noFill;
        // Points in the widget's point style (discs) and size, which take the pen's colour.
        *w << ZARN::RED;
        w->setLineWidth(1);
        w->setPointSize(4);
        *w << std::vector<QPointF>{{-7, 6}, {-5, 4}, {5, 4}, {7, 6}, {6, 1}};
        //! [draw]

        // A box around the zigzag, through the widget's box operator.
        *w << ZARN::GREEN;
        *w << ZARN::Bbox_2(-9.5, -8, 9.5, -2);
    }

private:
    ZARN::Qt_widget* w;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarn-host"));
    QApplication::setApplicationVersion(QStringLiteral(ZARN_QT3_VERSION_STRING));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A host program of libZARN_Qt3."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Show the window, save it as a PNG to <file> and exit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    //! [host]
    QMainWindow window;
    auto* widget = new ZARN::Qt_widget(&window);
    window.setCentralWidget(widget);
    // Zoom, zoom rectangle, focus, pan, back and forward, and the mouse position in the status bar.
    new ZARN::Qt_widget_standard_toolbar(widget, &window, "navigation");
    // Ready layers, which act whatever tool is on: the wheel zooms about the pointer, a middle-button
    // drag pans, the keys pan, zoom and step back and forward, and a pinch zooms.
    widget->attach_navigation(new ZARN::Qt_widget_wheel_zoom(&window, "wheel zoom"));
    widget->attach_navigation(new ZARN::Qt_widget_middle_button_pan(&window, "middle button pan"));
    widget->attach_navigation(new ZARN::Qt_widget_keyboard_navigation(&window, "keyboard navigation"));
    widget->attach_navigation(new ZARN::Qt_widget_pinch_zoom(&window, "pinch zoom"));
    // Draws the scene in a slot connected to the widget's custom_redraw() signal.
    new Scene(widget);
    widget->set_window(-10, 10, -10, 10);
    window.show();
    //! [host]
    window.setWindowTitle(QStringLiteral("libZARN_Qt3 host"));
    window.resize(640, 480);

    if (!parser.isSet(screenshot))
        return app.exec();

    // Give the window system a moment to map and size the window, then take the picture.
    const QString file = parser.value(screenshot);
    QTimer::singleShot(500, &app, [&] {
        const bool saved = window.grab().save(file, "PNG");
        if (!saved)
            std::fprintf(stderr, "zarn-host: could not write %s\n", qPrintable(file));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}

#include "main.moc"
