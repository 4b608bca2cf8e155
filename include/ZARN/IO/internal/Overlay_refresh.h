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
  that releases that lock refreshes only that region, when the overlay began with no lock held and with the
  screen showing all of the pixmap (nothing drawn since the last full refresh). Otherwise, and for every
  other refresh, the whole pixmap is copied as always. Open it before the tool's first call on the widget
  (noFill(), the raster operation) and let it go after the last (putting them back), so that none of them
  counts as drawing of its own. The region must cover every pixel the overlay changes, or the screen keeps
  stale pixels there.
*/
class Overlay_refresh
{
public:
    /// Opens the overlay on \a w; its region is empty until touch().
    explicit Overlay_refresh(Qt_widget& w) : widget(w), outer(w.overlay), partial(w.Locked == 0 && !w.unshown && !outer)
    {
        widget.overlay = this;
    }
    /// Adds \a r, in the widget's logical pixels, to what the overlay changes.
    void touch(const QRegion& r) { region += r; }
    /// Closes the overlay: later refreshes copy the whole pixmap again.
    ~Overlay_refresh() { widget.overlay = outer; }
    Overlay_refresh(const Overlay_refresh&) = delete;
    Overlay_refresh& operator=(const Overlay_refresh&) = delete;

private:
    friend class ZARN::Qt_widget;

    Qt_widget& widget;
    Overlay_refresh* outer;
    QRegion region;
    /// Whether the refresh may copy the region only.
    bool partial;
};

} // namespace internal
} // namespace ZARN

#endif
