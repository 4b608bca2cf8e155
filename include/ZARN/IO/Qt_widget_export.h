// SPDX-License-Identifier: LGPL-3.0-or-later
// Picture export of a Qt_widget into PNG, SVG and PDF files, for hosts that offer "Export..." beside
// printing. Free functions, so that the widget itself keeps its interface.
#ifndef ZARN_IO_QT_WIDGET_EXPORT_H
#define ZARN_IO_QT_WIDGET_EXPORT_H

#include <ZARN/IO/Export_result.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <QImage>
#include <QString>

#include <optional>

namespace ZARN {

class Qt_widget;

/*!
  \file Qt_widget_export.h
  \brief Picture export of a Qt_widget into PNG, SVG and PDF files.

  Every function here draws the picture anew rather than copying the on-screen pixmap: it runs the
  drawing steps that redraw() and printing run (redraw_on_back(), the active ordinary layers,
  custom_redraw(), redraw_on_front(); for the kinetic widget, its listener) on a painter of its own, with
  get_painter() and the drawing state answering that painter while it runs.
  The painter starts from the widget painter's pen, brush, font, background, raster operation and hints,
  and the picture is first filled with the background colour, so what it shows is what a redraw() would
  show now. The navigation tools are not drawn, the pixmap and the widget's painter are left alone, and the
  widget need not be visible (but its world window only has meaning once it has been shown).

  Drawing code must take the painter from get_painter() each time, as it must for printing: a painter
  kept from before the export would draw into the pixmap instead.

  Each function runs on the widget's thread only, and not while the widget draws (from a layer's draw() or
  a slot of the drawing signals): it then warns, draws nothing and fails (a null image for
  render_picture()). An exception thrown by the drawing code goes on to the caller, and get_painter()
  answers the widget's own painter again; no file is left behind.
*/

/// The file formats export_picture() writes.
enum class Picture_format {
    png, ///< raster, at the widget's size in device pixels times a scale factor
    svg, ///< vector, one user unit per logical pixel of the widget
    pdf  ///< vector, one page exactly the size of the picture, one point per logical pixel
};

/// The format that the suffix of \a file_name names (".png", ".svg" or ".pdf", in any case); none when
/// there is no such suffix.
ZARN_QT3_EXPORT std::optional<Picture_format> picture_format_for(const QString& file_name);

/*!
  Renders the picture of \a w and writes it to \a file_name in the format its suffix names. \a scale
  multiplies the size of a PNG (2 gives twice the width and height, drawn at that resolution, not
  enlarged); it must be finite and positive and is ignored for the vector formats, which scale freely.

  The file is made in memory, written through a temporary file beside it and renamed at the end, so a
  failure never leaves a partly written file and an existing file is replaced only by a complete one.
  Fails, with the reason in Export_result::error, for an unknown suffix, a bad scale, an image too large to
  allocate, a call from another thread or during a redraw, a target that exists and is not a regular file
  (a named pipe, a device, a socket, a directory: it is left as it is), a file that cannot be created (no
  such directory, no permission), and a write that stores fewer bytes than the file has (a full disk, a
  file-size limit: the system's reason, and the old file stays byte for byte); the widget is not drawn on
  failures detected before drawing.
*/
ZARN_QT3_EXPORT Export_result export_picture(Qt_widget& w, const QString& file_name, double scale = 1.0);

/// export_picture() in the given \a format, whatever the suffix of \a file_name.
ZARN_QT3_EXPORT Export_result export_picture(Qt_widget& w, const QString& file_name, Picture_format format,
                                             double scale = 1.0);

/*!
  The picture of \a w as an image of the widget's size in device pixels times \a scale (so at scale 1 the
  on-screen pixmap's size, pixel for pixel the pixmap after a redraw()), with a device pixel ratio of the
  widget's ratio times \a scale. Qt's painter draws at no ratio below 1, so when that product is below 1
  the picture is drawn at one device pixel a logical pixel and then reduced smoothly. A null image when
  \a scale is not finite and positive, the widget is empty, or the image cannot be allocated.
*/
ZARN_QT3_EXPORT QImage render_picture(Qt_widget& w, double scale = 1.0);

} // namespace ZARN

#endif
