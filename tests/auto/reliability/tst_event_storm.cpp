// SPDX-License-Identifier: LGPL-3.0-or-later
// Seeded random storms of input on a host's main window: mouse, wheel, key, enter and leave events sent
// straight to the drawing widget, mixed with tool switches, zoom and history clicks, resizes and host
// redraws. The state the widget is left in is then judged against what its parts promise.
#include "navigator.h"

#include "zarn_test.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPointingDevice>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace zarn_test::reliability;

namespace {

const int storm_events = 100000;
/// Every so many events the state is judged in the middle of the storm, not only at its end.
const int checkpoint_every = 2500;
/// Every so many events with no drag pending, and whenever a drag ends, the picture is judged: often
/// enough that an overlay left behind is seen before the next full redraw wipes it.
const int picture_every = 50;

/*!
  Plays one storm. Only the generator decides what comes next, so a seed replays the same storm as long as
  the widget's answers (its size after a resize) are the same.
*/
class Storm
{
public:
    Storm(Navigator& n, quint32 seed) : n(n), random(seed) {}

    /// Sends one random piece of input, or makes one host call.
    void step();
    /// Lets go of every button still held and ends the drags, so that nothing is pending.
    void settle();
    /// Takes or gives back the lock the host holds over a stretch of events.
    void lockAsHost(bool on);

    int sent = 0;

private:
    int below(int n) { return int(random.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    Qt::KeyboardModifiers modifiers();
    QPoint nextPosition();
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers m);
    void click(const char* button) { n.button(button)->click(); }

    Navigator& n;
    QRandomGenerator random;
    QPoint pos{50, 50};
    Qt::MouseButtons held;
    bool host_locked = false;
};

Qt::KeyboardModifiers Storm::modifiers()
{
    if (chance(80))
        return Qt::NoModifier;
    static const Qt::KeyboardModifier each[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                                Qt::MetaModifier};
    return each[below(4)];
}

QPoint Storm::nextPosition()
{
    const QSize size = n.w->size();
    if (chance(5)) // a jump, sometimes past the widget's edges, as a grabbed pointer goes
        pos = QPoint(below(size.width() + 80) - 40, below(size.height() + 80) - 40);
    else
        pos += QPoint(below(41) - 20, below(41) - 20);
    return pos;
}

void Storm::mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers m)
{
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~Qt::MouseButtons(button);
    zarn_test::send(n.w, type, button, held, pos, m);
    ++sent;
}

void Storm::step()
{
    const int r = below(1000);
    if (r < 480) {
        nextPosition();
        mouse(QEvent::MouseMove, Qt::NoButton, modifiers());
    } else if (r < 640) {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton,  Qt::LeftButton,
                                                  Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton b = buttons[below(6)];
        mouse(held & b ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress, b, modifiers());
    } else if (r < 650) {
        if (!(held & Qt::LeftButton))
            mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, modifiers());
    } else if (r < 720) {
        const QPoint angle(0, chance(50) ? 120 : -120);
        zarn_test::wheel(n.w, QPointF(pos), angle, held, modifiers());
        ++sent;
    } else if (r < 800) {
        static const int keys[] = {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_R,    Qt::Key_Plus,
                                   Qt::Key_A,      Qt::Key_Space,  Qt::Key_Left, Qt::Key_Shift};
        const int key = keys[below(8)];
        const Qt::KeyboardModifiers m = modifiers();
        QKeyEvent press(QEvent::KeyPress, key, m);
        QApplication::sendEvent(n.w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, m);
        QApplication::sendEvent(n.w, &release);
        sent += 2;
    } else if (r < 830) {
        QEnterEvent e{QPointF(pos), QPointF(pos), QPointF(n.w->mapToGlobal(pos))};
        QApplication::sendEvent(n.w, &e);
        ++sent;
    } else if (r < 860) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(n.w, &e);
        ++sent;
    } else if (r < 930) {
        static const char* const tools[] = {
            "nolayer", "focus on region", "focus on region", "focus", "handtool", "handtool", "mouse"};
        click(tools[below(7)]);
    } else if (r < 950) {
        static const char* const others[] = {"Zoom in", "Zoom out", "History Back", "History Forward"};
        click(others[below(4)]);
    } else if (r < 952) {
        // Applied at once: the widget's resize event and redraw come before resize() returns.
        n.mw.resize(280 + below(160), 240 + below(120));
    } else if (r < 972) {
        n.w->redraw();
    } else if (r < 976) {
        // A pause in the input: the tools' cursor timers get their turn.
        QCoreApplication::processEvents();
    } else if (r < 979) {
        // The host shows its whole scene again, as the demo does after loading a file.
        n.w->set_window(-2, 2, -1.5, 1.5);
    } else {
        nextPosition();
        mouse(QEvent::MouseMove, Qt::NoButton, modifiers());
    }
    // A host that changes much at once holds a lock meanwhile, for stretches of a few hundred events here;
    // under it the tools draw into the pixmap as ever, and only its last unlock shows the picture.
    if (host_locked ? below(1000) < 2 : below(1000) < 6)
        lockAsHost(!host_locked);
}

void Storm::lockAsHost(bool on)
{
    if (on == host_locked)
        return;
    host_locked = on;
    if (on)
        n.w->lock();
    else
        n.w->unlock();
}

void Storm::settle()
{
    lockAsHost(false);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (held & b)
            mouse(QEvent::MouseButtonRelease, b, Qt::NoModifier);
    // A drag of a tool switched off stays pending until the tool comes back and sees its release.
    if (n.handtool->is_dragging()) {
        if (!n.handtool->is_active())
            click("handtool");
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
    }
    if (n.zoomrect->is_dragging()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(n.w, &escape);
        ++sent;
    }
    if (!n.button("nolayer")->isChecked())
        click("nolayer");
}

} // namespace

class tst_Event_storm : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }
    void stormLeavesTheWidgetSound_data();
    void stormLeavesTheWidgetSound();

private:
    /// Judges the state at one moment; \a where names it in messages.
    void judge(Navigator& n, const QString& where);
    /// Judges the picture, when no drag is pending.
    void judgePicture(Navigator& n, const QString& where);
};

void tst_Event_storm::judge(Navigator& n, const QString& where)
{
    const QByteArray at = where.toUtf8();
    QVERIFY2(zarn_test::holdsNoLock(*n.w), at + ": a lock is left: the screen is not refreshed");
    for (double v : {n.w->x_min(), n.w->x_max(), n.w->y_min(), n.w->y_max()})
        QVERIFY2(std::isfinite(v), at + ": window coordinate " + QByteArray::number(v));

    const std::size_t size = n.history->size();
    const std::size_t it = n.history->position();
    QVERIFY2(size == 0 ? it == 0 : it < size, at + ": history position outside its list");
    const bool can_go_back = size != 0 && it > 0;
    const bool can_go_forth = size != 0 && it + 1 < size;
    QVERIFY2(n.button("History Back")->isEnabled() == can_go_back,
             at + ": History Back enabled " + QByteArray::number(n.button("History Back")->isEnabled()) + " at entry " +
                 QByteArray::number(qulonglong(it)) + " of " + QByteArray::number(qulonglong(size)));
    QVERIFY2(n.button("History Forward")->isEnabled() == can_go_forth,
             at + ": History Forward enabled " + QByteArray::number(n.button("History Forward")->isEnabled()) +
                 " at entry " + QByteArray::number(qulonglong(it)) + " of " + QByteArray::number(qulonglong(size)));

    judgePicture(n, where);
}

void tst_Event_storm::judgePicture(Navigator& n, const QString& where)
{
    // With no drag pending no overlay may be left: the picture must be what a full redraw draws.
    if (n.zoomrect->is_dragging() || n.handtool->is_dragging())
        return;
    const QByteArray at = where.toUtf8();
    const QImage shown = n.w->get_pixmap().toImage();
    n.w->redraw();
    const QImage fresh = n.w->get_pixmap().toImage();
    const int differing = zarn_test::differingPixels(shown, fresh);
    if (differing != 0) {
        const QString file = QDir::temp().filePath(QStringLiteral("storm-%1.png").arg(where).replace(' ', '-'));
        shown.save(file);
        QFAIL(at + ": " + QByteArray::number(differing) + " pixels differ from a full redraw; picture in " +
              file.toUtf8());
    }
}

void tst_Event_storm::stormLeavesTheWidgetSound_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << quint32(1);
    QTest::newRow("seed 20261220") << quint32(20261220);
    QTest::newRow("seed 4242") << quint32(4242);
}

void tst_Event_storm::stormLeavesTheWidgetSound()
{
    QFETCH(quint32, seed);
    Navigator n;
    n.mw.resize(320, 280);
    n.mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&n.mw));
    n.w->set_window(-2, 2, -1.5, 1.5);

    Storm storm(n, seed);
    int next_check = checkpoint_every;
    int next_picture = picture_every;
    int pictures = 0;
    while (storm.sent < storm_events) {
        const bool was_pending = n.zoomrect->is_dragging() || n.handtool->is_dragging();
        storm.step();
        const bool is_pending = n.zoomrect->is_dragging() || n.handtool->is_dragging();
        if (!is_pending && (was_pending || storm.sent >= next_picture)) {
            next_picture = storm.sent + picture_every;
            ++pictures;
            judgePicture(n, QStringLiteral("seed %1 event %2").arg(seed).arg(storm.sent));
            if (QTest::currentTestFailed())
                return;
        }
        if (storm.sent >= next_check) {
            next_check += checkpoint_every;
            storm.lockAsHost(false);
            judge(n, QStringLiteral("seed %1 event %2").arg(seed).arg(storm.sent));
            if (QTest::currentTestFailed())
                return;
        }
    }
    storm.settle();
    judge(n, QStringLiteral("seed %1 settled").arg(seed));
    qInfo("%d events, %d pictures judged, %zu windows in the history", storm.sent, pictures, n.history->size());
}

QTEST_MAIN(tst_Event_storm)
#include "tst_event_storm.moc"
