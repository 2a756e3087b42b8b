// SPDX-License-Identifier: MIT
// The checks behind "Result": the first input that is missing or out of range, in a fixed order.
#pragma once

#include <optional>

#include "input/controls.h"

namespace velmora::input {

// The first failing check with its message and the control to focus; no value when every input
// passes, and then captureinputs can convert every text it takes. Numbers are read by
// leadingnumber; after the ordered checks, a number box the capture reads must hold a whole
// number (surrounding blanks allowed): "100 m" is refused with the message of its range check,
// and so is a current that does not fit a 16-bit integer.
std::optional<Prompt> validateinputs(const InputSnapshot& inputs);

}  // namespace velmora::input
