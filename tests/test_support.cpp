#include "test_support.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <link.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// The environment's `name`, or nothing when it is not set.
std::optional<std::string> setting(const char* name)
{
    const char* const value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return value;
}

} // namespace

std::string program_under_test()
{
    static const std::string program = [] {
        const std::string named = setting("LIMITY_EXE").value_or(setting("LIMITY_BUILT_EXE").value_or(""));
        // Said once in the test's output, so that a run shows what it tested.
        const std::string runner = program_runner();
        std::printf("limity under test: %s, run %s\n", named.c_str(),
                    runner.empty() ? "directly" : ("through " + runner).c_str());
        return named;
    }();
    if (program.empty())
        ADD_FAILURE() << "no limity to test: set LIMITY_EXE, or run the tests through ctest";
    return program;
}

std::string program_runner()
{
    return setting("LIMITY_RUNNER").value_or(setting("LIMITY_BUILT_RUNNER").value_or(""));
}

namespace {

// The first bytes of `file`, up to `count` of them.
std::string first_bytes(const std::filesystem::path& file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

bool program_is_for_windows()
{
    // Every Windows program starts with "MZ".
    static const bool for_windows = first_bytes(program_under_test(), 2) == "MZ";
    return for_windows;
}

std::string in_text_mode(std::string_view text)
{
    const std::string_view line_end = program_is_for_windows() ? "\r\n" : "\n";
    std::string stored;
    for (const char c : text) {
        if (c == '\n')
            stored += line_end;
        else
            stored += c;
    }
    return stored;
}

std::string why_no_failing_close(std::string& library)
{
    library = setting("LIMITY_FAILING_CLOSE").value_or("");
    if (library.empty())
        return "no failing close is built here: it is built only beside a dynamically linked Linux limity";
    // LD_PRELOAD splits its list at blanks and colons; no quoting helps.
    if (library.find_first_of(" \t:") != std::string::npos)
        return "the failing close's path, " + library +
               ", holds a blank or a colon, which LD_PRELOAD cannot carry";
    if (!program_runner().empty())
        return "limity runs through " + program_runner() + ", which a preloaded library would not reach";
#ifdef __linux__
    // The ELF headers of the program and of this test: the close preloads only
    // into a program of the same class, byte order and machine that loads
    // shared libraries at all, which one with an interpreter does.
    // The close tells the table's descriptor by its name in /proc, and this
    // test's own machine comes from there too: a chroot may have no /proc.
    const std::string own = first_bytes("/proc/self/exe", 64);
    if (own.size() < 20)
        return "no /proc is mounted here, by which the failing close tells the table's descriptor";
    const std::string program = first_bytes(program_under_test(), 64);
    if (program.size() < 20 || program.compare(0, 4, "\177ELF") != 0)
        return "limity is no Linux program";
    if (program.compare(4, 2, own, 4, 2) != 0 || program.compare(18, 2, own, 18, 2) != 0)
        return "limity is built for another machine than the failing close";
    std::ifstream in(program_under_test(), std::ios::binary);
    ElfW(Ehdr) header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    for (int i = 0; in && i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        in.seekg(
            static_cast<std::streamoff>(header.e_phoff + static_cast<std::size_t>(i) * header.e_phentsize));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (in && segment.p_type == PT_INTERP)
            return "";
    }
    return "limity is linked statically, so nothing can be preloaded into it";
#else
    return "a failing close is preloaded only into a Linux limity";
#endif
}

#ifndef _WIN32
std::string why_descriptor_1_is_taken()
{
#ifdef __linux__
    // The inner shell starts with descriptor 1 closed, as limity does in the
    // test, and with the same environment.
    const int status = std::system("sh -c 'test -e /proc/self/fd/1' >&-");
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const char* const preloaded = std::getenv("LD_PRELOAD");
        return std::string(
                   "a program started with standard output closed finds descriptor 1 taken before main") +
               (preloaded != nullptr ? std::string(" (LD_PRELOAD=") + preloaded + ")" : "");
    }
#endif
    return "";
}
#endif

void write_bytes(const fs::path& file, std::string_view bytes)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_FALSE(out.fail()) << "cannot write " << file;
}

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string shown_text(const std::string& text)
{
    if (text.size() <= 60)
        return text;
    return text.substr(0, 60) + "... (" + std::to_string(text.size()) + " characters)";
}

bool expect_reading(const std::optional<double>& actual, const std::optional<double>& expected)
{
    if (!expected) {
        EXPECT_FALSE(actual) << "read: " << *actual;
        return false;
    }
    EXPECT_TRUE(actual) << "expected: " << *expected;
    if (!actual)
        return false;
    EXPECT_TRUE(*actual == *expected && std::signbit(*actual) == std::signbit(*expected))
        << "expected: " << *expected << "\nread: " << *actual;
    return true;
}

std::string grid_file(int s, int t)
{
    return "./IS" + std::to_string(s) + "_t" + std::to_string(t) + "/limit.txt";
}

void write_grid_file(int s, int t, std::string_view bytes)
{
    write_bytes(grid_file(s, t), bytes);
}

namespace {

std::string in_quotes(const std::string& word)
{
    return '"' + word + '"';
}

int exit_status(int system_result)
{
#ifdef _WIN32
    return system_result;
#else
    // A program ended by a signal gets the status a shell would give it.
    if (WIFSIGNALED(system_result))
        return 128 + WTERMSIG(system_result);
    return WIFEXITED(system_result) ? WEXITSTATUS(system_result) : -1;
#endif
}

fs::path fresh_folder()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::random_device random;
    for (;;) {
        const fs::path folder = fs::temp_directory_path() /
                                ("limity-" + std::string(test->name()) + "-" + std::to_string(random()));
        if (fs::create_directory(folder))
            return folder;
    }
}

// A name for a temporary file of this kind that no other run uses.
fs::path fresh_file(const std::string& kind)
{
    return fs::temp_directory_path() / ("limity-" + kind + "-" + std::to_string(std::random_device{}()));
}

} // namespace

namespace {

#ifdef __GLIBC__
// A stream on `file` that cannot tell its position, as a pipe cannot, and
// gets one character a read, as from a writer that writes them one by one:
// what it has delivered, counted here, is what the reader took from it.
struct unseekable {
    std::FILE* file;
    std::int64_t delivered = 0;
};

std::FILE* open_unseekable(unseekable& source)
{
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto& from = *static_cast<unseekable*>(cookie);
        const std::size_t count = size == 0 ? 0 : std::fread(buffer, 1, 1, from.file);
        from.delivered += static_cast<std::int64_t>(count);
        return static_cast<ssize_t>(count);
    };
    functions.close = [](void* cookie) { return std::fclose(static_cast<unseekable*>(cookie)->file); };
    return fopencookie(&source, "rb", functions);
}
#endif

} // namespace

void read_every_way(const std::string& text, std::size_t split,
                    const std::function<void(const text_reading& reading, const std::string& how)>& check)
{
    // The padding that puts the character at `split` at a multiple of the
    // first fill's size: its end, where the text is shorter than that.
    const std::size_t half = read_block_size;
    const std::size_t to_boundary = (half - std::min(split, text.size()) % half) % half;
    struct way {
        std::string how;
        std::size_t padding;
        bool seekable;
    };
    std::vector<way> ways = {
        {"as the loader reads", 0, true},
        {"as the loader reads, the character at " + std::to_string(split) + " first after the first fill",
         to_boundary, true},
        {"as the loader reads, the character at " + std::to_string(split) + " first in a later block",
         to_boundary + half, true},
    };
#ifdef __GLIBC__
    ways.push_back(
        {"in lines past the first fill, as from a pipe, from the character at " + std::to_string(split),
         to_boundary, false});
#endif
    const fs::path file = fresh_file("text");
    for (const way& w : ways) {
        const std::string padded = std::string(w.padding, 'p') + text;
        ASSERT_NO_FATAL_FAILURE(write_bytes(file, padded));
        std::FILE* in = std::fopen(file.string().c_str(), "rb");
        ASSERT_NE(in, nullptr) << "cannot read " << file;
        text_reading reading;
#ifdef __GLIBC__
        unseekable source{in};
        if (!w.seekable) {
            in = open_unseekable(source);
            ASSERT_NE(in, nullptr) << "cannot make a stream that cannot seek";
        }
        reading = read_limit_through(in);
        if (!w.seekable) {
            EXPECT_LT(reading.delivered, 0) << "the stream told its position";
            reading.delivered = source.delivered;
            reading.stop = reading.delivered - reading.held;
        }
#else
        reading = read_limit_through(in);
#endif
        ASSERT_GE(reading.stop, 0) << "cannot tell where the reading of " << file << " stopped";
        // From a stream that cannot tell its position, taken in lines,
        // nothing past the end of the line that holds the stop is asked of
        // the file, which a pipe would wait on.
        if (!w.seekable) {
            const std::size_t line_end = padded.find('\n', static_cast<std::size_t>(reading.stop));
            const auto most =
                static_cast<std::int64_t>(line_end == std::string::npos ? padded.size() : line_end + 1);
            EXPECT_LE(reading.delivered, most) << "asked the file for more than the line, read " << w.how;
        }
        reading.stop -= static_cast<std::int64_t>(w.padding);
        check(reading, w.how);
    }
    fs::remove(file);
}

program_run run_program(const std::string& program, const std::vector<std::string>& arguments,
                        output_target target, const std::vector<std::string>& environment,
                        const std::string& shell_prefix)
{
    const fs::path output = fresh_file("output");
    const fs::path errors = fresh_file("errors");
    std::string command = shell_prefix.empty() ? "" : shell_prefix + ' ';
    for (const auto& setting : environment) {
        const auto name_end = setting.find('=');
        command += setting.substr(0, name_end + 1) + in_quotes(setting.substr(name_end + 1)) + ' ';
    }
    if (const std::string runner = program_runner(); !runner.empty())
        command += in_quotes(runner) + ' ';
    command += in_quotes(program);
    for (const auto& argument : arguments)
        command += ' ' + in_quotes(argument);
    switch (target) {
    case output_target::file:
        command += " > " + in_quotes(output.string());
        break;
    case output_target::full_device:
        command += " > " + in_quotes(full_device());
        break;
    case output_target::closed:
        command += " >&-";
        break;
    case output_target::table:
        command += " > limity.dat";
        break;
    }
    command += " 2> " + in_quotes(errors.string());
#ifdef _WIN32
    command = in_quotes(command); // cmd /c drops the outer pair of quotes
#endif
    const int result = std::system(command.c_str());
    program_run run{exit_status(result), read_bytes(output), read_bytes(errors)};
    fs::remove(output);
    fs::remove(errors);
    return run;
}

program_run run_limity(output_target target, const std::vector<std::string>& environment,
                       const std::string& shell_prefix)
{
    return run_program(program_under_test(), {}, target, environment, shell_prefix);
}

std::string full_device()
{
#ifdef _WIN32
    const std::string device = "Z:\\dev\\full";
#else
    const std::string device = "/dev/full";
#endif
    return std::ofstream(device).is_open() ? device : "";
}

#ifndef _WIN32
program_run run_limity_reader_leaves()
{
    const std::string program = program_under_test();
    const fs::path errors = fresh_file("errors");
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {-1, "", ""};
    }
    // The smallest pipe, so that the program cannot write all it has before
    // the reader leaves.
    if (fcntl(ends[1], F_SETPIPE_SZ, 4096) < 0)
        ADD_FAILURE() << "cannot shrink the pipe: " << std::strerror(errno);
    const std::string runner = program_runner();
    const pid_t child = fork();
    if (child == 0) {
        // As a shell starts it: whatever this test ignores, the program gets
        // the default signal handling.
        std::signal(SIGPIPE, SIG_DFL);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        const int error_file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(error_file, STDERR_FILENO);
        close(error_file);
        if (runner.empty())
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        else
            execlp(runner.c_str(), runner.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string line;
    char c = 0;
    while (c != '\n' && read(ends[0], &c, 1) == 1)
        line += c;
    close(ends[0]);
    int result = 0;
    waitpid(child, &result, 0);
    program_run run{exit_status(result), line, read_bytes(errors)};
    fs::remove(errors);
    return run;
}
#else
program_run run_limity_reader_leaves()
{
    const fs::path errors = fresh_file("errors");
    // cmd /c drops the outer pair of quotes, as for std::system.
    const std::string command =
        in_quotes(in_quotes(program_under_test()) + " 2> " + in_quotes(errors.string()));
    std::FILE* const pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {-1, "", ""};
    }
    std::string line;
    for (int c = 0; c != '\n' && (c = std::fgetc(pipe)) != EOF;)
        line += static_cast<char>(c);
    const int result = _pclose(pipe); // closes the reader's end, then waits
    program_run run{exit_status(result), line, read_bytes(errors)};
    fs::remove(errors);
    return run;
}
#endif

#ifndef _WIN32
bool write_whole(int descriptor, std::string_view text)
{
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}
#endif

#ifdef __linux__
std::string why_no_strace()
{
    if (program_is_for_windows())
        return "limity.exe runs under wine, whose system calls are not limity's own";
    if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0)
        return "strace is not installed here, or may not trace";
    if (!fs::exists("/proc/self/fd"))
        return "no /proc is mounted here, which strace reads of the programs it traces";
    return "";
}

program_run run_limity_traced(const std::string& options, std::string& trace, const fs::path& only,
                              const std::string& before)
{
    const fs::path log = fresh_file("trace");
    std::string strace = before + (before.empty() ? "" : " ") + "strace -f -qq -s 0 -o " +
                         in_quotes(log.string()) + ' ' + options;
    // A sanitized limity's leak check cannot work under a tracer, and would
    // end the run with 1; every test not traced still makes it.
    const std::string sanitizer = setting("ASAN_OPTIONS").value_or("");
    strace +=
        " -E " + in_quotes("ASAN_OPTIONS=" + sanitizer + (sanitizer.empty() ? "" : ":") + "detect_leaks=0");
    if (!only.empty())
        strace += " -P " + in_quotes(only.string());
    const program_run run = run_limity(output_target::file, {}, strace);
    trace = read_bytes(log);
    fs::remove(log);
    return run;
}

program_run run_limity_in_address_space(std::size_t kib, bool& started)
{
    const fs::path log = fresh_file("trace");
    // Only the calls traced stop limity.
    const std::string strace =
        "strace -f -qq --seccomp-bpf -e trace=rt_sigaction -o " + in_quotes(log.string());
    const program_run run =
        run_program("prlimit", {"--as=" + std::to_string(kib * 1024), program_under_test()},
                    output_target::file, {}, strace);
    started = read_bytes(log).find("rt_sigaction(SIGPIPE, {sa_handler=SIG_IGN") != std::string::npos;
    fs::remove(log);
    return run;
}

program_run run_limity_with_pipe_writer(int s, int t, const std::vector<std::string>& writes)
{
    const std::string pipe = grid_file(s, t);
    fs::create_directories(fs::path(pipe).parent_path());
    if (mkfifo(pipe.c_str(), 0600) != 0) {
        ADD_FAILURE() << "cannot make the pipe " << pipe << ": " << std::strerror(errno);
        return {-1, "", ""};
    }
    const pid_t writer = fork();
    if (writer == 0) {
        // Only calls that are safe after a fork: open waits for limity to
        // open the pipe.
        const int end = open(pipe.c_str(), O_WRONLY);
        if (end < 0)
            _exit(1);
        for (const std::string& text : writes) {
            if (!write_whole(end, text))
                _exit(1);
            // Until limity has taken all of it, and a little longer, so
            // that it has read what it can before the next write.
            int unread = 1;
            while (ioctl(end, FIONREAD, &unread) == 0 && unread > 0)
                usleep(1000);
            usleep(20000);
        }
        for (;;)
            pause(); // the end stays open
    }
    const program_run run = run_limity(output_target::file, {}, "timeout 60");
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    return run;
}
#endif

void in_temp_folder::SetUp()
{
    root_ = fresh_folder();
    work_ = root_ / "work";
    scratch_ = root_ / "scratch";
    fs::create_directory(work_);
    fs::create_directory(scratch_);
    previous_ = fs::current_path();
    fs::current_path(work_);
}

void in_temp_folder::TearDown()
{
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}
