// SPDX-License-Identifier: LGPL-3.0-or-later
/*!
  \file Qt_widget_xpm_icons.h
  \brief The general icon set: XPM images compiled into the library, for its own toolbar buttons and
  cursors and for host programs' toolbars.

  Hand an array to QPixmap's XPM constructor: `QPixmap(zoomin_xpm)`. The names are global (no
  namespace). A "_small" name is the 16-pixel form of the icon without it, except that iso_rectangle is
  16 pixels in both forms and notool 32 pixels in both forms.
*/
#ifndef ZARN_IO_QT_WIDGET_XPM_ICONS_H
#define ZARN_IO_QT_WIDGET_XPM_ICONS_H

#include <ZARN/IO/zarn_qt3_export.h>

/// 32x32, 3 colours: alpha shape of a point set.
extern ZARN_QT3_EXPORT const char* const alpha_shape_xpm[];
/// 16x16, 3 colours: alpha shape, small.
extern ZARN_QT3_EXPORT const char* const alpha_shape_small_xpm[];
/// 32x32, 3 colours: arrow pointer: switches the navigation tools off.
extern ZARN_QT3_EXPORT const char* const arrow_xpm[];
/// 16x16, 2 colours: arrow pointer, small.
extern ZARN_QT3_EXPORT const char* const arrow_small_xpm[];
/// 32x32, 6 colours: back in the view history.
extern ZARN_QT3_EXPORT const char* const back_xpm[];
/// 16x16, 2 colours: back in the view history, small.
extern ZARN_QT3_EXPORT const char* const back_small_xpm[];
/// 32x32, 7 colours: forward in the view history.
extern ZARN_QT3_EXPORT const char* const forward_xpm[];
/// 16x16, 2 colours: forward in the view history, small.
extern ZARN_QT3_EXPORT const char* const forward_small_xpm[];
/// 32x32, 3 colours: circle.
extern ZARN_QT3_EXPORT const char* const circle_xpm[];
/// 16x16, 4 colours: circle, small.
extern ZARN_QT3_EXPORT const char* const circle_small_xpm[];
/// 32x32, 3 colours: constrained triangulation.
extern ZARN_QT3_EXPORT const char* const constrained_xpm[];
/// 16x16, 4 colours: constrained triangulation, small.
extern ZARN_QT3_EXPORT const char* const constrained_small_xpm[];
/// 32x32, 3 colours: quick convex partition of a polygon.
extern ZARN_QT3_EXPORT const char* const greene_approx_xpm[];
/// 16x16, 4 colours: quick convex partition, small.
extern ZARN_QT3_EXPORT const char* const greene_approx_small_xpm[];
/// 16x16, 4 colours: axis-parallel rectangle (16 pixels like its small form).
extern ZARN_QT3_EXPORT const char* const iso_rectangle_xpm[];
/// 16x16, 4 colours: axis-parallel rectangle, small.
extern ZARN_QT3_EXPORT const char* const iso_rectangle_small_xpm[];
/// 32x32, 3 colours: line through two points.
extern ZARN_QT3_EXPORT const char* const line_xpm[];
/// 16x16, 4 colours: line, small.
extern ZARN_QT3_EXPORT const char* const line_small_xpm[];
/// 32x32, 5 colours: smallest parallelogram around points.
extern ZARN_QT3_EXPORT const char* const min_parallelogram_xpm[];
/// 16x16, 3 colours: smallest parallelogram, small.
extern ZARN_QT3_EXPORT const char* const min_parallelogram_small_xpm[];
/// 32x32, 5 colours: smallest rectangle around points.
extern ZARN_QT3_EXPORT const char* const min_rectangle_xpm[];
/// 16x16, 3 colours: smallest rectangle, small.
extern ZARN_QT3_EXPORT const char* const min_rectangle_small_xpm[];
/// 32x32, 3 colours: move a point.
extern ZARN_QT3_EXPORT const char* const movepoint_xpm[];
/// 16x16, 3 colours: move a point, small.
extern ZARN_QT3_EXPORT const char* const movepoint_small_xpm[];
/// 32x32, 3 colours: nearest vertex of a query point.
extern ZARN_QT3_EXPORT const char* const nearest_vertex_xpm[];
/// 16x16, 4 colours: nearest vertex, small.
extern ZARN_QT3_EXPORT const char* const nearest_vertex_small_xpm[];
/// 32x32, 3 colours: no tool: the plain pointer.
extern ZARN_QT3_EXPORT const char* const notool_xpm[];
/// 32x32, 3 colours: no tool, the smaller pointer (32 pixels like its large form).
extern ZARN_QT3_EXPORT const char* const notool_small_xpm[];
/// 32x32, 3 colours: optimal convex partition of a polygon.
extern ZARN_QT3_EXPORT const char* const optimal_convex_xpm[];
/// 16x16, 4 colours: optimal convex partition, small.
extern ZARN_QT3_EXPORT const char* const optimal_convex_small_xpm[];
/// 32x32, 4 colours: insert a point.
extern ZARN_QT3_EXPORT const char* const point_xpm[];
/// 16x16, 4 colours: insert a point, small.
extern ZARN_QT3_EXPORT const char* const point_small_xpm[];
/// 32x32, 2 colours: a point set.
extern ZARN_QT3_EXPORT const char* const points_xpm[];
/// 16x16, 3 colours: a point set, small.
extern ZARN_QT3_EXPORT const char* const points_small_xpm[];
/// 32x32, 4 colours: polygon.
extern ZARN_QT3_EXPORT const char* const polygon_xpm[];
/// 16x16, 4 colours: polygon, small.
extern ZARN_QT3_EXPORT const char* const polygon_small_xpm[];
/// 32x32, 4 colours: polygon shown filled.
extern ZARN_QT3_EXPORT const char* const show_polygon_xpm[];
/// 16x16, 4 colours: polygon shown filled, small.
extern ZARN_QT3_EXPORT const char* const show_polygon_small_xpm[];
/// 32x32, 3 colours: triangulation.
extern ZARN_QT3_EXPORT const char* const triangulation_xpm[];
/// 16x16, 3 colours: triangulation, small.
extern ZARN_QT3_EXPORT const char* const triangulation_small_xpm[];
/// 32x32, 3 colours: Voronoi diagram.
extern ZARN_QT3_EXPORT const char* const voronoi_xpm[];
/// 16x16, 4 colours: Voronoi diagram, small.
extern ZARN_QT3_EXPORT const char* const voronoi_small_xpm[];
/// 32x32, 3 colours: y-monotone polygon.
extern ZARN_QT3_EXPORT const char* const ymonotone_xpm[];
/// 16x16, 4 colours: y-monotone polygon, small.
extern ZARN_QT3_EXPORT const char* const ymonotone_small_xpm[];
/// 32x32, 5 colours: zoom in (scale by 2).
extern ZARN_QT3_EXPORT const char* const zoomin_xpm[];
/// 32x32, 5 colours: zoom out (scale by 1/2).
extern ZARN_QT3_EXPORT const char* const zoomout_xpm[];
/// 32x32, 6 colours: zoom to a dragged rectangle.
extern ZARN_QT3_EXPORT const char* const zoomin_rect_xpm[];
/// 32x32, 2 colours: focus on a point.
extern ZARN_QT3_EXPORT const char* const focus_xpm[];
/// 32x32, 5 colours: open hand: pan tool button and cursor (hot spot at the centre).
extern ZARN_QT3_EXPORT const char* const hand_xpm[];
/// 32x32, 4 colours: closed hand: the pan tool's cursor while dragging.
extern ZARN_QT3_EXPORT const char* const holddown_xpm[];
/// 32x32, 2 colours: mouse with x and y: the coordinate display.
extern ZARN_QT3_EXPORT const char* const mouse_coord_xpm[];
/// 32x32, 2 colours: focus cursor, frame 1.
extern ZARN_QT3_EXPORT const char* const focus1_xpm[];
/// 32x32, 2 colours: focus cursor, frame 2.
extern ZARN_QT3_EXPORT const char* const focus2_xpm[];
/// 32x32, 2 colours: focus cursor, frame 3.
extern ZARN_QT3_EXPORT const char* const focus3_xpm[];
/// 32x32, 2 colours: mask of focus cursor frame 1 (black: opaque).
extern ZARN_QT3_EXPORT const char* const focus1_mask_xpm[];
/// 32x32, 2 colours: mask of focus cursor frame 2 (black: opaque).
extern ZARN_QT3_EXPORT const char* const focus2_mask_xpm[];
/// 32x32, 2 colours: mask of focus cursor frame 3 (black: opaque).
extern ZARN_QT3_EXPORT const char* const focus3_mask_xpm[];
/// 32x32, 3 colours: hand tool.
extern ZARN_QT3_EXPORT const char* const handtool_xpm[];
/// 16x16, 3 colours: demo program icon.
extern ZARN_QT3_EXPORT const char* const demoicon_xpm[];

#endif
