// SPDX-License-Identifier: LGPL-3.0-or-later
// Pieces shared by the navigation tools of the standard toolbar (zoom rectangle, pan, focus) and the ready
// layers (wheel zoom, middle-button pan, keyboard navigation, pinch zoom).
#ifndef ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H
#define ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H

#include <ZARN/IO/Qt_widget.h>

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QLine>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QTimerEvent>
#include <QWidget>
#include <Qt>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ZARN {
namespace internal {

/// The tools act on plain clicks only: none of Shift, Control and Alt may be held. Meta is not examined.
inline bool is_pure(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

/// Stops a debug build when a tool is activated before it is attached: its activating() needs the widget.
/// \a where names the tool's activating() in the message.
inline void expect_attached(const Qt_widget* w, const char* where)
{
    Q_ASSERT_X(w, where, "the tool must be attached to its widget before it is activated");
    Q_UNUSED(w);
    Q_UNUSED(where);
}

/*!
  Keeps in \a saved the cursor \a w shows, for give_back_cursor(), and returns whether it is the widget's
  own (set on it) rather than its parent's, which the widget shows while it has none.
*/
inline bool save_cursor(const QWidget& w, QCursor& saved)
{
    saved = w.cursor();
    return w.testAttribute(Qt::WA_SetCursor);
}

/*!
  Gives \a w back the cursor save_cursor() kept: its own cursor \a saved when \a own, or none at all, so that
  it shows its parent's cursor again and follows it, instead of a copy pinned on it.
*/
inline void give_back_cursor(QWidget& w, const QCursor& saved, bool own)
{
    if (own)
        w.setCursor(saved);
    else
        w.unsetCursor();
}

/*!
  Starts a timer of \a tool every \a ms milliseconds and keeps its id in \a id, stopping the one \a id held
  before, if any. A tool runs one timer while it is active.
*/
inline void start_tool_timer(QObject& tool, int& id, int ms)
{
    if (id != 0)
        tool.killTimer(id);
    id = tool.startTimer(ms);
}

/// Stops the timer whose id \a id holds, if any, and sets \a id to 0.
inline void stop_tool_timer(QObject& tool, int& id)
{
    if (id != 0)
        tool.killTimer(id);
    id = 0;
}

/// Whether \a e is the tick of the timer \a id holds and the tool still has its widget \a w. The widget hands
/// its layers every event it receives, its own timers' included, so a tool acts on its own ticks only; a
/// tool that outlived its widget stops its timer at the first tick after.
inline bool is_tool_tick(QObject& tool, const QTimerEvent* e, int& id, const Qt_widget* w)
{
    if (id == 0 || e->timerId() != id)
        return false;
    if (!w)
        stop_tool_timer(tool, id);
    return w != nullptr;
}

/// Moves the window of \a w by the world distance between the pixel positions \a from and \a to, so that
/// the scene point under \a from ends under \a to: what the release of every pan drag does. A receiver of
/// rangesChanged() may delete \a w and the drag's owner: call it last.
inline void pan_by_drag(Qt_widget& w, QPoint from, QPoint to)
{
    w.move_center(w.x_real(from.x()) - w.x_real(to.x()), w.y_real(from.y()) - w.y_real(to.y()));
}

/*!
  Runs \a draw with the widget's painter in exclusive-or mode and without a brush, then puts back the
  raster operation, the pen colour and the brush that were in force: the host never draws with a tool's
  colours, nor unfilled because a tool drew an outline. Exclusive-or is what lets a tool draw an overlay
  straight into the pixmap and take it out again by drawing it once more, without redrawing the scene.
*/
template <class Draw>
void with_xor(Qt_widget& w, Draw&& draw)
{
    const RasterOp op = w.rasterOp();
    const QColor colour = w.color();
    // The painter's brush itself, not noFill(), which would put the host's brush aside in place of the one
    // setFilled(true) is to bring back.
    const QBrush brush = w.get_painter().brush();
    w.get_painter().setBrush(Qt::NoBrush);
    w.setRasterOp(QPainter::RasterOp_SourceXorDestination);
    draw();
    w.setColor(colour);
    // After the unlock inside draw(): a screen refresh reopens the pixmap's painter, which starts again
    // in copy mode.
    w.setRasterOp(op);
    w.get_painter().setBrush(brush);
}

/*!
  Rows of the pixmap drawn at a time with exclusive-or. Qt's raster engine hands a fill of 96 or more spans
  that is not plain source-over to its thread pool, and a one- or two-pixel outline is one span a row for
  every edge it crosses: a piece of 32 rows stays below that size, where the hand-off would cost more than
  the drawing.
*/
inline constexpr int xor_piece_rows = 32;

/*!
  Runs \a draw once for each band of xor_piece_rows rows of the widget, clipped to it, so that each pixel is
  drawn exactly once, as by one unclipped call. Only outlines that Qt rasterises as a filled path or with its
  cosmetic stroker give the same pixels clipped as whole. A painter that is clipped already, transformed or
  not on the pixmap gets one plain call. Afterwards the painter is unclipped, as it was.
*/
template <class Draw>
void in_pieces(Qt_widget& w, Draw&& draw)
{
    QPainter& p = w.get_painter();
    if (p.hasClipping() || p.device() != &w.get_pixmap() || !p.worldTransform().isIdentity()) {
        draw();
        return;
    }
    const int width = w.width();
    const int height = w.height();
    for (int top = 0; top < height; top += xor_piece_rows) {
        p.setClipRect(0, top, width, xor_piece_rows);
        draw();
    }
    p.setClipRect(QRect(), Qt::NoClip);
}

/*!
  Moves an overlay drawn with exclusive-or, with one screen refresh at the end: \a erase draws the overlay
  drawn last once more, which takes it out, but only when \a drawn says the pixmap still holds it (a full
  redraw or an earlier erase has removed it otherwise, and drawing it again would leave it behind); then
  \a draw draws the new one. Each of them sets the colours it draws with. Pass a \a draw that does nothing
  to erase only.
*/
template <class Erase, class Draw>
void xor_redraw(Qt_widget& w, bool drawn, Erase&& erase, Draw&& draw)
{
    with_xor(w, [&] {
        w.lock();
        if (drawn)
            erase();
        draw();
        w.unlock();
    });
}

/*!
  Whether drawing in source-over on a plain image gives the pixels, and the colour bits, that the widget's
  painter gives in exclusive-or mode: it draws on the pixmap itself, unclipped, untransformed, opaque and
  without smoothing, with a solid pen of one opaque colour.
*/
inline bool xor_reproducible(Qt_widget& w)
{
    const QPainter& p = w.get_painter();
    const QPen pen = p.pen();
    return p.device() == &w.get_pixmap() && !p.hasClipping() && p.worldTransform().isIdentity() && p.opacity() == 1.0 &&
        !p.testRenderHint(QPainter::Antialiasing) && w.get_pixmap().devicePixelRatio() == 1.0 &&
        pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255;
}

/// How far a pen's pixels may reach from the geometry it strokes: half its width, its caps and a
/// rectangle's mitred corners stay within its width; the rest is room for rounding.
inline int xor_reach(const QPen& pen)
{
    return int(std::ceil(pen.widthF())) + 3;
}

/// How far the pixels of a line or outline drawn with \a pen stand from its geometry: half the pen's width
/// (a rectangle's mitred corners and a square cap reach no further along either axis), and two pixels for
/// the rounding of the pen's edges and of a hairline's ends onto the pixel grid. Tighter than xor_reach(),
/// which pads scratch images.
inline int touch_reach(const QPen& pen)
{
    return int(std::ceil(pen.widthF() / 2)) + 2;
}

/// The pixels that an outline of \a box with a pen of reach \a reach can touch: four strips along its edges,
/// not the inside, so that refreshing a large rubber band costs its outline only.
inline QRegion outline_region(const QRect& box, int reach)
{
    QRegion r(box.adjusted(-reach, -reach, reach, reach));
    const QRect inside = box.adjusted(reach, reach, -reach, -reach);
    if (inside.isValid())
        r -= QRegion(inside);
    return r;
}

/// The pixels that \a line drawn with a pen of reach \a reach can touch, as the bounding boxes of pieces of
/// it 32 pixels long along its longer axis: a long slanted line costs a band along it, not its bounding box.
inline QRegion line_region(const QLine& line, int reach)
{
    constexpr int piece = 32;
    const int dx = line.dx(), dy = line.dy();
    const int steps = std::max(1, (std::max(std::abs(dx), std::abs(dy)) + piece - 1) / piece);
    QRegion r;
    QPoint from = line.p1();
    for (int i = 1; i <= steps; ++i) {
        const QPoint to(line.x1() + int(std::lround(double(dx) * i / steps)),
                        line.y1() + int(std::lround(double(dy) * i / steps)));
        r += QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach);
        from = to;
    }
    return r;
}

} // namespace internal
} // namespace ZARN

#endif
