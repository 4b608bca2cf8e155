// SPDX-License-Identifier: LGPL-3.0-or-later
// A host that makes one mistake the library refuses, attaching a layer to a second widget, for the tests of
// where the refusal goes: the logging rules and message pattern come from the environment, as a host's
// user sets them. Prints "returned" on standard output once the refused call is over.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZARN::Qt_widget first;
    ZARN::Qt_widget second;
    ZARN::Qt_widget_layer layer;
    first.attach(&layer);
    second.attach(&layer);
    std::puts("returned");
}
