#include "collect/limit_file.hpp"

#include "collect/limit_number.hpp"
#include "collect/read_check.hpp"

#include <array>
#include <charconv>
#include <cstdio>

std::string limit_file_path(int s, int t)
{
    // Composed with one allocation: it is made for every file of the sweep.
    std::array<char, 16> s_digits;
    std::array<char, 16> t_digits;
    char* const s_end = std::to_chars(s_digits.data(), s_digits.data() + s_digits.size(), s).ptr;
    char* const t_end = std::to_chars(t_digits.data(), t_digits.data() + t_digits.size(), t).ptr;
    std::string path;
    path.reserve(32);
    path.append("./IS").append(s_digits.data(), s_end).append("_t").append(t_digits.data(), t_end);
    path.append("/limit.txt");
    return path;
}

std::optional<double> read_limit(std::istream& in)
{
    // One window serves the whole of a typical file: its header, its number
    // and the character after it come in one copy.
    return read_through_window(in, [](text_window& window) -> std::optional<double> {
        if (skip_through(window, '\n') && skip_through(window, '\n') && skip_through(window, '='))
            return scan_number(window);
        return std::nullopt;
    });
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
        // one be opened, counts as a file that cannot be opened. libstdc++
        // throws on it, which sets in.bad(); libc++ reports it as the end of
        // the file, so a file that seems to hold no number is read once more
        // through C's stream, whose error flag tells.
        unreadable = in.bad();
        in.close();
        if (!unreadable && !limit)
            unreadable = read_fails(path);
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
