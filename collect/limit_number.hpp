#pragma once

#include "collect/text_window.hpp"

#include <optional>

// Skips white space (blank, tab, line feed, vertical tab, form feed, carriage
// return) at the front of `window`, then converts the longest prefix of what
// follows that fits
//     [+-]? (digits with at most one '.', at least one digit) ([eE] [+-]? digit+)?
// correctly rounded, however many digits the number or its exponent has. An
// 'e' or 'E' right after the digits always starts the exponent, so "0.25e" is
// no number. Yields nothing when nothing fits, when the value is too large for
// a double or when a non-zero value would become 0 (subnormal values are
// numbers); a zero is 0 whatever its exponent, with its sign kept.
//
// Leaves `window` at the first character that does not fit: while the window
// takes text in lines, none past the end of its line has been asked of the
// file.
// Works through the window's pieces, in constant memory whatever the length
// of the white space or of the number.
std::optional<double> scan_number(text_window& window);
