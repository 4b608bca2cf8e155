// SPDX-License-Identifier: LGPL-3.0-or-later
// Helpers shared by the widget tests.
#ifndef ZARN_TEST_H
#define ZARN_TEST_H

#include <QRegularExpression>
#include <QTest>

namespace ZarnTest {

/// Call from a test's init(): any Qt warning during the test function is a failure.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

} // namespace ZarnTest

#endif
