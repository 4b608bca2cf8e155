// SPDX-License-Identifier: LGPL-3.0-or-later
// zarn-demo: the library's widgets in one program, one view a window.
//   zarn-demo [2d|3d|kinetic|help|map] [FILE] [--screenshot FILE]
// Without a view name it opens the 2D sketchpad; FILE replaces the sketchpad's sample points, or is the
// vector file the map shows in place of the GSHHG shorelines.
// --screenshot shows the view, waits until it is on screen and settled, saves it as a PNG and exits.
#include "Demo_views.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Waits for \a window to be exposed, then long enough for the window manager's resizes and the first
// paints to be over, and saves the grab. Ends the event loop with 0 once saved, 1 otherwise.
void screenshot_when_settled(QWidget* window, const QString& file)
{
    constexpr int poll_ms = 50, settle_ms = 400, give_up_ms = 15000;
    auto* poll = new QTimer(qApp);
    QElapsedTimer clock;
    clock.start();
    QPointer<QWidget> guarded(window);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        const bool exposed = guarded && guarded->windowHandle() && guarded->windowHandle()->isExposed();
        if (!exposed && clock.elapsed() < give_up_ms)
            return;
        poll->stop();
        poll->deleteLater();
        if (!exposed) {
            std::fprintf(stderr, "zarn-demo: the window never appeared on screen\n");
            QCoreApplication::exit(1);
            return;
        }
        QTimer::singleShot(settle_ms, qApp, [guarded, file] {
            const bool saved = guarded && guarded->grab().save(file, "PNG");
            if (!saved)
                std::fprintf(stderr, "zarn-demo: could not write %s\n", qPrintable(file));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    poll->start(poll_ms);
}

// The bytes of the command-line argument that \a decoded came from. Qt decodes arguments as UTF-8, and a
// file name that is not valid UTF-8 loses bytes on the way; its own bytes still open it.
QByteArray local_argument(int argc, char** argv, const QString& decoded)
{
    QByteArray local = QFile::encodeName(decoded);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (QFile::decodeName(arg) == decoded && QFile::encodeName(decoded) != arg)
            local = arg;
    }
    return local;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zarn-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The widgets of libZARN_Qt3 in one program."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("view"),
                                 QStringLiteral("The view to open: %1 (default 2d).")
                                     .arg(zarn_demo::Demo_views::names().join(QStringLiteral(", "))),
                                 QStringLiteral("[view]"));
    parser.addPositionalArgument(
        QStringLiteral("points"),
        QStringLiteral("For 2d: a file of points, \"x y\" a line, to start with; for map: a vector file."),
        QStringLiteral("[points]"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Show the view, save it as a PNG to <file> and exit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    zarn_demo::Demo_views::View view = zarn_demo::Demo_views::Sketchpad;
    if (!args.isEmpty() && !zarn_demo::Demo_views::from_name(args[0], &view)) {
        std::fprintf(stderr, "zarn-demo: no view called \"%s\"; the views are %s\n", qPrintable(args[0]),
                     qPrintable(zarn_demo::Demo_views::names().join(QStringLiteral(", "))));
        return 2;
    }
    if (args.size() > 2 ||
        (args.size() == 2 && view != zarn_demo::Demo_views::Sketchpad && view != zarn_demo::Demo_views::Map)) {
        std::fprintf(stderr, "zarn-demo: only the 2d and map views take a file\n");
        return 2;
    }

    zarn_demo::Demo_views views;
    const QByteArray points = args.size() > 1 ? local_argument(argc, argv, args[1]) : QByteArray();
    const zarn_demo::Demo_views::Opened opened = views.open(view, points);
    if (!opened) {
        std::fprintf(stderr, "zarn-demo: %s\n", qPrintable(opened.error));
        return 1;
    }
    if (parser.isSet(screenshot))
        screenshot_when_settled(opened.window, parser.value(screenshot));
    return app.exec();
}
