#pragma once

#include "collect/limit_grid.hpp"

// Fills every cell of `grid` from its limit file, in sweep order: s from
// is_first to is_last, and for each s, t from t_first to t_last in steps of
// t_step (limit_grid.hpp); a cell whose file gave no value holds 0. Console
// messages about limit files therefore appear in that order. Never stops
// early. Yields how many cells got a value from their file.
int collect_limits(limit_grid& grid);
