#pragma once

#include <fstream>
#include <istream>
#include <optional>
#include <string>

// The path of the limit file of (s, t), relative to the working directory:
// "./IS" s "_t" t "/limit.txt", both values in plain decimal.
std::string limit_file_path(int s, int t);

// Reads the limit v of a limit file's text: skips lines 1 and 2 whole, then
// everything up to and including the first '=', then reads the number that
// follows as read_number does (white space first; see limit_number.hpp).
// Yields nothing when the text runs out before the '=' or no number follows
// it. Reads no further than the character after the number, in constant
// memory. When it yields nothing, in.bad() tells a failed read apart from
// text without a number, where the library's stream buffer throws on a
// failed read; where it reports one as the end of the text, nothing does.
std::optional<double> read_limit(std::istream& in);

// The cell value of (s, t): 2 - v for the limit v of its limit file. A file
// that cannot be opened or read (a directory too) yields 0 after the console
// message "Pliku <path>nie mozna otworzyc \n"; a file that holds no number
// yields 0 after "W pliku <path> brak liczby \n". `in` is a closed stream that
// the sweep reuses for every file: it is opened on the file in binary mode,
// whatever state the previous file left, and closed again before returning.
double load_cell_value(int s, int t, std::ifstream& in);
