// Aircraft standing on their gear with the parking brake set, flown headless for a minute:
// the legs carry the weight as the moment balance about the centre of gravity shares it, the
// struts are deflected by load over spring, nothing drifts, and a second run repeats the first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "CONTACT.H"
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "SCENERY.H"
#include "contact_aircraft.H"
#include "io_temp_dir.H"
#include "flat_terrain.H"
#include "shipped_install.H"
#include "IO_UTILS.H"
#include "shared_records.H"

namespace {

class Parked : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    region_kept region;
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    global_kept<int> pending{fail_now};

    void SetUp() override
    {
        VEZEZU_set_constants();
        init_rand_rat();
        app_id = APP_VANTREL;
        kvtest::clear_shared_records();
        std::memset(&dvc.damp_rat, 0, sizeof dvc.damp_rat);
        // Failures at the simulator's own rate, none pending (the headless frames evaluate them).
        mean_time_between_failure_hrs = 250.0f;
        fail_now = 0;
        level_dry_ground();
        level_decks(0.0f, 0.0f, 0.0f);
        fm_services = {};
        vantrel_out = nullptr;
    }
    void TearDown() override
    {
        const std::string install = std::string(KESTOVAR_INSTALL_DIR) + "/";
        C_to_C(install.c_str(), app_path);
        app_id = APP_VANTREL;
    }

    // Loads kind k into slot 0 from the temporary installation, then points the installation
    // back at the build's (the headless start reads its navigation data).
    void load(contact_aircraft::kind k)
    {
        contact_aircraft::build_and_load(0, k, tmp.dir().string() + "/");
        const std::string install = std::string(KESTOVAR_INSTALL_DIR) + "/";
        C_to_C(install.c_str(), app_path);
        sim_setupforlang(0);
    }
};

// World fore-aft position (heading north: world z) of a body point of slot 0.
float fore_aft(float x, float y, float z)
{
    float X, Y, Z;
    acf_to_wrl(x, y, z, &X, &Y, &Z, 0);
    return Z;
}

TEST_F(Parked, EachLegCarriesItsShareOfTheWeightAndNothingDrifts)
{
    const struct {
        contact_aircraft::kind kind;
        int front[2], rear[2];  // the legs ahead of and behind the centre of gravity (-1: none)
    } cases[] = {
        {contact_aircraft::TRICYCLE, {67, -1}, {68, 69}},
        {contact_aircraft::TAILDRAGGER, {67, 68}, {69, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        load(c.kind);
        const pln_struct &a = pln[0];
        EXPECT_EQ(a.is_taildragger, c.kind == contact_aircraft::TAILDRAGGER ? 1 : 0);
        headless_run run;
        run.parked = true;
        run.seconds = 60.0f;
        std::string first, second;
        ASSERT_EQ(headless_fly(run, &first), 0);
        const flt_struct &f = flt[0];

        // The hand-solved balance: the weight at the centre of gravity (moved by the
        // loading's reference shift), shared by two groups of legs along the fore-aft line.
        const float W = f.m_total * con.lcl_g;
        auto leg_z = [&](int h) {
            return fore_aft(a.gear_xnodef[h], a.gear_ynodef[h] - a.gear_radius[h] + a.gear_def[h], a.gear_znodef[h]);
        };
        auto group_z = [&](const int (&legs)[2]) {
            float s = 0.0f;
            int n = 0;
            for (int h : legs)
                if (h >= 0) s += leg_z(h), ++n;
            return s / n;
        };
        const float zc = fore_aft(0.0f, 0.0f, f.cgz_ref_to_default);
        const float zf = group_z(c.front), zr = group_z(c.rear);
        const float front_share = W * (zr - zc) / (zr - zf);
        const float rear_share = W - front_share;
        const int nf = c.front[1] >= 0 ? 2 : 1, nr = c.rear[1] >= 0 ? 2 : 1;
        for (int h : c.front) {
            if (h < 0) continue;
            EXPECT_NEAR(f.nrml_force[h], front_share / nf, 0.02f * front_share / nf) << h;
        }
        for (int h : c.rear) {
            if (h < 0) continue;
            EXPECT_NEAR(f.nrml_force[h], rear_share / nr, 0.02f * rear_share / nr) << h;
        }

        // Each strut is pressed in by its load over its spring (along the body's vertical).
        for (int h = 67; h <= 69; ++h) {
            const float want = f.nrml_force[h] / a.gearcon[h] * f.cos_the * f.cos_phi;
            EXPECT_NEAR(a.gear_def[h], want, 0.02f * want) << h;
        }
        EXPECT_NEAR(f.g_nrml, 1.0f, 0.02f);
        EXPECT_LT(std::sqrt(f.vx * f.vx + f.vz * f.vz), 0.01f);
        EXPECT_EQ(f.onground_all, 1);

        ASSERT_EQ(headless_fly(run, &second), 0);
        EXPECT_TRUE(first == second);
    }
}

// A gear that retracts stands down under a parked aircraft whatever the handle was left at
// (the legs folded under a parked airliner and it sat on its belly), and is up at a start in
// the air, as the simulator's flight set-up leaves it; a fixed gear is always out.
TEST_F(Parked, ARetractableGearIsDownOnTheGroundAndUpInTheAir)
{
    const struct {
        bool retracts, parked;
        float deploy;  // every leg's deployment after the start (and, parked, after 20 s)
    } cases[] = {
        {true, true, 1.0f},
        {false, true, 1.0f},
        {true, false, 0.0f},
        {false, false, 1.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.retracts ? "retractable" : "fixed") + (c.parked ? ", parked" : ", in the air"));
        load(contact_aircraft::TRICYCLE);
        pln_struct &a = pln[0];
        a.gear_retract = c.retracts ? 1 : 0;
        for (int h = 67; h <= 69; ++h) a.gear_cyctim[h] = c.retracts ? 3.0f : 0.0f;
        set.gear_handle_status = c.parked ? 0 : 1;  // left the other way by the last flight
        const flt_struct &f = flt[0];
        if (c.parked) {
            headless_run run;
            run.parked = true;
            run.seconds = 20.0f;
            ASSERT_EQ(headless_fly(run, nullptr), 0);
            EXPECT_EQ(f.onground_all, 1);
            EXPECT_NEAR(f.y_agl, 0.0f, 0.05f);
            EXPECT_NEAR(f.g_nrml, 1.0f, 0.02f);
        } else {
            headless_start(1000.0f, 0.0f, 60.0f, 1);
        }
        for (int h = 67; h <= 69; ++h) EXPECT_EQ(a.gear_deploy[h], c.deploy) << h;
        EXPECT_EQ(set.gear_handle_status, c.deploy > 0.5f ? 1 : 0);
    }
}

// Volume (m^3) of body e of slot 0 below the world height `level`: each station's ring cut at
// the water line (shoelace area of the wet part, in body x and y), stations joined by trapezoids.
float submerged_volume(int e, float level)
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    float area[12];
    for (int o = 0; o < 12; ++o) {
        float px[18], py[18], wy[18];
        for (int k = 0; k < 18; ++k) {
            px[k] = a.Xarm[e] + a.body_X[e][o][k];
            py[k] = a.Yarm[e] + a.body_Y[e][o][k];
            float X, Y, Z;
            acf_to_wrl(px[k], py[k], a.Zarm[e] + a.body_Z[e][o][k], &X, &Y, &Z, 0);
            wy[k] = f.y + Y;
        }
        // Clip the closed ring to the wet side, then the shoelace.
        float cx[40], cy[40];
        int n = 0;
        for (int k = 0; k < 18; ++k) {
            const int m = (k + 1) % 18;
            const bool wet_k = wy[k] < level, wet_m = wy[m] < level;
            if (wet_k) cx[n] = px[k], cy[n] = py[k], ++n;
            if (wet_k != wet_m) {
                const float t = (level - wy[k]) / (wy[m] - wy[k]);
                cx[n] = px[k] + t * (px[m] - px[k]), cy[n] = py[k] + t * (py[m] - py[k]), ++n;
            }
        }
        float s = 0.0f;
        for (int k = 0; k < n; ++k) s += cx[k] * cy[(k + 1) % n] - cx[(k + 1) % n] * cy[k];
        area[o] = 0.5f * std::fabs(s);
    }
    float v = 0.0f;
    for (int o = 0; o < 11; ++o) v += 0.5f * (area[o] + area[o + 1]) * std::fabs(a.body_Z[e][o + 1][0] - a.body_Z[e][o][0]);
    return v;
}

TEST_F(Parked, TheFloatplaneSettlesWithItsFloatsDisplacingItsWeight)
{
    load(contact_aircraft::FLOATPLANE);
    for (auto &col : regn_landuse)
        for (int &use : col) use = 14;
    headless_park(0.0f, 1);
    flt_struct &f = flt[0];
    f.y = 1.9f, f.double_y = 1.9f;
    for (int n = 0; n < 60 * 60; ++n) headless_frame(1.0f / 60.0f);
    ASSERT_TRUE(std::isfinite(f.y) && std::isfinite(f.the));
    EXPECT_EQ(f.onground_any, 1);
    EXPECT_LT(std::fabs(f.vy), 0.01f);
    const float W = f.m_total * con.lcl_g;
    const float displaced = submerged_volume(45, env.local_y_cg) + submerged_volume(46, env.local_y_cg);
    EXPECT_NEAR(displaced * con.planet_rho_water * con.g, W, 0.03f * W);
}

}  // namespace
