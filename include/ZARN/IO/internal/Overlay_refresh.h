// SPDX-License-Identifier: LGPL-3.0-or-later
// The narrow door through which a navigation tool tells its Qt_widget what part of the pixmap its overlay
// touches, so that the refresh after the overlay copies that part only.
#ifndef ZARN_IO_INTERNAL_OVERLAY_REFRESH_H
#define ZARN_IO_INTERNAL_OVERLAY_REFRESH_H

#include <ZARN/IO/Qt_widget.h>

#include <QRegion>

namespace ZARN {
namespace internal {

/*!
  One overlay that a tool draws (erases and draws again) under a lock it takes and releases itself, and the
  region of the widget, in logical pixels, that the overlay may change (touch()). While it lives, the unlock
  that releases that lock may refresh only that region; the widget decides (when the screen showed all of
  the pixmap as the overlay began, with no lock held). Everything drawn into the pixmap while it lives is
  taken for the overlay's own. The region must cover every pixel the overlay changes, or the screen keeps
  stale pixels there.
*/
class Overlay_refresh
{
public:
    /// Opens the overlay on \a w; its region is empty until touch().
    explicit Overlay_refresh(Qt_widget& w) : widget(w), outer(w.open_overlay(&region)) {}
    /// Adds \a r, in the widget's logical pixels, to what the overlay changes.
    void touch(const QRegion& r) { region += r; }
    /// Closes the overlay: later refreshes copy the whole pixmap again.
    ~Overlay_refresh() { widget.close_overlay(outer); }
    Overlay_refresh(const Overlay_refresh&) = delete;
    Overlay_refresh& operator=(const Overlay_refresh&) = delete;

private:
    Qt_widget& widget;
    QRegion region;
    const QRegion* outer;
};

} // namespace internal
} // namespace ZARN

#endif
