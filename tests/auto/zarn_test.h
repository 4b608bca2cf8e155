// SPDX-License-Identifier: LGPL-3.0-or-later
// Helpers shared by the widget tests. Include it from one source file per test program.
#ifndef ZARN_TEST_H
#define ZARN_TEST_H

#include <ZARN/IO/Qt_widget.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace ZarnTest {

/// Call from a test's init(): any Qt warning during the test function is a failure.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

/// Whether the platform lets a program activate its own windows: X11 does; on Wayland only the compositor
/// does, by giving a window the keyboard, which a headless compositor with no seat never gives.
inline bool platformActivatesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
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

/// How many pixels of \a a differ from those of \a b at the same place; both have the same size.
inline int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

/// Runs the program \a tool of poppler-utils with \a args and returns its output; *\a ok says whether it ran
/// and succeeded, and the text says why not otherwise.
inline QString runTool(const QString& tool, const QStringList& args, bool* ok)
{
    *ok = false;
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return tool + QStringLiteral(" (poppler-utils) is not installed");
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    *ok = true;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

/// The first page of the PDF file \a pdf as pdftoppm shows it at \a dpi dots an inch, or a null image, with
/// the reason in *\a why.
inline QImage pdfPage(const QString& pdf, int dpi, QString* why)
{
    const QString stem = pdf + QStringLiteral("-page");
    bool ok;
    *why = runTool(QStringLiteral("pdftoppm"),
                   {"-r", QString::number(dpi), "-png", "-singlefile", "-f", "1", "-l", "1", pdf, stem}, &ok);
    return ok ? QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32) : QImage();
}

/// Attaches \a layer as a standard layer, as the standard toolbar does, without building a toolbar.
void attachStandard(ZARN::Qt_widget& w, ZARN::Qt_widget_layer* layer);

// attach_standard is private to the widget. An explicit instantiation may name a private member, and the
// friend it defines passes the member on to attachStandard.
template <void (ZARN::Qt_widget::*member)(ZARN::Qt_widget_layer*)>
struct Standard_attachment
{
    friend void attachStandard(ZARN::Qt_widget& w, ZARN::Qt_widget_layer* layer) { (w.*member)(layer); }
};
template struct Standard_attachment<&ZARN::Qt_widget::attach_standard>;

} // namespace ZarnTest

#endif
