#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>

// The size of the C stream's own buffer for a limit file, and of the blocks
// a long limit file is read in: a typical file comes in with one read, and a
// long one in few.
constexpr std::size_t read_block_size = std::size_t{64} * 1024;

// The text of a C stream opened for reading, taken in pieces from
// [next, end).
//
// The first `one_by_one` characters are taken one at a time with getc, each
// only once the reader has asked for it: the stream fills its buffer with a
// single read of what the file holds, and a reader that asks for no
// character past the one after the number never makes it read again. So a
// file that fits the stream's buffer costs one read, and a pipe whose writer
// keeps it open is never waited on for text that the reader does not need.
// Past those, a regular file comes in whole blocks, read with fread and
// searched in place, at the rate memory reads; any other file (a pipe, a
// device) goes on one character at a time, since fread waits until its
// block is full.
//
// A failed read looks like the end of the text here; the stream's error
// flag tells it apart.
struct text_window {
    std::FILE* file;
    const char* path;       // the file's name, asked whether it is a regular file
    char* block;            // `block_size` characters of room
    std::size_t block_size; // at least 1
    std::size_t one_by_one; // characters still to be taken one at a time
    const char* next = block;
    const char* end = block;
};

// Takes the next piece of text into the window, which is used up: one
// character while characters are taken one at a time, else a whole block.
// Yields false at the end of the text, or when a read fails.
bool refill(text_window& window);

// Past the last character to be taken one at a time: goes on one at a time
// for ever unless the file is a regular file.
void choose_how_to_read_on(text_window& window);

// Counts `count` characters taken one at a time.
inline void count_taken_one_by_one(text_window& window, std::size_t count)
{
    window.one_by_one -= count;
    if (window.one_by_one == 0 && count > 0)
        choose_how_to_read_on(window);
}

// Makes the next piece of text available when the window is used up. Yields
// false at the end of the text, or when a read fails.
inline bool fill(text_window& window)
{
    return window.next != window.end || refill(window);
}

// Makes the next piece of text available as fill does, and while characters
// are taken one at a time, takes as many at once as a reader of a run of
// characters for which `fits` holds asks for: each that fits, then the first
// that does not.
template <typename Fits> bool fill_run(text_window& window, Fits fits)
{
    if (window.next != window.end)
        return true;
    if (window.one_by_one == 0)
        return refill(window);
    char* const first = window.block;
    char* const last = first + std::min(window.block_size, window.one_by_one);
    char* end = first;
    while (end != last) {
        const int c = std::getc(window.file);
        if (c == EOF)
            break;
        *end++ = static_cast<char>(c);
        if (!fits(static_cast<char>(c)))
            break;
    }
    count_taken_one_by_one(window, static_cast<std::size_t>(end - first));
    window.next = first;
    window.end = end;
    return end != first;
}

// Reads through the first `delimiter`; yields false when the text ends
// first. A long text costs the same time per character however long it is.
bool skip_through(text_window& window, char delimiter);
