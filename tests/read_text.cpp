#include "read_text.hpp"

#include "collect/limit_file.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

text_reading read_limit_through(std::FILE* in, const char* path, reading_geometry geometry)
{
    // Kept from one reading to the next, as the sweep keeps its room: the
    // fuzzer reads many a text.
    static std::vector<char> stream_buffer;
    static std::vector<char> block;
    stream_buffer.resize(std::max(stream_buffer.size(), geometry.stream_buffer));
    block.resize(std::max(block.size(), geometry.block));
    std::setvbuf(in, stream_buffer.data(), _IOFBF, geometry.stream_buffer);
    text_window window{in, path, block.data(), geometry.block, geometry.one_by_one};
    text_reading reading;
    reading.limit = read_limit(window);
    reading.failed = std::ferror(in) != 0;
    // What the stream has delivered, less what the window holds unread.
    const long delivered = std::ftell(in);
    if (delivered >= 0)
        reading.stop = delivered - (window.end - window.next);
    std::fclose(in);
    return reading;
}
