#pragma once

#include <array>
#include <cstddef>

// The sweep covers IS values 2..13 and t values 5..500 in steps of 5, bounds
// included: twelve by one hundred cells.
constexpr int is_first = 2;
constexpr int is_last = 13;
constexpr int t_first = 5;
constexpr int t_last = 500;
constexpr int t_step = 5;

constexpr int is_count = is_last - is_first + 1;
constexpr int t_count = (t_last - t_first) / t_step + 1;
constexpr std::size_t cell_count = std::size_t{is_count} * t_count;

// One value per (s, t), s-major: all t values of s = 2 first, then s = 3, ...
using limit_grid = std::array<double, cell_count>;

// The position of the cell of (s, t) in a limit_grid: (2, 5) is 0, (2, 500)
// is 99, (3, 5) is 100, (13, 500) is the last. Only defined inside the sweep.
constexpr std::size_t cell_index(int s, int t)
{
    return static_cast<std::size_t>((s - is_first) * t_count + t / t_step - 1);
}
