// The buildings maker: two runs write the same bytes, and every land-use model comes with
// its day and night pictures, their sides powers of two up to 512.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "maker_output.H"
#include "scratch_install.H"

#ifdef KESTOVAR_MAKE_BUILDINGS

namespace fs = std::filesystem;

namespace {

// Every file under folder by its path inside it, after running the maker into it.
std::map<std::string, std::string> made(const fs::path &folder)
{
    fs::remove_all(folder);
    const std::string cmd = std::string("'") + KESTOVAR_MAKE_BUILDINGS + "' '" + folder.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::map<std::string, std::string> files;
    for (const auto &e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        files[fs::relative(e.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(f), {});
    }
    return files;
}

TEST(BuildingsMaker, SameBytesEveryRunAndEveryModelWithItsPictures)
{
    // A folder of this run's own: two test passes on one machine must not share it.
    const kvtest::fresh_folder tmp("kv_buildings_");
    const auto first = made(tmp.path() / "a"), second = made(tmp.path() / "b");
    EXPECT_EQ(first, second);
    int models = 0;
    for (const auto &f : first) {
        const std::string &path = f.first;
        if (path.rfind("Resources/AutoGen objects/", 0) != 0) continue;
        ++models;
        const std::string name = path.substr(26, path.size() - 26 - 4);
        EXPECT_NE(f.second.find("ATTR_LOD 0 2000"), std::string::npos) << name;
        EXPECT_NE(f.second.find("ATTR_LOD 2000 8000"), std::string::npos) << name;
        for (const char *suffix : {".bmp", "LIT.bmp"}) {
            const auto pic = first.find("Resources/AutoGen textures/" + name + suffix);
            ASSERT_NE(pic, first.end()) << name << suffix;
            const uint32_t w = kvtest::le(pic->second, 18, 4), h = kvtest::le(pic->second, 22, 4);
            EXPECT_TRUE(w >= 1 && w <= 512 && (w & (w - 1)) == 0) << name << " " << w;
            EXPECT_TRUE(h >= 1 && h <= 512 && (h & (h - 1)) == 0) << name << " " << h;
        }
    }
    EXPECT_GT(models, 0);
}

}  // namespace

#endif
