// SPDX-License-Identifier: MIT
#include "bench/loadcounter.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace velmora::bench {

std::vector<std::string> recordopens(const std::filesystem::path& folder,
                                     const std::function<void()>& work) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) throw std::runtime_error("inotify is not available");
    // The kernel merges an event into an identical one still unread, so opening one file over
    // and over would count once; each close between two opens keeps them apart.
    if (inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE) < 0) {
        close(watch);
        throw std::runtime_error("cannot watch " + folder.string());
    }
    work();
    std::vector<std::string> opens;
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    bool overflow = false;
    for (;;) {
        const ssize_t length = read(watch, buffer.data(), buffer.size());
        if (length <= 0) break;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            overflow |= (event.mask & IN_Q_OVERFLOW) != 0;
            if (event.len > 0 && (event.mask & IN_OPEN) != 0 && (event.mask & IN_ISDIR) == 0) {
                opens.emplace_back(buffer.data() + offset + sizeof event);
            }
            offset += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    close(watch);
    if (overflow) throw std::runtime_error("too many opens to count");
    return opens;
}

}  // namespace velmora::bench
