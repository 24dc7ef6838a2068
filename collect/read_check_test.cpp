#include "collect/read_check.hpp"

#include "test_support.hpp"

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

struct read_check_case {
    const char* name;
    std::function<void()> make; // makes "file" in the working directory
    bool fails;
};

using read_fails_test = in_temp_folder;

TEST_F(read_fails_test, tells_a_failed_read_from_the_end_of_a_file)
{
    const std::vector<read_check_case> cases = {
        {"a file with text", [] { write_bytes("file", "a\nb\nlimit = 0.25\n"); }, false},
        {"an empty file", [] { write_bytes("file", ""); }, false},
        {"a file longer than one block", [] { write_bytes("file", std::string(10000, 'x')); }, false},
        {"no file", [] {}, false},
        {"a directory", [] { std::filesystem::create_directory("file"); }, true},
#ifndef _WIN32
        // Opened again, a pipe without a writer would wait for one for ever.
        {"a pipe", [] { ASSERT_EQ(mkfifo("file", 0600), 0); }, false},
#endif
#ifdef __linux__
        // Reading the start of a process's memory fails with EIO.
        {"a file that opens but fails to read",
         [] { std::filesystem::create_symlink("/proc/self/mem", "file"); }, true},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("file");
        c.make();
        EXPECT_EQ(read_fails("file"), c.fails);
    }
}

} // namespace
