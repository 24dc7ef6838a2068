#pragma once

// How limity reads a limit file
//
// A limit file is a C stream, read through a window on its text, the
// characters [next, end), which the skips, the search for '=' and the runs
// of the number all take their characters from. open_window gives the stream
// a buffer of `half` characters, the first half of the room it is handed,
// and the window the second half as its block; the loader's half is
// read_block_size. Characters reach the window in two ways, and no other:
//
// 1. In lines (take_line): fgets of the rest of a line, as far as its end,
//    into the block, a piece of it at a time where the line is longer than
//    the room. The first pieces of the stream's first fill come so: that
//    fill is one read of as much as the stream's buffer holds, so a file
//    that fits costs one read; and as nothing past the end of the line that
//    holds the number is asked for, a pipe whose writer keeps it open is
//    never waited on for more. A stream that cannot tell its position (a
//    pipe, a terminal) goes on so to its end: a block read would wait for a
//    whole block.
// 2. In blocks (read_block): the rest of the first fill of a stream that can
//    tell its position, past its first pieces, in one block, and past the
//    first fill fread of a whole block at a time, each into the window and
//    searched in place, at the rate the system copies.
//
// Which of the two goes on is asked of the stream once, when a piece past
// the first fill's first pieces, or past the first fill, is needed: only a
// file of many lines, or a long one, pays for the question. A stream that
// can tell its position is a file whose reads never wait for a writer, such
// as a regular file. Asking the stream takes no memory, as asking the file
// system by the file's path would. Whichever way it came, the window's text
// is searched for a run of the number by find_misfit, and for a single
// character, the end of a line or the '=', by memchr. A failed read looks
// like the end of the text here; the stream's error flag tells it apart.
// Once the end is met, nothing more is asked of the stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// The size of the C stream's own buffer for a limit file, and of the blocks
// a long limit file is read in: a typical file comes in with one read, and a
// long one in few.
constexpr std::size_t read_block_size = std::size_t{64} * 1024;

// How the window takes text in.
enum class window_mode : std::uint8_t {
    first_lines,     // in lines, the first lines of the stream's first fill
    first_fill_rest, // in one block, the rest of the first fill of a stream that can tell its position
    blocks,          // a stream that can tell its position, past its first fill
    lines,           // any other stream, past its first lines
};

// How many pieces of the first fill are taken in lines before the rest of
// it comes in one block, where the stream can tell its position. A call a
// line costs more, past some dozens of lines, than the question and, where
// the file ends before the first fill does, the one more read that finds
// its end; below that, a file of a kilobyte in lines of 40 characters, as a
// solver's log writes it, costs one read and no question.
constexpr int first_fill_pieces = 32;

// The room a line is taken into; a line that fills it has the next piece
// taken into twice the room, up to the whole block, and the line after a
// line that ended into this room again: a long line costs the lines after
// it nothing.
constexpr std::size_t first_line_room = 256;

struct text_window {
    std::FILE* file;
    char* block;            // `block_size` characters of room
    std::size_t block_size; // the stream's buffer holds as many
    window_mode mode;
    std::size_t first_fill_left; // characters of the first fill still to come
    int pieces = 0;              // taken in lines from the first fill
    std::size_t line_room = first_line_room;
    bool ended = false; // the end of the text, or a failed read, was met
    const char* next = block;
    const char* end = block;
};

// The window on `file`, a stream that nothing has read yet: gives the
// stream the first `half` characters of `room` as its buffer, and the window
// the next `half` as its block.
inline text_window open_window(std::FILE* file, char* room, std::size_t half)
{
    std::setvbuf(file, room, _IOFBF, half);
    return {file, room + half, half, window_mode::first_lines, half};
}

// The first character in [first, last) for which `fits` does not hold.
// Tests strides of characters as a whole first, which compilers turn into
// vector instructions, then the stride that holds the misfit one by one: on
// long runs it keeps up with memchr, on short ones the stride's set-up costs
// (the micro-benchmarks compare the two: docs/benchmark.md).
template <typename Fits> const char* find_misfit(const char* first, const char* last, Fits fits)
{
    constexpr std::ptrdiff_t stride = 128;
    while (last - first >= stride) {
        unsigned char fitting = 1;
        for (std::ptrdiff_t i = 0; i < stride; ++i)
            fitting &= static_cast<unsigned char>(fits(first[i]));
        if (fitting == 0)
            break;
        first += stride;
    }
    return std::find_if_not(first, last, fits);
}

// How many characters fgets took into `room` characters at `line`, which
// were all '\n' before it: fgets ends what it takes with a '\0', and takes
// no '\n' but the one that ends a line, while the text may hold '\0's of its
// own. A line that ended is followed by the '\0'; a text that ended before
// its line did has the '\0' followed by the first '\n' left; a piece that
// filled the room leaves no '\n' but, maybe, its last.
inline std::size_t taken_by_fgets(const char* line, std::size_t room)
{
    const auto* const newline = static_cast<const char*>(std::memchr(line, '\n', room));
    if (newline == nullptr)
        return room - 1;
    if (newline + 1 != line + room && newline[1] == '\0')
        return static_cast<std::size_t>(newline - line) + 1;
    return static_cast<std::size_t>(newline - line) - 1;
}

// The first way: fgets of the rest of a line, as far as its end, the room or
// the end of the first fill, while the first fill lasts or for good. Nothing
// past the end of a line is asked of the stream, which a pipe would wait on
// for its writer. Yields false at the end of the text.
inline bool take_line(text_window& window)
{
    std::size_t most = std::min(window.line_room, window.block_size - 1);
    if (window.mode == window_mode::first_lines)
        most = std::min(most, window.first_fill_left);
    const std::size_t room = most + 1; // and the '\0'
    std::memset(window.block, '\n', room);
    std::size_t length = 0;
    if (std::fgets(window.block, static_cast<int>(room), window.file) != nullptr)
        length = taken_by_fgets(window.block, room);
    const bool line_ended = length != 0 && window.block[length - 1] == '\n';
    if (line_ended)
        window.line_room = first_line_room;
    else if (length == most)
        window.line_room = std::min(2 * window.line_room, window.block_size);
    else
        window.ended = true; // the text ended before its line and the room did
    if (window.mode == window_mode::first_lines) {
        window.first_fill_left -= length;
        ++window.pieces;
    }
    window.next = window.block;
    window.end = window.block + length;
    return length != 0;
}

// The second way: a block of `size` characters, fewer at the end of the
// text. Yields false at the end of the text.
inline bool read_block(text_window& window, std::size_t size)
{
    const std::size_t got = std::fread(window.block, 1, size, window.file);
    window.ended = got < size;
    window.next = window.block;
    window.end = window.block + got;
    return got > 0;
}

// Asks the stream, once its first lines are taken, how to go on: in blocks
// where it can tell its position, else in lines.
inline void choose_how_to_go_on(text_window& window)
{
    if (std::ftell(window.file) < 0)
        window.mode = window_mode::lines;
    else
        window.mode = window.first_fill_left == 0 ? window_mode::blocks : window_mode::first_fill_rest;
}

// Makes the next piece of text available when the window is used up: a
// whole block, or the rest of a line. Yields false at the end of the text,
// or when a read fails, without asking the stream again.
inline bool fill(text_window& window)
{
    if (window.next != window.end)
        return true;
    if (window.ended)
        return false;
    if (window.mode == window_mode::first_lines &&
        (window.first_fill_left == 0 || window.pieces == first_fill_pieces))
        choose_how_to_go_on(window);
    switch (window.mode) {
    case window_mode::blocks:
        return read_block(window, window.block_size);
    case window_mode::first_fill_rest:
        window.mode = window_mode::blocks;
        return read_block(window, std::exchange(window.first_fill_left, 0));
    case window_mode::first_lines:
    case window_mode::lines:
        break;
    }
    return take_line(window);
}

// Takes the run of characters at the front of the window for which `fits`
// holds and hands it to `take(first, last)` in pieces; stops at the first
// character that does not fit, or at the end. Yields the length of the run.
template <typename Fits, typename Take> std::int64_t take_run(text_window& window, Fits fits, Take take)
{
    std::int64_t length = 0;
    while (fill(window)) {
        const char* const stop = find_misfit(window.next, window.end, fits);
        take(window.next, stop);
        length += stop - window.next;
        const bool run_ended = stop != window.end;
        window.next = stop;
        if (run_ended)
            return length;
    }
    return length;
}

// Takes `c` when it is the character at the front of the window.
inline bool take_char(text_window& window, char c)
{
    if (!fill(window) || *window.next != c)
        return false;
    ++window.next;
    return true;
}

// Reads through the first `delimiter`; yields false when the text ends
// first. A long text costs the same time per character however long it is.
inline bool skip_through(text_window& window, char delimiter)
{
    while (fill(window)) {
        // The C library's search takes the machine's vector instructions as
        // it runs, even where a build's baseline has none to compile
        // find_misfit to (32-bit x86).
        const auto* const found = static_cast<const char*>(
            std::memchr(window.next, delimiter, static_cast<std::size_t>(window.end - window.next)));
        if (found != nullptr) {
            window.next = found + 1;
            return true;
        }
        window.next = window.end;
    }
    return false;
}
