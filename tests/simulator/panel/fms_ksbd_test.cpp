// A plan made on the flight-management head's keypad over the shipped navigation data at
// KSBD: KSBD, the nearest VOR of the region, KLAX. Each entry finds its record; flying past
// KSBD and then past the VOR hands the next entry to the GPS, which then measures to it.
#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "IO_APT.H"
#include "IO_ENV.H"
#include "IO_NAV.H"
#include "panel_fixture.H"
#include "HL_CLOCK.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_fms_ksbd_test {

namespace {

const float X0 = 500, Y0 = 400;
const float DEG = 0.017453293f;

class FmsOverKsbd : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        keep_app_ = app_id;
        app_id = APP_VANTREL;
        power(true);
        slot(0, 374, X0, Y0, 1, 256, 320);
        con.nmtomtrs = 1852.0f;
        con.fttomtrs = 0.3048f;
        con.planet_rad = 6378145.0f;
        prg.planet = 0;
        clk.puff1 = 0;
        env.lat_sou = 33.0f, env.lon_wes = -119.0f;  // the region about KSBD
        const std::string src = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Earth nav data/";
        set_path(pth.apt_path, src + "apt.dat");
        set_path(pth.nav_path, src + "nav.dat");
    }
    void TearDown() override
    {
        app_id = keep_app_;
        vec_apt.clear(), apt_hash.clear(), vec_nav.clear(), nav_hash.clear();
        PanelTest::TearDown();
    }
    static void set_path(char (&field)[500], const std::string &path)
    {
        std::memset(field, 0, sizeof field);
        path.copy(field, 499);
    }
    static void press(float x, float y) { frame(true, X0 + x, Y0 + y); }
    static void type_text(const char *text)
    {
        const char *rows[5] = {"123ABCDE", "456FGHIJ", "789KLMNO", "<0>PQRST", "lsUVWXYZ"};
        for (const char *k = text; *k; ++k)
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 8; ++i)
                    if (rows[j][i] == *k) press(-60.0f + 17.0f * float(i), -26.0f - 15.0f * float(j));
    }
    // Shown entry of `type` (1 APT, 3 VOR) named `id`, then on to the next entry.
    static void enter(int type, const char *id)
    {
        press(type == 1 ? -56.0f : -33.0f, -6);
        press(-76, 59);
        type_text(id);
        press(-10, 12);
    }
    // The aircraft half a mile past (lat, lon), flying away from it on `course`.
    static void just_past(float lat, float lon, float course)
    {
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
        flt[0].x = x + 926.0f * std::sin(course * DEG);
        flt[0].z = z - 926.0f * std::cos(course * DEG);
        flt[0].lat = lat + 0.5f / 60.0f * std::cos(course * DEG);
        flt[0].lon = lon + 0.5f / 60.0f * std::sin(course * DEG) / std::cos(lat * DEG);
        flt[0].psi = course, flt[0].V_msc = 120.0f;
        clk.puff1 = 1;
        frame();
        clk.puff1 = 0;
    }
    static float course(float lat1, float lon1, float lat2, float lon2)
    {
        return std::atan2((lon2 - lon1) * std::cos(lat1 * DEG), lat2 - lat1) / DEG;
    }

private:
    int keep_app_ = 0;
};

TEST_F(FmsOverKsbd, APlanMadeOnTheKeypadHandsEachNextWaypointToTheGps)
{
    ASSERT_EQ(IO_apt(0), 1);
    ASSERT_EQ(IO_nav(0), 1);
    int ksbd = -1, klax = -1;
    get_index_from_id("KSBD", 1, &ksbd, 34.1f, -117.2f);
    get_index_from_id("KLAX", 1, &klax, 33.9f, -118.4f);
    ASSERT_GE(ksbd, 0);
    ASSERT_GE(klax, 0);
    const vec_rwy_struct &sbd = vec_apt[ksbd].rwy[0];
    // The VOR of the region nearest KSBD.
    int vor = -1;
    float best = 9e9f;
    for (int i = 0; i < int(vec_nav.size()); ++i) {
        const vec_nav_struct &n = vec_nav[i];
        const float d = std::hypot(n.lat - sbd.lat, n.lon - sbd.lon);
        if (n.type == 3 && d > 0.05f && d < best && std::strlen(n.id) == 3) best = d, vor = i;
    }
    ASSERT_GE(vor, 0);
    const vec_nav_struct &v = vec_nav[vor];
    flt[0].lat = sbd.lat, flt[0].lon = sbd.lon;

    enter(1, "KSBD");
    enter(3, v.id);
    enter(1, "KLAX");
    // Entry 0 became the GPS destination at once; every entry found its record.
    EXPECT_STREQ(nav.nav_id[4], "KSBD");
    EXPECT_EQ(nav.gps_type, 1);
    EXPECT_EQ(nav.gps_use_index, ksbd);
    EXPECT_EQ(nav.fms_index[1], vor);
    EXPECT_EQ(nav.fms_index[2], klax);
    EXPECT_FLOAT_EQ(nav.fms_lat[1], v.lat);
    EXPECT_FLOAT_EQ(nav.fms_lon[2], vec_apt[klax].rwy[0].lon);

    // Past KSBD towards the VOR: the VOR is next.
    just_past(sbd.lat, sbd.lon, course(sbd.lat, sbd.lon, v.lat, v.lon));
    EXPECT_EQ(nav.fms_next_index, 1);
    EXPECT_STREQ(nav.nav_id[4], v.id);
    EXPECT_EQ(nav.gps_type, 3);
    EXPECT_EQ(nav.gps_use_index, vor);
    EXPECT_EQ(nav.fms_disp_index, 1);
    // The next second the head shows the distance from the aircraft to the VOR.
    clk.puff1 = 1;
    frame();
    clk.puff1 = 0;
    const float to_vor = 60.0f * std::acos(std::sin(sbd.lat * DEG) * std::sin(v.lat * DEG) +
                                           std::cos(sbd.lat * DEG) * std::cos(v.lat * DEG) *
                                               std::cos((v.lon - sbd.lon) * DEG)) / DEG;
    EXPECT_NEAR(fms_dist_total, to_vor - 0.5f, 0.3f);

    // Past the VOR towards KLAX: KLAX is next.
    const vec_rwy_struct &lax = vec_apt[klax].rwy[0];
    just_past(v.lat, v.lon, course(v.lat, v.lon, lax.lat, lax.lon));
    EXPECT_EQ(nav.fms_next_index, 2);
    EXPECT_STREQ(nav.nav_id[4], "KLAX");
    EXPECT_EQ(nav.gps_type, 1);
    EXPECT_EQ(nav.gps_use_index, klax);
}
}  // namespace

}  // namespace panel_fms_ksbd_test
