// The installation's shipped data (everything under Resources/ but the programs' preference
// files) as a hash of each file's bytes, and a run of a tool's writing commands, one after the
// other, each expected to leave that data as it was: no tool writes the data it ships with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kvtest {

inline std::map<std::string, std::size_t> shipped_data(const std::filesystem::path &install)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::size_t> files;
    const fs::path root = install / "Resources";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (rel.rfind("Preferences", 0) == 0 || !it->is_regular_file()) continue;
        std::ifstream f(it->path(), std::ios::binary);
        files[rel] = std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
    }
    return files;
}

// One command of a tool that writes files, as the user gives it.
struct writing_command {
    const char *name;
    std::function<void()> run;
};

// Runs the commands in turn; after each, names every shipped file it changed, added or removed.
inline void expect_shipped_data_unchanged(const std::filesystem::path &install,
                                          const std::vector<writing_command> &commands)
{
    const auto before = shipped_data(install);
    ASSERT_FALSE(before.empty());
    for (const writing_command &c : commands) {
        SCOPED_TRACE(c.name);
        c.run();
        const auto after = shipped_data(install);
        for (const auto &f : before) {
            const auto now = after.find(f.first);
            if (now == after.end()) ADD_FAILURE() << "removed: Resources/" << f.first;
            else if (now->second != f.second) ADD_FAILURE() << "written: Resources/" << f.first;
        }
        for (const auto &f : after)
            if (!before.count(f.first)) ADD_FAILURE() << "added: Resources/" << f.first;
    }
}

}  // namespace kvtest
