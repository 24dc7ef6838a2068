#include "collect/limit_number.hpp"

#include "test_support.hpp"

#include <cfloat>
#include <cstdint>

namespace {

// The decimal digits of 5^n. 5^n x 10^-n is 2^-n exactly, so these give
// exact decimal forms of values with long expansions.
std::string power_of_five(int n)
{
    std::string digits = "1"; // least significant digit first
    for (int i = 0; i < n; ++i) {
        int carry = 0;
        for (char& digit : digits) {
            const int product = (digit - '0') * 5 + carry;
            digit = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        if (carry != 0)
            digits += static_cast<char>('0' + carry);
    }
    return {digits.rbegin(), digits.rend()};
}

// The decimal digits of `digits` x `factor`.
std::string times(const std::string& digits, std::uint64_t factor)
{
    std::string product; // least significant digit first
    std::uint64_t carry = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        carry += static_cast<std::uint64_t>(*digit - '0') * factor;
        product += static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
    for (; carry != 0; carry /= 10)
        product += static_cast<char>('0' + carry % 10);
    return {product.rbegin(), product.rend()};
}

std::string zeros(std::size_t count)
{
    return std::string(count, '0');
}

// The pieces back to back. (g++ 12 warns wrongly about "literal" + string.)
std::string join(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces)
        text += piece;
    return text;
}

// 2.5 x the smallest double, written out exactly as 5^1076 x 10^-1075, 753
// significant digits: halfway between 2 and 3 times the smallest double.
const std::string subnormal_midpoint_digits = power_of_five(1076);
const double smallest = 4.9406564584124654e-324;

struct number_case {
    std::string text;
    std::optional<double> expected;
    std::string rest;      // what follows the number, left unread
    std::size_t split = 0; // where in `text` each way's boundary falls; 0 for its middle
};

// What stands before each number: two header lines and the '='.
constexpr std::string_view header = "a\nb\n=";

// Reads every case every way, after the header, each way's boundary in the
// middle of the number or where the case puts it, and checks the value, sign of zero included, and
// that the reading stopped at the start of `rest`.
void check_numbers(const std::vector<number_case>& cases)
{
    for (const auto& c : cases) {
        const std::size_t split = c.split == 0 ? c.text.size() / 2 : c.split;
        read_every_way(join({header, c.text, c.rest}), header.size() + split,
                       [&](const text_reading& reading, const std::string& how) {
                           SCOPED_TRACE("input: " + testing::PrintToString(shown_text(c.text)) + ", read " +
                                        how);
                           EXPECT_FALSE(reading.failed);
                           if (!expect_reading(reading.limit, c.expected))
                               return;
                           EXPECT_EQ(reading.stop, static_cast<std::int64_t>(header.size() + c.text.size()));
                       });
    }
}

TEST(scan_number, white_space_and_the_end_of_the_number)
{
    check_numbers({
        {" \t\n\v\f\r0.25", 0.25, "\n"},
        {join({std::string(3000, ' '), "\r\n\t7"}), 7.0, ";"},
        {"-3", -3.0, "-2"},
        {"1.5e3", 1500.0, "e"},
        {"2", 2.0, "\r\n"},
        {"12", 12.0, "abc"},
        {".5", 0.5, ".5"},
        {"3", 3.0, ":4"}, // the character after '9'
        {"1.5", 1.5, "d3"},
        {"2", 2.0, "D-1"},
        // A long text after the number is left unread, whatever the buffer holds.
        {"7", 7.0, std::string(2000, 'x')},
        {join({std::string(2000, '\n'), "-0.5"}), -0.5, join({" V", std::string(3000, ' ')})},
    });
}

TEST(scan_number, leading_zeros_only_shift_the_exponent)
{
    check_numbers({
        {join({zeros(5000), "1.5"}), 1.5, " V"},
        {join({"-", zeros(3000), ".25"}), -0.25, ""},
        {join({"0.", zeros(5000), "15e5001"}), 1.5, "\n"},
        {join({"0.", zeros(10000), "1e10001"}), 1.0, ""},
        {join({"1", zeros(10000), "e-10000"}), 1.0, ""},
        {join({"1", zeros(10000), ".", zeros(10000), "e-10000"}), 1.0, ""},
        {join({zeros(2000), ".", zeros(2000)}), 0.0, "x"},
        {join({"-", zeros(2000), "e-5"}), -0.0, ""},
        // Zeros after the point alone are digits too.
        {".0", 0.0, ""},
        {"-.00", -0.0, "\n"},
    });
}

TEST(scan_number, long_numbers_are_correctly_rounded)
{
    check_numbers({
        // Halfway between 1 and the next double: a tie, which rounds to even.
        {"1.00000000000000011102230246251565404236316680908203125", 1.0, ""},
        {join({"1.00000000000000011102230246251565404236316680908203125", zeros(10000), "1"}),
         1.0000000000000002, ""},
        // A tie of 753 digits, and the same tie with a 1 far past the
        // digits that are kept: it rounds up.
        {join({subnormal_midpoint_digits, "e-1075"}), 2 * smallest, ""},
        {join({subnormal_midpoint_digits, zeros(10000), "1e-11076"}), 3 * smallest, ""},
        {join({"0.", zeros(322), subnormal_midpoint_digits, zeros(10000), "1"}), 3 * smallest, ""},
        // Just below the tie.
        {join({subnormal_midpoint_digits.substr(0, subnormal_midpoint_digits.size() - 1), "4",
               std::string(9000, '9'), "e-10075"}),
         2 * smallest, ""},
        // The hardest tie: (2^54 - 1) x 2^-1075 written out, 768 significant
        // digits, every one of which counts. It rounds to even, 2^-1021.
        {join({times(power_of_five(1075), (std::uint64_t{1} << 54) - 1), "e-1075"}), 0x1p-1021, ""},
        // A third, to 20,000 digits.
        {join({"0.", std::string(20000, '3')}), 1.0 / 3.0, ""},
    });
}

// A digit past those kept that is not 0 decides a tie, however the text
// comes in: here it is the last of a piece, and only zeros follow in the
// next, which must not make the reader forget it.
TEST(scan_number, a_deciding_digit_at_the_end_of_a_piece)
{
    const std::string tie_above_one = "1.00000000000000011102230246251565404236316680908203125";
    const std::string above_one = join({tie_above_one, zeros(800), "1"});
    const std::string above_midpoint = join({subnormal_midpoint_digits, zeros(100), "1"});
    check_numbers({
        {join({above_one, zeros(3000)}), 1.0000000000000002, "\n", above_one.size()},
        {join({above_midpoint, zeros(3000), "e-4176"}), 3 * smallest, "", above_midpoint.size()},
    });
}

TEST(scan_number, exponents_of_any_length)
{
    const std::string thirty_digits = "123456789012345678901234567890";
    check_numbers({
        {"0e" + thirty_digits, 0.0, ""},
        {"-0.000e-" + thirty_digits, -0.0, ""},
        {"1e" + thirty_digits, std::nullopt, ""},
        {"1e-" + thirty_digits, std::nullopt, ""},
        {"1e18446744073709551617", std::nullopt, ""}, // 2^64 + 1, which would wrap round to 1
        {join({"1e", zeros(30), "1"}), 10.0, ""},
        {join({"1e-", zeros(1000), "2"}), 0.01, ""},
        {join({"1e", zeros(100000), "2"}), 100.0, ""},
        // 18 digits after the zeros are counted, and more only saturate.
        {join({"1e-", zeros(3), "100000000000000000"}), std::nullopt, ""},
        {join({"1e", zeros(3), "1000000000000000000"}), std::nullopt, ""},
        {join({"0e", zeros(3), "9999999999999999999999"}), 0.0, ""},
        // Digits before the point and the exponent cancel out.
        {join({"1", zeros(400), "e-400"}), 1.0, ""},
        {join({"0.", zeros(400), "1e401"}), 1.0, ""},
        // The edges of the range.
        {"17976931348623157" + zeros(292), DBL_MAX, ""},
        {"0.17976931348623157e309", DBL_MAX, ""},
        {"0.2e309", std::nullopt, ""},
        {"0.1e310", std::nullopt, ""},
        {"0.3e-323", smallest, ""},
        {"0.2e-323", std::nullopt, ""},
        {"9.9e-325", std::nullopt, ""},
    });
}

TEST(scan_number, white_space_is_the_blank_and_tab_to_carriage_return)
{
    // The edges of the run \t \n \v \f \r (0x09 to 0x0D), and the bytes just
    // outside it, which end the text before any number.
    check_numbers({
        {"\t1", 1.0, ""},
        {"\r1", 1.0, ""},
        {join({"\x08", "1"}), std::nullopt, ""},
        {join({"\x0e", "1"}), std::nullopt, ""},
        {join({"\x1f", "1"}), std::nullopt, ""},
        {join({"\xa0", "1"}), std::nullopt, ""},
    });
}

TEST(scan_number, one_exponent_mark_only)
{
    check_numbers({
        {"1eE5", std::nullopt, ""},
        {"1Ee5", std::nullopt, ""},
        {"1ee5", std::nullopt, ""},
    });
}

TEST(scan_number, one_sign_only)
{
    check_numbers({
        {"+-1", std::nullopt, ""},
        {"-+1", std::nullopt, ""},
        {"1e+-1", std::nullopt, ""},
        {"1e-+1", std::nullopt, ""},
    });
}

} // namespace
