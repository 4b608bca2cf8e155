// SPDX-License-Identifier: LGPL-3.0-or-later
// Read access to the private state that the reliability checks judge: the widget's lock count and its
// passes over the layers, the history's entries and position, and whether a navigation tool holds a drag. Include it from one source
// file per test program.
#ifndef ZARN_RELIABILITY_PRIVATE_STATE_H
#define ZARN_RELIABILITY_PRIVATE_STATE_H

#include <ZARN/IO/Qt_widget.h>
#include <ZARN/IO/Qt_widget_handtool.h>
#include <ZARN/IO/Qt_widget_history.h>
#include <ZARN/IO/Qt_widget_zoomrect.h>

#include <cstddef>
#include <vector>

namespace ReliabilityTest {

// An explicit instantiation may name a private member; the friend it defines hands the member pointer on.
// Each tag declares the function that one instantiation defines.
template <class Tag, auto member>
struct Reach
{
    friend auto reach(Tag) { return member; }
};

struct Lock_count { friend auto reach(Lock_count); };
struct Layer_passes { friend auto reach(Layer_passes); };
struct History_entries { friend auto reach(History_entries); };
struct History_position { friend auto reach(History_position); };
struct Zoomrect_pending { friend auto reach(Zoomrect_pending); };
struct Handtool_pending { friend auto reach(Handtool_pending); };

template struct Reach<Lock_count, &ZARN::Qt_widget::Locked>;
template struct Reach<Layer_passes, &ZARN::Qt_widget::passes>;
template struct Reach<History_entries, &ZARN::Qt_widget_history::history_list>;
template struct Reach<History_position, &ZARN::Qt_widget_history::it>;
template struct Reach<Zoomrect_pending, &ZARN::Qt_widget_zoomrect::on_first>;
template struct Reach<Handtool_pending, &ZARN::Qt_widget_handtool::on_first>;

inline unsigned int lockCount(const ZARN::Qt_widget& w) { return w.*reach(Lock_count()); }

/// Whether a pass over the layers is still linked to the widget, as one is only while it serves them.
inline bool passLinked(const ZARN::Qt_widget& w) { return w.*reach(Layer_passes()) != nullptr; }

inline const std::vector<ZARN::History_atom>& entries(const ZARN::Qt_widget_history& h)
{
    return h.*reach(History_entries());
}

inline std::size_t position(const ZARN::Qt_widget_history& h) { return h.*reach(History_position()); }

inline bool pending(const ZARN::Qt_widget_zoomrect& t) { return t.*reach(Zoomrect_pending()); }
inline bool pending(const ZARN::Qt_widget_handtool& t) { return t.*reach(Handtool_pending()); }

} // namespace ReliabilityTest

#endif
