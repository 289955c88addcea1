// The navigation data the build ships, read through the library's own readers:
// no alert, and the library's writers give back the same bytes. Built once the
// library has its airport, navaid and fix readers.
#if __has_include("IO_APT.H") && __has_include("IO_NAV.H") && __has_include("IO_FIX.H")
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_APT.H"
#include "IO_FIX.H"
#include "IO_NAV.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"
#include "frame_records.H"

namespace {

// Points the library's global paths at the data under KESTOVAR_INSTALL_DIR and sets the globals
// the reads run with. app_id, the foot-to-metre factor and the frame records are saved in SetUp
// and put back in TearDown, and the lists and hashes filled by the reads are emptied, so the next
// test does not start with this one's data.
class ShippedNavDataFiles : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    const std::string src = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/";

    void SetUp() override
    {
        keep_app_ = app_id;
        keep_frame_.take();
        keep_fttomtrs_ = con.fttomtrs;
        con.fttomtrs = 0.3048f;
        prg.planet = 0;
    }
    void TearDown() override
    {
        app_id = keep_app_;
        keep_frame_.put_back();
        con.fttomtrs = keep_fttomtrs_;
        vec_apt.clear();
        apt_hash.clear();
        vec_nav.clear();
        nav_hash.clear();
        vec_fix.clear();
        vec_awy.clear();
    }
    static void set(char (&field)[500], const std::string &path)
    {
        // string::copy adds no terminator, so the field is zeroed first. At most 499 characters
        // are copied, so the last byte stays zero and a longer path is cut short.
        std::memset(field, 0, sizeof field);
        path.copy(field, 499);
    }

private:
    int keep_app_ = 0;
    frame_records_copy keep_frame_;
    float keep_fttomtrs_ = 0;
};

TEST_F(ShippedNavDataFiles, EditorReadsAndWritesTheSameBytes)
{
    app_id = APP_TERRASHAPER;
    for (const char *planet : {"Earth nav data/", "Mars nav data/"}) {
        // Nothing clears the lists between the two planets, so airports left over from Earth would
        // show up in the bytes written for Mars.
        SCOPED_TRACE(planet);
        set(pth.apt_path, src + planet + "apt.dat");
        ASSERT_EQ(IO_apt(0), 1);
        EXPECT_FALSE(vec_apt.empty());
        set(pth.apt_path, tmp.str("apt.dat"));
        // The path now names the temporary folder, so the write leaves the shipped file alone and
        // the two can be compared.
        ASSERT_EQ(IO_apt(1), 1);
        EXPECT_TRUE(tmp.read("apt.dat") == kvtest::read_file(src + planet + "apt.dat"));
    }
    set(pth.nav_path, src + "Earth nav data/nav.dat");
    ASSERT_EQ(IO_nav(0), 1);
    EXPECT_GT(vec_nav.size(), 2000u);
    set(pth.nav_path, tmp.str("nav.dat"));
    ASSERT_EQ(IO_nav(1), 1);
    EXPECT_TRUE(tmp.read("nav.dat") == kvtest::read_file(src + "Earth nav data/nav.dat"));
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(ShippedNavDataFiles, SimulatorReadsEverythingWithoutAnAlert)
{
    app_id = APP_VANTREL;
    for (const char *planet : {"Earth nav data/", "Mars nav data/"}) {
        SCOPED_TRACE(planet);
        set(pth.apt_path, src + planet + "apt.dat");
        ASSERT_EQ(IO_apt(0), 1);
        // Streams the id, so a failure says which airport came out with an empty sta.
        for (const vec_apt_struct &a : vec_apt) EXPECT_FALSE(a.sta.empty()) << a.id;
    }
    set(pth.nav_path, src + "Earth nav data/nav.dat");
    EXPECT_EQ(IO_nav(0), 1);
    set(pth.fix_path, src + "Earth nav data/fix.dat");
    set(pth.awy_path, src + "Earth nav data/awy.dat");
    EXPECT_EQ(IO_fix(0), 1);
    EXPECT_EQ(IO_awy(0), 1);
    EXPECT_GT(vec_fix.size(), 5000u);
    EXPECT_GT(vec_awy.size(), 10000u);
    EXPECT_TRUE(alerts.seen.empty());
}

}  // namespace
#endif
