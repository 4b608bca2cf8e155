// SPDX-License-Identifier: LGPL-3.0-or-later
// The demo's four views and the way between them: every window has a View menu that opens the others,
// and the command line names the one to start with.
#ifndef ZARN_DEMO_DEMO_VIEWS_H
#define ZARN_DEMO_DEMO_VIEWS_H

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace zarn_demo {

/// Each view is a top-level window that deletes itself when closed; the application ends with the last.
class Demo_views : public QObject
{
    Q_OBJECT

public:
    enum View { Sketchpad, Viewer_3d, Kinetic, Help };

    explicit Demo_views(QObject* parent = nullptr);

    /// The command-line names, in View order: "2d", "3d", "kinetic", "help".
    static QStringList names();
    /// The view called \a name; false when there is none of that name.
    static bool from_name(const QString& name, View* view);

    /// The directory of the help pages: the installed one beside the program, else the source tree's;
    /// empty when neither holds the pages.
    static QString help_directory();

    /// Builds and shows \a view; \a points_file, for the sketchpad only, replaces its sample points (a
    /// refused file is reported and the samples stay). Returns the window, or null when the view cannot be
    /// built, after saying why on the standard error.
    QWidget* open(View view, const QString& points_file = QString());

    /// A "&View" menu of \a parent with one item a view.
    QMenu* make_menu(QWidget* parent);
};

} // namespace zarn_demo

#endif
