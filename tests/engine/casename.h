// SPDX-License-Identifier: MIT
// Names each row of a table of cases after its name field.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace velmora::testing {

struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};

}  // namespace velmora::testing
