// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic drawing widget, whose listener draws every redraw, and the kinetic main window: its parts,
// its playback buttons and a small simulation clocked by the kinetic timer.
#include <ZARN/IO/Qt_widget_export.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>
#include <ZARN/Kinetic/IO/internal/Qt_core.h>
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>
#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>
#include <ZARN/Kinetic/IO/internal/Qt_window_2.h>
#include <ZARN/Kinetic/IO/internal/pixmaps.h>
#include <ZARN/Log.h>

#include "zarn_test.h"
#include "zarn_test_pdf.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;
using ZARN::Kinetic::internal::Qt_core;
using ZARN::Kinetic::internal::Qt_timer;
using ZARN::Kinetic::internal::Qt_widget_2_core;
using ZARN::Kinetic::internal::Qt_window_2;

namespace {

// Draws a filled square through the widget's painter and notes what the widget said meanwhile.
struct Picture_listener : Qt_widget_2_core::Listener
{
    // Attached to w from construction on, through the base class, so the next redraw already calls
    // notify(). A test that wants to leave out earlier redraws must create the listener after
    // them.
    explicit Picture_listener(Qt_widget_2_core* w, QColor colour = Qt::red)
        : Qt_widget_2_core::Listener(w), colour(colour)
    {
    }
    void notify(Notification_kind kind) override
    {
        // The state of the picture is read while it is being drawn: the tests expect
        // picture_is_current() to be false here and true once redraw() has returned.
        ++asked;
        last_kind = kind;
        current_inside = notifier()->picture_is_current();
        notifier()->get_painter().fillRect(square, colour);
    }
    QColor colour;
    // In widget pixels, covering 0 to 19 in both directions, so the tests find the colour at (5,
    // 5) and the background at (30, 30).
    QRect square{0, 0, 20, 20};
    int asked = 0;
    // No notification has arrived yet; the tests compare this with PICTURE_REQUESTED after the
    // first one.
    int last_kind = -1;
    // Starts as true, the opposite of what the tests expect, so a notify() that never ran cannot
    // pass for a correct answer.
    bool current_inside = true;
};

// Counts the draws and key presses that reach a layer.
struct Counting_layer : Qt_widget_layer
{
    void draw() override { ++draws; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    int draws = 0;
    int keys = 0;
};

// Spies on the three signals of a Qt_widget redraw.
struct Redraw_signals
{
    // The signals are connected by their signature strings, so a misspelt name shows up at run
    // time and not when compiling. The spies count from construction on.
    explicit Redraw_signals(Qt_widget* w)
        : back(w, SIGNAL(redraw_on_back())), custom(w, SIGNAL(custom_redraw())), front(w, SIGNAL(redraw_on_front()))
    {
    }
    int count() const { return int(back.count() + custom.count() + front.count()); }
    QSignalSpy back, custom, front;
};

// A shown kinetic widget in a main window, as a host has it.
struct Shown_widget
{
    // Building the widget can take several event loop passes, so the wait for exposure is part of
    // it. The result is kept in a member because a QVERIFY in here would only leave the
    // constructor; each test has to check it itself.
    Shown_widget()
    {
        w = new Qt_widget_2_core(&mw);
        // The main window takes ownership of its central widget, so w is never deleted here and
        // must not be used after mw is gone.
        mw.setCentralWidget(w);
        mw.resize(300, 200);
        w->set_window(-1, 1, -1, 1);
        mw.show();
        exposed = QTest::qWaitForWindowExposed(&mw);
    }
    QMainWindow mw;
    Qt_widget_2_core* w;
    bool exposed = false;
};

// Standard output at the log level SOME, captured for the lifetime of the object.
struct Log_capture
{
    // Members are initialised in the order of their declaration, so text has to stay declared
    // before old: its buffer is handed to std::cout while old is being initialised, and the call
    // returns the buffer that was there before.
    Log_capture() : old(std::cout.rdbuf(text.rdbuf()))
    {
        ZARN::Log::set_target(ZARN::Log::COUT);
        ZARN::Log::set_level(ZARN::Log::SOME);
    }
    ~Log_capture()
    {
        // The level is set to NONE whatever it was before. The old buffer goes back before the
        // members are destroyed; otherwise std::cout would keep writing into the buffer of a
        // destroyed stream.
        ZARN::Log::set_level(ZARN::Log::NONE);
        std::cout.rdbuf(old);
    }
    std::ostringstream text;
    std::streambuf* old;
};

// Notes the mode the core reports inside each notification.
struct Mode_listener : Qt_core::Listener
{
    using Qt_core::Listener::Listener;
    // Reads the mode from the core during the call, so a core that notified before storing the new
    // mode would be noted with the old one.
    void notify(Notification_kind) override { modes << int(notifier()->last_button_pressed()); }
    QList<int> modes;
};

// The object name, text and tool tip of every toolbar item in order; "|" for a separator.
QStringList toolbarItems(QToolBar* bar)
{
    QStringList items;
    // Goes by the actions, since they give the order on the bar and include the separators. A
    // button named, labelled and described as Play gives "Play=Play=Play"; an item whose widget is
    // no QToolButton gives "?", which keeps its place in the list and makes the comparison fail
    // visibly.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            items << "|";
            continue;
        }
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        items << (b ? b->objectName() + '=' + b->text() + '=' + b->toolTip() : QStringLiteral("?"));
    }
    return items;
}

// QImage's comparison counts images of different formats as unequal even if they look the same, so
// both sides are brought to one format first.
QImage argb(const QImage& i)
{
    return i.convertToFormat(QImage::Format_ARGB32);
}

// The parts of a window that destroying it must take along.
struct Window_parts
{
    // Each QPointer becomes null by itself when its object is destroyed, which lets none() be
    // asked after the window is gone. The parts are looked up by object name, so renaming one in
    // the window leaves its pointer null from the start.
    explicit Window_parts(Qt_window_2& win)
        : widget(win.widget()),
          toolbar(win.findChild<ZARN::Qt_widget_standard_toolbar*>("toolbar")),
          play(win.findChild<QToolButton*>("Play")),
          history(win.findChild<ZARN::Qt_widget_history*>("standard history")),
          zoomrect(win.findChild<ZARN::Qt_widget_zoomrect*>("zoomrectlayer"))
    {
    }
    // Has to be checked before the window is destroyed: a part that was never found is null too
    // and would satisfy none() without proving anything.
    bool all() const { return widget && toolbar && play && history && zoomrect; }
    bool none() const { return !widget && !toolbar && !play && !history && !zoomrect; }
    QPointer<QObject> widget, toolbar, play, history, zoomrect;
};

} // namespace

// Qt Test runs the private slots as test functions in the order of their declaration. A slot whose
// name ends in _data supplies the rows for the one without the suffix, and init() runs before each
// function and again before each row.
class tst_Kinetic_window : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void namesAndCasts();

    void listenerDrawsTheHiddenPicture();
    void everyWholeRedrawAsksTheListener_data();
    void everyWholeRedrawAsksTheListener();
    void withoutListenerTheBackgroundIsShown();
    void destroyedListenerIsNotAsked();
    void redrawUnderOuterLockRefreshesAtTheOuterUnlock();
    void layersAreServedButOnlyTheToolsDraw();
    void playingKeepsTheZoomBandInSight();
    void printAndExportShowTheListenersPicture();

    void windowIsBuiltHiddenAroundTheWidget();
    void windowAsksForItsWorldWindow();
    void toolbarHoldsTheStandardToolsThenThePlaybackButtons();
    void playbackButtonPressesItsCoreSlot_data();
    void playbackButtonPressesItsCoreSlot();
    void printButtonPrintsTheWidget();
    void destroyingTheWindowTakesItsPartsAlong();

    void timerDrivenSimulationMovesThePoints();
};

void tst_Kinetic_window::namesAndCasts()
{
    Qt_window_2 win(0, 10, 0, 5);
    Qt_widget_2_core* w = win.widget();
    QCOMPARE(win.metaObject()->className(), "ZARN::Kinetic::internal::Qt_window_2");
    QCOMPARE(w->metaObject()->className(), "ZARN::Kinetic::internal::Qt_widget_2_core");
    // qt_metacast() returns the address of the base part asked for, which under multiple
    // inheritance can differ from the address of the object. The expected pointer is therefore
    // cast to the base first and to void* only afterwards.
    QCOMPARE(w->qt_metacast("Non_ref_counted<Qt_widget_2_core>"),
             static_cast<void*>(static_cast<ZARN::Kinetic::Non_ref_counted<Qt_widget_2_core>*>(w)));
    QCOMPARE(w->qt_metacast("ZARN::Qt_widget"), static_cast<void*>(static_cast<Qt_widget*>(w)));
    QCOMPARE(qobject_cast<Qt_widget*>(static_cast<QObject*>(w)), static_cast<Qt_widget*>(w));
    QCOMPARE(win.button_handler()->qt_metacast("Non_ref_counted<Qt_core>"),
             static_cast<void*>(static_cast<ZARN::Kinetic::Non_ref_counted<Qt_core>*>(win.button_handler())));
    // Neither declares signals or slots of its own.
    QCOMPARE(w->metaObject()->methodCount(), Qt_widget::staticMetaObject.methodCount());
    // methodCount() includes the inherited methods, so a count equal to that of the base class
    // means nothing was added.
    QCOMPARE(win.metaObject()->methodCount(), QMainWindow::staticMetaObject.methodCount());
}

// ---- The kinetic drawing widget

void tst_Kinetic_window::listenerDrawsTheHiddenPicture()
{
    Qt_widget_2_core w(nullptr);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.picture_is_current());
    Picture_listener l(&w);
    Redraw_signals signals_(&w);

    w.redraw();
    QCOMPARE(l.asked, 1);
    QCOMPARE(l.last_kind, int(Qt_widget_2_core::Listener::PICTURE_REQUESTED));
    QVERIFY(!l.current_inside);
    QVERIFY(w.picture_is_current());
    QCOMPARE(signals_.count(), 0);
    // Read from the widget's pixmap and not from a grab, since the widget is never shown in this
    // test.
    const QImage picture = w.get_pixmap().toImage();
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(30, 30), QColor(Qt::white));

    // The next redraw starts from a cleared picture.
    l.square = QRect(40, 0, 20, 20);
    w.redraw();
    QCOMPARE(w.get_pixmap().toImage().pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(w.get_pixmap().toImage().pixelColor(45, 5), QColor(Qt::red));
}

void tst_Kinetic_window::everyWholeRedrawAsksTheListener_data()
{
    // The path is a key that the test's if chain translates into a call; a key it doesn't know
    // ends in the last branch, the resize. The second column is how often the listener must be
    // asked.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("asks");
    QTest::newRow("redraw slot") << "slot" << 1;
    QTest::newRow("set_window") << "set_window" << 1;
    QTest::newRow("set_center") << "set_center" << 1;
    QTest::newRow("zoom") << "zoom" << 1;
    QTest::newRow("move_center") << "move_center" << 1;
    // The history sets the remembered window, which redraws, and then redraws once more itself.
    QTest::newRow("history back") << "back" << 2;
    QTest::newRow("resize") << "resize" << 1;
}

void tst_Kinetic_window::everyWholeRedrawAsksTheListener()
{
    QFETCH(QString, path);
    QFETCH(int, asks);
    Shown_widget s;
    QVERIFY(s.exposed);
    Qt_widget_2_core* w = s.w;
    // Created before the two set_window() calls below, so that back() has an earlier window to
    // return to.
    auto* history = new ZARN::Qt_widget_history(w, "history");
    w->set_window(-2, 2, -2, 2);
    w->set_window(-1, 1, -1, 1);
    // Lets the events left over from showing the window run before the listener and the spies
    // exist, so that they count just what the chosen path causes.
    QCoreApplication::processEvents();
    Picture_listener l(w);
    Redraw_signals signals_(w);

    // Calls the slot by its name through the meta-object, as a string-based connection would, and
    // fails if it cannot be invoked.
    if (path == "slot")
        QVERIFY(QMetaObject::invokeMethod(w, "redraw"));
    else if (path == "set_window")
        w->set_window(-3, 3, -3, 3);
    else if (path == "set_center")
        w->set_center(0.5, 0);
    else if (path == "zoom")
        w->zoom(2);
    else if (path == "move_center")
        w->move_center(1, 0);
    else if (path == "back")
        QVERIFY(w->back());
    else
        s.mw.resize(340, 220);

    // Polled, because a resize reaches the widget through the event system and may not have been
    // handled when resize() returns.
    QTRY_COMPARE(l.asked, asks);
    QVERIFY(!l.current_inside);
    QVERIFY(w->picture_is_current());
    QCOMPARE(signals_.count(), 0);
    QCOMPARE(w->grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    Q_UNUSED(history);
}

void tst_Kinetic_window::withoutListenerTheBackgroundIsShown()
{
    Shown_widget s;
    QVERIFY(s.exposed);
    s.w->setBackgroundColor(QColor(Qt::yellow));
    // Leaves something on the picture that the redraw has to remove; without it a redraw that
    // cleared nothing could go unnoticed.
    s.w->get_painter().fillRect(0, 0, 50, 50, Qt::blue);
    QCoreApplication::processEvents();
    // Created after the pending events have run, so the one paint counted below belongs to the
    // redraw.
    zarn_test::Paint_counter counter(s.w);

    s.w->redraw();
    QCOMPARE(counter.count, 1);
    QVERIFY(s.w->picture_is_current());
    // The expected image has the size of the pixmap and a single colour, so one leftover blue
    // pixel is enough to fail the comparison.
    QImage expected(s.w->get_pixmap().size(), QImage::Format_ARGB32);
    expected.fill(Qt::yellow);
    QCOMPARE(argb(s.w->get_pixmap().toImage()), expected);
}

void tst_Kinetic_window::destroyedListenerIsNotAsked()
{
    Qt_widget_2_core w(nullptr);
    {
        Picture_listener l(&w);
        w.redraw();
        QCOMPARE(l.asked, 1);
    }
    w.redraw(); // would call into the destroyed listener if it were still attached
    // White and not red: the redraw has cleared the picture and nobody has drawn on it since.
    QCOMPARE(w.get_pixmap().toImage().pixelColor(5, 5), QColor(Qt::white));

    // A second listener replaces the first; only the present one is asked.
    Picture_listener first(&w, Qt::green);
    Picture_listener second(&w, Qt::blue);
    w.redraw();
    QCOMPARE(first.asked, 0);
    QCOMPARE(second.asked, 1);
}

void tst_Kinetic_window::redrawUnderOuterLockRefreshesAtTheOuterUnlock()
{
    Shown_widget s;
    QVERIFY(s.exposed);
    QCoreApplication::processEvents();
    Picture_listener l(s.w);
    zarn_test::Paint_counter counter(s.w);

    // Two locks need two unlocks. The listener is asked inside redraw() itself, lock or no lock;
    // what waits is the paint on the screen, which comes with the second unlock.
    s.w->lock();
    s.w->lock();
    s.w->redraw();
    QCOMPARE(l.asked, 1);
    QCOMPARE(counter.count, 0);
    s.w->unlock();
    QCOMPARE(counter.count, 0);
    s.w->unlock();
    QCOMPARE(counter.count, 1);
    QCOMPARE(s.w->grab().toImage().pixelColor(5, 5), QColor(Qt::red));

    // Unlocked, the redraw refreshes once by itself.
    counter.count = 0;
    s.w->redraw();
    QCOMPARE(counter.count, 1);
}

void tst_Kinetic_window::playingKeepsTheZoomBandInSight()
{
    // A simulation that plays redraws on its timer while the user drags a zoom rectangle.
    Qt_window_2 win(0, 10, 0, 10);
    win.resize(400, 400);
    Picture_listener l(win.widget(), Qt::darkCyan);
    // The square covers x 100 to 219 and y 80 to 169, so the drag below, from (40, 30) to (250,
    // 200), encloses it and the band lies over background and picture alike.
    l.square = QRect(100, 80, 120, 90);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    Qt_widget_2_core& w = *win.widget();
    // Switches on the tool that draws the zoom rectangle, before the plain picture is taken, so
    // that the later differences come from the drag alone.
    QTest::mouseClick(win.findChild<QToolButton*>("focus on region"), Qt::LeftButton);
    w.redraw();
    const QImage plain = w.grab().toImage();

    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseMove(&w, QPoint(250, 200));
    const QImage band = w.grab().toImage();
    // Makes sure that a band is really visible; otherwise the comparisons with this image would
    // hold even if nothing had been drawn.
    QVERIFY(zarn_test::differingPixels(band, plain) > 100);
    for (int frame = 0; frame < 3; ++frame) {
        // Each redraw clears the picture and lets the listener draw it again, which wipes out the
        // band, so the tool has to put it back at the same place for the images to be equal.
        w.redraw();
        QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), band), 0);
    }
    // The next move takes out the band the last picture has, and no ghost of it stays behind.
    QTest::mouseMove(&w, QPoint(200, 150));
    QTest::mouseMove(&w, QPoint(250, 200));
    QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), band), 0);
    // Escape gives up the drag: the band must vanish and the world window stay as it was, or the
    // picture would differ from the plain one.
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(zarn_test::differingPixels(w.grab().toImage(), plain), 0);
}

void tst_Kinetic_window::layersAreServedButOnlyTheToolsDraw()
{
    Shown_widget s;
    QVERIFY(s.exposed);
    Counting_layer host, tool;
    // The two ways to attach decide what a redraw does with a layer: one attached as host gets no
    // draw() from it, one attached as navigation does. Key presses reach both.
    s.w->attach(&host);
    s.w->attach_navigation(&tool);
    Picture_listener l(s.w);

    s.w->redraw();
    QCOMPARE(l.asked, 1);
    QCOMPARE(host.draws, 0);
    QCOMPARE(tool.draws, 1); // its overlay, over the listener's picture

    QTest::keyClick(s.w, Qt::Key_A);
    QCOMPARE(host.keys, 1);
    QCOMPARE(tool.keys, 1);
}

namespace {

// A listener whose picture has shapes of several colours and a wide line, drawn with the colours it sets.
struct Scene_listener : Qt_widget_2_core::Listener
{
    explicit Scene_listener(Qt_widget_2_core* w) : Qt_widget_2_core::Listener(w) {}
    void notify(Notification_kind) override
    {
        ++asked;
        Qt_widget_2_core& w = *notifier();
        QPainter& p = w.get_painter();
        p.fillRect(20, 20, 120, 60, QColor(40, 80, 220));
        p.fillRect(150, 30, 30, 30, QColor(220, 30, 30));
        // Colour and width are set on the widget, but the line is drawn with the painter fetched
        // before. It comes out green and four wide only if the setters act on this same painter.
        w.setColor(QColor(20, 140, 40));
        w.setLineWidth(4);
        p.drawLine(10, 90, 190, 10);
    }
    int asked = 0;
};

// The share of pixels of \a a that are within \a tolerance of \a b's in every channel.
} // namespace

void tst_Kinetic_window::printAndExportShowTheListenersPicture()
{
    Qt_widget_2_core w(nullptr);
    w.resize(200, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    Scene_listener l(&w);
    Counting_layer host;
    w.attach(&host);
    w.redraw();
    // The grab, the file and the rendered picture may come in different formats; RGB32 puts them
    // on common ground for the exact comparisons.
    const QImage screen = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(l.asked, 1);
    w.set_picture_is_current(false); // what a driver that knows its picture is stale says
    Redraw_signals signals_(&w);

    // Exported: drawn anew by the listener, pixel for pixel what the screen shows.
    QTemporaryDir dir;
    const ZARN::Export_result exported = ZARN::export_picture(w, dir.filePath("picture.png"));
    QVERIFY2(exported.ok, qPrintable(exported.error));
    // The count goes up by one at each output: 1 for the screen, 2 for the export, 3 for
    // render_picture() and 4 for the print. A count that stayed behind would mean an earlier
    // picture had been reused.
    QCOMPARE(l.asked, 2);
    const QImage png = QImage(dir.filePath("picture.png")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), screen.size());
    QCOMPARE(zarn_test::differingPixels(png, screen), 0);
    QCOMPARE(ZARN::render_picture(w).convertToFormat(QImage::Format_RGB32), screen);
    QCOMPARE(l.asked, 3);

    // Printed: the same picture on the page, at the top left corner of the printable area.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath("page.pdf"));
    QVERIFY(w.print(printer)); // the public way, as the kinetic window's widget cannot be subclassed
    QCOMPARE(l.asked, 4);
    QCOMPARE(zarn_test::pageCount(dir.filePath("page.pdf")), 1);
    const QImage page = zarn_test::sheets(dir.filePath("page.pdf"), w.logicalDpiX()).value(0);
    QVERIFY(!page.isNull());
    // The page is rendered at the widget's logical resolution and the printable area is asked for
    // at the same one, so the cut-out below has one page pixel for each screen pixel.
    const QRect printable = printer.pageLayout().paintRectPixels(w.logicalDpiX());
    const QImage printed = page.copy(QRect(printable.topLeft(), screen.size()));
    // The page went through a PDF and was turned into pixels again, which can shift the edges of
    // shapes slightly. It is therefore compared by similarity, with a tolerance, and not for
    // equality.
    const double same = zarn_test::similarity(printed, screen, 48);
    QVERIFY2(same > 0.98, qPrintable(QString::number(same)));

    // Neither asked the layers or emitted the redraw signals, as the screen's redraw does not, and the
    // picture on the screen is as current as it was.
    QCOMPARE(host.draws, 0);
    QCOMPARE(signals_.count(), 0);
    QVERIFY(!w.picture_is_current());
    QCOMPARE(w.grab().toImage().convertToFormat(QImage::Format_RGB32), screen);
}

// ---- The kinetic main window

void tst_Kinetic_window::windowIsBuiltHiddenAroundTheWidget()
{
    Qt_window_2 win(0, 10, 0, 5);
    // Used below to check that the const overload of widget() returns the same widget.
    const Qt_window_2& const_win = win;
    QCOMPARE(win.size(), QSize(800, 800));
    QVERIFY(!win.isVisible());
    QVERIFY(win.isWindow());
    QVERIFY(!win.parent());
    QCOMPARE(win.centralWidget(), static_cast<QWidget*>(win.widget()));
    QCOMPARE(win.widget()->parent(), static_cast<QObject*>(&win));
    QVERIFY(!win.widget()->isHidden()); // shown, and visible once the window is
    QCOMPARE(win.button_handler()->last_button_pressed(), Qt_core::STOP);
    QCOMPARE(const_win.widget(), win.widget());
    QVERIFY(win.widget()->picture_is_current()); // drawn once by the world window, with nobody listening

    auto* bar = win.findChild<ZARN::Qt_widget_standard_toolbar*>("toolbar");
    QVERIFY(bar);
    QCOMPARE(bar->parent(), static_cast<QObject*>(&win));
    QCOMPARE(win.toolBarArea(bar), Qt::TopToolBarArea);
    // findChildren() searches the whole tree below the window, so this also rules out a second
    // toolbar nested deeper.
    QCOMPARE(win.findChildren<QToolBar*>().count(), 1);
}

void tst_Kinetic_window::windowAsksForItsWorldWindow()
{
    Qt_window_2 win(0, 10, 0, 5);
    Qt_widget_2_core* w = win.widget();
    // Hidden, the window is stored as asked.
    QCOMPARE(zarn_test::windowOf(*w), (zarn_test::Window{0, 10, 0, 5}));

    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    // Shown, both axes share one scale: x, the tighter axis of a widget 800 wide, fits exactly and y is
    // widened about its centre to the widget's height.
    QCOMPARE(w->width(), 800);
    // At 80 pixels a unit the 5 units asked for in y need 400 pixels. Only a taller widget makes y
    // the axis that is widened, which the checks below rely on.
    QVERIFY2(w->height() > 400, qPrintable(QString::number(w->height())));
    // 800 pixels over 10 units give 80 pixels a unit, and y has to use the same scale.
    QCOMPARE(w->x_scal(), 80.0);
    QCOMPARE(w->y_scal(), 80.0);
    QCOMPARE(w->x_min(), 0.0);
    QCOMPARE(w->x_max(), 10.0);
    QCOMPARE((w->y_min() + w->y_max()) / 2, 2.5);
    // With a height of 720, for example, y spans 720 / 80 = 9 units, from -2 to 7, and its centre
    // stays at 2.5.
    QCOMPARE((w->y_max() - w->y_min()) * w->y_scal(), double(w->height()));
}

void tst_Kinetic_window::toolbarHoldsTheStandardToolsThenThePlaybackButtons()
{
    using namespace ZARN::Kinetic::internal;
    Qt_window_2 win(0, 10, 0, 5);
    auto* bar = win.findChild<ZARN::Qt_widget_standard_toolbar*>("toolbar");
    QVERIFY(bar);

    // Each name serves as object name, text and tool tip alike, and its place in the list must
    // match the image at the same place in the array further down.
    const QStringList playback = {"Play",    "Pause",  "Stop",   "Play to", "Play through",
                                  "Reverse", "Faster", "Slower", "Print"};
    QStringList expected = {"History Back=History Back=History Back",
                            "History Forward=History Forward=History Forward",
                            "|",
                            "Zoom in=Scaling factor X2=Scaling factor X2",
                            "Zoom out=Scaling factor 1/2=Scaling factor 1/2",
                            "|",
                            "nolayer=Deactivate Standard Layer=Deactivate Standard Layer",
                            "focus on region=Focus on region=Focus on region",
                            "focus=Focus on point=Focus on point",
                            "handtool=Pan tool=Pan tool",
                            "|",
                            "mouse=Mouse Coordinates=Mouse Coordinates"};
    for (const QString& name : playback)
        expected << name + '=' + name + '=' + name;
    QCOMPARE(toolbarItems(bar), expected);

    // Each playback button shows its own image, unscaled.
    const char* const* images[] = {play_xpm,    pause_xpm,  stop_xpm,   play_to_xpm, play_through_xpm,
                                   reverse_xpm, faster_xpm, slower_xpm, print_xpm};
    for (int i = 0; i < playback.size(); ++i) {
        auto* b = bar->findChild<QToolButton*>(playback[i]);
        QVERIFY(b);
        QCOMPARE(b->parent(), static_cast<QObject*>(bar));
        // The icon is asked for a pixmap of exactly the image's size, so an image that had been
        // scaled on its way into the button would differ from the original.
        const QImage image = QPixmap(images[i]).toImage();
        QVERIFY2(argb(b->icon().pixmap(image.size()).toImage()) == argb(image), qPrintable(playback[i]));
    }
}

void tst_Kinetic_window::playbackButtonPressesItsCoreSlot_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    // The exact text logged, with its line end. The wording doesn't always follow the button's
    // name: "Play to" is logged with an underscore, "Play through" without one.
    QTest::addColumn<QString>("line");

    QTest::newRow("Play") << "Play" << int(Qt_core::RUN) << "Play button pushed.\n";
    QTest::newRow("Pause") << "Pause" << int(Qt_core::PAUSE) << "Pause button pushed.\n";
    QTest::newRow("Stop") << "Stop" << int(Qt_core::STOP) << "Stop button pushed.\n";
    QTest::newRow("Play to") << "Play to" << int(Qt_core::RUN_TO) << "Play_to button pushed.\n";
    QTest::newRow("Play through") << "Play through" << int(Qt_core::RUN_THROUGH) << "Play through button pushed.\n";
    QTest::newRow("Reverse") << "Reverse" << int(Qt_core::REVERSE) << "Reverse button pushed.\n";
    QTest::newRow("Faster") << "Faster" << int(Qt_core::FASTER) << "Faster button pushed.\n";
    QTest::newRow("Slower") << "Slower" << int(Qt_core::SLOWER) << "Slower button pushed.\n";
}

void tst_Kinetic_window::playbackButtonPressesItsCoreSlot()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(QString, line);

    Qt_window_2 win(0, 10, 0, 5);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    auto* b = win.findChild<QToolButton*>(button);
    QVERIFY(b);
    Mode_listener l(win.button_handler());

    // Starts right before the click, so the text holds only what the click logs and can be
    // compared as a whole.
    Log_capture log;
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(log.text.str()), line);
    // One entry means one notification for the click, and its value shows that the core had stored
    // the new mode before it notified.
    QCOMPARE(l.modes, QList<int>({mode}));
    QCOMPARE(int(win.button_handler()->last_button_pressed()), mode);
}

void tst_Kinetic_window::printButtonPrintsTheWidget()
{
    Qt_window_2 win(0, 10, 0, 5);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    Mode_listener core_listener(win.button_handler());
    Picture_listener picture(win.widget());
    // Taken once the window is exposed, when the layout has given the widget its size; before that
    // the rectangle could be too small.
    picture.square = win.widget()->rect(); // the whole picture red
    Counting_layer host;
    win.widget()->attach(&host);
    QSignalSpy front(win.widget(), SIGNAL(redraw_on_front()));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("window.pdf");
    QWidget* dialog_parent = nullptr;
    // A std::function and not auto, because the lambda has to name itself to be queued again. It
    // captures by reference, itself included, so it must live until the dialog has been answered.
    std::function<void()> answer = [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(0, answer); // not up yet
            return;
        }
        dialog_parent = dialog->parentWidget();
        // The printer is redirected to a PDF file before the dialog is accepted, so the print job
        // goes to the file and not to a device.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->done(QDialog::Accepted);
    };
    // Queued before the click, because the click returns only after the modal dialog has closed.
    // The dialog's own event loop is what runs the answer.
    QTimer::singleShot(0, answer);
    QTest::mouseClick(win.findChild<QToolButton*>("Print"), Qt::LeftButton);

    QCOMPARE(dialog_parent, static_cast<QWidget*>(win.widget()));
    QCOMPARE(zarn_test::pageCount(pdf), 1);
    // The listener's picture, whole: as square on the page as the widget is.
    QCOMPARE(picture.asked, 1);
    const QImage page = zarn_test::sheets(pdf, 72).value(0);
    QVERIFY(!page.isNull());
    QRect red;
    // Grows the rectangle to the bounding box of the red pixels; uniting with the initial null
    // rectangle just gives the first pixel. Only pure red counts, so blended pixels at the edges
    // are left out.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(Qt::red))
                red |= QRect(x, y, 1, 1);
    QVERIFY(red.width() > 100);
    const double aspect = double(win.widget()->width()) / win.widget()->height();
    // The page may scale the picture, so the proportions are compared and not the sizes. A widget
    // of 800 x 720 and a red area of 540 x 486 both give 1.11.
    QVERIFY2(std::abs(double(red.width()) / red.height() - aspect) < 0.02,
             qPrintable(QString("%1 x %2").arg(red.width()).arg(red.height())));
    QCOMPARE(host.draws, 0);
    QCOMPARE(front.count(), 0);
    // The Print button stays out of the playback: the core notifies nobody and its mode remains
    // STOP.
    QVERIFY(core_listener.modes.isEmpty());
    QCOMPARE(win.button_handler()->last_button_pressed(), Qt_core::STOP);
}

void tst_Kinetic_window::destroyingTheWindowTakesItsPartsAlong()
{
    // Created on the heap, so that it can be destroyed in the middle of the test and its parts
    // examined afterwards.
    auto* win = new Qt_window_2(0, 10, 0, 5);
    win->show();
    QVERIFY(QTest::qWaitForWindowExposed(win));
    const Window_parts parts(*win);
    QVERIFY(parts.all());
    delete win;
    QVERIFY(parts.none());
}

// ---- A small simulation: three points moving on straight lines, one step a tick

namespace {

struct Simulation
{
    static constexpr int steps = 20;
    struct Mover
    {
        QPointF start;
        QPointF velocity; // world units a tick
        QColor colour;
    };
    // After 20 ticks the points are at (7, 5), (4, 8) and (7, 3): still inside the world window of
    // 0 to 10 and far enough apart that no disc covers another.
    const QList<Mover> movers = {{{1, 1}, {0.3, 0.2}, QColor(220, 30, 30)},
                                 {{9, 2}, {-0.25, 0.3}, QColor(30, 140, 40)},
                                 {{5, 9}, {0.1, -0.3}, QColor(40, 60, 220)}};

    // Computed from the start and the tick count and not added up step by step, so redrawing twice
    // within one tick, after a resize for instance, doesn't move a point.
    QPointF position(const Mover& m, int tick) const { return m.start + m.velocity * tick; }

    // Draws the points where they are now over grey marks where they set out.
    struct Picture : Qt_widget_2_core::Listener
    {
        // Keeps references to the simulation and the timer, which must both outlive this listener.
        Picture(Qt_widget_2_core* w, const Simulation& sim, const Qt_timer& timer)
            : Qt_widget_2_core::Listener(w), sim(sim), timer(timer)
        {
        }
        void notify(Notification_kind) override
        {
            Qt_widget_2_core& w = *notifier();
            QPainter& p = w.get_painter();
            for (const Mover& m : sim.movers) {
                const QPoint from(w.x_pixel(m.start.x()), w.y_pixel(m.start.y()));
                const QPointF now = sim.position(m, timer.ticks());
                const QPoint to(w.x_pixel(now.x()), w.y_pixel(now.y()));
                p.setPen(QPen(Qt::gray, 1));
                p.drawLine(from, to);
                // Reaches from 4 pixels before the start to 4 pixels after it in both directions,
                // an outline one pixel wide.
                p.drawRect(QRect(from - QPoint(4, 4), QSize(8, 8)));
                p.setPen(QPen(m.colour, 1));
                p.setBrush(m.colour);
                // The disc is drawn last, so at tick 0 it covers the mark beneath it and the start
                // shows the point's colour.
                p.drawEllipse(to, 9, 9);
                // The painter keeps its brush; without this the next point's mark would be filled
                // with this point's colour.
                p.setBrush(Qt::NoBrush);
            }
        }
        const Simulation& sim;
        const Qt_timer& timer;
    };

    // Each tick redraws and, while the core says Play, asks for the next one.
    struct Clock : Qt_timer::Listener
    {
        Clock(Qt_timer* t, Qt_window_2& win) : Qt_timer::Listener(t), win(win) {}
        void notify(Notification_kind) override
        {
            // The timer has already counted this tick, so the picture drawn here shows the new
            // positions.
            win.widget()->redraw();
            // A run gives a single expiry, so the clock stops as soon as it isn't run again: when
            // another button was pressed, or at tick 20. Ticks 1 to 19 each ask for the next one.
            if (win.button_handler()->last_button_pressed() == Qt_core::RUN && notifier()->ticks() < steps)
                notifier()->run(0.02);
        }
        Qt_window_2& win;
    };

    // Play starts the clock.
    struct Control : Qt_core::Listener
    {
        Control(Qt_core* core, Qt_timer& timer) : Qt_core::Listener(core), timer(timer) {}
        void notify(Notification_kind) override
        {
            // The core notifies for the other buttons too, and those start nothing. A zero
            // interval leaves the first tick to the event loop, so no drawing happens inside the
            // button's click.
            if (notifier()->last_button_pressed() == Qt_core::RUN)
                timer.run(0.0);
        }
        Qt_timer& timer;
    };
};

} // namespace

void tst_Kinetic_window::timerDrivenSimulationMovesThePoints()
{
    Qt_window_2 win(0, 10, 0, 10);
    Qt_timer timer;
    Simulation sim;
    // The three listeners refer to the window, the timer and the simulation, so they are declared
    // after them and destroyed before them.
    Simulation::Picture picture(win.widget(), sim, timer);
    Simulation::Clock clock(&timer, win);
    Simulation::Control control(win.button_handler(), timer);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    Qt_widget_2_core* w = win.widget();
    // Converts with the widget's present scale at each call, so it is to be used after the window
    // is shown and has its final size.
    const auto pixelOf = [w](QPointF p) { return QPoint(w->x_pixel(p.x()), w->y_pixel(p.y())); };

    QImage shown = w->grab().toImage();
    for (const Simulation::Mover& m : sim.movers)
        QCOMPARE(shown.pixelColor(pixelOf(m.start)), m.colour);

    QTest::mouseClick(win.findChild<QToolButton*>("Play"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(timer.ticks(), int(Simulation::steps), 10000);
    // Five times the 20 ms interval, long enough for a surplus tick to show up in the count.
    QTest::qWait(100);
    QCOMPARE(timer.ticks(), int(Simulation::steps)); // the clock stopped itself

    shown = w->grab().toImage();
    for (const Simulation::Mover& m : sim.movers) {
        QCOMPARE(shown.pixelColor(pixelOf(sim.position(m, Simulation::steps))), m.colour);
        // Four pixels to the right of the start is the right edge of the grey mark.
        QCOMPARE(shown.pixelColor(pixelOf(m.start) + QPoint(4, 0)), QColor(Qt::gray));
        // Inside the mark, below and to the left of the start. With world y pointing up the
        // screen, none of the three lines leaves in that direction, so the background must still
        // show; a filled mark would fail here.
        QCOMPARE(shown.pixelColor(pixelOf(m.start) + QPoint(-2, 2)), QColor(Qt::white));
    }
    // Optional output: if the variable names a file, the whole window is saved there, in the
    // format its suffix tells, and a failed save fails the test. Unset or empty, it is skipped.
    const QByteArray screenshot = qgetenv("ZARN_KINETIC_SCREENSHOT");
    if (!screenshot.isEmpty())
        QVERIFY(win.grab().save(QString::fromLocal8Bit(screenshot)));
}

// Supplies main() with the application object that the widgets need. The generated moc file has to
// be included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Kinetic_window)
#include "tst_kinetic_window.moc"
