// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Test_access_p.h"

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>

namespace ZARN::internal {

// Reads private members in place and changes nothing; a non-null pass pointer alone counts as
// serving.
bool Test_access::serving_layers(const Qt_widget& w)
{
    return w.passes != nullptr;
}

const std::vector<History_atom>& Test_access::history_entries(const Qt_widget_history& h)
{
    // Not a copy, so the reference must not outlive h.
    return h.history_list;
}

} // namespace ZARN::internal
