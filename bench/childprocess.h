// SPDX-License-Identifier: MIT
// Starts one of the programs as a separate process, as a user would, with its output thrown
// away, and collects its end: the benchmarks of whole programs time them from outside.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora::bench {

// Starts program with the arguments, standard input, output and error on /dev/null; the child
// inherits the environment (an X display for the desktop program). Throws when it cannot start.
pid_t startprogram(const std::string& program, const std::vector<std::string>& arguments);

struct ChildEnd {
    int status = 0;     // as waitpid gives it
    double peakmb = 0;  // peak resident memory of the child, in MB (10^6 bytes)
};

// Waits for the child to end.
ChildEnd waitprogram(pid_t child);

}  // namespace velmora::bench
