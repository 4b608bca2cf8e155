// SPDX-License-Identifier: LGPL-3.0-or-later
// The help window: its start with and without a home page, navigation through links, buttons, menu items,
// accelerators and the path box, closing, the status bar, the history file and the Go menu's history
// section, and printed sheets checked as text and as pictures, on a printer and on a PDF writer. Hostile
// names (devices, named pipes, sockets, directories, huge files, binary files, pages too costly to lay out,
// names of 400,000 characters) as pages, images, links and typed paths; images a page may not hold
// together; links and images on pages in subdirectories; links of other schemes, with and without a
// program of the desktop for them.
#include <ZARN/IO/Qt_help_window.h>

#include "address_space_cap.h"
#include "pipes_and_limits.h"
#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <thread>

using ZARN::Qt_help_window;

namespace {

// A host's subclass reaches the protected printing seam that came before printTo().
class Printing_help_window : public Qt_help_window
{
public:
    using Qt_help_window::Qt_help_window;
    using Qt_help_window::renderToPrinter;
};

// The working directory of one test: pages in "pages/", so that a page found at all was found through
// the window's path and not through the working directory, which holds the history file.
class Help_dir
{
public:
    Help_dir() : previous(QDir::currentPath())
    {
        QDir(dir.path()).mkdir(QStringLiteral("pages"));
        QDir::setCurrent(dir.path());
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(pagePath("red.png"));
        writePage("index.html",
                  "<html><head><title>Index</title></head><body><h1>Index</h1>"
                  "<p>Read <a href=\"second.html\">the second page</a> next.</p>"
                  "<p><img src=\"red.png\"></p></body></html>");
        writePage("second.html",
                  "<html><body><h1>Second</h1><p>Back to <a href=\"index.html\">the index</a>."
                  "</p></body></html>");
        writePage("third.html", "<html><body><h1>Third</h1></body></html>");
    }
    ~Help_dir() { QDir::setCurrent(previous); }

    QString pages() const { return dir.filePath(QStringLiteral("pages")); }
    QString pagePath(const char* name) const { return pages() + QLatin1Char('/') + QLatin1String(name); }

    void writePage(const char* name, const QByteArray& html) const
    {
        QFile f(pagePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html);
    }

    /// A ".history" as a Qt 3 program wrote it.
    static QByteArray qt3Stream(const QStringList& entries)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        out << entries;
        return bytes;
    }
    void writeHistory(const QStringList& entries) const { writeHistoryBytes(qt3Stream(entries)); }
    void writeHistoryBytes(const QByteArray& bytes) const
    {
        QFile f(dir.filePath(QStringLiteral(".history")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    /// Writes \a html at \a name in the pages, making the subdirectories it names.
    void writeAt(const QString& name, const QByteArray& html) const
    {
        QVERIFY(QDir(pages()).mkpath(QFileInfo(name).path()));
        QFile f(pages() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html);
    }

    /// A page of \a lines numbered paragraphs, "Line 1" to "Line <lines>".
    void writeLongPage(const char* name, int lines) const
    {
        QByteArray html = "<html><body>";
        for (int i = 1; i <= lines; ++i)
            html += "<p>Line " + QByteArray::number(i) + "</p>";
        writePage(name, html + "</body></html>");
    }

    QTemporaryDir dir;

private:
    QString previous;
};

QTextBrowser* browserOf(Qt_help_window* w)
{
    return qobject_cast<QTextBrowser*>(w->centralWidget());
}

QComboBox* pathBoxOf(Qt_help_window* w)
{
    return w->findChild<QComboBox*>();
}

QToolButton* buttonOf(Qt_help_window* w, const QString& text)
{
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->text() == text && qobject_cast<QToolBar*>(b->parentWidget()))
            return b;
    return nullptr;
}

QMenu* menuOf(Qt_help_window* w, const QString& title)
{
    for (QAction* a : w->menuBar()->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

QAction* itemOf(Qt_help_window* w, const QString& menu, const QString& text)
{
    if (QMenu* m = menuOf(w, menu))
        for (QAction* a : m->actions())
            if (a->text() == text)
                return a;
    return nullptr;
}

// The Go menu's items after its separator: the history section.
QList<QAction*> historyItems(Qt_help_window* w)
{
    QList<QAction*> items;
    bool below = false;
    for (QAction* a : menuOf(w, QStringLiteral("&Go"))->actions()) {
        if (below)
            items << a;
        below = below || a->isSeparator();
    }
    return items;
}

QStringList historyTexts(Qt_help_window* w)
{
    QStringList texts;
    for (QAction* a : historyItems(w))
        texts << a->text();
    return texts;
}

QString pageName(QTextBrowser* b)
{
    return b->source().toString();
}

// Whether the browser's viewport shows a pixel of \a colour.
bool showsColour(QTextBrowser* b, QColor colour)
{
    const QImage shown = b->viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == colour)
                return true;
    return false;
}

/*!
  Watches a named pipe while it lives: a reader that opens it blocks in open() until a writer comes, so the
  watch tries to open it for writing, without waiting, every few milliseconds. That succeeds only while a
  reader is there; the watch then notes it and closes at once, which gives the reader an end of file, so
  that a test of a reader that should never have come fails instead of hanging.
*/
class Fifo_watch
{
public:
    explicit Fifo_watch(const QString& path)
        : thread([this, local = QFile::encodeName(path)] {
              while (!stop) {
                  const int fd = ::open(local.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      opened = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    ~Fifo_watch()
    {
        stop = true;
        thread.join();
    }
    std::atomic<bool> opened{false};

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

// The middle of the first link to \a href, in the browser's viewport.
QPoint linkPoint(QTextBrowser* b, const QString& href)
{
    for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href) {
                QTextCursor c(b->document());
                c.setPosition(it.fragment().position() + it.fragment().length() / 2);
                return b->cursorRect(c).center();
            }
    return QPoint(-1, -1);
}

// Takes the URLs QDesktopServices is given for one scheme, instead of a browser or a mail program.
class Url_catcher : public QObject
{
    Q_OBJECT

public:
    explicit Url_catcher(const QStringList& schemes) : schemes(schemes)
    {
        for (const QString& s : schemes)
            QDesktopServices::setUrlHandler(s, this, "take");
    }
    ~Url_catcher() override
    {
        for (const QString& s : std::as_const(schemes))
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> taken;

public slots:
    void take(const QUrl& url) { taken << url; }

private:
    QStringList schemes;
};

/*!
  While it lives, if \a hide, the desktop has no program for a link: PATH names an empty directory and the
  BROWSER variables are unset, so that Qt finds neither xdg-open nor a browser, and says so once.
*/
class Desktop_without_programs
{
public:
    explicit Desktop_without_programs(bool hide) : hide(hide)
    {
        if (!hide)
            return;
        for (const char* name : variables)
            saved << qgetenv(name);
        qputenv("PATH", QFile::encodeName(empty.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        // The search reads the runtime directory, which warns when none is set, as under a bare Xvfb.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Unable to detect a (web browser|launcher) ")));
    }
    ~Desktop_without_programs()
    {
        if (!hide)
            return;
        for (int i = 0; i < saved.size(); ++i) {
            if (saved.at(i).isNull())
                qunsetenv(variables[i]);
            else
                qputenv(variables[i], saved.at(i));
        }
    }
    Desktop_without_programs(const Desktop_without_programs&) = delete;
    Desktop_without_programs& operator=(const Desktop_without_programs&) = delete;

private:
    static constexpr const char* variables[] = {"PATH", "BROWSER", "DEFAULT_BROWSER", "XDG_RUNTIME_DIR"};
    bool hide;
    QTemporaryDir empty;
    QTemporaryDir runtime;
    QList<QByteArray> saved;
};

QStringList pages(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("p%1.html").arg(i);
    return list;
}

} // namespace

class tst_Help_window : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }
    void cleanup() { delete window; }

    void emptyHomeLeavesEverythingEmpty();
    void homePageIsResolvedAgainstThePath();
    void backwardAndForwardFollowTheBrowser_data();
    void backwardAndForwardFollowTheBrowser();
    void pathBoxOpensTheTypedPage();
    void closingDeletesTheWindow_data();
    void closingDeletesTheWindow();
    void hoveredLinkShowsInTheStatusBar();

    void unreadableNamesShowAPageAboutThem_data();
    void unreadableNamesShowAPageAboutThem();
    void costlyPagesAreRefusedBeforeTheyAreLaidOut_data();
    void costlyPagesAreRefusedBeforeTheyAreLaidOut();
    void longNamesAreQuotedByTheirBeginning();
    void imagesNamingSpecialFilesAreNotRead();
    void imagesOfAPageAreBoundedTogether();
    void imagesResolveAgainstTheirPage_data();
    void imagesResolveAgainstTheirPage();
    void pathBoxShowsThePageShown();
    void linksResolveAgainstTheirPage_data();
    void linksResolveAgainstTheirPage();
    void pathBoxOpensExactlyWhatWasTyped();
    void otherSchemesGoToTheDesktop_data();
    void otherSchemesGoToTheDesktop();

    void historyFileFillsTheGoMenu_data();
    void historyFileFillsTheGoMenu();
    void historyItemsOpenTheirPages();
    void shownPagesJoinTheHistoryNewestLast();

    void shortPagePrintsOnOneNumberedSheet_data();
    void shortPagePrintsOnOneNumberedSheet();
    void longPagePrintsEveryLineOnceOnNumberedSheets_data();
    void longPagePrintsEveryLineOnceOnNumberedSheets();
    void printAcceleratorAsksForAPrinter_data();
    void printAcceleratorAsksForAPrinter();
    void pageInASubdirectoryPrintsItsImagesAndNeighbouringLinks();

private:
    // Builds the window under test; cleanup() deletes it unless the test closed it.
    Printing_help_window* make(const QString& home, const Help_dir& d)
    {
        window = new Printing_help_window(home, d.pages(), nullptr, "help");
        return window;
    }
    // Shows it and makes it the active window, which window-wide accelerators need.
    [[nodiscard]] static bool showActive(QWidget* w)
    {
        w->resize(700, 500);
        return zarn_test::showActive(w);
    }
    QPointer<Printing_help_window> window;
};

void tst_Help_window::emptyHomeLeavesEverythingEmpty()
{
    Help_dir d;
    auto* w = make(QString(), d);
    QCOMPARE(browserOf(w)->toPlainText(), QString());
    QVERIFY(browserOf(w)->source().isEmpty());
    QCOMPARE(pathBoxOf(w)->count(), 1);
    QCOMPARE(pathBoxOf(w)->itemText(0), QString());
    QVERIFY(historyItems(w).isEmpty());
    QVERIFY(!w->isVisible());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w->objectName(), QStringLiteral("help"));
    QCOMPARE(w->metaObject()->className(), "ZARN::Qt_help_window");
}

void tst_Help_window::homePageIsResolvedAgainstThePath()
{
    Help_dir d;
    auto* w = make(QStringLiteral("index.html"), d);
    QTextBrowser* b = browserOf(w);
    QCOMPARE(b->documentTitle(), QStringLiteral("Index"));
    QCOMPARE(pathBoxOf(w)->itemText(0), QStringLiteral("index.html"));
    QCOMPARE(historyTexts(w), QStringList({"index.html"}));

    // The image came through the same path: the page shows it red.
    QVERIFY(showActive(w));
    QVERIFY2(showsColour(b, Qt::red), "the page's image is not on screen");
}

void tst_Help_window::backwardAndForwardFollowTheBrowser_data()
{
    QTest::addColumn<QString>("how"); // how the user goes back and forth again
    QTest::newRow("toolbar buttons") << "buttons";
    QTest::newRow("Go menu items") << "items";
    QTest::newRow("accelerators") << "keys";
}

void tst_Help_window::backwardAndForwardFollowTheBrowser()
{
    QFETCH(QString, how);
    Help_dir d;
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    QToolButton* back = buttonOf(w, QStringLiteral("Backward"));
    QToolButton* forward = buttonOf(w, QStringLiteral("Forward"));
    QAction* backItem = itemOf(w, QStringLiteral("&Go"), QStringLiteral("&Backward"));
    QAction* forwardItem = itemOf(w, QStringLiteral("&Go"), QStringLiteral("&Forward"));
    QVERIFY(back && forward && backItem && forwardItem);
    QCOMPARE(back->toolTip(), QStringLiteral("Backward"));
    QVERIFY(!back->icon().isNull() && !forward->icon().isNull() && !backItem->icon().isNull());

    const auto state = [&] {
        return QList<bool>({back->isEnabled(), backItem->isEnabled(), forward->isEnabled(), forwardItem->isEnabled()});
    };
    QCOMPARE(state(), QList<bool>({false, false, false, false}));

    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("second.html")));
    QCOMPARE(pageName(b), QStringLiteral("second.html"));
    QCOMPARE(state(), QList<bool>({true, true, false, false}));

    const auto step = [&](bool backwards) {
        if (how == "buttons")
            QTest::mouseClick(backwards ? back : forward, Qt::LeftButton);
        else if (how == "items")
            (backwards ? backItem : forwardItem)->trigger();
        else
            QTest::keyClick(b, backwards ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
    };
    step(true);
    QCOMPARE(pageName(b), QStringLiteral("index.html"));
    QCOMPARE(state(), QList<bool>({false, false, true, true}));
    step(false);
    QCOMPARE(pageName(b), QStringLiteral("second.html"));
    QCOMPARE(state(), QList<bool>({true, true, false, false}));

    // Home goes to the first page as a new step, so Backward stays on.
    QTest::mouseClick(buttonOf(w, QStringLiteral("Home")), Qt::LeftButton);
    QCOMPARE(pageName(b), QStringLiteral("index.html"));
    QCOMPARE(state(), QList<bool>({true, true, false, false}));
}

void tst_Help_window::pathBoxOpensTheTypedPage()
{
    Help_dir d;
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QComboBox* box = pathBoxOf(w);
    QVERIFY(box->isEditable());
    QVERIFY(box->width() > w->width() / 2); // it takes the toolbar's spare width

    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("third.html"));
    QCOMPARE(pageName(browserOf(w)), QStringLiteral("index.html")); // not before Enter
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(pageName(browserOf(w)), QStringLiteral("third.html"));
    QCOMPARE(browserOf(w)->toPlainText(), QStringLiteral("Third"));

    // Picking an earlier entry from the list opens it again.
    const int index = box->findText(QStringLiteral("index.html"));
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->textActivated(box->itemText(index));
    QCOMPARE(pageName(browserOf(w)), QStringLiteral("index.html"));
}

void tst_Help_window::closingDeletesTheWindow_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Ctrl+Q") << true;
    QTest::newRow("File, Close") << false;
}

void tst_Help_window::closingDeletesTheWindow()
{
    QFETCH(bool, byKey);
    Help_dir d;
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QPointer<QTextBrowser> b = browserOf(w);
    if (byKey)
        QTest::keyClick(b, Qt::Key_Q, Qt::ControlModifier);
    else
        itemOf(w, QStringLiteral("&File"), QStringLiteral("&Close"))->trigger();
    QTRY_VERIFY(window.isNull());
    QVERIFY(b.isNull());
}

void tst_Help_window::hoveredLinkShowsInTheStatusBar()
{
    Help_dir d;
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    // Moves are sent to the browser and checked at once: QTest would move the X pointer, which the other
    // test programs on the same display move too.
    const auto hover = [b](QPoint at) {
        zarn_test::send(b->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    };
    const QPoint link = linkPoint(b, QStringLiteral("second.html"));
    hover(link + QPoint(0, 60));
    QCOMPARE(w->statusBar()->currentMessage(), QString());
    hover(link);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("second.html"));
    hover(link + QPoint(0, 60));
    QCOMPARE(w->statusBar()->currentMessage(), QString());
}

// ---- What the window reads: regular files only, bounded, in the help directory

void tst_Help_window::unreadableNamesShowAPageAboutThem_data()
{
    QTest::addColumn<QString>("name");   // as a page names it
    QTest::addColumn<QString>("reason"); // in the page shown instead
    QTest::addColumn<QString>("route");  // "home", "link" or "path box"

    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    const struct
    {
        const char* name;
        QString reason;
    } cases[] = {
        {"/dev/zero", QStringLiteral("a character device, not a regular file")},
        {"/dev/urandom", QStringLiteral("a character device, not a regular file")},
        {"pipe.html", QStringLiteral("a named pipe, not a regular file")},
        {"socket.html", QStringLiteral("a socket, not a regular file")},
        {"sub", QStringLiteral("a directory, not a regular file")},
        {"huge.html", QStringLiteral("larger than the 64 MiB")},
        {"gone.html", missing},
        // In the working directory, but not among the pages: not found.
        {"only-here.html", missing},
        {"deep.html", QStringLiteral("nested more than 12 deep")},
        // Only text and HTML are pages.
        {"program.bin", QStringLiteral("a binary file, not text or HTML")},
        {"red.png", QStringLiteral("a binary file, not text or HTML")},
        {"file:///dev/zero", QStringLiteral("a character device, not a regular file")},
    };
    for (const char* route : {"home", "link", "path box"})
        for (const auto& c : cases)
            QTest::addRow("%s as %s", c.name, route)
                << QString::fromLatin1(c.name) << c.reason << QString::fromLatin1(route);
}

void tst_Help_window::unreadableNamesShowAPageAboutThem()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(QString, route);

    Help_dir d;
    QVERIFY(zarn_test::makeFifo(d.pagePath("pipe.html")));
    QVERIFY(zarn_test::makeSocket(d.pagePath("socket.html")));
    QVERIFY(QDir(d.pages()).mkdir(QStringLiteral("sub")));
    {
        QFile huge(d.pagePath("huge.html")); // sparse: a hole of 64 MiB and a byte
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize((qint64(64) << 20) + 1));
        QFile here(d.dir.filePath(QStringLiteral("only-here.html")));
        QVERIFY(here.open(QIODevice::WriteOnly));
        here.write("<html><body>From the working directory</body></html>");
    }
    QByteArray deep = "<html><body>";
    for (int i = 0; i < 22; ++i)
        deep += "<table><tr><td>";
    deep += "Deep";
    for (int i = 0; i < 22; ++i)
        deep += "</td></tr></table>";
    d.writePage("deep.html", deep + "</body></html>");
    d.writePage("program.bin", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20));
    d.writePage("links.html", "<html><body><p><a href=\"" + name.toUtf8() + "\">the page</a></p></body></html>");

    zarn_test::AddressSpaceCap cap; // /dev/zero read as a page takes every byte it is given
    auto* w = make(route == QLatin1String("home") ? name : QStringLiteral("links.html"), d);
    QTextBrowser* b = browserOf(w);
    if (route == QLatin1String("link")) {
        QVERIFY(showActive(w));
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, name));
    } else if (route == QLatin1String("path box")) {
        QVERIFY(showActive(w));
        pathBoxOf(w)->lineEdit()->selectAll();
        QTest::keyClicks(pathBoxOf(w)->lineEdit(), name);
        QTest::keyClick(pathBoxOf(w)->lineEdit(), Qt::Key_Return);
    }
    // A "file:" name is opened as its path.
    const QString opened = QUrl(name).isLocalFile() ? QUrl(name).toLocalFile() : name;
    QCOMPARE(pageName(b), opened);
    const QString shown = b->toPlainText();
    QVERIFY2(shown.contains(opened) && shown.contains(reason), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("From the working directory")), qPrintable(shown));
    QVERIFY(b->documentTitle().startsWith(QStringLiteral("Not shown")));
    // No page read: it stays out of the Go menu, and Back returns to the page the link was on.
    QCOMPARE(historyTexts(w), route == QLatin1String("home") ? QStringList() : QStringList({"links.html"}));
    if (route != QLatin1String("home")) {
        b->backward();
        QCOMPARE(pageName(b), QStringLiteral("links.html"));
        QCOMPARE(b->toPlainText(), QStringLiteral("the page"));
    }
}

void tst_Help_window::costlyPagesAreRefusedBeforeTheyAreLaidOut_data()
{
    QTest::addColumn<QByteArray>("body"); // of the page
    QTest::addColumn<QString>("reason");  // in the page shown instead; empty for a page shown
    const auto nest = [](const QByteArray& open, const QByteArray& close, int depth) {
        return open.repeated(depth) + "deep" + close.repeated(depth);
    };
    const QByteArray twelve = nest("<table><tr><td>", "</td></tr></table>", 12);
    QTest::newRow("40,000 nested spans") << nest("<span>", "</span>", 40000) << "nested too deeply";
    QTest::newRow("30,000 nested divs") << nest("<div>", "</div>", 30000) << "nested too deeply";
    QTest::newRow("20,000 nested list items") << nest("<ul><li>", "</li></ul>", 20000) << "nested too deeply";
    QTest::newRow("4,000 open spans, then end tags of nothing")
        << QByteArray("<span>").repeated(4000) + QByteArray("</b>").repeated(4000) << "nested too deeply";
    QTest::newRow("1,000 tables 12 deep") << twelve.repeated(1000) << "more than 32768 cells";
    QTest::newRow("a word of 800 KiB") << QByteArray(800 * 1024, 'a') << "one of 65537 characters or more";
    QTest::newRow("4 MiB of paragraphs") << QByteArray("<p>a</p>").repeated(1 << 19)
                                         << "more than the 100000 paragraphs";
    QTest::newRow("8 MiB of line breaks") << QByteArray("<br>").repeated(1 << 21) << "more than the 100000 paragraphs";
    // What an ordinary page holds, within every bound: nesting, tables, words and paragraphs.
    QTest::newRow("ordinary: 1 MiB of sections")
        << QByteArray("<h2>Section</h2><p>Some <b>text</b> with <a href=\"x.html\">a link</a> and more text "
                      "after it, as a manual has.</p><ul><li>one</li><li>two</li></ul><table><tr><td>a</td>"
                      "<td>b</td></tr></table>\n")
               .repeated(4800)
        << "";
    QTest::newRow("ordinary: tables 12 deep") << twelve.repeated(3) << "";
    QTest::newRow("ordinary: 500 nested divs") << nest("<div>", "</div>", 500) << "";
    QTest::newRow("ordinary: a word of 60,000 characters") << QByteArray(60000, 'a') << "";
    QTest::newRow("ordinary: style sheets and comments are no text")
        << "<style>" + QByteArray("p{}").repeated(400000) + "</style><!--" + QByteArray("<p>").repeated(200000) +
               "-->Text"
        << "";
}

void tst_Help_window::costlyPagesAreRefusedBeforeTheyAreLaidOut()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);
    Help_dir d;
    d.writePage("costly.html", "<html><head><title>Costly</title></head><body>" + body + "</body></html>");
    auto* w = make(QStringLiteral("index.html"), d);
    QTextBrowser* b = browserOf(w);
    b->setSource(QUrl(QStringLiteral("costly.html")));
    QCOMPARE(pageName(b), QStringLiteral("costly.html"));
    if (reason.isEmpty()) {
        QCOMPARE(b->documentTitle(), QStringLiteral("Costly"));
        QCOMPARE(historyTexts(w), QStringList({"index.html", "costly.html"}));
        return;
    }
    QVERIFY2(b->toPlainText().contains(reason), qPrintable(b->toPlainText()));
    QVERIFY(b->documentTitle().startsWith(QStringLiteral("Not shown")));
    QCOMPARE(historyTexts(w), QStringList({"index.html"}));
}

// A name of 400,000 characters, as a home page, a link and a typed name: the refusal page, the path box
// and the status bar show its beginning only, and the page is found by the whole name all the same.
void tst_Help_window::longNamesAreQuotedByTheirBeginning()
{
    Help_dir d;
    const QString name = QString(400000, QLatin1Char('n')) + QStringLiteral(".html");
    const QString beginning = name.left(200) + QChar(0x2026);
    d.writePage("links.html", "<html><body><p><a href=\"" + name.toUtf8() + "\">far</a></p></body></html>");
    auto* w = make(name, d);
    QTextBrowser* b = browserOf(w);
    const auto quoted = [&](const QString& where, const QString& text) {
        return text.contains(beginning) && !text.contains(name.left(201))
                   ? true
                   : (qWarning("%s holds %lld characters", qPrintable(where), qlonglong(text.size())), false);
    };
    QCOMPARE(pageName(b), name);
    QVERIFY(quoted(QStringLiteral("the page"), b->toPlainText()));
    QVERIFY(quoted(QStringLiteral("the title"), b->documentTitle()));
    QVERIFY(quoted(QStringLiteral("the path box"), pathBoxOf(w)->currentText()));

    QVERIFY(showActive(w));
    b->setSource(QUrl(QStringLiteral("links.html")));
    const QPoint link = linkPoint(b, name);
    zarn_test::send(b->viewport(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, link);
    QVERIFY(quoted(QStringLiteral("the status bar"), w->statusBar()->currentMessage()));
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, link);
    QCOMPARE(pageName(b), name);
    QVERIFY(quoted(QStringLiteral("the page"), b->toPlainText()));
    QVERIFY(quoted(QStringLiteral("the path box"), pathBoxOf(w)->currentText()));
}

// Images the window refuses are shown broken and read by nothing else: not a device, not a named pipe
// named by its absolute path (which would block whoever opens it), not a file over the size bound, and
// not an image that only the working directory holds.
void tst_Help_window::imagesNamingSpecialFilesAreNotRead()
{
    Help_dir d;
    QVERIFY(zarn_test::makeFifo(d.pagePath("pipe.png")));
    QVERIFY(zarn_test::makeFifo(d.dir.filePath(QStringLiteral("here.png"))));
    const Fifo_watch relative(d.pagePath("pipe.png"));
    const Fifo_watch inWorkingDir(d.dir.filePath(QStringLiteral("here.png")));
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(d.dir.filePath(QStringLiteral("only-here.png"))));
    {
        // A sound picture at its start, and a sparse hole that takes the file over the bound.
        QImage blue(40, 30, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(d.pagePath("huge.png")));
        QFile huge(d.pagePath("huge.png"));
        QVERIFY(huge.resize((qint64(64) << 20) + 1));
    }
    d.writePage("images.html",
                "<html><head><title>Images</title></head><body><p>Before</p>"
                "<img src=\"/dev/zero\"><img src=\"/dev/urandom\"><img src=\"pipe.png\"><img src=\"" +
                    QFile::encodeName(d.pagePath("pipe.png")) +
                    "\"><img src=\"here.png\"><img src=\"only-here.png\"><img src=\"huge.png\">"
                    "<img src=\"red.png\"><p>After</p></body></html>");
    zarn_test::AddressSpaceCap cap;
    auto* w = make(QStringLiteral("images.html"), d);
    QVERIFY(showActive(w)); // images are read when the page is laid out and painted
    QTextBrowser* b = browserOf(w);
    QCOMPARE(b->documentTitle(), QStringLiteral("Images"));
    b->viewport()->grab().save(QStringLiteral("/tmp/help-hostile-images.png"));
    QVERIFY2(showsColour(b, Qt::red), "the one readable image is not on screen");
    QVERIFY2(!showsColour(b, Qt::green), "an image of the working directory is on screen");
    QVERIFY2(!showsColour(b, Qt::blue), "an image over the size bound is on screen");
    QVERIFY(b->toPlainText().contains(QStringLiteral("After")));
    QVERIFY2(!relative.opened && !inWorkingDir.opened, "a named pipe was opened for reading");
}

// Three pictures of 5600 by 5600 pixels, 125 MB each decoded, small on disk, one of them written into the
// page: the first two fit in the bound of a page's images and are shown, the third is shown broken without
// being decoded. Going to another page gives its images the whole bound again.
void tst_Help_window::imagesOfAPageAreBoundedTogether()
{
    Help_dir d;
    QImage big(5600, 5600, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QVERIFY(big.save(d.pagePath("big0.png")));
    big = QImage();
    QVERIFY(QFile::copy(d.pagePath("big0.png"), d.pagePath("big2.png")));
    QFile png(d.pagePath("big0.png"));
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray inPage = "data:image/png;base64," + png.readAll().toBase64();
    d.writePage("big.html", "<html><body><img src=\"big0.png\"><img src=\"" + inPage +
                                "\"><img src=\"big2.png\"></body></html>");
    d.writePage("again.html", "<html><body><img src=\"big2.png\"></body></html>");
    auto* w = make(QStringLiteral("big.html"), d);
    QTextBrowser* b = browserOf(w);
    QVERIFY(showActive(w));
    const auto sizeOf = [b](const QByteArray& name) {
        return b->document()->resource(QTextDocument::ImageResource, QUrl(QLatin1String(name))).value<QPixmap>().size();
    };
    QCOMPARE(sizeOf("big0.png"), QSize(5600, 5600));
    QCOMPARE(sizeOf(inPage), QSize(5600, 5600));
    QVERIFY2(sizeOf("big2.png").width() < 100, "the third picture is decoded");

    b->setSource(QUrl(QStringLiteral("again.html")));
    b->viewport()->grab();
    QCOMPARE(sizeOf("big2.png"), QSize(5600, 5600));
}

void tst_Help_window::imagesResolveAgainstTheirPage_data()
{
    QTest::addColumn<QString>("how"); // the way back to the contents page
    QTest::newRow("Backward") << "back";
    QTest::newRow("Home") << "home";
    QTest::newRow("a link to ../contents.html") << "link";
    QTest::newRow("typed into the path box") << "typed";
    QTest::newRow("a Go menu item") << "menu";
}

// A contents page with an image in a subdirectory of its own, and a guide in another: after the guide, the
// contents page shows its image again, however it is reached.
void tst_Help_window::imagesResolveAgainstTheirPage()
{
    QFETCH(QString, how);
    Help_dir d;
    QImage picture(40, 30, QImage::Format_RGB32);
    QVERIFY(QDir(d.pages()).mkpath(QStringLiteral("img")));
    picture.fill(Qt::red);
    QVERIFY(picture.save(d.pagePath("img/logo.png")));
    // The guide's own image, in its directory, and a red one under the same name there that a contents
    // page resolved against the guide's directory would show.
    QVERIFY(QDir(d.pages()).mkpath(QStringLiteral("guide/img")));
    picture.fill(Qt::blue);
    QVERIFY(picture.save(d.pagePath("guide/figure.png")));
    picture.fill(Qt::green);
    QVERIFY(picture.save(d.pagePath("guide/img/logo.png")));
    d.writePage("contents.html", "<html><body><p><a href=\"guide/intro.html\">the guide</a></p>"
                                 "<p><img src=\"img/logo.png\"></p></body></html>");
    d.writeAt(QStringLiteral("guide/intro.html"), "<html><body><p><a href=\"../contents.html\">contents</a></p>"
                                                  "<p><img src=\"figure.png\"></p></body></html>");
    auto* w = make(QStringLiteral("contents.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    QVERIFY(showsColour(b, Qt::red));

    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("guide/intro.html")));
    QVERIFY(b->toPlainText().startsWith(QStringLiteral("contents")));
    QVERIFY2(showsColour(b, Qt::blue), "the guide's image is not on screen");

    if (how == "back") {
        QTest::mouseClick(buttonOf(w, QStringLiteral("Backward")), Qt::LeftButton);
    } else if (how == "home") {
        QTest::mouseClick(buttonOf(w, QStringLiteral("Home")), Qt::LeftButton);
    } else if (how == "link") {
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("../contents.html")));
    } else if (how == "typed") {
        pathBoxOf(w)->lineEdit()->selectAll();
        QTest::keyClicks(pathBoxOf(w)->lineEdit(), QStringLiteral("contents.html"));
        QTest::keyClick(pathBoxOf(w)->lineEdit(), Qt::Key_Return);
    } else {
        historyItems(w).at(0)->trigger();
    }
    QVERIFY(b->toPlainText().startsWith(QStringLiteral("the guide")));
    b->viewport()->grab().save(QStringLiteral("/tmp/help-contents-again.png"));
    QVERIFY2(showsColour(b, Qt::red), "the contents page's image is not on screen");
    QVERIFY2(!showsColour(b, Qt::green), "the contents page's image came from the guide's directory");
}

// As an address bar: the path box shows the page shown, however it came, a refused one too.
void tst_Help_window::pathBoxShowsThePageShown()
{
    Help_dir d;
    d.writePage("second.html", "<html><body><p><a href=\"index.html\">the index</a> "
                               "<a href=\"gone.html\">a page that is gone</a></p></body></html>");
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    QComboBox* box = pathBoxOf(w);
    QCOMPARE(box->currentText(), QStringLiteral("index.html"));
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("second.html")));
    QCOMPARE(box->currentText(), QStringLiteral("second.html"));
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("gone.html")));
    QVERIFY(b->documentTitle().startsWith(QStringLiteral("Not shown")));
    QCOMPARE(box->currentText(), QStringLiteral("gone.html"));
    QTest::mouseClick(buttonOf(w, QStringLiteral("Backward")), Qt::LeftButton);
    QCOMPARE(box->currentText(), QStringLiteral("second.html"));
    QTest::mouseClick(buttonOf(w, QStringLiteral("Home")), Qt::LeftButton);
    QCOMPARE(box->currentText(), QStringLiteral("index.html"));
    historyItems(w).at(0)->trigger();
    QCOMPARE(pageName(b), QStringLiteral("second.html"));
    QCOMPARE(box->currentText(), QStringLiteral("second.html"));
}

void tst_Help_window::linksResolveAgainstTheirPage_data()
{
    QTest::addColumn<bool>("absoluteHome"); // the home page given by its absolute path
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("text"); // of the page the link opens
    for (const bool absolute : {false, true}) {
        const char* home = absolute ? "absolute home" : "relative home";
        QTest::addRow("%s: sibling", home) << absolute << "b.html"
                                           << "Sub B";
        QTest::addRow("%s: parent", home) << absolute << "../top.html"
                                          << "Top";
        QTest::addRow("%s: down and up", home) << absolute << "deeper/../b.html"
                                               << "Sub B";
        QTest::addRow("%s: into a subdirectory", home) << absolute << "deeper/c.html"
                                                       << "Deeper C";
    }
}

void tst_Help_window::linksResolveAgainstTheirPage()
{
    QFETCH(bool, absoluteHome);
    QFETCH(QString, href);
    QFETCH(QString, text);

    Help_dir d;
    // The top level has a b.html of its own: a link resolved against the directory instead of the page
    // would open it.
    d.writePage("b.html", "<html><body>Top B</body></html>");
    d.writePage("top.html", "<html><body>Top</body></html>");
    d.writeAt(QStringLiteral("sub/b.html"), "<html><body>Sub B</body></html>");
    d.writeAt(QStringLiteral("sub/deeper/c.html"), "<html><body>Deeper C</body></html>");
    d.writeAt(QStringLiteral("sub/a.html"),
              "<html><body><p><a href=\"" + href.toUtf8() +
                  "\">go</a></p>"
                  "<p><a href=\"#end\">to the end</a></p><p><a name=\"end\">End</a></p>"
                  "</body></html>");
    const QString home = absoluteHome ? d.pagePath("sub/a.html") : QStringLiteral("sub/a.html");
    auto* w = make(home, d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);

    // A link within the page stays on it.
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, QStringLiteral("#end")));
    QCOMPARE(pageName(b), home + QStringLiteral("#end"));
    QVERIFY(b->toPlainText().startsWith(QStringLiteral("go")));

    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, href));
    QCOMPARE(b->toPlainText(), text);
    QCOMPARE(historyTexts(w).size(), 2);
    b->backward();
    QVERIFY(b->toPlainText().startsWith(QStringLiteral("go")));
}

void tst_Help_window::pathBoxOpensExactlyWhatWasTyped()
{
    Help_dir d;
    d.writePage("Guide.html", "<html><body>Capital</body></html>");
    d.writePage("guide.html", "<html><body>Small</body></html>");
    auto* w = make(QStringLiteral("Guide.html"), d);
    QVERIFY(showActive(w));
    QComboBox* box = pathBoxOf(w);
    QCOMPARE(box->itemText(0), QStringLiteral("Guide.html"));

    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("guide.html"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(pageName(browserOf(w)), QStringLiteral("guide.html"));
    QCOMPARE(browserOf(w)->toPlainText(), QStringLiteral("Small"));
    // The box keeps both entries, each as written.
    QVERIFY(box->findText(QStringLiteral("Guide.html"), Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0);
    QVERIFY(box->findText(QStringLiteral("guide.html"), Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0);
}

void tst_Help_window::otherSchemesGoToTheDesktop_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("typed");   // typed into the path box instead of clicked
    QTest::addColumn<bool>("program"); // the desktop has a program for the scheme
    for (const bool typed : {false, true}) {
        const char* how = typed ? "typed" : "clicked";
        QTest::addRow("http, %s", how) << "http://example.org/guide.html" << typed << true;
        QTest::addRow("https, %s", how) << "https://example.org/a?b=c#d" << typed << true;
        QTest::addRow("mailto, %s", how) << "mailto:help@example.org" << typed << true;
        QTest::addRow("ftp, %s", how) << "ftp://example.org/file.txt" << typed << true;
        QTest::addRow("http without a browser, %s", how) << "http://example.org/guide.html" << typed << false;
        QTest::addRow("mailto without a mail program, %s", how) << "mailto:help@example.org" << typed << false;
    }
}

void tst_Help_window::otherSchemesGoToTheDesktop()
{
    QFETCH(QString, url);
    QFETCH(bool, typed);
    QFETCH(bool, program);

    Help_dir d;
    d.writePage("out.html",
                "<html><body><p>Out <a href=\"" + url.toHtmlEscaped().toUtf8() +
                    "\">there</a></p>"
                    "</body></html>");
    const Url_catcher desktop(program ? QStringList({"http", "https", "mailto", "ftp"}) : QStringList());
    // Without a program: Qt looks for one on the PATH and in the BROWSER variables, and finds none.
    const Desktop_without_programs none(!program);
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    b->setSource(QUrl(QStringLiteral("out.html")));
    const QStringList section = historyTexts(w);

    if (typed) {
        pathBoxOf(w)->lineEdit()->selectAll();
        QTest::keyClicks(pathBoxOf(w)->lineEdit(), url);
        QTest::keyClick(pathBoxOf(w)->lineEdit(), Qt::Key_Return);
    } else {
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, linkPoint(b, url));
    }
    QCOMPARE(desktop.taken, program ? QList<QUrl>({QUrl(url)}) : QList<QUrl>());
    const QString message = w->statusBar()->currentMessage();
    if (program)
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QCOMPARE(message, QStringLiteral("No program on this desktop opens ") + QUrl(url).toString());
    QCOMPARE(pageName(b), QStringLiteral("out.html"));
    QCOMPARE(pathBoxOf(w)->currentText(), QStringLiteral("out.html"));
    QCOMPARE(b->toPlainText(), QStringLiteral("Out there"));
    QCOMPARE(historyTexts(w), section);
    // Back and Home still work from it.
    QVERIFY(buttonOf(w, QStringLiteral("Backward"))->isEnabled());
    b->backward();
    QCOMPARE(pageName(b), QStringLiteral("index.html"));
    QVERIFY(b->toPlainText().startsWith(QStringLiteral("Index")));
}

// ---- The history file and the Go menu's history section

void tst_Help_window::historyFileFillsTheGoMenu_data()
{
    // "none", "directory", "fifo", "list" or "cut" (the list's last entry cut short)
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("section");

    QTest::newRow("no file") << "none" << QStringList() << "" << QStringList();
    QTest::newRow("a directory") << "directory" << QStringList() << "index.html" << QStringList({"index.html"});
    // Opening a named pipe would wait for a writer for ever.
    QTest::newRow("a named pipe") << "fifo" << QStringList() << "index.html" << QStringList({"index.html"});
    QTest::newRow("0 entries") << "list" << QStringList() << "" << QStringList();
    QTest::newRow("20 entries") << "list" << pages(1, 20) << "" << pages(1, 20);
    QTest::newRow("25 entries keep the last 20") << "list" << pages(1, 25) << "" << pages(6, 25);
    QTest::newRow("home page after them")
        << "list" << pages(1, 25) << "index.html" << pages(7, 25) + QStringList({"index.html"});
    QTest::newRow("home page read before moves to the end")
        << "list" << QStringList({"index.html", "p1.html", "index.html", "p2.html"}) << "index.html"
        << QStringList({"p1.html", "p2.html", "index.html"});
    QTest::newRow("empty and null entries are no items")
        << "list" << QStringList({"p1.html", "", QString(), "p2.html"}) << "" << QStringList({"p1.html", "p2.html"});
    QTest::newRow("ampersand shown as such") << "list" << QStringList({"q&a.html"}) << "" << QStringList({"q&&a.html"});
    QTest::newRow("truncated last entry") << "cut" << pages(1, 3) << "" << pages(1, 2);
    QTest::newRow("entry longer than a path dropped")
        << "list" << QStringList({"p1.html", QString(4097, QLatin1Char('x')), "p2.html"}) << ""
        << QStringList({"p1.html", "p2.html"});
}

void tst_Help_window::historyFileFillsTheGoMenu()
{
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    QFETCH(QString, home);
    QFETCH(QStringList, section);

    Help_dir d;
    if (file == "directory") {
        QVERIFY(QDir(d.dir.path()).mkdir(QStringLiteral(".history")));
    } else if (file == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(d.dir.filePath(QStringLiteral(".history"))).constData(), 0600), 0);
    } else if (file == "list") {
        d.writeHistory(entries);
    } else if (file == "cut") {
        d.writeHistoryBytes(Help_dir::qt3Stream(entries).chopped(3));
    }
    const auto onDisk = [&d] {
        QFile f(d.dir.filePath(QStringLiteral(".history")));
        if (!QFileInfo(f).isFile())
            return QByteArray(f.exists() ? "not a file" : "none");
        return QByteArray("there:") + (f.open(QIODevice::ReadOnly) ? f.readAll() : "");
    };
    const QByteArray before = onDisk();
    auto* w = make(home, d);
    QCOMPARE(historyTexts(w), section);

    // Read, never written: not while the window lives, not when it goes.
    browserOf(w)->setSource(QUrl(QStringLiteral("third.html")));
    delete w;
    QCOMPARE(onDisk(), before);
}

void tst_Help_window::historyItemsOpenTheirPages()
{
    Help_dir d;
    d.writeHistory({"third.html", "second.html"});
    auto* w = make(QStringLiteral("index.html"), d);
    QVERIFY(showActive(w));
    QTextBrowser* b = browserOf(w);
    QCOMPARE(historyTexts(w), QStringList({"third.html", "second.html", "index.html"}));

    historyItems(w).at(0)->trigger();
    QCOMPARE(pageName(b), QStringLiteral("third.html"));
    QCOMPARE(b->toPlainText(), QStringLiteral("Third"));
    // Opened from the menu, it is shown again: it moves to the end, and Backward returns to the index.
    QCOMPARE(historyTexts(w), QStringList({"second.html", "index.html", "third.html"}));
    QVERIFY(buttonOf(w, QStringLiteral("Backward"))->isEnabled());

    // Through the menu itself, as a user picks it.
    QMenu* go = menuOf(w, QStringLiteral("&Go"));
    QSignalSpy picked(go, &QMenu::triggered);
    go->popup(w->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(go));
    QAction* second = historyItems(w).at(0);
    QTest::mouseClick(go, Qt::LeftButton, {}, go->actionGeometry(second).center());
    QCOMPARE(picked.count(), 1);
    QCOMPARE(pageName(b), QStringLiteral("second.html"));
}

void tst_Help_window::shownPagesJoinTheHistoryNewestLast()
{
    Help_dir d;
    d.writeHistory(pages(1, 18));
    auto* w = make(QStringLiteral("index.html"), d);
    QTextBrowser* b = browserOf(w);
    QCOMPARE(historyItems(w).size(), 19);

    b->setSource(QUrl(QStringLiteral("second.html")));
    QCOMPARE(historyTexts(w), pages(1, 18) + QStringList({"index.html", "second.html"}));
    b->setSource(QUrl(QStringLiteral("third.html")));
    QCOMPARE(historyTexts(w), pages(2, 18) + QStringList({"index.html", "second.html", "third.html"}));
    // A jump inside a page is no new page.
    b->setSource(QUrl(QStringLiteral("third.html#top")));
    QCOMPARE(historyTexts(w), pages(2, 18) + QStringList({"index.html", "second.html", "third.html"}));
    b->backward();
    b->backward();
    QCOMPARE(historyTexts(w), pages(2, 18) + QStringList({"index.html", "third.html", "second.html"}));
}

// ---- Printing

namespace {

// The box of the pixels in \a area that are not white; empty if there are none.
QRect inkBox(const QImage& sheet, const QRect& area)
{
    QRect box;
    const QRect a = area & sheet.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (qGray(sheet.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool hasColour(const QImage& sheet, const QRect& area, const std::function<bool(QColor)>& is)
{
    const QRect a = area & sheet.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (is(sheet.pixelColor(x, y)))
                return true;
    return false;
}

struct Sheet_geometry
{
    explicit Sheet_geometry(const QPagedPaintDevice& device)
        : dpi(device.logicalDpiX()),
          body(device.logicalDpiX(), device.logicalDpiY(), device.width() - 2 * device.logicalDpiX(),
               device.height() - 2 * device.logicalDpiY())
    {
    }
    int dpi;
    QRect body;
};

QPrinter* pdfPrinter(const QString& file)
{
    auto* printer = new QPrinter(QPrinter::ScreenResolution);
    printer->setFullPage(true);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}

// Every sheet has its text inside the body and its number, right-aligned with the body, just below it;
// the margins hold nothing else. The number is also read back as text.
void checkSheets(const QString& pdf, const Sheet_geometry& g, int count)
{
    const QList<QImage> sheets = zarn_test::sheets(pdf, g.dpi);
    QCOMPARE(sheets.size(), count);
    const QRect body = g.body;
    const int ascent = QFontMetrics(QFont()).ascent();
    for (int i = 0; i < sheets.size(); ++i) {
        const QImage& s = sheets.at(i);
        const QString where = QStringLiteral("sheet %1").arg(i + 1);
        const QRect text = inkBox(s, body);
        QVERIFY2(!text.isEmpty(), qPrintable(where + " has no text"));
        const QRect below(0, body.bottom() + 1, s.width(), s.height());
        const QRect number = inkBox(s, below);
        QVERIFY2(!number.isEmpty(), qPrintable(where + " has no number"));
        QVERIFY2(number.right() <= body.right() + 1 && number.right() >= body.right() - 3,
                 qPrintable(QStringLiteral("%1: number ends at x %2, body at %3")
                                .arg(where)
                                .arg(number.right())
                                .arg(body.right())));
        QVERIFY2(number.top() >= body.bottom() + 5 && number.bottom() <= body.bottom() + 6 + ascent,
                 qPrintable(QStringLiteral("%1: number on rows %2..%3, body ends on %4")
                                .arg(where)
                                .arg(number.top())
                                .arg(number.bottom())
                                .arg(body.bottom())));
        QVERIFY2(number.width() < body.width() / 10, qPrintable(where + " has more than a number below the body"));
        QVERIFY2(inkBox(s, QRect(0, 0, s.width(), body.top())).isEmpty(), qPrintable(where + ": top margin"));
        QVERIFY2(inkBox(s, QRect(0, 0, body.left(), s.height())).isEmpty(), qPrintable(where + ": left margin"));
        QVERIFY2(inkBox(s, QRect(body.right() + 2, 0, s.width(), s.height())).isEmpty(),
                 qPrintable(where + ": right margin"));
        const QStringList words = zarn_test::sheetWords(pdf, i + 1);
        QVERIFY2(!words.isEmpty(), qPrintable(where + " has no words"));
        QCOMPARE(words.last(), QString::number(i + 1));
    }
}

} // namespace

void tst_Help_window::shortPagePrintsOnOneNumberedSheet_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("a printer, through printTo()") << "printer";
    QTest::newRow("a printer, through a subclass's renderToPrinter()") << "subclass";
    QTest::newRow("a PDF writer, through printTo()") << "writer";
    QTest::newRow("a print preview, through printTo(), then printed") << "preview";
}

void tst_Help_window::shortPagePrintsOnOneNumberedSheet()
{
    QFETCH(QString, device);
    Help_dir d;
    // A host whose theme draws links green on screen still gets blue ones on paper.
    const QPalette previous = QApplication::palette();
    QPalette green = previous;
    green.setColor(QPalette::Link, QColor(0, 160, 0));
    QApplication::setPalette(green);
    auto* w = make(QStringLiteral("index.html"), d);
    QApplication::setPalette(previous);
    const QString pdf = d.dir.filePath(QStringLiteral("short.pdf"));
    std::unique_ptr<QPrinter> printer(pdfPrinter(pdf));
    const Sheet_geometry g(*printer);
    if (device == "writer") {
        // As a host sets one up for a PDF: the printer's sheet and resolution, margins measured from the
        // sheet's edge.
        printer.reset();
        QPdfWriter writer(pdf);
        writer.setResolution(g.dpi);
        writer.setPageMargins(QMarginsF());
        QCOMPARE(Sheet_geometry(writer).body, g.body);
        w->printTo(writer);
    } else if (device == "subclass") {
        w->renderToPrinter(*printer);
    } else if (device == "preview") {
        // As a host's print preview asks for the pages, and prints what it shows.
        QPrintPreviewWidget preview(printer.get());
        connect(&preview, &QPrintPreviewWidget::paintRequested, [w](QPrinter* p) { w->printTo(*p); });
        preview.updatePreview();
        QCOMPARE(preview.pageCount(), 1);
        preview.print();
    } else {
        w->printTo(*printer);
    }
    printer.reset();

    checkSheets(pdf, g, 1);
    QCOMPARE(zarn_test::sheetWords(pdf, 1), QString("Index Read the second page next. 1").split(' '));
    const QImage sheet = zarn_test::sheets(pdf, g.dpi).at(0);
    sheet.save(QStringLiteral("/tmp/help-short-sheet.png"));
    // The image resolved through the window's path, and the link is blue.
    QVERIFY(hasColour(sheet, g.body, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }));
    QVERIFY(hasColour(sheet, g.body, [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }));
}

void tst_Help_window::longPagePrintsEveryLineOnceOnNumberedSheets_data()
{
    QTest::addColumn<int>("extra"); // lines after those that fill the first sheet
    QTest::addColumn<int>("sheets");
    QTest::newRow("one line more") << 1 << 2;
    QTest::newRow("a sheet and a half more") << -1 << 3;
}

void tst_Help_window::longPagePrintsEveryLineOnceOnNumberedSheets()
{
    QFETCH(int, extra);
    QFETCH(int, sheets);
    Help_dir d;

    // How many lines fill the first sheet: those on sheet 1 of a page far longer than one.
    d.writeLongPage("long.html", 400);
    auto* w = make(QStringLiteral("long.html"), d);
    const QString probe = d.dir.filePath(QStringLiteral("probe.pdf"));
    std::unique_ptr<QPrinter> printer(pdfPrinter(probe));
    const Sheet_geometry g(*printer);
    w->printTo(*printer);
    printer.reset();
    const QStringList first = zarn_test::sheetWords(probe, 1);
    QVERIFY(first.size() > 4);
    const int perSheet = first.at(first.size() - 2).toInt();
    QVERIFY2(perSheet > 10, qPrintable(first.join(' ')));
    delete w;

    // A line that spills onto a sheet by less than the top margin still gets printed there.
    const int lines = perSheet + (extra > 0 ? extra : perSheet + perSheet / 2);
    d.writeLongPage("long.html", lines);
    w = make(QStringLiteral("long.html"), d);
    const QString pdf = d.dir.filePath(QStringLiteral("long.pdf"));
    printer.reset(pdfPrinter(pdf));
    w->printTo(*printer);
    printer.reset();

    checkSheets(pdf, g, sheets);
    QStringList read;
    for (int s = 1; s <= sheets; ++s) {
        QStringList words = zarn_test::sheetWords(pdf, s);
        QVERIFY(!words.isEmpty());
        QCOMPARE(words.takeLast(), QString::number(s));
        read += words;
    }
    QStringList expected;
    for (int i = 1; i <= lines; ++i)
        expected << QStringLiteral("Line") << QString::number(i);
    QCOMPARE(read, expected);
    if (extra == -1)
        zarn_test::sheets(pdf, g.dpi).at(2).save(QStringLiteral("/tmp/help-long-sheet3.png"));
}

void tst_Help_window::printAcceleratorAsksForAPrinter_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void tst_Help_window::printAcceleratorAsksForAPrinter()
{
    QFETCH(bool, confirm);
    Help_dir d;
    auto* w = make(QStringLiteral("second.html"), d);
    QVERIFY(showActive(w));
    const QString pdf = d.dir.filePath(QStringLiteral("dialog.pdf"));
    int asked = 0;
    bool fullPage = false;
    // Polls until the dialog is up; a timer of the test's own, so that it dies with the test when no dialog
    // came.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        ++asked;
        fullPage = dialog->printer()->fullPage();
        if (!confirm) {
            dialog->reject();
            return;
        }
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->done(QDialog::Accepted); // keeps the settings just made
    });
    answer.start();
    QTest::keyClick(browserOf(w), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(fullPage);
    QCOMPARE(QFile::exists(pdf), confirm);
    if (confirm) {
        std::unique_ptr<QPrinter> same(pdfPrinter(QString()));
        checkSheets(pdf, Sheet_geometry(*same), 1);
    }
}

// Links side by side to one target, on a page in a subdirectory with an image of its own: the links come
// out blue, the image red, as on screen. Neighbours that differ only in what the paper's marking sets
// (colour, underline) become alike once marked, and the document joins them.
void tst_Help_window::pageInASubdirectoryPrintsItsImagesAndNeighbouringLinks()
{
    Help_dir d;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(QDir(d.pages()).mkdir(QStringLiteral("sub")));
    QVERIFY(red.save(d.pagePath("sub/red.png")));
    QFile::remove(d.pagePath("red.png"));
    d.writeAt(QStringLiteral("sub/links.html"),
              "<html><body><p><a href=\"x.html\">one</a><a href=\"x.html\" style=\"color:green\">two</a> "
              "<a href=\"y.html\" style=\"text-decoration:none\">three</a><a href=\"y.html\"><b>four</b></a>"
              "<a href=\"y.html\">five</a></p>"
              "<p><img src=\"red.png\"></p></body></html>");
    auto* w = make(QStringLiteral("sub/links.html"), d);
    const QString pdf = d.dir.filePath(QStringLiteral("sub.pdf"));
    std::unique_ptr<QPrinter> printer(pdfPrinter(pdf));
    const Sheet_geometry g(*printer);
    w->printTo(*printer);
    printer.reset();

    // pdftotext writes the "fi" of "five" as its ligature.
    QCOMPARE(zarn_test::sheetWords(pdf, 1).join(' ').replace(QChar(0xFB01), QStringLiteral("fi")),
             QStringLiteral("onetwo threefourfive 1"));
    const QImage sheet = zarn_test::sheets(pdf, g.dpi).value(0);
    sheet.save(QStringLiteral("/tmp/help-sub-sheet.png"));
    QVERIFY(hasColour(sheet, g.body, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }));
    QVERIFY(hasColour(sheet, g.body, [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }));
}

QTEST_MAIN(tst_Help_window)
#include "tst_help_window.moc"
