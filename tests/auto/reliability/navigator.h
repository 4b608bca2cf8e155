// SPDX-License-Identifier: LGPL-3.0-or-later
// The host program the reliability checks drive: a main window with a drawing widget as its central
// widget, the standard toolbar, a scene drawn in custom_redraw() and two host layers, as the demo's
// sketchpad has them.
#ifndef ZARN_RELIABILITY_NAVIGATOR_H
#define ZARN_RELIABILITY_NAVIGATOR_H

#include <ZARN/Bbox_2.h>
#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_focus.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Qt_widget_standard_toolbar.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <vector>

namespace zarn_test::reliability {

struct World_point
{
    double x, y;
};

/// A plain left press adds a point where it was pressed; every point is drawn as a small square.
class Point_layer : public ZARN::Qt_widget_layer
{
public:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton || e->modifiers() != Qt::NoModifier)
            return;
        const QPoint p = e->position().toPoint();
        points.push_back({widget->x_real(p.x()), widget->y_real(p.y())});
        widget->redraw();
    }
    void draw() override
    {
        QPainter& p = widget->get_painter();
        p.setPen(QPen(QColor(20, 20, 160), 1));
        p.setBrush(QColor(250, 200, 0));
        // In floating point: the pixel of a point far outside the window is saturated to the int range.
        for (const World_point& q : points)
            p.drawRect(QRectF(QPointF(widget->x_pixel(q.x) - 2.0, widget->y_pixel(q.y) - 2.0), QSizeF(4, 4)));
    }

    std::vector<World_point> points;
};

/// A right drag carries the last point of \a points along; the wheel zooms about the pointer; the R key
/// asks for a redraw.
class Drag_layer : public ZARN::Qt_widget_layer
{
public:
    explicit Drag_layer(Point_layer& points) : points(points) {}

    void mousePressEvent(QMouseEvent* e) override { dragging = e->button() == Qt::RightButton; }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton)
            dragging = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!dragging || !(e->buttons() & Qt::RightButton) || points.points.empty())
            return;
        const QPoint p = e->position().toPoint();
        points.points.back() = {widget->x_real(p.x()), widget->y_real(p.y())};
        widget->redraw();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        const double ratio = e->angleDelta().y() > 0 ? 1.25 : 0.8;
        widget->zoom(ratio, widget->x_real(p.x()), widget->y_real(p.y()));
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_R)
            widget->redraw();
    }
    void draw() override
    {
        // An outline through the points, in a colour of its own.
        QPainter& p = widget->get_painter();
        p.setPen(QPen(QColor(0, 140, 70), 1));
        for (std::size_t i = 1; i < points.points.size(); ++i)
            p.drawLine(widget->x_pixel(points.points[i - 1].x), widget->y_pixel(points.points[i - 1].y),
                       widget->x_pixel(points.points[i].x), widget->y_pixel(points.points[i].y));
    }

    Point_layer& points;
    bool dragging = false;
};

/*!
  The host's main window. The scene sets every drawing setting it uses, since the tools leave the pen
  green and the brush off behind them, as documented.
*/
struct Navigator
{
    Navigator() : drag(points)
    {
        w = new ZARN::Qt_widget(&mw, "w");
        mw.setCentralWidget(w);
        toolbar = new ZARN::Qt_widget_standard_toolbar(w, &mw, "toolbar");
        history = w->findChild<ZARN::Qt_widget_history*>(QStringLiteral("standard history"));
        zoomrect = toolbar->findChild<ZARN::Qt_widget_zoomrect*>(QStringLiteral("zoomrectlayer"));
        handtool = toolbar->findChild<ZARN::Qt_widget_handtool*>(QStringLiteral("handtoollayer"));
        focus = toolbar->findChild<ZARN::Qt_widget_focus*>(QStringLiteral("focuslayer"));
        w->attach(&points);
        w->attach(&drag);
        QObject::connect(w, &ZARN::Qt_widget::custom_redraw, w, [this] { drawScene(); });
    }

    QToolButton* button(const char* name) const { return toolbar->findChild<QToolButton*>(QString::fromLatin1(name)); }

    void drawScene()
    {
        QPainter& p = w->get_painter();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.setBrush(QColor(210, 230, 250));
        // From the corners, in floating point: their pixels may be saturated to the int range.
        p.drawRect(QRectF(QPointF(w->x_pixel(-0.75), w->y_pixel(0.5)), QPointF(w->x_pixel(0.75), w->y_pixel(-0.5))));
        p.drawLine(w->x_pixel(-1), w->y_pixel(-1), w->x_pixel(1), w->y_pixel(1));
        w->setColor(QColor(90, 90, 90));
        *w << ZARN::Bbox_2(-1.5, -0.9, 1.5, 0.9);
    }

    QMainWindow mw;
    ZARN::Qt_widget* w;
    ZARN::Qt_widget_standard_toolbar* toolbar;
    ZARN::Qt_widget_history* history;
    ZARN::Qt_widget_zoomrect* zoomrect;
    ZARN::Qt_widget_handtool* handtool;
    ZARN::Qt_widget_focus* focus;
    // Declared after the window: destroyed before it, so they leave the widget's lists on their way out.
    Point_layer points;
    Drag_layer drag;
};

} // namespace zarn_test::reliability

#endif
