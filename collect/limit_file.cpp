#include "collect/limit_file.hpp"

#include "collect/console.hpp"
#include "collect/limit_number.hpp"

#include <charconv>
#include <cstddef>
#include <cstdio>

// Under AddressSanitizer, which keeps no guard around a static this large
// and aligned, the room gets one of its own (load_cell_value).
#if defined(__SANITIZE_ADDRESS__)
#define LIMITY_GUARD_THE_ROOM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMITY_GUARD_THE_ROOM 1
#endif
#endif
#ifdef LIMITY_GUARD_THE_ROOM
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t page_size = 4096;

// What lies past the room: in a sanitized build, a page that the sanitizer
// reports any read of; in any other, nothing.
#ifdef LIMITY_GUARD_THE_ROOM
constexpr std::size_t room_guard = page_size;
#else
constexpr std::size_t room_guard = 0;
#endif

} // namespace

const char* limit_file_path(int s, int t, limit_path& path)
{
    // Composed in place: it is made for every file of the sweep. Two numbers
    // of any int and the fixed pieces always fit.
    char* const last = path.data() + path.size() - 1; // room for the '\0'
    const auto append = [](char* at, const char* piece) {
        for (; *piece != '\0'; ++piece)
            *at++ = *piece;
        return at;
    };
    char* end = append(path.data(), "./IS");
    end = std::to_chars(end, last, s).ptr;
    end = append(end, "_t");
    end = std::to_chars(end, last, t).ptr;
    end = append(end, "/limit.txt");
    *end = '\0';
    return path.data();
}

std::optional<double> read_limit(text_window& window)
{
    if (skip_through(window, '\n') && skip_through(window, '\n') && skip_through(window, '='))
        return scan_number(window);
    return std::nullopt;
}

std::optional<double> load_cell_value(int s, int t)
{
    limit_path room_for_path;
    const char* const path = limit_file_path(s, t, room_for_path);
    // Binary mode: a text-mode read on Windows would end the file at a
    // Ctrl-Z. CR is white space or ends the number either way.
    std::FILE* const file = std::fopen(path, "rb");
    bool unreadable = file == nullptr;
    std::optional<double> limit;
    if (file != nullptr) {
        // The room every limit file is read through: the C stream's buffer,
        // then the block of its window, read_block_size characters each. One
        // room serves all files: allocating a stream's buffer per file would
        // cost more than reading a file. Static, it lies in memory that the
        // system gives as zeros on first touch, so a small file only ever
        // touches its first page. It starts at a page, and so does each half:
        // the system copies from its page cache into a buffer at a page
        // faster than into one a few bytes past it, where new char[] puts one
        // this large (docs/benchmark.md).
        alignas(page_size) static char room[2 * read_block_size + room_guard];
#ifdef LIMITY_GUARD_THE_ROOM
        ASAN_POISON_MEMORY_REGION(room + 2 * read_block_size, room_guard);
#endif
        // How the window reads: text_window.hpp.
        text_window window = open_window(file, room, read_block_size);
        limit = read_limit(window);
        // A failed read, such as reading a directory where the system lets
        // one be opened, counts as a file that cannot be opened.
        unreadable = std::ferror(file) != 0;
        std::fclose(file);
    }
    if (unreadable) {
        // No blank before "nie": the message as users and their scripts know it.
        write_message({"Pliku ", path, "nie mozna otworzyc \n"});
        return std::nullopt;
    }
    if (!limit) {
        write_message({"W pliku ", path, " brak liczby \n"});
        return std::nullopt;
    }
    return 2.0 - *limit;
}
