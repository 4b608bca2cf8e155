// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic timer: the interval it asks Qt for (truncated and clamped), one expiry per run, the tick
// count as its listener sees it, a listener that keeps the clock going, the repeating mode, and clear().
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>

#include "zarn_test.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using ZARN::Kinetic::internal::Qt_timer;

namespace {

// A host's subclass reaches the protected QTimer, tick count and identifier.
class Open_timer : public Qt_timer
{
public:
    const QTimer& qtimer() const { return timer_; }
    int id() const { return id_; }
};

// Notes the tick count and the time of each notification; runs the timer again while it wants more ticks.
class Tick_listener : public Qt_timer::Listener
{
public:
    explicit Tick_listener(Qt_timer* timer) : Qt_timer::Listener(timer) { clock.start(); }

    void notify(Notification_kind kind) override
    {
        kinds.push_back(kind);
        ticks_seen.push_back(notifier()->ticks());
        at_ms.push_back(clock.elapsed());
        if (int(ticks_seen.size()) < wanted)
            notifier()->run(again_after);
    }

    std::vector<Notification_kind> kinds;
    std::vector<int> ticks_seen;
    std::vector<qint64> at_ms;
    QElapsedTimer clock;
    int wanted = 0;
    double again_after = 0.0;
};

// One pass of the event loop, as a host's loop makes between two of its events.
void one_pass()
{
    QCoreApplication::processEvents();
}

} // namespace

class tst_Kinetic_timer : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void startsIdle();
    void intervalIsTruncatedAndClamped_data();
    void intervalIsTruncatedAndClamped();
    void waitsTheRequestedTime();
    void secondRunReplacesThePendingOne();
    void listenerSeesTheCurrentTickAndKeepsTheClockGoing();
    void ticksCountWithoutListener();
    void clearResetsTicksAndCancelsThePendingExpiry();
    void repeatingModeTicksUntilStoppedOrRunOnce_data();
    void repeatingModeTicksUntilStoppedOrRunOnce();
    void repeatingTicksKeepTheirScheduleThroughSlowNotifications();
};

void tst_Kinetic_timer::startsIdle()
{
    Open_timer timer;
    QCOMPARE(timer.ticks(), 0);
    QCOMPARE(timer.id(), -1);
    QVERIFY(!timer.qtimer().isActive());
    QCOMPARE(timer.parent(), nullptr);
    QCOMPARE(timer.qtimer().parent(), nullptr);
    QVERIFY(timer.objectName().isEmpty());
    QVERIFY(timer.qtimer().objectName().isEmpty());
}

void tst_Kinetic_timer::intervalIsTruncatedAndClamped_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("ms");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("0.4 ms") << 0.0004 << 0;
    QTest::newRow("1 ms") << 0.001 << 1;
    QTest::newRow("1.9999 s") << 1.9999 << 1999;
    QTest::newRow("2.5 s") << 2.5 << 2500;
    QTest::newRow("-0.5 ms") << -0.0005 << 0;
    QTest::newRow("-1 s") << -1.0 << 0;
    QTest::newRow("-inf") << -inf << 0;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("just inside int") << 2147483.5 << 2147483500;
    QTest::newRow("just past int") << 2147484.0 << INT_MAX;
    QTest::newRow("1e12 s") << 1e12 << INT_MAX;
    QTest::newRow("+inf") << inf << INT_MAX;
}

void tst_Kinetic_timer::intervalIsTruncatedAndClamped()
{
    QFETCH(double, seconds);
    QFETCH(int, ms);

    Open_timer timer;
    timer.run(seconds);
    QCOMPARE(timer.qtimer().interval(), ms);
    QVERIFY(timer.qtimer().isActive());
    QVERIFY(timer.qtimer().isSingleShot());
    QCOMPARE(timer.qtimer().timerType(), Qt::PreciseTimer);
    QVERIFY(timer.id() > 0);
    QCOMPARE(timer.id(), timer.qtimer().timerId());

    // Never from inside run(); a zero interval at the next pass of the event loop, a second or more not
    // yet (a millisecond may already have passed on a loaded machine, so it proves nothing either way).
    QCOMPARE(timer.ticks(), 0);
    one_pass();
    if (ms == 0) {
        QCOMPARE(timer.ticks(), 1);
        QVERIFY(!timer.qtimer().isActive());
    } else if (ms >= 1000) {
        QCOMPARE(timer.ticks(), 0);
        QVERIFY(timer.qtimer().isActive());
    }
}

void tst_Kinetic_timer::waitsTheRequestedTime()
{
    Qt_timer timer;
    Tick_listener listener(&timer);
    listener.clock.restart();
    timer.run(1.9999);
    QTRY_COMPARE_WITH_TIMEOUT(timer.ticks(), 1, 10000);
    QCOMPARE(listener.kinds, std::vector<Qt_timer::Listener::Notification_kind>{Qt_timer::Listener_core::TIMER_FIRED});
    // A precise timer does not fire early; how late it fires depends on the machine's load.
    const qint64 waited = listener.at_ms.front();
    QVERIFY2(waited >= 1995 && waited < 1999 + 3000, qPrintable(QStringLiteral("fired after %1 ms").arg(waited)));
}

void tst_Kinetic_timer::secondRunReplacesThePendingOne()
{
    Qt_timer timer;
    Tick_listener listener(&timer);
    listener.clock.restart();
    timer.run(0.2);
    timer.run(0.6);
    QTRY_COMPARE_WITH_TIMEOUT(timer.ticks(), 1, 10000);
    const qint64 fired = listener.at_ms.front();
    QVERIFY2(fired >= 595, qPrintable(QStringLiteral("fired after %1 ms, before the second interval").arg(fired)));
    // The first interval is gone, not queued behind the second.
    QTest::qWait(400);
    QCOMPARE(timer.ticks(), 1);
    QCOMPARE(listener.ticks_seen.size(), std::size_t(1));
}

void tst_Kinetic_timer::listenerSeesTheCurrentTickAndKeepsTheClockGoing()
{
    Qt_timer timer;
    Tick_listener listener(&timer);
    listener.wanted = 4;
    listener.again_after = 0.01;
    timer.run(0.0);
    QTRY_COMPARE_WITH_TIMEOUT(timer.ticks(), 4, 10000);
    QCOMPARE(listener.ticks_seen, (std::vector<int>{1, 2, 3, 4}));
    // The fourth notification did not run the timer again, so the clock stops there.
    QTest::qWait(100);
    QCOMPARE(timer.ticks(), 4);
}

void tst_Kinetic_timer::ticksCountWithoutListener()
{
    Qt_timer timer;
    for (int i = 1; i <= 3; ++i) {
        timer.run(0.0);
        QTRY_COMPARE(timer.ticks(), i);
    }
}

void tst_Kinetic_timer::clearResetsTicksAndCancelsThePendingExpiry()
{
    Open_timer timer;
    Tick_listener listener(&timer);
    timer.run(0.0);
    QTRY_COMPARE(timer.ticks(), 1);
    timer.run(0.05);
    timer.clear();
    QCOMPARE(timer.ticks(), 0);
    QCOMPARE(timer.id(), -1);
    QVERIFY(!timer.qtimer().isActive());
    QTest::qWait(200);
    QCOMPARE(timer.ticks(), 0);
    QCOMPARE(listener.ticks_seen, std::vector<int>{1});

    // The listener stays attached and counting starts again from 1.
    timer.run(0.0);
    QTRY_COMPARE(timer.ticks(), 1);
    QCOMPARE(listener.ticks_seen, (std::vector<int>{1, 1}));
}

void tst_Kinetic_timer::repeatingModeTicksUntilStoppedOrRunOnce_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("stop") << QStringLiteral("stop");
    QTest::newRow("clear") << QStringLiteral("clear");
    QTest::newRow("run once") << QStringLiteral("run");
    QTest::newRow("repeat anew") << QStringLiteral("run_every");
}

void tst_Kinetic_timer::repeatingModeTicksUntilStoppedOrRunOnce()
{
    QFETCH(QString, end);

    Open_timer timer;
    Tick_listener listener(&timer); // runs nothing again itself
    // A pending one-shot expiry is replaced by the schedule.
    timer.run(0.5);
    timer.run_every(0.01);
    QVERIFY(timer.is_running());
    QVERIFY(timer.is_repeating());
    QVERIFY(!timer.qtimer().isSingleShot());
    QCOMPARE(timer.qtimer().timerType(), Qt::PreciseTimer);
    QCOMPARE(timer.qtimer().interval(), 10);
    QCOMPARE(timer.id(), timer.qtimer().timerId());
    QTRY_VERIFY_WITH_TIMEOUT(timer.ticks() >= 4, 10000);
    QCOMPARE(listener.ticks_seen.front(), 1);
    QCOMPARE(int(listener.ticks_seen.size()), listener.ticks_seen.back());

    const int before = timer.ticks();
    int after = before; // the ticks the end lets through
    if (end == "stop") {
        timer.stop();
    } else if (end == "clear") {
        timer.clear();
        after = 0;
    } else if (end == "run") {
        timer.run(0.0);
        after = before + 1;
    } else {
        timer.run_every(0.2);
        QTRY_VERIFY_WITH_TIMEOUT(timer.ticks() > before, 10000);
        timer.stop();
        after = timer.ticks();
    }
    QTest::qWait(150);
    QCOMPARE(timer.ticks(), after);
    QVERIFY(!timer.is_running());
    QCOMPARE(timer.is_repeating(), end != "run");
}

void tst_Kinetic_timer::repeatingTicksKeepTheirScheduleThroughSlowNotifications()
{
    // Each notification takes 30 ms of a 50 ms interval. Chained one-shot runs would tick every 80 ms at
    // best, the sixth tick after 480 ms; on the schedule it is due after 300 ms.
    class Slow_listener : public Qt_timer::Listener
    {
    public:
        using Qt_timer::Listener::Listener;
        void notify(Notification_kind) override
        {
            at_ms.push_back(clock.elapsed());
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 30) {
            }
        }
        QElapsedTimer clock;
        std::vector<qint64> at_ms;
    };

    Qt_timer timer;
    Slow_listener listener(&timer);
    listener.clock.start();
    timer.run_every(0.05);
    QTRY_VERIFY_WITH_TIMEOUT(listener.at_ms.size() >= 6, 10000);
    timer.stop();
    QVERIFY2(listener.at_ms[0] >= 48, qPrintable(QString::number(listener.at_ms[0])));
    QVERIFY2(listener.at_ms[5] < 450, qPrintable(QStringLiteral("the sixth tick after %1 ms").arg(listener.at_ms[5])));
}

QTEST_MAIN(tst_Kinetic_timer)
#include "tst_kinetic_timer.moc"
