// SPDX-License-Identifier: LGPL-3.0-or-later
// The reader of the help window's history file: one string list in the stream format of Qt 3's QDataStream.
// Private to the library; a test seam (ZARN_AUTOTEST_EXPORT), so that the tests call it on their own bytes.
#ifndef ZARN_QT_HELP_HISTORY_P_H
#define ZARN_QT_HELP_HISTORY_P_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QStringList>

class QByteArray;
class QIODevice;

namespace ZARN {
namespace internal {

/// The most entries read from a history file. The window keeps 20; a history a person made is a few
/// hundred entries at most, and reading this many takes a few milliseconds.
constexpr quint32 help_history_entry_limit = 65536;

/*!
  Reads a string list as Qt 3 wrote it (stream version Qt_3_3, big-endian): a 32-bit entry count, then
  each entry as a 32-bit byte length (0xFFFFFFFF for a null string) and that many bytes of UTF-16 code
  units, high byte first. Returns the last \a keep_last entries in file order, none if \a keep_last < 1.

  The bytes are outside input. Reading starts at the device's position and stops at the first entry that
  cannot be sound: a length that is odd or runs past the bytes left, or a file that ends early. What was
  read before it is kept; bytes after the declared count are ignored. An entry is a page path, so one
  longer than 4096 characters is dropped, its bytes passed over without being kept, and reading goes on.
  Nothing is reserved from a declared count before the bytes are there, and no entry takes more than
  8 KiB, so memory stays within the file's size plus the result. A sequential device is read as far as it
  delivers. At most help_history_entry_limit entries are read, so that a file of millions of empty entries
  (a sparse file costs no disk) takes milliseconds; the result is then the last of those read.
*/
ZARN_AUTOTEST_EXPORT QStringList read_help_history(QIODevice& in, int keep_last = 20);

/// The same on bytes in memory, for callers that hold the whole file (a fuzz target).
ZARN_AUTOTEST_EXPORT QStringList read_help_history(const QByteArray& bytes, int keep_last = 20);

} // namespace internal
} // namespace ZARN

#endif
