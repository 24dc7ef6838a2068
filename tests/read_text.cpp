#include "read_text.hpp"

#include "collect/limit_file.hpp"

#include <cstdio>
#include <map>
#include <vector>

text_reading read_limit_through(std::FILE* in, std::size_t half)
{
    // Kept from one reading to the next, as the sweep keeps its room: the
    // fuzzer reads many a text. One room for each half, of just its size, so
    // that a sanitized build reports a read past its end.
    static std::map<std::size_t, std::vector<char>> rooms;
    std::vector<char>& room = rooms[half];
    if (room.empty())
        room.resize(2 * half);
    text_window window = open_window(in, room.data(), half);
    text_reading reading;
    reading.limit = read_limit(window);
    reading.failed = std::ferror(in) != 0;
    reading.held = window.end - window.next;
    // What the stream has delivered, less what the window holds unread.
    const long delivered = std::ftell(in);
    if (delivered >= 0) {
        reading.delivered = delivered;
        reading.stop = delivered - reading.held;
    }
    std::fclose(in);
    return reading;
}
