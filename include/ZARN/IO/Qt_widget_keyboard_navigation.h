// SPDX-License-Identifier: LGPL-3.0-or-later
// A ready layer that pans, zooms and steps the view history of a Qt_widget from the keyboard. A host attaches
// it with Qt_widget::attach_navigation().
#ifndef ZARN_IO_QT_WIDGET_KEYBOARD_NAVIGATION_H
#define ZARN_IO_QT_WIDGET_KEYBOARD_NAVIGATION_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_layer.h>
#include <ZARN/IO/Zoom_step.h>

#include <QKeyEvent>
#include <QKeySequence>

namespace ZARN {

/*!
  A ready layer: keys pan and zoom the widget and step its view history, whatever navigation tool is on.

  | Keys | Effect |
  |---|---|
  | arrow keys | pan by a tenth of the window's width or height: Right shows more of the right |
  | Shift and an arrow key | pan by the whole width or height |
  | \c + (also on the keypad, and Ctrl + \c + or Ctrl + \c =) | zoom in about the centre by ZARN::zoom_step |
  | \c - (also on the keypad, and Ctrl + \c -) | zoom out about the centre by the same factor |
  | QKeySequence::Back, QKeySequence::Forward (Alt+Left, Alt+Right on X11) | Qt_widget::back(), Qt_widget::forth() |

  Every other key is left alone, for the host's layers and shortcuts; so are arrows with Control or Alt
  (other than Back and Forward). A host's shortcut on one of these keys wins over the layer, since Qt
  serves shortcuts first.

  The history records as the toolbar's buttons do: every pan and zoom is one window change through
  Qt_widget::move_center() or Qt_widget::zoom(), so one entry per key press, auto-repeated ones included;
  Back and Forward step without recording.

  Attach it with Qt_widget::attach_navigation(): it then sees the keys after the host's layers, whatever
  tool is on. Like every standard layer it cannot be detached: deactivate or delete it. Attaching it (or
  activating it) gives the widget the keyboard focus and a focus policy that takes it by click and by Tab
  as well. While it is active it keeps that policy: when a tool that saved an older one gives it back (the
  zoom-rectangle tool, switched on before this layer), the next event of the widget puts the layer's back,
  and the older policy becomes the one deactivating restores. Deactivating gives the former policy back,
  unless something other than the layer has set one since. Zooming does nothing while the widget is hidden
  (its scales are not computed yet); a layer that outlives its widget touches nothing of it.
*/
class ZARN_QT3_EXPORT Qt_widget_keyboard_navigation : public Qt_widget_layer
{
    Q_OBJECT

public:
    /// An inactive layer; it does nothing until attached.
    explicit Qt_widget_keyboard_navigation(QObject* parent = nullptr, const char* name = nullptr)
        : Qt_widget_layer(parent, name)
    {
    }

    /// The share of the window that an arrow key pans by; Shift pans by the whole window.
    static constexpr double pan_step = 0.1;

    /// Acts on the layer's keys and accepts them; every other key is left alone.
    void keyPressEvent(QKeyEvent* e) override;
    /// Every event of the widget passes here: the focus policy is put back if a tool gave back another.
    bool event(QEvent* e) override;

protected:
    /// Takes the keyboard focus.
    void activating() override;
    /// Gives the former focus policy back.
    void deactivating() override;

private:
    /// Acts on \a e if it is one of the layer's keys; false leaves it alone.
    bool act(const QKeyEvent& e);
    /// Gives the widget the layer's focus policy, keeping the one it had in oldpolicy.
    void hold_focus();

    Qt::FocusPolicy oldpolicy = Qt::NoFocus;
    /// Whether the focus policy is the layer's doing, to be given back.
    bool holding = false;
};

inline void Qt_widget_keyboard_navigation::keyPressEvent(QKeyEvent* e)
{
    if (widget && act(*e))
        e->accept();
}

inline bool Qt_widget_keyboard_navigation::event(QEvent* e)
{
    if (widget && is_active() && widget->focusPolicy() != Qt::StrongFocus)
        hold_focus();
    return Qt_widget_layer::event(e);
}

inline void Qt_widget_keyboard_navigation::activating()
{
    if (!widget)
        return;
    hold_focus();
    widget->setFocus(Qt::OtherFocusReason);
}

inline void Qt_widget_keyboard_navigation::deactivating()
{
    if (widget && holding && widget->focusPolicy() == Qt::StrongFocus)
        widget->setFocusPolicy(oldpolicy);
    holding = false;
}

inline void Qt_widget_keyboard_navigation::hold_focus()
{
    oldpolicy = widget->focusPolicy();
    holding = true;
    widget->setFocusPolicy(Qt::StrongFocus);
}

inline bool Qt_widget_keyboard_navigation::act(const QKeyEvent& e)
{
    Qt_widget& w = *widget;
    if (e.matches(QKeySequence::Back))
        return w.back();
    if (e.matches(QKeySequence::Forward))
        return w.forth();

    // The keypad's keys count as the main ones; Shift is part of typing "+" on many layouts.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    const int key = e.key();
    if (key == Qt::Key_Plus && (mods == Qt::NoModifier || mods == Qt::ControlModifier))
        w.zoom(ZARN::zoom_step);
    else if (key == Qt::Key_Equal && mods == Qt::ControlModifier)
        w.zoom(ZARN::zoom_step);
    else if (key == Qt::Key_Minus && (mods == Qt::NoModifier || mods == Qt::ControlModifier))
        w.zoom(1 / ZARN::zoom_step);
    else if (mods != Qt::NoModifier)
        return false;
    else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        const double share = shift ? 1 : pan_step;
        const int right = (key == Qt::Key_Right) - (key == Qt::Key_Left);
        const int up = (key == Qt::Key_Up) - (key == Qt::Key_Down);
        w.move_center(right * share * (w.x_max() - w.x_min()), up * share * (w.y_max() - w.y_min()));
    } else
        return false;
    return true;
}

} // namespace ZARN

#endif
