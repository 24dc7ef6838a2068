#include "collect/limit_file.hpp"

#include "test_support.hpp"

#include <cerrno>
#include <cfloat>
#include <cstring>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The file text of a limit file whose third line is `line`.
std::string third_line(const std::string& line)
{
    return "header one\nheader two\n" + line;
}

struct read_case {
    std::string text;
    std::optional<double> expected;
};

// Reads every case every way, each way's boundary right after the last '='
// of the text, or in its middle where it has none.
void check_reads(const std::vector<read_case>& cases)
{
    for (const auto& c : cases) {
        const std::size_t equals = c.text.rfind('=');
        const std::size_t split = equals == std::string::npos ? c.text.size() / 2 : equals + 1;
        read_every_way(c.text, split, [&](const text_reading& reading, const std::string& how) {
            SCOPED_TRACE("input: " + testing::PrintToString(shown_text(c.text)) + ", read " + how);
            EXPECT_FALSE(reading.failed);
            expect_reading(reading.limit, c.expected);
        });
    }
}

TEST(read_limit, valid_forms)
{
    check_reads({
        {third_line("limit = 0.25\n"), 0.25},
        {third_line("limit = 3\n"), 3.0},
        {third_line("limit = .5\n"), 0.5},
        {third_line("limit = 5.\n"), 5.0},
        {third_line("limit = +2\n"), 2.0},
        {third_line("limit = -2.5\n"), -2.5},
        {third_line("limit = +.5\n"), 0.5},
        {third_line("limit = -0\n"), -0.0},
        {third_line("limit = 007\n"), 7.0},
        {third_line("limit = 1e-3\n"), 1e-3},
        {third_line("limit = 1E+2\n"), 100.0},
        {third_line("limit = 2.5e-0\n"), 2.5},
        {third_line("limit = 0.1\n"), 0.1},
        {third_line("limit = 1.7976931348623157e308\n"), DBL_MAX},
        {third_line("limit = -1.7976931348623157e308\n"), -DBL_MAX},
        {third_line("limit = 2.2250738585072014e-308\n"), DBL_MIN},
        {third_line("limit = 0e-999\n"), 0.0},
        {third_line("limit = 0e999999999999999999999\n"), 0.0},
        // Halfway between two doubles and just above it: correctly rounded.
        {third_line("limit = 9007199254740993\n"), 9007199254740992.0},
        {third_line("limit = 9007199254740993.0000000000000000000000001\n"), 9007199254740994.0},
        {third_line("limit = " + std::string(400, '0') + "1.5\n"), 1.5},
    });
}

TEST(read_limit, subnormal_values_are_numbers)
{
    check_reads({
        {third_line("limit = 1e-310\n"), 1e-310},
        {third_line("limit = 4.9406564584124654e-324\n"), 4.9406564584124654e-324},
        {third_line("limit = -1e-320\n"), -1e-320},
    });
}

TEST(read_limit, the_number_stops_at_the_first_character_that_does_not_fit)
{
    check_reads({
        {third_line("limit = 0.5 V\n"), 0.5},
        {third_line("limit = 0,5\n"), 0.0},
        {third_line("limit = 1.2.3\n"), 1.2},
        {third_line("limit = 12abc\n"), 12.0},
        {third_line("limit = 0x10\n"), 0.0},
        {third_line("limit = 1e5x\n"), 1e5},
        {third_line("limit = 1e+5+3\n"), 1e5},
        {third_line("limit = 4-2\n"), 4.0},
        {third_line("limit = 3=4\n"), 3.0},
        // Fortran's exponent marks are none here.
        {third_line("limit = 1.5d3\n"), 1.5},
        {third_line("limit = 1.5D3\n"), 1.5},
        {third_line("limit = 0.25\r\n"), 0.25},
    });
}

TEST(read_limit, no_number)
{
    check_reads({
        {third_line("limit = \n"), std::nullopt},
        {third_line("limit ="), std::nullopt},
        {third_line("limit = .\n"), std::nullopt},
        {third_line("limit = +\n"), std::nullopt},
        {third_line("limit = -.e5\n"), std::nullopt},
        {third_line("limit = + 1\n"), std::nullopt},
        {third_line("limit = --1\n"), std::nullopt},
        {third_line("limit = e5\n"), std::nullopt},
        {third_line("limit = 0.25e\n"), std::nullopt},
        {third_line("limit = 0.25eV\n"), std::nullopt},
        {third_line("limit = 1e+\n"), std::nullopt},
        {third_line("limit = 1e-x\n"), std::nullopt},
        {third_line("limit = 1E"), std::nullopt},
        {third_line("limit = inf\n"), std::nullopt},
        {third_line("limit = -infinity\n"), std::nullopt},
        {third_line("limit = nan\n"), std::nullopt},
        {third_line("limit = NaN\n"), std::nullopt},
        {third_line("limit = ,5\n"), std::nullopt},
        {third_line("limit = abc\n"), std::nullopt},
        {third_line(std::string("limit = \0"
                                "1\n",
                                11)),
         std::nullopt},
    });
}

TEST(read_limit, out_of_range)
{
    check_reads({
        {third_line("limit = 1e309\n"), std::nullopt},
        {third_line("limit = -1e309\n"), std::nullopt},
        {third_line("limit = 1.8e308\n"), std::nullopt},
        {third_line("limit = 1e-400\n"), std::nullopt},
        {third_line("limit = -2e-324\n"), std::nullopt},
        {third_line("limit = 1e999999999999999999999\n"), std::nullopt},
    });
}

TEST(read_limit, file_layout)
{
    check_reads({
        // The '=' may touch both neighbours.
        {"a\nb\nx=1\n", 1.0},
        // An '=' in line 1 or 2 does not count.
        {"a = 7\nb = 8\nlimit = 0.25\n", 0.25},
        {"=\n=\n=4\n", 4.0},
        // Only the first '=' from line 3 on counts.
        {"a\nb\nx = 1 = 2\n", 1.0},
        // Text before the '=' may run over several lines.
        {"a\nb\nthe limit\nof this\nrun is = 6\n", 6.0},
        // Line ends are white space before the number too.
        {"a\nb\nlimit =\n\n  0.75\n", 0.75},
        {"a\nb\nlimit =\t\v\f\r 7\n", 7.0},
        // CR LF line ends, read in text mode where CR LF is no line end.
        {"a\r\nb\r\nlimit = 0.25\r\n", 0.25},
        // The file ends right after the number.
        {"a\nb\nlimit = 0.25", 0.25},
        // Empty header lines.
        {"\n\n=9\n", 9.0},
        // '\0's in the text, in lines that end and in one the file ends.
        {std::string("a\0\nb\0\nx\0= 1.5", 13), 1.5},
        {std::string("a\0\nb\0\nx\0=\0", 11), std::nullopt},
        // Long header lines and a long run of text before the '='.
        {std::string(100000, 'h') + "\n" + std::string(100000, 'h') + "\n" + std::string(300000, 'x') +
             "=1.5",
         1.5},
    });
}

TEST(read_limit, layouts_without_a_number)
{
    check_reads({
        {"", std::nullopt},
        {"a", std::nullopt},
        {"a\n", std::nullopt},
        {"a\nb", std::nullopt},
        {"a\nb\n", std::nullopt},
        {"a = 1\nb = 2\n", std::nullopt},
        {"a = 1\nb = 2\nno equals sign\n", std::nullopt},
        {"a\nb\nlimit = \nnext = 3\n", std::nullopt},
        // A lone CR is no line end: this is one line.
        {"a\rb\rlimit = 1\r", std::nullopt},
    });
}

// A text that ends two characters short of a piece's room, where the room
// is the whole block: what fgets took ends with its '\0' at the block's last
// character but one, and the reader must look at nothing past the block,
// which a sanitized build reports. With blocks this small, the first piece's
// room is the whole block.
TEST(read_limit, text_that_ends_two_characters_short_of_the_room)
{
    for (const std::size_t half : {std::size_t{7}, std::size_t{64}}) {
        SCOPED_TRACE("blocks of " + std::to_string(half));
        const std::string text(half - 2, 'x');
        std::FILE* const in = std::tmpfile();
        ASSERT_NE(in, nullptr) << std::strerror(errno);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), in), text.size());
        std::rewind(in);
        const text_reading reading = read_limit_through(in, half);
        EXPECT_FALSE(reading.failed);
        EXPECT_FALSE(reading.limit.has_value());
        EXPECT_EQ(reading.stop, static_cast<std::int64_t>(text.size()));
    }
}

TEST(limit_file_path, composes_the_pair_directory)
{
    const std::vector<std::tuple<int, int, std::string>> cases = {
        {2, 5, "./IS2_t5/limit.txt"},
        {3, 10, "./IS3_t10/limit.txt"},
        {10, 100, "./IS10_t100/limit.txt"},
        {13, 500, "./IS13_t500/limit.txt"},
        // The room fits any two ints.
        {-2147483647 - 1, -2147483647 - 1, "./IS-2147483648_t-2147483648/limit.txt"},
    };
    for (const auto& [s, t, expected] : cases) {
        limit_path path;
        EXPECT_EQ(limit_file_path(s, t, path), expected) << "s = " << s << ", t = " << t;
    }
}

// The values that cells got from their files, nothing where a file gave none.
using cell_values = std::vector<std::optional<double>>;

class load_cell_value_test : public in_temp_folder {
  protected:
    // Loads the cells of (2, t) for each t in turn, as the sweep does, and
    // yields their values and the console output.
    std::pair<cell_values, std::string> load(const std::vector<int>& ts)
    {
        cell_values values;
        testing::internal::CaptureStdout();
        for (const int t : ts)
            values.push_back(load_cell_value(2, t));
        return {values, testing::internal::GetCapturedStdout()};
    }
};

TEST_F(load_cell_value_test, yields_two_minus_the_limit)
{
    write_grid_file(2, 5, "a\nb\nlimit = 0.25\n");
    write_grid_file(2, 10, "a\nb\nlimit = 2\n");
    write_grid_file(2, 15, "a\nb\nlimit = 2.5\n");
    write_grid_file(2, 20, "a\r\nb\r\nlimit = 1e-3\r\n");
    const auto [values, output] = load({5, 10, 15, 20});
    EXPECT_EQ(values, (cell_values{1.75, 0.0, -0.5, 1.999}));
    EXPECT_EQ(output, "");
}

TEST_F(load_cell_value_test, missing_file)
{
    const auto [values, output] = load({5});
    EXPECT_EQ(values, cell_values{std::nullopt});
    EXPECT_EQ(output, "Pliku ./IS2_t5/limit.txtnie mozna otworzyc \n");
}

TEST_F(load_cell_value_test, limit_file_that_is_a_directory)
{
    std::filesystem::create_directories("IS2_t5/limit.txt");
    const auto [values, output] = load({5});
    EXPECT_EQ(values, cell_values{std::nullopt});
    EXPECT_EQ(output, "Pliku ./IS2_t5/limit.txtnie mozna otworzyc \n");
}

TEST_F(load_cell_value_test, file_without_a_number)
{
    write_grid_file(2, 5, "a\nb\nlimit = 0.25e\n");
    const auto [values, output] = load({5});
    EXPECT_EQ(values, cell_values{std::nullopt});
    EXPECT_EQ(output, "W pliku ./IS2_t5/limit.txt brak liczby \n");
}

// A 32-bit system opens a file past 2 GiB only through its large-file
// interface. The file is sparse: only its start is stored.
TEST_F(load_cell_value_test, file_past_2_gib)
{
    write_grid_file(2, 5, "a\nb\nlimit = 0.25\n");
    std::filesystem::resize_file(grid_file(2, 5), std::uintmax_t{3} << 30);
    const auto [values, output] = load({5});
    EXPECT_EQ(values, cell_values{1.75});
    EXPECT_EQ(output, "");
}

TEST_F(load_cell_value_test, every_byte_reads_the_same_on_every_platform)
{
    // A Ctrl-Z ends a file read in text mode on Windows; CR stays white space
    // or the end of the number.
    write_grid_file(2, 5, "a\nb\n\x1alimit = 0.5");
    write_grid_file(2, 10, "a\x1a\nb\x1a\nlimit = 0.5\x1a\n");
    write_grid_file(2, 15, "a\r\nb\r\nlimit =\r\n\r\n0.5\r\n");
    write_grid_file(2, 20, "a\r\nb\r\nlimit = 0.5\r");
    const auto [values, output] = load({5, 10, 15, 20});
    EXPECT_EQ(values, (cell_values{1.5, 1.5, 1.5, 1.5}));
    EXPECT_EQ(output, "");
}

TEST_F(load_cell_value_test, each_file_starts_from_a_fresh_state)
{
    write_grid_file(2, 5, "a\nb\nlimit = 0.5");               // ends at the number
    std::filesystem::create_directories("IS2_t15/limit.txt"); // a failed read
    write_grid_file(2, 20, "a\nb\n");                         // ends before the '='
    write_grid_file(2, 25, "a\nb\nlimit = 1.5\n");
    write_grid_file(2, 30, "a\nb\nlimit = 0.25\n");
    const auto [values, output] = load({5, 10, 15, 20, 25, 30});
    EXPECT_EQ(values, (cell_values{1.5, std::nullopt, std::nullopt, std::nullopt, 0.5, 1.75}));
    EXPECT_EQ(output, "Pliku ./IS2_t10/limit.txtnie mozna otworzyc \n"
                      "Pliku ./IS2_t15/limit.txtnie mozna otworzyc \n"
                      "W pliku ./IS2_t20/limit.txt brak liczby \n");
}

#ifndef _WIN32
// A limit file that is a named pipe, whose writer sends the text and then
// keeps the pipe open: the reader must take what the pipe holds and ask for
// no more, or it would wait on the pipe for as long as the writer lives.
TEST_F(load_cell_value_test, pipe_whose_writer_keeps_it_open)
{
    std::filesystem::create_directory("IS2_t5");
    ASSERT_EQ(mkfifo("IS2_t5/limit.txt", 0600), 0) << std::strerror(errno);
    int reading_done[2];
    ASSERT_EQ(pipe(reading_done), 0) << std::strerror(errno);
    const pid_t writer = fork();
    if (writer == 0) {
        // Holds the pipe open until the reading is done, or for a minute at
        // most, should the reader wait for more; exits with 1 in that case.
        close(reading_done[1]);
        const int limit_file = open("IS2_t5/limit.txt", O_WRONLY);
        const std::string text = "a\nb\nlimit = 0.25\n";
        if (limit_file < 0 ||
            write(limit_file, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            _exit(2);
        pollfd done{reading_done[0], POLLIN, 0};
        const int ready = poll(&done, 1, 60000);
        close(limit_file);
        _exit(ready == 1 ? 0 : 1);
    }
    close(reading_done[0]);
    const auto [values, output] = load({5});
    close(reading_done[1]);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(values, cell_values{1.75});
    EXPECT_EQ(output, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reader waited until the writer closed the pipe (status " << status << ")";
}
#endif

#ifndef _WIN32
// A limit file that is a pipe whose read fails after the first blocks: the
// writer sends a header of three blocks and keeps the pipe open; then a
// signal, caught without restarting the read, interrupts the reader waiting
// for more. (Windows would fail a read of a range that another handle has
// locked, but wine lets it be read.)
TEST_F(load_cell_value_test, read_that_fails_after_the_first_blocks)
{
    std::filesystem::create_directory("IS2_t5");
    ASSERT_EQ(mkfifo("IS2_t5/limit.txt", 0600), 0) << std::strerror(errno);
    struct sigaction interrupting = {};
    interrupting.sa_handler = [](int) {};
    sigemptyset(&interrupting.sa_mask);
    interrupting.sa_flags = 0; // no SA_RESTART: the read fails with EINTR
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGUSR1, &interrupting, &previous), 0);
    int reading_done[2];
    ASSERT_EQ(pipe(reading_done), 0) << std::strerror(errno);
    const pid_t reader = getpid();
    const pid_t writer = fork();
    if (writer == 0) {
        close(reading_done[1]);
        const int limit_file = open("IS2_t5/limit.txt", O_WRONLY);
        const std::string text = "a\nb\n" + std::string(3 * read_block_size, 'x');
        if (limit_file < 0 || !write_whole(limit_file, text))
            _exit(2);
        // Interrupts the reader every 20 ms until the reading is done, for a
        // minute at most.
        pollfd done{reading_done[0], POLLIN, 0};
        for (int i = 0; i < 3000 && poll(&done, 1, 20) == 0; ++i)
            kill(reader, SIGUSR1);
        _exit(0);
    }
    close(reading_done[0]);
    const auto [values, output] = load({5});
    close(reading_done[1]);
    int status = 0;
    waitpid(writer, &status, 0);
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(values, cell_values{std::nullopt});
    EXPECT_EQ(output, "Pliku ./IS2_t5/limit.txtnie mozna otworzyc \n");
}
#endif

} // namespace
