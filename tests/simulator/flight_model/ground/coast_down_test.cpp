// Rolling out on the default airport's kind of runway: the surface under the wheels comes
// from the airports' once-a-frame test, and the aircraft coasting from 20 kt rolls farther
// on pavement than on a grass strip laid in the same place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "flat_terrain.H"
#include "io_temp_dir.H"
#include "runway_fixture.H"
#include "shipped_install.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_coast_down_test {

namespace {

const float frame_s = 1.0f / 60.0f;

class CoastDown : public ::testing::Test {
protected:
    alert_recorder alerts;
    region_kept region;

    void SetUp() override
    {
        use_shipped_install();
        level_dry_ground();
        sim_setupforlang(0);
        C_plus_C(app_path, "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        set.draw_aircrafts = 1;
    }
    void TearDown() override
    {
        vec_apt.clear();
        vec_rwy_geo.clear();
        apt_lcl_max = -1;
        fm_services = {};
    }
    // A 3 km strip of the given surface running north through the aircraft's spot.
    static void strip_of(int surf)
    {
        double lat0, lon0;
        local_frame_origin(&lat0, &lon0);
        vec_apt.assign(1, zero_apt);
        vec_apt_struct &a = vec_apt[0];
        copy_field(a.id, "KSBD");
        a.h = 0.0f;
        vec_rwy_struct r = test_runway("36", static_cast<float>(lat0), static_cast<float>(lon0), 0.0f, 3000.0f, surf);
        r.width = 45.0f;
        r.markings = surf == 160 ? 3 : 0;
        a.rwy.push_back(r);
        build_region_lists();
    }
    // Metres rolled north in 40 s from 20 kt, the engine idle and the brakes off.
    static float coast()
    {
        flt_struct &f = flt[0];
        std::memset(f.fail_stat, 0, sizeof f.fail_stat);
        headless_park(0.0f, 1);
        engines_running(0.0f);
        f.parkbrake = 0.0f;
        f.vz = -20.0f * con.ktstomsc;
        const float z0 = static_cast<float>(f.z);
        for (int k = 0; k < 40 * 60; ++k) {
            headless_stick(HL_PTCH, 0.0f);
            headless_stick(HL_ROLL, 0.0f);
            headless_stick(HL_HDNG, fltlim(-0.2f * fltwrap(f.psi, -180.0f, 180.0f) - 0.1f * f.R, -1.0f, 1.0f));
            airport_frame_update();  // the shell's frame update, before the flight model
            headless_frame(frame_s);
        }
        return z0 - static_cast<float>(f.z);
    }
};

TEST_F(CoastDown, PavementRollsFartherThanGrass)
{
    strip_of(160);
    const float paved = coast();
    EXPECT_EQ(env.surf_tex, TEX_RWY_LINE);
    strip_of(162);
    const float grass = coast();
    EXPECT_EQ(env.surf_tex, TEX_RWY_GRASS);
    EXPECT_GT(paved, 0.0f);
    EXPECT_GT(paved, grass * 1.1f) << "paved " << paved << " m, grass " << grass << " m";
}

}  // namespace

}  // namespace flight_model_coast_down_test
