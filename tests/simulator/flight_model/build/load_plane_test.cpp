// Putting an aircraft into a plane slot: the file, or the default aircraft in its place.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_WINDOWS.H"
#include "ACF_BUILD.H"
#include "IO_ACF.H"
#include "IO_UTILS.H"
#include "LOAD_PLANE.H"
#include "SIM_MAIN.H"
#include "io_temp_dir.H"
#include "HL_SCRATCH.H"

namespace {

alignas(16) unsigned char scratch_image[4194304];

class LoadPlane : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    std::string app;

    void SetUp() override
    {
        app = tmp.dir().string() + "/";
        C_to_C(app.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        // The stock panels a slot-0 aircraft without its own panel is drawn on.
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        if (!scratch_array) scratch_array = scratch_image;
        app_id = APP_VANTREL;
        for (int p = 0; p < PLANE_SLOTS; p++) std::memset(&pln[p], 0, sizeof pln[p]);
        load_plane_forget_slots();  // blank slots, as a start leaves them
        sim_setupforlang(0);
        // The default aircraft, as the installation ships it.
        std::filesystem::create_directories(tmp.dir() / "Aircraft" / "Heavy Metal" / "B747-400 United");
        C_plus_C(app_path, set.default_acf_path, pln[9].path);
        C_to_C("N747UA", pln[9].tailnum);
        for (int &t : pln[9].ins_type) t = INS_EMPTY;
        ASSERT_EQ(IO_acf(1, 9, 0), 1);
    }
    int notices(const std::string &first_line) const
    {
        int n = 0;
        for (const auto &a : alerts.seen) n += a.lines[0] == first_line;
        return n;
    }
    static const char *const missing_notice;
};
const char *const LoadPlane::missing_notice = "I could not open the aircraft requested:";

TEST_F(LoadPlane, TheLanguageSetUpNamesTheDefaults)
{
    EXPECT_STREQ(set.default_acf_path, "Aircraft:Heavy Metal:B747-400 United:United-Air.acf");
    EXPECT_STREQ(set.default_acf_name, "United-Air.acf");
    EXPECT_STREQ(set.default_apt_id, "KSBD");
}

TEST_F(LoadPlane, AnUnreadableAircraftGivesTheDefaultWithANotice)
{
    const std::string missing = app + "Aircraft:General Aviation:Gone.acf";
    C_to_C(missing.c_str(), pln[3].path);
    EXPECT_EQ(load_plane(3), 0);
    EXPECT_STREQ(pln[3].name, "United-Air.acf");
    EXPECT_STREQ(pln[3].tailnum, "N747UA");
    EXPECT_EQ(pln[3].is_hm, 1);
    ASSERT_EQ(notices(missing_notice), 1);
    for (const auto &a : alerts.seen) {
        if (a.lines[0] == missing_notice) {
            EXPECT_EQ(a.lines[1], IO_shown_path(missing.c_str()));
        }
    }

    // The aircraft that is there loads as it is.
    C_plus_C(app_path, set.default_acf_path, pln[4].path);
    EXPECT_EQ(load_plane(4), 1);
    EXPECT_STREQ(pln[4].name, "United-Air.acf");
    EXPECT_EQ(notices(missing_notice), 1);
}

// A requested aircraft that is there but damaged gives the default in its place with one
// notice, which names the damaged file; a file that says nothing of itself gets ours.
TEST_F(LoadPlane, ADamagedRequestedAircraftIsOneNoticeNamingIt)
{
    const std::filesystem::path def = tmp.dir() / "Aircraft" / "Heavy Metal" / "B747-400 United" / "United-Air.acf";
    const std::string whole = kvtest::read_file(def.string());
    const std::filesystem::path asked = tmp.dir() / "Aircraft" / "Asked.acf";
    struct damage {
        const char *kind;
        std::string bytes;
    };
    for (const damage &d : {damage{"zero bytes", ""}, damage{"cut at half", whole.substr(0, whole.size() / 2)},
                            damage{"longer than its version", whole + "extra"}}) {
        SCOPED_TRACE(d.kind);
        kvtest::write_file(asked.string(), d.bytes);
        alerts.seen.clear();
        C_to_C((app + "Aircraft:Asked.acf").c_str(), pln[3].path);
        load_plane(3);
        EXPECT_STREQ(pln[3].name, "United-Air.acf");
        // The fixture's blank default aircraft has its own notices; the asked file is told once.
        int told = 0;
        for (const auto &a : alerts.seen)
            if (a.lines[1] == asked.string()) {
                told++;
                EXPECT_EQ(a.type, ALERT_NOTICE);
            }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(kvtest::read_file(asked.string()), d.bytes);
    }
}

TEST_F(LoadPlane, ALanguageChangeReloadsTheDefaultQuietly)
{
    C_to_C("something", pln[0].path);
    try {
        sim_setupforlang(1);
    } catch (const fatal_alert &) {
        FAIL() << alerts.seen.back().lines[0] << " " << alerts.seen.back().lines[1];
    }
    EXPECT_STREQ(pln[0].tailnum, "N747UA");
    EXPECT_STREQ(pln[0].name, "United-Air.acf");
    EXPECT_EQ(notices(missing_notice), 0);
}

TEST_F(LoadPlane, WithoutTheDefaultAircraftTheProgramStops)
{
    std::filesystem::remove_all(tmp.dir() / "Aircraft");
    C_to_C((app + "Aircraft:Gone.acf").c_str(), pln[2].path);
    EXPECT_THROW(load_plane(2), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0],
              "I could not find the plane requested, and I could also not find the following:");
    EXPECT_EQ(alerts.seen.back().lines[1], app + "Aircraft/Heavy Metal/B747-400 United/United-Air.acf");
    EXPECT_EQ(load_plane(10), 0);  // no such slot
}

// A default aircraft that is there but does not read is called damaged, by its path, and
// left as it is.
TEST_F(LoadPlane, ADamagedDefaultAircraftIsNamedDamaged)
{
    const std::filesystem::path def = tmp.dir() / "Aircraft" / "Heavy Metal" / "B747-400 United" / "United-Air.acf";
    const std::string whole = kvtest::read_file(def.string());
    std::string noise = kvtest::noise_bytes(whole.size());
    struct damage {
        const char *kind;
        std::string bytes;
    };
    for (const damage &d : {damage{"zero bytes", ""}, damage{"cut at half", whole.substr(0, whole.size() / 2)},
                            damage{"random bytes", noise}}) {
        SCOPED_TRACE(d.kind);
        kvtest::write_file(def.string(), d.bytes);
        C_to_C((app + "Aircraft:Gone.acf").c_str(), pln[2].path);
        EXPECT_THROW(load_plane(2), fatal_alert);
        EXPECT_EQ(alerts.seen.back().lines[0], "I could not open the plane requested, and the default plane is damaged:");
        EXPECT_EQ(alerts.seen.back().lines[1], def.string());
        EXPECT_EQ(kvtest::read_file(def.string()), d.bytes);
        // Asked for itself, the default aircraft is not first promised in its own place.
        alerts.seen.clear();
        C_plus_C(app_path, set.default_acf_path, pln[2].path);
        EXPECT_THROW(load_plane(2), fatal_alert);
        for (const auto &a : alerts.seen) EXPECT_NE(a.lines[0], "I could not open the aircraft requested:");
        EXPECT_EQ(alerts.seen.back().lines[0], "I could not open the plane requested, and the default plane is damaged:");
    }
}

// An aircraft whose wing names an airfoil found in neither its own "airfoils" folder nor the
// common one is refused with one notice naming the airfoil, its part and the aircraft: the
// slot keeps the aircraft it flies, or takes the default when it flies none. A default
// aircraft missing an airfoil ends the program, naming it.
TEST_F(LoadPlane, AnAircraftMissingAnAirfoilIsRefusedByName)
{
    C_plus_C(app_path, "Airfoils:", afl_path);
    std::filesystem::create_directories(tmp.dir() / "Airfoils");
    // A bare aircraft with one wing whose root and tip airfoils are nowhere.
    auto write_winged = [&](const std::string &path) {
        std::filesystem::create_directories(std::filesystem::path(IO_shown_path(path.c_str())).parent_path());
        std::memset(&pln[9], 0, sizeof pln[9]);
        C_to_C(path.c_str(), pln[9].path);
        C_to_C("N1WING", pln[9].tailnum);
        for (int &t : pln[9].ins_type) t = INS_EMPTY;
        acf_wing(9, 8, {-3.0f, 0.0f, 0.0f, 15.0f, 5.0f, 3.0f, 0.0f, 0.0f, 4, 0.0f, 0.0f, "Gone.afl", "Gone.afl", 0.12f, 0.12f});
        ASSERT_EQ(IO_acf(1, 9, 0), 1);
        std::memset(&pln[9], 0, sizeof pln[9]);
    };
    const std::string winged = app + "Aircraft:General Aviation:Winged:Winged.acf";
    write_winged(winged);
    const std::string own = app + "Aircraft:General Aviation:Winged:airfoils:Gone.afl";
    const std::string common = app + "Airfoils:Gone.afl";
    auto refusal = [&]() -> const alert_recorder::entry * {
        const alert_recorder::entry *found = nullptr;
        for (const auto &a : alerts.seen)
            if (a.lines[0] == "This aircraft cannot fly: an airfoil file is missing.") {
                EXPECT_EQ(found, nullptr) << "told once";
                found = &a;
            }
        if (!found) return nullptr;
        EXPECT_EQ(found->lines[1], IO_shown_path(winged.c_str()));
        EXPECT_EQ(found->lines[2], std::string("The airfoil \"Gone.afl\" of its ") + partname(8) + " is in neither " +
                                       IO_shown_path(own.c_str()) + " nor " + IO_shown_path(common.c_str()) + ".");
        return found;
    };
    const struct {
        const char *what;
        bool flies_first;
        const char *outcome;
    } cases[] = {{"the slot flies the default aircraft", true, "I have kept the aircraft you were flying."},
                 {"the slot flies nothing yet", false, "I am loading the default aircraft in its place."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = c.flies_first ? 5 : 6;  // slots no other load of this test touched
        if (c.flies_first) {
            C_plus_C(app_path, set.default_acf_path, pln[slot].path);
            ASSERT_EQ(load_plane(slot), 1);
            flt[slot].fail_stat[FAIL_TIRE_FIRST + 3] = FAIL_MODE_FAILED;  // a failure of the flight that goes on
        }
        const pln_struct before = pln[slot];
        alerts.seen.clear();
        C_to_C(winged.c_str(), pln[slot].path);
        EXPECT_EQ(load_plane(slot), 0);
        const alert_recorder::entry *told = refusal();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->type, ALERT_NOTICE);
        EXPECT_EQ(told->lines[3], c.outcome);
        EXPECT_EQ(notices(missing_notice), 0);
        EXPECT_STREQ(pln[slot].name, "United-Air.acf");
        EXPECT_STREQ(pln[slot].tailnum, "N747UA");
        if (c.flies_first) {
            EXPECT_EQ(0, std::memcmp(&before, &pln[slot], sizeof before)) << "the aircraft flown is kept as it was";
            EXPECT_EQ(flt[slot].fail_stat[FAIL_TIRE_FIRST + 3], FAIL_MODE_FAILED);
        }
    }

    // The default aircraft itself missing an airfoil.
    const std::string def = app + set.default_acf_path;
    write_winged(def);
    alerts.seen.clear();
    C_to_C((app + "Aircraft:Gone.acf").c_str(), pln[7].path);
    EXPECT_THROW(load_plane(7), fatal_alert);
    ASSERT_FALSE(alerts.seen.empty());
    EXPECT_EQ(alerts.seen.back().lines[0], "This aircraft cannot fly: an airfoil file is missing.");
    EXPECT_EQ(alerts.seen.back().lines[1], IO_shown_path(def.c_str()));
    EXPECT_NE(alerts.seen.back().lines[2].find("\"Gone.afl\""), std::string::npos);
}

}  // namespace
