// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_help_window.h>

#include "Qt_help_browser_p.h"
#include "Qt_help_history_p.h"
#include "Qt_help_resource_p.h"
#include "Qt_help_window_icons_p.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <utility>

namespace ZARN {

namespace {

const int history_menu_size = 20;

// Menu item identifiers, unique in the program and negative as Qt 3's automatic ones were, so that they
// never meet an identifier a host chose itself.
int nextMenuId()
{
    static int id = -2;
    return id--;
}

QAction* addMenuItem(QMenu* menu, const QIcon& icon, const QString& text, const QKeySequence& accel)
{
    QAction* a = menu->addAction(icon, text);
    a->setShortcut(accel);
    a->setData(nextMenuId());
    return a;
}

// The item \a id of any menu of \a bar.
QAction* findMenuItem(const QMenuBar* bar, int id)
{
    for (QAction* top : bar->actions()) {
        if (!top->menu())
            continue;
        for (QAction* a : top->menu()->actions())
            if (a->data().isValid() && a->data().toInt() == id)
                return a;
    }
    return nullptr;
}

QToolButton* addToolButton(QToolBar* bar, const QIcon& icon, const QString& text)
{
    auto* b = new QToolButton(bar);
    b->setIcon(icon);
    b->setText(text);
    b->setToolTip(text);
    bar->addWidget(b);
    return b;
}

// The printed form shows links in blue and underlined, whatever the screen's palette made of them.
void markLinksForPaper(QTextDocument& doc)
{
    // The ranges first: a format merged into the document joins fragments that are then alike (two
    // neighbouring links to one target), and an iterator over them would walk freed ones.
    QList<std::pair<int, int>> links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isAnchor() && !f.charFormat().anchorHref().isEmpty())
                links.append({f.position(), f.position() + f.length()});
        }
    }
    QTextCharFormat link;
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    QTextCursor c(&doc);
    for (const auto& [from, to] : std::as_const(links)) {
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        c.mergeCharFormat(link);
    }
}

} // namespace

Qt_help_window::Qt_help_window(const QString& home_, const QString& _path, QWidget* parent, const char* name)
    : QMainWindow(parent), pathCombo(nullptr), backwardId(0), forwardId(0)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose);

    readHistory();

    auto* helpBrowser = new internal::Help_browser(_path, this);
    browser = helpBrowser;
    setCentralWidget(browser);
    if (!home_.isEmpty())
        browser->setSource(QUrl(home_));
    QStatusBar* status = statusBar();
    connect(browser, qOverload<const QUrl&>(&QTextBrowser::highlighted), status,
            [status](const QUrl& target) { status->showMessage(internal::quoted_name(target.toString())); });
    connect(helpBrowser, &internal::Help_browser::notOpened, status, [status](const QUrl& url) {
        status->showMessage(tr("No program on this desktop opens %1").arg(internal::quoted_name(url.toString())));
    });

    const QIcon backIcon{QPixmap(backb)};
    const QIcon forwardIcon{QPixmap(forwardb)};
    const QIcon homeIcon{QPixmap(homeb)};

    auto* file = new QMenu(this);
    connect(addMenuItem(file, QIcon(), tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            &Qt_help_window::print);
    file->addSeparator();
    connect(addMenuItem(file, QIcon(), tr("&Close"), QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
            &QWidget::close);

    auto* go = new QMenu(this);
    QAction* backItem = addMenuItem(go, backIcon, tr("&Backward"), QKeySequence(Qt::CTRL | Qt::Key_Left));
    connect(backItem, &QAction::triggered, browser, &QTextBrowser::backward);
    backwardId = backItem->data().toInt();
    QAction* forwardItem = addMenuItem(go, forwardIcon, tr("&Forward"), QKeySequence(Qt::CTRL | Qt::Key_Right));
    connect(forwardItem, &QAction::triggered, browser, &QTextBrowser::forward);
    forwardId = forwardItem->data().toInt();
    connect(addMenuItem(go, homeIcon, tr("&Home"), QKeySequence()), &QAction::triggered, browser, &QTextBrowser::home);
    // Every item of the Go menu reports its identifier, as a whole menu's activation did in Qt 3;
    // histChosen() picks out the history items below the separator.
    connect(go, &QMenu::triggered, this, [this](QAction* a) {
        if (a->data().isValid())
            histChosen(a->data().toInt());
    });

    file->setTitle(tr("&File"));
    go->setTitle(tr("&Go"));
    menuBar()->addMenu(file);
    menuBar()->addMenu(go);

    // The history section: the file's pages, then those shown here, the home page first among them.
    go->addSeparator();
    for (const QString& page : std::as_const(history))
        addHistoryItem(page);
    // The browser's page about a page it could not show is no page read.
    if (!helpBrowser->showsRefusal())
        addHistoryItem(browser->source().toString());
    connect(browser, &QTextBrowser::sourceChanged, this, [this, helpBrowser](const QUrl& page) {
        if (!helpBrowser->showsRefusal())
            addHistoryItem(page.adjusted(QUrl::RemoveFragment).toString());
    });

    auto* toolbar = new QToolBar(this);
    toolbar->setWindowTitle(tr("Toolbar"));
    addToolBar(toolbar);

    QToolButton* back = addToolButton(toolbar, backIcon, tr("Backward"));
    connect(back, &QToolButton::clicked, browser, &QTextBrowser::backward);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    back->setEnabled(false);
    QToolButton* forward = addToolButton(toolbar, forwardIcon, tr("Forward"));
    connect(forward, &QToolButton::clicked, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    forward->setEnabled(false);
    QToolButton* home = addToolButton(toolbar, homeIcon, tr("Home"));
    connect(home, &QToolButton::clicked, browser, &QTextBrowser::home);

    connect(browser, &QTextBrowser::backwardAvailable, this, &Qt_help_window::setBackwardAvailable);
    connect(browser, &QTextBrowser::forwardAvailable, this, &Qt_help_window::setForwardAvailable);
    // The home page was opened before anything listened, so the items start from the browser's state,
    // as the buttons do.
    setBackwardAvailable(browser->isBackwardAvailable());
    setForwardAvailable(browser->isForwardAvailable());

    toolbar->addSeparator();
    pathCombo = new QComboBox(toolbar);
    pathCombo->setEditable(true);
    // Qt's completer matches without regard to case, and Enter would then open the entry it matched
    // ("Guide.html" for "guide.html"): the box opens what was typed.
    pathCombo->setCompleter(nullptr);
    // Qt 6.4 reports one Return in the box twice, from the line edit's Return and from the end of its
    // editing: a page would merely open again, but a link handed to the desktop would open twice. The
    // second report of the same text before the event loop turns again is dropped.
    // As an address bar, the box shows the page shown: after a link, Back, Forward, Home, a history item,
    // a page refused or a name handed to the desktop, which leaves the page as it was. A name a page can
    // hold may be far longer than any file's; the box shows its beginning, since laying out 400,000
    // characters takes seconds.
    const auto showPage = [this](const QUrl& page) { pathCombo->setEditText(internal::quoted_name(page.toString())); };
    auto* sameReturn = new QTimer(this);
    sameReturn->setSingleShot(true);
    sameReturn->setInterval(0);
    connect(pathCombo, &QComboBox::textActivated, this,
            [this, sameReturn, showPage, last = QString()](const QString& text) mutable {
                if (sameReturn->isActive() && text == last)
                    return;
                last = text;
                sameReturn->start();
                pathSelected(text);
                showPage(browser->source());
            });
    // The path box takes the toolbar's spare width.
    pathCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toolbar->addWidget(pathCombo);

    pathCombo->insertItem(0, home_);
    showPage(browser->source());
    // The signal comes before source() names the new page.
    connect(browser, &QTextBrowser::sourceChanged, pathCombo, showPage);
}

Qt_help_window::~Qt_help_window() = default;

void Qt_help_window::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    renderToPrinter(printer);
}

void Qt_help_window::renderToPrinter(QPrinter& printer)
{
    printTo(printer);
}

void Qt_help_window::printTo(QPagedPaintDevice& device)
{
    QPainter p(&device);
    if (!p.isActive())
        return;
    const int dpix = device.logicalDpiX();
    const int dpiy = device.logicalDpiY();
    const QRect body(dpix, dpiy, device.width() - 2 * dpix, device.height() - 2 * dpiy);

    // A copy of the page as shown, owned by the browser so that its images load as they do on screen.
    std::unique_ptr<QTextDocument> doc(browser->document()->clone(browser));
    // A clone keeps the page's name but not the base its images are resolved against.
    doc->setBaseUrl(browser->document()->baseUrl());
    doc->setDefaultFont(QFont());
    markLinksForPaper(*doc);
    doc->documentLayout()->setPaintDevice(&device);
    doc->setPageSize(body.size());
    // With a page height the layout pushes a line that would straddle a sheet onto the next one, so the
    // height is a whole number of sheets and no line is cut by the clip below.
    const qreal textHeight = doc->size().height();

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    QRect view(body);
    int page = 1;
    for (;;) {
        p.save();
        p.setClipRect(view);
        p.translate(body.topLeft());
        context.clip = QRectF(view.translated(-body.topLeft()));
        doc->documentLayout()->draw(&p, context);
        p.restore();

        view.translate(0, body.height());
        p.translate(0, -body.height());
        const QString number = QString::number(page);
        p.drawText(view.right() - p.fontMetrics().horizontalAdvance(number),
                   view.bottom() + p.fontMetrics().ascent() + 5, number);

        // view's top is a sheet coordinate and the height one of the text, which starts a margin lower:
        // compared as they stand, a last sheet holding less than a margin's height of text would be lost.
        if (view.top() - body.top() >= textHeight)
            break;
        device.newPage();
        ++page;
    }
}

void Qt_help_window::setBackwardAvailable(bool b)
{
    if (QAction* item = findMenuItem(menuBar(), backwardId))
        item->setEnabled(b);
}

void Qt_help_window::setForwardAvailable(bool b)
{
    if (QAction* item = findMenuItem(menuBar(), forwardId))
        item->setEnabled(b);
}

void Qt_help_window::pathSelected(const QString& _path)
{
    browser->setSource(QUrl(_path));
}

void Qt_help_window::histChosen(int i)
{
    const auto it = mHistory.constFind(i);
    if (it != mHistory.constEnd())
        browser->setSource(QUrl(it.value()));
}

void Qt_help_window::readHistory()
{
    const QString path = QDir::currentPath() + QLatin1String("/.history");
    // Only a regular file: opening a FIFO would block the constructor, and a device such as /dev/urandom
    // would be read without end. Those, a directory or an unreadable file leave the list empty, as no file
    // does.
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    history = internal::read_help_history(file, history_menu_size);
}

// Appends \a page to the Go menu's history section, taking an earlier item for the same page out first,
// and drops the oldest items beyond the section's size. The section's order is the menu's.
void Qt_help_window::addHistoryItem(const QString& page)
{
    if (page.isEmpty())
        return;
    QMenu* go = nullptr;
    if (QAction* back = findMenuItem(menuBar(), backwardId))
        go = qobject_cast<QMenu*>(back->parent());
    if (!go)
        return;
    QList<QAction*> section;
    for (QAction* a : go->actions())
        if (a->data().isValid() && mHistory.contains(a->data().toInt()))
            section << a;
    for (QAction* a : std::as_const(section)) {
        if (mHistory.value(a->data().toInt()) == page) {
            mHistory.remove(a->data().toInt());
            section.removeOne(a);
            delete a;
            break;
        }
    }
    while (section.size() >= history_menu_size) {
        QAction* oldest = section.takeFirst();
        mHistory.remove(oldest->data().toInt());
        delete oldest;
    }
    QString text = page;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* item = go->addAction(text);
    item->setData(nextMenuId());
    mHistory.insert(item->data().toInt(), page);
}

} // namespace ZARN
