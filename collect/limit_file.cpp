#include "collect/limit_file.hpp"

#include "collect/limit_number.hpp"

#include <cstdio>
#include <limits>

std::string limit_file_path(int s, int t)
{
    return "./IS" + std::to_string(s) + "_t" + std::to_string(t) + "/limit.txt";
}

std::optional<double> read_limit(std::istream& in)
{
    // ignore() without a count limit searches the stream buffer in blocks,
    // so a long header costs little time and no memory.
    constexpr auto unlimited = std::numeric_limits<std::streamsize>::max();
    in.ignore(unlimited, '\n');
    in.ignore(unlimited, '\n');
    in.ignore(unlimited, '=');
    if (!in.good())
        return std::nullopt; // the text ended before the '='
    return read_number(in);
}

double load_cell_value(int s, int t, std::ifstream& in)
{
    const std::string path = limit_file_path(s, t);
    // Binary mode: a text-mode read on Windows would end the file at a
    // Ctrl-Z. CR is white space or ends the number either way.
    in.open(path, std::ios::binary);
    bool unreadable = !in.is_open();
    std::optional<double> limit;
    if (!unreadable) {
        limit = read_limit(in);
        // A failed read, such as reading a directory where the system lets
        // one be opened, counts as a file that cannot be opened.
        unreadable = in.bad();
        in.close();
    }
    if (unreadable) {
        std::printf("Pliku %snie mozna otworzyc \n", path.c_str());
        return 0.0;
    }
    if (!limit) {
        std::printf("W pliku %s brak liczby \n", path.c_str());
        return 0.0;
    }
    return 2.0 - *limit;
}
