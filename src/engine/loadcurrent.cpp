// SPDX-License-Identifier: MIT
#include "engine/loadcurrent.h"

#include <cmath>

#include "refdata/conversions.h"

namespace velmora::engine {

std::optional<double> powertocurrent(double current, double power, std::string_view powerunit,
                                     int16_t phase, double voltage, double powerfactor,
                                     EngineState& engine, MessageSink& messages) {
    if (voltage == 0) {
        messages.show("Voltage value should be between 1 and 999");
        return std::nullopt;
    }
    if (refdata::toint16(current) != int16_t{0}) {
        engine.computedcurrent = current;
        return current;
    }
    // The four-figure value the ratings were worked out with, not the exact root of 3.
    const double phasefactor = phase == 1 ? 1.0 : 1.7321;
    const bool real = powerunit == "KW" || powerunit == "MW";
    const bool apparent = powerunit == "KVA" || powerunit == "MVA";
    if (!real && !apparent) {
        messages.show("Please Enter The Power Type");
        return std::nullopt;
    }
    if (real && powerfactor == 0) {
        messages.show("Enter Power Factor");
        return std::nullopt;
    }
    const double scale = powerunit.front() == 'K' ? 1000.0 : 1000000.0;
    const double computed = real ? (power * scale) / ((voltage * powerfactor) * phasefactor)
                                 : (power * scale) / (voltage * phasefactor);
    // Beside a current that rounds to 0 no range is tested, so a power can be too large to
    // give any current.
    if (!std::isfinite(computed)) {
        messages.show("Power value should be between 1 and 9999");
        return std::nullopt;
    }
    engine.computedcurrent = computed;
    return engine.computedcurrent;
}

}  // namespace velmora::engine
