// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/IO/internal/Scene_index.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace ZARN {
namespace internal {

namespace {

// The distance along a Hilbert curve of order 16 of the cell (x, y), each 0 .. 65535.
std::uint32_t hilbert(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t d = 0;
    for (std::uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const std::uint32_t rx = (x & s) ? 1 : 0;
        const std::uint32_t ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = s - 1 - (x & (s - 1));
                y = s - 1 - (y & (s - 1));
            }
            std::swap(x, y);
        }
        x &= s - 1;
        y &= s - 1;
    }
    return d;
}

// The float next below (or above) a double, so that a rounded box still holds what it bounds; beyond the
// float range it is an infinity.
float down(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float up(double v)
{
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// Sorts by key, equal keys in their order (which is the order of the places they carry, as a sort of the
// pairs would give): four counting passes of 8 bits, linear in the count and five times faster than a
// comparison sort on ten million keys, which took most of a large build's time. Passes of 8 bits keep the
// counts and the places written to within the caches better than wider ones.
void sort_by_key(std::vector<std::pair<std::uint32_t, std::uint32_t>>& keyed)
{
    if (keyed.size() < 4096) {
        std::sort(keyed.begin(), keyed.end());
        return;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out(keyed.size());
    std::size_t start[257];
    for (unsigned shift = 0; shift < 32; shift += 8) {
        std::fill(std::begin(start), std::end(start), 0);
        for (const auto& k : keyed)
            ++start[((k.first >> shift) & 0xffu) + 1];
        for (std::size_t b = 1; b < 257; ++b)
            start[b] += start[b - 1];
        for (const auto& k : keyed)
            out[start[(k.first >> shift) & 0xffu]++] = k;
        keyed.swap(out);
    }
}

} // namespace

Scene_index::Fbox Scene_index::outward(const Box& b)
{
    return {down(b.x0), down(b.y0), up(b.x1), up(b.y1)};
}

void Scene_index::clear()
{
    forest.clear();
}

Scene_index::Tree Scene_index::build(std::vector<std::uint32_t> items, Box_of box_of, const void* context)
{
    Tree t;
    const std::size_t n = items.size();
    std::vector<Fbox> boxes(n);
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (std::size_t i = 0; i < n; ++i) {
        const Box b = box_of(context, items[i]);
        boxes[i] = outward(b);
        const double cx = 0.5 * b.x0 + 0.5 * b.x1, cy = 0.5 * b.y0 + 0.5 * b.y1;
        x0 = std::min(x0, cx);
        x1 = std::max(x1, cx);
        y0 = std::min(y0, cy);
        y1 = std::max(y1, cy);
    }
    // Hilbert keys of the centres on a 65536-cell grid over their extent; the key and the place in the
    // input travel together through the sort.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed(n);
    const double kx = x1 > x0 ? 65535.0 / (x1 - x0) : 0, ky = y1 > y0 ? 65535.0 / (y1 - y0) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Fbox& b = boxes[i];
        const double cx = 0.5 * double(b.x0) + 0.5 * double(b.x1), cy = 0.5 * double(b.y0) + 0.5 * double(b.y1);
        const double gx = std::clamp((cx - x0) * kx, 0.0, 65535.0), gy = std::clamp((cy - y0) * ky, 0.0, 65535.0);
        keyed[i] = {hilbert(std::uint32_t(gx), std::uint32_t(gy)), std::uint32_t(i)};
    }
    sort_by_key(keyed);

    t.items.resize(n);
    std::vector<Fbox> sorted(n);
    for (std::size_t i = 0; i < n; ++i) {
        t.items[i] = items[keyed[i].second];
        sorted[i] = boxes[keyed[i].second];
    }
    std::vector<Fbox> level = std::move(sorted);
    do {
        std::vector<Fbox> parents((level.size() + fanout - 1) / fanout);
        for (std::size_t g = 0; g < parents.size(); ++g) {
            Fbox u = level[g * fanout];
            const std::size_t end = std::min(level.size(), (g + 1) * fanout);
            for (std::size_t i = g * fanout + 1; i < end; ++i) {
                u.x0 = std::min(u.x0, level[i].x0);
                u.y0 = std::min(u.y0, level[i].y0);
                u.x1 = std::max(u.x1, level[i].x1);
                u.y1 = std::max(u.y1, level[i].y1);
            }
            parents[g] = u;
        }
        t.levels.push_back(std::move(parents));
        level = t.levels.back();
    } while (level.size() > 1);
    return t;
}

void Scene_index::rebuild(std::vector<std::uint32_t> items, Box_of box_of, const void* context)
{
    forest.clear();
    if (!items.empty())
        forest.push_back(build(std::move(items), box_of, context));
}

void Scene_index::insert(std::uint32_t item, Box_of box_of, const void* context)
{
    forest.push_back(build({item}, box_of, context));
    while (forest.size() >= 2 && forest[forest.size() - 2].items.size() <= 2 * forest.back().items.size()) {
        std::vector<std::uint32_t> merged = std::move(forest[forest.size() - 2].items);
        const std::vector<std::uint32_t>& last = forest.back().items;
        merged.insert(merged.end(), last.begin(), last.end());
        forest.pop_back();
        forest.back() = build(std::move(merged), box_of, context);
    }
}

std::size_t Scene_index::entries() const
{
    std::size_t n = 0;
    for (const Tree& t : forest)
        n += t.items.size();
    return n;
}

std::size_t Scene_index::bytes() const
{
    std::size_t b = forest.capacity() * sizeof(Tree);
    for (const Tree& t : forest) {
        b += t.items.capacity() * sizeof(std::uint32_t) + t.levels.capacity() * sizeof(std::vector<Fbox>);
        for (const auto& l : t.levels)
            b += l.capacity() * sizeof(Fbox);
    }
    return b;
}

} // namespace internal
} // namespace ZARN
