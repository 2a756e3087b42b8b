// SPDX-License-Identifier: MIT
// The working behind the sizes of a run, for the engineer who asks why a size and not the next
// one down: the attempt that accepted each size, and for each size that no number of circuits
// carried, its last attempt. Watching the run changes none of its results.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sizing.h"

namespace velmora::engine {

struct CaseWorking {
    // The attempt behind each row of the result table, in the same order.
    std::vector<SizingAttempt> accepted;
    // The attempt with the most circuits of each size that yielded no row, in table order.
    std::vector<SizingAttempt> rejected;
};

// An observer for sizecables that adds the run's working to `working`.
AttemptObserver recordworking(CaseWorking& working);

// The check an accepted attempt passed with less to spare, judged by the share of the rating
// that the required rating uses against the share of the limit that the drop uses.
enum class Check { current, drop };
Check closercheck(const SizingAttempt& attempt);

// Why an attempt that was not accepted failed.
enum class Failure { current, drop, currentanddrop, nofactor };
Failure failureof(const SizingAttempt& attempt);

// Names for other programs: "current", "drop", "current and drop", "no factor".
std::string_view checkname(Check check);
std::string_view failurename(Failure failure);

// The working of an attempt in a few short lines, rounded for reading, with decimalpoint as the
// decimal separator; the last line tells the closer check, or why a rejected size failed.
std::vector<std::string> workinglines(const SizingAttempt& attempt, std::string_view decimalpoint);

}  // namespace velmora::engine
