#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>

// The most characters a window copies out of the stream buffer at a time.
// Those left unread when the reading is done are handed back one by one, so a
// copy should stay short.
constexpr std::size_t window_size = 1024;

// A copy of what a stream buffer's get area holds next, read from
// [next, end). A window only ever copies what the get area already holds, so
// the file is read no further than one character at a time would read it,
// and what is left of the copy can be handed back. A failed read of the
// file throws from the stream buffer, or looks like its end, as the library
// has it.
struct text_window {
    std::streambuf& in;
    char* block; // window_size characters of room
    const char* next;
    const char* end;
};

// A window on `in`, copying into `block`, which has window_size characters.
inline text_window open_window(std::streambuf& in, char* block)
{
    return {in, block, block, block};
}

// Copies the next piece of the get area when the window is used up. Yields
// false at the end of the text.
bool fill(text_window& window);

// Hands what the window holds but was not read back to the stream buffer,
// which then stands at the first character not read.
void give_back(text_window& window);

// Reads through the first `delimiter`; yields false when the text ends
// first. Past the first window it searches the stream buffer itself, one
// get area at a time, so a long text costs no copies and the same time per
// character however long it is, whatever the width of std::streamsize.
bool skip_through(text_window& window, char delimiter);

// Runs `read` on a window over the buffer of `in`, then hands back what it
// left unread, so that `in` stands right after what was read. Yields nothing
// when `in` is not good. A failed read that throws from the buffer sets
// in.bad() instead, as the stream's own reads would, and yields nothing; a
// library whose buffer reports a failed read as the end of the text leaves
// in.bad() unset.
std::optional<double> read_through_window(std::istream& in,
                                          std::optional<double> (*read)(text_window& window));
