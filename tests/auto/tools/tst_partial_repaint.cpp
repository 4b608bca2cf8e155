// SPDX-License-Identifier: LGPL-3.0-or-later
// The tools' overlay refreshes copy only the part of the pixmap their overlay touched. What the X server
// shows must still be the whole pixmap, pixel for pixel, whatever came between the moves: host redraws,
// host locks held across a move, drawing without a refresh (through a painter kept from long ago too), the
// pointer leaving, other tools.
#include "reliability/navigator.h"
#include "zarn_test.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <random>

using zarn_test::reliability::Navigator;

namespace {

// What the X server shows of the drawing widget, in device pixels: the top-level window is grabbed, never
// the widget itself, which would have to become a native window of its own to be grabbed alone.
QImage onScreen(Navigator& n)
{
    QGuiApplication::sync();
    const QPoint at = n.w->mapTo(&n.mw, QPoint(0, 0));
    return n.mw.screen()
        ->grabWindow(n.mw.winId(), at.x(), at.y(), n.w->width(), n.w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage pixmapImage(Navigator& n)
{
    QImage img = n.w->get_pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    img.setDevicePixelRatio(1);
    return img;
}

// Counts the widget's paint events that asked for less than the whole widget: the partial refresh at work.
struct Partial_paint_counter : QObject
{
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            if (!(QRegion(w->rect()) - static_cast<QPaintEvent*>(e)->region()).isEmpty())
                ++partial;
            else
                ++full;
        }
        return false;
    }
    int partial = 0, full = 0;
};

enum class Tools { zoom, pan, mixed };

} // namespace

Q_DECLARE_METATYPE(Tools)

class tst_Partial_repaint : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }
    void screenEqualsFullRepaintAfterStorm_data();
    void screenEqualsFullRepaintAfterStorm();
};

void tst_Partial_repaint::screenEqualsFullRepaintAfterStorm_data()
{
    QTest::addColumn<Tools>("tools");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("penWidth");
    QTest::newRow("zoom rectangle") << Tools::zoom << 7u << 2;
    QTest::newRow("pan") << Tools::pan << 11u << 2;
    QTest::newRow("every tool") << Tools::mixed << 20261221u << 2;
    // The tools draw with the widget's pen width: their overlays reach further out.
    QTest::newRow("zoom rectangle, 7-pixel pen") << Tools::zoom << 8u << 7;
    QTest::newRow("pan, 7-pixel pen") << Tools::pan << 12u << 7;
    QTest::newRow("every tool, hairline pen") << Tools::mixed << 13u << 0;
}

void tst_Partial_repaint::screenEqualsFullRepaintAfterStorm()
{
    QFETCH(Tools, tools);
    QFETCH(unsigned, seed);
    QFETCH(int, penWidth);
    Navigator n;
    // After the scene, which sets a pen of its own.
    QObject::connect(n.w, &ZARN::Qt_widget::redraw_on_front, n.w, [&] { n.w->setLineWidth(unsigned(penWidth)); });
    n.mw.move(0, 0);
    n.w->setFixedSize(420, 300);
    n.mw.show();
    QVERIFY(QTest::qWaitForWindowExposed(&n.mw));
    n.w->redraw();
    Partial_paint_counter paints;
    n.w->installEventFilter(&paints);
    // As a host that keeps the painter it took once.
    QPainter& kept = n.w->get_painter();

    std::mt19937 gen(seed);
    const auto pick = [&](int k) { return int(gen() % unsigned(k)); };
    // Some corners fall outside the widget: a drag may run past its edges.
    const auto point = [&] { return QPoint(pick(460) - 20, pick(340) - 20); };
    const char* tool_buttons[] = {"focus on region", "handtool", "focus"};
    n.button(tools == Tools::pan ? "handtool" : "focus on region")->click();
    bool held = false;
    // Drawing left without a refresh is on screen only after the next paint, whatever it asked for.
    bool unrefreshed = false;
    QString last;
    for (int step = 0; step < 400; ++step) {
        const int paints_before = paints.partial + paints.full;
        const int what = pick(100);
        if (what < 55) {
            if (!held && pick(3) == 0) {
                zarn_test::send(n.w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, point());
                held = true;
                last = QStringLiteral("press");
            } else {
                zarn_test::send(n.w, QEvent::MouseMove, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, point());
                last = QStringLiteral("move");
            }
        } else if (what < 62) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(n.w, &leave);
            last = QStringLiteral("leave");
        } else if (what < 67) {
            QTest::keyClick(n.w, Qt::Key_Escape);
            last = QStringLiteral("escape");
        } else if (what < 72 && held) {
            zarn_test::send(n.w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, point());
            held = false;
            last = QStringLiteral("release");
        } else if (what < 77) {
            n.w->redraw();
            last = QStringLiteral("host redraw");
        } else if (what < 84) {
            // A lock held by the host across tool moves, with drawing of its own in it.
            n.w->lock();
            n.w->get_painter().fillRect(pick(400), pick(280), 20, 20, QColor(pick(256), 90, 160));
            for (int i = 0, k = 1 + pick(3); i < k; ++i)
                zarn_test::send(n.w, QEvent::MouseMove, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, point());
            n.w->unlock();
            last = QStringLiteral("moves under a host lock");
        } else if (what < 90) {
            // Drawing left for the next refresh to show, which then must not be one of the overlay only,
            // also when it goes through the painter that the host took long ago.
            QPainter& p = pick(2) ? kept : n.w->get_painter();
            p.fillRect(pick(400), pick(280), 60, 60, QColor(40, pick(256), 40));
            zarn_test::send(n.w, QEvent::MouseMove, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, point());
            unrefreshed = true;
            last = QStringLiteral("drawing without a refresh, then a move");
        } else if (tools == Tools::mixed) {
            n.button(tool_buttons[pick(3)])->click();
            last = QStringLiteral("tool switch");
        } else {
            zarn_test::send(n.w, QEvent::MouseMove, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, point());
            last = QStringLiteral("move");
        }
        QCoreApplication::processEvents();
        if (unrefreshed && paints.partial + paints.full == paints_before)
            continue;
        unrefreshed = false;
        if (!zarn_test::platformGrabsScreen())
            continue;
        const QImage shown = onScreen(n);
        const QImage pixmap = pixmapImage(n);
        QCOMPARE(shown.size(), pixmap.size());
        const int stale = zarn_test::differingPixels(shown, pixmap);
        if (stale != 0)
            QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3 pixels on screen differ from the pixmap")
                                 .arg(step)
                                 .arg(last)
                                 .arg(stale)));
    }
    // Wayland paints at the compositor's frames, as many as a loaded machine gives the storm, and compares
    // nothing.
    if (!zarn_test::platformGrabsScreen())
        QSKIP("Wayland gives a client none of the compositor's pixels: what the partial paints left on screen "
              "can only be compared with the pixmap through the X server");
    // Otherwise the storm's comparisons proved nothing about the partial refresh.
    QVERIFY2(paints.partial > 20, qPrintable(QStringLiteral("%1 partial paints").arg(paints.partial)));
    if (unrefreshed)
        n.w->do_paint();
    const QImage before = onScreen(n);
    n.w->repaint();
    QCOMPARE(zarn_test::differingPixels(before, onScreen(n)), 0);
}

QTEST_MAIN(tst_Partial_repaint)
#include "tst_partial_repaint.moc"
