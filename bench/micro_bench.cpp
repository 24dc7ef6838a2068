// Micro-benchmarks of the limit file reader and the table writer.

#include "collect/limit_file.hpp"
#include "output/limit_table.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// The reader's speed through a header of state.range(0) bytes before the '='.
void read_through_long_header(benchmark::State& state)
{
    const auto header = static_cast<std::size_t>(state.range(0));
    std::istringstream in("IS = 7\nt = 250\n" + std::string(header, 'x') + "= 0.25\n");
    for (auto _ : state) {
        in.clear();
        in.seekg(0); // the same text again, without copying it
        benchmark::DoNotOptimize(read_limit(in));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(read_through_long_header)->Arg(16)->Arg(64 << 10)->Arg(16 << 20);

void format_table(benchmark::State& state)
{
    limit_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = 2.0 - static_cast<double>(i) / 977.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(format_limit_table(grid));
}
BENCHMARK(format_table);

} // namespace

BENCHMARK_MAIN();
