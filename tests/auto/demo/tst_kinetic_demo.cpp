// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic view: the closed-form bounces, and the playback buttons clicked on the window as a user
// does, with the kinetic timer running the simulation on a clock the test moves.
#include "Bouncing_points.h"
#include "Demo_views.h"
#include "Kinetic_window.h"

#include <ZARN/Kinetic/IO/internal/Qt_widget_2_core.h>

#include <QImage>
#include <QTest>
#include <QToolButton>

#include <cmath>

using zarn_demo::Bouncing_points;
using zarn_demo::Kinetic_window;

class tst_Kinetic_demo : public QObject
{
    Q_OBJECT

private slots:
    void bodiesStayInTheBoxAndTurnAtTheBounce_data();
    void bodiesStayInTheBoxAndTurnAtTheBounce();

    void init();
    void cleanup() { delete window; }
    void playToStopsExactlyAtTheNextBounce();
    void playThroughStopsPastTheBounceAndBeforeTheNext();
    void reverseRunsBackAndStopGoesBackToTimeZero();
    void fasterAndSlowerChangeTheSpeedWithinTheirLimits();
    void shownTimeIsClockTimeTimesTheSpeed_data();
    void shownTimeIsClockTimeTimesTheSpeed();
    void pictureShowsEveryBody();

private:
    void click(const char* button)
    {
        auto* b = window->findChild<QToolButton*>(QString::fromLatin1(button));
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    /// Moves the window's clock on by \a seconds; a run sees it at its next tick or button.
    void pass(double seconds) { now_ns += qint64(seconds * 1e9); }

    zarn_demo::Demo_views views;
    Kinetic_window* window = nullptr;
    qint64 now_ns = 0;
};

void tst_Kinetic_demo::bodiesStayInTheBoxAndTurnAtTheBounce_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("velocity");

    QTest::newRow("right and up") << QPointF(1, 2) << QPointF(2.3, 1.1);
    QTest::newRow("left and down") << QPointF(7, 7.5) << QPointF(-2.8, -1.9);
    QTest::newRow("vertical") << QPointF(5, 5) << QPointF(0, -3.1);
}

void tst_Kinetic_demo::bodiesStayInTheBoxAndTurnAtTheBounce()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, velocity);
    const Bouncing_points sim(QRectF(0, 0, 10, 10), {{start, velocity}});

    for (double t = -40; t <= 40; t += 0.37) {
        const QPointF p = sim.position(0, t);
        QVERIFY2(p.x() >= 0 && p.x() <= 10 && p.y() >= 0 && p.y() <= 10, qPrintable(QString::number(t)));
    }

    // At the bounce a body is on a wall and one velocity component flips; just before it, nothing had.
    const double bounce = sim.next_bounce(0);
    QVERIFY(bounce > 0 && std::isfinite(bounce));
    const QPointF p = sim.position(0, bounce);
    const bool on_wall =
        std::abs(p.x()) < 1e-9 || std::abs(p.x() - 10) < 1e-9 || std::abs(p.y()) < 1e-9 || std::abs(p.y() - 10) < 1e-9;
    QVERIFY(on_wall);
    QCOMPARE(sim.velocity(0, bounce - 1e-6), velocity);
    QVERIFY(sim.velocity(0, bounce + 1e-6) != velocity);
    // On the wall itself the body is already on its way back in.
    QCOMPARE(sim.velocity(0, bounce), sim.velocity(0, bounce + 1e-6));
    // From the bounce itself the next one is a later one, not the same.
    QVERIFY(sim.next_bounce(bounce) > bounce + 1e-6);
}

void tst_Kinetic_demo::init()
{
    now_ns = 0;
    window = new Kinetic_window(&views, [this] { return now_ns; });
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The fastest speed, so that a second of the clock is 16 of simulated time.
    for (int i = 0; i < 4; ++i)
        click("Faster");
}

void tst_Kinetic_demo::playToStopsExactlyAtTheNextBounce()
{
    const double bounce = window->simulation().next_bounce(0);
    click("Play to");
    QVERIFY(window->is_running());
    pass(100);
    QTRY_VERIFY_WITH_TIMEOUT(!window->is_running(), 10000);
    QCOMPARE(window->time(), bounce);

    // From there, the next Play to reaches the following bounce.
    click("Play to");
    pass(100);
    QTRY_VERIFY_WITH_TIMEOUT(!window->is_running(), 10000);
    QCOMPARE(window->time(), window->simulation().next_bounce(bounce));
}

void tst_Kinetic_demo::playThroughStopsPastTheBounceAndBeforeTheNext()
{
    const double bounce = window->simulation().next_bounce(0);
    click("Play through");
    pass(100);
    QTRY_VERIFY_WITH_TIMEOUT(!window->is_running(), 10000);
    QVERIFY2(window->time() > bounce && window->time() < window->simulation().next_bounce(bounce),
             qPrintable(QString::number(window->time())));
}

void tst_Kinetic_demo::reverseRunsBackAndStopGoesBackToTimeZero()
{
    click("Reverse");
    pass(0.25);
    QTRY_COMPARE_WITH_TIMEOUT(window->time(), -4.0, 10000);
    click("Pause");
    pass(1);
    QTest::qWait(200);
    QCOMPARE(window->time(), -4.0);

    click("Play");
    pass(0.125);
    QTRY_COMPARE_WITH_TIMEOUT(window->time(), -2.0, 10000);
    click("Stop");
    QVERIFY(!window->is_running());
    QCOMPARE(window->time(), 0.0);
    pass(1);
    QTest::qWait(200);
    QCOMPARE(window->time(), 0.0);
}

void tst_Kinetic_demo::fasterAndSlowerChangeTheSpeedWithinTheirLimits()
{
    QCOMPARE(window->speed(), 16.0);
    click("Faster");
    QCOMPARE(window->speed(), 16.0);
    for (int i = 0; i < 10; ++i)
        click("Slower");
    QCOMPARE(window->speed(), 1.0 / 8);
    click("Faster");
    QCOMPARE(window->speed(), 1.0 / 4);
}

void tst_Kinetic_demo::shownTimeIsClockTimeTimesTheSpeed_data()
{
    QTest::addColumn<int>("slower");
    QTest::addColumn<double>("speed");
    QTest::newRow("real time") << 4 << 1.0;
    QTest::newRow("four times") << 2 << 4.0;
    QTest::newRow("half") << 5 << 0.5;
}

void tst_Kinetic_demo::shownTimeIsClockTimeTimesTheSpeed()
{
    QFETCH(int, slower);
    QFETCH(double, speed);
    for (int i = 0; i < slower; ++i)
        click("Slower");
    QCOMPARE(window->speed(), speed);

    // Counted in ticks, a run fell behind by every tick that came late or never came; read from the clock
    // it does not: the clock moves on once with ticks to follow it and once with none before the Pause.
    click("Play");
    pass(0.5);
    QTRY_COMPARE_WITH_TIMEOUT(window->time(), 0.5 * speed, 10000);
    pass(1);
    click("Pause");
    QCOMPARE(window->time(), 1.5 * speed);
}

void tst_Kinetic_demo::pictureShowsEveryBody()
{
    auto* w = window->widget();
    const QImage picture = w->grab().toImage();
    for (std::size_t i = 0; i < window->simulation().size(); ++i) {
        const QPointF p = window->simulation().position(i, 0);
        const QColor c = picture.pixel(w->x_pixel(p.x()), w->y_pixel(p.y()));
        QVERIFY2(c != QColor(Qt::white) && c.saturation() > 100, qPrintable(QStringLiteral("body %1").arg(i)));
    }
}

QTEST_MAIN(tst_Kinetic_demo)
#include "tst_kinetic_demo.moc"
