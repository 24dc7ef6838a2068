// libFuzzer target for the limit file reader. For every input it checks that
// reading never crashes and yields no number or a finite one, and that a
// well-formed file built from the input, whose number is the shortest text
// of a finite double, reads back as exactly that double.

#include "collect/limit_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\ninput: %zu bytes\n", what, text.size());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::abort();
}

void check_any_text(const std::string& text)
{
    std::istringstream in(text);
    const std::optional<double> limit = read_limit(in);
    if (limit && !std::isfinite(*limit))
        fail("read a value that is not finite", text);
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
    std::istringstream in(text);
    const std::optional<double> limit = read_limit(in);
    if (!limit || std::memcmp(&*limit, &value, sizeof value) != 0)
        fail("did not read back the double it was given", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check_any_text(std::string(reinterpret_cast<const char*>(data), size));
    check_round_trip(data, size);
    return 0;
}
