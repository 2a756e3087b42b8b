// SPDX-License-Identifier: MIT
// velmora-size: sizes every circuit of a cable schedule with the desktop program's core.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "batch/batchrun.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        return velmora::batch::runvelmorasize(arguments, std::cin, std::cout, std::cerr);
    } catch (const std::exception& error) {
        // Only running out of memory on an enormous schedule can get here.
        std::cerr << "velmora-size: " << error.what() << "\n";
        return velmora::batch::exitunusable;
    }
}
