// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Qt_help_history.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

namespace ZARN {
namespace internal {

namespace {

constexpr quint32 null_string_length = 0xFFFFFFFFu;
// A sequential device cannot say how much it still holds; its entries grow by this many bytes at a time,
// so a declared length costs memory only as its bytes arrive. Even, like every sound length.
constexpr qint64 sequential_chunk = 64 * 1024;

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

// One entry; false where it cannot be sound, and then \a s is to be dropped.
bool read_string(QIODevice& in, QString& s)
{
    quint32 length = 0;
    if (!read_u32(in, length))
        return false;
    if (length == null_string_length) {
        s = QString();
        return true;
    }
    if (length % 2 != 0)
        return false;
    const bool random_access = !in.isSequential();
    if (random_access && qint64(length) > in.size() - in.pos())
        return false;

    s = QStringLiteral("");
    for (qint64 done = 0; done < length;) {
        const qint64 step = random_access ? length - done : qMin<qint64>(length - done, sequential_chunk);
        s.resize((done + step) / 2);
        if (!read_exactly(in, reinterpret_cast<char*>(s.data()) + done, step))
            return false;
        done += step;
    }
    // The code units arrived high byte first; turn them round in place, two bytes each.
    char16_t* units = reinterpret_cast<char16_t*>(s.data());
    const uchar* bytes = reinterpret_cast<const uchar*>(units);
    for (qsizetype i = 0; i < s.size(); ++i)
        units[i] = char16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return true;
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
    // Every entry takes at least four bytes, so the count bounds nothing but the loop; the bytes end it.
    for (quint32 i = 0; i < count; ++i) {
        QString entry;
        if (!read_string(in, entry))
            break;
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
