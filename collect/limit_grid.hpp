#pragma once

#include <array>
#include <cstddef>

// The sweep covers IS values is_first..is_last and t values t_first..t_last
// in steps of t_step, bounds included.
constexpr int is_first = 2;
constexpr int is_last = 13;
constexpr int t_first = 5;
constexpr int t_last = 500;
constexpr int t_step = 5;

static_assert(is_first <= is_last && t_first <= t_last, "a range of the sweep holds no value");
static_assert(t_step > 0, "the t values of the sweep must rise");

constexpr int is_count = is_last - is_first + 1;
constexpr int t_count = (t_last - t_first) / t_step + 1;
constexpr std::size_t cell_count = std::size_t{is_count} * t_count;

// One value per (s, t), s-major: all t values of s = is_first first, then
// s = is_first + 1, ...
using limit_grid = std::array<double, cell_count>;

// The position of the cell of (s, t) in a limit_grid: (is_first, t_first) is
// 0, (is_first, t_last) is t_count - 1, (is_first + 1, t_first) is t_count,
// (is_last, t_last) is the last. Only defined inside the sweep.
constexpr std::size_t cell_index(int s, int t)
{
    const int index = (s - is_first) * t_count + (t - t_first) / t_step;
    return static_cast<std::size_t>(index);
}

static_assert(cell_index(is_last, t_last) == cell_count - 1,
              "the last cell of the sweep is not the grid's last");
