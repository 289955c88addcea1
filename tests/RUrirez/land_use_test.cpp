// The land-use table read at start-up by the simulator and the scenery editor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_LANDUSE.H"
#include "kv_install.H"
#include "IO_UTILS.H"

namespace {

using kvtest::land_use_entry;

// Runs the land-use reader on tables written to a temporary directory and checks the texture slots
// it fills in the global ren, or the fatal alert it raises. A test writes a table, calls
// read_table and compares the returned alert line. The alert hook ties these together: it stores
// the alert's text in the fixture, then throws to get control back from the reader.
class LandUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ren is global, so it is cleared here and again before later reads within a test;
        // otherwise slots filled by an earlier read would still be there.
        std::memset(&ren, 0, sizeof ren);
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", dir.str().c_str());
        alert_test_hook = [this](int type, const char *const lines[4]) {
            first_line = lines[0];
            last_line = lines[3];
            // Only fatal alerts throw; after any other kind the reader carries on, though its text
            // is still recorded.
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
    }
    // The hook captures this fixture, so it must not outlive it.
    void TearDown() override { alert_test_hook = nullptr; }

    void write_table(const std::vector<land_use_entry> &entries)
    {
        kvtest::write_file(kvtest::bitmaps(dir.path()) / "terrain" / "land_use.txt", kvtest::land_use_text(entries));
        // The reader also checks the textures a table names, so a table written without them would
        // end in the texture alert.
        kvtest::write_land_textures(dir.path(), entries);
    }
    // The fatal alert's first line, or "" when the table was accepted.
    std::string read_table()
    {
        // Without this, an accepted table would return the alert of the read before it. last_line
        // is not cleared and keeps its old text.
        first_line.clear();
        try {
            VEZEZU_read_land_use();
        } catch (const fatal_alert &) {
        }
        return first_line;
    }

    kvtest::temp_dir dir;
    std::string first_line, last_line;
};

TEST_F(LandUse, WaterFirstThenSharedLandTextures)
{
    write_table(kvtest::standard_land_use());
    EXPECT_EQ(read_table(), "");
    EXPECT_EQ(ren.num_land_texes, 22);
    EXPECT_EQ(ren.tex_of_use[14], 0);
    EXPECT_EQ(ren.tex_of_use[15], 1);
    EXPECT_EQ(ren.tex_is_water[0], 1);
    EXPECT_EQ(ren.tex_is_water[2], 0);
    // Entry 2 (code 0) is "land2"; entry 22 (code 22) has the same name and takes its texture.
    EXPECT_EQ(ren.tex_of_use[0], 2);
    EXPECT_EQ(ren.tex_of_use[22], ren.tex_of_use[0]);
    EXPECT_STREQ(ren.tex_path[2], "terrain:land20_000");
}

TEST_F(LandUse, BrokenTablesStopTheProgram)
{
    auto standard = kvtest::standard_land_use();

    auto water_late = standard;
    // Puts a land entry first and a water entry at index 5, behind land.
    std::swap(water_late[0], water_late[5]);
    auto bad_code = standard;
    bad_code[40].code = 97;
    auto negative_code = standard;
    negative_code[40].code = -1;
    auto too_many = standard;
    for (int e = 2; e < 80; ++e) too_many[e].name = "distinct" + std::to_string(e);  // 78 + 2 textures

    const struct {
        std::vector<land_use_entry> entries;
        const char *alert;
    } cases[] = {
        {water_late, "I found a water land-use type declared AFTER a NON water land-use type in the land-use file!"},
        {bad_code, "Invalid land-use!"},
        {negative_code, "Invalid land-use!"},
        {too_many, "Too many land-use textures!"},
    };
    for (const auto &c : cases) {
        std::memset(&ren, 0, sizeof ren);
        write_table(c.entries);
        EXPECT_EQ(read_table(), c.alert);
    }

    // A table cut short names its file as it is on disk.
    write_table(standard);
    const std::filesystem::path table = kvtest::bitmaps(dir.path()) / "terrain" / "land_use.txt";
    // Half the bytes remain, so the file opens but its entries run out.
    std::filesystem::resize_file(table, std::filesystem::file_size(table) / 2);
    std::memset(&ren, 0, sizeof ren);
    EXPECT_EQ(read_table(), "File-scanning error!");
    EXPECT_EQ(last_line, table.string());
}

TEST_F(LandUse, MissingFilesStopTheProgram)
{
    // Each test gets a fresh fixture and directory, so no table exists yet.
    EXPECT_EQ(read_table(), "Could not open the land_use file!");
    EXPECT_NE(last_line.find("land_use.txt"), std::string::npos);

    write_table(kvtest::standard_land_use());
    std::memset(&ren, 0, sizeof ren);
    std::filesystem::remove(kvtest::bitmaps(dir.path()) / "terrain/land70_000_C3.bmp");
    std::memset(&ren, 0, sizeof ren);
    EXPECT_EQ(read_table(), "Pre-flight texture-check: Could not open land-use texture!");
}

}  // namespace
