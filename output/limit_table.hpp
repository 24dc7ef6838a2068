#pragma once

#include "collect/limit_grid.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

// The name of the table file, in the working directory.
constexpr const char* table_file_name = "limity.dat";

// The most characters a field takes: "-1.23457e+308".
constexpr std::size_t field_room = 13;

// Writes `value` at `at`, which has room for field_room characters, as a
// table field writes it: six significant digits, fixed notation for decimal
// exponents -4..5 and exponent notation otherwise, no trailing zeros
// ("1.75", "-0.5", "1e-05", "1.25e+06"), whatever the C runtime's own
// formatting would do. Yields the end of what it wrote.
char* format_limit_number(char* at, double value);

// Room for the text of a row: every field, each followed by a blank, and
// the "\n".
using table_row = std::array<char, (field_room + 1) * is_count + 1>;

// Writes the row of the table for the t value `t` into `row`: one field per
// IS value (is_first, ..., is_last), every field followed by a blank, then
// "\n". Yields its length.
std::size_t format_table_row(const limit_grid& grid, int t, table_row& row);

// What became of the table.
enum class table_outcome : std::uint8_t {
    written,     // whole
    not_created, // it could not be opened
    not_written, // a write or the close failed
};

// The console message of `outcome`: "Pliku limity.dat nie mozna otworzyc \n"
// for a table not created, "Pliku limity.dat nie mozna zapisac \n" for one
// not written; nullptr for a table written whole.
const char* table_message(table_outcome outcome);

// Writes the table of `grid` to "limity.dat" in text mode, replacing any
// earlier file: a row per t value (t_first, ..., t_last), as
// format_table_row writes it, all of them in one write. Prints the message
// of its outcome. When writing or closing it fails, removes the incomplete
// file where it is a regular one; where "limity.dat" is a symbolic link, it
// keeps the link and empties the file it points to instead; a named pipe or
// a device, named so or pointed to, is left as it is. Takes no memory that
// it could lack but the stream's own, without which the table is not
// created.
table_outcome write_limit_table(const limit_grid& grid);
