#include "collect/limit_number.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

// The character classes of the runs below, written without branches so that
// a scan can test many characters at once. As lambdas, each run's scan is
// compiled with its test inlined.
constexpr auto is_digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
constexpr auto is_zero = [](char c) { return c == '0'; };
// The white space that may stand before the number: blank, and tab, line
// feed, vertical tab, form feed and carriage return, which are adjacent.
// Fixed here rather than taken from a locale.
constexpr auto is_blank = [](char c) { return (c == ' ') | (static_cast<unsigned char>(c - '\t') < 5); };

// Takes a sign at the front of the window, if there is one; yields whether
// it was '-'.
bool take_sign(text_window& window)
{
    if (take_char(window, '-'))
        return true;
    take_char(window, '+');
    return false;
}

constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64_min = std::numeric_limits<std::int64_t>::min();

std::int64_t saturating_add(std::int64_t a, std::int64_t b)
{
    if (b > 0 && a > int64_max - b)
        return int64_max;
    if (b < 0 && a < int64_min - b)
        return int64_min;
    return a + b;
}

// Correct rounding to a double never depends on more than 768 significant
// digits: it turns on the halfway points between doubles, binary fractions
// whose exact decimals have at most 768 (the longest lie just below 2^-1022).
// Past those, a digit can only tell whether the rest is zero, so one non-zero
// digit stands for all of them; 800 leaves a margin.
constexpr std::size_t kept_digits = 800;

// A decimal 0.d1 d2 d3 ... x 10^exponent, d1 not 0, with the first
// kept_digits digits, and `sticky` set when a later one is not 0.
struct decimal {
    std::array<char, kept_digits> digits;
    std::size_t kept = 0;
    bool sticky = false;
    std::int64_t exponent = 0;
};

// Appends significant digits to `number`.
void keep_digits(decimal& number, const char* first, const char* last)
{
    const auto count = std::min(static_cast<std::size_t>(last - first), kept_digits - number.kept);
    std::copy(first, first + count, number.digits.data() + number.kept);
    number.kept += count;
    number.sticky = number.sticky || std::any_of(first + count, last, [](char c) { return c != '0'; });
}

// The written exponent's digits, saturating at the int64 range: its leading
// zeros are passed over as a run, as are its digits past the 18th after
// them, which only tell that it saturates; so a long exponent reads at the
// rate of a long significand.
std::int64_t take_exponent_digits(text_window& window, bool negative, std::int64_t& digit_count)
{
    constexpr int most_digits = 18; // 10^18 - 1 still fits
    std::int64_t magnitude = 0;
    int taken = 0;
    digit_count = take_run(window, is_zero, [](const char*, const char*) {});
    digit_count += take_run(window, is_digit, [&magnitude, &taken](const char* first, const char* last) {
        for (; first != last && taken < most_digits; ++first, ++taken)
            magnitude = magnitude * 10 + (*first - '0');
        if (first != last)
            magnitude = int64_max;
    });
    return negative ? -magnitude : magnitude;
}

// The double nearest to the non-zero decimal number in [first, last), of the
// form "<digits>e<exponent>" with a first digit that is not 0 (no sign, point
// or white space) and followed by a '\0'; nothing when it is beyond the range
// of a double or would become 0. A subnormal value is a number. Both forms
// round correctly and take the whole of such a text.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::optional<double> nearest_double(const char* first, const char* last)
{
    double value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || stop != last)
        return std::nullopt;
    return value;
}
#else
// Without a floating-point from_chars in the library: the C library's strtod,
// which rounds correctly on every system limity is built for. The program
// never sets a locale, so strtod reads "." as the point, as in the "C" locale.
std::optional<double> nearest_double(const char* first, const char* last)
{
    char* stop = nullptr;
    const double value = std::strtod(first, &stop); // stops at the '\0' at `last`
    // The range is judged by the value alone: strtod gives ERANGE for a
    // subnormal value too, which is a number, and 0 or infinity for one
    // beyond the range, which the non-zero text cannot otherwise become.
    if (stop != last || value == 0 || std::isinf(value))
        return std::nullopt;
    return value;
}
#endif

// The value of a non-zero `number`, correctly rounded; nothing when it is
// beyond the range of a double or would become 0.
std::optional<double> convert(const decimal& number)
{
    // 0.1 x 10^310 is beyond the largest double and 10^-324 is below half
    // the smallest one; between those, the conversion judges the edges.
    if (number.exponent > 309 || number.exponent < -323)
        return std::nullopt;
    // The digits as an integer, with the exponent that places them.
    std::array<char, kept_digits + 16> text;
    char* end = std::copy(number.digits.data(), number.digits.data() + number.kept, text.data());
    auto places = static_cast<std::int64_t>(number.kept);
    if (number.sticky) {
        *end++ = '1';
        ++places;
    }
    *end++ = 'e';
    // The exponent has at most five characters here, so the text and its
    // '\0' fit.
    end = std::to_chars(end, text.data() + text.size() - 1, number.exponent - places).ptr;
    *end = '\0';
    return nearest_double(text.data(), end);
}

} // namespace

std::optional<double> scan_number(text_window& window)
{
    take_run(window, is_blank, [](const char*, const char*) {});
    const bool negative = take_sign(window);

    decimal number;
    // Leading zeros count as digits but carry no value, before the point and
    // after it; digits before the point shift the exponent up, zeros right
    // after the point shift it down.
    const auto keep = [&number](const char* first, const char* last) { keep_digits(number, first, last); };
    const auto skip = [](const char*, const char*) {};
    std::int64_t digits = take_run(window, is_zero, skip);
    const std::int64_t whole = take_run(window, is_digit, keep);
    digits += whole;
    number.exponent = whole;
    if (take_char(window, '.')) {
        if (number.kept == 0) {
            const std::int64_t zeros = take_run(window, is_zero, skip);
            digits += zeros;
            number.exponent = -zeros;
        }
        digits += take_run(window, is_digit, keep);
    }
    if (digits == 0)
        return std::nullopt; // a lone sign or point, or nothing at all

    if (take_char(window, 'e') || take_char(window, 'E')) {
        const bool negative_exponent = take_sign(window);
        std::int64_t exponent_digits = 0;
        const std::int64_t written = take_exponent_digits(window, negative_exponent, exponent_digits);
        if (exponent_digits == 0)
            return std::nullopt; // an exponent mark without its digits
        number.exponent = saturating_add(number.exponent, written);
    }

    if (number.kept == 0)
        return negative ? -0.0 : 0.0;
    const std::optional<double> value = convert(number);
    if (value && negative)
        return -*value;
    return value;
}
