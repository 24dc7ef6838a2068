// Micro-benchmarks of the limit file loader and the table writer.

#include "collect/limit_file.hpp"
#include "output/limit_table.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// The loader's speed through a header of state.range(0) bytes before the
// '=', in a limit file of its own in a folder of the system's temporary
// files.
void load_through_long_header(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const auto header = static_cast<std::size_t>(state.range(0));
    const fs::path folder =
        fs::temp_directory_path() / ("limity-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder / "IS7_t250");
    std::ofstream(folder / "IS7_t250" / "limit.txt", std::ios::binary)
        << "IS = 7\nt = 250\n" + std::string(header, 'x') + "= 0.25\n";
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // As the sweep keeps it.
    alignas(read_room_alignment) static char room[read_room_size];
    for (auto _ : state)
        benchmark::DoNotOptimize(load_cell_value(7, 250, room));
    fs::current_path(previous);
    fs::remove_all(folder);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(load_through_long_header)->Arg(16)->Arg(64 << 10)->Arg(16 << 20);

void format_table(benchmark::State& state)
{
    limit_grid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i)
        grid[i] = 2.0 - static_cast<double>(i) / 977.0;
    table_row row;
    for (auto _ : state) {
        for (int t = t_first; t <= t_last; t += t_step) {
            benchmark::DoNotOptimize(format_table_row(grid, t, row));
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(format_table);

} // namespace

BENCHMARK_MAIN();
