// Micro-benchmarks of the limit file loader and the table writer.

#include "collect/limit_file.hpp"
#include "output/limit_table.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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
    for (auto _ : state)
        benchmark::DoNotOptimize(load_cell_value(7, 250));
    fs::current_path(previous);
    fs::remove_all(folder);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(load_through_long_header)->Arg(16)->Arg(64 << 10)->Arg(16 << 20);

// A file of one stream buffer read as the loader reads it, through a room of
// two halves, each starting state.range(0) bytes past a page: the system's
// copy from its page cache, at a page and a few bytes past one, where new
// char[] puts a buffer this large.
void read_into_room_past_a_page(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const auto past = static_cast<std::size_t>(state.range(0));
    const fs::path file =
        fs::temp_directory_path() / ("limity-bench-" + std::to_string(std::random_device{}()));
    std::ofstream(file, std::ios::binary) << std::string(read_block_size, 'x');
    alignas(4096) static char room[2 * read_block_size + 4096];
    char* const buffer = room + past;
    char* const block = buffer + read_block_size + 4096;
    for (auto _ : state) {
        std::FILE* const stream = std::fopen(file.c_str(), "rb");
        std::setvbuf(stream, buffer, _IOFBF, read_block_size);
        benchmark::DoNotOptimize(std::fread(block, 1, read_block_size, stream));
        std::fclose(stream);
    }
    fs::remove(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * read_block_size));
}
BENCHMARK(read_into_room_past_a_page)->Arg(0)->Arg(16);

// The search for the end of a run of state.range(0) characters, by
// find_misfit and by memchr: the two searches the window makes.
std::string run_then_misfit(benchmark::State& state)
{
    return std::string(static_cast<std::size_t>(state.range(0)), 'x') + '=';
}
void find_misfit_through_run(benchmark::State& state)
{
    const std::string text = run_then_misfit(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            find_misfit(text.data(), text.data() + text.size(), [](char c) { return c != '='; }));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void memchr_through_run(benchmark::State& state)
{
    const std::string text = run_then_misfit(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::memchr(text.data(), '=', text.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(find_misfit_through_run)->Arg(32)->Arg(128)->Arg(64 << 10);
BENCHMARK(memchr_through_run)->Arg(32)->Arg(128)->Arg(64 << 10);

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
