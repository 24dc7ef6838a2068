/*
 * Checks the table's text in memory, first single numbers through format_limit_number, then rows
 * through format_table_row, which calls it for each field. table_of joins the rows in order of t,
 * as the table file holds them. The two tests of whole tables spell out the grid's ranges as plain
 * numbers, so a change to its constants or layout fails them.
 */
#include "output/limit_table.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(format_limit_number, six_significant_digits_in_general_notation)
{
    // The notation follows the exponent after rounding: 0.000099999996 rounds up to 1e-4 and stays
    // fixed, while 999999.5 rounds up to 1e6 and takes an exponent.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0"},
        {2.0, "2"},
        {1.75, "1.75"},
        {-0.5, "-0.5"},
        {1.8765432, "1.87654"},
        {0.999999, "0.999999"},
        {0.9999999, "1"},
        {123456.0, "123456"},
        {999999.4, "999999"},
        {0.0001, "0.0001"},
        {0.00012345678, "0.000123457"},
        // Exponent notation below 1e-4 and from 1e6 on, two exponent digits at least.
        {0.00001, "1e-05"},
        {0.000099999996, "0.0001"},
        {1e6, "1e+06"},
        {999999.5, "1e+06"},
        {1.25e6, "1.25e+06"},
        {1234567.0, "1.23457e+06"},
        {-2.5e-7, "-2.5e-07"},
        {1e100, "1e+100"},
        // The longest fields fill the room.
        {DBL_MAX, "1.79769e+308"},
        {-DBL_MAX, "-1.79769e+308"},
        {-4.9406564584124654e-324, "-4.94066e-324"},
    };
    for (const auto& [value, expected] : cases) {
        // No terminating null is written, so the length comes from the returned end.
        char field[field_room];
        const char* const end = format_limit_number(field, value);
        EXPECT_EQ(std::string(field, static_cast<std::size_t>(end - field)), expected) << "value: " << value;
    }
}

// The whole table of `grid`, row by row.
std::string table_of(const limit_grid& grid)
{
    std::string table;
    table_row row;
    for (int t = t_first; t <= t_last; t += t_step)
        table.append(row.data(), format_table_row(grid, t, row));
    return table;
}

TEST(format_table_row, grid_of_zeros)
{
    limit_grid grid{};
    std::string expected;
    for (int row = 0; row < 100; ++row)
        expected += "0 0 0 0 0 0 0 0 0 0 0 0 \n";
    EXPECT_EQ(table_of(grid), expected);
}

TEST(format_table_row, rows_by_t_and_fields_by_is_value)
{
    // The cell of (s, t) holds s * 1000 + t, so every field names its cell.
    limit_grid grid{};
    // The index is worked out here, not by cell_index, so a wrong order there shows: (3, 10) goes
    // to 1 * 100 + 2 - 1 = 101 and holds 3010.
    for (int s = 2; s <= 13; ++s)
        for (int t = 5; t <= 500; t += 5)
            grid[static_cast<std::size_t>((s - 2) * 100 + t / 5 - 1)] = s * 1000 + t;
    const std::string table = table_of(grid);

    std::vector<std::string> rows;
    for (std::size_t begin = 0, end; (end = table.find('\n', begin)) != std::string::npos; begin = end + 1)
        rows.push_back(table.substr(begin, end - begin + 1));
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], "2005 3005 4005 5005 6005 7005 8005 9005 10005 11005 12005 13005 \n");
    EXPECT_EQ(rows[1], "2010 3010 4010 5010 6010 7010 8010 9010 10010 11010 12010 13010 \n");
    EXPECT_EQ(rows[99], "2500 3500 4500 5500 6500 7500 8500 9500 10500 11500 12500 13500 \n");
    // The split drops text after the last line end; the total size, 100 rows of 65 characters,
    // would reveal it.
    EXPECT_EQ(table.size(), rows.size() * rows[0].size()) << "nothing but the rows";
}

TEST(format_table_row, longest_fields_fill_the_row)
{
    limit_grid grid{};
    grid.fill(-DBL_MAX);
    table_row row;
    // A position left unwritten keeps its '#' and fails the comparison below.
    row.fill('#');
    ASSERT_EQ(format_table_row(grid, t_first, row), row.size());
    std::string expected;
    for (int s = is_first; s <= is_last; ++s)
        expected += "-1.79769e+308 ";
    EXPECT_EQ(std::string(row.data(), row.size()), expected + "\n");
}

} // namespace
