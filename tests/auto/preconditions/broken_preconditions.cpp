// SPDX-License-Identifier: LGPL-3.0-or-later
// One broken documented precondition, named on the command line, for each check a developer build makes
// with Q_ASSERT_X. A build in which the check did not stop the program lets this print "survived".
#include <ZARN/IO/Qt_widget_OpenGL.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>
#ifdef ZARN_WITH_DEMO
#include "Sketch_scene.h"
#endif

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A failed Q_ASSERT_X is a fatal message, after which Qt aborts. CTest counts an abort as a failure
// whatever the output says, so the message is printed and the program ends with a status instead.
void end_on_fatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(end_on_fatal);
    QApplication app(argc, argv);
    const char* broken = argc > 1 ? argv[1] : "";
    if (std::strcmp(broken, "gl-object") == 0) {
        // Shown, and so painted, before the host has set the scene object.
        ZARN::Qt_widget_OpenGL viewer(200, 200, 1.0);
        viewer.show();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    } else if (std::strcmp(broken, "zoomrect-unattached") == 0) {
        ZARN::Qt_widget_zoomrect(nullptr, "zoomrectlayer").activate();
    } else if (std::strcmp(broken, "handtool-unattached") == 0) {
        ZARN::Qt_widget_handtool(nullptr, "handtoollayer").activate();
    } else if (std::strcmp(broken, "focus-unattached") == 0) {
        ZARN::Qt_widget_focus(nullptr, "focuslayer").activate();
#ifdef ZARN_WITH_DEMO
    } else if (std::strcmp(broken, "move-point") == 0) {
        zarn_demo::Sketch_scene scene;
        scene.move_point(0, QPointF(1, 1)); // a scene with no point
#endif
    } else {
        return 2;
    }
    std::printf("survived\n");
    return 0;
}
