// SPDX-License-Identifier: MIT
#include "bench/childprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace velmora::bench {

pid_t startprogram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                         stream ? O_WRONLY : O_RDONLY, 0);
    }
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    return child;
}

ChildEnd waitprogram(pid_t child) {
    ChildEnd end;
    rusage usage{};
    while (wait4(child, &end.status, 0, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error(std::strerror(errno));
    }
    // Linux gives the peak in units of 1024 bytes.
    end.peakmb = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;
    return end;
}

}  // namespace velmora::bench
