// SPDX-License-Identifier: LGPL-3.0-or-later
// The view history of one Qt_widget: every window the widget announces is recorded, and back and forward
// put earlier and later windows back without recording them again, as a browser does with pages.
#ifndef ZARN_IO_QT_WIDGET_HISTORY_H
#define ZARN_IO_QT_WIDGET_HISTORY_H

#include <ZARN/IO/internal/Misuse_check.h>
#include <ZARN/IO/zarn_qt3_export.h>

#include <QList>
#include <QObject>

#include <cstddef>
#include <vector>

namespace ZARN {

class Qt_widget;
namespace internal {
class History_pause;
class Test_access;
class Zoom_gesture;
} // namespace internal

/// One remembered world window: the effective window of a widget at the time it was saved.
class ZARN_QT3_EXPORT History_atom
{
public:
    /// A window left undefined until save() fills it.
    History_atom() = default;
    /// Virtual; the history itself keeps plain atoms by value, so a derived atom is not stored whole.
    virtual ~History_atom() = default;

    /// Copies the widget's effective window.
    void save(const Qt_widget& w);
    /// Gives the window back to the widget with set_window(xmin, xmax, ymin, ymax, false).
    void restore(Qt_widget& w) const;

    double xmin; ///< Left edge, world units.
    double xmax; ///< Right edge, world units.
    double ymin; ///< Bottom edge, world units.
    double ymax; ///< Top edge, world units.
};

/*!
  The view history of one Qt_widget: back and forward through the windows it has shown.

  A child of its widget, so it lives as long as the widget does. It records on its own: the widget's
  rangesChanged() appends the new window, cutting off the entries that forward() would have reached.
  The widget's back(), forth(), add_to_history() and clear_history() reach it through the widget's
  internal_*() signals. A window that a receiver of rangesChanged() sets while the widget announces
  another is not announced again: the history records the window in force when its save() runs (see
  Qt_widget). A receiver of rangesChanged() may delete the widget, and with it this history, while
  backward() or forward() puts a window back: the step then ends there.

  A zoom gesture of the wheel or pinch layers records one entry when it ends, a burst of notches after a
  pause; until then the history holds the window before it. A gesture not yet recorded is recorded first,
  whatever the history does next: a step goes back from the gesture's window (to the one before the
  gesture), forward has nothing after it, and a newer window is recorded after the gesture's.

  Its slots run on the widget's thread only; called from another thread they do nothing, and the first such
  call warns.

  The signals tell a control for each direction whether to be enabled. They are spelt with a double l.
*/
class ZARN_QT3_EXPORT Qt_widget_history : public QObject
{
    Q_OBJECT

public:
    /// A history of \a parent, which also owns it; connected to the widget at once and empty.
    explicit Qt_widget_history(Qt_widget* parent, const char* name = nullptr);

    /// How many windows the history holds.
    std::size_t size() const { return history_list.size(); }
    /// The index of the current window, from 0 for the oldest: below size(), or 0 while the history is
    /// empty. backward() has somewhere to go when it is above 0, forward() when it is below size() - 1.
    std::size_t position() const { return it; }

signals:
    /// Whether backward() has an earlier window to go to: true from a save after the first and on any
    /// forward(), false when backward() reaches the first window and on clear(). The same value may come
    /// twice in a row.
    void backwardAvaillable(bool enabled);
    /// Whether forward() has a later window to go to: true on any backward(), false on a save, on clear()
    /// and when forward() reaches the last window.
    void forwardAvaillable(bool enabled);

public slots:
    /// Puts the previous window back, if there is one.
    void backward();
    /// Puts the next window back, if there is one.
    void forward();
    /// Records the widget's present window after the current entry; does nothing while the wheel or pinch
    /// layer zooms a step of its gesture.
    void save();
    /// Forgets every window, a gesture's not yet recorded too, and gives back the memory they held; the
    /// widget keeps its present one.
    void clear();

private:
    friend class internal::History_pause;
    friend class internal::Zoom_gesture;
    // The test suite's one door to what is private here; it exists in developer builds only.
    friend class internal::Test_access;

    /// Puts the current entry back into the widget; false when that deleted this history.
    bool restore();
    /// Cuts off the entries after the current one and appends the windows of the gestures not yet
    /// recorded; the last becomes current. Emits nothing.
    void record_gestures();
    internal::Misuse_check misuse;

    // Held by value in one block: appending is amortised constant time, and an atom costs its own size.
    std::vector<History_atom> history_list;
    /// The current entry; history_list.size() (the end) exactly when the list is empty.
    std::size_t it = 0;
    Qt_widget* widget;
    /// The internal::History_pause objects that hold this history now.
    unsigned int pauses = 0;
    /// Zoom gestures of the widget whose window is not recorded yet, oldest first.
    QList<internal::Zoom_gesture*> unrecorded;
};

} // namespace ZARN

#endif
