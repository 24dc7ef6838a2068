#include "collect/limit_file.hpp"

#include <charconv>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_sign(int c)
{
    return c == '+' || c == '-';
}

// The white space that may stand between the '=' and the number; fixed here
// rather than taken from a locale.
bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void take_char(std::istream& in, std::string& text)
{
    text.push_back(static_cast<char>(in.get()));
}

// Moves the digits at the front of `in` to `text`; yields how many there were.
std::size_t take_digits(std::istream& in, std::string& text)
{
    std::size_t count = 0;
    for (; is_digit(in.peek()); ++count)
        take_char(in, text);
    return count;
}

// Takes the longest prefix of `in` that fits the number grammar; yields ""
// when none does, including a mantissa followed by an exponent mark without
// exponent digits.
std::string scan_number(std::istream& in)
{
    std::string text;
    if (is_sign(in.peek()))
        take_char(in, text);
    std::size_t digits = take_digits(in, text);
    if (in.peek() == '.') {
        take_char(in, text);
        digits += take_digits(in, text);
    }
    if (digits == 0)
        return {};
    if (in.peek() == 'e' || in.peek() == 'E') {
        take_char(in, text);
        if (is_sign(in.peek()))
            take_char(in, text);
        if (take_digits(in, text) == 0)
            return {};
    }
    return text;
}

// Converts text that scan_number accepted, correctly rounded. from_chars
// reports a value beyond the double range, or a non-zero one that rounds to
// 0, as out of range; subnormal values convert normally.
std::optional<double> convert_number(const std::string& text)
{
    const char* first = text.data();
    const char* const last = first + text.size();
    if (*first == '+') // from_chars takes "-" but no "+"
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return value;
}

} // namespace

std::string limit_file_path(int s, int t)
{
    return "./IS" + std::to_string(s) + "_t" + std::to_string(t) + "/limit.txt";
}

std::optional<double> read_limit(std::istream& in)
{
    // ignore() without a count limit searches the stream buffer in blocks,
    // so a long header costs little time and no memory.
    constexpr auto unlimited = std::numeric_limits<std::streamsize>::max();
    in.ignore(unlimited, '\n');
    in.ignore(unlimited, '\n');
    in.ignore(unlimited, '=');
    if (!in.good())
        return std::nullopt; // the text ended before the '='
    while (is_blank(in.peek()))
        in.ignore();
    const std::string text = scan_number(in);
    if (text.empty() || in.bad())
        return std::nullopt;
    return convert_number(text);
}

double load_cell_value(int s, int t, std::ifstream& in)
{
    const std::string path = limit_file_path(s, t);
    in.open(path);
    bool unreadable = !in.is_open();
    std::optional<double> limit;
    if (!unreadable) {
        limit = read_limit(in);
        // A failed read, such as reading a directory where the system lets
        // one be opened, counts as a file that cannot be opened.
        unreadable = in.bad();
        in.close();
    }
    if (unreadable) {
        std::printf("Pliku %snie mozna otworzyc \n", path.c_str());
        return 0.0;
    }
    if (!limit) {
        std::printf("W pliku %s brak liczby \n", path.c_str());
        return 0.0;
    }
    return 2.0 - *limit;
}
