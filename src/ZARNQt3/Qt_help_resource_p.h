// SPDX-License-Identifier: LGPL-3.0-or-later
// What the help window reads for a page, an image or a style sheet: regular files only, of a bounded size,
// resolved in the help directory. Private to the library.
#ifndef ZARN_QT_HELP_RESOURCE_P_H
#define ZARN_QT_HELP_RESOURCE_P_H

#include <QByteArray>
#include <QString>

class QTextDocument;
class QUrl;

namespace ZARN {
namespace internal {

/// The largest page, image or style sheet the help window reads, in bytes. Help pages and their images
/// are a few kilobytes to a few megabytes; the bound keeps a hostile or mistaken name (a disk image, a
/// sparse file) from taking memory without end, and is far above any help file.
constexpr qint64 help_file_limit = 64 * 1024 * 1024;

/// The deepest nesting of tables the help window lays out. Qt's layout of a table lays out its cells
/// twice, so each level doubles the time: 12 levels take about 0.1 s, 16 more than a second, 22 a minute.
constexpr int help_table_depth_limit = 12;

/// A file's bytes, or why it was not read.
struct Help_file
{
    QByteArray bytes; ///< the whole file; empty when refused
    QString error;    ///< the reason, empty when read
};

/*!
  The local file that \a name stands for: a name without scheme or with "file:" is a path, a relative one
  taken in \a dir and nowhere else (not in the working directory); "qrc:" names a Qt resource. Empty for
  any other scheme and for an empty name.
*/
QString help_file_path(const QUrl& name, const QString& dir);

/*!
  Reads the file \a path if it is a regular file (a symbolic link to one counts) of at most \a limit
  bytes. Refused, with the reason: a missing or unreadable file, a directory, a named pipe, a socket, a
  device, and a file over the limit. Never waits: a named pipe is opened without waiting for a writer and
  then refused.
*/
Help_file read_help_file(const QString& path, qint64 limit = help_file_limit);

/// The deepest nesting of tables in \a doc: 0 without tables, 1 for a table with none inside. Reads the
/// document's structure only; nothing is laid out.
int table_depth(const QTextDocument& doc);

} // namespace internal
} // namespace ZARN

#endif
