// SPDX-License-Identifier: LGPL-3.0-or-later
// A cap on the test process's address space, for tests of readers of outside input: a reader that believes
// a declared size, or reads a device without end, fails at once instead of taking the machine's memory.
#ifndef ZARN_TEST_ADDRESS_SPACE_CAP_H
#define ZARN_TEST_ADDRESS_SPACE_CAP_H

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/resource.h>

namespace zarn_test {

// Caps the process's address space at what it maps now plus 256 MiB, for one test function. A reader that
// believes a declared count or length asks for gigabytes and gets std::bad_alloc, which fails the test
// whether or not the bytes would have been there to fill it.
class AddressSpaceCap
{
public:
    AddressSpaceCap()
    {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit capped = saved_;
        capped.rlim_cur = mapped() + (rlim_t(256) << 20);
        if (saved_.rlim_cur == RLIM_INFINITY || capped.rlim_cur < saved_.rlim_cur)
            setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    static rlim_t mapped()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("VmSize:"))
                    return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) << 10;
            }
        }
        return rlim_t(4) << 30;
    }
    rlimit saved_;
};

} // namespace zarn_test

#endif
