// A fresh folder per test under the system's temp folder, removed afterwards, whole-file
// reads and writes, and an alert hook that records alerts and throws on fatal ones.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"
#include "scratch_install.H"

namespace kvtest {

// A fresh folder under the system's temporary folder, removed when the object goes.
using temp_dir = fresh_folder;

// n bytes of every value in a fixed order: a file of noise that reads the same each run.
inline std::string noise_bytes(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 7919u + 13u) % 251u);
    return s;
}

inline void write_file(const std::filesystem::path &p, const std::string &text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace kvtest

// The same folder for the file tests, with paths given relative to it.
// Everything written to an open stream so far (it is rewound first).
inline std::string read_stream(std::FILE *f)
{
    std::string s;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

class io_temp_dir {
public:
    // A path inside the folder, as a 500-byte text the file calls may change in place.
    std::vector<char> path(const std::string &rel) const
    {
        std::string s = (dir() / rel).string();
        std::vector<char> v(500, 0);
        s.copy(v.data(), 499);
        return v;
    }
    std::string str(const std::string &rel) const { return (dir() / rel).string(); }
    void write(const std::string &rel, const std::string &bytes) const { kvtest::write_file(dir() / rel, bytes); }
    std::string read(const std::string &rel) const { return kvtest::read_file(dir() / rel); }
    const std::filesystem::path &dir() const { return tmp_.path(); }

private:
    kvtest::temp_dir tmp_;
};

// Records every alert; a fatal one throws fatal_alert so the test goes on.
struct alert_recorder {
    struct entry {
        int type;
        std::string lines[4];
    };
    std::vector<entry> seen;
    alert_recorder()
    {
        alert_test_hook = [this](int type, const char *const lines[4]) {
            seen.push_back({type, {lines[0], lines[1], lines[2], lines[3]}});
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
    }
    ~alert_recorder() { alert_test_hook = nullptr; }
};
