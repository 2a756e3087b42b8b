// SPDX-License-Identifier: MIT
#include "engine/working.h"

#include <array>
#include <charconv>
#include <system_error>

#include "refdata/conversions.h"

namespace velmora::engine {

namespace {

// The share of what is allowed that a value uses; nothing is allowed of a limit of 0.
double share(double value, double allowed) { return allowed > 0 ? value / allowed : 0; }

std::string withpoint(std::string text, std::string_view decimalpoint) {
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text.replace(dot, 1, decimalpoint);
    }
    return text;
}

std::string general(double value, std::string_view decimalpoint) {
    return withpoint(refdata::formatgeneral(value), decimalpoint);
}

// Rounded to at most `most` decimals, keeping at least `least` of them; a figure too large to
// write out in full in the general format.
std::string decimals(double value, int least, int most, std::string_view decimalpoint) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, most);
    if (result.ec != std::errc()) return general(value, decimalpoint);
    std::string text(buffer.data(), result.ptr);
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        const std::size_t keep = dot + 1 + static_cast<std::size_t>(least);
        while (text.size() > keep && text.back() == '0') text.pop_back();
    }
    return withpoint(text, decimalpoint);
}

std::string percent(double fraction, std::string_view decimalpoint) {
    return decimals(fraction * 100, 1, 1, decimalpoint) + " %";
}

}  // namespace

AttemptObserver recordworking(CaseWorking& working) {
    return [&working](const SizingAttempt& attempt) {
        if (attempt.accepted) {
            working.accepted.push_back(attempt);
        } else if (attempt.circuits == maxcircuits) {
            working.rejected.push_back(attempt);
        }
    };
}

Check closercheck(const SizingAttempt& attempt) {
    return share(attempt.requiredrating, attempt.ratedcurrent) >= share(attempt.drop, attempt.limit)
               ? Check::current
               : Check::drop;
}

Failure failureof(const SizingAttempt& attempt) {
    if (!(attempt.derating > 0)) return Failure::nofactor;
    if (!attempt.carries) return attempt.dropwithin ? Failure::current : Failure::currentanddrop;
    return Failure::drop;
}

std::string_view checkname(Check check) { return check == Check::current ? "current" : "drop"; }

std::string_view failurename(Failure failure) {
    static constexpr std::array<std::string_view, 4> names{"current", "drop", "current and drop",
                                                           "no factor"};
    return names[static_cast<std::size_t>(failure)];
}

std::vector<std::string> workinglines(const SizingAttempt& attempt, std::string_view decimalpoint) {
    const auto factor = [&](double value) { return decimals(value, 2, 3, decimalpoint); };
    const auto amps = [&](double value) { return decimals(value, 1, 1, decimalpoint) + " A"; };
    const auto volts = [&](double value) { return decimals(value, 2, 2, decimalpoint) + " V"; };

    std::vector<std::string> lines;
    lines.push_back("Derating " + factor(attempt.tempfactor) + " × " +
                    factor(attempt.thermalfactor) + " × " + factor(attempt.depthfactor) + " × " +
                    factor(attempt.groupfactor) + " = " + factor(attempt.derating));
    const std::string needs = attempt.derating > 0 ? "needs " + amps(attempt.requiredrating)
                                                   : std::string("no required rating");
    lines.push_back("Per circuit " + amps(attempt.percircuit) + " → " + needs + "; rated " +
                    general(attempt.ratedcurrent, decimalpoint) + " A");
    lines.push_back("Conductor temperature correction ct " +
                    decimals(attempt.ct, 3, 3, decimalpoint));
    lines.push_back("Drop " + volts(attempt.drop) + " of " + volts(attempt.permitted) +
                    " allowed (limit " + volts(attempt.limit) + ")");

    if (attempt.accepted) {
        const std::string rating =
            percent(share(attempt.requiredrating, attempt.ratedcurrent), decimalpoint) +
            " of the rating";
        const std::string limit =
            percent(share(attempt.drop, attempt.limit), decimalpoint) + " of the limit";
        lines.push_back(closercheck(attempt) == Check::current
                            ? "Closer check: current, " + rating + " (drop " + limit + ")"
                            : "Closer check: drop, " + limit + " (current " + rating + ")");
    } else {
        static constexpr std::array<std::string_view, 4> reasons{
            "needs more than the rating", "drop above the limit",
            "needs more than the rating, drop above the limit", "a derating factor is missing"};
        lines.push_back("Fails at " + std::to_string(attempt.circuits) + " circuits: " +
                        std::string(reasons[static_cast<std::size_t>(failureof(attempt))]));
    }
    return lines;
}

}  // namespace velmora::engine
