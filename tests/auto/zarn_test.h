// SPDX-License-Identifier: LGPL-3.0-or-later
// Helpers shared by the widget tests. Include it from one source file per test program.
#ifndef ZARN_TEST_H
#define ZARN_TEST_H

#include <ZARN/IO/Qt_widget.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zarn_test {

/// Call from a test's init(): any Qt warning during the test function is a failure.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

/// Whether the program runs on one of Qt's Wayland platforms (wayland, wayland-egl).
inline bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

/// Whether the platform lets a program activate its own windows: X11 does; on Wayland only the compositor
/// does, by giving a window the keyboard, which a headless compositor with no seat never gives.
inline bool platformActivatesWindows()
{
    return !onWayland();
}

/// Whether QScreen::grabWindow() reads what the display shows: the X server answers it, a Wayland
/// compositor gives clients none of its pixels (the grab is a null image).
inline bool platformGrabsScreen()
{
    return !onWayland();
}

/// Shows \a w and makes it the active window, which window-wide shortcuts and the keyboard focus need.
/// Where the platform cannot activate it, Qt is told directly, as the compositor's keyboard would tell it;
/// keys sent to the focus widget then take the path a user's keys take. False when either wait fails.
[[nodiscard]] inline bool showActive(QWidget* w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    if (platformActivatesWindows()) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED // from Qt 6.5, in favour of activateWindow(), which Wayland ignores
        QApplication::setActiveWindow(w);
    QT_WARNING_POP
    return QApplication::activeWindow() == w;
}

/// How many pixels of \a a differ from those of \a b at the same place. Pictures of different sizes differ
/// everywhere: the count is then every pixel of the larger one, so that 0 always means the same picture.
inline int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

/// The share of the pixels of \a a (0 to 1) whose components all lie within \a tolerance of those of \a b
/// at the same place; \a b must be at least as large as \a a. For pictures that another renderer drew, whose
/// smoothing of edges differs a little.
inline double similarity(const QImage& a, const QImage& b, int tolerance)
{
    int same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            same += std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(q)) <= tolerance;
        }
    return double(same) / (a.width() * a.height());
}

/// Counts the events of one type that an object receives.
class Event_counter : public QObject
{
public:
    Event_counter(QObject* watched, QEvent::Type type) : type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == type)
            ++count;
        return false;
    }

private:
    QEvent::Type type;
};

/// Counts the paint events a widget receives, that is how often its pixmap reached the screen.
class Paint_counter : public Event_counter
{
public:
    explicit Paint_counter(QWidget* w) : Event_counter(w, QEvent::Paint) {}
};

/// Whether \a w holds no lock: only then does do_paint() copy the pixmap to the screen, which on a shown
/// widget with an area is a paint event at once. Nothing else changes, but for one wait on Wayland: a
/// window whose frame callback came late (a busy machine) counts as hidden there, and Qt paints it only once
/// the compositor's next frame shows it again.
inline bool holdsNoLock(ZARN::Qt_widget& w)
{
    if (!QTest::qWaitForWindowExposed(w.window()))
        return false;
    Paint_counter counter(&w);
    w.do_paint();
    return counter.count > 0;
}

/*!
  A world window, the rectangle x_min() .. x_max(), y_min() .. y_max() that a widget shows, compared up to a
  billionth of its larger extent: windows reached along different paths, or set again and refitted about
  their centre, agree but for the last bits of their edges. QCOMPARE shows it through toString().
*/
struct Window
{
    double xmin, xmax, ymin, ymax;

    bool operator==(const Window& o) const
    {
        const double e = 1e-9 * std::max(xmax - xmin, ymax - ymin);
        const auto near = [e](double a, double b) { return a == b || std::abs(a - b) <= e; };
        return near(xmin, o.xmin) && near(xmax, o.xmax) && near(ymin, o.ymin) && near(ymax, o.ymax);
    }
    bool operator!=(const Window& o) const { return !(*this == o); }
    /// The edges with every digit a double has, for failure messages.
    QString text() const { return QString::asprintf("x %.17g .. %.17g; y %.17g .. %.17g", xmin, xmax, ymin, ymax); }
};

inline char* toString(const Window& v)
{
    return QTest::toString(v.text());
}

/// The effective world window of \a w.
inline Window windowOf(const ZARN::Qt_widget& w)
{
    return Window{w.x_min(), w.x_max(), w.y_min(), w.y_max()};
}

/// Sends \a w a mouse event of \a type for \a button at \a at (logical pixels of \a w), with \a held the
/// buttons down once it happened (Qt's buttons()), at once and without moving the system's pointer.
inline void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(w, &e);
}

/// Sends \a w a wheel turn of \a angle (eighths of a degree: 120 is one notch away from the user) at \a at,
/// with \a held buttons and \a modifiers, at once.
inline void wheel(QWidget* w, QPointF at, QPoint angle = QPoint(0, 120), Qt::MouseButtons held = Qt::NoButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), angle, held, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace zarn_test

#endif
