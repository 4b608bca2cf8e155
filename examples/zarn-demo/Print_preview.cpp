// SPDX-License-Identifier: LGPL-3.0-or-later
#include "Print_preview.h"

#include <ZARN/IO/Qt_widget.h>

#include <QAction>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zarn_demo {

void add_print_preview(QMenu* menu, ZARN::Qt_widget* widget)
{
    // The widget is the context of both connections: gone, it is asked for nothing.
    menu->addAction(QStringLiteral("Print pre&view..."), widget, [widget] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, widget->window());
        preview.setObjectName(QStringLiteral("print preview"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, widget,
                         [widget](QPrinter* page) { widget->print(*page); });
        preview.exec();
    });
}

} // namespace zarn_demo
