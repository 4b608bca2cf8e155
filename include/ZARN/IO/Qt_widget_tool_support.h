// SPDX-License-Identifier: LGPL-3.0-or-later
// Pieces shared by the navigation tools of the standard toolbar (zoom rectangle, pan, focus).
#ifndef ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H
#define ZARN_IO_QT_WIDGET_TOOL_SUPPORT_H

#include <Qt>

namespace ZARN {
namespace internal {

/// The tools act on plain clicks only: none of Shift, Control and Alt may be held. Meta is not examined.
inline bool is_pure(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace internal
} // namespace ZARN

#endif
