// SPDX-License-Identifier: LGPL-3.0-or-later
// The mouse-coordinate display: the status-bar text for a pointer position, switching the display off and
// on, and the host's layers keeping their events while it runs.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_show_mouse_coordinates.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>

#include "zarn_test.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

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
        auto* toolbar = new ZARN::Qt_widget_standard_toolbar(w, &mw, "toolbar");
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

    QMainWindow mw;
    Qt_widget* w = nullptr;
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
    void textFollowsTheWindow_data();
    void textFollowsTheWindow();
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
    QCOMPARE(f.shown(), expected);
    QCOMPARE(f.shown().size(), 45);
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
    QTest::newRow("fifteen significant digits")
        << QRectF(QPointF(third - 1, third - 1), QPointF(third + 1, third + 1)) << QPoint(1, 1) << "-0.656666666666667"
        << "1.32333333333333";
    QTest::newRow("exponent form") << QRectF(QPointF(-1e-10, -1e-10), QPointF(1e-10, 1e-10)) << QPoint(1, 1)
                                   << "-9.9e-11"
                                   << "9.9e-11";
    // Wider than the field: the number is shown whole and pushes the rest to the right.
    QTest::newRow("wider than the field")
        << QRectF(QPointF(third * 1e-100 - 1e-100, -1), QPointF(third * 1e-100 + 1e-100, 1)) << QPoint(1, 100)
        << "-6.56666666666667e-101"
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
    const QString expected = "x=" + x.leftJustified(20) + " y=" + y.leftJustified(20);
    QCOMPARE(f.shown(), expected);
}

void tst_Show_mouse_coordinates::switchingOffClearsAtOnceAndOnWaitsForAMove()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    QVERIFY(f.display);
    f.moveTo(QPoint(1, 1));
    QVERIFY(f.shown().startsWith("x=-0.99 "));

    QVERIFY(f.display->deactivate());
    QCOMPARE(f.shown(), QString());

    // Switched off, it neither answers moves nor touches what the host shows.
    f.mw.statusBar()->showMessage("host");
    f.moveTo(QPoint(100, 100));
    QCOMPARE(f.shown(), QStringLiteral("host"));

    QVERIFY(f.display->activate());
    QCOMPARE(f.shown(), QStringLiteral("host"));
    f.moveTo(QPoint(150, 50));
    QCOMPARE(f.shown(), "x=" + QString("0.5").leftJustified(20) + " y=" + QString("0.5").leftJustified(20));
}

void tst_Show_mouse_coordinates::hostLayersKeepTheirEvents()
{
    Display_fixture f;
    QVERIFY(f.exposed);
    f.moveTo(QPoint(20, 30));
    f.moveTo(QPoint(40, 50));
    QCOMPARE(f.host.moves, 2);
    QVERIFY(f.shown().startsWith("x=-0.6 "));

    QTest::mousePress(f.w, Qt::LeftButton, {}, QPoint(40, 50));
    QTest::mouseRelease(f.w, Qt::LeftButton, {}, QPoint(40, 50));
    QCOMPARE(f.host.presses, 1);
}

QTEST_MAIN(tst_Show_mouse_coordinates)
#include "tst_show_mouse_coordinates.moc"
