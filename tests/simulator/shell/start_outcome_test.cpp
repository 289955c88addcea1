// What a start tells and sets as a pilot meets it on a fresh installation: the notices of the
// special starts name only aircraft that come with Vantrel, the autopilot's speed window starts
// at the speed the airspeed indicator shows, in the day's air, and the time and weather presets
// give the sky and the air they name.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "frame_script.H"
#include "started_vantrel.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace start_outcome_test {

namespace {

namespace fs = std::filesystem;

class StartOutcome : public kvtest::StartedVantrel {
protected:
    void SetUp() override
    {
        // Every aircraft the installation ships, as a start may load any of them.
        fs::create_directories(dir.path() / "Aircraft");
        fs::copy(fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft", dir.path() / "Aircraft",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        kvtest::StartedVantrel::SetUp();
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) kvtest::scripted_frame();
    }
};

std::string lower(std::string s)
{
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The notices the starts show: none names an aircraft that does not come with Vantrel (the
// refuelling start sent the pilot to a fighter that does not ship, the drop to a rocket plane).
TEST_F(StartOutcome, TheStartsNoticesNameOnlyAircraftThatShip)
{
    std::string shipped;  // every aircraft file's path below Aircraft, lower case
    for (const auto &e : fs::recursive_directory_iterator(fs::path(KESTOVAR_INSTALL_DIR) / "Aircraft"))
        if (e.path().extension() == ".acf") shipped += lower(e.path().string()) + "\n";
    static std::vector<std::string> told;
    told.clear();
    alert_test_hook = [](int type, const char *const lines[4]) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
        for (int k = 0; k < 4; ++k) told.push_back(lines[k]);
    };
    std::vector<int> starts;
    for (int c = CMD_SPECIAL_STARTS_FIRST; c <= CMD_SPECIAL_STARTS_LAST; ++c) starts.push_back(c);
    for (int c = CMD_PARTNER_STARTS_FIRST; c <= CMD_PARTNER_STARTS_LAST; ++c) starts.push_back(c);
    for (int c = CMD_APPROACH_STARTS_FIRST; c <= CMD_APPROACH_STARTS_LAST; ++c)
        if (c != CMD_NO_APPROACH) starts.push_back(c);
    // And refused, when the hardware is the approved trainer's.
    for (int approved : {0, 1}) {
        dvc.eq_cirrusII_app = approved;
        for (int c : starts) {
            APPLICATION_handlemenu(c);
            frames(1);
        }
    }
    dvc.eq_cirrusII_app = 0;
    ASSERT_FALSE(told.empty());
    // A designator: letters, perhaps a dash, digits ("F-4", "KC-10", "B747").
    const std::regex designator("\\b[A-Z]{1,3}-?[0-9]{1,4}\\b");
    for (const std::string &line : told)
        for (std::sregex_iterator m(line.begin(), line.end(), designator), end; m != end; ++m)
            EXPECT_NE(shipped.find(lower(m->str())), std::string::npos) << m->str() << " in \"" << line << "\"";
}

// The speed window of every kind of start, as the airspeed indicator reads the start's speed
// on a cold day (the installation's first weather, -5 C) and a hot one: the window read the
// standard air's speed along the path, 145 on a cold day's final flown at 150, 160 on a hot one's.
TEST_F(StartOutcome, EachStartsSpeedWindowReadsTheAirspeedIndicator)
{
    int ksbd = -1;
    for (int i = 0; i <= apt_lcl_max; ++i)
        if (std::strncmp(vec_apt[apt_lcl_to_wrl[i]].id, "KSBD", 4) == 0) ksbd = i;
    ASSERT_GE(ksbd, 0);
    ASSERT_GE(vor_lcl_max, 0);
    // The Location menu's items: 200 x (band + the airport's place in the region's list).
    const struct {
        const char *name;
        int code;
    } starts[] = {
        {"on the runway", 200 * (220 + ksbd)},
        {"on a 3 nm final", 200 * (420 + ksbd)},
        {"on a 10 nm final", 200 * (620 + ksbd)},
        {"over a VOR", CMD_VOR_STARTS},
        {"in formation", CMD_START_FORMATION},
    };
    for (float sea_level_c : {-5.0f, 35.0f})
        for (const auto &s : starts) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(static_cast<int>(sea_level_c)) + " C");
            con.sl_T_cel = sea_level_c;
            APPLICATION_handlemenu(s.code);
            frames(1);
            // High up the window holds a Mach number.
            if (nav.km_is_mach) {
                EXPECT_NEAR(set.airspeed, flt[0].machno, 0.01f);
                continue;
            }
            const float ias = pln[0].asi_kts ? flt[0].V_ind_kts : flt[0].V_ind_kts * con.nm_to_sm;
            EXPECT_EQ(std::fmod(set.airspeed, 5.0f), 0.0f);
            EXPECT_NEAR(set.airspeed, ias, 3.0f) << "the indicator reads " << ias << ", the window " << set.airspeed;
        }
}

// Ctrl+9 and Ctrl+0 through the window's keys, from the installation's first weather (an
// overcast with rain at -5 C): the clear noon kept a thin high layer and the frost, and the
// evening thunderstorm fell as snow.
TEST_F(StartOutcome, ThePresetsGiveTheSkyAndTheAirTheyName)
{
    const struct {
        const char *name;
        char key;
        int local_hour;
        bool cloud, rain;
    } presets[] = {
        {"Ctrl+9, a clear noon", '9', 12, false, false},
        {"Ctrl+0, an evening thunderstorm", '0', 17, true, true},
    };
    for (const auto &p : presets) {
        SCOPED_TRACE(p.name);
        PLAT_script_set_key(PLAT_VK_CONTROL, 1);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, p.key, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, p.key, 0);
        frames(1);
        PLAT_script_set_key(PLAT_VK_CONTROL, 0);
        frames(50);  // a second
        EXPECT_EQ(static_cast<int>(msc.locl_time / 3600.0f), p.local_hour);
        EXPECT_EQ(atm.cld_type[0] != 0 || atm.cld_type[1] != 0, p.cloud) << atm.cld_type[0] << " " << atm.cld_type[1];
        // On KSBD's runway: no frost, and what falls is rain.
        EXPECT_GT(con.lcl_T_cel, 0.0f);
        EXPECT_EQ(atm.rain_rat_amb > 0.0f, p.rain);
        EXPECT_EQ(atm.snow_rat_amb, 0.0f);
    }
}

}  // namespace

}  // namespace start_outcome_test
