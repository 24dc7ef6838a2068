#include "output/limit_table.hpp"

#include "collect/console.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

char* format_limit_number(char* at, double value)
{
    // Six significant digits never take more than field_room characters.
    return std::to_chars(at, at + field_room, value, std::chars_format::general, 6).ptr;
}

std::size_t format_table_row(const limit_grid& grid, int t, table_row& row)
{
    char* end = row.data();
    for (int s = is_first; s <= is_last; ++s) {
        end = format_limit_number(end, grid[cell_index(s, t)]);
        *end++ = ' ';
    }
    *end++ = '\n';
    return static_cast<std::size_t>(end - row.data());
}

const char* table_message(table_outcome outcome)
{
    switch (outcome) {
    case table_outcome::not_created:
        return "Pliku limity.dat nie mozna otworzyc \n";
    case table_outcome::not_written:
        return "Pliku limity.dat nie mozna zapisac \n";
    case table_outcome::written:
        break;
    }
    return nullptr;
}

namespace {

// Leaves no part of a table that failed under any name: empties the file,
// then removes it; or, where the table's name is a symbolic link, which is
// the user's, keeps the link and empties the file it points to. Emptied
// first, so that a second name of the file (a hard link), or a file that
// limity may write but not remove (in a folder not its own), is left empty
// rather than cut. A named pipe or a device, named so or pointed to, holds
// nothing to empty, and is left as it is. (A name this short is held in the
// path itself, where paths are of char: asking takes no memory.)
void discard_partial_table()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_type type = fs::symlink_status(table_file_name, error).type();
    const bool linked = type == fs::file_type::symlink;
    if (type != fs::file_type::regular && !(linked && fs::is_regular_file(table_file_name, error)))
        return;
    if (std::FILE* const emptied = std::fopen(table_file_name, "w"))
        std::fclose(emptied);
    if (!linked)
        std::remove(table_file_name);
}

// Writes the rows of `grid` to `table` and closes it; yields whether every
// write and the close succeeded.
bool write_rows(const limit_grid& grid, std::FILE* table)
{
    // Room for the largest table, given rather than taken: the table goes
    // out in one write.
    static char block[t_count * sizeof(table_row)];
    std::setvbuf(table, block, _IOFBF, sizeof block);
    table_row row;
    for (int t = t_first; t <= t_last; t += t_step)
        std::fwrite(row.data(), 1, format_table_row(grid, t, row), table);
    // NFS reports a failed write only at the close.
    const bool flushed = std::fflush(table) == 0 && std::ferror(table) == 0;
    return std::fclose(table) == 0 && flushed;
}

} // namespace

table_outcome write_limit_table(const limit_grid& grid)
{
    // Text mode: CR LF where the platform wants it.
    std::FILE* const table = std::fopen(table_file_name, "w");
    table_outcome outcome = table_outcome::written;
    if (table == nullptr) {
        outcome = table_outcome::not_created;
    } else if (!write_rows(grid, table)) {
        outcome = table_outcome::not_written;
        discard_partial_table(); // a partial table must not pass for a result
    }
    if (const char* const message = table_message(outcome))
        write_message({message});
    return outcome;
}
