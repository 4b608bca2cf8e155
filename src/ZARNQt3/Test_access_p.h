// SPDX-License-Identifier: LGPL-3.0-or-later
// The test suite's one door to what the library keeps private. A test seam like the other ZARN_AUTOTEST_EXPORT
// functions: exported only with the CMake option ZARN_DEVELOPER_BUILD, and never installed.
#ifndef ZARN_TEST_ACCESS_P_H
#define ZARN_TEST_ACCESS_P_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <vector>

namespace ZARN {

class History_atom;
class Qt_widget;
class Qt_widget_history;

namespace internal {

/// What tests need that no public or protected member gives them, a friend of the classes it reaches.
class ZARN_AUTOTEST_EXPORT Test_access
{
public:
    /// Whether a pass over the layers is linked to \a w, as one is only while the widget serves them.
    static bool serving_layers(const Qt_widget& w);
    /// The windows \a h holds, oldest first, in the storage it keeps them in (whose capacity tells what
    /// memory it holds).
    static const std::vector<History_atom>& history_entries(const Qt_widget_history& h);
};

} // namespace internal
} // namespace ZARN

#endif
