// SPDX-License-Identifier: LGPL-3.0-or-later
// Stream-style drawing of world geometry on a drawing widget: `w << point << segment << polygon`, beside the
// widget's own `w << Color` and `w << Bbox_2`. Any type of Geometry_traits draws, the host's own included.
#ifndef ZARN_IO_QT_WIDGET_GEOMETRY_H
#define ZARN_IO_QT_WIDGET_GEOMETRY_H

#include <ZARN/IO/Geometry_traits.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/World_painter.h>

#include <type_traits>

/*!
  \file
  A host draws its own types once it has said how to read them. In ten lines, a track of survey points
  with a label at its start, in world units at every zoom, on the screen, in prints and in exports:

      struct Survey_point { double east, north; };
      ZARN_REGISTER_POINT_2(Survey_point, east, north)

      std::vector<Survey_point> track = ...;
      QObject::connect(w, &ZARN::Qt_widget::custom_redraw, [w, &track] {
          w->setPointStyle(ZARN::CROSS);
          *w << ZARN::BLUE << ZARN::polyline_of(track) << track;
          if (!track.empty())
              *w << ZARN::BLACK << ZARN::text_at(track.front(), "start");
      });

  Points, segments, lines, rays, polylines, polygons, circles, triangles, rectangles and text are drawn
  exactly: mapped in double without truncation, clipped in double to the window grown by the pen's reach,
  so that coordinates as large as the largest doubles draw their visible part as a short primitive on the
  same line would. A NaN or infinite coordinate draws nothing.
*/

namespace ZARN {

/*!
  Draws \a g, given in world units, in the widget's drawing state, and refreshes the screen unless a lock
  is held (as `w << Bbox_2` does; inside a redraw the lock is held, so nothing is copied per item).

  \a g is anything World_painter draws: a point (in the point style and size), a segment, line, ray,
  polyline (polyline_of()), polygon, circle, triangle, axis-parallel rectangle, text (text_at()), or a range
  of them, each of the core library's types, Qt's QPointF, QLineF, QPolygonF and QRectF, or a host type
  registered in Geometry_traits. A manipulator such as noFill works too: `w << noFill`. A type that fits
  nothing stops the compilation with one message naming Geometry_traits.

  Each call takes the mapping and the pen's reach anew. A scene that draws many items in one pass may
  keep one World_painter for all of them instead, and call do_paint() itself if it draws outside a redraw.
*/
template <class G>
Qt_widget& operator<<(Qt_widget& w, const G& g)
{
    constexpr bool manipulator = std::is_invocable_r_v<Qt_widget&, const G&, Qt_widget&>;
    static_assert(manipulator || is_drawable_v<G>,
                  "ZARN::Qt_widget cannot draw this type: it fits none of the kinds of ZARN::Geometry_traits. "
                  "Give it x() and y() members, or specialise ZARN::Geometry_traits for it "
                  "(see ZARN/IO/Geometry_traits.h)");
    if constexpr (manipulator) {
        return g(w);
    } else if constexpr (is_drawable_v<G>) {
        World_painter(w).draw(g);
        w.do_paint();
    }
    return w;
}

} // namespace ZARN

#endif
