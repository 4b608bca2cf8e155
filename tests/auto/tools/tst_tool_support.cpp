// SPDX-License-Identifier: LGPL-3.0-or-later
// What the navigation tools share through Qt_widget_tool_support.h, seen through each tool: the cursor they
// give back when they are switched off, to a widget that had a cursor of its own and to one that showed its
// parent's.
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include "zarn_test.h"

#include <QCursor>
#include <QTest>

#include <memory>

using ZARN::Qt_widget;
using ZARN::Qt_widget_layer;

namespace {

enum class Tool { zoomrect, handtool, focus };

std::unique_ptr<Qt_widget_layer> make(Tool tool)
{
    switch (tool) {
    case Tool::zoomrect: return std::make_unique<ZARN::Qt_widget_zoomrect>(nullptr, "zoomrectlayer");
    case Tool::handtool: return std::make_unique<ZARN::Qt_widget_handtool>(nullptr, "handtoollayer");
    case Tool::focus: return std::make_unique<ZARN::Qt_widget_focus>(nullptr, "focuslayer");
    }
    return nullptr;
}

/// A drawing widget in a parent window with a wait cursor; the widget has a pointing hand of its own or no
/// cursor at all.
struct Nested_widget
{
    explicit Nested_widget(bool own_cursor) : w(new Qt_widget(&parent, "w"))
    {
        parent.resize(240, 200);
        parent.setCursor(Qt::WaitCursor);
        w->setGeometry(20, 20, 200, 160);
        if (own_cursor)
            w->setCursor(Qt::PointingHandCursor);
        parent.show();
        exposed = QTest::qWaitForWindowExposed(&parent);
    }
    QWidget parent;
    Qt_widget* w;
    bool exposed = false;
};

} // namespace

Q_DECLARE_METATYPE(Tool)

class tst_Tool_support : public QObject
{
    Q_OBJECT

private slots:
    void init() { zarn_test::failOnAnyWarning(); }

    void switchedOffToolGivesTheCursorBack_data();
    void switchedOffToolGivesTheCursorBack();
};

void tst_Tool_support::switchedOffToolGivesTheCursorBack_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<bool>("ownCursor");
    for (const auto& [name, tool] : {std::pair("zoom rectangle", Tool::zoomrect), std::pair("pan", Tool::handtool),
                                     std::pair("focus", Tool::focus)}) {
        QTest::addRow("%s, own cursor", name) << tool << true;
        QTest::addRow("%s, parent's cursor", name) << tool << false;
    }
}

void tst_Tool_support::switchedOffToolGivesTheCursorBack()
{
    QFETCH(Tool, tool);
    QFETCH(bool, ownCursor);
    Nested_widget n(ownCursor);
    QVERIFY(n.exposed);
    const std::unique_ptr<Qt_widget_layer> layer = make(tool);

    n.w->attach(layer.get());
    // Each tool has set a cursor of its own by now: the focus tool on its first tick, the pan tool's hand
    // closes on a press.
    if (tool == Tool::focus)
        QTRY_COMPARE(n.w->cursor().shape(), Qt::BitmapCursor);
    if (tool == Tool::handtool)
        QTest::mousePress(n.w, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(n.w->testAttribute(Qt::WA_SetCursor));
    QVERIFY(n.w->cursor().shape() != Qt::WaitCursor && n.w->cursor().shape() != Qt::PointingHandCursor);

    QVERIFY(layer->deactivate());
    if (ownCursor) {
        QVERIFY(n.w->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(n.w->cursor().shape(), Qt::PointingHandCursor);
    } else {
        // No copy of the parent's cursor is pinned on the widget: it follows the parent again.
        QVERIFY(!n.w->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(n.w->cursor().shape(), Qt::WaitCursor);
        n.parent.setCursor(Qt::IBeamCursor);
        QCOMPARE(n.w->cursor().shape(), Qt::IBeamCursor);
    }
}

QTEST_MAIN(tst_Tool_support)
#include "tst_tool_support.moc"
