// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/internal/Misuse_check.h>

#include <QLoggingCategory>
#include <QMetaObject>

namespace ZARN {
namespace internal {

namespace {
// Logs each reported call as a Qt warning, in a category that logging rules can filter.
Q_LOGGING_CATEGORY(refusals, "zarn.qt3", QtWarningMsg)
} // namespace

void Misuse_check::report(const QObject& owner, const char* call, const char* what)
{
    // metaObject() is virtual, so a subclass with Q_OBJECT appears under its own name.
    qCWarning(refusals, "%s::%s: %s", owner.metaObject()->className(), call, what);
}

} // namespace internal
} // namespace ZARN
