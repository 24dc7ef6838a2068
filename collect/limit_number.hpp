#pragma once

#include "collect/text_window.hpp"

#include <istream>
#include <optional>

// Skips white space (blank, tab, line feed, vertical tab, form feed, carriage
// return) at the front of `in`, then converts the longest prefix of what
// follows that fits
//     [+-]? (digits with at most one '.', at least one digit) ([eE] [+-]? digit+)?
// correctly rounded, however many digits the number or its exponent has. An
// 'e' or 'E' right after the digits always starts the exponent, so "0.25e" is
// no number. Yields nothing when nothing fits, when the value is too large for
// a double or when a non-zero value would become 0 (subnormal values are
// numbers); a zero is 0 whatever its exponent, with its sign kept.
//
// Reads no further than the first character that does not fit, and leaves
// `in` there. Works through the stream buffer in blocks, in constant memory
// whatever the length of the white space or of the number. A failed read
// sets in.bad() and yields nothing.
std::optional<double> read_number(std::istream& in);

// The same, for the text at the front of `window`, which it leaves at the
// first character that does not fit. A failed read throws from the window's
// stream buffer.
std::optional<double> scan_number(text_window& window);
