// SPDX-License-Identifier: LGPL-3.0-or-later
// Reading and writing the sketchpad's point files: plain text, one point "x y" a line, '#' starting a
// comment that runs to the end of its line. The reader is all-or-nothing, so a caller can refuse a bad
// file and keep what it had.
#ifndef ZARN_DEMO_POINT_FILE_H
#define ZARN_DEMO_POINT_FILE_H

#include <QPointF>
#include <QString>

#include <vector>

class QIODevice;

namespace zarn_demo {

class Point_file
{
public:
    /// What a read gives: every point of the file, or none and the reason.
    struct Result
    {
        std::vector<QPointF> points; ///< world coordinates, in file order; empty when refused
        QString error;               ///< names the file, and the line when one is at fault; empty on success
        int bad_line = 0;            ///< 1-based number of the first bad line; 0 when no single line is at fault
        bool ok() const { return error.isEmpty(); }
    };

    /*!
      Reads \a path. A line holds two finite numbers (C locale, as strtod reads them) separated by blanks,
      or nothing but blanks and a comment. Refused: a file that cannot be opened, a line with one number, more
      than two, text, NaN or an infinity, and a file with no point at all (opening it would wipe the sketch
      for nothing). The message names \a path as given.
    */
    static Result read(const QString& path);
    /// Reads from \a device, already open; \a name stands for the file in messages.
    static Result read(QIODevice& device, const QString& name);

    /// Writes \a points to \a path with a comment line first, replacing the file only once all is written.
    /// Returns an empty string on success, otherwise the reason, naming the file. Coordinates are written
    /// with 17 significant digits, so reading the file back gives the same doubles.
    static QString write(const QString& path, const std::vector<QPointF>& points);
};

} // namespace zarn_demo

#endif
