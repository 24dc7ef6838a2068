// libFuzzer target for the limit file reader. For every input it checks that
// - reading never crashes and yields no number or a finite one;
// - a well-formed file built from the input, whose number is the shortest
//   text of a finite double, reads back as exactly that double;
// - read as a number, a short input gives what std::from_chars gives for the
//   longest prefix that fits the grammar, and the reader stops where it does;
// - padding a number built from the input with leading zeros, or with
//   trailing zeros and a matching exponent, never changes what it reads as.

#include "read_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace {

// Reads `text` as the loader reads a limit file, from memory: a file per
// input would cost more than all the checks. Past the first fill of `half`
// characters, taken in lines, the window reads on in whole blocks, as
// from a regular file: a stream on memory can tell its position. A small
// half has short inputs cross both ways of reading, and many blocks.
text_reading read_back(const std::string& text, std::size_t half = read_block_size)
{
    std::string copy = text; // fmemopen wants room it may write to
    std::FILE* const in = fmemopen(copy.data(), copy.size(), "rb");
    if (in == nullptr)
        return {};
    return read_limit_through(in, half);
}

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\ninput: %zu bytes\n", what, text.size());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::abort();
}

// As the loader reads, and through blocks of 7, whose first piece's room is
// the whole block: a text that ends just short of it must be read without a
// look past the block.
void check_any_text(const std::string& text)
{
    for (const std::size_t half : {read_block_size, std::size_t{7}}) {
        const text_reading reading = read_back(text, half);
        if (reading.failed)
            fail("a read failed", text);
        if (reading.limit && !std::isfinite(*reading.limit))
            fail("read a value that is not finite", text);
    }
}

// Without line ends, and without '=' where the reader looks for it.
std::string filtered(const std::string& text, bool drop_equals)
{
    std::string kept;
    for (const char c : text)
        if (c != '\n' && !(drop_equals && c == '='))
            kept += c;
    return kept;
}

void check_round_trip(const std::uint8_t* data, std::size_t size)
{
    double value = 0;
    if (size < sizeof value)
        return;
    std::memcpy(&value, data, sizeof value);
    if (!std::isfinite(value))
        return;
    char number[32];
    const auto written = std::to_chars(number, number + sizeof number, value);
    // The rest of the input becomes the two header lines and the text before
    // the '=', split in three.
    const std::string rest(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value);
    const std::size_t third = rest.size() / 3;
    const std::string text =
        filtered(rest.substr(0, third), false) + "\n" + filtered(rest.substr(third, third), false) + "\n" +
        filtered(rest.substr(2 * third), true) + "= " + std::string(number, written.ptr) + "\n";
    const std::optional<double> limit = read_back(text).limit;
    if (!limit || std::memcmp(&*limit, &value, sizeof value) != 0)
        fail("did not read back the double it was given", text);
}

// What stands before a number read alone: two header lines and the '='.
const std::string number_header = "a\nb\n=";

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool starts_mantissa(const char* p, const char* end)
{
    return p != end && ((*p >= '0' && *p <= '9') || *p == '.');
}

// What the number at the front of `text` should read as, by std::from_chars
// alone, and where it ends; from_chars takes no '+', and stops before an
// exponent mark without digits where the grammar has no number at all.
std::optional<double> from_chars_reading(const std::string& text, std::size_t& end_offset)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && is_blank(*p))
        ++p;
    const char* start = p;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    if (!starts_mantissa(p, end))
        return std::nullopt; // no sign twice, no inf or nan
    if (*start == '+')
        start = p;
    double value = 0;
    const auto [stop, error] = std::from_chars(start, end, value);
    if (error == std::errc::invalid_argument)
        return std::nullopt;
    const auto is_mark = [](char c) { return c == 'e' || c == 'E'; };
    if (stop != end && is_mark(*stop) && std::none_of(start, stop, is_mark))
        return std::nullopt; // a mantissa, then a mark without digits
    if (error != std::errc{})
        return std::nullopt;
    end_offset = static_cast<std::size_t>(stop - text.data());
    return value;
}

bool same_reading(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

void check_against_from_chars(const std::string& text)
{
    if (text.size() > 200)
        return;
    std::size_t expected_end = 0;
    const std::optional<double> expected = from_chars_reading(text, expected_end);
    // As the loader reads, and through blocks of 7 after as many characters
    // taken in lines.
    for (const std::size_t half : {read_block_size, std::size_t{7}}) {
        const text_reading reading = read_back(number_header + text, half);
        if (!same_reading(reading.limit, expected))
            fail("read a number other than from_chars", text);
        if (reading.limit && reading.stop != static_cast<std::int64_t>(number_header.size() + expected_end))
            fail("stopped elsewhere than from_chars", text);
    }
}

// Padded numbers run to thousands of characters: past the first 64, they
// are read in whole blocks.
std::optional<double> read_text(const std::string& text)
{
    return read_back(number_header + text, 64).limit;
}

// Builds a number from the input: a sign, up to 40 digits with or without a
// point, an exponent of up to 5 digits, and a count of padding zeros that may
// push the digits past the ones the reader keeps.
void check_padding(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return;
    const std::string sign = (data[0] & 1) != 0 ? "-" : (data[0] & 2) != 0 ? "+" : "";
    const long exponent = static_cast<std::int16_t>(data[1] | data[2] << 8);
    const std::size_t padding = (data[3] | data[4] << 8) & 0xfff;
    const std::size_t point = data[5];
    std::string digits;
    for (std::size_t i = 6; i < size && digits.size() < 40; ++i)
        digits += static_cast<char>('0' + data[i] % 10);
    if (digits.empty())
        return;
    const std::string zeros(padding, '0');
    const std::string e = "e" + std::to_string(exponent);

    const std::string whole = sign + digits + e;
    const std::optional<double> value = read_text(whole);
    if (!same_reading(read_text(sign + zeros + digits + e), value))
        fail("leading zeros changed the value", sign + zeros + digits + e);
    const std::string shifted =
        sign + digits + zeros + "e" + std::to_string(exponent - static_cast<long>(padding));
    if (!same_reading(read_text(shifted), value))
        fail("trailing zeros with a matching exponent changed the value", shifted);

    if (point <= digits.size()) {
        const std::string with_point = sign + digits.substr(0, point) + "." + digits.substr(point);
        const std::optional<double> fraction = read_text(with_point + e);
        if (!same_reading(read_text(with_point + zeros + e), fraction))
            fail("trailing zeros after the point changed the value", with_point + zeros + e);
        const std::string leading = sign + zeros + digits.substr(0, point) + "." + digits.substr(point) + e;
        if (!same_reading(read_text(leading), fraction))
            fail("leading zeros changed the value", leading);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_any_text(text);
    check_round_trip(data, size);
    check_against_from_chars(text);
    check_padding(data, size);
    return 0;
}
