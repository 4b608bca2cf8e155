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
  says so (drew()). get_painter() puts the painter on the pixmap and says so; once a paint event has shown
  the pixmap, the painter records on a picture instead, so that drawing through a painter reference kept
  from an earlier get_painter() is seen too: what it recorded is played into the pixmap, and counts as
  drawing, before anything reads the pixmap or refreshes (catch_up()). So the painter is open on the pixmap
  only while the screen may lack something of it anyway, or inside an overlay.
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
        catch_up();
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
        if (outer)
            return;
        partial = false;
        // An overlay whose drawing needed no refresh leaves the painter on a pixmap that the screen shows.
        if (!unshown)
            record(true);
        check();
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

    /// Puts the painter on the pixmap, with what it recorded meanwhile: get_painter()'s part.
    void draw_on_pixmap();
    /// Puts the painter on a fresh recording, with all of its settings when \a all, else with the five that a
    /// paint event keeps (Painter_settings), and the pixmap up to date: after the screen showed the pixmap.
    /// A painter that records already, with nothing recorded, stays as it is.
    void record(bool all);
    /// Plays what the painter recorded into the pixmap, if anything; it records on. True if anything was.
    bool catch_up();

    /// The rule above, checked where it can be in a developer build.
    void check() const
    {
        Q_ASSERT_X(!partial || overlay, "Qt_widget::Screen_copy", "a partial refresh without an overlay");
        Q_ASSERT_X(!partial || (!unshown && shift.isNull()), "Qt_widget::Screen_copy",
                   "a partial refresh of a screen that does not show the pixmap, in place, whole");
        Q_ASSERT_X(recording_open() || unshown || overlay || !w.painter->isActive(), "Qt_widget::Screen_copy",
                   "the painter on a pixmap that the screen shows whole: a kept painter's drawing would go unseen");
        Q_ASSERT_X(shift.isNull() || shift_owner, "Qt_widget::Screen_copy", "a live-pan offset without its drag");
    }

private:
    bool recording_open() const { return w.painter->device() == &recording; }
    /// Whether the painter recorded any drawing since it began on the recording.
    bool recorded() const { return recording_open() && recording.size() != recording_empty; }
    /// Ends the painter where it is, playing what it recorded into the pixmap, and begins it on \a device
    /// with its settings, all of them or the paint event's five.
    void move_painter(QPaintDevice* device, bool all);

    Qt_widget& w;
    /// Whether the pixmap may hold drawing that the screen does not show.
    bool unshown = true;
    /// The region of the open overlay, owned by its internal::Overlay_refresh; null when none is open.
    const QRegion* overlay = nullptr;
    /// Whether the outermost open overlay began on a screen that showed all of the pixmap.
    bool partial = false;
    QPicture recording;
    /// The recording's size as its painter began: larger once anything was drawn, since a painter writes its
    /// settings only with the next drawing.
    uint recording_empty = 0;
};

} // namespace ZARN

#endif
