// SPDX-License-Identifier: LGPL-3.0-or-later
// A bound on the heap a reader may hold while it reads one input: a fixed multiple of the input's size plus
// a constant. A reader that trusts a size declared in its input allocates far more than the input holds.
#ifndef ZARN_FUZZ_ALLOCATION_BOUND_H
#define ZARN_FUZZ_ALLOCATION_BOUND_H

#include <cstddef>

namespace zarn_fuzz {

/*!
  Counts the bytes allocated and not freed between its construction and its destruction, through the
  sanitizer's malloc and free hooks, and aborts the program with a message when their peak passes
  \a factor * \a input_size + \a constant. One at a time; the fuzz target is single-threaded.
*/
class Allocation_bound
{
public:
    Allocation_bound(std::size_t input_size, std::size_t factor, std::size_t constant);
    ~Allocation_bound();
    Allocation_bound(const Allocation_bound&) = delete;
    Allocation_bound& operator=(const Allocation_bound&) = delete;
};

} // namespace zarn_fuzz

#endif
