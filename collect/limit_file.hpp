#pragma once

#include "collect/text_window.hpp"

#include <array>
#include <cstddef>
#include <optional>

// Room for the path of a limit file and its '\0', whatever the two ints.
using limit_path = std::array<char, 48>;

// Writes the path of the limit file of (s, t), relative to the working
// directory, into `path`: "./IS" s "_t" t "/limit.txt", both values in plain
// decimal, then a '\0'. Yields path.data().
const char* limit_file_path(int s, int t, limit_path& path);

// Reads the limit v of a limit file's text: skips lines 1 and 2 whole, then
// everything up to and including the first '=', then reads the number that
// follows as scan_number does (white space first; see limit_number.hpp).
// Yields nothing when the text runs out before the '=' or no number follows
// it. Leaves `window` at the first character after the number (what that
// asks of the file: text_window.hpp); a failed read looks like the end of
// the text.
std::optional<double> read_limit(text_window& window);

// The cell value of (s, t): 2 - v for the limit v of its limit file. A file
// that cannot be opened or whose read fails (a directory too) yields nothing
// after the console message "Pliku <path>nie mozna otworzyc \n"; a file that
// holds no number yields nothing after "W pliku <path> brak liczby \n"; the
// sweep stores 0 for either. The file is opened in binary mode, read once
// through a room of the loader's own, used afresh for every file, and closed
// before returning.
std::optional<double> load_cell_value(int s, int t);
