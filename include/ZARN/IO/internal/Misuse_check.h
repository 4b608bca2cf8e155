// SPDX-License-Identifier: LGPL-3.0-or-later
// How the widgets meet a host's mistakes: the check that an operation runs on the widget's own thread, and
// the one form of warning for every call that a widget refuses.
#ifndef ZARN_IO_INTERNAL_MISUSE_CHECK_H
#define ZARN_IO_INTERNAL_MISUSE_CHECK_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QObject>
#include <QThread>

#include <atomic>

namespace ZARN {
namespace internal {

/*!
  Checks the calls a host makes on one widget against the rules the widget states, and reports a breach
  as a warning of the logging category "zarn.qt3", naming the widget's class and the call. Every warning of
  the library goes there, so that a host routes them with a message handler (QMessageLogContext::category)
  or silences them with QT_LOGGING_RULES="zarn.qt3.warning=false"; by default they reach standard error as
  any qWarning.

  Qt's widgets and painters live on the GUI thread; an operation that draws or changes state and is called
  from another thread does nothing, and only the first such call of each widget warns, so that a worker
  that keeps calling does not flood the output.

  Construct it as a member of the object it guards: it remembers the thread it was made on, which is the
  owner's for good, since neither a widget nor a child of one can move to another thread. Comparing thread
  ids is one instruction, so every public operation can afford the check; QThread::currentThread() against
  QObject::thread() is asked only when the ids differ.
*/
class ZARN_QT3_EXPORT Misuse_check
{
public:
    /// True when the caller runs on the thread of \a owner. Otherwise false, and the first time a warning
    /// that \a call of \a owner was ignored.
    bool on_own_thread(const QObject& owner, const char* call)
    {
        if (Q_LIKELY(QThread::currentThreadId() == home) || QThread::currentThread() == owner.thread())
            return true;
        if (!warned.exchange(true))
            report(owner, call,
                   "called from a thread other than the widget's own; ignored, and so is every "
                   "later call from another thread");
        return false;
    }

    /// Warns "<class of \a owner>::<\a call>: <\a what>" in the category "zarn.qt3".
    static void report(const QObject& owner, const char* call, const char* what);

private:
    const Qt::HANDLE home = QThread::currentThreadId();
    std::atomic<bool> warned{false};
};

} // namespace internal
} // namespace ZARN

#endif
