// SPDX-License-Identifier: LGPL-3.0-or-later
// Linked into every test program: under Qt 6.4's Wayland client, a window hides (and so is destroyed) only
// once the compositor's answer to its last frame has been handled.
//
// That client asks for a frame callback with every buffer a window shows and handles the answer on its frame
// event thread, which destroys the callback without the lock under which hiding the window on the GUI thread
// destroys it too. A window hidden while the answer is being handled has its callback destroyed twice
// ("wl_proxy_unref: Assertion `proxy->refcount > 0' failed" from QWaylandWindow::reset()), or the thread
// goes on in a window already deleted (a SIGSEGV). Qt 6.5 takes the lock on both sides. The suite hides and
// deletes windows right after their last picture, many times a run, so it meets the race now and then; a
// host program meets it once at exit, at most.
//
// The client's own QWaylandWindow::waitForFrameSync() waits until no callback is pending, under that lock,
// and the thread has destroyed the callback before it says so. Its class is private (no headers are
// installed), so the function is looked up in the loaded client library and called on the platform window.
// Where anything of this is not found, the guard does nothing. The wait runs no event of the program's: a
// test sees what it saw without the guard, a frame (some milliseconds) later.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLatin1String>
#include <QLibraryInfo>
#include <QPlatformSurfaceEvent>
#include <QVersionNumber>
#include <QWindow>

#include <cstddef>
#include <dlfcn.h>

namespace {

class Frame_callback_guard : public QObject
{
public:
    static void install()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
            || QLibraryInfo::version() >= QVersionNumber(6, 5))
            return;
        void* client = dlopen("libQt6WaylandClient.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!client)
            return;
        auto wait = reinterpret_cast<Wait_for_frame_sync>(
            dlsym(client, "_ZN15QtWaylandClient14QWaylandWindow16waitForFrameSyncEi"));
        if (wait)
            qApp->installEventFilter(new Frame_callback_guard(wait, qApp));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Every window, from when it has a platform window; QWindow::visibleChanged(false) comes before the
        // platform window hides.
        if (e->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
            if (auto* window = qobject_cast<QWindow*>(watched))
                connect(window, &QWindow::visibleChanged, this, &Frame_callback_guard::visibilityChanged,
                        Qt::UniqueConnection);
        return false;
    }

private:
    /// QtWaylandClient::QWaylandWindow::waitForFrameSync(int timeout): true once no callback is pending.
    using Wait_for_frame_sync = bool (*)(void* waylandWindow, int timeout);

    Frame_callback_guard(Wait_for_frame_sync wait, QObject* parent) : QObject(parent), wait_(wait) {}

    void visibilityChanged(bool visible)
    {
        auto* window = static_cast<QWindow*>(sender());
        if (visible || !window->handle())
            return;
        if (void* waylandWindow = waylandWindowOf(window)) {
            // The client sends its requests when the event loop is about to wait, so the last frame's commit
            // may still be in its buffer, where no compositor answers it: sent first, as the loop would.
            emit QAbstractEventDispatcher::instance()->aboutToBlock();
            wait_(waylandWindow, 1000);
        }
    }

    /// The QWaylandWindow whose QPlatformWindow base QWindow::handle() is. QPlatformWindow is not its first
    /// base, so the object starts at the offset to top the base's virtual table holds (the Itanium C++ ABI,
    /// which GCC and clang follow, keeps it in the word before the type information). The class's first
    /// base is a QObject, which is checked before the call.
    static void* waylandWindowOf(QWindow* window)
    {
        void* base = window->handle();
        const auto* vtable = *static_cast<const std::ptrdiff_t* const*>(base);
        void* object = static_cast<char*>(base) + vtable[-2];
        return static_cast<QObject*>(object)->inherits("QtWaylandClient::QWaylandWindow") ? object : nullptr;
    }

    Wait_for_frame_sync wait_;
};

void installFrameCallbackGuard()
{
    Frame_callback_guard::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFrameCallbackGuard)
