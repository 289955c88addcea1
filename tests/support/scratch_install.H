// An installation a timed tool runs a program on, so the run starts from the shipped settings
// and leaves the real installation's as they were: a fresh folder whose data folders are links
// to the real installation's, with its own empty output folders and a preferences folder
// holding only the default display mode and the welcome notice's marker (copied when the real
// installation has one). Programs save their preferences and logs when they quit; here those
// land in the fresh folder, which goes with the object. Standard library only: the tools that
// start programs as processes link nothing else.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kvtest {

// The resolution file's bytes: a header version, then width, height, colour bits, whether
// the display mode is set, and the language (-1: none chosen yet, 0: English).
inline std::string resolution_file_bytes(int width, int height, int bits, int mode_set, int language)
{
    const int header_version = 3, fields[5] = {width, height, bits, mode_set, language};
    std::string bytes = "i";
    bytes.append(reinterpret_cast<const char *>(&header_version), 4);
    bytes.append(reinterpret_cast<const char *>(fields), sizeof fields);
    return bytes;
}

// A folder of its own under the system's temporary folder, removed with what it holds when
// the object goes (links are removed, never what they lead to).
class fresh_folder {
public:
    explicit fresh_folder(const char *prefix = "kestovar-test-")
    {
        std::random_device rd;
        std::mt19937_64 gen(rd() ^ (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count());
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(gen()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~fresh_folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    fresh_folder(const fresh_folder &) = delete;
    fresh_folder &operator=(const fresh_folder &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class scratch_install {
public:
    // The display mode is width x height.
    explicit scratch_install(const std::filesystem::path &real, int width = 1024, int height = 768)
        : real_(std::filesystem::absolute(real)), dir_("kestovar-run-")
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(dir_.path() / "Resources" / "Preferences", ec);
        for (const auto &e : fs::directory_iterator(real_, ec)) {
            const std::string name = e.path().filename().string();
            if (!e.is_directory(ec)) continue;  // programs are copied in when run, logs start anew
            if (name == "Resources") {
                for (const auto &r : fs::directory_iterator(e.path(), ec))
                    if (r.path().filename() != "Preferences") fs::create_symlink(r.path(), dir_.path() / name / r.path().filename(), ec);
            } else if (name == "Output") {
                // The folders a run saves into, empty.
                fs::create_directories(dir_.path() / name, ec);
                for (auto it = fs::recursive_directory_iterator(e.path(), ec); !ec && it != fs::end(it); it.increment(ec))
                    if (it->is_directory(ec)) fs::create_directories(dir_.path() / name / it->path().lexically_relative(e.path()), ec);
            } else {
                fs::create_directory_symlink(e.path(), dir_.path() / name, ec);
            }
        }
        const fs::path prefs = dir_.path() / "Resources" / "Preferences";
        std::ofstream(prefs / "Kestovar 7 Resolution.prf", std::ios::binary) << resolution_file_bytes(width, height, 16, 1, 0);
        const fs::path seen = real_ / "Resources" / "Preferences" / "Kestovar 7 EULA.prf";
        if (fs::exists(seen, ec)) fs::copy_file(seen, prefs / seen.filename(), ec);
    }
    scratch_install(const scratch_install &) = delete;
    scratch_install &operator=(const scratch_install &) = delete;

    const std::filesystem::path &path() const { return dir_.path(); }
    std::string str() const { return dir_.str(); }

    // A program of the real installation copied in to be started here: it finds its data
    // beside its own file, which a link would resolve to the real installation.
    bool copy_program(const std::string &program) const
    {
        std::error_code ec;
        std::filesystem::copy_file(real_ / program, dir_.path() / program,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    }

private:
    std::filesystem::path real_;
    fresh_folder dir_;
};

}  // namespace kvtest
