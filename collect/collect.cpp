#include "collect/collect.hpp"

#include "collect/limit_file.hpp"

#include <memory>

void collect_limits(limit_grid& grid)
{
    // One room serves all files: allocating a stream's buffer per file would
    // cost more than reading a file. It is left uninitialised (new char[]
    // without "()"): setting it would touch all its pages, where a small file
    // only ever fills the first.
    const std::unique_ptr<char[]> room(new char[read_room_size]);
    for (int s = is_first; s <= is_last; ++s)
        for (int t = t_first; t <= t_last; t += t_step)
            grid[cell_index(s, t)] = load_cell_value(s, t, room.get());
}
