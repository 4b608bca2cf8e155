// SPDX-License-Identifier: LGPL-3.0-or-later
// The view history: what it records, what stepping restores, the exact signals of each operation, and the
// widget's relays.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/internal/History_pause.h>

#include "zarn_test.h"

#include <QSignalSpy>

using ZARN::Qt_widget;
using ZARN::Qt_widget_history;

using zarn_test::Window;
using zarn_test::windowOf;

namespace {

// A shown 200x200 widget with a history; windows 1, 2, 3 ... are centred on (10 k, 0) at scale 100.
struct Fixture
{
    Fixture() : w(nullptr, "w")
    {
        w.resize(200, 200);
        w.show();
        w.set_window(-1, 1, -1, 1);
        history = new Qt_widget_history(&w, "standard history");
        QObject::connect(history, &Qt_widget_history::backwardAvaillable, &w,
                         [this](bool b) { log << (b ? "B1" : "B0"); });
        QObject::connect(history, &Qt_widget_history::forwardAvaillable, &w,
                         [this](bool b) { log << (b ? "F1" : "F0"); });
        QObject::connect(&w, &Qt_widget::rangesChanged, &w, [this] { ++announced; });
    }
    void visit(int k) { w.set_center(10 * k, 0); }
    static Window window(int k) { return {10.0 * k - 1, 10.0 * k + 1, -1, 1}; }
    // Takes what was emitted since the last call.
    QStringList take() { return std::exchange(log, {}); }

    Qt_widget w;
    Qt_widget_history* history;
    QStringList log;
    int announced = 0;
};

} // namespace

class tst_History : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void constructionRecordsNothing();
    void operationsEmitTheirSignals_data();
    void operationsEmitTheirSignals();
    void steppingRestoresWithoutRecording();
    void newWindowAfterGoingBackCutsTheRest();
    void equalWindowsAreKeptSideBySide();
    void clearForgetsButKeepsTheWindow();
    void widgetRelaysReachTheHistory();
    void relaysReturnTrueWithoutHistory();
    void resizeRecordsNothing();
    void historyDiesWithItsWidget();
    void pauseSilencesSaveWhileItLives();
    void pauseSurvivesItsHistory();
};

void tst_History::constructionRecordsNothing()
{
    Fixture f;
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.history->objectName(), QStringLiteral("standard history"));
    QCOMPARE(f.history->parent(), &f.w);
    QCOMPARE(f.history->metaObject()->className(), "ZARN::Qt_widget_history");
    f.history->backward(); // an empty history has nothing to go back to
    QCOMPARE(f.take(), QStringList({"F1", "B0"}));
}

// Each row: windows visited first (0 visits none), steps taken back, then the operation under test and the
// signals it emits, in order.
void tst_History::operationsEmitTheirSignals_data()
{
    QTest::addColumn<int>("visits");
    QTest::addColumn<int>("stepsBack");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("emitted");

    QTest::newRow("first save") << 0 << 0 << "save" << QStringList({"F0"});
    QTest::newRow("second save") << 1 << 0 << "save" << QStringList({"B1", "F0"});
    QTest::newRow("back from the third") << 3 << 0 << "backward" << QStringList({"F1"});
    QTest::newRow("back onto the first") << 3 << 1 << "backward" << QStringList({"F1", "B0"});
    QTest::newRow("back at the first") << 3 << 2 << "backward" << QStringList({"F1", "B0"});
    QTest::newRow("back on empty") << 0 << 0 << "backward" << QStringList({"F1", "B0"});
    QTest::newRow("forward onto the last") << 3 << 1 << "forward" << QStringList({"B1", "F0"});
    QTest::newRow("forward to the middle") << 3 << 2 << "forward" << QStringList({"B1"});
    QTest::newRow("forward at the last") << 3 << 0 << "forward" << QStringList({"B1", "F0"});
    QTest::newRow("forward on empty") << 0 << 0 << "forward" << QStringList({"B1", "F0"});
    QTest::newRow("clear") << 3 << 1 << "clear" << QStringList({"B0", "F0"});
    QTest::newRow("clear on empty") << 0 << 0 << "clear" << QStringList({"B0", "F0"});
}

void tst_History::operationsEmitTheirSignals()
{
    QFETCH(int, visits);
    QFETCH(int, stepsBack);
    QFETCH(QString, operation);
    QFETCH(QStringList, emitted);

    Fixture f;
    for (int k = 1; k <= visits; ++k)
        f.visit(k);
    for (int i = 0; i < stepsBack; ++i)
        f.history->backward();
    f.take();

    if (operation == "save")
        f.visit(visits + 1);
    else if (operation == "backward")
        f.history->backward();
    else if (operation == "forward")
        f.history->forward();
    else
        f.history->clear();
    QCOMPARE(f.take(), emitted);
}

void tst_History::steppingRestoresWithoutRecording()
{
    Fixture f;
    for (int k = 1; k <= 3; ++k)
        f.visit(k);
    QCOMPARE(windowOf(f.w), Fixture::window(3));

    f.history->backward();
    QCOMPARE(windowOf(f.w), Fixture::window(2));
    f.history->backward();
    QCOMPARE(windowOf(f.w), Fixture::window(1));
    f.history->backward(); // at the first: nothing moves
    QCOMPARE(windowOf(f.w), Fixture::window(1));

    // The widget announced each restored window, yet the entries are still the three visited: forward
    // walks them again and stops at the third.
    f.history->forward();
    QCOMPARE(windowOf(f.w), Fixture::window(2));
    f.history->forward();
    QCOMPARE(windowOf(f.w), Fixture::window(3));
    f.take();
    f.history->forward();
    QCOMPARE(windowOf(f.w), Fixture::window(3));
    QCOMPARE(f.take(), QStringList({"B1", "F0"}));
}

void tst_History::newWindowAfterGoingBackCutsTheRest()
{
    Fixture f;
    for (int k = 1; k <= 3; ++k)
        f.visit(k);
    f.history->backward();
    f.history->backward();
    f.visit(7);
    f.take();

    // Two entries: the first window and the new one.
    f.history->forward();
    QCOMPARE(f.take(), QStringList({"B1", "F0"}));
    QCOMPARE(windowOf(f.w), Fixture::window(7));
    f.history->backward();
    QCOMPARE(windowOf(f.w), Fixture::window(1));
    QCOMPARE(f.take(), QStringList({"F1", "B0"}));
}

void tst_History::equalWindowsAreKeptSideBySide()
{
    Fixture f;
    f.visit(1);
    f.visit(1);
    f.take();
    f.history->backward();
    QCOMPARE(windowOf(f.w), Fixture::window(1));
    QCOMPARE(f.take(), QStringList({"F1", "B0"}));
}

void tst_History::clearForgetsButKeepsTheWindow()
{
    Fixture f;
    f.visit(1);
    f.visit(2);
    f.history->clear();
    QCOMPARE(windowOf(f.w), Fixture::window(2));
    f.take();
    f.history->backward();
    QCOMPARE(windowOf(f.w), Fixture::window(2));
    QCOMPARE(f.take(), QStringList({"F1", "B0"}));
}

void tst_History::widgetRelaysReachTheHistory()
{
    Fixture f;
    f.w.add_to_history(); // the window the widget had before the history existed
    f.visit(1);
    QVERIFY(f.w.back());
    QCOMPARE(windowOf(f.w), Window({-1, 1, -1, 1}));
    QVERIFY(f.w.forth());
    QCOMPARE(windowOf(f.w), Fixture::window(1));
    f.take();
    f.w.clear_history();
    QCOMPARE(f.take(), QStringList({"B0", "F0"}));
}

void tst_History::relaysReturnTrueWithoutHistory()
{
    Qt_widget w(nullptr, "w");
    QSignalSpy back(&w, SIGNAL(internal_back()));
    QSignalSpy forth(&w, SIGNAL(internal_forth()));
    QVERIFY(w.back());
    QVERIFY(w.forth());
    QCOMPARE(back.count(), 1);
    QCOMPARE(forth.count(), 1);
}

void tst_History::resizeRecordsNothing()
{
    Fixture f;
    f.visit(1);
    f.take();
    f.w.resize(300, 150);
    QCOMPARE(f.take(), QStringList());
}

void tst_History::historyDiesWithItsWidget()
{
    auto* w = new Qt_widget(nullptr, "w");
    QPointer<Qt_widget_history> history = new Qt_widget_history(w, "h");
    delete w;
    QVERIFY(history.isNull());
}

QTEST_MAIN(tst_History)
#include "tst_history.moc"

void tst_History::pauseSilencesSaveWhileItLives()
{
    Fixture f;
    f.visit(1);
    f.take();
    {
        const ZARN::internal::History_pause outer(f.w);
        {
            const ZARN::internal::History_pause inner(f.w);
            f.visit(2);
        }
        f.visit(3); // the outer pause still holds
        f.w.add_to_history();
        f.history->save();
        QCOMPARE(f.take(), QStringList());
    }
    QCOMPARE(windowOf(f.w), Fixture::window(3));
    // Recording again, through the same connection: one entry for the window shown, after the first.
    f.visit(4);
    QCOMPARE(f.take(), QStringList({"B1", "F0"}));
    f.w.back();
    QCOMPARE(windowOf(f.w), Fixture::window(1));
    QCOMPARE(f.take(), QStringList({"F1", "B0"}));
}

void tst_History::pauseSurvivesItsHistory()
{
    Fixture f;
    const ZARN::internal::History_pause pause(f.w);
    delete f.history;                                     // the pause must not touch it when it ends
    auto* second = new Qt_widget_history(&f.w, "second"); // made during the pause: not paused
    QSignalSpy saved(second, SIGNAL(forwardAvaillable(bool)));
    f.visit(1);
    QCOMPARE(saved.count(), 1);
}
