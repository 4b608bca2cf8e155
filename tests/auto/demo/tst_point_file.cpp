// SPDX-License-Identifier: LGPL-3.0-or-later
// The sketchpad's point files: what the reader accepts and refuses, the message of a refusal, the scene
// keeping its points on every refusal, pipes and named pipes, endless ones bounded, and files the writer
// makes read back exactly, never replacing a special file and keeping the old file on a full or failing disk.
#include "Point_file.h"
#include "Sketch_scene.h"

#include "address_space_cap.h"
#include "pipes_and_limits.h"
#include "sync_failure.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using zarn_demo::Outcome;
using zarn_demo::Point_file;
using zarn_demo::Sketch_scene;

namespace {

// A pipe whose writer repeats one line, for ever or a given number of times, as `yes` does: sequential,
// counting the reads it is asked for.
class Repeating_pipe : public QIODevice
{
public:
    // Turns times into bytes: "1 2\n" three times is 12, and a negative count becomes -1. The
    // member line is initialised before left, so its size is read through this->line; the
    // parameter has already been moved from.
    Repeating_pipe(QByteArray line, qint64 times) : line(std::move(line)), left(times < 0 ? -1 : times * this->line.size())
    {
        // Unbuffered, so that QIODevice does not read ahead on its own and the two counters show
        // what the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // As with a real pipe, there is no position to seek to and no size known in advance, so a
    // reader has to go on until the data ends.
    bool isSequential() const override { return true; }

    qint64 reads = 0;     ///< readData() calls
    qint64 delivered = 0; ///< bytes given

protected:
    // Fills the whole request unless the finite pipe has less left. When left is 0, max becomes 0
    // as well and nothing more is given, which is the end of the pipe.
    qint64 readData(char* data, qint64 max) override
    {
        ++reads;
        if (left >= 0)
            max = std::min(max, left);
        // The place within the line follows from the bytes already given, so a line goes on across
        // two calls: after 6 bytes of "1 2\n" the next is line[6 % 4], the '2'. delivered
        // therefore grows only after the loop.
        for (qint64 i = 0; i < max; ++i)
            data[i] = line[(delivered + i) % line.size()];
        delivered += max;
        if (left >= 0)
            left -= max;
        return max;
    }
    // QIODevice demands an override; the device is opened for reading alone, so each write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray line;
    qint64 left; ///< bytes the writer still writes; -1 for ever
};

} // namespace

class tst_Point_file : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine_data();
    void readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine();
    void missingFileIsRefusedByName();
    void deviceWithoutLineEndsIsRefusedAtItsFirstLine();
    void pipesAreReadToTheirEnd_data();
    void pipesAreReadToTheirEnd();
    void endlessPipesAreBoundedInBlocks_data();
    void endlessPipesAreBoundedInBlocks();
    void nameThatIsNotUtf8Opens();
    void writtenFileReadsBackTheSameDoubles();
    void writerRefusesSpecialTargets_data();
    void writerRefusesSpecialTargets();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();

private:
    // Each call gets a file of its own from the counter. A failure ends the run through qFatal,
    // since QVERIFY returns without a value and cannot stand in a function that gives back a
    // QString.
    QString write_file(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("points-%1.txt").arg(++files));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QTemporaryDir dir;
    // Shared by write_file() and the named pipes, which differ in their prefix.
    int files = 0;
};

// The huge files: valid lines by the hundred thousand, alone or with one bad line at the very end.
static QByteArray many_lines(int n)
{
    QByteArray content;
    // 16 bytes is the longest line at 200000 lines: "99999.5 -199999" and its newline.
    content.reserve(n * 16);
    // QByteArray::number() writes six significant digits by default. Up to 200000 lines the first
    // column ends at 99999.5, which just fits; from 100000.5 on the halves would be rounded and
    // the expected last point would no longer hold.
    for (int i = 0; i < n; ++i)
        content += QByteArray::number(i * 0.5) + ' ' + QByteArray::number(-i) + '\n';
    return content;
}

// An accepted row gives the number of points and the last one. A refused row has -1 points and the
// line to be named, counted from 1 with comments and blank lines included, or 0 when the file as a
// whole is at fault.
void tst_Point_file::readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("points");   // -1: refused
    QTest::addColumn<int>("badLine");  // 0: no line at fault
    QTest::addColumn<QPointF>("last"); // the last point of an accepted file

    QTest::newRow("two points") << QByteArray("1 2\n3.5 -4e2\n") << 2 << 0 << QPointF(3.5, -400);
    QTest::newRow("# comments, blank lines")
        << QByteArray("# header\n\n1 2 # a note\n   \n#\n-3 4\n") << 2 << 0 << QPointF(-3, 4);
    QTest::newRow("tabs, CRLF, no final newline") << QByteArray("\t1\t2 \r\n+5  .25") << 2 << 0 << QPointF(5, 0.25);
    QTest::newRow("huge file of valid lines") << many_lines(200000) << 200000 << 0 << QPointF(99999.5, -199999);

    QTest::newRow("missing number") << QByteArray("1 2\n3\n4 5\n") << -1 << 2 << QPointF();
    QTest::newRow("text") << QByteArray("1 2\nhello world\n") << -1 << 2 << QPointF();
    QTest::newRow("number then text") << QByteArray("1 y\n") << -1 << 1 << QPointF();
    QTest::newRow("number glued to text") << QByteArray("1 2\n3 4cm\n") << -1 << 2 << QPointF();
    QTest::newRow("comma between") << QByteArray("1,2\n") << -1 << 1 << QPointF();
    QTest::newRow("three numbers") << QByteArray("1 2 3\n") << -1 << 1 << QPointF();
    QTest::newRow("NaN") << QByteArray("1 2\n3 4\nnan 5\n") << -1 << 3 << QPointF();
    QTest::newRow("infinity") << QByteArray("-inf 1\n") << -1 << 1 << QPointF();
    QTest::newRow("overflow to infinity") << QByteArray("1 1e999\n") << -1 << 1 << QPointF();
    // Each number finite, but the box around them is not: no window can be fitted to it.
    QTest::newRow("width beyond a double") << QByteArray("1e308 0\n0 0\n-1e308 1\n") << -1 << 3 << QPointF();
    QTest::newRow("height beyond a double") << QByteArray("0 -1.5e308\n1 1e308\n") << -1 << 2 << QPointF();
    // Still below the largest double, about 1.797e308, so the check must not refuse large numbers
    // as such.
    QTest::newRow("largest width a double holds") << QByteArray("0 0\n1.7e308 -1\n") << 2 << 0 << QPointF(1.7e308, -1);
    QTest::newRow("first of two bad lines") << QByteArray("# ok\n1\n2 x\n") << -1 << 2 << QPointF();
    // The 100000 good lines before it must neither be returned nor upset the count of lines.
    QTest::newRow("bad line after a huge file") << many_lines(100000) + "oops\n" << -1 << 100001 << QPointF();
    QTest::newRow("empty file") << QByteArray() << -1 << 0 << QPointF();
    // '#', longest_line - 2 letters and the newline make exactly longest_line bytes, so the
    // newline counts towards the bound. The next row has one letter more and is refused.
    QTest::newRow("longest comment a line may hold") << "1 2\n#" + QByteArray(Point_file::longest_line - 2, 'c') +
            "\n3 4\n" << 2 << 0 << QPointF(3, 4);
    QTest::newRow("line one byte too long") << "1 2\n#" + QByteArray(Point_file::longest_line - 1, 'c') + "\n3 4\n"
                                            << -1 << 2 << QPointF();
    QTest::newRow("comments only") << QByteArray("# no points here\n\n") << -1 << 0 << QPointF();
}

void tst_Point_file::readerAcceptsWholeFilesAndRefusesAtTheFirstBadLine()
{
    QFETCH(QByteArray, content);
    QFETCH(int, points);
    QFETCH(int, badLine);
    QFETCH(QPointF, last);
    const QString path = write_file(content);

    const Point_file::Result r = Point_file::read(path);
    if (points >= 0) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.error.isEmpty());
        QCOMPARE(int(r.points.size()), points);
        QCOMPARE(r.points.back(), last);
    } else {
        QVERIFY(!r.ok);
        // Empty even where good lines came before the bad one: a file is taken whole or not at
        // all.
        QVERIFY(r.points.empty());
        QCOMPARE(r.bad_line, badLine);
        QVERIFY2(r.error.startsWith(path), qPrintable(r.error));
        // With badLine 0 there is no line to name, and the message is checked for the path alone.
        if (badLine)
            QVERIFY2(r.error.contains(QStringLiteral("line %1:").arg(badLine)), qPrintable(r.error));
    }

    // The scene takes an accepted file whole and keeps its own points on a refusal, without a change.
    Sketch_scene scene;
    scene.set_points(Sketch_scene::sample_points());
    // Made after set_points(), so that the signal of filling the scene is not counted.
    QSignalSpy changed(&scene, &Sketch_scene::changed);
    const Outcome loaded = scene.load(path);
    QCOMPARE(loaded.ok, r.ok);
    // The scene hands on the reader's message unaltered, so both paths must give the same text.
    QCOMPARE(loaded.error, r.error);
    if (points >= 0) {
        QCOMPARE(scene.points(), r.points);
        // One signal for the whole file, not one for each point: the huge file has 200000.
        QCOMPARE(changed.count(), 1);
    } else {
        QCOMPARE(scene.points(), Sketch_scene::sample_points());
        QCOMPARE(changed.count(), 0);
    }
}

void tst_Point_file::missingFileIsRefusedByName()
{
    Sketch_scene scene;
    scene.set_points(Sketch_scene::sample_points());
    const QString path = dir.filePath(QStringLiteral("no such file.txt"));
    const Outcome loaded = scene.load(path);
    QVERIFY(!loaded.ok);
    QVERIFY2(loaded.error.startsWith(path + QStringLiteral(": cannot be opened")), qPrintable(loaded.error));
    QCOMPARE(scene.points(), Sketch_scene::sample_points());
}

void tst_Point_file::deviceWithoutLineEndsIsRefusedAtItsFirstLine()
{
    zarn_test::AddressSpaceCap cap; // a reader that holds the line whole takes every byte it is given
    // The device gives zero bytes without end and never a newline, so neither the end of the file
    // nor the end of a line can stop the reader; the bound on a line's length has to.
    const Point_file::Result r = Point_file::read(QStringLiteral("/dev/zero"));
    QVERIFY(!r.ok);
    QCOMPARE(r.bad_line, 1);
    QVERIFY2(r.error.contains(QStringLiteral("longer than")), qPrintable(r.error));
}

void tst_Point_file::pipesAreReadToTheirEnd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("points"); // -1: refused for holding no point
    QTest::newRow("a pipe, written and closed, as <(command) gives it") << "pipe" << 3;
    QTest::newRow("a named pipe whose writer writes slowly") << "slow writer" << 3;
    QTest::newRow("a named pipe with no writer") << "no writer" << -1;
}

// In each case a helper thread holds or feeds the other side while this thread reads. The flags
// are atomic because both threads use them.
void tst_Point_file::pipesAreReadToTheirEnd()
{
    QFETCH(QString, kind);
    QFETCH(int, points);
    const QByteArray content("1 2\n3 4\n5 6\n");

    QString path;
    std::thread writer;
    // Set once the read has returned; it lets the helper of the plain pipe and that of the named
    // pipe without a writer finish.
    std::atomic<bool> reading_done{false};
    // Set when the helper had to open the named pipe for a reader still waiting after the time
    // allowed.
    std::atomic<bool> rescued{false};
    if (kind == QLatin1String("pipe")) {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        // Twelve bytes fit into the pipe's buffer, so this write does not wait for a reader.
        // Closing the writing end afterwards lets the reader meet the end of the data behind the
        // last line.
        QCOMPARE(::write(fds[1], content.constData(), content.size()), ssize_t(content.size()));
        ::close(fds[1]);
        path = QStringLiteral("/dev/fd/%1").arg(fds[0]);
        // The path names the descriptor by its number, so it must stay open until the read is
        // over; closed sooner, /dev/fd would have nothing under that number.
        writer = std::thread([fd = fds[0], &reading_done] {
            while (!reading_done)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(fd);
        });
    } else {
        path = dir.filePath(QStringLiteral("fifo-%1").arg(++files));
        QVERIFY(zarn_test::makeFifo(path));
        const QByteArray local = QFile::encodeName(path);
        if (kind == QLatin1String("slow writer")) {
            // Open before the reader comes (read and write, which Linux opens at once), then one line at a
            // time, each after a pause.
            const int fd = ::open(local.constData(), O_RDWR);
            QVERIFY(fd >= 0);
            writer = std::thread([fd, content] {
                // The content ends with a newline, so split() gives an empty last piece, which is
                // passed over.
                for (const QByteArray& line : content.split('\n')) {
                    if (line.isEmpty())
                        continue;
                    // The pause comes before the first line as well, so the reader can find the
                    // pipe empty with a writer present and must not take that for the end. The
                    // close after the last line is what ends the data.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    (void)!::write(fd, (line + '\n').constData(), line.size() + 1);
                }
                ::close(fd);
            });
        } else {
            // No writer ever: a reader that waits in open() for one is let go after a while, and the test
            // then knows it waited.
            writer = std::thread([local, &reading_done, &rescued] {
                // 500 rounds of 10 ms give the reader about 5 seconds.
                for (int i = 0; i < 500 && !reading_done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (reading_done)
                    return;
                rescued = true;
                // Opening the writing end releases a reader blocked in open(), and the close gives
                // it the end of the data. Without O_NONBLOCK this open would itself block if no
                // reader were there.
                const int fd = ::open(local.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            });
        }
    }
    const Point_file::Result r = Point_file::read(path);
    // Must come before join(), as two of the helpers loop on it. The checks stand after join()
    // because a failing one returns at once, and destroying a std::thread not yet joined ends the
    // program.
    reading_done = true;
    writer.join();

    QVERIFY2(!rescued, "the reader waited in open() for a writer");
    if (points < 0) {
        QVERIFY(!r.ok);
        // A pipe that nobody writes to counts as an empty file, not as one that cannot be opened.
        QVERIFY2(r.error.contains(QStringLiteral("holds no point")), qPrintable(r.error));
    } else {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(int(r.points.size()), points);
        QCOMPARE(r.points.back(), QPointF(5, 6));
    }
}

void tst_Point_file::endlessPipesAreBoundedInBlocks_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("times"); // -1: for ever
    QTest::addColumn<QString>("refusal");  // empty: read whole
    // Both texts are built from the reader's own constants, so a changed bound does not break the
    // rows.
    const QString points = QStringLiteral("holds more than %1 points").arg(Point_file::most_points);
    const QString bytes = QStringLiteral("is longer than %1 bytes").arg(Point_file::most_bytes);
    QTest::newRow("a million points") << QByteArray("0.5 0.25\n") << qint64(1000000) << QString();
    // Exactly the bound is still accepted; the refusal begins with one point more.
    QTest::newRow("as many points as the bound") << QByteArray("1 2\n") << Point_file::most_points << QString();
    QTest::newRow("endless points, as yes '1 2'") << QByteArray("1 2\n") << qint64(-1) << points;
    // Comments add no point, so the bound on points would never end this one; the bound on bytes
    // must.
    QTest::newRow("endless comments") << QByteArray("# " + QByteArray(1000, 'c') + '\n') << qint64(-1) << bytes;
    // Each point costs 5004 bytes here, so the bytes run out long before the points do.
    QTest::newRow("endless long lines of points")
        << QByteArray(QByteArray(5000, ' ') + "1 2\n") << qint64(-1) << bytes;
}

void tst_Point_file::endlessPipesAreBoundedInBlocks()
{
    QFETCH(QByteArray, line);
    QFETCH(qint64, times);
    QFETCH(QString, refusal);

    Repeating_pipe pipe(line, times);
    const Point_file::Result r = Point_file::read(pipe, QStringLiteral("the pipe"));
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(qint64(r.points.size()), times);
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("the pipe: ") + refusal), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("nothing was read")), qPrintable(r.error));
        QVERIFY(r.points.empty());
        // The reader may notice the bound only after taking in the block that crosses it; 64 KiB
        // is the room for that. An endless pipe read any further would show in delivered.
        QVERIFY2(pipe.delivered <= Point_file::most_bytes + 64 * 1024,
                 qPrintable(QStringLiteral("%1 bytes read").arg(pipe.delivered)));
    }
    // In blocks of many lines, not a read a byte or a line.
    QVERIFY2(pipe.reads <= pipe.delivered / (32 * 1024) + 2,
             qPrintable(QStringLiteral("%1 reads for %2 bytes").arg(pipe.reads).arg(pipe.delivered)));
}

void tst_Point_file::nameThatIsNotUtf8Opens()
{
    // Bytes no UTF-8 decoder keeps: the name must travel as the system's bytes.
    const QByteArray local = QFile::encodeName(dir.path()) + "/points-\xff\xfe.txt";
    // Made with the system call, since a QString cannot carry these bytes to QFile and back.
    const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "7 8\n", 4), ssize_t(4));
    ::close(fd);

    const Point_file::Result r = Point_file::read_local(local);
    // Qt's own removal of the directory cannot name the file.
    ::unlink(local.constData());
    // Checked after the unlink, so that a failed check does not leave the file behind.
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.points, std::vector<QPointF>{QPointF(7, 8)});
    // Refusals name the file as decoded.
    const Point_file::Result missing = Point_file::read_local(local + "-gone");
    QVERIFY(!missing.ok);
    QVERIFY2(missing.error.startsWith(QFile::decodeName(local + "-gone") + QStringLiteral(": cannot be opened")),
             qPrintable(missing.error));
}

void tst_Point_file::writtenFileReadsBackTheSameDoubles()
{
    // Values that show a loss of digits: 0.1 and 1/3 have no exact binary form, the double next to
    // 1 needs 17 significant digits to be told from 1, and 1e-300 and 1e300 need their exponents.
    const std::vector<QPointF> points = {{0.1, 1.0 / 3}, {-1e-300, 1e300}, {std::nextafter(1.0, 2.0), -0.0}, {-7, 42}};
    const QString path = dir.filePath(QStringLiteral("written.txt"));
    const Outcome written = Point_file::write(path, points);
    QVERIFY2(written.ok, qPrintable(written.error));
    QVERIFY(written.error.isEmpty());

    const Point_file::Result r = Point_file::read(path);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Exact equality: QPointF's operator== would forgive a last-digit loss.
        QVERIFY2(r.points[i].x() == points[i].x() && r.points[i].y() == points[i].y(), qPrintable(QString::number(i)));
    }

    // The directory no-dir does not exist, so no file can be made there and the refusal must name
    // the path asked for.
    const QString unwritable = dir.filePath(QStringLiteral("no-dir/points.txt"));
    const Outcome refused = Point_file::write(unwritable, points);
    QVERIFY(!refused.ok);
    QVERIFY2(refused.error.startsWith(unwritable), qPrintable(refused.error));
}

void tst_Point_file::writerRefusesSpecialTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("socket") << "socket";
    QTest::newRow("link to a named pipe") << "link";
}

void tst_Point_file::writerRefusesSpecialTargets()
{
    QFETCH(QString, kind);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("points.txt"));
    // For "link" the named pipe lies beside the target and path is a link to it, so the writer has
    // to look at what the link leads to. In the other rows path is the special file itself.
    const QString special = kind == QLatin1String("link") ? here.filePath(QStringLiteral("fifo")) : path;
    QVERIFY(kind == QLatin1String("socket") ? zarn_test::makeSocket(special) : zarn_test::makeFifo(special));
    if (special != path)
        QVERIFY(QFile::link(special, path));
    // QDir::System is needed to list named pipes and sockets at all. The list is taken again after
    // the refusal, so an entry added or removed by the writer shows.
    const QStringList entries = QDir(here.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    const QString kindBefore = zarn_test::fileKind(path);

    const Outcome written = Point_file::write(path, {{1, 2}});
    QVERIFY(!written.ok);
    QVERIFY2(written.error.startsWith(path + QStringLiteral(": cannot be written")), qPrintable(written.error));
    QVERIFY2(written.error.contains(QStringLiteral("not a regular file")), qPrintable(written.error));
    // A writer that puts a new file in place of the old name would turn the special file into a
    // regular one.
    QCOMPARE(zarn_test::fileKind(path), kindBefore);
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), entries);
}

void tst_Point_file::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("syncError"); // 0: the disk fills up while the file is written
    QTest::newRow("a full disk") << 0;
    QTest::newRow("a failing disk, at the flush") << EIO;
    QTest::newRow("a full disk learnt of at the flush") << ENOSPC;
}

void tst_Point_file::failedWriteKeepsTheOldFile()
{
    QFETCH(int, syncError);
    // A directory of its own, so that the listing at the end can be compared with a single name.
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("points.txt"));
    const QByteArray old("# the old points\n1 1\n2 2\n");
    {
        // The block closes the file before the writer runs, so the old content is on disk and not
        // in a buffer.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    // The new file is far longer than what the disk takes, and the last write is the one that falls short.
    std::vector<QPointF> points;
    // Thirds and sevenths mostly have no short decimal form, so 200 such points take far more than
    // the 1000 given to the limit below.
    for (int i = 0; i < 200; ++i)
        points.emplace_back(i / 3.0, -i / 7.0);
    Outcome written;
    {
        // One of the two is set for the row, and both end with the block. The failure is thus in
        // force for the write alone and not for the reading below or for QTest's own output.
        std::optional<zarn_test::File_size_limit> full;
        std::optional<zarn_test::Sync_failure> failing;
        if (syncError)
            failing.emplace(syncError);
        else
            full.emplace(1000);
        written = Point_file::write(path, points);
    }
    QVERIFY(!written.ok);
    QVERIFY2(written.error.startsWith(path + QStringLiteral(": cannot be written")), qPrintable(written.error));
    // The message must carry the system's own reason: the text of the error given to the flush, or
    // that of the file size limit standing in for a full disk.
    const QString reason = syncError ? QString::fromLocal8Bit(std::strerror(syncError)) : zarn_test::fileTooLarge();
    QVERIFY2(written.error.contains(reason), qPrintable(written.error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    // QDir::Hidden is there so that a temporary file under a dotted name, left behind by the
    // failed write, would be found as well.
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"points.txt"});
}

// Nothing here opens a window, so the test runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(tst_Point_file)
#include "tst_point_file.moc"
