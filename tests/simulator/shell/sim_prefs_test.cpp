// The simulator's preference, pilot, situation and movie files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "shared_records.H"

namespace {

// Each test gets a temporary folder that also serves as the installation folder. A round trip
// overwrites memory between write and read, so a value checked can only have come from the file.
class SimPrefs : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;

    void SetUp() override
    {
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        std::memset(replay_ring, 0, sizeof replay_ring);
        const std::string app = tmp.dir().string() + "/";
        C_to_C(app.c_str(), app_path);
        // The path lies under app_path, because a situation file keeps it without the installation
        // folder and the read puts that folder in front again.
        C_plus_C(app_path, "Aircraft:General Aviation:Trainer.acf", pln[0].path);
        C_to_C("Trainer.acf", pln[0].name);
        clk.prd = 0.05f;
        prg.planet = 0;
        con.planet_rad = 6378145.0f;
        con.sl_P_pas = 101325.0f;
        set.draw_aircrafts = 5;
    }
    void TearDown() override { std::memset(&set, 0, sizeof set); }

    // The kind picks the file: 0 general preferences, 2 pilot, 4 situation, 5 movie. The result is
    // 1 when the file was written or accepted and 0 when it was refused or missing.
    int prefs(int kind, int use, const std::string &name)
    {
        auto p = tmp.path(name);
        return handle_prefs(kind, use, p.data());
    }
    std::size_t size_of(const std::string &name) { return std::filesystem::file_size(tmp.dir() / name); }
};

TEST_F(SimPrefs, ASituationRestoresTheFlightThroughTheStartValues)
{
    flt[0].lat = 34.1f;
    flt[0].lon = -117.3f;
    flt[0].y = 1500.0f;
    flt[0].psi = 275.0f;
    flt[0].V_msc = 61.0f;
    flt[0].flap_rat = 0.5f;
    flt[0].elev_trim = -0.2f;
    flt[0].m_fuel[1] = 120.0f;
    flt[0].ENGN_thro_ref[0] = 0.8f;
    flt[0].ENGN_ignition[0] = 3;
    flt[0].fail_stat[FAIL_ADF2] = FAIL_MODE_FAILED;
    flt[0].fail_tm_v[FAIL_ADF2] = 4.5f;
    atm.cld_type[0] = 3;
    nav.Nfreq[0] = 11030;
    set.data_to_internet[7] = 1;
    mean_time_between_failure_hrs = 250.0f;
    ASSERT_EQ(prefs(4, PRF_WRITE, "flight.sit"), 1);
    // A situation is read back only at its exact length, so a field added to the layout or dropped
    // from it changes this number and shuts out files saved before.
    EXPECT_EQ(size_of("flight.sit"), 272914u);

    std::memset(&flt[0], 0, sizeof flt[0]);
    atm.cld_type[0] = 0;
    nav.Nfreq[0] = 0;
    set.data_to_internet[7] = 0;
    C_to_C("elsewhere", pln[0].path);
    ASSERT_EQ(prefs(4, PRF_READ, "flight.sit"), 1);
    // The read puts the saved flight into the start values and leaves flt[0] at the zeros it was
    // wiped to. Cloud type and nav.Nfreq go straight back into their live records.
    EXPECT_FLOAT_EQ(set.start_lat, 34.1f);
    EXPECT_FLOAT_EQ(set.start_lon, -117.3f);
    EXPECT_FLOAT_EQ(set.start_h_MSL, 1500.0f);
    EXPECT_FLOAT_EQ(set.start_psi, 275.0f);
    EXPECT_FLOAT_EQ(set.start_V_msc, 61.0f);
    EXPECT_FLOAT_EQ(set.start_flap_rat, 0.5f);
    EXPECT_FLOAT_EQ(set.start_elev_trim, -0.2f);
    EXPECT_FLOAT_EQ(set.start_m_fuel[1], 120.0f);
    EXPECT_FLOAT_EQ(set.start_ENGN_thro_ref[0], 0.8f);
    EXPECT_EQ(set.start_ENGN_ignition[0], 3);
    EXPECT_EQ(set.start_fail_stat[FAIL_ADF2], FAIL_MODE_FAILED);
    EXPECT_FLOAT_EQ(set.start_fail_tm_v[FAIL_ADF2], 4.5f);
    EXPECT_FLOAT_EQ(flt[0].lat, 0.0f);  // the flight itself waits for the set-up
    EXPECT_EQ(atm.cld_type[0], 3);
    EXPECT_EQ(nav.Nfreq[0], 11030);
    EXPECT_EQ(set.data_to_internet[7], 0);  // the user's own settings stay
    EXPECT_EQ(std::string(pln[0].path), std::string(app_path) + "Aircraft:General Aviation:Trainer.acf");
}

TEST_F(SimPrefs, AMovieIsTheSituationAndTheRing)
{
    replay_ring[17].net_time = 1.7f;
    replay_ring[8999].pln_loc[0] = 99.0f;
    ASSERT_EQ(prefs(4, PRF_WRITE, "a.sit"), 1);
    ASSERT_EQ(prefs(5, PRF_WRITE, "a.mov"), 1);
    // Only two records were set, yet the ring adds its full 1800000 bytes: the file's size does
    // not depend on how much was recorded.
    EXPECT_EQ(size_of("a.mov"), size_of("a.sit") + 1800000u);
    std::memset(replay_ring, 0, sizeof replay_ring);
    ASSERT_EQ(prefs(5, PRF_READ, "a.mov"), 1);
    EXPECT_FLOAT_EQ(replay_ring[17].net_time, 1.7f);
    EXPECT_FLOAT_EQ(replay_ring[8999].pln_loc[0], 99.0f);
    // A movie is not a situation, nor the other way round.
    EXPECT_EQ(prefs(4, PRF_READ, "a.mov"), 0);
    EXPECT_EQ(prefs(5, PRF_READ, "a.sit"), 0);
}

TEST_F(SimPrefs, AShortOrOverlongSituationChangesNothing)
{
    atm.cld_type[0] = 2;
    ASSERT_EQ(prefs(4, PRF_WRITE, "full.sit"), 1);
    const std::string bytes = tmp.read("full.sit");
    tmp.write("short.sit", bytes.substr(0, bytes.size() - 4));
    tmp.write("long.sit", bytes + "xxxx");
    // The files hold 2 and memory now holds 1, so a read that applied this field before refusing
    // the file would show.
    atm.cld_type[0] = 1;
    EXPECT_EQ(prefs(4, PRF_READ, "short.sit"), 0);
    EXPECT_EQ(prefs(4, PRF_READ, "long.sit"), 0);
    EXPECT_EQ(atm.cld_type[0], 1);

    // A stored aircraft path that the installation folder would push past 499 characters.
    std::string longer = bytes;
    // The path field starts at byte 505. 498 characters keep within the limit by themselves, but
    // app_path is at least two characters long: 498 + 2 = 500, one more than allowed.
    std::memset(&longer[5 + 500], 'a', 498);
    longer[5 + 500 + 498] = 0;
    tmp.write("path.sit", longer);
    EXPECT_EQ(prefs(4, PRF_READ, "path.sit"), 0);
    EXPECT_EQ(atm.cld_type[0], 1);
}

TEST_F(SimPrefs, GeneralPreferencesOfAnotherVersionAreIgnored)
{
    auto p = tmp.path("old.prf");
    ASSERT_EQ(ouf_open(p.data(), 19, 700), 1);
    int seven = 7;
    for (int k = 0; k < 1000; ++k) ouf.write(reinterpret_cast<const char *>(&seven), 4);
    ouf.close();
    set.draw_aircrafts = 5;
    EXPECT_EQ(prefs(0, PRF_READ, "old.prf"), 0);
    EXPECT_EQ(set.draw_aircrafts, 5);
}

TEST_F(SimPrefs, ValuesThatIndexKeepTheirValueWhenOutOfRange)
{
    // These values are out of range for what they index or scale. The file is still accepted as a
    // whole and the read returns 1: a bad value costs only itself, and the one in memory stays.
    set.draw_aircrafts = 0;
    prg.planet = 7;
    dvc.sercom = 4;
    dvc.joy_AXIS_use[3] = 40;
    atm.cld_type[1] = 9;
    con.planet_rad = -1.0f;
    flt[0].fail_stat[FAIL_ALTIMETER] = 11;
    ASSERT_EQ(prefs(0, PRF_WRITE, "bad.prf"), 1);
    set.draw_aircrafts = 4;
    prg.planet = 1;
    dvc.sercom = 1;
    dvc.joy_AXIS_use[3] = JOY_AXIS_ROLL;
    atm.cld_type[1] = 3;
    con.planet_rad = 3396200.0f;
    // Failures are saved from flt[0] but read into set.start_fail_stat, so the value that has to
    // survive is put there.
    set.start_fail_stat[FAIL_ALTIMETER] = FAIL_MODE_FAIL_KEY;
    ASSERT_EQ(prefs(0, PRF_READ, "bad.prf"), 1);
    EXPECT_EQ(set.draw_aircrafts, 4);
    EXPECT_EQ(prg.planet, 1);
    EXPECT_EQ(dvc.sercom, 1);
    EXPECT_EQ(dvc.joy_AXIS_use[3], 2);
    EXPECT_EQ(atm.cld_type[1], 3);
    EXPECT_FLOAT_EQ(con.planet_rad, 3396200.0f);
    EXPECT_EQ(set.start_fail_stat[FAIL_ALTIMETER], FAIL_MODE_FAIL_KEY);
    prg.planet = 0;
}

TEST_F(SimPrefs, GeneralPreferencesRoundTripTheUsersSettings)
{
    set.data_to_internet[7] = 1;
    set.draw_aircrafts = 3;
    C_to_C("10.0.0.2", net.str_ipad_them[4]);
    net.use_ip[4] = 1;
    set.draw_parked_aircraft = 1;
    ASSERT_EQ(prefs(0, PRF_WRITE, "gen.prf"), 1);
    set.data_to_internet[7] = 0;
    set.draw_aircrafts = 5;
    set.draw_parked_aircraft = 0;
    net.str_ipad_them[4][0] = 0;
    net.use_ip[4] = 0;
    ASSERT_EQ(prefs(0, PRF_READ, "gen.prf"), 1);
    EXPECT_EQ(set.data_to_internet[7], 1);
    EXPECT_EQ(set.draw_aircrafts, 3);
    EXPECT_STREQ(net.str_ipad_them[4], "10.0.0.2");
    EXPECT_EQ(net.use_ip[4], 1);
    EXPECT_EQ(set.draw_parked_aircraft, 1);
    std::memset(&net, 0, sizeof net);
}

TEST_F(SimPrefs, TheConsoleDeviceRoundTripsAndOldFilesMapThePortNumber)
{
    C_to_C("/dev/ttyUSB3", dvc.serial_path);
    dvc.sercom = 1;
    ASSERT_EQ(prefs(0, PRF_WRITE, "new.prf"), 1);
    dvc.serial_path[0] = 0;
    ASSERT_EQ(prefs(0, PRF_READ, "new.prf"), 1);
    EXPECT_STREQ(dvc.serial_path, "/dev/ttyUSB3");
    // A file from before the device path ends where the path would start.
    const std::size_t full = size_of("new.prf");
    for (int port : {0, 1}) {
        dvc.sercom = port;
        // A read that left the path alone would still show this one, so the /dev/ttyS names can
        // only come from the port number.
        C_to_C("/dev/ttyUSB3", dvc.serial_path);
        std::filesystem::remove(tmp.dir() / "w.prf");
        ASSERT_EQ(prefs(0, PRF_WRITE, "w.prf"), 1);
        // This works only while the path is the last field of the file: with another field after
        // it, the cut would fall in the wrong place.
        std::filesystem::resize_file(tmp.dir() / "w.prf", full - sizeof dvc.serial_path);
        ASSERT_EQ(prefs(0, PRF_READ, "w.prf"), 1);
        EXPECT_STREQ(dvc.serial_path, port ? "/dev/ttyS1" : "/dev/ttyS0");
    }
    dvc.serial_path[0] = 0;
    dvc.sercom = 0;
}

TEST_F(SimPrefs, ThePilotFileNamesAPlainLogbook)
{
    // The second name has 45 characters and is cut to 38, its trailing blank kept. The last two
    // hold a slash or a colon, the folder separators of the system and of this program's own
    // paths. They give way to the default name, so that the logbook stays a plain file name.
    const struct {
        const char *stored;
        const char *expected;
    } cases[] = {
        {"Jo Pilot.txt", "Jo Pilot.txt"},
        {"A name of forty-five characters for a logbook", "A name of forty-five characters for a "},
        {"../../etc/passwd", "Vantrel Pilot.txt"},
        {"Output:other.txt", "Vantrel Pilot.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        tmp.write("pilot.prf", std::string("I\n710\n") + c.stored + "\n");
        C_to_C("before", msc.log_pilot);
        ASSERT_EQ(prefs(2, PRF_READ, "pilot.prf"), 1);
        EXPECT_STREQ(msc.log_pilot, c.expected);
    }
    C_to_C("before", msc.log_pilot);
    // A missing file returns 0 but still sets the default, so there is a logbook name either way.
    EXPECT_EQ(prefs(2, PRF_READ, "missing.prf"), 0);
    EXPECT_STREQ(msc.log_pilot, "Vantrel Pilot.txt");
    C_to_C("Mine.txt", msc.log_pilot);
    ASSERT_EQ(prefs(2, PRF_WRITE, "out.prf"), 1);
    C_to_C("x", msc.log_pilot);
    ASSERT_EQ(prefs(2, PRF_READ, "out.prf"), 1);
    EXPECT_STREQ(msc.log_pilot, "Mine.txt");
}

}  // namespace
