// SPDX-License-Identifier: LGPL-3.0-or-later
// The demo's views and the way between them: every window has a View menu that opens the others,
// and the command line names the one to start with.
#ifndef ZARN_DEMO_DEMO_VIEWS_H
#define ZARN_DEMO_DEMO_VIEWS_H

#include "Outcome.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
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
    enum View { Sketchpad, Viewer_3d, Kinetic, Help, Map };

    explicit Demo_views(QObject* parent = nullptr);
    /// Deletes the windows still open: a program that ends its event loop early (--screenshot) leaves them.
    ~Demo_views() override;

    /// The command-line names, in View order: "2d", "3d", "kinetic", "help", "map".
    static QStringList names();
    /// The view called \a name; false when there is none of that name.
    static bool from_name(const QString& name, View* view);

    /// The directory of the help pages: the installed one beside the program, else the source tree's;
    /// empty when neither holds the home page, index.html.
    static QString help_directory();

    /// What open() gives: the window, or null and the reason when the view cannot be built.
    struct Opened : Outcome
    {
        QWidget* window = nullptr; ///< the view's window, shown; null on failure
    };

    /// Builds and shows \a view; \a points_file, for the sketchpad, replaces its sample points, and for the
    /// map is the vector file to show in place of the GSHHG shorelines (a refused file is reported on the
    /// standard error and the view still opens).
    /// The file's name is the system's bytes, as on the command line, so that a name that is not valid
    /// UTF-8 opens too.
    Opened open(View view, const QByteArray& points_file);

    /// A "&View" menu of \a parent with one item a view.
    QMenu* make_menu(QWidget* parent);
    /// A "&Help" menu of \a parent: the help pages (F1) and a word about the demo.
    QMenu* make_help_menu(QWidget* parent);

private:
    /// Opens \a view for a menu of \a parent, telling the user in a message box when it cannot.
    void open_from(View view, QWidget* parent);

    QList<QPointer<QWidget>> windows_; ///< every window opened; a closed one has deleted itself
};

} // namespace zarn_demo

#endif
