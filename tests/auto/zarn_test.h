// SPDX-License-Identifier: LGPL-3.0-or-later
// Helpers shared by the widget tests. Include it from one source file per test program.
#ifndef ZARN_TEST_H
#define ZARN_TEST_H

#include <ZARN/IO/Qt_widget.h>

#include <QRegularExpression>
#include <QTest>

namespace ZarnTest {

/// Call from a test's init(): any Qt warning during the test function is a failure.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

/// Attaches \a layer as a standard layer, as the standard toolbar does, without building a toolbar.
void attachStandard(ZARN::Qt_widget& w, ZARN::Qt_widget_layer* layer);

// attach_standard is private to the widget. An explicit instantiation may name a private member, and the
// friend it defines passes the member on to attachStandard.
template <void (ZARN::Qt_widget::*member)(ZARN::Qt_widget_layer*)>
struct Standard_attachment
{
    friend void attachStandard(ZARN::Qt_widget& w, ZARN::Qt_widget_layer* layer) { (w.*member)(layer); }
};
template struct Standard_attachment<&ZARN::Qt_widget::attach_standard>;

} // namespace ZarnTest

#endif
