// SPDX-License-Identifier: MIT
// Any bytes as a cable schedule through velmora-size with the shipped tables: header, rows, the
// input checks, the sizing run and the report in each of its forms. It ends with one of its
// exit statuses, and what it writes keeps to its lines.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/batchrun.h"
#include "fuzz/fuzzsupport.h"

namespace {

using velmora::fuzz::require;

bool keepstolines(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\n') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace batch = velmora::batch;
    // Each sized row reads the tables a few hundred times; long inputs are the reader's.
    if (size == 0 || size > 2048) return 0;
    const auto form = static_cast<batch::OutputForm>(data[0] % 3);
    const std::string_view schedule(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        batch::sizeschedule(schedule, velmora::fuzz::scratchfolder(), form, out, err);
    require(status == batch::exitsized || status == batch::exitrowfailed ||
                status == batch::exitunusable,
            "velmora-size ends with one of its statuses");
    require(keepstolines(out.str()) && keepstolines(err.str()), "the output keeps to its lines");
    return 0;
}
