#include "collect/text_window.hpp"

#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

void choose_how_to_read_on(text_window& window)
{
    // Only a file that is long gets here, once.
    std::error_code error;
    if (!std::filesystem::is_regular_file(window.path, error))
        window.one_by_one = std::numeric_limits<std::size_t>::max();
}

bool refill(text_window& window)
{
    if (window.one_by_one > 0)
        return fill_run(window, [](char) { return false; }); // the next character alone
    const std::size_t size = std::fread(window.block, 1, window.block_size, window.file);
    window.next = window.block;
    window.end = window.block + size;
    return size > 0;
}

bool skip_through(text_window& window, char delimiter)
{
    for (;;) {
        if (window.next != window.end) {
            const auto* const found = static_cast<const char*>(
                std::memchr(window.next, delimiter, static_cast<std::size_t>(window.end - window.next)));
            if (found != nullptr) {
                window.next = found + 1;
                return true;
            }
            window.next = window.end;
        }
        if (window.one_by_one == 0) {
            if (!refill(window))
                return false;
            continue;
        }
        // One at a time, each searched as it comes: a loop of its own, as
        // storing them through fill_run for memchr to find again costs a
        // typical sweep 3% more instructions.
        const std::size_t most = window.one_by_one;
        std::size_t taken = 0;
        int c = 0;
        do {
            c = std::getc(window.file);
            if (c == EOF)
                break;
            ++taken;
        } while (static_cast<char>(c) != delimiter && taken != most);
        count_taken_one_by_one(window, taken);
        if (c == EOF)
            return false;
        if (static_cast<char>(c) == delimiter)
            return true;
    }
}
