// Runs one of the build's data makers into a fresh folder and reads back what it wrote,
// for the tests of the sound makers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace kvtest {

// Every file the maker at `program` writes into `folder` (emptied first), by file name.
inline std::map<std::string, std::string> run_maker(const char *program, const std::filesystem::path &folder)
{
    std::filesystem::remove_all(folder);
    const std::string cmd = std::string("'") + program + "' '" + folder.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, std::string> files;
    for (const auto &e : std::filesystem::directory_iterator(folder)) {
        std::ifstream f(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return files;
}

// The little-endian number of `n` bytes at `at`.
inline uint32_t le(const std::string &b, std::size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace kvtest
