// SPDX-License-Identifier: LGPL-3.0-or-later
// Fuzz target: the help window's history-file reader on any bytes. It must not crash, trip a sanitizer or
// hold more heap than a few times the file's size, and it must read the same list whether the bytes come
// from memory or trickle in from a sequential device, as from a pipe.
#include "Qt_help_history_p.h"

#include "allocation_bound.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A pipe: sequential, unbuffered, delivering at most a few bytes a read.
class Trickle_device : public QIODevice
{
public:
    explicit Trickle_device(const QByteArray& bytes) : bytes_(bytes) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* to, qint64 max) override
    {
        const qint64 n = std::min<qint64>({max, 7, bytes_.size() - at_});
        std::memcpy(to, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray bytes_;
    qint64 at_ = 0;
};

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "help history reader: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt's first use of a QBuffer and of QString allocates for good; that is not the reader's.
    ZARN::internal::read_help_history(QByteArray("\0\0\0\1\0\0\0\2\0a", 10));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Three readings of the input are held at once, each at most its size in UTF-16 plus the list.
    const zarn_fuzz::Allocation_bound bound(size, 8, 256 * 1024);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const QStringList kept = ZARN::internal::read_help_history(bytes, 20);
    require(kept.size() <= 20, "more entries than asked for");

    Trickle_device pipe(bytes);
    require(ZARN::internal::read_help_history(pipe, 20) == kept, "a pipe gives another list than memory");

    const QStringList last = ZARN::internal::read_help_history(bytes, 1);
    require(last == kept.mid(kept.size() - qMin<qsizetype>(kept.size(), 1)), "keeping 1 is not the last of 20");
    return 0;
}
