// SPDX-License-Identifier: LGPL-3.0-or-later
// What the tests of the drawing navigation tools share: a shown widget with a scene under the tool, and the
// table of clicks that the tools take or ignore.
#ifndef ZARN_TOOL_SCENE_H
#define ZARN_TOOL_SCENE_H

#include <ZARN/IO/Qt_widget.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "zarn_test.h"

namespace zarn_test::tools {

/*!
  A shown 480 by 360 widget with a scene that the tools draw over, and the tool attached as the standard
  toolbar attaches it (a standard layer, drawn last, over the host's drawing), so active. Before
  the attachment the widget has a cursor, a focus policy and a fill colour that the tools do not use, so
  that their return shows, and mouse tracking on, as the standard toolbar leaves it: moves arrive with no
  button held too.
*/
template <class Tool>
struct Scene
{
    explicit Scene(const char* name) : w(nullptr, "w"), tool(nullptr, name)
    {
        w.resize(480, 360);
        w.setCursor(Qt::PointingHandCursor);
        w.setFocusPolicy(Qt::NoFocus);
        w.setMouseTracking(true);
        w.show();
        QObject::connect(&w, &ZARN::Qt_widget::custom_redraw, &w, [this] {
            QPainter& p = w.get_painter();
            p.fillRect(40, 20, 150, 100, QColor(200, 30, 30));
            p.fillRect(120, 90, 200, 60, QColor(30, 60, 200));
            w.setColor(QColor(Qt::black));
            p.drawLine(0, 359, 479, 0);
        });
    }
    /// Call once the widget is exposed: sets the window, which draws the scene, then attaches the tool.
    void start(double xmin, double xmax, double ymin, double ymax)
    {
        w.setFillColor(QColor(Qt::yellow));
        w.set_window(xmin, xmax, ymin, ymax);
        // As the toolbar attaches it: a standard layer that eats events.
        w.attach_navigation(&tool);
        tool.does_eat_events = true;
        before = picture();
    }
    QImage picture() { return w.get_pixmap().toImage(); }

    ZARN::Qt_widget w;
    Tool tool;
    /// The scene as it was when the tool was attached.
    QImage before;
};

/// Columns "button", "modifiers" and "acts": a plain left button acts, Meta and keypad included, and
/// any of Shift, Control and Alt, or another button, does not.
inline void clickFilterRows()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("acts");

    using M = Qt::KeyboardModifiers;
    QTest::newRow("left") << Qt::LeftButton << M() << true;
    QTest::newRow("left with Meta") << Qt::LeftButton << M(Qt::MetaModifier) << true;
    QTest::newRow("left with keypad") << Qt::LeftButton << M(Qt::KeypadModifier) << true;
    QTest::newRow("left with Shift") << Qt::LeftButton << M(Qt::ShiftModifier) << false;
    QTest::newRow("left with Control") << Qt::LeftButton << M(Qt::ControlModifier) << false;
    QTest::newRow("left with Alt") << Qt::LeftButton << M(Qt::AltModifier) << false;
    QTest::newRow("left with Meta and Shift") << Qt::LeftButton << M(Qt::MetaModifier | Qt::ShiftModifier) << false;
    QTest::newRow("right") << Qt::RightButton << M() << false;
    QTest::newRow("middle") << Qt::MiddleButton << M() << false;
}

} // namespace zarn_test::tools

#endif
