// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_history.h>

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/internal/Zoom_gesture.h>

#include <QPointer>

#include <utility>

namespace ZARN {

// Keeps only the four bounds of the visible window, the whole of what restore() later hands back
// to set_window().
void History_atom::save(const Qt_widget& w)
{
    xmin = w.x_min();
    xmax = w.x_max();
    ymin = w.y_min();
    ymax = w.y_max();
}

void History_atom::restore(Qt_widget& w) const
{
    w.set_window(xmin, xmax, ymin, ymax, false);
}

// Both a change of ranges and an explicit request from the widget end in save(); the back, forth
// and clear signals drive the other slots.
Qt_widget_history::Qt_widget_history(Qt_widget* parent, const char* name) : QObject(parent), widget(parent)
{
    setObjectName(QString::fromLatin1(name));
    connect(widget, SIGNAL(rangesChanged()), this, SLOT(save()));
    connect(widget, SIGNAL(internal_back()), this, SLOT(backward()));
    connect(widget, SIGNAL(internal_forth()), this, SLOT(forward()));
    connect(widget, SIGNAL(internal_add_to_history()), this, SLOT(save()));
    connect(widget, SIGNAL(internal_clear_history()), this, SLOT(clear()));
}

void Qt_widget_history::save()
{
    // While pauses is nonzero the change is dropped, not queued for later.
    if (!misuse.on_own_thread(*this, "save") || pauses != 0)
        return;
    record_gestures();
    // A new view drops the entries ahead of the current one: with five entries and it at 2, three
    // stay and the new one gets index 3. On an empty list the resize would add a blank entry.
    if (!history_list.empty())
        history_list.resize(it + 1);
    history_list.emplace_back().save(*widget);
    it = history_list.size() - 1;
    if (it != 0)
        emit backwardAvaillable(true);
    emit forwardAvaillable(false);
}

void Qt_widget_history::record_gestures()
{
    if (unrecorded.isEmpty())
        return;
    if (!history_list.empty())
        history_list.resize(it + 1);
    // The member is emptied before recorded_by() runs, so the loop walks a list of its own.
    for (internal::Zoom_gesture* g : std::exchange(unrecorded, {})) {
        history_list.push_back(g->window);
        g->recorded_by(this);
    }
    it = history_list.size() - 1;
}

bool Qt_widget_history::restore()
{
    // A receiver of the announcement may delete the widget, and this history, its child, with it.
    const QPointer<Qt_widget_history> alive(this);
    // Setting the window announces it; that announcement must not become a new entry.
    disconnect(widget, SIGNAL(rangesChanged()), this, SLOT(save()));
    history_list[it].restore(*widget);
    if (!alive)
        return false;
    connect(widget, SIGNAL(rangesChanged()), this, SLOT(save()));
    widget->redraw();
    // The redraw may also end in deletion, so the pointer is tested again.
    return alive;
}

void Qt_widget_history::backward()
{
    if (!misuse.on_own_thread(*this, "backward"))
        return;
    // Pending gestures count as steps: with it at 1 and two pending, it becomes 3 and the step
    // back lands on 2.
    record_gestures();
    if (!history_list.empty() && it != 0) {
        --it;
        // On false this object is gone, so not even a signal may follow.
        if (!restore())
            return;
    }
    emit forwardAvaillable(true);
    if (it == 0)
        emit backwardAvaillable(false);
}

void Qt_widget_history::forward()
{
    if (!misuse.on_own_thread(*this, "forward"))
        return;
    // Recording a pending gesture cuts off the entries ahead, which leaves nothing to step forward
    // to.
    record_gestures();
    if (!history_list.empty() && it + 1 < history_list.size()) {
        ++it;
        if (!restore())
            return;
    }
    emit backwardAvaillable(true);
    if (history_list.empty() || it + 1 == history_list.size())
        emit forwardAvaillable(false);
}

void Qt_widget_history::clear()
{
    if (!misuse.on_own_thread(*this, "clear"))
        return;
    // The windows of pending gestures are discarded, yet each gesture is still told it has been
    // dealt with.
    for (internal::Zoom_gesture* g : std::exchange(unrecorded, {}))
        g->recorded_by(this);
    // clear() would keep the capacity, and an unbounded history may have grown to millions of entries.
    history_list = std::vector<History_atom>();
    it = 0;
    emit backwardAvaillable(false);
    emit forwardAvaillable(false);
}

} // namespace ZARN
