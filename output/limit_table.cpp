#include "output/limit_table.hpp"

#include "collect/console.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

void append_limit_number(std::string& text, double value)
{
    // "-1.23457e+308" is the longest form; to_chars cannot run out of room.
    std::array<char, 24> field{};
    const auto result =
        std::to_chars(field.data(), field.data() + field.size(), value, std::chars_format::general, 6);
    text.append(field.data(), result.ptr);
}

std::string format_limit_table(const limit_grid& grid)
{
    std::string text;
    text.reserve(std::size_t{t_count} * (is_count * 14 + 1));
    for (int t = t_first; t <= t_last; t += t_step) {
        for (int s = is_first; s <= is_last; ++s) {
            append_limit_number(text, grid[cell_index(s, t)]);
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

namespace {

// Leaves no part of a table that failed: removes the file; or, where the
// table's name is a symbolic link, which is the user's, keeps the link and
// empties the file it points to. A device or pipe it points to holds nothing
// to empty.
void discard_partial_table()
{
    std::error_code error;
    if (!std::filesystem::is_symlink(table_file_name, error)) {
        std::remove(table_file_name);
        return;
    }
    if (std::filesystem::is_regular_file(table_file_name, error))
        std::ofstream(table_file_name, std::ios::trunc).close();
}

} // namespace

bool write_limit_table(const limit_grid& grid)
{
    const std::string table = format_limit_table(grid);
    std::ofstream out(table_file_name); // text mode: CR LF where the platform wants it
    if (!out.is_open()) {
        write_message("Pliku ", table_file_name, " nie mozna otworzyc \n");
        return false;
    }
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    out.close();
    if (out.fail()) {
        write_message("Pliku ", table_file_name, " nie mozna zapisac \n");
        discard_partial_table(); // a partial table must not pass for a result
        return false;
    }
    return true;
}
