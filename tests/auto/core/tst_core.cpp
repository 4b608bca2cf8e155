// SPDX-License-Identifier: LGPL-3.0-or-later
// The core library's value types as the widgets use them: colours, boxes, object handles (also when they
// travel through Qt signals) and the log's level, target and file.
#include <ZARN/Bbox_2.h>
#include <ZARN/Color.h>
#include <ZARN/Log.h>
#include <ZARN/Object.h>

#include <QColor>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <sstream>
#include <string>

// Checks the value semantics of colours, boxes and object handles, and the process-wide state of
// the log. Colours, boxes and log levels are declared as metatypes because the data-driven tests
// carry them in table columns. The handle tests wrap a Tracked value and compare its live count
// and the holder's reference count before, during and after copies, assignments and signal
// deliveries. The log tests set level, target and file, write through write_message() and look at
// both the captured std::cout and a file in the temporary directory; cleanup() then puts the log
// back for the next test.
Q_DECLARE_METATYPE(ZARN::Color)
Q_DECLARE_METATYPE(ZARN::Bbox_2)
Q_DECLARE_METATYPE(ZARN::Log::Level)

namespace {

/// A value that counts its live copies, to see when an Object's holder is destroyed.
struct Tracked
{
    static int alive;
    int id;
    explicit Tracked(int i) : id(i) { ++alive; }
    // Copies have to be counted by hand: a generated copy constructor would leave alive as it is
    // while the destructor still subtracts, and the total would fall below the true number.
    Tracked(const Tracked& t) : id(t.id) { ++alive; }
    // Assignment neither creates nor destroys an instance, so only id changes and alive stays
    // right.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;

// Takes the handle by reference, so that looking at the count does not raise it.
unsigned int count_of(const ZARN::Object& o)
{
    return o.holder()->count;
}

/// Emits an Object by value, as Qt_widget::new_zarn_object() does.
class Sender : public QObject
{
    Q_OBJECT
signals:
    void handed(ZARN::Object o);
};

/// Takes the handle by value, looks at it and drops it.
class Receiver : public QObject
{
    Q_OBJECT
public:
    unsigned int count_seen = 0;
    int calls = 0;
public slots:
    void take(ZARN::Object o)
    {
        // Read while the parameter is still alive, so the count includes this slot's own handle.
        count_seen = count_of(o);
        ++calls;
    }
};

/// Sends std::cout to a string for its lifetime.
class CoutCapture
{
public:
    // rdbuf() with an argument installs the new buffer and returns the one it replaces, which is
    // kept for the destructor.
    CoutCapture() : saved(std::cout.rdbuf(captured.rdbuf())) {}
    // Runs before the members are destroyed, so std::cout never points at the buffer of a dead
    // stream.
    ~CoutCapture() { std::cout.rdbuf(saved); }
    std::string text() const { return captured.str(); }

private:
    // Must stay declared before saved: members are initialised in declaration order, and the
    // initialiser of saved already uses this stream's buffer.
    std::ostringstream captured;
    std::streambuf* saved;
};

/// A message written the way the library's writers do it: only when the level asks for it, then flushed.
void write_message(const std::string& text)
{
    if (ZARN::Log::is_output(ZARN::Log::SOME)) {
        ZARN::Log::stream(ZARN::Log::SOME) << text;
        ZARN::Log::stream(ZARN::Log::SOME).flush();
    }
}

QByteArray file_contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a text of its own, so comparing with an empty array tells
    // an empty file from a missing one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write_file(const QString& path, const QByteArray& contents)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The data reaches the disk when f closes at the end of this function, before the caller hands
    // the path to the log.
    f.write(contents);
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row, with cleanup() after each run.
class tst_Core : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void colorComponents();
    void colorEquality_data();
    void colorEquality();
    void namedColors();

    void bboxAccessors();
    void bboxUnion_data();
    void bboxUnion();
    void bboxEquality_data();
    void bboxEquality();

    void objectEmpty();
    void objectCopiesShareTheHolder();
    void objectAssignment();
    void objectSurvivesSignals_data();
    void objectSurvivesSignals();
    void makeObjectAndAssign();

    void logLevelNoneWritesNothing();
    void logSomeReachesCout_data();
    void logSomeReachesCout();
    void logFileTarget_data();
    void logFileTarget();
    void logDevnullWritesNowhere();

private:
    // Holds the files of the log tests and is removed with them when the test object is destroyed.
    QTemporaryDir dir;
};

void tst_Core::initTestCase()
{
    // The documented defaults, seen before any test changes them.
    QCOMPARE(ZARN::Log::level(), ZARN::Log::NONE);
    QCOMPARE(ZARN::Log::target(), ZARN::Log::COUT);
    QVERIFY(dir.isValid());
}

// The log's settings belong to the process, not to this object, so a file or level left by one
// test would reach the next. Qt Test calls this after a failed test too.
void tst_Core::cleanup()
{
    ZARN::Log::set_file("");
    ZARN::Log::set_target(ZARN::Log::COUT);
    ZARN::Log::set_level(ZARN::Log::NONE);
}

// ---- Color

void tst_Core::colorComponents()
{
    // Four different values, so that two components swapped on the way in or out would show.
    ZARN::Color c(10, 20, 30, 40);
    QCOMPARE(int(c.r()), 10);
    QCOMPARE(int(c.g()), 20);
    QCOMPARE(int(c.b()), 30);
    QCOMPARE(int(c.red()), 10);
    QCOMPARE(int(c.green()), 20);
    QCOMPARE(int(c.blue()), 30);
    QCOMPARE(int(c.alpha()), 40);
    // Setting alpha must not disturb the other components; red is checked for that below.
    c.set_alpha(200);
    QCOMPARE(int(c.alpha()), 200);
    QCOMPARE(int(c.red()), 10);

    // Default: opaque black; three components: opaque.
    QVERIFY(ZARN::Color() == ZARN::Color(0, 0, 0, 255));
    QCOMPARE(int(ZARN::Color(1, 2, 3).alpha()), 255);
}

void tst_Core::colorEquality_data()
{
    QTest::addColumn<ZARN::Color>("other");
    QTest::addColumn<bool>("equal");
    // The rows are compared with (10, 20, 30, 40) in colorEquality(). Each one after this changes
    // a single component by 1, so a comparison that overlooks that component returns true where
    // the row expects false.
    QTest::newRow("same") << ZARN::Color(10, 20, 30, 40) << true;
    QTest::newRow("red differs") << ZARN::Color(11, 20, 30, 40) << false;
    QTest::newRow("green differs") << ZARN::Color(10, 21, 30, 40) << false;
    QTest::newRow("blue differs") << ZARN::Color(10, 20, 31, 40) << false;
    QTest::newRow("alpha differs") << ZARN::Color(10, 20, 30, 41) << false;
}

void tst_Core::colorEquality()
{
    QFETCH(ZARN::Color, other);
    QFETCH(bool, equal);
    const ZARN::Color c(10, 20, 30, 40);
    QCOMPARE(c == other, equal);
    // Checked against the negated expectation, so that == and != cannot drift apart.
    QCOMPARE(c != other, !equal);
    QCOMPARE(other == c, equal);
}

void tst_Core::namedColors()
{
    // GREEN has the red, green and blue of Qt's green, so tools drawing with it look like Qt's green.
    const QColor qt_green(Qt::green);
    QCOMPARE(int(ZARN::GREEN.red()), qt_green.red());
    QCOMPARE(int(ZARN::GREEN.green()), qt_green.green());
    QCOMPARE(int(ZARN::GREEN.blue()), qt_green.blue());
    // The colour on the right is opaque, so this comparison covers alpha as well.
    QVERIFY(ZARN::GREEN == ZARN::Color(0, 255, 0));

    // GRAY is neutral and neither black nor white, so it shows on either background.
    QCOMPARE(int(ZARN::GRAY.red()), int(ZARN::GRAY.green()));
    QCOMPARE(int(ZARN::GRAY.green()), int(ZARN::GRAY.blue()));
    QVERIFY2(ZARN::GRAY.red() > 0 && ZARN::GRAY.red() < 255, "GRAY is black or white");
    QCOMPARE(int(ZARN::GRAY.alpha()), 255);
    QCOMPARE(int(ZARN::GREEN.alpha()), 255);
}

// ---- Bbox_2

void tst_Core::bboxAccessors()
{
    const ZARN::Bbox_2 b(-1.5, -2, 3, 4.25);
    QCOMPARE(b.xmin(), -1.5);
    QCOMPARE(b.ymin(), -2.0);
    QCOMPARE(b.xmax(), 3.0);
    QCOMPARE(b.ymax(), 4.25);
    // Index 0 stands for x and index 1 for y.
    QCOMPARE(b.min(0), b.xmin());
    QCOMPARE(b.min(1), b.ymin());
    QCOMPARE(b.max(0), b.xmax());
    QCOMPARE(b.max(1), b.ymax());
    QCOMPARE(b.dimension(), 2);
}

void tst_Core::bboxUnion_data()
{
    QTest::addColumn<ZARN::Bbox_2>("a");
    QTest::addColumn<ZARN::Bbox_2>("b");
    QTest::addColumn<ZARN::Bbox_2>("sum");
    // The sum takes the smaller minimum and the larger maximum on each axis: x from min(0, 5) = 0
    // to max(1, 6) = 6, y from min(0, -3) = -3 to max(1, -2) = 1. The gap between the boxes is
    // covered too.
    QTest::newRow("disjoint") << ZARN::Bbox_2(0, 0, 1, 1) << ZARN::Bbox_2(5, -3, 6, -2) << ZARN::Bbox_2(0, -3, 6, 1);
    QTest::newRow("overlapping") << ZARN::Bbox_2(0, 0, 4, 4) << ZARN::Bbox_2(2, -1, 6, 3) << ZARN::Bbox_2(0, -1, 6, 4);
    QTest::newRow("nested") << ZARN::Bbox_2(-10, -10, 10, 10) << ZARN::Bbox_2(-1, -1, 1, 1)
                            << ZARN::Bbox_2(-10, -10, 10, 10);
    QTest::newRow("identical") << ZARN::Bbox_2(1, 2, 3, 4) << ZARN::Bbox_2(1, 2, 3, 4) << ZARN::Bbox_2(1, 2, 3, 4);
    // Equal minimum and maximum make a box of one point, which still counts in the sum: (1, 5) and
    // (-2, 7) span -2 to 1 in x and 5 to 7 in y.
    QTest::newRow("one point each") << ZARN::Bbox_2(1, 5, 1, 5) << ZARN::Bbox_2(-2, 7, -2, 7)
                                    << ZARN::Bbox_2(-2, 5, 1, 7);
}

void tst_Core::bboxUnion()
{
    QFETCH(ZARN::Bbox_2, a);
    QFETCH(ZARN::Bbox_2, b);
    QFETCH(ZARN::Bbox_2, sum);
    QVERIFY(a + b == sum);
    // The operands are swapped because the sum must not depend on their order.
    QVERIFY(b + a == sum);
}

void tst_Core::bboxEquality_data()
{
    QTest::addColumn<ZARN::Bbox_2>("other");
    QTest::addColumn<bool>("equal");
    // The rows are compared with (1, 2, 3, 4). Each one after this sets one bound to 0, a value
    // that none of those bounds has, so every bound has to take part in the comparison.
    QTest::newRow("same") << ZARN::Bbox_2(1, 2, 3, 4) << true;
    QTest::newRow("xmin differs") << ZARN::Bbox_2(0, 2, 3, 4) << false;
    QTest::newRow("ymin differs") << ZARN::Bbox_2(1, 0, 3, 4) << false;
    QTest::newRow("xmax differs") << ZARN::Bbox_2(1, 2, 0, 4) << false;
    QTest::newRow("ymax differs") << ZARN::Bbox_2(1, 2, 3, 0) << false;
}

void tst_Core::bboxEquality()
{
    QFETCH(ZARN::Bbox_2, other);
    QFETCH(bool, equal);
    const ZARN::Bbox_2 b(1, 2, 3, 4);
    QCOMPARE(b == other, equal);
    QCOMPARE(b != other, !equal);
}

// ---- Object

void tst_Core::objectEmpty()
{
    const ZARN::Object o;
    QVERIFY(o.empty());
    QVERIFY(o.is_empty());
    QVERIFY(o.type() == typeid(void));
    // Even an empty handle has a holder that can be asked; it is the object pointer inside that is
    // null.
    QVERIFY(o.holder()->object_ptr() == nullptr);
    int i = 7;
    QVERIFY(!ZARN::assign(i, o));
    // A refused assign() leaves its target as it was.
    QCOMPARE(i, 7);
}

void tst_Core::objectCopiesShareTheHolder()
{
    // The tests compare with this starting count, not with zero, so instances alive elsewhere do
    // not matter.
    const int before = Tracked::alive;
    {
        // The temporary Tracked(1) dies at the end of this statement, so only what the holder
        // stores is left to count.
        const ZARN::Object a = ZARN::make_object(Tracked(1));
        QCOMPARE(count_of(a), 1u);
        QCOMPARE(Tracked::alive, before + 1); // the holder's copy only
        {
            const ZARN::Object b(a);
            // Compares addresses: both handles point at one holder, not at two equal ones.
            QCOMPARE(b.holder(), a.holder());
            QCOMPARE(count_of(a), 2u);
            const ZARN::Object c = b;
            QCOMPARE(count_of(a), 3u);
        }
        QCOMPARE(count_of(a), 1u);
        QCOMPARE(Tracked::alive, before + 1);
    }
    QCOMPARE(Tracked::alive, before); // the last handle deleted the holder and its value
}

void tst_Core::objectAssignment()
{
    const int before = Tracked::alive;
    {
        ZARN::Object a = ZARN::make_object(Tracked(1));
        ZARN::Object b = ZARN::make_object(Tracked(2));
        // Keeps the first holder alive after a moves on, so that its count can be seen to fall
        // from 2 to 1.
        const ZARN::Object keep_a = a;
        QCOMPARE(count_of(a), 2u);

        a = b; // releases the first holder, shares the second
        QCOMPARE(a.holder(), b.holder());
        QCOMPARE(count_of(b), 2u);
        QCOMPARE(count_of(keep_a), 1u);

        // The reference leads to a itself, which makes the next line a self-assignment without
        // spelling it a = a, a form compilers may warn about.
        ZARN::Object& same = a;
        a = same; // self-assignment keeps the holder alive and the count unchanged
        QCOMPARE(count_of(a), 2u);
        Tracked t(0);
        QVERIFY(ZARN::assign(t, a));
        QCOMPARE(t.id, 2);

        b = ZARN::Object(); // the second holder lives on in a alone
        QCOMPARE(count_of(a), 1u);
        QVERIFY(b.empty());
        QCOMPARE(Tracked::alive, before + 3); // two holders and t
    }
    QCOMPARE(Tracked::alive, before);
}

void tst_Core::objectSurvivesSignals_data()
{
    QTest::addColumn<Qt::ConnectionType>("connection");
    QTest::newRow("direct") << Qt::DirectConnection;
    // A queued delivery stores a copy of the argument in an event and calls the slot later from
    // the event loop, whereas a direct one calls it inside emit.
    QTest::newRow("queued") << Qt::QueuedConnection;
}

void tst_Core::objectSurvivesSignals()
{
    QFETCH(Qt::ConnectionType, connection);
    Sender sender;
    Receiver first, second;
    connect(&sender, &Sender::handed, &first, &Receiver::take, connection);
    connect(&sender, &Sender::handed, &second, &Receiver::take, connection);

    const int before = Tracked::alive;
    {
        const ZARN::Object o = ZARN::make_object(Tracked(5));
        // A second handle makes the base count 2, so one release too many would show as a wrong
        // count instead of destroying the holder in the middle of the test.
        const ZARN::Object extra = o;
        const unsigned int count = count_of(o);
        QCOMPARE(count, 2u);

        emit sender.handed(o);
        // Runs the event loop until the queued call arrives. Both receivers live in this thread
        // and first was connected first, so its call is already done when the one to second is.
        QTRY_COMPARE(second.calls, 1);
        QCOMPARE(first.calls, 1);
        // Each receiver saw the handle while holding a reference of its own ...
        QVERIFY2(first.count_seen > count, qPrintable(QString::number(first.count_seen)));
        QVERIFY2(second.count_seen > count, qPrintable(QString::number(second.count_seen)));
        // ... and every copy made for the call is gone again.
        QCOMPARE(count_of(o), count);
        // Only handles were copied on the way; the one Tracked behind them never was.
        QCOMPARE(Tracked::alive, before + 1);
    }
    QCOMPARE(Tracked::alive, before);
}

void tst_Core::makeObjectAndAssign()
{
    const ZARN::Object i = ZARN::make_object(42);
    QVERIFY(!i.empty());
    QVERIFY(i.type() == typeid(int));
    // The pointer is untyped; the cast is valid because type() was checked just before.
    QCOMPARE(*static_cast<const int*>(i.holder()->object_ptr()), 42);

    int n = 0;
    QVERIFY(ZARN::assign(n, i));
    QCOMPARE(n, 42);
    double d = 1.5; // a different type, even a convertible one, is not assigned
    QVERIFY(!ZARN::assign(d, i));
    QCOMPARE(d, 1.5);

    // Wrapped as a std::string, since a bare literal would be stored under another type than the
    // one asked for below.
    const ZARN::Object s = ZARN::make_object(std::string("segment"));
    std::string text;
    QVERIFY(ZARN::assign(text, s));
    QCOMPARE(text, std::string("segment"));
    QVERIFY(!ZARN::assign(n, s));
    QCOMPARE(n, 42);

    const ZARN::Object box = ZARN::make_object(ZARN::Bbox_2(1, 2, 3, 4));
    ZARN::Bbox_2 b;
    QVERIFY(ZARN::assign(b, box));
    QVERIFY(b == ZARN::Bbox_2(1, 2, 3, 4));
}

// ---- Log

void tst_Core::logLevelNoneWritesNothing()
{
    const QString path = dir.filePath(QStringLiteral("none.log"));
    // Relies on the level NONE, which is the default and what cleanup() restores.
    QVERIFY(!ZARN::Log::is_output(ZARN::Log::SOME));
    QVERIFY(!ZARN::Log::is_output(ZARN::Log::LOTS));
    {
        CoutCapture out;
        write_message("to cout\n");
        QCOMPARE(out.text(), std::string());
    }
    ZARN::Log::set_file(path.toStdString());
    ZARN::Log::set_target(ZARN::Log::FILE);
    write_message("to the file\n");
    // Empty and not "<missing>": the file was created when it became the target, but the message
    // stayed out of it.
    QCOMPARE(file_contents(path), QByteArray());
}

void tst_Core::logSomeReachesCout_data()
{
    QTest::addColumn<ZARN::Log::Level>("level");
    QTest::addColumn<bool>("lots");
    // At SOME only messages of that level pass; at LOTS both kinds do.
    QTest::newRow("SOME") << ZARN::Log::SOME << false;
    QTest::newRow("LOTS") << ZARN::Log::LOTS << true;
}

void tst_Core::logSomeReachesCout()
{
    QFETCH(ZARN::Log::Level, level);
    QFETCH(bool, lots);
    ZARN::Log::set_level(level);
    QCOMPARE(ZARN::Log::level(), level);
    QVERIFY(ZARN::Log::is_output(ZARN::Log::SOME));
    QCOMPARE(ZARN::Log::is_output(ZARN::Log::LOTS), lots);
    // The stream is std::cout itself, compared by address, which is why swapping its buffer below
    // catches the text.
    QVERIFY(&ZARN::Log::stream(ZARN::Log::SOME) == &std::cout);

    CoutCapture out;
    write_message("Play\n");
    QCOMPARE(out.text(), std::string("Play\n"));
}

void tst_Core::logFileTarget_data()
{
    QTest::addColumn<bool>("fileFirst");
    QTest::newRow("set_file, then set_target") << true;
    QTest::newRow("set_target, then set_file") << false;
}

void tst_Core::logFileTarget()
{
    QFETCH(bool, fileFirst);
    const QString path = dir.filePath(QStringLiteral("file.log"));
    write_file(path, "old contents\n"); // set_file truncates
    ZARN::Log::set_level(ZARN::Log::SOME);
    if (fileFirst) {
        ZARN::Log::set_file(path.toStdString());
        ZARN::Log::set_target(ZARN::Log::FILE);
    } else {
        ZARN::Log::set_target(ZARN::Log::FILE);
        ZARN::Log::set_file(path.toStdString());
    }
    QCOMPARE(ZARN::Log::target(), ZARN::Log::FILE);

    CoutCapture out;
    write_message("Stop\n");
    write_message("Play\n");
    // The log still has the file open here; the text can be read already because write_message()
    // flushes.
    QCOMPARE(file_contents(path), QByteArray("Stop\nPlay\n"));
    QCOMPARE(out.text(), std::string());
}

void tst_Core::logDevnullWritesNowhere()
{
    const QString path = dir.filePath(QStringLiteral("devnull.log"));
    write_file(path, "old contents\n");
    // At this level messages pass the check in write_message(), so only the target can be what
    // swallows them.
    ZARN::Log::set_level(ZARN::Log::LOTS);
    ZARN::Log::set_target(ZARN::Log::DEVNULL);
    ZARN::Log::set_file(path.toStdString()); // remembered, not opened

    CoutCapture out;
    write_message("lost\n");
    QCOMPARE(out.text(), std::string());
    // The old text is intact, so naming a file under DEVNULL did not truncate it.
    QCOMPARE(file_contents(path), QByteArray("old contents\n"));

    // FILE opens the remembered file, truncated as set_file promised; DEVNULL in between loses its
    // messages, and FILE again appends after what was written before.
    ZARN::Log::set_target(ZARN::Log::FILE);
    write_message("first\n");
    ZARN::Log::set_target(ZARN::Log::DEVNULL);
    write_message("lost\n");
    ZARN::Log::set_target(ZARN::Log::FILE);
    write_message("second\n");
    QCOMPARE(file_contents(path), QByteArray("first\nsecond\n"));
    QCOMPARE(out.text(), std::string());
}

// Creates a QCoreApplication, whose event loop is enough for the queued signals. The moc output is
// included after it because the classes with Q_OBJECT are defined in this source file.
QTEST_GUILESS_MAIN(tst_Core)
#include "tst_core.moc"
