// The aircraft the built installation ships, for tests of a table over them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// The shipped aircraft files, as paths below the installation in the programs' colon form
// ("Aircraft:General Aviation:Trainer:Trainer.acf"), sorted.
inline std::vector<std::string> shipped_aircraft_files()
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft";
    for (const auto &e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".acf") continue;
        std::string rel = "Aircraft/" + fs::relative(e.path(), root).generic_string();
        std::replace(rel.begin(), rel.end(), '/', ':');
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace kvtest
