// End-to-end: the built limity run in fresh folders, its console output and
// limity.dat compared whole against expectations written out here.

#include "test_support.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#ifdef __linux__
#include <sys/mount.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string limity = LIMITY_EXE;

std::string cannot_open(int s, int t)
{
    return "Pliku " + grid_file(s, t) + "nie mozna otworzyc \n";
}

std::string no_number(int s, int t)
{
    return "W pliku " + grid_file(s, t) + " brak liczby \n";
}

// The messages of a sweep in which no limit file exists.
std::string all_missing()
{
    std::string messages;
    for (int s = 2; s <= 13; ++s)
        for (int t = 5; t <= 500; t += 5)
            messages += cannot_open(s, t);
    return messages;
}

std::string zero_table()
{
    std::string table;
    for (int row = 0; row < 100; ++row)
        table += "0 0 0 0 0 0 0 0 0 0 0 0 \n";
    return table;
}

struct expected_run {
    std::string output;
    std::string table;
};

// A cell of the full grid below that does not follow its rule.
struct special_cell {
    std::optional<std::string> file; // none: the file is missing
    std::string field;
    bool no_number = false;
};

using special_cells = std::map<std::pair<int, int>, special_cell>;

// Cells that are missing, malformed or written in other forms.
special_cells assorted_specials()
{
    return {
        {{2, 5}, {std::nullopt, "0"}},
        {{7, 250}, {std::nullopt, "0"}},
        {{13, 500}, {std::nullopt, "0"}},
        {{3, 10}, {"run\nparameters\nlimit = abc\n", "0", true}},
        {{12, 495}, {"only\ntwo lines\n", "0", true}},
        {{9, 5}, {"a = 1\nb = 2\nno equals sign\n", "0", true}},
        {{4, 100}, {"a\nb\nx=0.25", "1.75"}},
        {{5, 5}, {"a\nb\nlimit = 1e-3\n", "1.999"}},
        {{6, 20}, {"a\r\nb\r\nlimit = 1.5\r\n", "0.5"}},
        {{8, 40}, {"a\nb\nlimit =\n0.5 V", "1.5"}},
        {{2, 500}, {"a\nb\nlimit = -999998\n", "1e+06"}},
        {{13, 5}, {"a\nb\nlimit = 2.00001\n", "-1e-05"}},
    };
}

// Writes a full grid into the working directory. Most cells carry the limit
// 2 - (1000 s + t), so that their field reads 1000 s + t and shows where it
// landed; the `specials` follow their own. Without them, every file is there
// and holds its number.
expected_run write_full_grid(const special_cells& specials = assorted_specials())
{
    expected_run expected;
    for (int s = 2; s <= 13; ++s) {
        for (int t = 5; t <= 500; t += 5) {
            const auto special = specials.find({s, t});
            if (special == specials.end())
                write_grid_file(s, t,
                                "IS " + std::to_string(s) + "\nt " + std::to_string(t) +
                                    "\nlimit = " + std::to_string(2 - (1000 * s + t)) + "\n");
            else if (!special->second.file)
                expected.output += cannot_open(s, t);
            else {
                write_grid_file(s, t, *special->second.file);
                if (special->second.no_number)
                    expected.output += no_number(s, t);
            }
        }
    }
    for (int t = 5; t <= 500; t += 5) {
        for (int s = 2; s <= 13; ++s) {
            const auto special = specials.find({s, t});
            expected.table +=
                special == specials.end() ? std::to_string(1000 * s + t) : special->second.field;
            expected.table += ' ';
        }
        expected.table += '\n';
    }
    return expected;
}

using limity_run = in_temp_folder;

TEST_F(limity_run, full_grid_with_missing_and_malformed_files)
{
    const expected_run expected = write_full_grid();
    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, in_text_mode(expected.output));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
}

TEST_F(limity_run, empty_folder)
{
    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, in_text_mode(all_missing()));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(limity_run, pair_directories_outside_the_grid_are_ignored)
{
    for (const auto& [s, t] : {std::pair{14, 5}, {1, 5}, {2, 7}, {2, 0}, {2, 505}, {13, 501}})
        write_grid_file(s, t, "a\nb\nlimit = 0.25\n");
    write_bytes("IS02_t05/limit.txt", "a\nb\nlimit = 0.25\n");
    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, in_text_mode(all_missing()));
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(limity_run, arguments_change_nothing)
{
    write_grid_file(2, 5, "a\nb\nlimit = 0.25\n");
    const program_run plain = run_program(limity, {});
    const std::string plain_table = read_bytes("limity.dat");
    fs::remove("limity.dat");
    const program_run with_arguments = run_program(limity, {"--help", "-o", "other.dat", "IS3_t5", "/?"});
    EXPECT_EQ(with_arguments.status, plain.status);
    EXPECT_EQ(with_arguments.output, plain.output);
    EXPECT_EQ(read_bytes("limity.dat"), plain_table);
    EXPECT_FALSE(fs::exists("other.dat"));
}

TEST_F(limity_run, older_longer_table_is_replaced)
{
    write_bytes("limity.dat", std::string(100000, '9'));
    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(zero_table()));
}

TEST_F(limity_run, table_that_cannot_be_created)
{
    // A directory of that name blocks root too.
    fs::create_directory("limity.dat");
    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, in_text_mode(all_missing() + "Pliku limity.dat nie mozna otworzyc \n"));
    EXPECT_TRUE(fs::is_directory("limity.dat"));
    EXPECT_TRUE(fs::is_empty("limity.dat"));
}

// A fault in the limit file of (2, 5); (2, 10) holds the limit 0.25 and
// every other file is missing.
struct limit_file_fault {
    const char* name;
    std::function<void()> make;
    std::string message;
};

#ifndef _WIN32
// Makes the limit file of (2, 5) a symbolic link to `target`.
void link_limit_file(const char* target)
{
    fs::create_directory("IS2_t5");
    fs::create_symlink(target, "IS2_t5/limit.txt");
}
#endif

TEST_F(limity_run, faulty_limit_files)
{
    const std::vector<limit_file_fault> faults = {
        {"a directory", [] { fs::create_directories("IS2_t5/limit.txt"); }, cannot_open(2, 5)},
#ifndef _WIN32
        {"a link to itself, which cannot be opened", [] { link_limit_file("limit.txt"); }, cannot_open(2, 5)},
#endif
#ifdef __linux__
        // Reading the start of a process's memory fails with EIO.
        {"a file that opens but fails to read", [] { link_limit_file("/proc/self/mem"); }, cannot_open(2, 5)},
#endif
        {"a file that ends in its exponent", [] { write_grid_file(2, 5, "a\nb\nlimit = 1.5e"); },
         no_number(2, 5)},
        {"a file that ends after the exponent sign", [] { write_grid_file(2, 5, "a\nb\nlimit = 1.5E-"); },
         no_number(2, 5)},
        {"a file that ends after the sign", [] { write_grid_file(2, 5, "a\nb\nlimit = -"); },
         no_number(2, 5)},
        {"a file that ends after the '='", [] { write_grid_file(2, 5, "a\nb\nlimit ="); }, no_number(2, 5)},
    };
    std::string table = zero_table();
    table.replace(table.find('\n') + 1, 1, "1.75");
    // The messages after those for (2, 5) and (2, 10).
    const std::string rest = all_missing().substr(cannot_open(2, 5).size() + cannot_open(2, 10).size());

    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        for (const auto& entry : fs::directory_iterator(work()))
            fs::remove_all(entry.path());
        fault.make();
        write_grid_file(2, 10, "a\nb\nlimit = 0.25\n");
        const program_run run = run_program(limity, {});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, in_text_mode(fault.message + rest));
        EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(table));
    }
}

// The grid a case of failing output runs on.
enum class grid_kind {
    none,          // no limit file at all: 1,200 messages
    specials,      // the full grid with its missing and malformed files
    complete,      // the full grid with every file whole: no message
    start_missing, // the first 90 files missing, the rest whole: messages
                   // that overfill the output buffer once, then a few more
};

expected_run write_grid(grid_kind kind)
{
    switch (kind) {
    case grid_kind::none:
        return {all_missing(), zero_table()};
    case grid_kind::specials:
        return write_full_grid();
    case grid_kind::complete:
        return write_full_grid({});
    case grid_kind::start_missing:
        break;
    }
    special_cells missing;
    for (int t = 5; t <= 450; t += 5)
        missing[{2, t}] = {std::nullopt, "0"};
    return write_full_grid(missing);
}

// Standard output that fails: a reader that leaves, a full disk, no standard
// output at all; or standard output that is the table file itself. The table
// is written whole all the same, and lost messages are reported on standard
// error.
struct output_fault {
    const char* name;
    grid_kind grid;
    std::function<program_run()> run;
    bool messages_lost;
    bool table_blocked = false; // a directory stands where the table goes
};

TEST_F(limity_run, standard_output_that_fails)
{
    const auto with_output = [](output_target target) {
        return [target] { return run_program(limity, {}, target); };
    };
    std::vector<output_fault> faults = {
#ifndef _WIN32
        {"a pipe whose reader leaves after one line", grid_kind::none,
         [] { return run_program_reader_leaves(limity); }, true},
        {"closed", grid_kind::specials, with_output(output_target::closed), true},
        {"closed, with no message to write", grid_kind::complete, with_output(output_target::closed), false},
        // The messages go out before the table is opened, which truncates
        // them: none lands inside the table.
        {"the table file itself", grid_kind::specials, with_output(output_target::table), false},
#endif
    };
    if (full_device().empty()) {
        std::cout << "no full device here: its cases are left out\n";
    } else {
        faults.push_back(
            {"a full device", grid_kind::specials, with_output(output_target::full_device), true});
        // glibc drops a buffer whose flush failed, and the flushes after it
        // succeed: only the stream's error flag remembers the loss.
        faults.push_back({"a full device, filled during the sweep", grid_kind::start_missing,
                          with_output(output_target::full_device), true});
        faults.push_back({"a full device, with no message to write", grid_kind::complete,
                          with_output(output_target::full_device), false});
        // The one message lost is the table's own, written after the sweep.
        faults.push_back({"a full device, and a table that cannot be created", grid_kind::complete,
                          with_output(output_target::full_device), true, true});
    }
    ASSERT_FALSE(faults.empty()) << "no way to make standard output fail here";

    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        for (const auto& entry : fs::directory_iterator(work()))
            fs::remove_all(entry.path());
        const expected_run expected = write_grid(fault.grid);
        if (fault.table_blocked)
            fs::create_directory("limity.dat");
        const program_run run = fault.run();
        EXPECT_EQ(run.status, fault.messages_lost || fault.table_blocked ? 1 : 0);
        EXPECT_EQ(run.errors, fault.messages_lost ? in_text_mode("Nie mozna wypisac komunikatow \n") : "");
        if (fault.table_blocked) {
            EXPECT_TRUE(fs::is_directory("limity.dat") && fs::is_empty("limity.dat"));
        } else {
            EXPECT_EQ(read_bytes("limity.dat"), in_text_mode(expected.table));
        }
        if (fault.grid == grid_kind::none) {
            EXPECT_EQ(run.output, cannot_open(2, 5)) << "the line the reader took";
        }
    }
}

// NFS reports a failed write at the close: a table whose writes all succeed
// is lost all the same.
TEST_F(limity_run, table_whose_close_fails)
{
#ifdef LIMITY_FAILING_CLOSE
    const expected_run expected = write_full_grid();
    const program_run run =
        run_program(limity, {}, output_target::file, {"LD_PRELOAD=" LIMITY_FAILING_CLOSE});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, expected.output + "Pliku limity.dat nie mozna zapisac \n");
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(fs::exists("limity.dat")) << "the table that may be incomplete is removed";
#else
    GTEST_SKIP() << "a failing close is preloaded only into a dynamically linked limity on Linux";
#endif
}

// Fills the file system of the working directory, then frees one page: a
// later write of more than a page gets part of its data in and then fails.
void fill_all_but_one_page()
{
    const std::string page(4096, 'f');
    std::FILE* filler = std::fopen("filler", "wb");
    ASSERT_NE(filler, nullptr);
    std::setvbuf(filler, nullptr, _IONBF, 0);
    while (std::fwrite(page.data(), 1, page.size(), filler) == page.size()) {
    }
    std::fclose(filler);
    fs::resize_file("filler", fs::file_size("filler") / page.size() * page.size() - page.size());
}

#ifdef __linux__
// A file system mounted for one test and detached when it ends, however.
struct mounted_tmpfs {
    fs::path where;
    ~mounted_tmpfs() { umount2(where.c_str(), MNT_DETACH); }
};
#endif

TEST_F(limity_run, disk_that_fills_while_the_table_is_written)
{
#ifdef _WIN32
    // The test set-up mounts the small disk on the host, where wine runs,
    // and leaves the file "mounted" on it.
    const char* small_disk = std::getenv("LIMITY_SMALL_DISK");
    if (small_disk == nullptr || !fs::exists(fs::path(small_disk) / "mounted"))
        GTEST_SKIP() << "LIMITY_SMALL_DISK names no small file system mounted for the test";
    const fs::path disk = small_disk;
    fs::remove(disk / "mounted");
#elif defined(__linux__)
    const fs::path disk = scratch() / "disk";
    fs::create_directory(disk);
    if (mount("limity-test", disk.c_str(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    const mounted_tmpfs detach_at_end{disk};
#else
    GTEST_SKIP() << "mounting a small file system is only done on Linux";
#endif
    fs::current_path(disk);
    const expected_run expected = write_full_grid();
    ASSERT_NO_FATAL_FAILURE(fill_all_but_one_page());
    ASSERT_GT(expected.table.size(), 4096u) << "the table must not fit in the free page";

    const program_run run = run_program(limity, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, in_text_mode(expected.output + "Pliku limity.dat nie mozna zapisac \n"));
    // On Windows an open file cannot be removed: the table is closed first.
    EXPECT_FALSE(fs::exists("limity.dat")) << "the incomplete table is removed";
    fs::current_path(work());
}

} // namespace
