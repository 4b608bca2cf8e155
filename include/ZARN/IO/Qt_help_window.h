// SPDX-License-Identifier: LGPL-3.0-or-later
// A small main window for reading a host program's HTML help pages: a browser with back, forward, home, a
// path box, a Go menu of recently read pages, printing, and link targets in the status bar.
#ifndef ZARN_IO_QT_HELP_WINDOW_H
#define ZARN_IO_QT_HELP_WINDOW_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QMainWindow>
#include <QMap>
#include <QStringList>

class QComboBox;
class QPrinter;
class QTextBrowser;

namespace ZARN {

/*!
  An HTML help window: a browser of local pages with back, forward, home, a path box, a Go menu of pages
  read, and printing.

  A host creates it with the page to open first and the directory the pages and their images are in,
  and shows it. Closing the window deletes it.

  The browser looks up page names and images in that one directory; the search path belongs to this
  window's browser alone. The path box opens what is typed into it, resolved the same way.

  The Go menu ends with up to 20 pages, newest last: those listed in the file ".history" of the working
  directory at construction, then the pages shown in this window. A page read again moves to the end.
  The file is only read, never written: a bad or hostile file yields the entries read soundly before the
  fault, and nothing is reported.
*/
class ZARN_QT3_EXPORT Qt_help_window : public QMainWindow
{
    Q_OBJECT

public:
    /// \a home_ is opened first (nothing if empty) and is the path box's first entry; \a _path is the
    /// directory in which page names and images are resolved. Builds the window without showing it, and
    /// sets no caption or size.
    Qt_help_window(const QString& home_, const QString& _path, QWidget* parent, const char* name);
    /// Writes nothing: the history file is only ever read.
    ~Qt_help_window() override;

public slots:
    /// Asks for a printer and prints the current page on as many sheets as it takes, one-inch margins,
    /// each sheet numbered at the lower right. Cancelling the dialog prints nothing.
    void print();

protected:
    /*!
      Prints the current page on \a printer, already set up by the caller and not yet begun; print()
      calls it after the dialog. Switch full-page mode on first to have the margins measured from the
      sheet's edge, as print() does. Sends nothing if the printer cannot be painted on.
    */
    void renderToPrinter(QPrinter& printer);

private slots:
    void setBackwardAvailable(bool b);
    void setForwardAvailable(bool b);
    void pathSelected(const QString& _path);
    /// Opens the page of the Go menu's item \a i; any other identifier does nothing.
    void histChosen(int i);

private:
    void readHistory();
    void addHistoryItem(const QString& page);

    QTextBrowser* browser;
    QComboBox* pathCombo;
    int backwardId;
    int forwardId;
    QStringList history;
    QMap<int, QString> mHistory;
};

} // namespace ZARN

#endif
