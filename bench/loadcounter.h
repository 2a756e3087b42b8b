// SPDX-License-Identifier: MIT
// Records the files opened in one folder while a piece of work runs, in order, so the benchmark
// can time the same loads on their own. Watches the folder from outside; the engine is not
// touched.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora::bench {

// The names of the files of folder opened during work, one entry per opening.
std::vector<std::string> recordopens(const std::filesystem::path& folder,
                                     const std::function<void()>& work);

}  // namespace velmora::bench
