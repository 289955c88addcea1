// The licences in the build's layout: the installation folder, which the README invites the
// user to copy whole, carries the programs' licence and every notice of the data converted
// from outside sets as plain files; the repository keeps its licence texts where REUSE looks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace installation_licences_test {

namespace fs = std::filesystem;

std::string whole_file(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(InstallationLicences, TheInstallationCarriesTheLicenceAndEveryDataNotice)
{
    const fs::path install = KESTOVAR_INSTALL_DIR;
    const struct {
        const char *file;
        std::vector<const char *> holds;
    } files[] = {
        {"LICENSE", {"GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007", "END OF TERMS AND CONDITIONS"}},
        {"Resources/Earth nav data/apt.dat ODbL notice.txt", {"Open Database License", "OurAirports"}},
        {"Resources/Earth nav data/GSHHG notice.txt",
         {"GSHHG", "\"earth1.bmp\"", "GNU Lesser General Public License, version 3"}},
        {"Resources/Earth nav data/GSHHG licence LGPL-3.0.txt",
         {"GNU LESSER GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007"}},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        // A file of its own, not a link: a copy of the folder carries it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(install / f.file)));
        const std::string text = whole_file(install / f.file);
        for (const char *h : f.holds) EXPECT_NE(text.find(h), std::string::npos) << h;
    }
    EXPECT_EQ(whole_file(install / "LICENSE"),
              whole_file(fs::path(KESTOVAR_SOURCE_DIR) / "LICENSES" / "GPL-3.0-or-later.txt"));
}

// Each licence REUSE.toml names has its text in LICENSES/ as <identifier>.txt, and LICENSES/
// holds no other; LICENSE at the top, which the README links, reads the same.
TEST(InstallationLicences, TheRepositoryKeepsEachLicenceTextWhereReuseLooks)
{
    const fs::path source = KESTOVAR_SOURCE_DIR;
    std::istringstream toml(whole_file(source / "REUSE.toml"));
    std::set<std::string> named;
    for (std::string line; std::getline(toml, line);) {
        if (line.rfind("SPDX-License-Identifier", 0) != 0) continue;
        const size_t open = line.find('"'), close = line.rfind('"');
        ASSERT_LT(open, close) << line;
        std::istringstream expression(line.substr(open + 1, close - open - 1));
        for (std::string word; expression >> word;) {
            word.erase(0, word.find_first_not_of('('));
            word.erase(word.find_last_not_of(')') + 1);
            if (word != "OR" && word != "AND" && word != "WITH") named.insert(word);
        }
    }
    EXPECT_FALSE(named.empty());
    ASSERT_TRUE(fs::is_directory(source / "LICENSES"));
    std::set<std::string> texts;
    for (const auto &e : fs::directory_iterator(source / "LICENSES")) {
        EXPECT_EQ(e.path().extension(), ".txt") << e.path();
        texts.insert(e.path().stem().string());
    }
    EXPECT_EQ(texts, named);
    EXPECT_EQ(whole_file(source / "LICENSE"), whole_file(source / "LICENSES" / "GPL-3.0-or-later.txt"));
}

}  // namespace installation_licences_test
