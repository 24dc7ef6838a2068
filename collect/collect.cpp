#include "collect/collect.hpp"

#include "collect/limit_file.hpp"

#include <fstream>
#include <memory>

namespace {

// Large enough that a typical limit file comes in with a single read, and a
// long one in few.
constexpr std::size_t read_buffer_size = std::size_t{64} * 1024;

} // namespace

void collect_limits(limit_grid& grid)
{
    // One stream and one buffer serve all files: constructing a stream and
    // allocating its buffer per file would cost more than reading a file.
    // The buffer is left uninitialised (new char[] without "()"): setting it
    // would touch all its pages, where a small file only ever fills the first.
    const std::unique_ptr<char[]> buffer(new char[read_buffer_size]);
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer.get(), static_cast<std::streamsize>(read_buffer_size));
    for (int s = is_first; s <= is_last; ++s)
        for (int t = t_first; t <= t_last; t += t_step)
            grid[cell_index(s, t)] = load_cell_value(s, t, in);
}
