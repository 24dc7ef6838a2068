/*
 * Loads the limit files one by one into the grid, so a failed load costs only its own cell.
 */
#include "collect/collect.hpp"

#include "collect/limit_file.hpp"

int collect_limits(limit_grid& grid)
{
    int gathered = 0;
    for (int s = is_first; s <= is_last; ++s)
        for (int t = t_first; t <= t_last; t += t_step) {
            const std::optional<double> value = load_cell_value(s, t);
            grid[cell_index(s, t)] = value.value_or(0.0);
            // Counts presence, not value: a limit of 2 gives a genuine cell of 2 - 2 = 0.
            gathered += value.has_value() ? 1 : 0;
        }
    return gathered;
}
