// SPDX-License-Identifier: LGPL-3.0-or-later
#include "allocation_bound.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace zarn_fuzz {

namespace {

// The hooks see the whole process's allocations but count them only while this is set.
std::atomic<bool> counting{false};
// Signed: a block allocated before the count started may be freed during it.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};
long long limit = 0;
std::size_t counted_input = 0;

// Over the whole run: the largest peak seen, and the input it was seen on, printed at exit.
long long worst_peak = 0;
std::size_t worst_input = 0;

void on_malloc(const volatile void*, std::size_t size)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    // fetch_add() returns the value from before the addition, so the size is added once more to
    // get the total now held.
    const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    // A failed exchange reloads seen, so the loop ends once peak is at least now.
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    if (now > limit) {
        // Cleared before printing, since an allocation made by fprintf() would enter this hook
        // again.
        counting = false;
        std::fprintf(stderr, "allocation bound: %lld bytes held for an input of %zu bytes (limit %lld)\n", now,
                     counted_input, limit);
        std::abort();
    }
}

void on_free(const volatile void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed))
        return;
    // The free hook is given no size, so the allocator is asked for it.
    live -= static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(p)));
}

void report()
{
    std::fprintf(stderr, "allocation bound: largest peak %lld bytes, on an input of %zu bytes\n", worst_peak,
                 worst_input);
}

} // namespace

Allocation_bound::Allocation_bound(std::size_t input_size, std::size_t factor, std::size_t constant)
{
    // Initialised once, so later bounds reuse the hooks and the report is registered a single
    // time.
    static const bool installed = [] {
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
        std::atexit(report);
        return true;
    }();
    (void)installed;
    limit = static_cast<long long>(factor * input_size + constant);
    counted_input = input_size;
    live = 0;
    peak = 0;
    // Set last, once the limit and the zeroed counters are in place for on_malloc().
    counting = true;
}

Allocation_bound::~Allocation_bound()
{
    counting = false;
    if (peak > worst_peak) {
        worst_peak = peak;
        worst_input = counted_input;
    }
}

} // namespace zarn_fuzz
