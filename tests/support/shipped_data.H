// The installation's shipped data (everything under Resources/ but the programs' preference
// files), each file with its size and the time it was last written: any write to one, even of
// the bytes it held, shows. A run of a tool's writing commands, one after the other, each
// expected to leave that data as it was: no tool writes the data it ships with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

using shipped_file_state = std::pair<std::uintmax_t, std::filesystem::file_time_type>;

inline std::map<std::string, shipped_file_state> shipped_data(const std::filesystem::path &install)
{
    namespace fs = std::filesystem;
    std::map<std::string, shipped_file_state> files;
    const fs::path root = install / "Resources";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        std::error_code file_ec;
        if (rel.rfind("Preferences", 0) == 0 || !it->is_regular_file(file_ec)) continue;
        files[rel] = {it->file_size(file_ec), it->last_write_time(file_ec)};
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
