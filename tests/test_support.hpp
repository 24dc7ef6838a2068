#pragma once

#include "read_text.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The limity that the end-to-end tests run, read when the tests run: the
// environment's LIMITY_EXE, else LIMITY_BUILT_EXE, which CTest sets to the
// build's own. Fails the test when neither is set.
std::string program_under_test();

// What the program under test runs through (one of qemu's user-mode
// emulators, or wine): the environment's LIMITY_RUNNER when it is
// set, even to "", else LIMITY_BUILT_RUNNER, which CTest sets for a build
// whose programs run under an emulator; "" for none.
std::string program_runner();

// Whether the program under test is a Windows program (run under wine).
bool program_is_for_windows();

// `text` with every "\n" as the program under test's text-mode writes store
// it: "\r\n" for a Windows program, "\n" for any other.
std::string in_text_mode(std::string_view text);

// Why a close that fails cannot be preloaded into the program under test, or
// "" when it can: it must be a dynamically linked Linux program of the test's
// own machine, run without a runner, and the failing close must be built
// (LIMITY_FAILING_CLOSE, set by CTest). Sets `library` to that close.
std::string why_no_failing_close(std::string& library);

#ifndef _WIN32
// Why a program started with standard output closed would not find
// descriptor 1 free, or "" when it would: a library preloaded into every
// program (reprotest's libfaketime, for one) may open a file before main,
// which then gets descriptor 1. Told by a shell started so, on Linux.
std::string why_descriptor_1_is_taken();
#endif

// Writes `bytes` to `file` exactly as given, creating its folder.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

// The bytes of `file` exactly as stored; "" when it cannot be read.
std::string read_bytes(const std::filesystem::path& file);

// `text` as a failure message shows it: its first 60 characters and its
// length when it is longer.
std::string shown_text(const std::string& text);

// Checks that `actual` is what a reader should yield: nothing when `expected`
// is nothing, else exactly that double, sign of zero included. Yields whether
// both hold a value, for a caller that checks more about the reading.
bool expect_reading(const std::optional<double>& actual, const std::optional<double>& expected);

// Reads `text` back with read_limit once through each way the reader
// takes text in, and hands each reading to `check`, its stop counted from the
// start of `text`: as the loader reads it; with more characters in its first
// line, so that the character at `split` comes first after the stream's
// first fill, then first in a block after another block, as the loader reads
// on in blocks; and with it first after the first fill of a stream that
// cannot tell its position, which the reader reads on in lines, as from a
// pipe whose writer writes a character at a time (where the C library can
// make such a stream: glibc's; no limit file on Windows is a pipe). `how`
// says which.
void read_every_way(const std::string& text, std::size_t split,
                    const std::function<void(const text_reading& reading, const std::string& how)>& check);

// The limit file of (s, t) as the program names it: "./IS<s>_t<t>/limit.txt".
std::string grid_file(int s, int t);

// Writes the limit file of (s, t) below the working directory.
void write_grid_file(int s, int t, std::string_view bytes);

struct program_run {
    int status;
    std::string output; // standard output, as its bytes, where it was kept
    std::string errors; // standard error, as its bytes
};

// Where a run's standard output goes.
enum class output_target {
    file,        // a file, kept as program_run::output
    full_device, // a device on which every write fails: full_device()
    closed,      // no descriptor at all (POSIX shells only)
    table,       // limity.dat in the working directory, as `limity > limity.dat`; not kept
};

// Runs `program` with `arguments` in the working directory, through
// program_runner() where there is one, and waits for it.
// `environment` holds settings NAME=value for the program alone (POSIX shells
// only). `shell_prefix` starts the shell's command (POSIX shells only): a
// command and "&&", such as "ulimit -n 64 &&", which stands before the
// settings; or, with no settings, a command that runs the program, such as
// "timeout 60".
program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        output_target target = output_target::file,
                        const std::vector<std::string>& environment = {},
                        const std::string& shell_prefix = "");

// Runs the program under test as run_program does, with no arguments.
program_run run_limity(output_target target = output_target::file,
                       const std::vector<std::string>& environment = {},
                       const std::string& shell_prefix = "");

// The path of a device on which every write fails for want of room:
// /dev/full, which Wine shows to Windows programs as Z:\dev\full. "" where
// there is none.
std::string full_device();

// Runs the program under test as run_limity does, with its standard output
// on a pipe whose reader takes one line, then closes its end and leaves.
// Where the system lets the pipe be made smaller (Linux), it holds a page at
// most, so a program that writes more must find the reader gone.
// program_run::output is the line the reader took.
program_run run_limity_reader_leaves();

#ifndef _WIN32
// Writes the whole of `text` to `descriptor`, as many writes as that takes;
// yields whether it got all of it in. Safe in a child after a fork.
bool write_whole(int descriptor, std::string_view text);
#endif

#ifdef __linux__
// Why the program under test cannot run under strace here, or "" when it
// can: strace must be installed and allowed to trace, and the program a
// Linux one, run directly or through qemu's user-mode emulator, whose system
// calls on the program's behalf strace sees as the program's own.
std::string why_no_strace();

// Runs the program under test as run_limity does, under `strace -f -qq -s 0`
// with `options` (which calls to trace, which to make fail), and given
// `only`, on that file alone (strace -P): its calls by descriptor, and
// those that name it as `only` does, as strace compares the names of calls
// such as openat as they are written. `before` stands before strace in
// the shell's command: a command and "&&", such as "trap '' TERM &&", or a
// command that runs strace, such as "timeout 60". Sets `trace` to what
// strace wrote of them, a call a line.
program_run run_limity_traced(const std::string& options, std::string& trace,
                              const std::filesystem::path& only = {}, const std::string& before = "");

// Runs the program under test as run_limity does, with its address space
// limited to `kib` KiB (prlimit --as), under strace, which the limit does not
// bind. Sets `started` to whether limity reached its own code, which first
// has a write to a pipe without a reader fail rather than end it: whether
// it set SIGPIPE to be ignored. A program the limit stops before that
// cannot start at all there.
program_run run_limity_in_address_space(std::size_t kib, bool& started);

// Runs the program under test as run_limity does, with the limit file of
// (s, t) a named pipe whose writer writes each of `writes` in turn, each
// once the one before has been read from the pipe, and then keeps its end
// open until limity has ended: limity must finish without waiting for the
// writer. Through `timeout 60`: 124 is the status of a limity that waited.
program_run run_limity_with_pipe_writer(int s, int t, const std::vector<std::string>& writes);
#endif

// A test that runs in a fresh, empty working directory of its own, removed
// again afterwards. scratch() is a second fresh folder beside it.
class in_temp_folder : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& work() const { return work_; }
    const std::filesystem::path& scratch() const { return scratch_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path work_;
    std::filesystem::path scratch_;
    std::filesystem::path previous_;
};
