// Hullwright's start-up: every live instrument of the catalogue has its picture in the
// installation and loads into texture 500 + code with its sizes recorded; a missing one is a
// broken installation; the last aircraft comes back, or a new one.
#include <string>

#include "HL_TYPES_INS.H"
#include "hullwright_harness.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_startup_test {

using hullwright_test::Editor;

namespace {

namespace fs = std::filesystem;

class Startup : public Editor {
protected:
    // The user's own aircraft, Aircraft/Mine/Mine.acf, a copy of the trainer, opened.
    void mine()
    {
        copy_aircraft("Aircraft/General Aviation/Trainer/Trainer.acf", "Aircraft/Mine/Mine.acf");
        C_to_C("Mine.acf", pln[0].name);
        C_to_C(installed("Aircraft/Mine/Mine.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
    }
    // That aircraft with a weapon of type 4 saved as Mine.wpn.
    void mine_with_its_weapon()
    {
        ASSERT_NO_FATAL_FAILURE(mine());
        fs::create_directories(dir.path() / "Weapons");
        pln[0].wpn[WPN_EDIT_SLOT].type = 4;
        C_to_C("Mine.wpn", set.weapn_name);
        set.weapn_path[0] = 0;
        ASSERT_EQ(IO_wpn(1, 0, WPN_EDIT_SLOT, set.weapn_name, set.weapn_path, 0), 1);
    }
};

std::string disk_form(const char *path)
{
    std::string p = path;
    for (char &c : p)
        if (c == ':') c = '/';
    return p;
}

}  // namespace

TEST(InstrumentPictures, EveryLiveCatalogueEntryIsInTheInstallation)
{
    int live = 0;
    for (int code = 0; code < INS_CODES; ++code) {
        if (ins_is_retired(code)) continue;
        ++live;
        EXPECT_TRUE(fs::is_regular_file(fs::path(KESTOVAR_INSTALL_DIR) / "Resources/bitmaps" / disk_form(ins_path[code])))
            << code << " " << ins_path[code];
    }
    EXPECT_EQ(live, 472);
}

TEST(InstrumentPictures, TheFirstPairNamingOnePictureIsFound)
{
    const char *const paths[] = {"a.bmp", "No Longer Used", "b.bmp", "no longer used", "b.bmp", "a.bmp"};
    int first = -1, second = -1;
    ASSERT_EQ(ins_duplicate(paths, 6, &first, &second), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
    // Retired entries are alike but name nothing; letter case makes pictures differ.
    const char *const fine[] = {"no longer used", "NO LONGER USED", "c.bmp", "C.bmp"};
    EXPECT_EQ(ins_duplicate(fine, 4, &first, &second), 0);
    EXPECT_EQ(ins_duplicate(ins_path, INS_CODES, &first, &second), 0);
}

// The first start shows the default aircraft Vantrel first flies (a new aircraft, a grey
// cylinder, stood on the screen); without that aircraft, a new one.
TEST_F(Startup, ThePicturesLoadWithTheirSizesAndTheDefaultAircraftStandsReady)
{
    // The tail-number plate, 128 x 32; a gauge, 128 x 128; nothing for a retired code.
    EXPECT_EQ(set.dx_use[0], 128.0f);
    EXPECT_EQ(set.dy_use[0], 32.0f);
    EXPECT_EQ(set.dx_tot[0], 128.0f);
    EXPECT_EQ(set.dy_tot[0], 32.0f);
    EXPECT_EQ(set.dx_use[94], 128.0f);
    EXPECT_EQ(set.dx_use[250], 0.0f);
    EXPECT_GT(set.dx_use[475], 0.0f);
    // No aircraft of its own yet: the default airliner, unchanged, the defaults of the settings.
    EXPECT_STREQ(pln[0].name, "United-Air.acf");
    EXPECT_TRUE(fs::equivalent(pln[0].path, disk("Aircraft/Heavy Metal/B747-400 United/United-Air.acf")));
    EXPECT_GT(pln[0].num_engines, 0);
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_EQ(set.show_panel, 1);
    EXPECT_EQ(set.interface_x, 512.0f);
    EXPECT_EQ(set.fuse_zoom, 1.0f);
    EXPECT_EQ(ren.zoom_act, 1.0f);
    EXPECT_EQ(std::string(wrk_path), std::string(app_path));
    EXPECT_TRUE(alerts.empty());

    // A first start in an installation without it: a new aircraft, unnamed, quietly.
    set.acf_mod = 0;
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    ASSERT_EQ(gdone, 1);
    fs::remove(dir.path() / "Resources/Preferences/Kestovar 7 Hullwright.prf");
    fs::remove(dir.path() / "Aircraft/Heavy Metal/B747-400 United/United-Air.acf");
    restart();
    EXPECT_EQ(pln[0].name[0], 0);
    EXPECT_EQ(pln[0].tailnum[0], 'N');
    EXPECT_EQ(set.acf_mod, 0);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(Startup, AMissingInstrumentPictureStopsTheStartNamingIt)
{
    fs::remove(dir.path() / "Resources/bitmaps/cockpit/standard/altimeter_GA.bmp");
    EXPECT_THROW(restart(), fatal_alert);
    ASSERT_FALSE(alerts.empty());
    const auto &a = alerts.back();
    EXPECT_EQ(a.lines[0], "I could not find an instrument!");
    EXPECT_EQ(a.lines[1], "I need this instrument:");
    EXPECT_EQ(a.lines[2], disk("Resources/bitmaps/cockpit/standard/altimeter_GA.bmp"));
}

TEST_F(Startup, AMissingStartPictureLeavesAPlainScreenWithANotice)
{
    fs::remove(dir.path() / "Resources/bitmaps/intro.bmp");
    restart();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts[0].lines[1], disk("Resources/bitmaps/intro.bmp"));
    EXPECT_EQ(gdone, 0);
}

TEST_F(Startup, TheLastAircraftAndItsWeaponComeBack)
{
    ASSERT_NO_FATAL_FAILURE(mine_with_its_weapon());
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    ASSERT_EQ(gdone, 1);

    restart();
    EXPECT_STREQ(pln[0].name, "Mine.acf");
    EXPECT_STREQ(set.weapn_name, "Mine.wpn");
    EXPECT_EQ(pln[0].wpn[WPN_EDIT_SLOT].type, 4);
    EXPECT_EQ(set.acf_mod + set.wpn_mod, 0);

    // The file gone: a new aircraft, quietly.
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    fs::remove(dir.path() / "Aircraft/Mine/Mine.acf");
    restart();
    EXPECT_EQ(pln[0].name[0], 0);
    EXPECT_EQ(set.weapn_name[0], 0);
    EXPECT_TRUE(alerts.empty());
}

// The installation copied or moved whole: the copy opens the last aircraft and weapon of its own
// folder without a word, whether the old folder is still there (a copy) or not (a move). The
// old folder is a link to this one, which goes for the move.
TEST_F(Startup, TheLastAircraftComesBackInACopiedOrMovedInstallation)
{
    kvtest::temp_dir elsewhere;
    const fs::path old_place = elsewhere.path() / "Kestovar";
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "copied");
        fs::create_directory_symlink(dir.path(), old_place);
        PLAT_override_exe_folder(old_place.c_str());
        restart();
        ASSERT_NO_FATAL_FAILURE(mine_with_its_weapon());
        APPLICATION_handlemenu(PLN_CMD_QUIT);
        ASSERT_EQ(gdone, 1);
        VEZEZU_finishup();
        if (moved) fs::remove(old_place);

        PLAT_override_exe_folder(dir.str().c_str());
        alerts.clear();
        start();
        EXPECT_STREQ(pln[0].name, "Mine.acf");
        EXPECT_EQ(IO_shown_path(pln[0].path), disk("Aircraft/Mine/Mine.acf"));
        EXPECT_STREQ(set.weapn_name, "Mine.wpn");
        EXPECT_EQ(IO_shown_path(set.weapn_path), disk("Weapons/Mine.wpn"));
        EXPECT_EQ(pln[0].wpn[WPN_EDIT_SLOT].type, 4);
        EXPECT_TRUE(alerts.empty()) << alerts[0].lines[0];
        fs::remove(old_place);
    }
}

// The last aircraft's wing-root airfoil damaged: one notice names it at the start, though the
// root names it for both of its tables and the frames after the start build the wing again.
TEST_F(Startup, ADamagedWingRootAirfoilIsToldOnce)
{
    // The trainer's airfoils beside it before it is opened.
    fs::create_directories(disk("Aircraft/Mine"));
    fs::copy(fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft/General Aviation/Trainer/airfoils", disk("Aircraft/Mine/airfoils"));
    ASSERT_NO_FATAL_FAILURE(mine());
    const std::string foil = disk("Aircraft/Mine/airfoils/" + std::string(pln[0].Rafl0[PART_WING0]));
    APPLICATION_handlemenu(PLN_CMD_QUIT);
    const std::string good = kvtest::read_file(foil);
    ASSERT_GT(good.size(), 1000u) << foil;
    kvtest::write_file(foil, good.substr(0, good.size() / 2));
    alerts.clear();
    restart();
    frames(5);
    int told = 0;
    for (const auto &a : alerts) told += a.lines[0] == "This airfoil file is cut short or damaged:" && a.lines[1] == foil;
    EXPECT_EQ(told, 1);
    EXPECT_STREQ(pln[0].name, "Mine.acf");
}

// At rest, with nothing to do, the editor draws no frame in a scripted minute.
TEST_F(Startup, AtRestItDrawsNothing)
{
    EXPECT_GT(kvtest::scripted_rest_seconds(), 60.0);
}

// Ctrl+Q, its keys let go while the question is up, then Cancel: the editor rests again.
TEST_F(Startup, AfterCtrlQAndCancelItRestsAgain) { expect_rest_after_ctrl_q_and_cancel(set.acf_mod); }

}  // namespace hullwright_startup_test
