// SPDX-License-Identifier: LGPL-3.0-or-later
// What the screen shows of a Qt_widget's pixmap, and the refresh decision that keeps it right.
#ifndef ZARN_QT_WIDGET_SCREEN_P_H
#define ZARN_QT_WIDGET_SCREEN_P_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/internal/Shifted_picture.h>

#include <QPicture>
#include <QPoint>
#include <QRegion>

namespace ZARN {

/*!
  The one owner of what reaches the screen. Its rule: the screen shows the pixmap (moved by the live-pan
  offset while a pan layer holds one), except inside the region that an open tool overlay declared, until
  the refresh that ends the overlay's lock copies that region. Everything that decides a refresh asks here:
  the unlock that releases the last lock copies the overlay's region only when the overlay began on a screen
  that showed all of the pixmap, with no lock held and no overlay around it; every other refresh copies the
  whole pixmap.

  "All of the pixmap" is known without reading pixels: whatever draws into the pixmap outside an overlay
  says so (drew()), and the widget's painter, between refreshes, is open on a recording instead of the
  pixmap, so that drawing through a painter reference kept from an earlier get_painter() is seen too: the
  recording is played into the pixmap (take_recording()) before anything reads the pixmap or refreshes.
*/
class Qt_widget::Screen_copy
{
public:
    explicit Screen_copy(Qt_widget& w) : w(w) {}

    /// Drawing went into the pixmap outside an overlay: the next refresh must be whole.
    void drew()
    {
        if (!overlay)
            unshown = true;
    }
    /// A paint event copied all of the pixmap, in place.
    void copied_whole() { unshown = false; }

    /// Opens an overlay that may change \a region; returns the one it opens inside.
    const QRegion* open_overlay(const QRegion* region)
    {
        take_recording();
        const QRegion* outer = overlay;
        if (!outer)
            partial = w.Locked == 0 && !unshown && shift.isNull();
        overlay = region;
        check();
        return outer;
    }
    void close_overlay(const QRegion* outer)
    {
        overlay = outer;
        if (!outer)
            partial = false;
    }
    /// The region the refresh ending the last lock may copy alone, or null when it must copy everything.
    const QRegion* overlay_only() const { return overlay && partial ? overlay : nullptr; }

    /// The live pan's offset and the pan layer whose drag it is.
    QPoint shift;
    internal::Shifted_picture* shift_owner = nullptr;
    /// Gives the live pan's picture back to its place, telling the pan layer that its drag is given up
    /// when \a give_up.
    void end_shift(bool give_up)
    {
        internal::Shifted_picture* owner = shift_owner;
        shift = QPoint();
        shift_owner = nullptr;
        if (owner && give_up)
            internal::Shifted_picture::give_up(*owner);
    }

    /// Puts the painter on the pixmap again, with what was drawn meanwhile through it; true if anything was.
    bool take_recording();
    /// Puts the painter on a fresh recording, after a paint event.
    void start_recording();

    /// The rule above, checked where it can be in a developer build.
    void check() const
    {
        Q_ASSERT_X(!partial || overlay, "Qt_widget::Screen_copy", "a partial refresh without an overlay");
        Q_ASSERT_X(!partial || (!unshown && shift.isNull() && !recording_open()), "Qt_widget::Screen_copy",
                   "a partial refresh of a screen that does not show the pixmap, in place, whole");
        Q_ASSERT_X(shift.isNull() || shift_owner, "Qt_widget::Screen_copy", "a live-pan offset without its drag");
    }

private:
    bool recording_open() const { return w.painter->device() == &recording; }

    Qt_widget& w;
    /// Whether the pixmap may hold drawing that the screen does not show.
    bool unshown = true;
    /// The region of the open overlay, owned by its internal::Overlay_refresh; null when none is open.
    const QRegion* overlay = nullptr;
    /// Whether the outermost open overlay began on a screen that showed all of the pixmap.
    bool partial = false;
    QPicture recording;
};

} // namespace ZARN

#endif
