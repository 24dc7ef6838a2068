#pragma once

// Reads a text back as limity's loader reads a limit file, for the tests and
// the fuzzer: through read_limit, the loader's own entry point.

#include "collect/text_window.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

struct text_reading {
    std::optional<double> limit;
    std::int64_t stop = -1;      // characters read before the first one left unread
    std::int64_t delivered = -1; // characters the stream delivered to the window
    std::int64_t held = 0;       // characters the window held unread at the end
    bool failed = true;          // the stream's error flag; true where no stream was opened
};

// Reads `in`, a C stream open for reading at its start, with read_limit
// through a window open_window makes on it with a room of 2 × `half`
// characters (the loader's half is read_block_size), and closes it. Past
// the first fill the window reads on in blocks where the stream can tell its
// position, and one character at a time where it cannot, as from a pipe.
// Yields the reading; stop and delivered are -1 when the stream cannot tell
// its position.
text_reading read_limit_through(std::FILE* in, std::size_t half = read_block_size);
