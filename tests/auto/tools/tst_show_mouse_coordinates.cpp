// SPDX-License-Identifier: LGPL-3.0-or-later
// The mouse-coordinate display: the status-bar text for a pointer position and a zoom, the point shown under
// the pointer during a live pan, the text following window changes, switching the display off and on, and
// the host's layers keeping their events while it runs.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_show_mouse_coordinates.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>

#include "zarn_test.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;
using ZARN::Qt_widget_show_mouse_coordinates;

namespace {

// A host layer that counts what reaches it.
class Counting_layer : public Qt_widget_layer
{
public:
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    int moves = 0;
    int presses = 0;
};

// A 200 by 200 widget as the central widget of a main window, under the standard toolbar, which gives the
// window a status bar, turns mouse tracking on and attaches its display as a standard layer that does not
// eat events; a host layer beside it. The window shows -1 .. 1 on both axes, 100 pixels per unit.
struct Display_fixture
{
    Display_fixture()
    {
        w = new Qt_widget(&mw, "w");
        mw.setCentralWidget(w);
        w->setFixedSize(200, 200);
            toolbar = new ZARN::Qt_widget_standard_toolbar(w, &mw, "toolbar");
        display = toolbar->findChild<Qt_widget_show_mouse_coordinates*>(QStringLiteral("showcoordlayer"));
        w->attach(&host);
        mw.show();
        exposed = QTest::qWaitForWindowExposed(&mw);
        w->set_window(-1, 1, -1, 1);
        // Qt drops a move to where the pointer already is, and the last test may have left it at the
        // very point this one moves to: start from a corner no test moves to.
        moveTo(QPoint(199, 0));
        mw.statusBar()->clearMessage();
        host.moves = 0;
    }

    /// Moves the pointer, with no button held, to pixel \a p of the widget through the window system.
    /// The point must not be the top-left pixel, which QTest takes for the window's centre.
    void moveTo(QPoint p) { QTest::mouseMove(mw.windowHandle(), w->mapTo(&mw, p)); }
    QString shown() const { return mw.statusBar()->currentMessage(); }
    /// The text for \a x and \a y, each in its field.
    static QString text(const QString& x, const QString& y)
    {
        return "x=" + x.leftJustified(20) + " y=" + y.leftJustified(20);
    }

    QMainWindow mw;
    Qt_widget* w = nullptr;
    ZARN::Qt_widget_standard_toolbar* toolbar = nullptr;
    Counting_layer host;
    Qt_widget_show_mouse_coordinates* display = nullptr;
    bool exposed = false;
};

} // namespace

class tst_Show_mouse_coordinates : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void moveShowsWorldCoordinatesInTwentyCharacterFields();
    void numberHasTheDecimalsAPixelResolves_data();
    void numberHasTheDecimalsAPixelResolves();
    void textFollowsTheWindow_data();
    void textFollowsTheWindow();
    void livePanShowsThePointUnderThePointer();
    void windowChangesUpdateTheTextWithoutAMove();
    void movesWithinAFrameShowTheLastOne();
    void switchingOffClearsAtOnceAndOnWaitsForAMove();
    void hostLayersKeepTheirEvents();
};

void tst_Show_mouse_coordinates::moveShowsWorldCoordinatesInTwentyCharacterFields()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    QCOMPARE(f.w->x_scal(), 100.0);
    QCOMPARE(f.w->y_scal(), 100.0);

    f.moveTo(QPoint(1, 1));
    const QString expected = QStringLiteral("x=-0.99                y=0.99                ");
    QTRY_COMPARE(f.shown(), expected);
    QCOMPARE(f.shown().size(), 45);
}

void tst_Show_mouse_coordinates::numberHasTheDecimalsAPixelResolves_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("pixel");
    QTest::addColumn<QString>("text");

    QTest::newRow("float noise at a hundredth") << 0.399999999999999 << 0.01 << "0.4";
    QTest::newRow("a hundredth") << -0.99 << 0.01 << "-0.99";
    QTest::newRow("a pixel of 0.004: three decimals") << 1.23456 << 0.004 << "1.235";
    QTest::newRow("a pixel of 0.02: two decimals") << 1.23456 << 0.02 << "1.23";
    QTest::newRow("rounds up across a digit") << 0.996 << 0.01 << "1";
    QTest::newRow("noise about zero") << 1e-17 << 0.01 << "0";
    QTest::newRow("negative noise about zero") << -1e-17 << 0.01 << "0";
    QTest::newRow("below the last decimal, rounding up") << 0.006 << 0.01 << "0.01";
    QTest::newRow("whole pixels keep the integer digits") << 123456.4 << 10.0 << "123456";
    QTest::newRow("fifteen significant digits at most") << 1234567.123456789 << 1e-12 << "1234567.12345679";
    QTest::newRow("tiny windows keep the exponent form") << -9.9e-11 << 1e-12 << "-9.9e-11";
    QTest::newRow("beyond 1e15, the exponent form") << 1.5e20 << 1e5 << "1.5e+20";
}

void tst_Show_mouse_coordinates::numberHasTheDecimalsAPixelResolves()
{
    QFETCH(double, value);
    QFETCH(double, pixel);
    QFETCH(QString, text);
    QCOMPARE(Qt_widget_show_mouse_coordinates::number(value, pixel), text);
}

void tst_Show_mouse_coordinates::textFollowsTheWindow_data()
{
    QTest::addColumn<QRectF>("window"); // x from left() to right(), y from top() to bottom()
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");

    const QRectF unit(QPointF(-1, -1), QPointF(1, 1));
    QTest::newRow("left edge") << unit << QPoint(0, 150) << "-1"
                               << "-0.5";
    QTest::newRow("top edge") << unit << QPoint(50, 0) << "-0.5"
                              << "1";
    QTest::newRow("centre, no trailing zeros") << unit << QPoint(100, 100) << "0"
                                               << "0";
    QTest::newRow("bottom-right pixel") << unit << QPoint(199, 199) << "0.99"
                                        << "-0.99";
    const double third = 1.0 / 3;
    QTest::newRow("a hundredth a pixel") << QRectF(QPointF(third - 1, third - 1), QPointF(third + 1, third + 1))
                                         << QPoint(1, 1) << "-0.66"
                                         << "1.32";
    QTest::newRow("zoomed in, more decimals")
        << QRectF(QPointF(third - 1e-4, third - 1e-4), QPointF(third + 1e-4, third + 1e-4)) << QPoint(1, 1)
        << "0.333234" << "0.333432";
    QTest::newRow("exponent form") << QRectF(QPointF(-1e-10, -1e-10), QPointF(1e-10, 1e-10)) << QPoint(1, 1)
                                   << "-9.9e-11"
                                   << "9.9e-11";
    // Wider than the field: the number is shown whole and pushes the rest to the right.
    QTest::newRow("wider than the field")
        << QRectF(QPointF(third * 1e-100 - 1e-113, -1), QPointF(third * 1e-100 + 1e-113, 1)) << QPoint(1, 100)
        << "3.33333333333234e-101"
        << "0";
}

void tst_Show_mouse_coordinates::textFollowsTheWindow()
{
    QFETCH(QRectF, window);
    QFETCH(QPoint, pixel);
    QFETCH(QString, x);
    QFETCH(QString, y);

    Display_fixture f;
    QVERIFY(f.exposed);
    f.w->set_window(window.left(), window.right(), window.top(), window.bottom(), true);
    f.moveTo(pixel);
    QTRY_COMPARE(f.shown(), Display_fixture::text(x, y));
}

// The pan tool, live: the picture follows the pointer, and the text is that of the point under it, the one
// the press grabbed.
void tst_Show_mouse_coordinates::livePanShowsThePointUnderThePointer()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    f.toolbar->set_live_panning(true);
    f.toolbar->findChild<QToolButton*>(QStringLiteral("handtool"))->click();
    QTest::mousePress(f.w, Qt::LeftButton, {}, QPoint(150, 50));
    QTest::mouseMove(f.w, QPoint(110, 80));
    QTest::mouseMove(f.w, QPoint(100, 100));
    QCOMPARE(f.w->shown_shift(), QPoint(-50, 50));
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.5", "0.5"));
    // The release moves the window: the same point, now in place.
    QTest::mouseRelease(f.w, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(f.w->shown_shift(), QPoint());
    QCOMPARE(f.w->x_real(100), 0.5);
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.5", "0.5"));
}

// A key, the wheel or the history moves the window under a pointer that stays: the text follows, with the
// decimals of the new zoom; once the pointer has left, it stays.
void tst_Show_mouse_coordinates::windowChangesUpdateTheTextWithoutAMove()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    f.moveTo(QPoint(150, 50));
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.5", "0.5"));
    f.w->zoom(4);
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.125", "0.125"));
    f.w->move_center(1, 0);
    QTRY_COMPARE(f.shown(), Display_fixture::text("1.125", "0.125"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.w, &leave);
    f.w->move_center(1, 0);
    QTest::qWait(50);
    QCOMPARE(f.shown(), Display_fixture::text("1.125", "0.125"));
}

// A burst of moves within a frame changes the status bar once, to the last position.
void tst_Show_mouse_coordinates::movesWithinAFrameShowTheLastOne()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    int messages = 0;
    connect(f.mw.statusBar(), &QStatusBar::messageChanged, this, [&] { ++messages; });
    for (int x = 100; x < 140; ++x)
        f.moveTo(QPoint(x, 150));
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.39", "-0.5"));
    QVERIFY2(messages <= 3, qPrintable(QString::number(messages)));
}

void tst_Show_mouse_coordinates::switchingOffClearsAtOnceAndOnWaitsForAMove()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    QVERIFY(f.display);
    f.moveTo(QPoint(1, 1));
    QTRY_VERIFY(f.shown().startsWith("x=-0.99 "));

    QVERIFY(f.display->deactivate());
    QCOMPARE(f.shown(), QString());

    // Switched off, it neither answers moves nor window changes, nor touches what the host shows.
    f.mw.statusBar()->showMessage("host");
    f.moveTo(QPoint(100, 100));
    f.w->zoom(2);
    QTest::qWait(50);
    QCOMPARE(f.shown(), QStringLiteral("host"));

    QVERIFY(f.display->activate());
    f.w->zoom(0.5);
    QTest::qWait(50);
    QCOMPARE(f.shown(), QStringLiteral("host"));
    f.moveTo(QPoint(150, 50));
    QTRY_COMPARE(f.shown(), Display_fixture::text("0.5", "0.5"));
}

void tst_Show_mouse_coordinates::hostLayersKeepTheirEvents()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    f.moveTo(QPoint(20, 30));
    f.moveTo(QPoint(40, 50));
    QCOMPARE(f.host.moves, 2);
    QTRY_VERIFY(f.shown().startsWith("x=-0.6 "));

    QTest::mousePress(f.w, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseRelease(f.w, Qt::LeftButton, {}, QPoint(40, 50));
    QCOMPARE(f.host.presses, 1);
}

QTEST_MAIN(tst_Show_mouse_coordinates)
#include "tst_show_mouse_coordinates.moc"
