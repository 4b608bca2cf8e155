// SPDX-License-Identifier: LGPL-3.0-or-later
// Fuzz target: the help window's measure of what a page costs, on any bytes as HTML and as plain text. It
// must not crash or trip a sanitizer, must hold no more heap than a few times the page's size, and must
// stop within its bounds: a page it finds within them is within them, and what it counts is consistent
// (no more characters than the page has, no run longer than the characters, each run's square in the sum).
#include "Qt_help_resource_p.h"

#include "allocation_bound.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "help page measure: %s\n", what);
        std::abort();
    }
}

void check(const QString& text, bool html)
{
    using namespace ZARN::internal;
    const Help_page_cost cost = measure_help_page(text, html);
    require(cost.characters <= text.size(), "more characters than the page has");
    require(cost.longest_run <= cost.characters, "a run longer than the text");
    require(cost.run_cost >= cost.longest_run * cost.longest_run, "the longest run is not in the sum");
    if (help_page_refusal(cost).isEmpty()) {
        require(cost.table_depth <= help_table_depth_limit && cost.nesting <= help_nesting_limit &&
                    cost.table_cells <= help_table_cell_limit && cost.blocks <= help_block_limit &&
                    cost.characters <= help_text_limit && cost.run_cost <= help_run_cost_limit,
                "a page over a bound is not refused");
    }
    // Plain text has no markup: every character is text, unless a bound stopped the count.
    if (!html && help_page_refusal(cost).isEmpty())
        require(cost.characters == text.size(), "plain text not counted whole");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The table of element names is made once, for good; that is not the measure's.
    ZARN::internal::measure_help_page(u"<p>a</p>", true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The text in UTF-16 and the open elements, at most one an element.
    const zarn_fuzz::Allocation_bound bound(size, 16, 256 * 1024);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    check(text, true);
    check(text, false);
    ZARN::internal::binary_refusal(text);
    return 0;
}
