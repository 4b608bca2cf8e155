// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Demo_views.h"

#include "Kinetic_window.h"
#include "Map_window.h"
#include "Sketchpad_window.h"
#include "Viewer_3d.h"

#include <ZARN/IO/Qt_help_window.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace zarn_demo {

namespace {

const char* const view_names[] = {"2d", "3d", "kinetic", "help", "map"};
const char* const view_titles[] = {"&2D sketchpad", "&3D viewer", "&Kinetic simulation", "&Help pages", "&Map"};
const QString home_page = QStringLiteral("index.html");

// Installed: <prefix>/bin/zarn-demo beside <prefix>/share/zarn-demo/help.
QString installed_help()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZARN_DEMO_HELP_FROM_BINDIR));
}

// In the build tree: the link to the sources' pages that the build puts beside the program.
QString build_tree_help()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zarn-demo-help"));
}

} // namespace

Demo_views::Demo_views(QObject* parent) : QObject(parent) {}

Demo_views::~Demo_views()
{
    // The QPointer of a window that has deleted itself reads null, and deleting null does nothing,
    // so a closed window is not deleted twice.
    for (const QPointer<QWidget>& window : std::as_const(windows_))
        delete window.data();
}

QStringList Demo_views::names()
{
    QStringList list;
    for (const char* name : view_names)
        list << QString::fromLatin1(name);
    return list;
}

bool Demo_views::from_name(const QString& name, View* view)
{
    // The match is case-sensitive. "kinetic" is found at index 2, which is the value of Kinetic;
    // an unknown name gives -1 and leaves *view untouched.
    const int i = int(names().indexOf(name));
    if (i < 0)
        return false;
    *view = View(i);
    return true;
}

QString Demo_views::help_directory()
{
    // A program run from the build tree has no installed pages and reads the source tree's.
    for (const QString& dir : {installed_help(), build_tree_help()})
        if (QFileInfo::exists(QDir(dir).filePath(home_page)))
            return QDir::cleanPath(dir);
    return QString();
}

Demo_views::Opened Demo_views::open(View view, const QByteArray& points_file)
{
    Opened opened;
    QWidget* window = nullptr;
    switch (view) {
    case Sketchpad: {
        auto* sketchpad = new Sketchpad_window(this);
        // Shown first, so that the window is fitted to the points at the widget's own size: near the
        // largest doubles the fit must know the shape the widget will give the window.
        sketchpad->show();
        // On the terminal it was typed in, and with no modal box to hold up a --screenshot.
        if (!points_file.isEmpty())
            if (const Outcome loaded = sketchpad->load_local_file(points_file); !loaded)
                std::fprintf(stderr, "zarn-demo: %s; showing the sample points\n", qPrintable(loaded.error));
        window = sketchpad;
        break;
    }
    case Map: {
        auto* map = new Map_window(this);
        // Shown first, so that the map is fitted at the widget's own size.
        map->show();
        const Outcome loaded = points_file.isEmpty() ? map->load_gshhg(QStringLiteral("l"))
                                                     : map->load_file(QFile::decodeName(points_file));
        if (!loaded)
            std::fprintf(stderr, "zarn-demo: %s\n", qPrintable(loaded.error));
        window = map;
        break;
    }
    case Viewer_3d: window = new zarn_demo::Viewer_3d(this); break;
    case Kinetic: window = new Kinetic_window(this); break;
    case Help: {
        const QString dir = help_directory();
        if (dir.isEmpty()) {
            opened.error =
                QStringLiteral("No help pages: neither %1 nor %2 holds %3.")
                    .arg(QDir::cleanPath(installed_help()), build_tree_help(), home_page);
            return opened;
        }
        auto* help = new ZARN::Qt_help_window(home_page, dir, nullptr, "help");
        help->setWindowTitle(QStringLiteral("zarn-demo: help"));
        help->resize(820, 700);
        help->menuBar()->addMenu(make_menu(help));
        window = help;
        break;
    }
    }
    windows_.removeAll(nullptr);
    windows_.append(window);
    window->show();
    opened.ok = true;
    opened.window = window;
    return opened;
}

// The empty file name leaves a new sketchpad with its sample points. The parent serves only the
// message box and does not own the new window.
void Demo_views::open_from(View view, QWidget* parent)
{
    if (const Opened opened = open(view, QByteArray()); !opened)
        QMessageBox::warning(parent, QStringLiteral("zarn-demo"), opened.error);
}

QMenu* Demo_views::make_menu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&View"), parent);
    // The lambda copies i, because the loop variable is gone by the time an item is chosen. The
    // raw parent pointer stays valid for as long as the item can fire: the parent owns the menu,
    // which owns its actions.
    for (int i = 0; i < int(std::size(view_titles)); ++i)
        menu->addAction(QString::fromLatin1(view_titles[i]), this, [this, i, parent] { open_from(View(i), parent); });
    return menu;
}

QMenu* Demo_views::make_help_menu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&Help"), parent);
    menu->addAction(QStringLiteral("&Help pages"), QKeySequence::HelpContents, this,
                    [this, parent] { open_from(Help, parent); });
    menu->addAction(QStringLiteral("&About zarn-demo"), this, [parent] {
        QMessageBox::about(parent, QStringLiteral("About zarn-demo"),
                           QStringLiteral("<p><b>zarn-demo</b> shows the widgets of libZARN_Qt3 %1: the 2D "
                                          "drawing widget with its navigation toolbar, the OpenGL viewer, the "
                                          "kinetic simulation window and the help window.</p>"
                                          "<p>Licensed under the LGPL, version 3 or later.</p>")
                               .arg(QStringLiteral(ZARN_DEMO_VERSION)));
    });
    return menu;
}

} // namespace zarn_demo
