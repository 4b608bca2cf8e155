// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/Qt_widget_history.h>

#include <ZARN/IO/Qt_widget.h>

namespace ZARN {

// Keeps a linear list of the widget's coordinate ranges so that a user can step back and forth
// between views. The widget's signals drive it: a range change or an explicit request appends the
// current ranges, while the back and forth signals move an index and put the ranges stored there
// back into the widget. The index marks the view last saved or restored, and the emitted signals
// let buttons follow what lies on either side of it.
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
    if (!misuse.on_own_thread(*this, "save") || pauses != 0)
        return;
    // A new view drops those ahead of the current one: with A, B, C, D and it at 1, resize(2)
    // keeps A and B and the new view becomes entry 2. An empty list has no current entry to keep.
    if (!history_list.empty())
        history_list.resize(it + 1);
    history_list.emplace_back().save(*widget);
    it = history_list.size() - 1;
    if (it != 0)
        emit backwardAvaillable(true);
    emit forwardAvaillable(false);
}

void Qt_widget_history::restore()
{
    // Setting the window announces it; that announcement must not become a new entry.
    disconnect(widget, SIGNAL(rangesChanged()), this, SLOT(save()));
    // The index is not checked here, so callers first make sure that the list is not empty.
    history_list[it].restore(*widget);
    connect(widget, SIGNAL(rangesChanged()), this, SLOT(save()));
    widget->redraw();
}

void Qt_widget_history::backward()
{
    if (!misuse.on_own_thread(*this, "backward"))
        return;
    if (!history_list.empty() && it != 0) {
        --it;
        restore();
    }
    emit forwardAvaillable(true);
    if (it == 0)
        emit backwardAvaillable(false);
}

void Qt_widget_history::forward()
{
    if (!misuse.on_own_thread(*this, "forward"))
        return;
    if (!history_list.empty() && it + 1 < history_list.size()) {
        ++it;
        restore();
    }
    emit backwardAvaillable(true);
    if (history_list.empty() || it + 1 == history_list.size())
        emit forwardAvaillable(false);
}

void Qt_widget_history::clear()
{
    if (!misuse.on_own_thread(*this, "clear"))
        return;
    // clear() would keep the capacity, and an unbounded history may have grown to millions of entries.
    history_list = std::vector<History_atom>();
    // The view on screen is not recorded by clearing: the next save() makes entry 0, and only the
    // one after it enables going back.
    it = 0;
    emit backwardAvaillable(false);
    emit forwardAvaillable(false);
}

} // namespace ZARN
