// SPDX-License-Identifier: LGPL-3.0-or-later
// Reading the map view's vector files: GMT's multi-segment text always, and, in a build that found GDAL,
// every vector format OGR reads (shapefiles, GeoJSON, GeoPackage and more). All-or-nothing, so that the
// view can refuse a file that is not a map and keep what it shows.
#ifndef ZARN_DEMO_MAP_FILE_H
#define ZARN_DEMO_MAP_FILE_H

#include "Outcome.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <vector>

namespace zarn_demo {

class Map_file
{
public:
    /// The lines of a map: polyline k runs over vertices[starts[k]] .. vertices[starts[k + 1]] (the last to
    /// the end); a polygon's ring is a polyline that ends where it starts.
    struct Result : Outcome
    {
        std::vector<QPointF> vertices;
        std::vector<std::size_t> starts;
        QRectF bounds;  ///< of every vertex
        QString format; ///< what read it: "GMT multi-segment text" or OGR's driver name
    };

    /// Whether this build reads files through GDAL/OGR.
    static bool has_ogr();

    /*!
      Reads \a path: through OGR when the build has it and OGR finds lines in the file, else as GMT
      multi-segment text. Refused, with a message that names the file (and the line at fault in text): a
      file that cannot be opened, that neither reader takes, or that holds no line of two vertices or more.
    */
    static Result read(const QString& path);

    /*!
      GMT multi-segment text from \a text, standing for \a name in messages: runs of "x y" lines (more
      columns are allowed and ignored, blanks or commas between them), each run begun by a line that
      starts with '>' (its header, ignored); '#' starts a comment line, blank lines are skipped, and a line
      of NaNs ends a run as GMT's own readers take it. A run of a single vertex draws nothing and is dropped.
    */
    static Result read_gmt_text(const QByteArray& text, const QString& name);

private:
    static Result read_ogr(const QString& path, QString& why_not);
};

} // namespace zarn_demo

#endif
