// SPDX-License-Identifier: LGPL-3.0-or-later
// The spatial index of Qt_widget_scene: which items may meet a window, answered without looking at the
// others. Internal to the library; hosts use the scene.
#ifndef ZARN_IO_INTERNAL_SCENE_INDEX_H
#define ZARN_IO_INTERNAL_SCENE_INDEX_H

#include <ZARN/IO/zarn_qt3_export.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZARN {
namespace internal {

/*!
  A forest of packed Hilbert R-trees over item numbers. Each tree holds its items' numbers sorted along a
  Hilbert curve through their boxes' centres, in leaves of \c fanout, with one box per leaf and per group
  of \c fanout boxes above it, up to the root; the boxes are floats rounded outward, so a box never misses
  what it bounds. The leaves hold the numbers only (4 bytes an item): the scene keeps each item's
  geometry, and the index asks it for an item's box while it builds.

  Edits follow the logarithmic method: an inserted number becomes a tree of one, and two trees whose sizes
  come within a factor of two are merged into one, packed anew, so that there are at most about
  log2(N) trees and an item takes part in O(log N) merges over its life. A number stays in its tree until
  the next rebuild: the scene tells live entries from stale ones (removed items, items moved elsewhere by
  a replacement), and says when enough are stale to rebuild.
*/
class ZARN_QT3_EXPORT Scene_index
{
public:
    /// A box in world units; x0 <= x1 and y0 <= y1 for a box that holds anything.
    struct Box
    {
        double x0, y0, x1, y1;
    };

    /// Items a leaf holds, and boxes a node above the leaves holds.
    static constexpr std::size_t fanout = 16;

    /// The box of an item, asked while building: the scene's answer for a number it added.
    using Box_of = Box (*)(const void* context, std::uint32_t item);

    /// Empties the index.
    void clear();
    /// Replaces everything with one tree over \a items, whose boxes \a box_of gives.
    void rebuild(std::vector<std::uint32_t> items, Box_of box_of, const void* context);
    /// Adds \a item, merging trees as the logarithmic method says.
    void insert(std::uint32_t item, Box_of box_of, const void* context);

    /*!
      Calls \a inside(item) for every entry of a leaf whose box lies inside \a window, and
      \a maybe(item) for every entry of a leaf whose box meets it without lying inside: those
      items' own boxes decide. Nothing else is visited. Stale entries are passed on as any other.
    */
    template <class Inside, class Maybe>
    void visit(const Box& window, Inside&& inside, Maybe&& maybe) const;

    /// Entries over all trees, stale ones included.
    std::size_t entries() const;
    /// Bytes the index holds.
    std::size_t bytes() const;
    /// Trees in the forest (for tests of the merging).
    std::size_t trees() const { return forest.size(); }

private:
    struct Fbox
    {
        float x0, y0, x1, y1;
    };
    struct Tree
    {
        std::vector<std::uint32_t> items;
        /// levels[0] bounds the leaves (fanout items each), levels[k] groups of fanout boxes of levels[k - 1];
        /// the last level has one box, the root's.
        std::vector<std::vector<Fbox>> levels;
    };

    static Fbox outward(const Box& b);
    static bool meets(const Fbox& a, const Fbox& b);
    static bool inside(const Fbox& a, const Fbox& b);
    static Tree build(std::vector<std::uint32_t> items, Box_of box_of, const void* context);

    template <class Inside, class Maybe>
    static void visit_node(const Tree& t, std::size_t level, std::size_t node, const Fbox& w, bool all_in,
                           Inside& inside, Maybe& maybe);

    std::vector<Tree> forest; // largest first
};

inline bool Scene_index::meets(const Fbox& a, const Fbox& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

inline bool Scene_index::inside(const Fbox& a, const Fbox& b)
{
    return b.x0 <= a.x0 && a.x1 <= b.x1 && b.y0 <= a.y0 && a.y1 <= b.y1;
}

template <class Inside, class Maybe>
void Scene_index::visit(const Box& window, Inside&& in, Maybe&& maybe) const
{
    const Fbox w = outward(window);
    for (const Tree& t : forest) {
        const std::size_t top = t.levels.size() - 1;
        visit_node(t, top, 0, w, false, in, maybe);
    }
}

template <class Inside, class Maybe>
void Scene_index::visit_node(const Tree& t, std::size_t level, std::size_t node, const Fbox& w, bool all_in, Inside& in,
                             Maybe& maybe)
{
    const Fbox& b = t.levels[level][node];
    if (!all_in) {
        if (!meets(b, w))
            return;
        all_in = inside(b, w);
    }
    const std::size_t first = node * fanout;
    if (level == 0) {
        const std::size_t last = first + fanout < t.items.size() ? first + fanout : t.items.size();
        for (std::size_t i = first; i < last; ++i) {
            if (all_in)
                in(t.items[i]);
            else
                maybe(t.items[i]);
        }
        return;
    }
    const std::size_t below = t.levels[level - 1].size();
    const std::size_t last = first + fanout < below ? first + fanout : below;
    for (std::size_t i = first; i < last; ++i)
        visit_node(t, level - 1, i, w, all_in, in, maybe);
}

} // namespace internal
} // namespace ZARN

#endif
