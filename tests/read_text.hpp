#pragma once

// Reads a text back as limity's loader reads a limit file, for the tests and
// the fuzzer: through read_limit, the loader's own entry point.

#include "collect/text_window.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

// How a file is read: the size of the C stream's buffer, the size of the
// window's blocks, and how many characters the window takes one at a time.
struct reading_geometry {
    std::size_t stream_buffer;
    std::size_t block;
    std::size_t one_by_one;
};

// The loader's own.
constexpr reading_geometry loader_geometry{read_block_size, read_block_size, read_block_size};

// Every character taken one at a time, as from a pipe.
constexpr reading_geometry one_at_a_time{read_block_size, read_block_size,
                                         std::numeric_limits<std::size_t>::max()};

struct text_reading {
    std::optional<double> limit;
    std::int64_t stop = -1; // characters read before the first one left unread
    bool failed = true;     // the stream's error flag; true where no stream was opened
};

// Reads `in`, a C stream open for reading at its start, with read_limit
// through `geometry`, and closes it. `path` is the name the window asks
// whether it is a regular file, once past the characters it takes one at a
// time. Yields the reading; stop is -1 when the stream cannot tell its
// position.
text_reading read_limit_through(std::FILE* in, const char* path, reading_geometry geometry);
