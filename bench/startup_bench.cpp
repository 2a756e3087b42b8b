// SPDX-License-Identifier: MIT
// Start-up of the desktop program as a user meets it, measured from outside: from starting the
// program to its welcome window mapped on the X display, and the program's peak resident memory
// with that window on screen. The program is not told it is measured. Needs an X display;
// scripts/bench.sh runs this under Xvfb.
// goal: under 0.3 s and under 60 MB.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "bench/childprocess.h"

namespace velmora::bench {

namespace {

using clock = std::chrono::steady_clock;

constexpr std::string_view welcometitle = "Velmora Select";
constexpr auto patience = std::chrono::seconds(10);
// Left to the window after it is mapped to draw itself before the memory is read.
constexpr auto settling = std::chrono::milliseconds(300);

// A window that is gone by the time its title is asked for is not the welcome window.
int ignoreerror(Display*, XErrorEvent*) { return 0; }

bool iswelcome(Display* display, Window window) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name) return false;
    const bool welcome = welcometitle == name;
    XFree(name);
    return welcome;
}

// Waits until a top-level window titled as the welcome window is mapped; false on time-out.
bool waitforwelcome(Display* display, clock::time_point deadline) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && iswelcome(display, event.xmap.window)) return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0) return false;
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

void startup(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (run it under xvfb-run)");
        return;
    }
    // Without a window manager the program's windows are children of the root window, whose
    // structure events tell when one is mapped.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSetErrorHandler(ignoreerror);
    double peakmb = 0;
    for (auto _ : state) {
        XSync(display, True);  // forget the windows of the run before
        const auto start = clock::now();
        const pid_t child = startprogram(VELMORA_PROGRAM, {});
        const bool shown = waitforwelcome(display, start + patience);
        const auto end = clock::now();
        if (shown) poll(nullptr, 0, static_cast<int>(settling.count()));
        kill(child, SIGTERM);
        const ChildEnd ended = waitprogram(child);
        if (!shown) {
            state.SkipWithError("the welcome window did not appear");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peakmb = std::max(peakmb, ended.peakmb);
    }
    state.counters["peak_MB"] = peakmb;
    XCloseDisplay(display);
}

BENCHMARK(startup)
    ->Name("StartupToWelcome")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

}  // namespace velmora::bench

BENCHMARK_MAIN();
