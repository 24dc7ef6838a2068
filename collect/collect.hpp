#pragma once

#include "collect/limit_grid.hpp"

// Fills every cell of `grid` from its limit file, in sweep order: s from
// is_first to is_last, and for each s, t from t_first to t_last in steps of
// t_step (limit_grid.hpp). Console messages about limit files therefore
// appear in that order. Never stops early.
void collect_limits(limit_grid& grid);
