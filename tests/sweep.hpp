#pragma once

// Sweeps for the end-to-end tests: grids of limit files written into the
// working directory, with the console output and the table that limity must
// give for them.

#include <map>
#include <optional>
#include <string>
#include <utility>

// "Pliku <path>nie mozna otworzyc \n" for the limit file of (s, t).
std::string cannot_open(int s, int t);

// "W pliku <path> brak liczby \n" for the limit file of (s, t).
std::string no_number(int s, int t);

// The messages of a sweep in which no limit file exists.
std::string all_missing();

// The table of a sweep in which no limit file exists: 100 rows of twelve 0s.
std::string zero_table();

struct expected_run {
    std::string output;
    std::string table;
};

// A cell of a full grid that does not follow its rule.
struct special_cell {
    std::optional<std::string> file; // none: the file is missing
    std::string field;
    bool no_number = false;
};

using special_cells = std::map<std::pair<int, int>, special_cell>;

// Cells that are missing, malformed or written in other forms: three missing
// files, three without a number and six numbers in other forms.
special_cells assorted_specials();

// Writes a full grid into the working directory. Most cells carry the limit
// 2 - (1000 s + t), so that their field reads 1000 s + t and shows where it
// landed; the `specials` follow their own. Yields what limity must print and
// write for it, with "\n" line ends.
expected_run write_full_grid(const special_cells& specials = assorted_specials());
