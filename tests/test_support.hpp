#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What a text-mode write of "\n" puts in a file on this platform.
#ifdef _WIN32
inline constexpr std::string_view text_line_end = "\r\n";
#else
inline constexpr std::string_view text_line_end = "\n";
#endif

// `text` with every "\n" as a text-mode write on this platform stores it.
std::string in_text_mode(std::string_view text);

// Writes `bytes` to `file` exactly as given, creating its folder.
void write_bytes(const std::filesystem::path& file, std::string_view bytes);

// The bytes of `file` exactly as stored; "" when it cannot be read.
std::string read_bytes(const std::filesystem::path& file);

// The limit file of (s, t) as the program names it: "./IS<s>_t<t>/limit.txt".
std::string grid_file(int s, int t);

// Writes the limit file of (s, t) below the working directory.
void write_grid_file(int s, int t, std::string_view bytes);

struct program_run {
    int status;
    std::string output; // standard output, as its bytes
};

// Runs `program` with `arguments` in the working directory and waits for it.
program_run run_program(const std::string& program, const std::vector<std::string>& arguments);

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
