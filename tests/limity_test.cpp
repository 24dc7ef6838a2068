// End-to-end: the limity under test run in fresh folders, its console output
// and limity.dat compared whole against expectations written out here.

#include "sweep.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <regex>
#include <sstream>

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

using limity_run = in_temp_folder;

TEST_F(limity_run, full_grid_with_missing_and_malformed_files)
{
    const expected_run expected = write_full_grid();
    const program_run run = run_limity();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, in_text_mode(expected.output));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
}

// A folder that holds no sweep (limity started in the wrong one): every cell
// named, the table of zeros written all the same, and no success reported.
TEST_F(limity_run, empty_folder)
{
    const program_run run = run_limity();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, in_text_mode(all_missing()));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

// A run reports success only where some limit file gave a value: one value
// is a sweep, even a value of 0, and even in the last cell; files that all
// hold no number are none.
TEST_F(limity_run, a_run_that_gathered_no_value_reports_no_success)
{
    struct gathered_case {
        const char* what;
        special_cells cells; // the cells that are not missing
        int status;
    };
    const auto one = [](int s, int t, const char* file, const char* field) {
        return special_cells{{{s, t}, {file, field}}};
    };
    special_cells without_a_number;
    for (int s = 2; s <= 13; ++s)
        for (int t = 5; t <= 500; t += 5)
            without_a_number[{s, t}] = {"a\nb\nno limit here\n", "0", true};
    const std::vector<gathered_case> cases = {
        {"every file without a number", without_a_number, 1},
        {"one limit of 2, its cell 0, among missing files", one(2, 5, "a\nb\nlimit = 2\n", "0"), 0},
        {"one value, in the last cell", one(13, 500, "a\nb\nlimit = 0.25\n", "1.75"), 0},
    };
    for (const gathered_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        special_cells cells = c.cells;
        for (int s = 2; s <= 13; ++s)
            for (int t = 5; t <= 500; t += 5)
                cells.try_emplace({s, t}, special_cell{std::nullopt, "0"});
        const expected_run expected = write_full_grid(cells);
        const program_run run = run_limity();
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, in_text_mode(expected.output));
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
    }
}

TEST_F(limity_run, pair_directories_outside_the_grid_are_ignored)
{
    for (const auto& [s, t] : {std::pair{14, 5}, {1, 5}, {2, 7}, {2, 0}, {2, 505}, {13, 501}})
        write_grid_file(s, t, "a\nb\nlimit = 0.25\n");
    write_bytes("IS02_t05/limit.txt", "a\nb\nlimit = 0.25\n");
    const program_run run = run_limity();
    EXPECT_EQ(run.status, 1) << "none of the grid's files is there";
    EXPECT_EQ(run.output, in_text_mode(all_missing()));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(limity_run, arguments_change_nothing)
{
    const expected_run expected = write_full_grid();
    const program_run run = run_program(program_under_test(), {"--help", "-o", "other.dat", "IS3_t5", "/?"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, in_text_mode(expected.output));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
    EXPECT_FALSE(fs::exists("other.dat"));
}

TEST_F(limity_run, older_longer_table_is_replaced)
{
    write_bytes("limity.dat", std::string(100000, '9'));
    const program_run run = run_limity();
    EXPECT_EQ(run.status, 1) << "the folder holds no sweep";
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(limity_run, table_that_cannot_be_created)
{
    // A directory of that name blocks root too.
    fs::create_directory("limity.dat");
    const program_run run = run_limity();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, in_text_mode(all_missing() + "Pliku limity.dat nie mozna otworzyc \n"));
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::is_directory("limity.dat"));
    EXPECT_TRUE(fs::is_empty("limity.dat"));
}

// A fault in the limit file of (2, 5), which each test makes; (2, 10) holds
// the limit 0.25 and every other file is missing.
class limit_file_fault : public in_temp_folder {
  protected:
    void SetUp() override
    {
        in_temp_folder::SetUp();
        write_grid_file(2, 10, "a\nb\nlimit = 0.25\n");
    }

    // The messages of the files after (2, 5) and (2, 10), all missing.
    static std::string later_messages()
    {
        return all_missing().substr(cannot_open(2, 5).size() + cannot_open(2, 10).size());
    }

    // The table: 1.75 for (2, 10), 0 everywhere else.
    static std::string table()
    {
        std::string zeros = zero_table();
        return zeros.replace(zeros.find('\n') + 1, 1, "1.75");
    }

    // Runs limity on the grid, whose file of (2, 5) the test has made, and
    // expects `message` of that file, the messages of the missing ones after
    // it, and the table.
    static void expect_the_fault_alone(const std::string& message)
    {
        const program_run run = run_limity();
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, in_text_mode(message + later_messages()));
        EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(table()));
    }
};

TEST_F(limit_file_fault, files_that_cannot_be_opened)
{
    struct unopenable_case {
        const char* what;
        void (*make)(); // makes the limit file of (2, 5)
    };
    const unopenable_case cases[] = {
        {"a directory", [] { fs::create_directories("IS2_t5/limit.txt"); }},
#ifndef _WIN32
        {"a link to itself",
         [] {
             fs::create_directory("IS2_t5");
             fs::create_symlink("limit.txt", "IS2_t5/limit.txt");
         }},
#endif
    };
    for (const unopenable_case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("IS2_t5");
        c.make();
        expect_the_fault_alone(cannot_open(2, 5));
    }
}

#ifdef __linux__
TEST_F(limit_file_fault, a_file_that_opens_but_fails_to_read)
{
    // Reading the start of a process's memory fails with EIO.
    if (!fs::exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc is mounted here, whose memory files fail to read";
    fs::create_directory("IS2_t5");
    fs::create_symlink("/proc/self/mem", "IS2_t5/limit.txt");
    expect_the_fault_alone(cannot_open(2, 5));
}
#endif

// Files that end inside their number, or before it: the text runs out where
// the reader still wants a character, which it must not take for one.
TEST_F(limit_file_fault, files_that_end_before_their_number_does)
{
    const char* const texts[] = {
        "a\nb\nlimit = 1.5e",  // in its exponent
        "a\nb\nlimit = 1.5E-", // after the exponent's sign
        "a\nb\nlimit = -",     // after the sign
        "a\nb\nlimit =",       // after the equals sign
    };
    for (const char* const text : texts) {
        SCOPED_TRACE(text);
        write_grid_file(2, 5, text);
        expect_the_fault_alone(no_number(2, 5));
    }
}

#ifdef __linux__
// A limit file that is a named pipe whose writer keeps it open: limity reads
// up to the end of the line that holds the number, however far that lies,
// and asks the pipe for nothing more, which would wait for the writer for
// ever.
TEST_F(limity_run, limit_file_that_is_a_pipe_whose_writer_stays_open)
{
    const std::string long_line(70 * 1024, '#'); // past the first 64 KiB
    struct pipe_case {
        const char* what;
        std::vector<std::string> writes;
        const char* field;
    };
    const pipe_case cases[] = {
        {"more than 64 KiB before the =", {"IS 2\nt 5\n" + long_line + "\nlimit = 0.25\n"}, "1.75"},
        {"more than 64 KiB before the =, then an exponent",
         {"IS 2\nt 5\n" + long_line + "\nlimit = 2.5e-1\n"},
         "1.75"},
        {"a number in two writes", {"IS 2\nt 5\nlimit = 12", "34\n"}, "-1232"},
        // The line's first piece fills the first room of 256 characters; the
        // exponent's sign and digit must come as the rest of the line, not
        // as a block, which would wait on the writer.
        {"a piece that ends right after the exponent's e, text after it",
         {"IS 2\nt 5\nlimit =" + std::string(256 - 7 - 4, ' ') + "2.5e-1 V\n"},
         "1.75"},
        {"a number in two writes, past the first 64 KiB",
         {"IS 2\nt 5\n" + long_line + "\nlimit = 12", "34\n"},
         "-1232"},
    };
    for (const pipe_case& c : cases) {
        SCOPED_TRACE(c.what);
        const expected_run expected = write_full_grid({{{2, 5}, {"", c.field}}});
        fs::remove(grid_file(2, 5));
        const program_run run = run_limity_with_pipe_writer(2, 5, c.writes);
        EXPECT_EQ(run.status, 0) << "124 is the timeout's: limity waited on the pipe";
        EXPECT_EQ(run.output, in_text_mode(expected.output));
        EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
        fs::remove(grid_file(2, 5));
    }
}

// A table that is a named pipe no one reads: its open waits for a reader.
// The first signal is held back, as the table is to be written; the second
// ends the run, and the pipe is left as it was.
TEST_F(limity_run, a_second_signal_ends_a_table_open_that_waits)
{
    if (program_is_for_windows())
        GTEST_SKIP() << "no file on Windows is a named pipe, nor is there a signal to send limity.exe";
    write_full_grid();
    ASSERT_EQ(mkfifo("limity.dat", 0600), 0) << std::strerror(errno);
    const std::string runner = program_runner();
    const std::string limity =
        (runner.empty() ? "" : '"' + runner + "\" ") + '"' + program_under_test() + '"';
    // The messages go out right before the table is opened; a second later
    // limity waits in the open. It has a minute to end. In a session of its
    // own, so that the signals reach limity whatever runs it (a runner, a
    // script) and nothing of the run is left behind.
    const std::string command =
        "setsid " + limity +
        " > output 2> errors & pid=$!; "
        "i=0; while [ ! -s output ] && kill -0 $pid 2>/dev/null && [ $i -lt 600 ]; do "
        "sleep 0.1; i=$((i+1)); done; "
        "sleep 1; kill -TERM -$pid; sleep 1; kill -TERM -$pid; "
        "i=0; while kill -0 -$pid 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; "
        "kill -KILL -$pid 2>/dev/null; wait $pid";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << "137 is that of a limity still waiting after a minute";
    EXPECT_EQ(fs::status("limity.dat").type(), fs::file_type::fifo);
}

// Whether each system call limity makes is one of the calls that strace
// sees, and no other call on its files is: so where it runs directly, and
// through qemu's user-mode emulator, which makes each of the program's calls
// as it is. Wine makes calls of its own for a Windows program's.
bool runner_makes_limitys_calls()
{
    const std::string runner = program_runner();
    return runner.empty() || fs::path(runner).filename().string().starts_with("qemu-");
}

// The sizes of the writes to the descriptor that an strace trace shows, in
// their order.
std::vector<std::size_t> write_sizes(const std::string& trace, const std::string& descriptor)
{
    std::vector<std::size_t> sizes;
    const std::string call = " write(" + descriptor + ", ";
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::size_t size = 0;
        if (const auto at = line.find(call);
            at != std::string::npos &&
            std::sscanf(line.c_str() + at + call.size(), "\"\"..., %zu)", &size) == 1)
            sizes.push_back(size);
    }
    return sizes;
}

// Skips the test where strace cannot run limity; with `counted`, also where
// limity runs through a runner whose system calls are not limity's own.
#define SKIP_WITHOUT_STRACE(counted)                                                                         \
    if (const std::string why_not = why_no_strace(); !why_not.empty())                                       \
        GTEST_SKIP() << why_not;                                                                             \
    if ((counted) && !runner_makes_limitys_calls())                                                          \
    GTEST_SKIP() << "it counts system calls, and limity runs through " << program_runner()                   \
                 << ", whose calls are not all limity's"

// A read that fails anywhere in a limit file, made to fail by strace: the
// file counts as one that cannot be opened, whatever was read before.
TEST_F(limit_file_fault, a_read_that_fails)
{
    SKIP_WITHOUT_STRACE(false);
    struct read_case {
        const char* what;
        std::string text;
    };
    const read_case cases[] = {
        {"right after a number at the end of the file", "a\nb\nlimit = 0.25"},
        {"past the first 64 KiB", "a\nb\n" + std::string(100 * 1024, '#') + "\nlimit = 0.25\n"},
        // The first read ends right after "0.2": the number's first
        // characters came in, and the read of the rest fails.
        {"after the first characters of a number that runs past the first 64 KiB",
         "a\nb\n" + std::string(64 * 1024 - 4 - 1 - 11, '#') + "\nlimit = 0.25\n"},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.what);
        write_grid_file(2, 5, c.text);
        std::string trace;
        const program_run run =
            run_limity_traced("-e trace=read -e inject=read:error=EIO:when=2+", trace, grid_file(2, 5));
        EXPECT_NE(trace.find("(INJECTED)"), std::string::npos) << "no read failed:\n" << trace;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, cannot_open(2, 5) + later_messages());
        EXPECT_EQ(read_bytes("limity.dat"), table());
    }
}

// A limit file that fits in 64 KiB is read with a single read, and nothing
// else is asked of it: one whose text comes in lines of any length, one of
// some dozens of short lines, and one of many lines that fills the 64 KiB.
// One of many lines that ends short of them takes one more read, which
// finds its end, after the question whether it can be read in blocks (an
// lseek); and the end of a file, once found, is not asked for again.
TEST_F(limity_run, limit_file_of_up_to_64_kib_is_read_at_once)
{
    SKIP_WITHOUT_STRACE(true);
    // A text of `size` characters: two header lines, lines of `line`
    // characters (0: one line), and the number's, which `number` ends.
    const auto limit_file = [](std::size_t size, std::size_t line, const std::string& number_end = "\n") {
        std::string text = "IS 2\nt 5\n";
        const std::string number = "limit = 0.25" + number_end;
        std::size_t room = size - text.size() - number.size();
        const std::size_t length = line == 0 ? room : line;
        for (; room >= length; room -= length)
            text += std::string(length - 1, '#') + '\n';
        if (room > 0)
            text += std::string(room - 1, '#') + '\n';
        return text + number;
    };
    struct size_case {
        const char* what;
        std::string text;
        std::size_t reads;
        std::size_t seeks;
    };
    const size_case cases[] = {
        {"60 KiB in one line", limit_file(60 * 1024, 0), 1, 0},
        {"64 KiB in one line", limit_file(64 * 1024, 0), 1, 0},
        {"64 KiB in lines of 80", limit_file(64 * 1024, 80), 1, 1},
        // The first 64 KiB, the rest, and the end of the file.
        {"64 KiB and a line of 80 more", limit_file(64 * 1024 + 80, 80), 3, 1},
        {"16 KiB in lines of 80", limit_file(16 * 1024, 80), 2, 1},
        {"a few lines", limit_file(1000, 80), 1, 0},
        {"1 KB in lines of 40", limit_file(1000, 40), 1, 0},
        // The first 64 KiB, the question, then the read that finds the
        // end, which the number reaches.
        {"64 KiB in one line, the number at its very end", limit_file(64 * 1024, 0, "5"), 2, 1},
        {"64 KiB in lines of 80, the number at its very end", limit_file(64 * 1024, 80, "5"), 2, 1},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool at_end = c.text.back() == '5';
        const expected_run expected = write_full_grid({{{2, 5}, {c.text, at_end ? "1.745" : "1.75"}}});
        std::string trace;
        // A 32-bit program seeks with _llseek.
        const program_run run = run_limity_traced("-e trace=read,/lseek$", trace, grid_file(2, 5));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(read_bytes("limity.dat"), expected.table);
        const auto calls = [&trace](const std::string& call) {
            std::size_t count = 0;
            for (std::size_t at = trace.find(' ' + call + '('); at != std::string::npos;
                 at = trace.find(' ' + call + '(', at + 1))
                ++count;
            return count;
        };
        EXPECT_EQ(calls("read"), c.reads) << trace;
        EXPECT_EQ(calls("lseek") + calls("_llseek"), c.seeks) << trace;
    }
}

// The messages go out in blocks of 4 KiB, whatever standard output is; the
// table in one write, from a block of its own, whatever its size.
TEST_F(limity_run, messages_are_written_in_blocks_of_4_kib)
{
    SKIP_WITHOUT_STRACE(true);
    std::string trace;
    const program_run run = run_limity_traced("-e trace=write", trace);
    EXPECT_EQ(run.status, 1) << "the folder holds no sweep";
    EXPECT_EQ(run.output, all_missing());
    EXPECT_EQ(read_bytes("limity.dat"), zero_table());
    const std::vector<std::size_t> blocks = write_sizes(trace, "1");
    // Whole blocks, then what is left.
    const std::size_t total = all_missing().size();
    std::vector<std::size_t> expected(total / 4096, 4096);
    if (total % 4096 != 0)
        expected.push_back(total % 4096);
    EXPECT_EQ(blocks, expected) << trace;

    // A table larger than the C library's own buffer would be.
    const expected_run full = write_full_grid();
    ASSERT_GT(full.table.size(), 4096u);
    std::string table_trace;
    const program_run table_run = run_limity_traced("-e trace=openat,write", table_trace);
    EXPECT_EQ(table_run.status, 0);
    EXPECT_EQ(read_bytes("limity.dat"), full.table);
    const std::regex opened(R"(openat\(AT_FDCWD, "limity.dat", [^)]*\) = (\d+))");
    std::smatch table_open;
    ASSERT_TRUE(std::regex_search(table_trace, table_open, opened)) << table_trace;
    EXPECT_EQ(write_sizes(table_trace, table_open[1].str()), std::vector<std::size_t>{full.table.size()})
        << table_trace;
}

// A signal that asks limity to stop (a batch system's SIGTERM, or its
// SIGUSR1 warning, Ctrl-C's SIGINT, Ctrl-\'s SIGQUIT, SIGHUP, the alarm, the
// limit on processor time), sent by strace as limity makes a call on a
// file; `when=1` sends it once, at the first such call: while the table is
// written, limity finishes it and then ends by that signal; during the sweep
// it ends at once, the old table untouched. A second signal acts at once,
// and one the run was started with ignored stays ignored, as the handlers
// are set up too: there it comes at every call that asks or sets a signal's
// disposition. Every run has the core size limit 0, so that SIGQUIT and
// SIGXCPU leave no core file; strace tells whether the signal ended the run,
// where a shell's status cannot tell it from an exit with 128 + n.
TEST_F(limity_run, a_signal_that_asks_limity_to_stop)
{
    SKIP_WITHOUT_STRACE(true);
    const std::string older_table = "an older table\n";
    // What limity.dat holds afterwards; `either`, when the second signal
    // came as a write that the system finishes regardless: the status tells
    // which signal ended the run.
    enum class left { new_table, old_table, either };
    struct signal_case {
        std::string what;
        std::string options; // strace's, which send the signals
        std::string only;    // the file whose calls strace sees
        std::string before;  // what stands before strace in the shell's command
        int status;
        std::string ended_by; // the signal that ended the run; "" for one that exits
        left table;
    };
    const std::pair<const char*, int> held_signals[] = {
        {"TERM", SIGTERM}, {"INT", SIGINT},   {"HUP", SIGHUP},   {"QUIT", SIGQUIT},
        {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM}, {"XCPU", SIGXCPU},
    };
    const std::string traced = "-e trace=openat,write";
    std::vector<signal_case> cases;
    for (const auto& [name, number] : held_signals) {
        const std::string signal = name;
        const auto send = [&signal, &traced](const char* call) {
            return traced + " -e inject=" + call + ":signal=SIG" + signal + ":when=1";
        };
        const std::string ignored = "trap '' " + signal + " &&";
        cases.push_back({signal + " as the table is opened", send("openat"), "limity.dat", "", 128 + number,
                         signal, left::new_table});
        cases.push_back({signal + " as the table is written", send("write"), "limity.dat", "", 128 + number,
                         signal, left::new_table});
        cases.push_back({signal + " as the first limit file is opened", send("openat"), grid_file(2, 5), "",
                         128 + number, signal, left::old_table});
        cases.push_back({signal + " ignored from the start", send("openat"), "limity.dat", ignored, 0, "",
                         left::new_table});
        cases.push_back({signal + " ignored from the start, as the handlers are set up",
                         "-e trace=rt_sigaction -e inject=rt_sigaction:signal=SIG" + signal, "", ignored, 0,
                         "", left::new_table});
    }
    cases.push_back({"TERM as the table is opened, INT as it is written",
                     traced + " -e inject=openat:signal=SIGTERM -e inject=write:signal=SIGINT", "limity.dat",
                     "", 128 + 2, "INT", left::either});
    // A batch system's warning, then its request to stop.
    cases.push_back({"USR1 as the table is opened, TERM as it is written",
                     traced + " -e inject=openat:signal=SIGUSR1 -e inject=write:signal=SIGTERM", "limity.dat",
                     "", 128 + SIGTERM, "TERM", left::either});
    // nohup's HUP stays ignored after the first signal too.
    cases.push_back({"HUP ignored from the start, TERM as the table is opened, HUP as it is written",
                     traced + " -e inject=openat:signal=SIGTERM -e inject=write:signal=SIGHUP", "limity.dat",
                     "trap '' HUP &&", 128 + SIGTERM, "TERM", left::new_table});
    const std::regex sent("signal=(SIG[A-Z0-9]+)");
    for (const signal_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        const expected_run expected = write_full_grid();
        write_bytes("limity.dat", older_table);
        std::string trace;
        const program_run run = run_limity_traced(c.options, trace, c.only, "ulimit -c 0 && " + c.before);
        EXPECT_EQ(run.status, c.status) << trace;
        for (std::sregex_iterator each(c.options.begin(), c.options.end(), sent), end; each != end; ++each)
            EXPECT_NE(trace.find("--- " + (*each)[1].str() + " {"), std::string::npos)
                << "no " << (*each)[1] << " came:\n"
                << trace;
        if (c.ended_by.empty())
            EXPECT_EQ(trace.find("+++ killed by "), std::string::npos) << "a signal ended the run:\n"
                                                                       << trace;
        else
            EXPECT_TRUE(std::regex_search(
                trace, std::regex(R"(\+\+\+ killed by SIG)" + c.ended_by + R"(( \(core dumped\))? \+\+\+)")))
                << "not ended by SIG" << c.ended_by << ":\n"
                << trace;
        switch (c.table) {
        case left::new_table:
            EXPECT_EQ(run.output, expected.output);
            EXPECT_EQ(read_bytes("limity.dat"), expected.table);
            break;
        case left::old_table:
            EXPECT_EQ(run.output, "") << "the run ended at once";
            EXPECT_EQ(read_bytes("limity.dat"), older_table);
            break;
        case left::either: {
            const std::string table = read_bytes("limity.dat");
            EXPECT_TRUE(table.empty() || table == expected.table) << shown_text(table);
            break;
        }
        }
    }
}
#endif

const char* const messages_lost = "Nie mozna wypisac komunikatow \n";

// The first 90 files missing and the rest whole: messages that overfill
// the output buffer once, then a few more.
expected_run write_grid_missing_its_start()
{
    special_cells missing;
    for (int t = 5; t <= 450; t += 5)
        missing[{2, t}] = {std::nullopt, "0"};
    return write_full_grid(missing);
}

expected_run write_grid_with_messages()
{
    return write_full_grid();
}

expected_run write_grid_without_messages()
{
    return write_full_grid({});
}

// Standard output that fails: a reader that leaves, no standard output at
// all, a full device; or standard output that is the table file itself. The
// table is written whole all the same, and lost messages are reported on
// standard error.
class output_fault : public in_temp_folder {
  protected:
    // A run with standard output at one target, on a grid of its own.
    struct output_case {
        const char* what;
        expected_run (*write_grid)(); // into the empty working directory
        int status;
        const char* errors; // what limity must write to standard error
    };

    // Runs limity on each case's grid in turn, with standard output at
    // `target`, and expects its status and errors, and the table whole.
    static void expect_the_table_whole(output_target target, std::initializer_list<output_case> cases)
    {
        for (const output_case& c : cases) {
            SCOPED_TRACE(c.what);
            for (const fs::directory_entry& entry : fs::directory_iterator("."))
                fs::remove_all(entry.path());
            const expected_run expected = c.write_grid();
            const program_run run = run_limity(target);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.errors, in_text_mode(c.errors));
            EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
        }
    }
};

// Messages that fill no more than a block go out together at the end of the
// sweep: a reader that takes the first line and leaves has lost none of
// them. Where the block were smaller, a later write would find the reader
// gone. A Windows program's text mode passes a block on in pieces, though,
// each line end made two bytes; a reader that leaves between two of them
// makes the later one fail, and then the loss is reported, the table still
// whole: either is right there, as long as what is said is what happened.
TEST_F(output_fault, a_pipe_whose_reader_leaves_after_the_first_line_of_a_block)
{
    special_cells missing;
    std::size_t block = 0;
    for (int t = 5; t <= 500; t += 5) {
        const std::size_t message = in_text_mode(cannot_open(2, t)).size();
        if (block + message > 4096)
            break;
        block += message;
        missing[{2, t}] = {std::nullopt, "0"};
    }
    ASSERT_GT(block, 4096u - 100u) << "the messages fill the block but for one";
    const expected_run expected = write_full_grid(missing);
    const program_run run = run_limity_reader_leaves();
    if (program_is_for_windows() && run.status == 1) {
        EXPECT_EQ(run.errors, in_text_mode(messages_lost)) << "a later piece found the reader gone";
    } else {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
    EXPECT_EQ(run.output, in_text_mode(cannot_open(2, 5))) << "the line the reader took";
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
}

#ifndef _WIN32
TEST_F(output_fault, a_pipe_whose_reader_leaves_after_one_line)
{
    const program_run run = run_limity_reader_leaves();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, in_text_mode(cannot_open(2, 5))) << "the line the reader took";
    EXPECT_EQ(run.errors, in_text_mode(messages_lost));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(output_fault, standard_output_closed)
{
    if (const std::string why_not = why_descriptor_1_is_taken(); !why_not.empty())
        GTEST_SKIP() << why_not;
    expect_the_table_whole(output_target::closed,
                           {
                               {"messages to write", write_grid_with_messages, 1, messages_lost},
                               {"no message to write", write_grid_without_messages, 0, ""},
                           });
}

// The messages go out before the table is opened, which truncates them: none
// lands inside the table, and none is reported lost.
TEST_F(output_fault, standard_output_that_is_the_table_file)
{
    expect_the_table_whole(output_target::table, {{"messages to write", write_grid_with_messages, 0, ""}});
}
#endif

#ifdef __linux__
// The first write of the messages fails, made to by strace, and the later
// ones work: the loss is still reported, and the run fails.
TEST_F(output_fault, a_write_that_fails_once)
{
    SKIP_WITHOUT_STRACE(false);
    std::string trace;
    const program_run run = run_limity_traced("-e trace=write -e inject=write:error=ENOSPC:when=1", trace);
    EXPECT_NE(trace.find("write(1, "), std::string::npos) << trace;
    EXPECT_NE(trace.find("(INJECTED)"), std::string::npos) << trace;
    EXPECT_EQ(run.status, 1);
    // What the C library drops of a block whose write failed is its own
    // choice; the messages after it are written.
    const std::string messages = all_missing();
    EXPECT_LT(run.output.size(), messages.size());
    EXPECT_EQ(messages.substr(messages.size() - std::min(run.output.size(), messages.size())), run.output);
    EXPECT_EQ(run.errors, messages_lost);
    EXPECT_EQ(read_bytes("limity.dat"), zero_table());
}
#endif

// Skips the test where there is no device on which writes fail.
#define SKIP_WITHOUT_A_FULL_DEVICE()                                                                         \
    if (full_device().empty())                                                                               \
    GTEST_SKIP() << "no device here on which every write fails"

// glibc drops a buffer whose flush failed, and the flushes after it succeed:
// only the stream's error flag remembers a loss during the sweep.
TEST_F(output_fault, a_full_device)
{
    SKIP_WITHOUT_A_FULL_DEVICE();
    expect_the_table_whole(output_target::full_device,
                           {
                               {"messages to write", write_grid_with_messages, 1, messages_lost},
                               {"filled during the sweep", write_grid_missing_its_start, 1, messages_lost},
                               {"no message to write", write_grid_without_messages, 0, ""},
                           });
}

// Standard output and the table both fail: what standard output lost of the
// table, standard error tells as well, before the loss of the messages; so
// too where the table's message is the only one the run has.
TEST_F(output_fault, standard_output_and_the_table_both_fail)
{
    SKIP_WITHOUT_A_FULL_DEVICE();
    struct both_case {
        const char* what;
        output_target output;
        bool table_links_to_a_full_device; // else limity.dat is a folder, which cannot be opened
        const char* table_message;
        expected_run (*write_grid)();
    };
    std::vector<both_case> cases = {
        {"a full device, a table that cannot be created", output_target::full_device, false,
         "Pliku limity.dat nie mozna otworzyc \n", write_grid_with_messages},
        {"a full device, a table that cannot be created, a sweep without messages",
         output_target::full_device, false, "Pliku limity.dat nie mozna otworzyc \n",
         write_grid_without_messages},
    };
#ifndef _WIN32
    cases.push_back({"a full device, a table that cannot be written", output_target::full_device, true,
                     "Pliku limity.dat nie mozna zapisac \n", write_grid_with_messages});
    if (why_descriptor_1_is_taken().empty())
        cases.push_back({"no standard output, a table that cannot be created", output_target::closed, false,
                         "Pliku limity.dat nie mozna otworzyc \n", write_grid_with_messages});
#endif
    for (const both_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::directory_entry& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        c.write_grid();
        if (c.table_links_to_a_full_device)
            fs::create_symlink(full_device(), "limity.dat");
        else
            fs::create_directory("limity.dat");
        const program_run run = run_limity(c.output);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, in_text_mode(std::string(c.table_message) + messages_lost));
    }
}

#ifndef _WIN32
// A table that is a symbolic link is written where the link points; when the
// write fails, what it points to is emptied and the link is left. A table
// that is a device is left as it is too: only a regular file is removed.
TEST_F(limity_run, table_that_links_to_a_full_device)
{
    SKIP_WITHOUT_A_FULL_DEVICE();
    const expected_run expected = write_full_grid();
    struct device_case {
        const char* what;
        bool (*make)(); // makes limity.dat; false where it cannot be made here
    };
    const device_case cases[] = {
        {"a link to the device",
         [] {
             fs::create_symlink(full_device(), "limity.dat");
             return true;
         }},
#ifdef __linux__
        // Where the test may make a device: as root of the machine.
        {"a device like it",
         [] {
             struct stat device = {};
             return !program_is_for_windows() && stat(full_device().c_str(), &device) == 0 &&
                    mknod("limity.dat", S_IFCHR | 0600, device.st_rdev) == 0;
         }},
#endif
    };
    for (const device_case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("limity.dat");
        if (!c.make())
            continue;
        const fs::file_status made = fs::symlink_status("limity.dat");
        const program_run run = run_limity();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, in_text_mode(expected.output + "Pliku limity.dat nie mozna zapisac \n"));
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(fs::symlink_status("limity.dat").type(), made.type()) << "the table's name is the user's";
        if (fs::is_symlink(made)) {
            EXPECT_EQ(fs::read_symlink("limity.dat"), full_device());
        }
    }
}
#endif

#ifdef __linux__
// The table a named pipe, or a symbolic link to one, whose reader leaves
// without reading: the write fails, the pipe is left as it is, and it is not
// opened again, which would wait for another reader for ever.
TEST_F(limity_run, table_that_links_to_a_pipe_whose_reader_leaves)
{
    if (program_is_for_windows())
        GTEST_SKIP()
            << "wine's server opens the pipe for reading as well as writing, so the pipe never loses "
               "its reader and a write that fills it waits for ever; no file on Windows is such a pipe";
    const expected_run expected = write_full_grid();
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "limity.dat a link to the pipe" : "limity.dat the pipe");
        const char* const pipe = link ? "pipe" : "limity.dat";
        ASSERT_EQ(mkfifo(pipe, 0600), 0) << std::strerror(errno);
        if (link)
            fs::create_symlink("pipe", "limity.dat");
        // The reader's end, open before limity starts, and a page small: the
        // table does not fit in it.
        const int reader = open(pipe, O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
        const pid_t child = fork();
        if (child == 0) {
            // Waits for the start of the table, for a minute at most, and
            // leaves without reading it.
            pollfd table{reader, POLLIN, 0};
            for (int i = 0; i < 6000 && !(poll(&table, 1, 10) == 1 && (table.revents & POLLIN) != 0); ++i) {
            }
            _exit(0);
        }
        close(reader);
        const program_run run = run_limity(output_target::file, {}, "timeout 60");
        int reader_status = 0;
        waitpid(child, &reader_status, 0);
        EXPECT_EQ(run.status, 1) << "124 is the timeout's: limity waited on the pipe";
        EXPECT_EQ(run.output, in_text_mode(expected.output + "Pliku limity.dat nie mozna zapisac \n"));
        EXPECT_EQ(fs::is_symlink("limity.dat"), link) << "the link is the user's";
        EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo) << "the pipe is the user's";
        fs::remove("limity.dat");
        fs::remove("pipe");
    }
}
#endif

#ifndef _WIN32
// Skips the test for a Windows program: it has no signal for the limit on
// the size of files to set aside, so under wine the limit ends wine.
#define SKIP_FOR_A_WINDOWS_PROGRAM_UNDER_A_FILE_SIZE_LIMIT()                                                 \
    if (program_is_for_windows())                                                                            \
    GTEST_SKIP() << "a Windows program has no signal for the limit on the size of files to set aside: "      \
                    "under wine, the limit ends wine"

// The limit on the size of the files a job writes, as batch systems set one:
// 4 KiB, in the POSIX shell's blocks of 512 bytes. A write past it fails as
// any failed write does, rather than end limity.
const char* const file_size_limit = "ulimit -f 8 &&";

// A table larger than the limit is not written, and no part of it is left:
// a file is removed, and a symbolic link kept, with what it points to
// emptied.
TEST_F(limity_run, table_larger_than_the_file_size_limit)
{
    SKIP_FOR_A_WINDOWS_PROGRAM_UNDER_A_FILE_SIZE_LIMIT();
    const expected_run expected = write_full_grid();
    ASSERT_GT(expected.table.size(), 4096u);
    ASSERT_LT(expected.output.size(), 4096u);
    // limity.dat a file of its own, a link to results.dat, or a file whose
    // second name is results.dat: no part of the table is left under any name.
    enum class table_kind { file, link, second_name };
    for (const table_kind kind : {table_kind::file, table_kind::link, table_kind::second_name}) {
        SCOPED_TRACE(kind == table_kind::file   ? "limity.dat a file"
                     : kind == table_kind::link ? "limity.dat a link to results.dat"
                                                : "limity.dat a file whose second name is results.dat");
        // An earlier table, which the failed one must not leave in part.
        write_bytes(kind == table_kind::file ? "limity.dat" : "results.dat", expected.table);
        if (kind == table_kind::link)
            fs::create_symlink("results.dat", "limity.dat");
        if (kind == table_kind::second_name)
            fs::create_hard_link("results.dat", "limity.dat");
        const program_run run = run_limity(output_target::file, {}, file_size_limit);
        EXPECT_EQ(run.status, 1) << "153 is that of a limity ended by the limit's signal";
        EXPECT_EQ(run.output, expected.output + "Pliku limity.dat nie mozna zapisac \n");
        EXPECT_EQ(run.errors, "");
        if (kind == table_kind::link) {
            EXPECT_TRUE(fs::is_symlink("limity.dat")) << "the link is the user's";
        } else {
            EXPECT_FALSE(fs::exists("limity.dat")) << "the incomplete table is removed";
        }
        if (kind != table_kind::file) {
            EXPECT_EQ(read_bytes("results.dat"), "") << "no part of the table is left under its other name";
        }
        fs::remove("limity.dat");
        fs::remove("results.dat");
    }
}

// Standard output a file under the limit: the messages past it are lost,
// and said to be; a table that fits is written whole, and one that does not
// is told of on standard error too.
TEST_F(output_fault, messages_larger_than_the_file_size_limit)
{
    SKIP_FOR_A_WINDOWS_PROGRAM_UNDER_A_FILE_SIZE_LIMIT();
    {
        SCOPED_TRACE("no limit file: the messages past the limit, a table within it");
        ASSERT_GT(all_missing().size(), 4096u);
        ASSERT_LT(zero_table().size(), 4096u);
        const program_run run = run_limity(output_target::file, {}, file_size_limit);
        EXPECT_EQ(run.status, 1) << "153 is that of a limity ended by the limit's signal";
        EXPECT_LE(run.output.size(), 4096u);
        EXPECT_EQ(run.output, all_missing().substr(0, run.output.size()));
        EXPECT_EQ(run.errors, messages_lost);
        EXPECT_EQ(read_bytes("limity.dat"), zero_table());
    }
    {
        SCOPED_TRACE("the first 90 files missing: the messages and the table past the limit");
        fs::remove("limity.dat");
        const expected_run expected = write_grid_missing_its_start();
        ASSERT_GT(expected.output.size(), 4096u);
        ASSERT_GT(expected.table.size(), 4096u);
        const program_run run = run_limity(output_target::file, {}, file_size_limit);
        EXPECT_EQ(run.status, 1) << "153 is that of a limity ended by the limit's signal";
        EXPECT_EQ(run.errors, std::string("Pliku limity.dat nie mozna zapisac \n") + messages_lost);
        EXPECT_FALSE(fs::exists("limity.dat")) << "the incomplete table is removed";
    }
}
#endif

#ifdef __linux__
// Whether `text` is nothing but lines of the console messages that limity
// may write on standard output, or, with `on_errors`, on standard error.
bool only_documented_messages(const std::string& text, bool on_errors)
{
    static const std::regex output_line(
        R"((Pliku \./IS[0-9]+_t[0-9]+/limit\.txtnie mozna otworzyc |W pliku \./IS[0-9]+_t[0-9]+/limit\.txt brak liczby |Pliku limity\.dat nie mozna (otworzyc|zapisac) ))");
    static const std::regex error_line(
        R"((Pliku limity\.dat nie mozna (otworzyc|zapisac) |Nie mozna wypisac komunikatow ))");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, on_errors ? error_line : output_line))
            return false;
    }
    return text.empty() || text.back() == '\n';
}

// Whether this build is sanitized: g++ says so by a macro, clang by a
// feature.
#if defined(__SANITIZE_ADDRESS__)
#define LIMITY_TESTS_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMITY_TESTS_SANITIZED
#endif
#endif

// Under a limit on its address space, as batch systems set one for a job,
// limity never aborts: from the least limit under which it starts to one
// under which it runs as without a limit, every run ends with 0 or 1 and
// nothing but its own messages. A file it lacks the memory to open counts as
// one that cannot be opened, and a table as one that cannot be created.
TEST_F(limity_run, every_address_space_limit_from_the_least_it_starts_in)
{
#ifdef LIMITY_TESTS_SANITIZED
    GTEST_SKIP() << "a sanitized build cannot run under an address-space limit: its shadow memory alone is "
                    "larger than any";
#endif
    if (!program_runner().empty())
        GTEST_SKIP() << "limity runs through " << program_runner() << ", which the limit would bind instead";
    SKIP_WITHOUT_STRACE(false);
    const expected_run expected = write_full_grid();
    const auto run_under = [&](std::size_t kib, bool& started) {
        fs::remove("limity.dat");
        return run_limity_in_address_space(kib, started);
    };
    // The least limit under which limity starts, to a page.
    std::size_t starts = 1 << 20; // 1 GiB
    bool started = false;
    const program_run free_run = run_under(starts, started);
    ASSERT_TRUE(started) << "limity does not start within 1 GiB";
    ASSERT_EQ(free_run.status, 0) << free_run.errors;
    ASSERT_EQ(free_run.output, expected.output);
    ASSERT_EQ(read_bytes("limity.dat"), expected.table);
    for (std::size_t none = 0; starts - none > 4;) {
        const std::size_t middle = (none + starts) / 2;
        run_under(middle, started);
        (started ? starts : none) = middle;
    }
    // From there, a page at a time, up to the first limit under which it
    // runs as without one.
    std::size_t runs = 0;
    for (std::size_t kib = starts;; kib += 4, ++runs) {
        SCOPED_TRACE("under " + std::to_string(kib) + " KiB");
        const program_run run = run_under(kib, started);
        EXPECT_TRUE(started) << "limity started under less";
        EXPECT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << "\n" << run.errors;
        EXPECT_TRUE(only_documented_messages(run.output, false)) << shown_text(run.output);
        EXPECT_TRUE(only_documented_messages(run.errors, true)) << run.errors;
        if (run.status == 0) {
            EXPECT_EQ(read_bytes("limity.dat").size(), expected.table.size()) << "a table, whole";
        }
        const bool as_without_a_limit =
            run.status == 0 && run.output == expected.output && read_bytes("limity.dat") == expected.table;
        if (as_without_a_limit || testing::Test::HasFailure() || runs == 1000)
            break;
    }
    EXPECT_LT(runs, 1000u) << "limity did not run as without a limit within 4 MiB more than it starts in";
    std::printf("limity starts under %zu KiB, and runs as without a limit under %zu KiB more\n", starts,
                runs * 4);
}
#endif

// Each limit file is closed before the next is opened: a sweep of files that
// hold no number, each read to its end, needs no more descriptors than one
// file does. The POSIX shell allows 64 here; the Windows C runtime holds at
// most 512 streams open by itself.
TEST_F(limity_run, each_limit_file_is_closed_before_the_next)
{
    special_cells without_a_number;
    for (int s = 2; s <= 13; ++s)
        for (int t = 5; t <= 500; t += 5)
            without_a_number[{s, t}] = {"a\nb\nno limit here\n", "0", true};
    const expected_run expected = write_full_grid(without_a_number);
#ifdef _WIN32
    const program_run run = run_limity();
#else
    const program_run run = run_limity(output_target::file, {}, "ulimit -n 64 &&");
#endif
    EXPECT_EQ(run.status, 1) << "no file gave a value";
    EXPECT_EQ(run.output, in_text_mode(expected.output));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
}

// NFS reports a failed write at the close: a table whose writes all succeed
// is lost all the same.
TEST_F(limity_run, table_whose_close_fails)
{
    std::string failing_close;
    if (const std::string why_not = why_no_failing_close(failing_close); !why_not.empty())
        GTEST_SKIP() << why_not;
    const expected_run expected = write_full_grid();
    const program_run run = run_limity(output_target::file, {"LD_PRELOAD=" + failing_close});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, expected.output + "Pliku limity.dat nie mozna zapisac \n");
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(fs::exists("limity.dat")) << "the table that may be incomplete is removed";
}

} // namespace
