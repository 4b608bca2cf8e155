// SPDX-License-Identifier: LGPL-3.0-or-later
// Base class of every interaction layer of a Qt_widget: host input modes and overlays, and the
// navigation tools. While active, a layer receives the widget's events and draws its part of the picture.
#ifndef ZARN_IO_QT_WIDGET_LAYER_H
#define ZARN_IO_QT_WIDGET_LAYER_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <QObject>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace ZARN {

class Qt_widget;

/*!
  Base of every interaction layer: a host's input modes and overlays, and the navigation tools. Derive from
  it, override the handlers and draw() you need, and attach an object with Qt_widget::attach(), as an
  ordinary layer, or with Qt_widget::attach_navigation(), as a ready layer that acts whatever tool is on.
  Every layer takes its events through these handlers, in the order the Qt_widget class comment gives. An
  ordinary layer can be detached; a standard one (a ready layer, a toolbar's tool) cannot: a host
  deactivates or deletes it.

  A layer is created inactive and unattached; Qt_widget::attach() binds it to its widget and activates it.
  Attaching it to a second widget while the first lives is refused with a warning, and the layer stays
  with its first. A layer may outlive its widget (a main window's child, say): when the widget is destroyed
  \c widget becomes null, the layer keeps its state, and it may be attached to another widget. Code of a
  derived layer that can run without an event of the widget (a timer, deactivating(), a host's call)
  checks \c widget first. The handlers below do nothing by default; event() returns true for every event.

  A handler may delete the widget, or the window that holds it (delete, not only deleteLater()): the widget
  stops the dispatch at once, so the layers after this one do not get the event, and the handler must not
  touch \c widget afterwards. A draw() that calls redraw() is refused with a warning (the redraw under way
  goes on), and an exception thrown by draw() inside a redraw() the host calls in a try leaves the widget
  sound (see Qt_widget).

  Every real change of state runs the hook first (activating() or deactivating(), which already see the
  new state) and then emits the signal.
*/
class ZARN_QT3_EXPORT Qt_widget_layer : public QObject
{
    Q_OBJECT

public:
    /// An inactive, unattached layer; \a parent owns it as any QObject, \a name becomes its object name.
    explicit Qt_widget_layer(QObject* parent = nullptr, const char* name = nullptr);

    /// Passes \a e to QObject::event() and returns true whatever it answered.
    bool event(QEvent* e) override;
    /// \name Event handlers
    /// The widget passes each of its events of the same name on while the layer is active (and, for an
    /// ordinary layer, while no active standard layer eats events). They do nothing here; the event is
    /// Qt's, alive only during the call, and the widget reads nothing back from it.
    ///@{

    /// The widget's event of the same name, while the layer is active; does nothing here.
    virtual void mousePressEvent(QMouseEvent* e);
    virtual void mouseReleaseEvent(QMouseEvent* e);
    virtual void wheelEvent(QWheelEvent* e);
    virtual void mouseDoubleClickEvent(QMouseEvent* e);
    virtual void mouseMoveEvent(QMouseEvent* e);
    virtual void keyPressEvent(QKeyEvent* e);
    virtual void keyReleaseEvent(QKeyEvent* e);
    virtual void enterEvent(QEvent* e);
    virtual void leaveEvent(QEvent* e);
    ///@}

    /// Whether the layer is active, that is served events and asked to draw by its widget.
    bool is_active() const { return active; }
    /// Whether the layer holds a drag that a change of the window meanwhile would break: a pending zoom
    /// rectangle, a pan's grab point. The wheel zoom waits while an active standard layer says so. False here.
    virtual bool is_dragging() const { return false; }

    /// While this is an active standard layer, the widget's ordinary layers receive no events.
    bool does_eat_events = false;

signals:
    /// The layer became active; \a layer is the layer itself. Attaching an inactive layer emits it twice.
    void activated(Qt_widget_layer* layer);
    /// The layer became inactive; \a layer is the layer itself.
    void deactivated(Qt_widget_layer* layer);

public slots:
    /// Draws the layer's part of the picture through its widget's painter, in pixel coordinates. The
    /// widget calls it on every redraw while the layer is active, ordinary layers also when printing;
    /// draws nothing here.
    virtual void draw();
    /// A toggle button's state: 2 (on) activates, 0 (off) deactivates, anything else is ignored.
    void stateChanged(int state);
    /// Activates the layer when \a on is true, deactivates it otherwise.
    void toggle(bool on);
    /// Returns whether the layer was inactive, that is whether anything changed.
    bool activate();
    /// Returns whether the layer was active, that is whether anything changed.
    bool deactivate();

protected:
    /// Called just after the layer became active.
    virtual void activating();
    /// Called just after the layer became inactive.
    virtual void deactivating();

private:
    friend class Qt_widget;
    /// Binds the layer to \a w and activates it; a layer that was inactive announces activated() twice.
    void attach(Qt_widget* w);

    bool active = false;

protected:
    /// The widget the layer is attached to; null until then, and again once that widget is destroyed.
    Qt_widget* widget = nullptr;
};

} // namespace ZARN

#endif
