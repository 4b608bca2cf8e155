// SPDX-License-Identifier: LGPL-3.0-or-later
// The focus tool: recentring on a plain left press, and the animated cursor with its timer over the tool's
// activations.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_xpm_icons.h>

#include "zarn_test.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using ZARN::Qt_widget;
using ZARN::Qt_widget_focus;

namespace {

// A frame as it should look on screen: the picture where its mask is black, transparent elsewhere. Built
// pixel by pixel from the two images, so that it does not repeat how the tool masks them.
QImage expectedFrame(const char* const* picture_xpm, const char* const* mask_xpm)
{
    const QImage picture = QImage(picture_xpm).convertToFormat(QImage::Format_RGB32);
    const QImage mask = QImage(mask_xpm).convertToFormat(QImage::Format_RGB32);
    QImage frame(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, mask.pixel(x, y) == qRgb(0, 0, 0) ? picture.pixel(x, y) : 0);
    return frame;
}

const QList<QImage>& frames()
{
    static const QList<QImage> all{expectedFrame(focus1_xpm, focus1_mask_xpm),
                                   expectedFrame(focus2_xpm, focus2_mask_xpm),
                                   expectedFrame(focus3_xpm, focus3_mask_xpm)};
    return all;
}

// 1, 2 or 3 for the animation frame \a c shows, 0 for any other cursor.
int frameOf(const QCursor& c)
{
    if (c.shape() != Qt::BitmapCursor)
        return 0;
    const QImage shown = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    return int(frames().indexOf(shown)) + 1;
}

// Notes every cursor the widget is given, as it is set: the sequence does not depend on when the test
// looks at it. A top-level widget hears of each change more than once (from itself and through its
// window), so a cursor is noted only when it differs from the one noted last.
class Cursor_log : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::CursorChange)
            return false;
        const QCursor c = static_cast<QWidget*>(watched)->cursor();
        if (!seen.isEmpty() && seen.last().shape() == c.shape() &&
            seen.last().pixmap().cacheKey() == c.pixmap().cacheKey())
            return false;
        seen << c;
        shown << frameOf(c);
        return false;
    }
    QList<QCursor> seen;
    QList<int> shown;
};

QList<QAbstractEventDispatcher::TimerInfo> timersOf(QObject* o)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(o);
}

// A shown 200 by 200 widget with the window -1 .. 1 on both axes (100 pixels per unit), its own cursor a
// pointing hand, and a focus tool not yet attached.
struct Focus_fixture
{
    Focus_fixture() : w(nullptr, "w")
    {
        w.resize(200, 200);
        w.setCursor(Qt::PointingHandCursor);
        w.show();
        exposed = QTest::qWaitForWindowExposed(&w);
        w.set_window(-1, 1, -1, 1);
        w.installEventFilter(&cursors);
    }

    Cursor_log cursors;
    Qt_widget w;
    Qt_widget_focus focus{nullptr, "focuslayer"};
    bool exposed = false;
};

constexpr int generous = 10000; // ms: the animation changes frames every 200 ms

} // namespace

class tst_Focus : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void pressPutsThePointAtTheCentreKeepingTheScale_data();
    void pressPutsThePointAtTheCentreKeepingTheScale();
    void onlyPlainLeftPressesRecentre_data();
    void onlyPlainLeftPressesRecentre();

    void framesAreTheMaskedPicturesCentredOnThePointer();
    void cursorShowsTheWidgetsOwnThenFramesOneTwoThree();
    void deactivationMidAnimationRestoresTheCursorAndStopsTheTimer();
    void reactivationStartsAgainAtFrameOne();
    void widgetsOwnTimerEventsDoNotAdvanceTheAnimation();
};

void tst_Focus::pressPutsThePointAtTheCentreKeepingTheScale_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPointF>("centre");

    QTest::newRow("right and up") << QPoint(150, 50) << QPointF(0.5, 0.5);
    QTest::newRow("left and down") << QPoint(20, 180) << QPointF(-0.8, -0.8);
    QTest::newRow("centre: nothing moves, still announced") << QPoint(100, 100) << QPointF(0, 0);
}

void tst_Focus::pressPutsThePointAtTheCentreKeepingTheScale()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPointF, centre);

    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    QSignalSpy ranges(&f.w, SIGNAL(rangesChanged()));
    QSignalSpy redraws(&f.w, SIGNAL(custom_redraw()));

    QTest::mousePress(&f.w, Qt::LeftButton, {}, pixel);
    QTest::mouseRelease(&f.w, Qt::LeftButton, {}, pixel);

    QCOMPARE(ranges.count(), 1);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(f.w.x_scal(), 100.0);
    QCOMPARE(f.w.y_scal(), 100.0);
    QCOMPARE(f.w.x_min(), centre.x() - 1);
    QCOMPARE(f.w.x_max(), centre.x() + 1);
    QCOMPARE(f.w.y_min(), centre.y() - 1);
    QCOMPARE(f.w.y_max(), centre.y() + 1);
}

void tst_Focus::onlyPlainLeftPressesRecentre_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("recentres");

    const Qt::KeyboardModifiers none;
    QTest::newRow("left press") << "press" << Qt::LeftButton << none << true;
    QTest::newRow("left press, Meta is not examined")
        << "press" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::MetaModifier) << true;
    QTest::newRow("left press, Shift") << "press" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                       << false;
    QTest::newRow("left press, Control") << "press" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier)
                                         << false;
    QTest::newRow("left press, Alt") << "press" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("left press, Meta and Shift")
        << "press" << Qt::LeftButton << (Qt::MetaModifier | Qt::ShiftModifier) << false;
    QTest::newRow("right press") << "press" << Qt::RightButton << none << false;
    QTest::newRow("middle press") << "press" << Qt::MiddleButton << none << false;
    QTest::newRow("left release") << "release" << Qt::LeftButton << none << false;
    QTest::newRow("left double click") << "double" << Qt::LeftButton << none << false;
}

void tst_Focus::onlyPlainLeftPressesRecentre()
{
    QFETCH(QString, action);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, recentres);

    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    QSignalSpy ranges(&f.w, SIGNAL(rangesChanged()));
    const QPoint pixel(150, 50);

    if (action == "press")
        QTest::mousePress(&f.w, button, modifiers, pixel);
    else if (action == "double")
        QTest::mouseDClick(&f.w, button, modifiers, pixel);
    QTest::mouseRelease(&f.w, button, modifiers, pixel);

    QCOMPARE(ranges.count(), recentres ? 1 : 0);
    QCOMPARE(f.w.x_min(), recentres ? -0.5 : -1.0);
    QCOMPARE(f.w.y_max(), recentres ? 1.5 : 1.0);
}

void tst_Focus::framesAreTheMaskedPicturesCentredOnThePointer()
{
    // The expected frames themselves: visible, partly transparent, and told apart from one another.
    for (const QImage& frame : frames()) {
        int opaque = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                opaque += qAlpha(frame.pixel(x, y)) == 255;
        QVERIFY2(opaque > 0 && opaque < frame.width() * frame.height(), qPrintable(QString::number(opaque)));
    }
    QVERIFY(frames()[0] != frames()[1] && frames()[1] != frames()[2] && frames()[0] != frames()[2]);

    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    QTRY_VERIFY_WITH_TIMEOUT(f.cursors.seen.size() >= 3, generous);
    for (int i = 0; i < 3; ++i) {
        const QCursor& c = f.cursors.seen[i];
        QVERIFY2(frameOf(c) == i + 1, qPrintable(QString("cursor %1 shows frame %2").arg(i).arg(frameOf(c))));
        QCOMPARE(c.hotSpot(), QPoint(frames()[i].width() / 2, frames()[i].height() / 2));
    }
}

void tst_Focus::cursorShowsTheWidgetsOwnThenFramesOneTwoThree()
{
    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);

    // Until the first tick the widget keeps its own cursor.
    QCOMPARE(f.w.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(f.cursors.seen.isEmpty());
    const auto timers = timersOf(&f.focus);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers[0].interval, 200);

    QTRY_VERIFY_WITH_TIMEOUT(f.cursors.shown.size() >= 4, generous);
    QCOMPARE(f.cursors.shown.mid(0, 4), QList<int>({1, 2, 3, 1}));
}

void tst_Focus::deactivationMidAnimationRestoresTheCursorAndStopsTheTimer()
{
    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    QTRY_VERIFY_WITH_TIMEOUT(f.cursors.shown.size() >= 2, generous);

    QVERIFY(f.focus.deactivate());
    QCOMPARE(f.w.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(timersOf(&f.focus).isEmpty());

    // Nothing else changes the cursor afterwards.
    const qsizetype changes = f.cursors.seen.size();
    QTest::qWait(700);
    QCOMPARE(f.cursors.seen.size(), changes);
    QCOMPARE(f.w.cursor().shape(), Qt::PointingHandCursor);
}

void tst_Focus::reactivationStartsAgainAtFrameOne()
{
    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    // Stopped after at least one frame, where the next tick would not have shown frame 1.
    QTRY_VERIFY_WITH_TIMEOUT(!f.cursors.shown.isEmpty(), generous);
    QVERIFY(f.focus.deactivate());
    QCOMPARE(f.cursors.shown.last(), 0);

    // The cursor saved is the one the widget has at this activation, not at the first.
    f.w.setCursor(Qt::WaitCursor);
    f.cursors.shown.clear();
    f.cursors.seen.clear();
    QVERIFY(f.focus.activate());
    QCOMPARE(f.w.cursor().shape(), Qt::WaitCursor);
    QCOMPARE(timersOf(&f.focus).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(f.cursors.shown.size() >= 2, generous);
    QCOMPARE(f.cursors.shown.mid(0, 2), QList<int>({1, 2}));

    QVERIFY(f.focus.deactivate());
    QCOMPARE(f.w.cursor().shape(), Qt::WaitCursor);
    QVERIFY(timersOf(&f.focus).isEmpty());
}

void tst_Focus::widgetsOwnTimerEventsDoNotAdvanceTheAnimation()
{
    Focus_fixture f;
    QVERIFY(f.exposed);
    f.w.attach(&f.focus);
    const int widgetTimer = f.w.startTimer(60000);

    // The widget offers its timer events to its layers: the tool must let them pass.
    QTimerEvent tick(widgetTimer);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendEvent(&f.w, &tick);
    QVERIFY2(f.cursors.shown.isEmpty(), qPrintable(QString::number(f.cursors.shown.size())));

    QTRY_VERIFY_WITH_TIMEOUT(!f.cursors.shown.isEmpty(), generous);
    const qsizetype before = f.cursors.shown.size();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendEvent(&f.w, &tick);
    QCOMPARE(f.cursors.shown.size(), before);
    QCOMPARE(f.cursors.shown.first(), 1);
    f.w.killTimer(widgetTimer);
}

QTEST_MAIN(tst_Focus)
#include "tst_focus.moc"
