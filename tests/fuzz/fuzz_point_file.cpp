// SPDX-License-Identifier: LGPL-3.0-or-later
// Fuzz target: the demo's point-file reader on any bytes. It must not crash, trip a sanitizer or hold more
// heap than a fixed multiple of the file's size, and its result must be whole: ok, every point finite and no
// error, or not ok, no point, an error and a bad line within the file.
#include "Point_file.h"

#include "allocation_bound.h"

#include <QBuffer>
#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "point file reader: %s\n", what);
        std::abort();
    }
}

zarn_demo::Point_file::Result read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return zarn_demo::Point_file::read(buffer, QStringLiteral("fuzz.txt"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt's first number conversion and message formatting allocate for good; that is not the reader's.
    read(QByteArray("1 2\n"));
    read(QByteArray("x\n"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shortest point line, "1 1\n", is 4 bytes and becomes a 16-byte QPointF; the vector's growth
    // doubles that and holds old and new storage at once while it moves.
    const zarn_fuzz::Allocation_bound bound(size, 16, 256 * 1024);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const zarn_demo::Point_file::Result r = read(bytes);

    if (r.ok) {
        require(r.error.isEmpty(), "accepted a file but gives a reason");
        require(!r.points.empty(), "accepted a file with no point");
        require(r.bad_line == 0, "accepted a file but names a bad line");
        for (const QPointF& p : r.points)
            require(std::isfinite(p.x()) && std::isfinite(p.y()), "accepted a coordinate that is not finite");
    } else {
        require(!r.error.isEmpty(), "refused a file without a reason");
        require(r.points.empty(), "refused a file but kept points");
        require(r.bad_line >= 0 && r.bad_line <= bytes.count('\n') + 1, "names a line the file does not have");
    }
    return 0;
}
