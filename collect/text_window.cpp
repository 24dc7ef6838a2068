#include "collect/text_window.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <iterator>

bool fill(text_window& window)
{
    if (window.next != window.end)
        return true;
    // sgetc fills an empty get area; after that in_avail counts what it
    // holds, without asking the file.
    if (std::streambuf::traits_type::eq_int_type(window.in.sgetc(), std::streambuf::traits_type::eof()))
        return false;
    const auto held = static_cast<std::size_t>(window.in.in_avail());
    const auto size =
        window.in.sgetn(window.block, static_cast<std::streamsize>(std::min(held, window_size)));
    window.next = window.block;
    window.end = window.block + size;
    return size > 0;
}

void give_back(text_window& window)
{
    for (; window.end != window.next; --window.end)
        window.in.sungetc();
}

namespace {

// Reads `in` through the first `delimiter`, searching each get area in place
// where the library can: find takes no count, so nothing narrows with a
// 32-bit streamsize. Kept apart from skip_through, so that the search within
// one window, which is all that a typical file needs, stays small enough to
// be inlined.
bool skip_through_buffer(std::streambuf& in, char delimiter)
{
    using chars = std::istreambuf_iterator<char>;
    if (std::find(chars(&in), chars(), delimiter) == chars())
        return false;
    in.sbumpc(); // find stops at the delimiter without taking it
    return true;
}

} // namespace

bool skip_through(text_window& window, char delimiter)
{
    if (!fill(window))
        return false;
    const auto* const found = static_cast<const char*>(
        std::memchr(window.next, delimiter, static_cast<std::size_t>(window.end - window.next)));
    if (found != nullptr) {
        window.next = found + 1;
        return true;
    }
    window.next = window.end; // all of the window read: nothing to hand back
    return skip_through_buffer(window.in, delimiter);
}

// cppcheck-suppress constParameterReference ; wrong: the stream's state is set below, and `read` takes it
std::optional<double> read_through_window(std::istream& in,
                                          std::optional<double> (*read)(text_window& window))
{
    std::streambuf* const buffer = in.rdbuf();
    if (buffer == nullptr || !in.good())
        return std::nullopt;
    try {
        std::array<char, window_size> block;
        text_window window = open_window(*buffer, block.data());
        const std::optional<double> value = read(window);
        give_back(window);
        return value;
    } catch (const std::exception&) {
        in.setstate(std::ios_base::badbit);
        return std::nullopt;
    }
}
