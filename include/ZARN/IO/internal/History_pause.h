// SPDX-License-Identifier: LGPL-3.0-or-later
// A scope during which the view histories of one Qt_widget record nothing, for layers that make one gesture
// of many window changes (wheel zoom, pinch) and record its end themselves.
#ifndef ZARN_IO_INTERNAL_HISTORY_PAUSE_H
#define ZARN_IO_INTERNAL_HISTORY_PAUSE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_history.h>

#include <QList>
#include <QPointer>

namespace ZARN {
namespace internal {

/*!
  While it lives, the Qt_widget_history children of one widget record nothing: their save() returns at
  once, whether rangesChanged() or add_to_history() asked for it. The histories keep their connections and
  their place among the receivers; pauses nest. A history created while a pause lives is not paused, and
  one destroyed meanwhile is simply forgotten.
*/
class History_pause
{
public:
    /// Pauses the histories that are direct children of \a w.
    explicit History_pause(Qt_widget& w)
    {
        for (Qt_widget_history* h : w.findChildren<Qt_widget_history*>(Qt::FindDirectChildrenOnly)) {
            ++h->pauses;
            paused.append(h);
        }
    }
    /// Lets them record again.
    ~History_pause()
    {
        for (const QPointer<Qt_widget_history>& h : paused)
            if (h)
                --h->pauses;
    }
    History_pause(const History_pause&) = delete;
    History_pause& operator=(const History_pause&) = delete;

private:
    QList<QPointer<Qt_widget_history>> paused;
};

} // namespace internal
} // namespace ZARN

#endif
