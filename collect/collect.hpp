#pragma once

#include "collect/limit_grid.hpp"

// Fills every cell of `grid` from its limit file, in sweep order: s from 2 to
// 13, and for each s, t from 5 to 500 in steps of 5. Console messages about
// limit files therefore appear in that order. Never stops early.
void collect_limits(limit_grid& grid);
