// SPDX-License-Identifier: LGPL-3.0-or-later
// A host streams a type into the widget that is no geometry it knows: this must not compile.
#include <ZARN/IO/Qt_widget_geometry.h>

struct Temperature
{
    double kelvin;
};

void draw(ZARN::Qt_widget& w)
{
    w << Temperature{300};
}
