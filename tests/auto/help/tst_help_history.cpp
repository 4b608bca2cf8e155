// SPDX-License-Identifier: LGPL-3.0-or-later
// The help history reader on files that Qt's own stream wrote at the Qt 3 version, and on hostile ones:
// a reader that trusts a declared count or length either crashes, reserves gigabytes, or loses the entries
// it had already read soundly.
#include "Qt_help_history_p.h"

#include "address_space_cap.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using ZARN::internal::read_help_history;

namespace {

// The reference writer: what the help window of a Qt 3 program left behind.
QByteArray qt3Stream(const QStringList& entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_3_3);
    out << entries;
    return bytes;
}

QByteArray u32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

// One entry as raw bytes: a declared length, then whatever payload follows it.
QByteArray entry(quint32 declaredLength, const QByteArray& payload)
{
    return u32(declaredLength) + payload;
}

QByteArray entry(const QString& s)
{
    return qt3Stream({s}).mid(4);
}

// Code units high byte first, without a length: the payload of an entry whose length field lies.
QByteArray utf16be(const QString& s)
{
    return entry(s).mid(4);
}

QStringList pages(int first, int last)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("page%1.html").arg(i);
    return list;
}

// Null and empty compare equal as QStrings; a history must keep them apart as the file did.
QList<bool> nullness(const QStringList& list)
{
    QList<bool> nulls;
    for (const QString& s : list)
        nulls << s.isNull();
    return nulls;
}

// What the entries returned cost the file at the least: their bytes and length fields, after the count.
qint64 bytesAccountedFor(const QStringList& list)
{
    qint64 n = 4;
    for (const QString& s : list)
        n += 4 + 2 * qint64(s.size());
    return n;
}

// A pipe-like device that hands out at most three bytes a read, and cannot tell its size.
class Trickle : public QIODevice
{
public:
    explicit Trickle(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>({maxSize, 3, bytes_.size() - at_});
        std::copy_n(bytes_.constData() + at_, n, data);
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

} // namespace

class tst_Help_history : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void readsWhatQtStreamWrote_data();
    void readsWhatQtStreamWrote();
    void everyDeviceKindReadsTheSame_data();
    void everyDeviceKindReadsTheSame();
    void hostileBytesKeepWhatWasSound_data();
    void hostileBytesKeepWhatWasSound();
    void everyCutOfAFileKeepsItsWholeEntries();
    void gigabyteEntryOfASparseFileIsPassedOver();
    void entriesBeyondTheLimitAreNotRead();
    void randomBytesStayWithinTheirSize_data();
    void randomBytesStayWithinTheirSize();
    void unreadableDeviceGivesNothing();
};

void tst_Help_history::readsWhatQtStreamWrote_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("keepLast");
    QTest::addColumn<QStringList>("expected");

    const QString nonAscii = QString::fromUtf8("Hilfe/\u00dcbersicht \u5e2e\u52a9 \U0001F4D6.html");
    QTest::newRow("no entries") << QStringList() << 20 << QStringList();
    QTest::newRow("one entry") << pages(1, 1) << 20 << pages(1, 1);
    QTest::newRow("20 entries stay whole") << pages(1, 20) << 20 << pages(1, 20);
    QTest::newRow("25 entries keep 6 to 25") << pages(1, 25) << 20 << pages(6, 25);
    QTest::newRow("21 entries drop the first") << pages(1, 21) << 20 << pages(2, 21);
    QTest::newRow("keep 3 of 5") << pages(1, 5) << 3 << pages(3, 5);
    QTest::newRow("keep 0") << pages(1, 5) << 0 << QStringList();
    QTest::newRow("keep negative") << pages(1, 5) << -4 << QStringList();
    QTest::newRow("null and empty entries")
        << QStringList({QString(), QStringLiteral(""), QStringLiteral("a.html"), QString()}) << 20
        << QStringList({QString(), QStringLiteral(""), QStringLiteral("a.html"), QString()});
    QTest::newRow("non-ASCII and a surrogate pair") << QStringList({nonAscii}) << 20 << QStringList({nonAscii});
}

void tst_Help_history::readsWhatQtStreamWrote()
{
    QFETCH(QStringList, written);
    QFETCH(int, keepLast);
    QFETCH(QStringList, expected);

    const QStringList read = read_help_history(qt3Stream(written), keepLast);
    QCOMPARE(read, expected);
    QCOMPARE(nullness(read), nullness(expected));
}

void tst_Help_history::everyDeviceKindReadsTheSame_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("expected");

    // An entry is a path: up to 4096 characters it is kept, beyond it is dropped and reading goes on.
    const QString longest(4096, QChar(0x263A));
    const QStringList longEntries({QStringLiteral("short.html"), QString(100000, QChar(0x263A)), longest,
                                   longest + QLatin1Char('x'), QStringLiteral("after.html")});
    const QStringList keptOfThem({QStringLiteral("short.html"), longest, QStringLiteral("after.html")});
    for (const char* device : {"buffer", "file", "trickle"}) {
        QTest::addRow("%s, 25 pages", device) << QString::fromLatin1(device) << pages(1, 25) << pages(6, 25);
        QTest::addRow("%s, entries longer than a path", device)
            << QString::fromLatin1(device) << longEntries << keptOfThem;
    }
}

void tst_Help_history::everyDeviceKindReadsTheSame()
{
    QFETCH(QString, device);
    QFETCH(QStringList, written);
    QFETCH(QStringList, expected);
    const QByteArray bytes = qt3Stream(written);

    QStringList read;
    if (device == QLatin1String("buffer")) {
        QBuffer buffer;
        buffer.setData(bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        read = read_help_history(buffer);
    } else if (device == QLatin1String("file")) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral(".history")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        read = read_help_history(file);
    } else {
        Trickle trickle(bytes);
        read = read_help_history(trickle);
    }
    QCOMPARE(read.size(), expected.size());
    QCOMPARE(read, expected);
}

void tst_Help_history::hostileBytesKeepWhatWasSound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QByteArray a = entry(QStringLiteral("a.html"));
    const QByteArray b = entry(QStringLiteral("b.html"));
    const QByteArray c = entry(QStringLiteral("c.html"));
    const QStringList abc({QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c.html")});

    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("count cut short") << u32(1).left(3) << QStringList();
    QTest::newRow("largest count, nothing after it") << u32(0xFFFFFFFFu) << QStringList();
    QTest::newRow("largest count, three entries") << u32(0xFFFFFFFFu) + a + b + c << abc;
    QTest::newRow("count 2^31, three entries") << u32(0x80000000u) + a + b + c << abc;
    QTest::newRow("count smaller than the entries") << u32(2) + a + b + c << abc.mid(0, 2);
    QTest::newRow("length field cut short") << u32(4) + a + b + c + u32(8).left(2) << abc;
    QTest::newRow("truncated entry") << u32(4) + a + b + c + entry(20, utf16be(QStringLiteral("d.h"))) << abc;
    QTest::newRow("odd byte length") << u32(4) + a + entry(3, QByteArray("\0x\0", 3)) + b << abc.mid(0, 1);
    QTest::newRow("odd length 0xFFFFFFFD") << u32(2) + a + u32(0xFFFFFFFDu) + b << abc.mid(0, 1);
    QTest::newRow("length just past the end")
        << u32(2) + a + entry(14, utf16be(QStringLiteral("b.html"))) << abc.mid(0, 1);
    QTest::newRow("length 0xFFFFFFFE past the end") << u32(2) + a + u32(0xFFFFFFFEu) + b << abc.mid(0, 1);
    QTest::newRow("length 2^31 past the end") << u32(2) + a + u32(0x80000000u) + b << abc.mid(0, 1);

    // The window of 20 slides over what was sound: 24 whole entries and a cut 25th keep entries 5 to 24.
    QByteArray slid = qt3Stream(pages(1, 25));
    slid.chop(3);
    QTest::newRow("25 entries, the last cut") << slid << pages(5, 24);
}

void tst_Help_history::hostileBytesKeepWhatWasSound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    zarn_test::AddressSpaceCap cap;

    const QStringList read = read_help_history(bytes);
    QCOMPARE(read, expected);
    QVERIFY2(bytesAccountedFor(read) <= std::max<qint64>(4, bytes.size()),
             qPrintable(QStringLiteral("%1 bytes returned from %2").arg(bytesAccountedFor(read)).arg(bytes.size())));

    Trickle trickle(bytes); // the same bytes from a device that cannot say how many are left
    QCOMPARE(read_help_history(trickle), expected);
}

// A sparse file declares an entry of 1 GiB whose bytes are all there, as a hole: no path is that long, so
// the entry is dropped without being held, and the entry after it is read.
void tst_Help_history::gigabyteEntryOfASparseFileIsPassedOver()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral(".history")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    constexpr quint32 gigabyte = 1u << 30;
    QVERIFY(file.write(u32(3) + entry(QStringLiteral("a.html")) + u32(gigabyte)) > 0);
    QVERIFY(file.seek(file.pos() + gigabyte));
    QVERIFY(file.write(entry(QStringLiteral("b.html"))) > 0);
    file.close();

    QVERIFY(file.open(QIODevice::ReadOnly));
    zarn_test::AddressSpaceCap cap;
    QCOMPARE(read_help_history(file), QStringList({"a.html", "b.html"}));
}

// A sparse file declares 0xFFFFFFFE entries and holds a gigabyte of zeros after a few real ones: each
// four zero bytes are an empty entry, hundreds of millions of them. Reading ends at the entry limit, with
// the last entries read before it, and the bytes after the limit are never reached.
void tst_Help_history::entriesBeyondTheLimitAreNotRead()
{
    using ZARN::internal::help_history_entry_limit;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral(".history")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Entry 1, then empty ones up to the limit's last, which is a page again, then one more page.
    QVERIFY(file.write(u32(0xFFFFFFFEu) + entry(QStringLiteral("first.html"))) > 0);
    const qint64 lastRead = file.pos() + 4 * qint64(help_history_entry_limit - 2);
    QVERIFY(file.seek(lastRead));
    QVERIFY(file.write(entry(QStringLiteral("last-read.html")) + entry(QStringLiteral("beyond.html"))) > 0);
    const qint64 end = file.pos();
    QVERIFY(file.resize(end + (qint64(1) << 30)));
    file.close();

    QVERIFY(file.open(QIODevice::ReadOnly));
    zarn_test::AddressSpaceCap cap;
    QStringList expected(19, QStringLiteral(""));
    expected << QStringLiteral("last-read.html");
    QCOMPARE(read_help_history(file), expected);
    QCOMPARE(file.pos(), end - entry(QStringLiteral("beyond.html")).size());
}

// Cutting a sound file at each byte keeps exactly the entries that lie wholly before the cut.
void tst_Help_history::everyCutOfAFileKeepsItsWholeEntries()
{
    const QStringList written = QStringList({QString(), QStringLiteral("")}) + pages(1, 23);
    const QByteArray whole = qt3Stream(written);
    QList<qsizetype> entryEnds; // the byte after each entry
    qsizetype at = 4;
    for (const QString& s : written) {
        at += 4 + (s.isNull() ? 0 : 2 * s.size());
        entryEnds << at;
    }
    QCOMPARE(entryEnds.last(), whole.size());

    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const qsizetype wholeEntries =
            std::count_if(entryEnds.cbegin(), entryEnds.cend(), [cut](qsizetype end) { return end <= cut; });
        const QStringList expected =
            written.mid(std::max<qsizetype>(0, wholeEntries - 20), std::min<qsizetype>(wholeEntries, 20));
        const QStringList read = read_help_history(whole.left(cut));
        if (read != expected || nullness(read) != nullness(expected))
            QFAIL(qPrintable(QStringLiteral("cut at byte %1 of %2: read %3 entries, first \"%4\", expected %5")
                                 .arg(cut)
                                 .arg(whole.size())
                                 .arg(read.size())
                                 .arg(read.value(0), QString::number(expected.size()))));
    }
}

void tst_Help_history::randomBytesStayWithinTheirSize_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Fixed seeds, so that a failure names bytes that can be made again.
    QRandomGenerator random(0x5eed1e55u);
    for (int size : {1, 4, 7, 64, 1000, 65536, 1 << 20}) {
        QByteArray bytes(size, Qt::Uninitialized);
        std::generate(bytes.begin(), bytes.end(), [&random] { return char(random.bounded(256)); });
        QTest::addRow("%d random bytes", size) << bytes;
    }
    // Random bytes rarely get past the first length field. Flipped bytes in a sound file reach the entries.
    const QByteArray sound = qt3Stream(pages(1, 40));
    for (int flips : {1, 2, 5, 20}) {
        for (int round = 0; round < 8; ++round) {
            QByteArray bytes = sound;
            for (int i = 0; i < flips; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            QTest::addRow("%d flipped bytes, round %d", flips, round) << bytes;
        }
    }
}

void tst_Help_history::randomBytesStayWithinTheirSize()
{
    QFETCH(QByteArray, bytes);
    zarn_test::AddressSpaceCap cap;

    const QStringList read = read_help_history(bytes);
    QVERIFY2(read.size() <= 20, qPrintable(QString::number(read.size())));
    QVERIFY2(bytesAccountedFor(read) <= std::max<qint64>(4, bytes.size()),
             qPrintable(QStringLiteral("%1 bytes returned from %2").arg(bytesAccountedFor(read)).arg(bytes.size())));

    // Where Qt's own reader finds the bytes sound, both agree on what they hold.
    // Qt's reader reserves the declared count, so it may only see counts the bytes could hold.
    quint32 count = 0;
    QDataStream(bytes) >> count;
    if (bytes.size() >= 4 && qint64(count) <= (bytes.size() - 4) / 4) {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_3_3);
        QStringList qtRead;
        in >> qtRead;
        if (in.status() == QDataStream::Ok)
            QCOMPARE(read, qtRead.mid(std::max<qsizetype>(0, qtRead.size() - 20)));
    }
}

void tst_Help_history::unreadableDeviceGivesNothing()
{
    QBuffer closed;
    closed.setData(qt3Stream(pages(1, 3)));
    QCOMPARE(read_help_history(closed), QStringList());

    QFile missing(QTemporaryDir().filePath(QStringLiteral(".history")));
    QVERIFY(!missing.open(QIODevice::ReadOnly)); // the window does not test whether opening worked
    QCOMPARE(read_help_history(missing), QStringList());
}

QTEST_GUILESS_MAIN(tst_Help_history)
#include "tst_help_history.moc"
