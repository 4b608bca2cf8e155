// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_history_p.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

namespace ZARN {
namespace internal {

namespace {

constexpr quint32 null_string_length = 0xFFFFFFFFu;
// An entry is a page path, and no path is longer than this many characters (PATH_MAX bytes). So a
// declared length costs at most this much memory before its bytes are there, on any device.
constexpr quint32 longest_entry_bytes = 2 * 4096;

bool read_exactly(QIODevice& in, char* to, qint64 n)
{
    while (n > 0) {
        const qint64 got = in.read(to, n);
        if (got <= 0)
            return false;
        to += got;
        n -= got;
    }
    return true;
}

bool read_u32(QIODevice& in, quint32& value)
{
    uchar b[4];
    if (!read_exactly(in, reinterpret_cast<char*>(b), 4))
        return false;
    value = quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
    return true;
}

// Passes over \a n bytes without keeping them; false when the device ends first.
bool skip_exactly(QIODevice& in, qint64 n)
{
    if (!in.isSequential())
        return in.seek(in.pos() + n);
    char chunk[4096];
    while (n > 0) {
        const qint64 got = in.read(chunk, qMin<qint64>(n, sizeof chunk));
        if (got <= 0)
            return false;
        n -= got;
    }
    return true;
}

enum class Entry {
    sound,    // in \a s
    too_long, // longer than a path can be: passed over, reading goes on
    bad       // cannot be sound: reading stops, and \a s is to be dropped
};

Entry read_string(QIODevice& in, QString& s)
{
    quint32 length = 0;
    if (!read_u32(in, length))
        return Entry::bad;
    if (length == null_string_length) {
        s = QString();
        return Entry::sound;
    }
    if (length % 2 != 0)
        return Entry::bad;
    const bool random_access = !in.isSequential();
    if (random_access && qint64(length) > in.size() - in.pos())
        return Entry::bad;
    if (length > longest_entry_bytes)
        return skip_exactly(in, length) ? Entry::too_long : Entry::bad;

    s = QStringLiteral("");
    s.resize(length / 2);
    if (!read_exactly(in, reinterpret_cast<char*>(s.data()), length))
        return Entry::bad;
    // The code units arrived high byte first; turn them round in place, two bytes each.
    char16_t* units = reinterpret_cast<char16_t*>(s.data());
    const uchar* bytes = reinterpret_cast<const uchar*>(units);
    for (qsizetype i = 0; i < s.size(); ++i)
        units[i] = char16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return Entry::sound;
}

} // namespace

QStringList read_help_history(QIODevice& in, int keep_last)
{
    QStringList kept;
    if (keep_last < 1 || !in.isReadable())
        return kept;
    quint32 count = 0;
    if (!read_u32(in, count))
        return kept;
    // Every entry takes at least four bytes, so the count bounds nothing but the loop; the bytes or the
    // entry limit end it.
    for (quint32 i = 0; i < qMin(count, help_history_entry_limit); ++i) {
        QString entry;
        const Entry read = read_string(in, entry);
        if (read == Entry::bad)
            break;
        if (read == Entry::too_long)
            continue;
        kept.append(entry);
        if (kept.size() > keep_last)
            kept.removeFirst();
    }
    return kept;
}

QStringList read_help_history(const QByteArray& bytes, int keep_last)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read_help_history(buffer, keep_last);
}

} // namespace internal
} // namespace ZARN
