#include "collect/collect.hpp"

#include "collect/limit_file.hpp"

void collect_limits(limit_grid& grid)
{
    // One room serves all files: allocating a stream's buffer per file would
    // cost more than reading a file. Static, it lies in memory that the
    // system gives as zeros on first touch, so a small file only ever
    // touches its first page.
    alignas(read_room_alignment) static char room[read_room_size];
    for (int s = is_first; s <= is_last; ++s)
        for (int t = t_first; t <= t_last; t += t_step)
            grid[cell_index(s, t)] = load_cell_value(s, t, room);
}
