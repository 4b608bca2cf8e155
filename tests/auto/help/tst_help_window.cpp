// SPDX-License-Identifier: LGPL-3.0-or-later
// The help window: its start with and without a home page, navigation through links, buttons, menu items,
// accelerators and the path box, closing, the status bar, the history file and the Go menu's history
// section, and printed sheets checked as text and as pictures.
#include <ZARN/IO/Qt_help_window.h>

#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using ZARN::Qt_help_window;

namespace {

// A host's subclass reaches the printing seam.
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
        writePage("index.html", "<html><head><title>Index</title></head><body><h1>Index</h1>"
                                "<p>Read <a href=\"second.html\">the second page</a> next.</p>"
                                "<p><img src=\"red.png\"></p></body></html>");
        writePage("second.html", "<html><body><h1>Second</h1><p>Back to <a href=\"index.html\">the index</a>."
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
    void init() { ZarnTest::failOnAnyWarning(); }
    void cleanup() { delete window; }

    void emptyHomeLeavesEverythingEmpty();
    void homePageIsResolvedAgainstThePath();
    void backwardAndForwardFollowTheBrowser_data();
    void backwardAndForwardFollowTheBrowser();
    void pathBoxOpensTheTypedPage();
    void closingDeletesTheWindow_data();
    void closingDeletesTheWindow();
    void hoveredLinkShowsInTheStatusBar();

    void historyFileFillsTheGoMenu_data();
    void historyFileFillsTheGoMenu();
    void historyItemsOpenTheirPages();
    void shownPagesJoinTheHistoryNewestLast();

    void shortPagePrintsOnOneNumberedSheet();
    void longPagePrintsEveryLineOnceOnNumberedSheets_data();
    void longPagePrintsEveryLineOnceOnNumberedSheets();
    void printAcceleratorAsksForAPrinter_data();
    void printAcceleratorAsksForAPrinter();

private:
    // Builds the window under test; cleanup() deletes it unless the test closed it.
    Printing_help_window* make(const QString& home, const Help_dir& d)
    {
        window = new Printing_help_window(home, d.pages(), nullptr, "help");
        return window;
    }
    // Shows it and makes it the active window, which window-wide accelerators need.
    static void showActive(QWidget* w)
    {
        w->resize(700, 500);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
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
    showActive(w);
    const QImage shown = b->viewport()->grab().toImage();
    bool red = false;
    for (int y = 0; y < shown.height() && !red; ++y)
        for (int x = 0; x < shown.width() && !red; ++x)
            red = shown.pixelColor(x, y) == QColor(Qt::red);
    QVERIFY2(red, "the page's image is not on screen");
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
    showActive(w);
    QTextBrowser* b = browserOf(w);
    QToolButton* back = buttonOf(w, QStringLiteral("Backward"));
    QToolButton* forward = buttonOf(w, QStringLiteral("Forward"));
    QAction* backItem = itemOf(w, QStringLiteral("&Go"), QStringLiteral("&Backward"));
    QAction* forwardItem = itemOf(w, QStringLiteral("&Go"), QStringLiteral("&Forward"));
    QVERIFY(back && forward && backItem && forwardItem);
    QCOMPARE(back->toolTip(), QStringLiteral("Backward"));
    QVERIFY(!back->icon().isNull() && !forward->icon().isNull() && !backItem->icon().isNull());

    const auto state = [&] {
        return QList<bool>({back->isEnabled(), backItem->isEnabled(), forward->isEnabled(),
                            forwardItem->isEnabled()});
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
    showActive(w);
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
    showActive(w);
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
    showActive(w);
    QTextBrowser* b = browserOf(w);
    // Moves are sent to the browser and checked at once: QTest would move the X pointer, which the other
    // test programs on the same display move too.
    const auto hover = [b](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, b->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(b->viewport(), &move);
    };
    const QPoint link = linkPoint(b, QStringLiteral("second.html"));
    hover(link + QPoint(0, 60));
    QCOMPARE(w->statusBar()->currentMessage(), QString());
    hover(link);
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("second.html"));
    hover(link + QPoint(0, 60));
    QCOMPARE(w->statusBar()->currentMessage(), QString());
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
    QTest::newRow("home page after them") << "list" << pages(1, 25) << "index.html"
                                         << pages(7, 25) + QStringList({"index.html"});
    QTest::newRow("home page read before moves to the end")
        << "list" << QStringList({"index.html", "p1.html", "index.html", "p2.html"}) << "index.html"
        << QStringList({"p1.html", "p2.html", "index.html"});
    QTest::newRow("empty and null entries are no items")
        << "list" << QStringList({"p1.html", "", QString(), "p2.html"}) << "" << QStringList({"p1.html", "p2.html"});
    QTest::newRow("ampersand shown as such") << "list" << QStringList({"q&a.html"}) << "" << QStringList({"q&&a.html"});
    QTest::newRow("truncated last entry") << "cut" << pages(1, 3) << "" << pages(1, 2);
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
    showActive(w);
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
    explicit Sheet_geometry(QPrinter& printer)
        : dpi(printer.logicalDpiX()),
          body(printer.logicalDpiX(), printer.logicalDpiY(), printer.width() - 2 * printer.logicalDpiX(),
               printer.height() - 2 * printer.logicalDpiY())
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
    const QList<QImage> sheets = ZarnTest::sheets(pdf, g.dpi);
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
                                .arg(where).arg(number.right()).arg(body.right())));
        QVERIFY2(number.top() >= body.bottom() + 5 && number.bottom() <= body.bottom() + 6 + ascent,
                 qPrintable(QStringLiteral("%1: number on rows %2..%3, body ends on %4")
                                .arg(where).arg(number.top()).arg(number.bottom()).arg(body.bottom())));
        QVERIFY2(number.width() < body.width() / 10, qPrintable(where + " has more than a number below the body"));
        QVERIFY2(inkBox(s, QRect(0, 0, s.width(), body.top())).isEmpty(), qPrintable(where + ": top margin"));
        QVERIFY2(inkBox(s, QRect(0, 0, body.left(), s.height())).isEmpty(), qPrintable(where + ": left margin"));
        QVERIFY2(inkBox(s, QRect(body.right() + 2, 0, s.width(), s.height())).isEmpty(),
                 qPrintable(where + ": right margin"));
        const QStringList words = ZarnTest::sheetWords(pdf, i + 1);
        QVERIFY2(!words.isEmpty(), qPrintable(where + " has no words"));
        QCOMPARE(words.last(), QString::number(i + 1));
    }
}

} // namespace

void tst_Help_window::shortPagePrintsOnOneNumberedSheet()
{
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
    w->renderToPrinter(*printer);
    printer.reset();

    checkSheets(pdf, g, 1);
    QCOMPARE(ZarnTest::sheetWords(pdf, 1), QString("Index Read the second page next. 1").split(' '));
    const QImage sheet = ZarnTest::sheets(pdf, g.dpi).at(0);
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
    w->renderToPrinter(*printer);
    printer.reset();
    const QStringList first = ZarnTest::sheetWords(probe, 1);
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
    w->renderToPrinter(*printer);
    printer.reset();

    checkSheets(pdf, g, sheets);
    QStringList read;
    for (int s = 1; s <= sheets; ++s) {
        QStringList words = ZarnTest::sheetWords(pdf, s);
        QVERIFY(!words.isEmpty());
        QCOMPARE(words.takeLast(), QString::number(s));
        read += words;
    }
    QStringList expected;
    for (int i = 1; i <= lines; ++i)
        expected << QStringLiteral("Line") << QString::number(i);
    QCOMPARE(read, expected);
    if (extra == -1)
        ZarnTest::sheets(pdf, g.dpi).at(2).save(QStringLiteral("/tmp/help-long-sheet3.png"));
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
    showActive(w);
    const QString pdf = d.dir.filePath(QStringLiteral("dialog.pdf"));
    int asked = 0;
    bool fullPage = false;
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, answer); // not up yet
            return;
        }
        ++asked;
        fullPage = dialog->printer()->fullPage();
        if (!confirm) {
            dialog->reject();
            return;
        }
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->done(QDialog::Accepted); // keeps the settings just made
    };
    QTimer::singleShot(0, answer);
    QTest::keyClick(browserOf(w), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(fullPage);
    QCOMPARE(QFile::exists(pdf), confirm);
    if (confirm) {
        std::unique_ptr<QPrinter> same(pdfPrinter(QString()));
        checkSheets(pdf, Sheet_geometry(*same), 1);
    }
}

QTEST_MAIN(tst_Help_window)
#include "tst_help_window.moc"
