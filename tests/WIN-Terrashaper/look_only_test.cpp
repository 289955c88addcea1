// Looking changes nothing: each tab opened, its lists browsed and left again marks no data
// changed, and the airport file is written back with only the airports the user edited
// rewritten, every other one byte for byte as it was read.
#include <fstream>
#include <iterator>

#include "IO_APT.H"
#include "HL_PLANET.H"
#include "terrashaper_harness.H"
#include "HL_MENUS.H"
#include "IO_UTILS.H"
#include "HL_WINDOWS.H"

namespace terrashaper_test {

namespace {

std::string bytes_of(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The file after its two header lines (the version line names the writer).
std::string body_of(const std::string &text)
{
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    return second == std::string::npos ? "" : text.substr(second + 1);
}

const char *const apt_file = "Custom Scenery/Test Package/Earth nav data/apt.dat";

// The elevation field of the airport tab: the up arrow of its last digit.
void raise_airport_elevation() { kvtest::scripted_click(80.0f + 10.0f * 4 + 5.0f, 305.0f + 15.0f); }

}  // namespace

TEST_F(Shaper, OpeningEachTabAndBrowsingMarksNothing)
{
    for (int mode : {0, 1, 2, 3, 4, 0}) {
        SCOPED_TRACE(mode);
        tab(mode);
        frames(3);
        if (mode == 3)
            for (int k : {1, 0, 1}) {
                set.apt_index = k;
                frames(2);
            }
        if (mode == 4)
            for (int type : {2, 3, 6}) {
                mnu.search_type = type;
                frames(2);
            }
        EXPECT_EQ(set.env_dirty, 0);
        EXPECT_EQ(set.apt_dirty, 0);
        EXPECT_EQ(set.nav_dirty, 0);
    }
    menu(WRL_CMD_QUIT);
    EXPECT_TRUE(questions.empty());
}

TEST_F(Shaper, SavingAirportsRewritesOnlyTheEditedOne)
{
    const std::string before = bytes_of(disk(apt_file));
    tab(3);
    for (int k : {1, 0}) {
        set.apt_index = k;
        frames(2);
    }
    // Browsing, then saving: the airports as they were.
    menu(WRL_CMD_SAVE_AIRPORTS);
    EXPECT_EQ(body_of(bytes_of(disk(apt_file))), body_of(before));

    // Alpha Field raised a foot: its rows are written anew, Bravo Field's are as they were.
    ASSERT_EQ(set.apt_index, 0);
    raise_airport_elevation();
    EXPECT_EQ(vec_apt[0].h, 121.0f);
    EXPECT_EQ(set.apt_dirty, 1);
    menu(WRL_CMD_SAVE_AIRPORTS);
    const std::string after = body_of(bytes_of(disk(apt_file)));
    const std::string bravo = " 1     80 0 0 KTSB Bravo Field\n"
                              "10   33.200000 -118.800000  04  40.000  4000    0.0000    0.0000  100   111111  1 0 3 0.25 1\n";
    EXPECT_NE(after.find(bravo), std::string::npos) << after;
    EXPECT_NE(after.find(" 1    121 1 0 KTSA Alpha Field\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("Tower Viewpoint", after.find("KTSB")), std::string::npos) << after;
    // Read back as the planet's load reads them, both airports hold what the user left.
    go_to_planet(prg.planet, 1);
    ASSERT_EQ(vec_apt.size(), 2u);
    EXPECT_EQ(vec_apt[0].h, 121.0f);
    EXPECT_EQ(vec_apt[0].rwy.size(), 2u);
    EXPECT_EQ(vec_apt[1].h, 80.0f);
}

// Line ends and spacing of an airport not edited survive, carriage returns included.
TEST(AirportWriter, UneditedAirportsKeepTheirBytes)
{
    kvtest::temp_dir dir;
    const std::string text = "I\r\n715 other header\r\n\r\n 1    120 1 0 KAAA  Spaced   name \r\n"
                             "10   33.520000 -118.470000  09  90.000  5000    0.0000    0.0000  100   111111  1 0 3 0.25 1\r\n"
                             "\r\n17     30 0 0 KBBB Heli\r\n"
                             "10   33.100000 -118.100000  H1  90.000    50    0.0000    0.0000   50   111111  1 0 3 0.25 1\r\n"
                             "\r\n99\r\n";
    kvtest::write_file(dir.path() / "apt.dat", text);
    const int keep = app_id;
    app_id = APP_TERRASHAPER;
    std::snprintf(pth.apt_path, sizeof pth.apt_path, "%s", (dir.path() / "apt.dat").string().c_str());
    ASSERT_EQ(IO_apt(0), 1);
    ASSERT_EQ(vec_apt.size(), 2u);
    vec_apt[1].rwy[0].len = 60.0f;
    vec_apt[1].edited = true;
    ASSERT_EQ(IO_apt(1), 1);
    const std::string out = bytes_of((dir.path() / "apt.dat").string());
    // The first airport's rows up to the edited one, as they were.
    const auto rows = [](const std::string &t) {
        const std::size_t from = t.find(" 1    120");
        return t.substr(from, t.find("17 ") - from);
    };
    EXPECT_EQ(rows(out), rows(text));
    IO_apt(0);
    ASSERT_EQ(vec_apt.size(), 2u);
    EXPECT_EQ(vec_apt[1].rwy[0].len, 60.0f);
    EXPECT_EQ(vec_apt[0].rwy[0].len, 5000.0f);
    vec_apt.clear();
    app_id = keep;
}

}  // namespace terrashaper_test
