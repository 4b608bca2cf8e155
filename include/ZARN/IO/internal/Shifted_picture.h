// SPDX-License-Identifier: LGPL-3.0-or-later
// The picture of a Qt_widget shown shifted during a live pan.
#ifndef ZARN_IO_INTERNAL_SHIFTED_PICTURE_H
#define ZARN_IO_INTERNAL_SHIFTED_PICTURE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_tool_support.h>

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>

namespace ZARN {
namespace internal {

/*!
  Shows a widget's picture shifted on the screen during a live pan drag, without redrawing the scene and
  without touching the pixmap: the widget's paint event copies the pixmap to the shifted place and fills
  the strips it uncovers with the background colour, so a move costs one blit. A full redraw during the drag
  is shown shifted too. Each pan layer holds one for its drag and ends it before it moves the window, so the
  redraw that follows is shown in place.

  The picture goes back to its place when the drag's owner goes (the handle is destroyed), which also gives
  back the cursor named with give_back_on_loss(), and when the widget is hidden, which calls given_up (the
  hidden window gets no release: the layer drops its drag).
*/
class Shifted_picture
{
public:
    Shifted_picture() = default;
    /// The owner goes mid-drag: the picture is shown in place and the cursor given back.
    ~Shifted_picture()
    {
        if (!widget)
            return;
        Qt_widget& w = *widget;
        const bool give_back = cursor_saved;
        put_back(w);
        if (give_back)
            give_back_cursor(w, cursor, cursor_own);
    }
    Shifted_picture(const Shifted_picture&) = delete;
    Shifted_picture& operator=(const Shifted_picture&) = delete;

    /// Shows the picture moved by \a offset, in pixels, and refreshes the screen unless a lock is held.
    void show(Qt_widget& w, QPoint offset)
    {
        widget = &w;
        w.show_shifted(this, offset, true);
    }
    /// Shows the picture in place again from the next refresh on, without one.
    void end(Qt_widget& w) { finish(w, false); }
    /// Shows the picture in place again now: the drag is given up or paused.
    void put_back(Qt_widget& w) { finish(w, true); }
    /// The cursor to give back should the owner go before end() or put_back(); \a own as save_cursor() says.
    void give_back_on_loss(const QCursor& c, bool own)
    {
        cursor = c;
        cursor_own = own;
        cursor_saved = true;
    }

    /// What the owner does when the widget gives its drag up.
    std::function<void()> given_up;
    /// The widget's call when it gives the drag up: the picture is in place already.
    static void give_up(Shifted_picture& s)
    {
        s.widget = nullptr;
        s.cursor_saved = false;
        if (s.given_up)
            s.given_up();
    }

    /// The strips of \a all that a picture moved by \a offset leaves uncovered: the rows above or below
    /// it, then the columns beside it; either may be empty.
    static std::array<QRect, 2> uncovered(const QRect& all, QPoint offset)
    {
        const QRect moved = all.translated(offset);
        const QRect rows = offset.y() > 0 ? QRect(all.left(), all.top(), all.width(), offset.y())
                                          : QRect(all.left(), moved.bottom() + 1, all.width(), -offset.y());
        const QRect between = all & QRect(all.left(), moved.top(), all.width(), all.height());
        const QRect columns = offset.x() > 0 ? QRect(all.left(), between.top(), offset.x(), between.height())
                                             : QRect(moved.right() + 1, between.top(), -offset.x(), between.height());
        return {rows & all, columns & all};
    }

private:
    void finish(Qt_widget& w, bool refresh)
    {
        w.show_shifted(this, QPoint(), refresh);
        widget = nullptr;
        cursor_saved = false;
    }
    /// The widget that shows the picture shifted for this drag, while it does.
    QPointer<Qt_widget> widget;
    QCursor cursor;
    bool cursor_own = false;
    bool cursor_saved = false;
};

} // namespace internal
} // namespace ZARN

#endif
