// SPDX-License-Identifier: LGPL-3.0-or-later
// The demo's print preview of a drawing widget: Qt's preview dialog, its pages drawn by Qt_widget::print().
#ifndef ZARN_DEMO_PRINT_PREVIEW_H
#define ZARN_DEMO_PRINT_PREVIEW_H

class QMenu;

namespace ZARN {
class Qt_widget;
} // namespace ZARN

namespace zarn_demo {

/*!
  Adds "Print pre&view..." to \a menu: a modal print preview of \a widget's picture, one page laid out as a
  print of the widget lays it out, which the dialog's own button sends to a printer or a PDF file. The
  preview asks the widget for the page again whenever its page settings change.
*/
void add_print_preview(QMenu* menu, ZARN::Qt_widget* widget);

} // namespace zarn_demo

#endif
