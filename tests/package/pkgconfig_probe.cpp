// SPDX-License-Identifier: LGPL-3.0-or-later
// Built with nothing but the flags of `pkg-config --cflags --libs ZARN_Qt3`: the headers of both libraries
// are found, the kinetic classes under their public names too, and data of libZARN and the widgets'
// meta-objects from libZARN_Qt3 resolve at link and run time.
#include <ZARN/Color.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/Kinetic/IO/Qt_timer.h>
#include <ZARN/Log.h>

#include <cstring>

int main()
{
    const bool core = ZARN::GREEN == ZARN::Color(0, 255, 0) && !ZARN::Log::is_output(ZARN::Log::SOME);
    const bool widgets = std::strcmp(ZARN::Qt_widget::staticMetaObject.className(), "ZARN::Qt_widget") == 0 &&
        std::strcmp(ZARN::Kinetic::Qt_timer::staticMetaObject.className(), "ZARN::Kinetic::internal::Qt_timer") == 0;
    return core && widgets ? 0 : 1;
}
