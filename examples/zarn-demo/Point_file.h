// SPDX-License-Identifier: LGPL-3.0-or-later
// Reading and writing the sketchpad's point files: plain text, one point "x y" a line, '#' starting a
// comment that runs to the end of its line. The reader is all-or-nothing, so a caller can refuse a bad
// file and keep what it had.
#ifndef ZARN_DEMO_POINT_FILE_H
#define ZARN_DEMO_POINT_FILE_H

#include "Outcome.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <vector>

class QIODevice;

namespace zarn_demo {

class Point_file
{
public:
    /// The longest line a point file may have, in bytes with its line end: a point needs a few dozen, and
    /// the bound keeps a file without line ends (a device such as /dev/zero) from being held whole.
    static constexpr qint64 longest_line = 64 * 1024;
    /// The most bytes read from one file: a pipe has no size to be refused by beforehand and may never end
    /// (`yes`), so reading stops there, and a file larger than that is refused before it is read.
    static constexpr qint64 most_bytes = 256 * 1024 * 1024;
    /// The most points taken from one file, a pipe's included: as many as the sketchpad shows and edits
    /// at a usable pace, and far more than a hand-made sketch holds.
    static constexpr qint64 most_points = 4 * 1024 * 1024;

    /// What a read gives: every point of the file, or none and the reason, whose message names the file,
    /// and the line when one is at fault.
    struct Result : Outcome
    {
        std::vector<QPointF> points; ///< world coordinates, in file order; empty when refused
        int bad_line = 0;            ///< 1-based number of the first bad line; 0 when no single line is at fault
    };

    /*!
      Reads \a path. A line holds two finite numbers (C locale, as strtod reads them) separated by blanks,
      or nothing but blanks and a comment. Refused: a file that cannot be opened, a line with one number, more
      than two, text, NaN or an infinity, a line longer than longest_line, a point that makes the width or
      the height of the points' box overflow a double (the line is named), and a file with no point at all
      (opening it would wipe the sketch for nothing), and a file of more than most_bytes bytes or
      most_points points. The message names \a path as given.

      A pipe or a named pipe is read to its end, as long as its writer takes, or until it has given
      most_bytes bytes or most_points points, when it is refused as a file that large is: an endless writer
      costs a bounded time and memory. Opening never waits for a writer, and a named pipe that has none
      reads as empty, so it is refused for holding no point.
    */
    static Result read(const QString& path);
    /// read() of a file named by its bytes as the system has them (a command-line argument): a name that is
    /// not valid UTF-8 has no QString that gives its bytes back. Messages show the name decoded.
    static Result read_local(const QByteArray& local_name);
    /// Reads from \a device, already open, in blocks, until a read gives nothing or a bound of read() is
    /// passed; \a name stands for the file in messages.
    static Result read(QIODevice& device, const QString& name);

    /*!
      Writes \a points to \a path with a comment line first, replacing the file only once all is written:
      a full disk or a file-size limit fails with the system's reason and leaves the old file byte for
      byte, and a target that exists and is not a regular file (a named pipe, a device, a socket) is
      refused and left alone. A failure's reason names the file.
      Coordinates are written with 17 significant digits, so reading the file back gives the same doubles.
    */
    static Outcome write(const QString& path, const std::vector<QPointF>& points);

private:
    static Result read_named(const QByteArray& local_name, const QString& shown);
};

} // namespace zarn_demo

#endif
