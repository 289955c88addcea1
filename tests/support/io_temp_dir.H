// A fresh folder per test under the system's temp folder, removed afterwards,
// and an alert hook that records alerts and throws on fatal ones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HL_WINDOWS.H"

class io_temp_dir {
public:
    io_temp_dir()
    {
        std::random_device rd;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kv_") + (info ? info->name() : "t") + "_" + std::to_string(rd()) +
                           std::to_string(rd());
        for (char &c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(dir_);
    }
    ~io_temp_dir()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A path inside the folder, as a 500-byte text the file calls may change in place.
    std::vector<char> path(const std::string &rel) const
    {
        std::string s = (dir_ / rel).string();
        std::vector<char> v(500, 0);
        s.copy(v.data(), 499);
        return v;
    }
    std::string str(const std::string &rel) const { return (dir_ / rel).string(); }
    void write(const std::string &rel, const std::string &bytes) const
    {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream f(dir_ / rel, std::ios::binary);
        f << bytes;
    }
    std::string read(const std::string &rel) const
    {
        std::ifstream f(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    const std::filesystem::path &dir() const { return dir_; }

private:
    std::filesystem::path dir_;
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
