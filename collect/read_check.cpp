/*
 * Checks the file type before opening, then reads blocks until one comes up short and asks the
 * stream why.
 */
#include "collect/read_check.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

bool read_fails(const std::string& path)
{
    // Given this, status reports a missing path through the type instead of throwing.
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::directory)
        return false;
    // A directory opens for reading on some systems; its read then fails.
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return true;
    std::array<char, 4096> block;
    // 10000 characters come as 4096, 4096 and 1808; the short count ends the loop.
    while (std::fread(block.data(), 1, block.size(), file) == block.size()) {
    }
    // Must precede fclose, after which the stream is gone.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed;
}
