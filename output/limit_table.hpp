#pragma once

#include "collect/limit_grid.hpp"

#include <string>

// The name of the table file, in the working directory.
constexpr const char* table_file_name = "limity.dat";

// Appends `value` as a table field writes it: six significant digits, fixed
// notation for decimal exponents -4..5 and exponent notation otherwise, no
// trailing zeros ("1.75", "-0.5", "1e-05", "1.25e+06"), whatever the C
// runtime's own formatting would do.
void append_limit_number(std::string& text, double value);

// The text of the table: one row per t value (5, 10, ..., 500), in each row
// one field per IS value (2, ..., 13), every field followed by a blank and
// every row by "\n".
std::string format_limit_table(const limit_grid& grid);

// Writes the table of `grid` to "limity.dat" in text mode, replacing any
// earlier file. When the file cannot be created, prints "Pliku limity.dat nie
// mozna otworzyc \n"; when writing or closing it fails, prints "Pliku
// limity.dat nie mozna zapisac \n" and removes the incomplete file; where
// "limity.dat" is a symbolic link, it keeps the link and empties the file it
// points to instead. Yields whether the table was written whole.
bool write_limit_table(const limit_grid& grid);
