/*
 * Checks how IO_wpn writes and reads one weapon slot, and how get_wpn_path picks the folder a
 * weapon name is found in. A typical test fills a slot, saves it under the temporary folder, loads
 * it into another slot or plane and compares the raw bytes of both. The editor cases expect those
 * bytes unchanged, while the simulator cases expect converted units, a shifted origin and, for one
 * kind, a text report. The code under test works on globals such as pln, app_id, wpn_mod_flag and
 * body_areas_hook, so the fixture sets them up before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "IO_WPN.H"
#include "io_temp_dir.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

namespace {

const char *const FIN_FOIL = "NACA 0012 fin section of 39 characters!";
// With its terminator the name takes 40 bytes, so four of them fill the 160 bytes of mis_afl and
// leave no spare byte to hide a misplaced copy.
static_assert(sizeof "NACA 0012 fin section of 39 characters!" == 40, "a fin airfoil name fills its text");

// The slot's record and shape in file order.
std::string slot_bytes(int p, int s)
{
    // Builds the same sequence the file holds after its 5-byte header, so the result can be
    // compared with a file's tail or with another slot.
    const pln_struct &a = pln[p];
    std::string b(reinterpret_cast<const char *>(&a.wpn[s]), sizeof(wpn_struct));
    b.append(reinterpret_cast<const char *>(&a.body_r[s]), 4);
    b.append(reinterpret_cast<const char *>(a.body_X[s]), sizeof a.body_X[s]);
    b.append(reinterpret_cast<const char *>(a.body_Y[s]), sizeof a.body_Y[s]);
    b.append(reinterpret_cast<const char *>(a.body_Z[s]), sizeof a.body_Z[s]);
    return b;
}

// A weapon with every number set from a seed (no NaN), fin airfoil names of 39 characters.
void fill_weapon(int p, int s, unsigned seed, int type)
{
    // A fixed seed repeats the same values on each run, and different seeds give slots that can be
    // told apart.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> value(-100.0f, 100.0f);
    pln_struct &a = pln[p];
    wpn_struct &w = a.wpn[s];
    auto *f = reinterpret_cast<float *>(&w);
    // Treats the whole record as floats to reach its fields without naming them. The texts and
    // integer fields are overwritten below, so this has to come first.
    for (size_t i = 0; i < sizeof w / 4; ++i) f[i] = value(rng);
    // Clearing first removes the random bytes that would otherwise remain behind a text's
    // terminator.
    std::memset(w.mis_afl, 0, sizeof w.mis_afl);
    for (auto &name : w.mis_afl) std::strcpy(name, FIN_FOIL);
    std::memset(w.xchr_overflow, 0, sizeof w.xchr_overflow);
    std::strcpy(w.xchr_overflow, "reserve");
    w.type = type;
    // The reader sets this flag from the kind: 1 to 4 give 0, others such as 0, 5 or 7 give 1.
    // Storing the same value here lets a loaded slot match byte for byte.
    w.free_flyer = (type >= 1 && type <= 4) ? 0 : 1;
    a.body_r[s] = value(rng);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 18; ++j) {
            a.body_X[s][i][j] = value(rng);
            a.body_Y[s][i][j] = value(rng);
            a.body_Z[s][i][j] = value(rng);
        }
}

// Gives each test a temporary folder with an aircraft and a shared weapons folder, two zeroed
// planes and the editor as the running program. Tests of the simulator change app_id themselves.
struct WpnFile : ::testing::Test {
    io_temp_dir tmp;
    alert_recorder alerts;
    int wpn_mod = 0;

    void SetUp() override
    {
        app_id = APP_HULLWRIGHT;
        // The flag lives in the fixture, so TearDown must clear this pointer before the object
        // goes away.
        wpn_mod_flag = &wpn_mod;
        // The programs' scratch image, which the aircraft's textures load through.
        alignas(16) static unsigned char scratch[SCRATCH_BYTES];
        // The buffer is static because scratch_array keeps pointing at it after this fixture is
        // gone. An array that is already set is kept.
        if (!scratch_array) scratch_array = scratch;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&pln[1], 0, sizeof pln[1]);
        std::filesystem::create_directories(tmp.dir() / "Aircraft" / "Jet" / "weapons");
        std::filesystem::create_directories(tmp.dir() / "Weapons");
        std::snprintf(wpn_path, sizeof wpn_path, "%s/Weapons:", tmp.dir().c_str());
        // Both planes name the same aircraft file, so a weapon saved for plane 0 is also found
        // when plane 1 looks it up.
        for (int p : {0, 1}) {
            std::strcpy(pln[p].name, "jet.acf");
            std::snprintf(pln[p].path, sizeof pln[p].path, "%s/Aircraft:Jet:jet.acf", tmp.dir().c_str());
        }
    }
    void TearDown() override
    {
        wpn_mod_flag = nullptr;
        body_areas_hook = nullptr;
        app_id = APP_VANTREL;
    }

    // Writes slot s of plane p to a file of the temporary folder.
    int save(int p, int s, const char *name, const std::string &rel)
    {
        // IO_wpn takes a writable path, hence the copy. The final 1 goes with a path that is
        // already complete; calls that pass 0 look the weapon up by name.
        std::vector<char> path = tmp.path(rel);
        return IO_wpn(1, p, s, name, path.data(), 1);
    }
    int load(int p, int s, const std::string &rel)
    {
        std::vector<char> path = tmp.path(rel);
        return IO_wpn(0, p, s, "", path.data(), 1);
    }
};

TEST_F(WpnFile, WrittenWeaponReadsBackWhole)
{
    fill_weapon(0, WPN_EDIT_SLOT, 1, 7);
    // Raised by hand, so the zero expected afterwards can only come from the successful save.
    wpn_mod = 1;
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "rocket.wpn", "rocket.wpn"), 1);
    EXPECT_EQ(wpn_mod, 0);

    const std::string file = tmp.read("rocket.wpn");
    ASSERT_EQ(file.size(), static_cast<size_t>(WPN_FILE_BYTES));
    // The header is one byte-order tag and a 4-byte version, so the record starts at byte 5.
    EXPECT_EQ(file[0], 'i');
    int version;
    std::memcpy(&version, file.data() + 1, 4);
    EXPECT_EQ(version, 1);
    EXPECT_TRUE(file.substr(5) == slot_bytes(0, WPN_EDIT_SLOT));

    wpn_mod = 1;
    // Another plane and another slot, so the match cannot come from data that was already there.
    ASSERT_EQ(load(1, 3, "rocket.wpn"), 1);
    EXPECT_TRUE(slot_bytes(1, 3) == slot_bytes(0, WPN_EDIT_SLOT));
    EXPECT_EQ(wpn_mod, 0);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(WpnFile, FileInTheOtherByteOrderReadsWithItsTexts)
{
    fill_weapon(0, 0, 2, 2);
    std::string body = slot_bytes(0, 0);
    // Another byte order: every word turned round, the texts stored as they read.
    for (size_t i = 0; i + 3 < body.size(); i += 4) {
        // Texts are byte sequences with no word order, so the 160 bytes of fin names and the tail
        // from xchr_overflow to the end of the record stay as they are. Any other word is
        // reversed: bytes 1 2 3 4 become 4 3 2 1.
        const bool text = (i >= offsetof(wpn_struct, mis_afl) && i < offsetof(wpn_struct, mis_afl) + 160) ||
                          (i >= offsetof(wpn_struct, xchr_overflow) && i < sizeof(wpn_struct));
        if (!text) std::swap(body[i], body[i + 3]), std::swap(body[i + 1], body[i + 2]);
    }
    // Version 1 with its highest byte first. The explicit length 4 is needed because the literal
    // would otherwise end at its first zero byte.
    tmp.write("swapped.wpn", std::string("a") + std::string("\0\0\0\1", 4) + body);

    ASSERT_EQ(load(1, 4, "swapped.wpn"), 1);
    EXPECT_TRUE(slot_bytes(1, 4) == slot_bytes(0, 0));
    EXPECT_STREQ(pln[1].wpn[4].mis_afl[3], FIN_FOIL);
    EXPECT_EQ(pln[1].wpn[4].free_flyer, 0);
}

TEST_F(WpnFile, TheAircraftsOwnWeaponsFolderComesFirst)
{
    fill_weapon(0, WPN_EDIT_SLOT, 3, 5);
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "Weapons/bomb.wpn"), 1);
    // The two files share a name and differ in kind, 5 in the shared folder and 6 in the
    // aircraft's own, so the kind that loads tells which file was read.
    pln[0].wpn[WPN_EDIT_SLOT].type = 6;
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "Aircraft/Jet/weapons/bomb.wpn"), 1);

    char path[500];
    auto on_disk = [&path]() {  // paths keep ':' until a file is opened
        std::string s(path);
        for (char &c : s)
            if (c == ':') c = '/';
        return s;
    };
    get_wpn_path(1, "bomb.wpn", path);
    EXPECT_EQ(on_disk(), tmp.str("Aircraft/Jet/weapons/bomb.wpn"));
    ASSERT_EQ(IO_wpn(0, 1, 2, "bomb.wpn", path, 0), 1);
    EXPECT_EQ(pln[1].wpn[2].type, 6);

    std::filesystem::remove(tmp.dir() / "Aircraft" / "Jet" / "weapons" / "bomb.wpn");
    // With the aircraft's own file gone, the same name has to resolve to the shared folder. path
    // still holds the old answer, so it is asked for again.
    get_wpn_path(1, "bomb.wpn", path);
    EXPECT_EQ(on_disk(), tmp.str("Weapons/bomb.wpn"));
    ASSERT_EQ(IO_wpn(0, 1, 2, "bomb.wpn", path, 0), 1);
    EXPECT_EQ(pln[1].wpn[2].type, 5);
}

TEST_F(WpnFile, MissingWeaponLeavesTheSlotAndSetsItsFlight)
{
    char path[500];
    pln[1].wpn[6].type = 2;
    EXPECT_EQ(IO_wpn(0, 1, 6, "nowhere.wpn", path, 0), 0);
    EXPECT_EQ(pln[1].wpn[6].free_flyer, 0);
    // SetUp zeroed this slot, so a 1 here shows that the flag is set even though the load returns
    // 0.
    EXPECT_EQ(IO_wpn(0, 1, 7, "nowhere.wpn", path, 0), 0);  // an empty slot flies free as kind 0
    EXPECT_EQ(pln[1].wpn[7].free_flyer, 1);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(WpnFile, NamesThatLeaveTheirFoldersAreNotLookedUp)
{
    fill_weapon(0, WPN_EDIT_SLOT, 4, 3);
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "Aircraft/escape.wpn"), 1);
    char path[500];
    // Covers both separators, a climb hidden behind a folder (one level down, two up) and an empty
    // name. Each must give an empty path and a failed load.
    for (const char *name : {"..:escape.wpn", "../escape.wpn", "sub:..:..:escape.wpn", ""}) {
        get_wpn_path(1, name, path);
        EXPECT_STREQ(path, "") << name;
        EXPECT_EQ(IO_wpn(0, 1, 1, name, path, 0), 0) << name;
    }
    EXPECT_EQ(pln[1].wpn[1].type, 0);
}

TEST_F(WpnFile, TruncatedFileIsANoticeAndChangesNothing)
{
    fill_weapon(0, WPN_EDIT_SLOT, 5, 1);
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "short.wpn"), 1);
    // One missing byte is enough for the file to be refused.
    std::filesystem::resize_file(tmp.dir() / "short.wpn", WPN_FILE_BYTES - 1);
    // The target gets its own seed and kind, so even a partly copied record would show in the
    // comparison.
    fill_weapon(1, 2, 6, 8);
    const std::string before = slot_bytes(1, 2);
    wpn_mod = 1;

    EXPECT_EQ(load(1, 2, "short.wpn"), 0);
    EXPECT_TRUE(slot_bytes(1, 2) == before);
    // A failed load must not mark unsaved work as saved.
    EXPECT_EQ(wpn_mod, 1);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], "This weapon file ends before all of its data!");
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("short.wpn"));
}

TEST_F(WpnFile, SavingReloadsEverySlotCarryingThatWeapon)
{
    // Slots 2 and 7 carry the weapon about to be saved; slot 9 carries another and must stay
    // zeroed.
    for (int i : {2, 7, 9}) std::strcpy(pln[0].wpn_name[i], i == 9 ? "other.wpn" : "gun.wpn");
    fill_weapon(0, WPN_EDIT_SLOT, 7, 1);
    // Saved into the aircraft's weapons folder, where a lookup of gun.wpn finds it.
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "gun.wpn", "Aircraft/Jet/weapons/gun.wpn"), 1);
    EXPECT_TRUE(slot_bytes(0, 2) == slot_bytes(0, WPN_EDIT_SLOT));
    EXPECT_TRUE(slot_bytes(0, 7) == slot_bytes(0, WPN_EDIT_SLOT));
    EXPECT_EQ(pln[0].wpn[9].type, 0);
}

TEST_F(WpnFile, AFailedSaveKeepsTheUnsavedChanges)
{
    fill_weapon(0, WPN_EDIT_SLOT, 8, 1);
    wpn_mod = 1;
    // The folder does not exist, so the file cannot be created.
    EXPECT_EQ(save(0, WPN_EDIT_SLOT, "", "no such folder/gun.wpn"), 0);
    EXPECT_EQ(wpn_mod, 1);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
}

// The simulator's body-area routine, answering for a shape of four points.
void four_point_areas(int, int, int weapon, float, float, float, float *frn, float *sid, float *top, float *x,
                      float *y, float *z, float *area, float *jxx, float *jyy, float *jzz)
{
    // The load that reaches this routine is for slot 11, so this argument is not the slot number.
    EXPECT_EQ(weapon, 1);
    // The areas are running values of the routine: the reader starts them at zero.
    EXPECT_EQ(*frn, 0.0f);
    EXPECT_EQ(*sid, 0.0f);
    EXPECT_EQ(*top, 0.0f);
    *frn = 0.5f, *sid = 2.0f, *top = 2.25f, *x = 0.0f, *y = -0.125f, *z = 0.75f;
    *area += 4.0f, *jxx = 4.0f, *jyy = 16.0f, *jzz = 1.0f;
}

TEST_F(WpnFile, SimulatorTurnsTheWeaponIntoFlightUnitsAndReportsIt)
{
    app_id = APP_VANTREL;
    // Set here so that the expected numbers below do not depend on what ran before.
    con.fttomtrs = 0.3048f;
    con.fpmtomsc = 0.3048f / 60.0f;
    con.sftosmtr = 0.3048f * 0.3048f;
    con.lbstokgs = 0.45359251f;
    con.lbstontn = 0.45359251f * 9.8f;
    body_areas_hook = four_point_areas;
    std::FILE *report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    vantrel_out = report;

    pln_struct &a = pln[0];
    wpn_struct &w = a.wpn[WPN_EDIT_SLOT];
    std::memset(&w, 0, sizeof w);
    w.type = 5;
    w.cgY = 1.0f;
    w.cgZ = 10.0f;
    w.Ywpn_att = 3.0f;
    w.Zwpn_att = 20.0f;
    w.bul_muzzle_speed = 1000.0f;
    w.total_weapon_mass_max = 100.0f;
    w.mis_thrust[1] = 10.0f;
    w.mis_fin_z[2] = 15.0f;
    a.body_Y[WPN_EDIT_SLOT][3][4] = 2.0f;
    a.body_Z[WPN_EDIT_SLOT][19][17] = 30.0f;
    // The save writes the slot's values as they stand; the conversion checked below happens on
    // loading.
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "Weapons/missile.wpn"), 1);
    ASSERT_EQ(load(0, 11, "Weapons/missile.wpn"), 1);
    vantrel_out = nullptr;

    const wpn_struct &r = a.wpn[11];
    EXPECT_FLOAT_EQ(r.cgY, 0.3048f);
    // Positions are first taken relative to the centre of gravity, then converted: 3 - 1 = 2 feet
    // up and 20 - 10 = 10 feet along.
    EXPECT_FLOAT_EQ(r.Ywpn_att, 2.0f * 0.3048f);  // from the weapon's own centre of gravity
    EXPECT_FLOAT_EQ(r.Zwpn_att, 10.0f * 0.3048f);
    EXPECT_FLOAT_EQ(r.bul_muzzle_speed, 304.8f);
    // The file has only the maximum mass set; the current mass is filled from it, 100 lb giving
    // 45.359251 kg.
    EXPECT_FLOAT_EQ(r.total_weapon_mass_now, 45.359251f);
    EXPECT_FLOAT_EQ(r.mis_thrust[1], 10.0f * 0.45359251f * 9.8f);
    EXPECT_FLOAT_EQ(r.mis_fin_z[2], 5.0f * 0.3048f);
    EXPECT_FLOAT_EQ(a.body_Y[11][3][4], 0.3048f);
    EXPECT_FLOAT_EQ(a.body_Z[11][19][17], 20.0f * 0.3048f);
    // A point left at zero is shifted as well: 0 - 10 = -10 feet.
    EXPECT_FLOAT_EQ(a.body_Z[11][0][0], -10.0f * 0.3048f);
    // The hook's moments divided by its area of 4: 4/4 = 1, 16/4 = 4 and 1/4 = 0.25. The radii in
    // the report are their square roots: roll 0.5 from Jzz, pitch 1 from Jxx, yaw 2 from Jyy.
    EXPECT_FLOAT_EQ(r.Jxx_unitmass, 1.0f);
    EXPECT_FLOAT_EQ(r.Jyy_unitmass, 4.0f);
    EXPECT_FLOAT_EQ(r.Jzz_unitmass, 0.25f);
    EXPECT_EQ(r.free_flyer, 1);

    std::rewind(report);
    std::string text;
    for (int c; (c = std::fgetc(report)) != EOF;) text += static_cast<char>(c);
    std::fclose(report);
    const std::string rule(101, '=');
    // Compared character for character, so spelling, spacing and the missing line break after the
    // first rule all count.
    const std::string want = "\n" + rule + "Weaapon " + tmp.str("Weapons/missile.wpn") + ":\n" + rule + "\n" +
                             "The frontal area                is    0.500 square meters.\n"
                             "The side area                   is    2.000 square meters.\n"
                             "The top area                    is    2.250 square meters.\n"
                             "The longitudinal centroid       is    0.750 meters from the CG OF THE WEAPON.\n"
                             "The lateral      centroid       is    0.000 meters from the CG OF THE WEAPON.\n"
                             "The vertical     centroid       is   -0.125 meters from the CG OF THE WEAPON.\n"
                             "The radius of gyration in roll  is    0.500 meters.\n"
                             "The radius of gyration in pitch is    1.000 meters.\n"
                             "The radius of gyration in yaw   is    2.000 meters.\n\n";
    EXPECT_EQ(text, want);
}

TEST_F(WpnFile, SimulatorBombHangsAtItsAttachPointWithoutAReport)
{
    app_id = APP_VANTREL;
    // A factor of one half keeps the expected values exact.
    con.fttomtrs = 0.5f;
    body_areas_hook = four_point_areas;
    std::FILE *report = std::tmpfile();
    vantrel_out = report;
    wpn_struct &w = pln[0].wpn[WPN_EDIT_SLOT];
    std::memset(&w, 0, sizeof w);
    w.type = 3;
    w.Ywpn_att = -2.0f;
    w.Zwpn_att = 4.0f;
    w.s_frn = 9.0f;
    ASSERT_EQ(save(0, WPN_EDIT_SLOT, "", "Weapons/tank.wpn"), 1);
    ASSERT_EQ(load(0, 1, "Weapons/tank.wpn"), 1);
    vantrel_out = nullptr;
    const wpn_struct &r = pln[0].wpn[1];
    // For this kind the centre of gravity takes over the attach point, -2 * 0.5 = -1 and 4 * 0.5 =
    // 2, which leaves the attach offset at zero.
    EXPECT_FLOAT_EQ(r.cgY, -1.0f);
    EXPECT_FLOAT_EQ(r.cgZ, 2.0f);
    EXPECT_FLOAT_EQ(r.Ywpn_att, 0.0f);
    EXPECT_FLOAT_EQ(r.s_frn, 9.0f);  // kind 3 keeps its stored areas
    EXPECT_EQ(r.free_flyer, 0);
    // A position of zero means nothing was written to the report.
    EXPECT_EQ(std::ftell(report), 0L);
    std::fclose(report);
}

}  // namespace
