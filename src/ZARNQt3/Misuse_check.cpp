// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/internal/Misuse_check.h>

#include <QMetaObject>
#include <QtGlobal>

namespace ZARN {
namespace internal {

// Sends a Qt warning of the form "Class::call: what", taking the class from the owner's run-time
// meta-object.
void Misuse_check::report(const QObject& owner, const char* call, const char* what)
{
    qWarning("%s::%s: %s", owner.metaObject()->className(), call, what);
}

} // namespace internal
} // namespace ZARN
