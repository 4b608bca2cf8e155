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
class QPagedPaintDevice;
class QPrinter;
class QTextBrowser;

namespace ZARN {

/*!
  An HTML help window: a browser of local pages with back, forward, home, a path box, a Go menu of pages
  read, and printing.

  A host creates it with the page to open first and the directory the pages and their images are in,
  and shows it. Closing the window deletes it.

  The browser looks up page names and images in that one directory, never in the working directory; the
  search path belongs to this window's browser alone. A link resolves against the page it is on, so pages
  in subdirectories link to their neighbours and to "../" as on a web server, with a relative or an
  absolute home page alike. The path box opens exactly what is typed into it (no completion changes the
  case of a name), resolved in the directory.

  Pages, images and style sheets are read only from regular files (a symbolic link to one counts) of at
  most 64 MiB: help files are small, and the bound keeps a mistaken or hostile name (a disk image, a sparse
  file) from taking memory without end. A device (/dev/zero, /dev/urandom), a named pipe, a socket, a
  directory or a larger file is refused without being read or waited for. Only text and HTML are shown
  as pages: a binary file (a program, an image opened as a page) is refused. So is a page that would cost
  the layout more than a second or so: tables nested more than 12 deep (Qt's layout doubles its time with
  each level: 12 levels take about a tenth of a second, 22 about a minute), elements nested thousands
  deep, tens of thousands of table cells, more than 100,000 paragraphs and line breaks, or words
  thousands of characters long; the page is measured on its text before Qt parses it, once. A page that
  is refused or missing is replaced by a short page that names it (its beginning, for a long name) and
  says why; it does not join the Go menu. A refused or missing image shows as Qt's broken image and is
  never read by other means (not by its name, not in the working directory); so does an image that would
  take the decoded images of a page beyond 256 MiB, an image written into the page (a "data:" URL) too.

  The path box shows the page shown, as an address bar does. A link the desktop has no program for
  (http or mailto with no browser or mail program set up) says so in the status bar.

  A link, typed name or history entry with a scheme other than "file:" or "qrc:" (http, https, mailto,
  ...) goes to QDesktopServices::openUrl(), and the page shown stays as it was. A "file:" name is opened
  as its path, which is then the browser's source.

  The Go menu ends with up to 20 pages, newest last: those listed in the file ".history" of the working
  directory at construction, then the pages shown in this window. A page read again moves to the end.
  The file is only read, never written: a bad or hostile file yields the entries read soundly before the
  fault, and nothing is reported. An entry is a page path, so one longer than 4096 characters is dropped.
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

    /*!
      Prints the current page on \a device as print() does after its dialog: a printer set up by the host
      (a print preview's, a batch print's) or a QPdfWriter, not yet begun. The margins are an inch from the
      edge of the device's paint area: switch a printer's full-page mode on first, or set a writer's
      margins to 0, to have them measured from the sheet's edge, as print() does. Sends nothing if the
      device cannot be painted on.
    */
    void printTo(QPagedPaintDevice& device);

public slots:
    /// Asks for a printer and prints the current page on as many sheets as it takes, one-inch margins,
    /// each sheet numbered at the lower right, its images and links as on screen (links blue and
    /// underlined). Cancelling the dialog prints nothing.
    void print();

protected:
    /// Prints the current page on \a printer as printTo() does; kept for subclasses written against it.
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
