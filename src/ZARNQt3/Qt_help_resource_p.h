// SPDX-License-Identifier: LGPL-3.0-or-later
// What the help window reads for a page, an image or a style sheet: regular files only, of a bounded size,
// resolved in the help directory. Private to the library.
#ifndef ZARN_QT_HELP_RESOURCE_P_H
#define ZARN_QT_HELP_RESOURCE_P_H

#include <QByteArray>
#include <QString>
#include <QStringView>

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

/// What laying out a page may cost, measured on its text before Qt parses it. Each bound holds the time
/// of its kind of page to about a second on a slow machine; an ordinary page is far inside them all.
/// Qt's parser walks up to the root for each element, so nesting costs the sum of every element's depth
/// (40,000 nested spans: 8e8, half a minute; lists are the dearest, 8e6 take 0.35 s).
constexpr qint64 help_nesting_limit = 8'000'000;
/// Table cells, each counted twice for every table around its own: 32,768 cells of flat tables, or eight
/// tables nested 12 deep, lay out in about a second.
constexpr qint64 help_table_cell_limit = 32'768;
/// Paragraphs, list items, cells, line breaks and lines of preformatted text: 100,000 of them take about
/// 1.3 s and 150 MB (8 MiB of <br> would take 1.8 GB).
constexpr qint64 help_block_limit = 100'000;
/// Characters of text: 8 Mi characters take about a second and 330 MB.
constexpr qint64 help_text_limit = 8 * 1024 * 1024;
/// Runs of text that cannot be broken into lines (no space, no ideograph) cost the square of their
/// length, since the layout looks for a break again at each line: the runs of a page may cost what 256
/// runs of 4,096 characters do (about a second), so the longest may have 65,536 characters.
constexpr qint64 help_run_cost_limit = qint64(256) * 4096 * 4096;

/// The decoded bytes the images of one page may hold together: two pictures of 5600 by 5600 pixels. An
/// image beyond what is left shows as broken.
constexpr qint64 help_page_image_limit = qint64(256) * 1024 * 1024;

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

/// The bytes a "data:" URL holds, base64 or percent-encoded; the reason when \a url is none.
Help_file data_url_bytes(const QUrl& url);

/// What a page costs to lay out, by the measures bounded above.
struct Help_page_cost
{
    qint64 nesting = 0;  ///< the sum of every element's depth and of the steps end tags walk up
    int table_depth = 0; ///< the deepest nesting of tables: 0 without tables, 1 for a table with none inside
    qint64 table_cells = 0; ///< cells, each doubled for every table around its own
    qint64 blocks = 0;      ///< paragraphs, items, cells, line breaks and preformatted lines
    qint64 characters = 0;  ///< of text, outside the markup
    qint64 longest_run = 0; ///< the longest run of text without a break
    qint64 run_cost = 0;    ///< the sum of the squares of the runs' lengths
};

/*!
  Measures \a text, HTML if \a html and plain text (Markdown) otherwise, in one pass without parsing it
  into a document: elements are counted as Qt's parser nests them, closing the paragraphs, items and cells
  that a new one ends, and the content of comments, style sheets and scripts is passed over. The pass
  stops once a bound is passed, so its own time is bounded too; the cost is then a part of the page's,
  already over a bound.
*/
Help_page_cost measure_help_page(QStringView text, bool html);

/// Why a page of \a cost is not shown, naming the bound it is over; empty when it is within them all.
QString help_page_refusal(const Help_page_cost& cost);

/// Why \a text is no page: empty for text, the reason for a binary file (one that holds control
/// characters other than tab, line and page breaks and carriage returns, as NUL bytes, a PNG's header).
QString binary_refusal(QStringView text);

/// The first \a length characters of \a name, and an ellipsis if it is longer: a name in a message or a
/// page, whose layout would take seconds for a name of 400,000 characters.
QString quoted_name(const QString& name, qsizetype length = 200);

} // namespace internal
} // namespace ZARN

#endif
