// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Test_access_p.h"

#include <ZARN/IO/Qt_widget.h>

namespace ZARN::internal {

void Test_access::attach_standard(Qt_widget& w, Qt_widget_layer* layer)
{
    w.attach_standard(layer);
}

} // namespace ZARN::internal
