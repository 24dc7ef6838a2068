#include "read_text.hpp"

#include "collect/limit_file.hpp"

#include <cstdio>
#include <memory>

text_reading read_limit_from(const std::filesystem::path& file, std::string_view text,
                             reading_geometry geometry)
{
    const std::string path = file.string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return {};
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written)
        return {};
    std::FILE* const in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return {};
    const std::unique_ptr<char[]> stream_buffer(new char[geometry.stream_buffer]);
    const std::unique_ptr<char[]> block(new char[geometry.block]);
    std::setvbuf(in, stream_buffer.get(), _IOFBF, geometry.stream_buffer);
    text_window window{in, path.c_str(), block.get(), geometry.block, geometry.one_by_one};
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
