// SPDX-License-Identifier: MIT
// Cases on the shipped tables that bound the cost of a sizing run: the worst case a user can
// enter of each kind, and the same case on tables with many more current-rating rows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "records/messages.h"
#include "records/records.h"

namespace velmora::bench {

struct KindCase {
    std::string kind;  // the installation type and cable type codes, as "install3-cable1"
    SizingRequest request;
    int loads = 0;  // the tables its run reads
};

// For each installation type and cable type the input window offers on the tables in folder,
// the case of that kind that costs the most, with a load no size carries even on twelve
// circuits, so that every size tries all twelve circuit counts: the arrangement and phase that
// read the most tables, then the temperature, depth and soil resistivity that do, each with
// the others as already chosen. Cases that read as many tables still differ in how far each
// lookup walks its table (the grouping rows of some arrangements lie near the end of theirs):
// a later choice wins a tie, as the shipped tables write their rows in the order the lists
// offer them. Run times would not tell them apart: they differ by less than a busy machine
// varies. The kinds come in the order of the input window's lists.
std::vector<KindCase> worstcases(const std::filesystem::path& folder, MessageSink& messages);

// Copies the tables of from into to, with the rows of the current-rating table repeated
// factor times.
void writescaledtables(const std::filesystem::path& from, const std::filesystem::path& to,
                       int factor);

}  // namespace velmora::bench
