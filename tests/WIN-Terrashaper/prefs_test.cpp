// Terrashaper's preference file: the settings record as it lies in memory, then the frame
// period and the planet; a file that is not wholly sound is ignored with one notice.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "WRL_MAIN.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"

namespace {

// The settings, planet, clock and program id are globals that handle_prefs reads and writes, so
// each test starts from zeroed settings and puts the id back afterwards. The static helpers build
// a file's bytes by hand, which lets a test spoil one part and leave the rest sound.
struct TerrashaperPrefs : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;
    void SetUp() override
    {
        app_id = APP_TERRASHAPER;
        std::memset(&set, 0, sizeof set);
        prg.planet = 0;
        clk.prd = 0.02f;
    }
    void TearDown() override
    {
        std::memset(&set, 0, sizeof set);
        prg.planet = 0;
        app_id = APP_VANTREL;
    }
    // A sound record with every kind of field set away from zero.
    static set_struct sound_record()
    {
        // Fields not named below stay zero. Several values sit next to ones the damage cases
        // refuse: node 200 against 201, list position 499 against 500.
        set_struct s{};
        s.mainW_tab = 3;
        s.map_mode = 6;
        s.vec_mode = 12;
        s.obj_mode = -2;
        s.env_dirty = 1;
        s.ins_index = 7;
        s.nav_index = 12;
        s.apt_index = 4;
        s.rwy_index = 2;
        s.sta_index = 1;
        s.map_lat_file = -34.0f;
        s.map_lon_file = 151.0f;
        s.map_i_elev = 150;
        s.vec_typ_sel = 5;
        s.map_j_elev = 200;
        s.vec_ind_sel = 9;
        s.units = 426;
        s.show_polynum = 1;
        s.tex_list_os = 499;
        s.map_tex_app = -97;
        std::strcpy(s.texpath[0], "grass");
        // A colon parts the folder from the name, and the two escaped bytes are one UTF-8 letter,
        // so a reader that refused subfolders or bytes above 127 would fail the sound record.
        std::strcpy(s.texpath[499], "fields:Fl\xc3\xbc" "gel");
        s.dx_use = 800.0f;
        s.dx_tot = 1024.0f;
        return s;
    }
    static std::string header(int version)
    {
        // The length 4 is given because the version's bytes include zeros, at which a plain C
        // string would end.
        return "i" + std::string(reinterpret_cast<const char *>(&version), 4);
    }
    // The period and planet follow the record and are no part of set_struct, so they are passed
    // separately.
    static std::string body(const set_struct &s, float prd, int planet)
    {
        std::string b(reinterpret_cast<const char *>(&s), sizeof s);
        b.append(reinterpret_cast<const char *>(&prd), 4);
        b.append(reinterpret_cast<const char *>(&planet), 4);
        return b;
    }
};

}  // namespace

TEST_F(TerrashaperPrefs, TheRecordComesBackBitForBitWithThePeriodAndPlanet)
{
    set = sound_record();
    clk.prd = 0.5f;  // stored as it is, clamped when read
    prg.planet = 1;
    auto p = tmp.path("Kestovar 7 Terrashaper.prf");
    ASSERT_EQ(handle_prefs(0, PRF_WRITE, p.data()), 1);
    const std::string bytes = tmp.read("Kestovar 7 Terrashaper.prf");
    // 75129 bytes in all: 5 of header, the record, then 4 each for period and planet. A change to
    // set_struct's size breaks this count.
    ASSERT_EQ(bytes.size(), 5u + 75116u + 8u);
    EXPECT_EQ(bytes.substr(0, 5), header(711));
    // Kept because set is wiped before the read, and the copy is what the result is compared with.
    const set_struct written = set;
    EXPECT_EQ(std::memcmp(bytes.data() + 5, &written, sizeof written), 0);
    EXPECT_EQ(bytes.substr(5 + 100, 5), "grass");  // the texture names start at byte 100

    // Values unlike those written, so a read that returned 1 but loaded nothing would fail below.
    std::memset(&set, 0, sizeof set);
    prg.planet = 0;
    clk.prd = 0.02f;
    ASSERT_EQ(handle_prefs(0, PRF_READ, p.data()), 1);
    EXPECT_EQ(std::memcmp(&set, &written, sizeof set), 0);
    EXPECT_EQ(prg.planet, 1);
    // The 0.5 in the file comes back as 0.08, the upper limit applied on reading.
    EXPECT_FLOAT_EQ(clk.prd, 0.08f);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(TerrashaperPrefs, TheOtherProgramsVersionIsRefused)
{
    // Only the version differs from a sound file, so the refusal rests on it alone. Had the body
    // been loaded, tab 3, units 426 and planet 1 would show.
    tmp.write("old.prf", header(710) + body(sound_record(), 0.02f, 1));
    auto p = tmp.path("old.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 0);
    EXPECT_EQ(set.mainW_tab, 0);
    EXPECT_EQ(set.units, 0);
    EXPECT_EQ(prg.planet, 0);
}

TEST_F(TerrashaperPrefs, ADamagedFieldIgnoresTheWholeFileWithOneNotice)
{
    // Each case spoils one value of an otherwise sound file. Planet has its own column because
    // spoil reaches only the record.
    const struct {
        const char *what;
        std::function<void(set_struct &)> spoil;
        int planet;
    } cases[] = {
        {"tab 5", [](set_struct &s) { s.mainW_tab = 5; }, 0},
        {"terrain tool 7", [](set_struct &s) { s.map_mode = 7; }, 0},
        {"line tool 6", [](set_struct &s) { s.vec_mode = 6; }, 0},
        {"object tool 1", [](set_struct &s) { s.obj_mode = 1; }, 0},
        {"units 424", [](set_struct &s) { s.units = 424; }, 0},
        {"a dirty flag of 2", [](set_struct &s) { s.apt_dirty = 2; }, 0},
        {"a display flag of -1", [](set_struct &s) { s.show_tex = -1; }, 0},
        {"a cell corner of 33.5", [](set_struct &s) { s.map_lat_file = 33.5f; }, 0},
        {"a cell corner of 90", [](set_struct &s) { s.map_lat_file = 90.0f; }, 0},
        {"a cell corner of -181", [](set_struct &s) { s.map_lon_file = -181.0f; }, 0},
        {"a node outside the grid", [](set_struct &s) { s.map_j_elev = 201; }, 0},
        {"list position -98", [](set_struct &s) { s.tex_list_os = -98; }, 0},
        {"list position 500", [](set_struct &s) { s.tex_list_os = 500; }, 0},
        {"a brush of 500", [](set_struct &s) { s.map_tex_app = 500; }, 0},
        {"a texture name without its end", [](set_struct &s) { std::memset(s.texpath[250], 'a', 150); }, 0},
        {"an absolute texture path", [](set_struct &s) { std::strcpy(s.texpath[3], "/etc/passwd"); }, 0},
        {"a texture path climbing out", [](set_struct &s) { std::strcpy(s.texpath[3], "a:..:..:b"); }, 0},
        {"an overlay size that is not a number", [](set_struct &s) { s.dy_tot = std::nanf(""); }, 0},
        {"planet 2", [](set_struct &) {}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_struct s = sound_record();
        c.spoil(s);
        tmp.write("bad.prf", header(711) + body(s, 0.02f, c.planet));
        std::memset(&set, 0, sizeof set);
        // No case's file holds 425 (they hold 426, or 424 in the units case), so a record copied
        // in before all checks were done, the planet's included, would show here.
        set.units = 425;
        alerts.seen.clear();
        auto p = tmp.path("bad.prf");
        EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 0);
        EXPECT_EQ(set.units, 425);
        EXPECT_EQ(set.mainW_tab, 0);
        EXPECT_STREQ(set.texpath[0], "");
        // An ASSERT, since indexing an empty list on the next line would be undefined.
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    }
    // Cut short, and with bytes after the body.
    const std::string whole = header(711) + body(sound_record(), 0.02f, 0);
    // The cut leaves one of the planet's four bytes, with record and period whole; the other file
    // is sound but for one extra byte.
    for (const std::string &bytes : {whole.substr(0, whole.size() - 3), whole + "x"}) {
        tmp.write("bad.prf", bytes);
        std::memset(&set, 0, sizeof set);
        auto p = tmp.path("bad.prf");
        EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 0);
        EXPECT_EQ(set.mainW_tab, 0);
    }
    // A name with ".." inside a word is a name.
    set_struct fine = sound_record();
    // Unlike "a:..:..:b" above, the dots here are not a whole part between colons, so the file
    // loads and the name is kept.
    std::strcpy(fine.texpath[3], "a..b");
    tmp.write("fine.prf", header(711) + body(fine, 0.02f, 0));
    auto p = tmp.path("fine.prf");
    EXPECT_EQ(handle_prefs(0, PRF_READ, p.data()), 1);
    EXPECT_STREQ(set.texpath[3], "a..b");
}
