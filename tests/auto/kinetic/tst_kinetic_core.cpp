// SPDX-License-Identifier: LGPL-3.0-or-later
// The kinetic control core and the listener contract: each slot's mode, log line and notification, their
// order, the log level and target, attaching, replacing and destroying listeners, and the meta-object.
#include <ZARN/Kinetic/IO/internal/Qt_core.h>
#include <ZARN/Kinetic/IO/internal/Qt_timer.h>
#include <ZARN/Kinetic/Listener.h>
#include <ZARN/Log.h>

#include "zarn_test.h"

#include <QFile>
#include <QMetaMethod>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>

using ZARN::Log;
using ZARN::Kinetic::Listener_base;
using ZARN::Kinetic::Non_ref_counted;
using ZARN::Kinetic::internal::Non_ref_counted_base;
using ZARN::Kinetic::internal::Qt_core;
using ZARN::Kinetic::internal::Qt_timer;

Q_DECLARE_METATYPE(Qt_core::Button)
Q_DECLARE_METATYPE(Log::Level)
Q_DECLARE_METATYPE(Log::Target)

// The handle is one pointer and cannot be shared by copying; the markers add nothing to a notifier.
static_assert(!std::is_copy_constructible_v<Qt_core::Listener::Handle>);
static_assert(!std::is_copy_assignable_v<Qt_core::Listener::Handle>);
static_assert(sizeof(Qt_core::Listener::Handle) == sizeof(void*));
static_assert(std::is_empty_v<Non_ref_counted<Qt_core>>);
static_assert(std::is_base_of_v<Non_ref_counted_base, Non_ref_counted<Qt_core>>);
static_assert(std::is_base_of_v<Non_ref_counted<Qt_core>, Qt_core>);
static_assert(std::is_base_of_v<Non_ref_counted<Qt_timer>, Qt_timer>);
static_assert(Qt_core::Listener_core::MODE_CHANGED == 0);
static_assert(std::is_abstract_v<Qt_core::Listener>);

namespace {

// Standard output into a string; sync() (what std::flush calls) runs a hook, so a test sees what had been
// written, and what the core's mode was, at the moment of the flush.
class Flush_buffer : public std::stringbuf
{
public:
    std::function<void()> on_sync;
    int syncs = 0;

protected:
    int sync() override
    {
        ++syncs;
        if (on_sync)
            on_sync();
        return std::stringbuf::sync();
    }
};

class Cout_capture
{
public:
    Cout_capture() : saved(std::cout.rdbuf(&buffer)) {}
    ~Cout_capture() { std::cout.rdbuf(saved); }
    std::string text() const { return buffer.str(); }

    Flush_buffer buffer;

private:
    std::streambuf* saved;
};

// A host's subclass reaches the protected mode, so a slot can be seen to set it from any other mode.
class Open_core : public Qt_core
{
public:
    void force_mode(Button b) { mode_ = b; }
};

// Records, for each notification, the kind and the mode the core answers at that moment.
class Mode_listener : public Qt_core::Listener
{
public:
    explicit Mode_listener(Qt_core* core) : Qt_core::Listener(core) {}

    void notify(Notification_kind kind) override
    {
        kinds.push_back(kind);
        modes.push_back(notifier()->last_button_pressed());
        if (during_notify)
            during_notify();
    }

    std::vector<Notification_kind> kinds;
    std::vector<Qt_core::Button> modes;
    std::function<void()> during_notify;
};

struct Slot_row
{
    const char* slot;
    Qt_core::Button mode;
    const char* message;
};

const Slot_row slot_rows[] = {
    {"play_button", Qt_core::RUN, "Play button pushed.\n"},
    {"pause_button", Qt_core::PAUSE, "Pause button pushed.\n"},
    {"stop_button", Qt_core::STOP, "Stop button pushed.\n"},
    {"play_to_button", Qt_core::RUN_TO, "Play_to button pushed.\n"},
    {"play_through_button", Qt_core::RUN_THROUGH, "Play through button pushed.\n"},
    {"reverse_button", Qt_core::REVERSE, "Reverse button pushed.\n"},
    {"faster_button", Qt_core::FASTER, "Faster button pushed.\n"},
    {"slower_button", Qt_core::SLOWER, "Slower button pushed.\n"},
};

void press(Qt_core& core, const char* slot)
{
    QVERIFY2(QMetaObject::invokeMethod(&core, slot), slot);
}

// The meta-object's class name, and the casts a host may ask for by name: the class itself and its marker
// base, but not another notifier's marker.
template <class Notifier>
void check_names_and_marker(Notifier& n, const char* name, const char* marker, const char* other_marker)
{
    QCOMPARE(n.metaObject()->className(), name);
    QCOMPARE(n.qt_metacast(name), static_cast<void*>(&n));
    QCOMPARE(n.qt_metacast(marker), static_cast<void*>(static_cast<Non_ref_counted<Notifier>*>(&n)));
    QCOMPARE(n.qt_metacast(other_marker), nullptr);
}

QByteArray file_contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_Kinetic_core : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }
    void cleanup();

    void startsStoppedWithoutListener();
    void slotSetsModeLogsThenNotifies_data();
    void slotSetsModeLogsThenNotifies();
    void logFollowsTheTarget_data();
    void logFollowsTheTarget();
    void pressesFollowEachOtherFreely_data();
    void pressesFollowEachOtherFreely();
    void withoutListenerAPressLogsAndSetsTheMode();

    void laterListenerReplacesEarlierOne();
    void destroyedListenerIsNeverNotified();
    void listenerOutlivesItsNotifier();
    void listenerMovesBetweenNotifiers();
    void listenerMayCallBackIntoTheCore();

    void metaObjectsAnswerTheirNamesAndMarkers();
    void coreSlotTableInOrder();

private:
    QTemporaryDir dir;
};

void tst_Kinetic_core::cleanup()
{
    Log::set_file("");
    Log::set_target(Log::COUT);
    Log::set_level(Log::NONE);
}

void tst_Kinetic_core::startsStoppedWithoutListener()
{
    Qt_core core;
    QCOMPARE(core.last_button_pressed(), Qt_core::STOP);
    QCOMPARE(core.parent(), nullptr);
    QVERIFY(core.objectName().isEmpty());
}

void tst_Kinetic_core::slotSetsModeLogsThenNotifies_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<Qt_core::Button>("mode");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Log::Level>("level");

    const std::pair<const char*, Log::Level> levels[] = {{"NONE", Log::NONE}, {"SOME", Log::SOME}, {"LOTS", Log::LOTS}};
    for (const Slot_row& r : slot_rows)
        for (const auto& [level_name, level] : levels)
            QTest::addRow("%s at %s", r.slot, level_name)
                << QByteArray(r.slot) << r.mode << QByteArray(r.message) << level;
}

void tst_Kinetic_core::slotSetsModeLogsThenNotifies()
{
    QFETCH(QByteArray, slot);
    QFETCH(Qt_core::Button, mode);
    QFETCH(QByteArray, message);
    QFETCH(Log::Level, level);

    Open_core core;
    // Any mode but the slot's own, so that storing it is seen (STOP's slot too).
    const Qt_core::Button before = Qt_core::Button((mode + 1) % 8);
    core.force_mode(before);
    Mode_listener listener(&core);
    Log::set_level(level);

    Cout_capture out;
    std::string flushed;
    Qt_core::Button mode_at_flush = mode;
    out.buffer.on_sync = [&] {
        flushed = out.text();
        mode_at_flush = core.last_button_pressed();
    };
    std::string logged_at_notify;
    listener.during_notify = [&] { logged_at_notify = out.text(); };

    press(core, slot.constData());

    const std::string expected = level == Log::NONE ? std::string() : message.toStdString();
    QCOMPARE(out.text(), expected);
    QCOMPARE(core.last_button_pressed(), mode);
    QCOMPARE(listener.kinds.size(), std::size_t(1));
    QCOMPARE(listener.kinds[0], Qt_core::Listener_core::MODE_CHANGED);
    QCOMPARE(listener.modes[0], mode);
    // The line is out, and flushed, before the mode changes and before the listener hears of it.
    QCOMPARE(logged_at_notify, expected);
    if (level == Log::NONE) {
        QCOMPARE(out.buffer.syncs, 0);
    } else {
        QVERIFY2(out.buffer.syncs >= 1, "the log line was not flushed");
        QCOMPARE(flushed, expected);
        QCOMPARE(mode_at_flush, before);
    }
}

void tst_Kinetic_core::logFollowsTheTarget_data()
{
    QTest::addColumn<Log::Target>("target");
    QTest::addColumn<QByteArray>("in_file");
    QTest::newRow("FILE") << Log::FILE << QByteArray("Stop button pushed.\n");
    QTest::newRow("DEVNULL") << Log::DEVNULL << QByteArray();
}

void tst_Kinetic_core::logFollowsTheTarget()
{
    QFETCH(Log::Target, target);
    QFETCH(QByteArray, in_file);

    const QString path = dir.filePath(QStringLiteral("kinetic.log"));
    QFile::remove(path);
    Log::set_level(Log::SOME);
    Log::set_file(path.toStdString());
    Log::set_target(target);
    Qt_core core;
    Cout_capture out;
    core.stop_button();
    QCOMPARE(out.text(), std::string());
    // Read while the log still holds the file: the flush, not the closing, must have put the line there.
    QCOMPARE(QFile::exists(path) ? file_contents(path) : QByteArray(), in_file);
}

void tst_Kinetic_core::pressesFollowEachOtherFreely_data()
{
    QTest::addColumn<QByteArrayList>("presses");
    QTest::addColumn<QList<int>>("modes");

    QTest::newRow("faster then play") << QByteArrayList{"faster_button", "play_button"}
                                      << QList<int>{Qt_core::FASTER, Qt_core::RUN};
    QTest::newRow("stop right away, twice")
        << QByteArrayList{"stop_button", "stop_button"} << QList<int>{Qt_core::STOP, Qt_core::STOP};
    QTest::newRow("slower after pause") << QByteArrayList{"pause_button", "slower_button", "slower_button"}
                                        << QList<int>{Qt_core::PAUSE, Qt_core::SLOWER, Qt_core::SLOWER};
    QTest::newRow("reverse, play to, play through")
        << QByteArrayList{"reverse_button", "play_to_button", "play_through_button"}
        << QList<int>{Qt_core::REVERSE, Qt_core::RUN_TO, Qt_core::RUN_THROUGH};
}

void tst_Kinetic_core::pressesFollowEachOtherFreely()
{
    QFETCH(QByteArrayList, presses);
    QFETCH(QList<int>, modes);

    Qt_core core;
    Mode_listener listener(&core);
    Log::set_level(Log::SOME);
    Cout_capture out;
    std::string expected_log;
    for (const QByteArray& slot : presses) {
        press(core, slot.constData());
        for (const Slot_row& r : slot_rows)
            if (slot == r.slot)
                expected_log += r.message;
    }
    QList<int> seen;
    for (Qt_core::Button b : listener.modes)
        seen << b;
    QCOMPARE(seen, modes);
    QCOMPARE(int(core.last_button_pressed()), modes.last());
    QCOMPARE(out.text(), expected_log);
}

void tst_Kinetic_core::withoutListenerAPressLogsAndSetsTheMode()
{
    Qt_core core;
    Log::set_level(Log::SOME);
    Cout_capture out;
    core.reverse_button();
    QCOMPARE(core.last_button_pressed(), Qt_core::REVERSE);
    QCOMPARE(out.text(), std::string("Reverse button pushed.\n"));
}

void tst_Kinetic_core::laterListenerReplacesEarlierOne()
{
    Qt_core core;
    auto first = std::make_unique<Mode_listener>(&core);
    Mode_listener second(&core);
    core.play_button();
    QCOMPARE(first->modes.size(), std::size_t(0));
    QCOMPARE(second.modes.size(), std::size_t(1));

    // The replaced listener must not detach its successor on its way out.
    first.reset();
    core.pause_button();
    QCOMPARE(second.modes.size(), std::size_t(2));
    QCOMPARE(second.modes.back(), Qt_core::PAUSE);
}

void tst_Kinetic_core::destroyedListenerIsNeverNotified()
{
    Qt_core core;
    // The listener lives in storage the test overwrites after its destructor: a core that still held it
    // would call notify() through a zeroed object and crash instead of passing by accident.
    alignas(Mode_listener) unsigned char storage[sizeof(Mode_listener)];
    auto* listener = new (storage) Mode_listener(&core);
    core.faster_button();
    QCOMPARE(listener->modes.size(), std::size_t(1));
    listener->~Mode_listener();
    std::memset(storage, 0, sizeof storage);

    core.slower_button();
    QCOMPARE(core.last_button_pressed(), Qt_core::SLOWER);

    // The core takes a new listener afterwards as it did the first.
    Mode_listener next(&core);
    core.play_button();
    QCOMPARE(next.modes.size(), std::size_t(1));
}

void tst_Kinetic_core::listenerOutlivesItsNotifier()
{
    // The core lives in storage the test overwrites after its destructor: a listener that still pointed
    // at it would read garbage on its way out.
    alignas(Qt_core) unsigned char storage[sizeof(Qt_core)];
    auto* core = new (storage) Qt_core;
    auto listener = std::make_unique<Mode_listener>(core);
    core->~Qt_core();
    std::memset(storage, 0xff, sizeof storage);
    QCOMPARE(listener->notifier(), nullptr);

    Qt_core other;
    listener->set_notifier(&other);
    other.play_button();
    QCOMPARE(listener->modes.size(), std::size_t(1));
    listener.reset();
    other.stop_button();
    QCOMPARE(other.last_button_pressed(), Qt_core::STOP);
}

void tst_Kinetic_core::listenerMovesBetweenNotifiers()
{
    auto one = std::make_unique<Qt_core>();
    Qt_core two;
    Mode_listener listener(one.get());
    QCOMPARE(listener.notifier(), one.get());

    listener.set_notifier(&two);
    QCOMPARE(listener.notifier(), &two);
    one->play_button();
    QCOMPARE(listener.modes.size(), std::size_t(0));
    two.reverse_button();
    QCOMPARE(listener.modes.size(), std::size_t(1));

    // Unattached, it may outlive every notifier.
    listener.set_notifier(nullptr);
    QCOMPARE(listener.notifier(), nullptr);
    two.play_button();
    QCOMPARE(listener.modes.size(), std::size_t(1));
    one.reset();
}

void tst_Kinetic_core::listenerMayCallBackIntoTheCore()
{
    Qt_core core;
    Mode_listener listener(&core);
    // A driver that refuses to go faster than it can and falls back to plain play.
    listener.during_notify = [&] {
        if (core.last_button_pressed() == Qt_core::FASTER)
            core.play_button();
    };
    Log::set_level(Log::SOME);
    Cout_capture out;
    core.faster_button();
    QCOMPARE(core.last_button_pressed(), Qt_core::RUN);
    QCOMPARE(listener.modes, (std::vector<Qt_core::Button>{Qt_core::FASTER, Qt_core::RUN}));
    QCOMPARE(out.text(), std::string("Faster button pushed.\nPlay button pushed.\n"));
}

void tst_Kinetic_core::metaObjectsAnswerTheirNamesAndMarkers()
{
    Qt_core core;
    check_names_and_marker(core, "ZARN::Kinetic::internal::Qt_core", "Non_ref_counted<Qt_core>",
                           "Non_ref_counted<Qt_timer>");
    Qt_timer timer;
    check_names_and_marker(timer, "ZARN::Kinetic::internal::Qt_timer", "Non_ref_counted<Qt_timer>",
                           "Non_ref_counted<Qt_core>");

    // The timer's one slot is private and is the only method it adds; neither declares a signal.
    const QMetaObject* tm = timer.metaObject();
    QCOMPARE(tm->methodCount() - tm->methodOffset(), 1);
    const QMetaMethod done = tm->method(tm->methodOffset());
    QCOMPARE(done.methodSignature(), QByteArray("timerDone()"));
    QCOMPARE(done.methodType(), QMetaMethod::Slot);
    QCOMPARE(done.access(), QMetaMethod::Private);
}

void tst_Kinetic_core::coreSlotTableInOrder()
{
    const QMetaObject& mo = Qt_core::staticMetaObject;
    QByteArrayList seen;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        QCOMPARE(m.methodType(), QMetaMethod::Slot);
        QCOMPARE(m.access(), QMetaMethod::Public);
        seen << m.methodSignature();
    }
    QByteArrayList expected;
    for (const Slot_row& r : slot_rows)
        expected << QByteArray(r.slot) + "()";
    QCOMPARE(seen, expected);
}

QTEST_MAIN(tst_Kinetic_core)
#include "tst_kinetic_core.moc"
