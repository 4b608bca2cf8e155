// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Demo_views.h"

#include "Kinetic_window.h"
#include "Sketchpad_window.h"
#include "Viewer_3d.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

#include <cstdio>

namespace zarn_demo {

namespace {

const char* const view_names[] = {"2d", "3d", "kinetic", "help"};
const char* const view_titles[] = {"&2D sketchpad", "&3D viewer", "&Kinetic simulation", "&Help pages"};

} // namespace

Demo_views::Demo_views(QObject* parent) : QObject(parent) {}

QStringList Demo_views::names()
{
    QStringList list;
    for (const char* name : view_names)
        list << QString::fromLatin1(name);
    return list;
}

bool Demo_views::from_name(const QString& name, View* view)
{
    const int i = int(names().indexOf(name));
    if (i < 0)
        return false;
    *view = View(i);
    return true;
}

QString Demo_views::help_directory()
{
    // Installed: <prefix>/bin/zarn-demo beside <prefix>/share/zarn-demo/help. Built: the source tree's pages.
    const QStringList candidates = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZARN_DEMO_HELP_FROM_BINDIR)),
        QStringLiteral(ZARN_DEMO_SOURCE_HELP_DIR),
    };
    for (const QString& dir : candidates)
        if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("index.html"))))
            return QDir::cleanPath(dir);
    return QString();
}

QWidget* Demo_views::open(View view, const QString& points_file)
{
    QWidget* window = nullptr;
    switch (view) {
    case Sketchpad: {
        auto* sketchpad = new Sketchpad_window(this);
        if (!points_file.isEmpty())
            sketchpad->load(points_file);
        window = sketchpad;
        break;
    }
    case Viewer_3d:
        window = new zarn_demo::Viewer_3d(this);
        break;
    case Kinetic:
        window = new Kinetic_window(this);
        break;
    case Help:
        std::fprintf(stderr, "zarn-demo: the help view is not built yet: this library has no help window\n");
        return nullptr;
    }
    window->show();
    return window;
}

QMenu* Demo_views::make_menu(QWidget* parent)
{
    auto* menu = new QMenu(QStringLiteral("&View"), parent);
    for (int i = 0; i < int(std::size(view_titles)); ++i) {
        QAction* a = menu->addAction(QString::fromLatin1(view_titles[i]), this, [this, i] { open(View(i)); });
        a->setEnabled(View(i) != Help);
    }
    return menu;
}

} // namespace zarn_demo
