// SPDX-License-Identifier: MIT
// Throughput of velmora-size, measured from outside: the whole program, from its start to its
// exit, on a schedule of the example circuits repeated, in circuits sized per second.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/childprocess.h"

namespace velmora::bench {

namespace {

constexpr int repeats = 25;

// The example schedule with its circuits repeated; returns the number of circuits.
int writeschedule(const std::filesystem::path& file) {
    std::ifstream example(VELMORA_EXAMPLE_SCHEDULE);
    std::string header;
    std::getline(example, header);
    std::stringstream rows;
    rows << example.rdbuf();
    std::string body = rows.str();
    if (!body.empty() && body.back() != '\n') body += '\n';
    std::ofstream out(file);
    out << header << '\n';
    for (int i = 0; i < repeats; ++i) out << body;
    int circuits = 0;
    for (const char c : body) circuits += c == '\n';
    return circuits * repeats;
}

void schedule(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("velmora-bench-schedule-" + std::to_string(getpid()) + ".csv");
    const int circuits = writeschedule(file);
    for (auto _ : state) {
        const ChildEnd ended = waitprogram(startprogram(VELMORA_SIZE_PROGRAM, {file.string()}));
        if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0) {
            state.SkipWithError("velmora-size did not size every circuit");
            break;
        }
    }
    std::filesystem::remove(file);
    state.counters["circuits"] = circuits;
    state.counters["circuits_per_s"] =
        benchmark::Counter(circuits, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(schedule)
    ->Name("VelmoraSizeSchedule")
    ->UseRealTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velmora::bench

BENCHMARK_MAIN();
