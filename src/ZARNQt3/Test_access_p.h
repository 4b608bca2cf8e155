// SPDX-License-Identifier: LGPL-3.0-or-later
// The test suite's one door to what the library keeps private. It is built into the library, and
// exported, only with the CMake option ZARN_DEVELOPER_BUILD, and never installed: hosts have no use for it.
#ifndef ZARN_TEST_ACCESS_P_H
#define ZARN_TEST_ACCESS_P_H

#include <ZARN/IO/zarn_qt3_export.h>

namespace ZARN {

class Qt_widget;
class Qt_widget_layer;

namespace internal {

/// What tests need that no public or protected member gives them, a friend of the classes it reaches.
class ZARN_QT3_EXPORT Test_access
{
public:
    /// Attaches \a layer to \a w as a standard layer, the way the standard toolbar attaches its tools
    /// (activated, eating events), so that a test can put a layer of its own among the tools.
    static void attach_standard(Qt_widget& w, Qt_widget_layer* layer);
};

} // namespace internal
} // namespace ZARN

#endif
