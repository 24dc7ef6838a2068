/*
 * Loads the sweep's limit files one by one into the grid.
 */
#include "collect/collect.hpp"

#include "collect/limit_file.hpp"

void collect_limits(limit_grid& grid)
{
    // Cells fill in index order; a failed load stores 0.
    for (int s = is_first; s <= is_last; ++s)
        for (int t = t_first; t <= t_last; t += t_step)
            grid[cell_index(s, t)] = load_cell_value(s, t);
}
