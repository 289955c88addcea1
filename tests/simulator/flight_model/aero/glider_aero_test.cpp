// The shipped glider's wings, tail, fuselage and gear in steady straight flight, through the
// element, body and gear steps as the sub-step runs them: lift that carries the glider at a
// moderate angle of attack with a glider's lift-to-drag ratio, and a nose that returns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ELEMENTS.H"
#include "HL_BITMAP.H"
#include "HL_DEFLECT.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "IO_AFL.H"
#include "Hl_MNW.H"
#include "io_temp_dir.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

struct aero_sums {
    float lift, drag, M;
};

class ShippedGlider : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string install = std::string(KESTOVAR_INSTALL_DIR) + "/";
        C_to_C(install.c_str(), app_path);
        C_plus_C(app_path, "Aircraft:", acf_path);
        C_plus_C(app_path, "Airfoils:", afl_path);
        C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
        alignas(16) static unsigned char scratch[SCRATCH_BYTES];
        if (!scratch_array) scratch_array = scratch;
        VEZEZU_set_constants();
        app_id = APP_VANTREL;
        vantrel_out = nullptr;
        prg.cycout = 0;
        std::memset(&pln[0], 0, sizeof pln[0]);
        std::memset(&flt[0], 0, sizeof flt[0]);
        C_plus_C(app_path, "Aircraft:Gliders:Glider:Glider.acf", pln[0].path);
        ASSERT_EQ(load_plane(0), 1);
        update_def_angles(0);
        con.lcl_r_met = 1.225f, con.lcl_a = 340.3f, con.planet_mu_air = 1.79e-5f;
        flt_struct &f = flt[0];
        f.y = 1000.0f, env.local_y_cg = 0.0f;
        for (int p = 0; p < ACF_PARTS; ++p)
            for (float &q : f.Q_centroid_MULT[p]) q = 1.0f;
    }
    void TearDown() override { std::memset(&pln[0], 0, sizeof pln[0]); }

    // The aerodynamic forces at angle of attack alpha and airspeed V, the downwash settled
    // over a few sub-steps as in steady flight.
    static aero_sums at(float alpha, float V)
    {
        flt_struct &f = flt[0];
        f.alpha = alpha;
        f.sin_alph = std::sin(alpha * con.degtorad), f.cos_alph = std::cos(alpha * con.degtorad);
        f.sin_beta = 0.0f, f.cos_beta = 1.0f;
        f.AV_msc = V, f.machno = V / con.lcl_a, f.Qstatic = 0.5f * con.lcl_r_met * V * V;
        f.vx_air_on_acf = 0.0f, f.vy_air_on_acf = V * f.sin_alph, f.vz_air_on_acf = V * f.cos_alph;
        for (int step = 0; step < 6; ++step) {
            ground_effect_factors();
            f.faxil_aero = f.fside_aero = f.fnrml_aero = f.L = f.M = f.N = 0.0f;
            blown_flaps_engage();
            wing_elements({alpha, 0.0f, 0.0f, 0.0f, 0.0f});
            downwash_and_centroids();
            bodies_and_gear();
            speed_brakes_and_parachute();
        }
        return {f.fnrml_aero, f.faxil_aero, f.M};
    }
};

TEST_F(ShippedGlider, CarriesItsWeightWithAGlidersLiftToDrag)
{
    const float weight = pln[0].m_max * con.g;  // the mass the stall speed is estimated for
    const float V = 1.3f * pln[0].est_Vs_msc;
    ASSERT_GT(V, 15.0f);
    float last = -1e9f, M_last = 1e9f, found = -100.0f;
    aero_sums at_weight{};
    for (float alpha = -2.0f; alpha <= 12.0f; alpha += 1.0f) {
        const aero_sums s = at(alpha, V);
        EXPECT_TRUE(std::isfinite(s.lift) && std::isfinite(s.drag) && std::isfinite(s.M)) << alpha;
        EXPECT_GT(s.lift, last) << "lift grows with the angle of attack, at " << alpha;
        EXPECT_LT(s.M, M_last) << "the nose is pushed back down harder, at " << alpha;
        EXPECT_GT(s.drag, 0.0f) << alpha;
        if (last < weight && s.lift >= weight) found = alpha, at_weight = s;
        last = s.lift, M_last = s.M;
    }
    ASSERT_GT(found, -2.0f) << "no angle from -2 to 12 degrees carries the weight at 1.3 stall speeds";
    const float ld = at_weight.lift / at_weight.drag;
    EXPECT_GT(ld, 15.0f);
    EXPECT_LT(ld, 60.0f);
}

// The section's drag at a lift coefficient, from the rising side of its table at set [0][0].
float section_cd_at(const airfoil_struct &afl, float cl)
{
    for (int row = 360; row < 560; ++row)  // 0 to 20 degrees
        if (afl.cl[0][0][row] >= cl) return afl.cd[0][0][row];
    return 1.0f;
}

// The glider flies at a Reynolds number near 1.5 million and at lift coefficients up to about
// 1.1 in its slow glides; its wing's section keeps its low drag over that range. The NACA
// 65-415 it had is a table at 6 million whose drag bucket ends near 0.7.
TEST_F(ShippedGlider, ItsSectionKeepsItsLowDragToASlowGlidesLift)
{
    const std::string folder = std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils/";
    static airfoil_struct glider, laminar;
    ASSERT_EQ(afl_read_file(glider, 0, 0, (folder + pln[0].Rafl0[9]).c_str()), 1) << pln[0].Rafl0[9];
    ASSERT_EQ(afl_read_file(laminar, 0, 0, (folder + "NACA 65-415 (laminar high lift).afl").c_str()), 1);
    EXPECT_LT(glider.re_num[0][0], 2.5f);
    for (float cl : {0.3f, 0.5f, 0.7f, 0.9f, 1.0f, 1.1f}) {
        SCOPED_TRACE(cl);
        EXPECT_LT(section_cd_at(glider, cl), 0.0085f);
        if (cl >= 0.9f) {
            EXPECT_LT(section_cd_at(glider, cl), section_cd_at(laminar, cl));
        }
    }
}

// A laminar bucket is the range of lift over which a section keeps its low drag: the airfoil
// maker's sections hold most of their bucket's depth out to the half-width their tables give
// (the FX 61-163's 0.2 to 1.1 about 0.65, the NACA 65-415's 0.2 to 0.6 about 0.4), and lose it
// a little past it. They held a sixth of it there, half at 0.7 of the half-width.
TEST_F(ShippedGlider, ALaminarBucketHoldsItsDepthToItsHalfWidth)
{
    const std::string folder = std::string(KESTOVAR_INSTALL_DIR) + "/Airfoils/";
    const struct {
        const char *file;
        float centre, half, depth;
    } sections[] = {
        {"FX 61-163 (glider).afl", 0.65f, 0.45f, 0.0020f},
        {"NACA 65-415 (laminar high lift).afl", 0.4f, 0.2f, 0.0022f},
    };
    for (const auto &s : sections) {
        SCOPED_TRACE(s.file);
        static airfoil_struct afl;
        ASSERT_EQ(afl_read_file(afl, 0, 0, (folder + s.file).c_str()), 1);
        // The section's drag without its bucket at a lift: the table's turbulent polar.
        airfoil_struct turbulent = afl;
        turbulent.Bdepth = 0.0f;
        const auto saved = [&](float cl) {
            for (int row = 160; row < 560; ++row)
                if (afl.cl[0][0][row] >= cl) {
                    const float alpha = ret_alpha(row);
                    return afl_ret_cd(turbulent, alpha, 0, 0) - afl_ret_cd(afl, alpha, 0, 0);
                }
            return 0.0f;
        };
        for (float side : {-1.0f, 1.0f}) {
            EXPECT_GT(saved(s.centre + side * 0.9f * s.half), 0.75f * s.depth) << side;
            EXPECT_GT(saved(s.centre + side * s.half), 0.5f * s.depth) << side;
            EXPECT_LT(saved(s.centre + side * 1.5f * s.half), 0.05f * s.depth) << side;
        }
    }
}

}  // namespace
