// Hullwright's preference file: the settings record as one block at its offsets, the last
// aircraft and the view after it, a round trip bit for bit, paths below the installation kept
// relative to it, and a damaged file ignored whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "PLN_MAIN.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

namespace {

// Drives handle_prefs in both directions over the globals set, pln[0] and flt[0], with a temporary
// folder as the installation and the alerts recorded. fill() puts a valid state into those
// globals, write() saves them and returns the file's bytes, and read() puts given bytes into a
// file and loads it back into the same globals. Because both directions share them, a test has to
// clear the globals between write() and read(), or old values would pass for loaded ones.
struct HullwrightPrefs : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;
    void SetUp() override
    {
        app_id = APP_HULLWRIGHT;
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        // Cleared bytewise, padding included, because the tests compare whole records with memcmp.
        std::memset(&set, 0, sizeof set);
        std::memset(&pln[0], 0, sizeof pln[0]);
        flt[0] = flt_struct{};
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so later tests in the same process would otherwise
        // see its values.
        std::memset(&set, 0, sizeof set);
        app_id = APP_VANTREL;
    }
    // A sound record: every field away from zero where its checks let it be.
    static void fill()
    {
        C_to_C("Bomb.wpn", set.weapn_name);
        // Below app_path, so the file holds it relative; the aircraft's path further down lies
        // outside and is kept whole.
        C_plus_C(app_path, "Weapons:Bomb.wpn", set.weapn_path);
        // Several values sit at the edge of what is accepted: slot 199 and wing tab 3 pass here,
        // while 200 and 4 are refused below.
        set.acf_mod = 1, set.wpn_mod = 1, set.show_panel = 1, set.rotate_code = 828, set.ins_sel = 199;
        set.fuse_zoom = 2.5f, set.fuse_osx = -30.0f, set.fuse_osy = 12.5f, set.rotate = 100.0f;
        set.rotate_max = 765.0f, set.interface_x = 857.0f, set.interface_y = 196.0f, set.edit_type = 2;
        set.has_t_pln_fuse_top = set.has_t_pln_fuse_lft = set.has_t_pln_totl_any = 1;
        set.move_cons = set.draw_wire = set.lite_tex = 1;
        // Four different bytes, so a changed byte order would show.
        set.blue_sky = 0x12345678;
        set.limsW_tab = 1, set.engnW_tab = 2, set.wingW_tab = 3, set.stabW_tab = 2, set.addiW_tab = 7;
        set.pylnW_tab = 1, set.miscW_tab = 7, set.naceW_tab = 7, set.gearW_tab = 1, set.foilW_tab = 2;
        set.wdefW_tab = 1, set.wbldW_tab = 3;
        for (int i = 0; i < 503; ++i) set.dx_use[i] = i, set.dy_use[i] = i * 0.5f, set.dx_tot[i] = 128, set.dy_tot[i] = 64;
        C_to_C("Jet.acf", pln[0].name);
        C_to_C("/somewhere/Aircraft/Jet.acf", pln[0].path);
        flt[0].x = 1.5f, flt[0].y = -2.25f, flt[0].z = -10.0f, flt[0].the = 3.0f, flt[0].psi = 250.0f, flt[0].phi = -30.0f;
    }
    std::string write()
    {
        auto p = tmp.path("Kestovar 7 Hullwright.prf");
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(handle_prefs(0, PRF_WRITE, p.data()), 1);
        return tmp.read("Kestovar 7 Hullwright.prf");
    }
    int read(const std::string &bytes)
    {
        tmp.write("in.prf", bytes);
        auto p = tmp.path("in.prf");
        return handle_prefs(0, PRF_READ, p.data());
    }
};

}  // namespace

TEST_F(HullwrightPrefs, TheFileIsTheRecordThenTheAircraftAndTheView)
{
    fill();
    const std::string bytes = write();
    ASSERT_EQ(bytes.size(), 5u + 9176u + 500u + 500u + 24u);
    EXPECT_EQ(bytes.substr(0, 5), "i" + std::string("\xc6\x02\x00\x00", 4));  // version 710
    // The record as it lies in memory, but the weapon's path below the installation folder.
    static set_struct stored;
    stored = set;
    // The whole field is zeroed first: the relative path is shorter, and the tail of the absolute
    // one would fail the memcmp.
    std::memset(stored.weapn_path, 0, sizeof stored.weapn_path);
    C_to_C("Weapons:Bomb.wpn", stored.weapn_path);
    EXPECT_EQ(std::memcmp(bytes.data() + 5, &stored, sizeof stored), 0);
    int wpn_mod = 0;
    // A fixed offset, since the memcmp above would still pass if the struct's fields were
    // reordered.
    std::memcpy(&wpn_mod, bytes.data() + 5 + 1004, 4);
    EXPECT_EQ(wpn_mod, 1);
    EXPECT_EQ(bytes.substr(5 + 9176, 7), "Jet.acf");
    // 27 characters and the terminating zero.
    EXPECT_EQ(bytes.substr(5 + 9676, 28), std::string("/somewhere/Aircraft/Jet.acf", 28)) << "outside it, whole";
    float psi = 0;
    // The view is six floats in the order x, y, z, the, psi, phi, so psi is the fifth, at 4 * 4 =
    // 16.
    std::memcpy(&psi, bytes.data() + 5 + 10176 + 16, 4);
    EXPECT_EQ(psi, 250.0f);

    // Read back, every bit as it was.
    static set_struct written;
    written = set;
    const flt_struct view = flt[0];
    std::memset(&set, 0, sizeof set);
    std::memset(&pln[0], 0, sizeof pln[0]);
    flt[0] = flt_struct{};
    ASSERT_EQ(read(bytes), 1);
    EXPECT_EQ(std::memcmp(&set, &written, sizeof set), 0);
    EXPECT_STREQ(pln[0].name, "Jet.acf");
    EXPECT_STREQ(pln[0].path, "/somewhere/Aircraft/Jet.acf");
    for (float flt_struct::*m : {&flt_struct::x, &flt_struct::y, &flt_struct::z, &flt_struct::the, &flt_struct::psi,
                                 &flt_struct::phi})
        EXPECT_EQ(flt[0].*m, view.*m);
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(write(), bytes);
}

TEST_F(HullwrightPrefs, ADamagedFieldRefusesTheWholeFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Each case spoils one field of the live globals after fill(); write() saves it unchecked, so
    // the refusal has to come from the reader.
    const struct {
        const char *what;
        std::function<void()> damage;
    } cases[] = {
        {"a flag of 2", [] { set.acf_mod = 2; }},
        {"a toggle of -1", [] { set.draw_wire = -1; }},
        {"a tab past its window's", [] { set.wingW_tab = 4; }},
        {"a tab below 0", [] { set.wbldW_tab = -1; }},
        {"zoom below 1", [] { set.fuse_zoom = 0.5f; }},
        {"zoom above 100", [] { set.fuse_zoom = 101.0f; }},
        {"the palette off its range", [] { set.interface_x = 900.0f; }},
        {"the palette below its range", [] { set.interface_y = 100.0f; }},
        {"a slot beyond the panel", [] { set.ins_sel = 200; }},
        {"an unknown editing mode", [] { set.edit_type = 3; }},
        {"an unknown turn", [] { set.rotate_code = 5; }},
        {"an offset not a number", [nan] { set.fuse_osx = nan; }},
        {"a turn without end", [inf] { set.rotate_max = inf; }},
        {"a picture size not a number", [nan] { set.dx_use[40] = nan; }},
        {"a negative picture size", [] { set.dy_tot[502] = -1.0f; }},
        {"a weapon name without an end", [] { std::memset(set.weapn_name, 'w', sizeof set.weapn_name); }},
        {"a weapon name with a folder", [] { C_to_C("..:..:x.wpn", set.weapn_name); }},
        {"an aircraft name with a folder", [] { C_to_C("a/b.acf", pln[0].name); }},
        {"a view not a number", [nan] { flt[0].psi = nan; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fill();
        c.damage();
        const std::string bytes = write();
        std::memset(&set, 0, sizeof set);
        // Differs from the zoom in every file written here (2.5, or 0.5 and 101 in the zoom
        // cases), so a value taken from the file would show.
        set.fuse_zoom = 1.0f;  // the defaults
        std::memset(&pln[0], 0, sizeof pln[0]);
        flt[0] = flt_struct{};
        alerts.seen.clear();
        EXPECT_EQ(read(bytes), 0);
        EXPECT_EQ(set.fuse_zoom, 1.0f);
        // fill() stored 2. Even when the fault is in the view, the last 24 bytes, nothing of the
        // record before it may have been applied.
        EXPECT_EQ(set.engnW_tab, 0);
        EXPECT_STREQ(pln[0].name, "");
        EXPECT_EQ(flt[0].psi, 0.0f);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    }

    // Cut short, with more after it, or an aircraft path without an end: refused the same way.
    fill();
    const std::string bytes = write();
    // Exactly the path's 500 bytes are replaced, so the size stays 10205 and only the absent
    // terminator can give the file away.
    const std::string endless_path = bytes.substr(0, 5 + 9676) + std::string(500, 'p') + bytes.substr(5 + 10176);
    for (const std::string &bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", endless_path}) {
        std::memset(&set, 0, sizeof set);
        alerts.seen.clear();
        EXPECT_EQ(read(bad), 0);
        EXPECT_EQ(set.engnW_tab, 0);
        EXPECT_EQ(alerts.seen.size(), 1u);
    }
}
