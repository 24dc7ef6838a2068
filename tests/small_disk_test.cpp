// End-to-end: the limity under test writing its table where room runs out
// halfway through. On Linux the test works in a small tmpfs attached
// nowhere, which no namespace's mounts show, the machine's included; it
// takes a mount namespace of its own for that, and as a user other than root
// a user namespace too, where the system allows one. Under qemu's emulator,
// which cannot make one, it mounts the tmpfs in a mount namespace of its own
// process instead. The Windows build runs under wine, whose server opens the
// files and cannot see such a mount: there the test is run with a limit on
// the size of the files it and limity write (tests/wine.cmake), which a
// write past it fails as a full disk would.

#include "sweep.hpp"
#include "test_support.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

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
// Writes `text` to a file of /proc; yields whether it took it.
bool write_setting(const char* file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    out.close();
    return !out.fail();
}

std::string system_error(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Gives a process that is not root the right to mount file systems: root of
// a user namespace of its own, mapped to the user it is, with a mount
// namespace of its own. Yields why it cannot, or "".
std::string enter_own_user_namespace()
{
    const uid_t user = geteuid();
    const gid_t group = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return system_error("no user namespace for a mount of its own, as a user who is not root");
    if (!write_setting("/proc/self/setgroups", "deny") ||
        !write_setting("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
        !write_setting("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
        return system_error("cannot map the user into its namespace");
    return "";
}

// An 8 MiB tmpfs attached nowhere: no namespace's mounts show it, the
// machine's included, so it needs no namespace of its own, and it works in a
// chroot, where / is no mount point. A process works in it through its
// working directory, which the programs it starts take over. Yields its
// descriptor, or -1 with errno set (ENOSYS where the system cannot, as under
// qemu's user-mode emulator).
int detached_small_tmpfs()
{
#ifdef FSOPEN_CLOEXEC
    const int context = fsopen("tmpfs", FSOPEN_CLOEXEC);
    if (context < 0)
        return -1;
    int mounted = -1;
    if (fsconfig(context, FSCONFIG_SET_STRING, "size", "8m", 0) == 0 &&
        fsconfig(context, FSCONFIG_CMD_CREATE, nullptr, nullptr, 0) == 0)
        mounted = fsmount(context, FSMOUNT_CLOEXEC, 0);
    const int error = errno;
    close(context);
    errno = error;
    return mounted;
#else
    errno = ENOSYS;
    return -1;
#endif
}
#endif

// A test whose working directory has little room: on Linux an 8 MiB tmpfs,
// filled but for one page once the test has written its grid; under wine the
// working directory, with the limit on the size of files.
class small_disk : public in_temp_folder {
  protected:
    // Moves into the small disk. Yields why it cannot, or "".
    std::string enter()
    {
#ifdef _WIN32
        const char* limit = std::getenv("LIMITY_FILE_SIZE_LIMIT");
        if (limit == nullptr)
            return "LIMITY_FILE_SIZE_LIMIT is not set: tests/wine.cmake sets it, with the limit itself";
        limit_ = std::stoul(limit);
        return "";
#elif defined(__linux__)
        if (program_is_for_windows())
            return "limity.exe runs under wine, whose server opens the files and would not see the test's "
                   "own mount: the Windows build's own tests run this with a limit on the size of files";
        if (geteuid() != 0) {
            if (std::string why_not = enter_own_user_namespace(); !why_not.empty())
                return why_not;
        } else {
            // Root of a user namespace that owns no mount namespace (as
            // `unshare -r` makes, and reprotest runs builds) may make a
            // tmpfs only in a mount namespace of its own; real root loses
            // nothing by taking one. Where it cannot, the tmpfs says why.
            unshare(CLONE_NEWNS);
        }
        if (const int detached = detached_small_tmpfs(); detached >= 0) {
            detached_ = detached;
            if (fchdir(detached) != 0)
                return system_error("cannot work in the small tmpfs");
            return "";
        }
        if (errno != ENOSYS)
            return system_error("cannot make a small tmpfs");
        // Without detached mounts: a tmpfs mounted below the scratch folder,
        // in a mount namespace of this process whose mounts are private, so
        // that the machine's never see it.
        if (geteuid() == 0 && unshare(CLONE_NEWNS) != 0)
            return system_error("no mount namespace of its own");
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return system_error("cannot keep its mounts private");
        const fs::path disk = scratch() / "disk";
        fs::create_directory(disk);
        if (mount("limity-test", disk.c_str(), "tmpfs", 0, "size=8m") != 0)
            return system_error("cannot mount a small tmpfs here");
        mounted_ = disk;
        fs::current_path(disk);
        return "";
#else
        return "a small file system is mounted only on Linux";
#endif
    }

    // Leaves the disk with less room than `table` takes.
    void fill(const std::string& table)
    {
        if (limit_ == 0) {
            ASSERT_NO_FATAL_FAILURE(fill_all_but_one_page());
            ASSERT_GT(table.size(), 4096u) << "the table must not fit in the free page";
        } else {
            ASSERT_GT(table.size(), limit_) << "the table must not fit under the limit";
        }
    }

    // Runs limity on the grid the test wrote, whose table is `expected`, once
    // the disk is filled, and expects it to report that the table could not
    // be written.
    void expect_the_table_not_written(const expected_run& expected)
    {
        ASSERT_NO_FATAL_FAILURE(fill(in_text_mode(expected.table)));
        const program_run run = run_limity();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, in_text_mode(expected.output + "Pliku limity.dat nie mozna zapisac \n"));
        EXPECT_EQ(run.errors, "");
    }

    void TearDown() override
    {
        fs::current_path(work());
#ifdef __linux__
        if (detached_ >= 0)
            close(detached_); // the last reference: the tmpfs goes
        if (!mounted_.empty())
            umount2(mounted_.c_str(), MNT_DETACH);
#endif
        in_temp_folder::TearDown();
    }

  private:
    int detached_ = -1;
    fs::path mounted_;
    std::size_t limit_ = 0; // the most a file may hold, where that is the limit
};

TEST_F(small_disk, disk_that_fills_while_the_table_is_written)
{
    if (const std::string why_not = enter(); !why_not.empty())
        GTEST_SKIP() << why_not;
    ASSERT_NO_FATAL_FAILURE(expect_the_table_not_written(write_full_grid()));
    // On Windows an open file cannot be removed: the table is closed first.
    EXPECT_FALSE(fs::exists("limity.dat")) << "the incomplete table is removed";
}

#ifndef _WIN32
// A table that is a symbolic link is written where it points. When the write
// fails, the link stays, and what it points to is emptied: no part of a
// table is left to pass for a result.
TEST_F(small_disk, table_that_links_to_a_file_on_a_disk_that_fills)
{
    if (const std::string why_not = enter(); !why_not.empty())
        GTEST_SKIP() << why_not;
    const expected_run expected = write_full_grid();
    // Empty, so that its truncation frees no room for the table.
    write_bytes("results.dat", "");
    fs::create_symlink("results.dat", "limity.dat");
    ASSERT_NO_FATAL_FAILURE(expect_the_table_not_written(expected));
    EXPECT_TRUE(fs::is_symlink("limity.dat")) << "the link is the user's";
    EXPECT_EQ(fs::read_symlink("limity.dat"), "results.dat");
    EXPECT_EQ(read_bytes("results.dat"), "") << "no part of the table is left";
}
#endif

} // namespace
