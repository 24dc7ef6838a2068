#include "test_support.hpp"

#include <cstdlib>
#include <fstream>
#include <random>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

std::string in_text_mode(std::string_view text)
{
    std::string stored;
    for (const char c : text) {
        if (c == '\n')
            stored += text_line_end;
        else
            stored += c;
    }
    return stored;
}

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

} // namespace

program_run run_program(const std::string& program, const std::vector<std::string>& arguments)
{
    const fs::path output =
        fs::temp_directory_path() / ("limity-output-" + std::to_string(std::random_device{}()));
    std::string command = in_quotes(program);
    for (const auto& argument : arguments)
        command += ' ' + in_quotes(argument);
    command += " > " + in_quotes(output.string());
#ifdef _WIN32
    command = in_quotes(command); // cmd /c drops the outer pair of quotes
#endif
    const int result = std::system(command.c_str());
    program_run run{exit_status(result), read_bytes(output)};
    fs::remove(output);
    return run;
}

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
