// Jet and rocket thrust: the density laws, spool, ram drag, afterburner, reverser, lift-fan
// share and the rocket's density anchors; and a jet and a rocket built with the aircraft builder.
#include <string>

#include "ACF_BUILD.H"
#include "engine_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

// A low-bypass jet of 40 kN (10 kN afterburner) on engine 0, inlet face 0.5 m2, at rest at sea
// level, spooled to N1 n (held there) with full throttle and fuel.
void jet(float n)
{
    // Fills in engine 0 and leaves everything else to the state the caller already has, so a test
    // that changes several rows must rerun SetUp before calling this again. Tests then override
    // single fields, which is why the call comes first in each of them.
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    a.prop_type[0] = 8;
    a.thrust_max = 40000.0f;
    a.burner_inc = 10000.0f;
    a.face_jet = 0.5f;
    a.max_mach_eff = 2.0f;
    a.spooltime_jet = 1.0e6f;  // the spool keeps its speed through a test
    f.ENGN_N1_[0] = n;
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_thro_use[0] = 1.0f;
}

}  // namespace

// Checks jet_density_ratio alone, without the fixture: it is passed the engine kind, density
// ratio, Mach number and efficient-Mach limit. The expected values are written out as the
// formulas, so a changed coefficient shows up in the row that uses it.
TEST(JetDensity, RamShockAndMachLoss)
{
    // Density ratio across a normal shock for a ratio of specific heats of 1.4: 2.4 M^2 / (0.4 M^2
    // + 2), which is 9.6 / 3.6 at Mach 2.
    const float shock2 = 2.4f * 4.0f / (0.4f * 4.0f + 2.0f);  // 2.667 at Mach 2
    EXPECT_NEAR(shock2, 2.667f, 1e-3f);
    const int low = ENGN_TYPE_JET_LOW_BYPASS, high = ENGN_TYPE_JET_HIGH_BYPASS;
    struct row {
        int kind;
        float sigma, mach, max_mach_eff;
        float expect;
    };
    // The subsonic low-bypass figure 1.09 at Mach 0.6 fits 1 + 0.15 M, which meets the supersonic
    // factor 1.15 at Mach 1, where the shock ratio is 1. The high-bypass rows fit sigma - 0.5 M
    // sigma^2: 1 - 0.3 = 0.7, and 0.5 - 0.075 = 0.425 in thin air. The Mach loss depends on d, the
    // Mach number less the limit.
    const row rows[] = {
        {low, 1.0f, 0.0f, 2.0f, 1.0f},
        {low, 0.5f, 0.6f, 2.0f, 0.5f * 1.09f},
        {low, 1.0f, 1.5f, 2.0f, 1.15f * 2.4f * 2.25f / (0.4f * 2.25f + 2.0f)},
        {low, 1.0f, 2.0f, 2.0f, 1.15f * shock2},
        {high, 1.0f, 0.6f, 2.0f, 0.7f},
        {high, 0.5f, 0.6f, 2.0f, 0.5f - 0.5f * 0.6f * 0.25f},
        {low, 1.0f, 2.0f, 1.0f, 1.15f * shock2},                                           // d = 1: no loss yet
        {low, 1.0f, 2.0f, -1.0f, 1.15f * shock2 * (1.0f - 0.075f * std::pow(2.0f, 1.35f))},  // d = 3
    };
    for (const row &r : rows)
        EXPECT_NEAR(jet_density_ratio(r.kind, r.sigma, r.mach, r.max_mach_eff), r.expect, 1e-4f)
            << "kind " << r.kind << " M " << r.mach << " limit " << r.max_mach_eff;
    // Both loss laws give 0.513 at d = 5, so the ratio is continuous there.
    const float at = jet_density_ratio(low, 1.0f, 6.0f, 1.0f) / (1.15f * 2.4f * 36.0f / (0.4f * 36.0f + 2.0f));
    // Below d = 5 the factor is 1 - 0.075 (d - 1)^1.35, so 1 - 0.075 x 6.50 = 0.513; above it is
    // 800 / (d^4 + 935), so 800 / 1560 = 0.513.
    EXPECT_NEAR(at, 0.513f, 1e-3f);
    // The two limits put d a ten-thousandth above and below 5, so each side goes through a
    // different loss law.
    EXPECT_NEAR(jet_density_ratio(low, 1.0f, 6.0f, 1.0f - 1e-4f), jet_density_ratio(low, 1.0f, 6.0f, 1.0f + 1e-4f),
                1e-3f);
    // The denominator has its limit at the flight Mach number, so d = 0 and nothing is lost; the
    // quotient leaves the high-d law alone, here about 0.020 at d = 14.
    EXPECT_NEAR(jet_density_ratio(low, 1.0f, 14.0f, 0.0f) / jet_density_ratio(low, 1.0f, 14.0f, 14.0f),
                800.0f / (14.0f * 14.0f * 14.0f * 14.0f + 935.0f), 1e-5f);
}

// Each row sets up one engine state, calls jet_thrust once and checks the thrust together with
// everything derived from it: body force, power, pressure ratio, wash and torque.
TEST_F(EngineTest, JetThrustFromSpoolRamDragAndBurner)
{
    struct row {
        const char *what;
        float n1;
        int burner, reverse;
        float qstatic;
        float thrust;
    };
    // Ram drag is 0.3 x face x dynamic pressure, 0.3 x 0.5 x 10000 = 1500 N. The burner adds its
    // full 10000 N whatever the spool does, so with the spool stopped the sum is 8500 N. Half
    // spool gives 0.5^3 of 40000 N, which is 5000 N.
    const row rows[] = {
        {"full power at rest", 100.0f, 0, 0, 0.0f, 40000.0f},
        {"full power with burner", 100.0f, 1, 0, 0.0f, 50000.0f},
        {"spool stopped: ram drag only", 0.0f, 0, 0, 10000.0f, -0.3f * 0.5f * 10000.0f},
        {"spool stopped, burner lit", 0.0f, 1, 0, 10000.0f, -1500.0f + 10000.0f},
        {"half spool: n^3", 50.0f, 0, 0, 0.0f, 40000.0f * 0.125f},
        {"reversed: minus half", 100.0f, 0, 1, 0.0f, -20000.0f},
    };
    for (const row &r : rows) {
        // The fixture's setup is repeated by hand so that forces, wash and spool from the previous
        // row do not reach this one.
        SetUp();
        jet(r.n1);
        flt_struct &f = flt[0];
        // A stopped spool also has no fuel burning, yet the burner row still expects the burner's
        // thrust: the burner term does not wait for this flag.
        f.ENGN_burning_fuel[0] = r.n1 > 0.0f;
        f.ENGN_burner_on[0] = r.burner;
        // Mode 3 is the reverser and 1 is normal forward running.
        f.ENGN_prop_mode[0] = r.reverse ? 3 : 1;
        f.Qstatic = r.qstatic;
        // A known starting wash: the power and the lag checked below are both worked from this
        // value, not from the one the call leaves behind.
        f.DVinc[0] = 100.0f;
        jet_thrust(0);
        EXPECT_NEAR(f.POINT_thrust[0], r.thrust, 0.01f * std::fabs(r.thrust)) << r.what;
        // faxil_prop counts positive towards the tail, hence the minus sign for a forward push.
        EXPECT_NEAR(f.faxil_prop, -f.POINT_thrust[0], 1e-2f) << r.what << ": thrust pushes forward";
        EXPECT_FLOAT_EQ(f.force_XYZ[0][0][2], -f.POINT_thrust[0]) << r.what;
        // Power and pressure ratio come before the reverser.
        const float forward = r.reverse ? -2.0f * f.POINT_thrust[0] : f.POINT_thrust[0];
        // Reversing multiplies thrust by -0.5, so -2 recovers the forward thrust: -20000 N gives
        // back 40000 N, and the power is 40000 x 100 W.
        EXPECT_NEAR(f.ENGN_power[0], forward * 100.0f, 0.01f * std::fabs(forward * 100.0f)) << r.what;
        // The rise in pressure ratio is forward thrust over face area times sea-level pressure:
        // 40000 / 50662.5 adds 0.79 to 1.
        EXPECT_NEAR(f.ENGN_EPR[0], 1.0f + forward / (0.5f * 101325.0f), 1e-4f) << r.what;
        // The exhaust's induced velocity lags towards momentum theory.
        EXPECT_NEAR(f.DVinc[0],
                    f.POINT_thrust[0] * clk.prd / (1.225f * 0.5f * 100.0f) + (1.0f - clk.prd) * 100.0f, 1e-3f)
            << r.what;
        EXPECT_FLOAT_EQ(f.ENGN_TRQ[0], 4.0f * f.POINT_thrust[0]);
        EXPECT_FLOAT_EQ(f.POINT_tacrad[0], f.ENGN_N1_[0] * con.rpmtorsc);
    }
}

TEST_F(EngineTest, InducedVelocitySettlesToMomentumTheory)
{
    jet(100.0f);
    flt_struct &f = flt[0];
    f.V_msc = 50.0f;
    // Each call moves the wash a small step towards its target, so thousands are needed before it
    // can be treated as steady.
    for (int i = 0; i < 3000; ++i) jet_thrust(0);
    const float T = f.POINT_thrust[0], dv = f.DVinc[0];
    // At the settled point thrust equals mass flow through the face times the velocity added. For
    // T = 40000 N this gives dv (50 + dv) = 65306, so dv is about 232 m/s.
    EXPECT_NEAR(T, 1.225f * 0.5f * (50.0f + dv) * dv, 0.001f * T);
}

TEST_F(EngineTest, AJetVectoredDownFeedsTheLiftFans)
{
    jet(100.0f);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.num_thrustpoints = 2;
    // Type 6 marks a lift fan; having one among the thrust points is what gives the jet somewhere
    // to send its share.
    a.prop_type[1] = 6;
    a.lift_fan_rat = 0.3f;
    a.vertcant_now[0] = 90.0f;
    f.vertcant[0] = 90.0f;
    // Starts above zero because the jet's contribution is expected on top of what is already in
    // the total.
    f.lift_fan_total_power = 10.0f;
    jet_thrust(0);
    EXPECT_NEAR(f.POINT_thrust[0], 0.7f * 40000.0f, 1.0f);
    const float v = std::sqrt(40000.0f / (0.5f * 1.225f));
    // The fans receive 0.75 of the power of the diverted 30 percent, using the hover wash of the
    // whole 40000 N: v is about 256 m/s, so about 2.3 MW is added.
    EXPECT_NEAR(f.lift_fan_total_power, 10.0f + 0.75f * 0.3f * 40000.0f * v, 10.0f);
    EXPECT_NEAR(f.fnrml_prop, 0.7f * 40000.0f, 1.0f) << "vectored straight down, it lifts";
    EXPECT_NEAR(f.faxil_prop, 0.0f, 1e-2f);
}

TEST_F(EngineTest, BlownFlapsTakeTheirShare)
{
    jet(100.0f);
    pln[0].blown_flap_throt_red = 0.2f;
    pln[0].blown_flap_add_speed = 10.0f;
    flt[0].blown_flap_engage_rat = 0.5f;
    jet_thrust(0);
    // The reduction scales with how far the blowing is engaged: 0.2 x 0.5 = 0.1, leaving 36000 N.
    EXPECT_NEAR(flt[0].POINT_thrust[0], 0.9f * 40000.0f, 1.0f);
    // With no added speed the blowing counts as absent, and the throttle reduction goes with it
    // although it is still set.
    pln[0].blown_flap_add_speed = 0.0f;
    jet_thrust(0);
    EXPECT_NEAR(flt[0].POINT_thrust[0], 40000.0f, 1.0f);
}

// Face area and spool time both end up as divisors, so zeros there must give a still engine and
// not infinities or NaN.
TEST_F(EngineTest, AJetWithoutAnInletFaceStaysStill)
{
    jet(100.0f);
    pln[0].face_jet = 0.0f;
    flt[0].Qstatic = 5000.0f;
    for (int i = 0; i < 10; ++i) jet_thrust(0);
    const flt_struct &f = flt[0];
    for (float v : {f.POINT_thrust[0], f.DVinc[0], f.ENGN_power[0], f.ENGN_N1_[0], f.faxil_prop, f.ENGN_TRQ[0]})
        EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_FLOAT_EQ(f.ENGN_EPR[0], 1.0f);
    pln[0].face_jet = 0.5f;
    pln[0].spooltime_jet = 0.0f;
    // The calls without a face also zeroed N1, so it is set again here; otherwise the zero checked
    // below would prove nothing.
    flt[0].ENGN_N1_[0] = 100.0f;
    jet_thrust(0);
    EXPECT_FLOAT_EQ(f.ENGN_N1_[0], 0.0f) << "no spool time: the spool stays still";
    EXPECT_TRUE(std::isfinite(f.POINT_thrust[0]));
}

TEST_F(EngineTest, JetReport)
{
    jet(100.0f);
    std::FILE *out = std::tmpfile();
    vantrel_out = out;
    prg.cycout = 1;
    jet_thrust(0);
    // Reporting goes off and the stream pointer is cleared before the file is closed, so that no
    // later call can write to a closed stream.
    prg.cycout = 0;
    vantrel_out = nullptr;
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    // A position of 0 means the report opens with this banner. Its line is 100 wide: 3 + 14 + 83.
    // Engine 0 is printed as number 1.
    EXPECT_EQ(text.find("\n" + std::string(100, '=') + "\n===" + "JET ENGINE # 1" +
                        std::string(83, '=') + "\n"),
              0u);
    EXPECT_NE(text.find("   longitudinal thrust vector=   0.00 deg (0=full aft)\n"), std::string::npos);
    EXPECT_NE(text.find("   thrust=  40000.00 N.\n   x=   0.00 m.\n"), std::string::npos);
    EXPECT_NE(text.find("   f-axil= -40000.00 N.\n   f-nrml=      0.00 N.\n   f-side=      0.00 N.\n"),
              std::string::npos);
    EXPECT_NE(text.find("RUNNING PROPULSIVE FORCE"), std::string::npos);
}

TEST_F(EngineTest, RocketThrustBetweenItsAnchors)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.engn_type[0] = ENGN_TYPE_ROCKET;
    a.rock_max_sl = 9000.0f;
    a.rock_max_opt = 10000.0f;
    a.rock_max_vac = 11000.0f;
    a.rock_h_opt = 5000.0f;
    const float rho_opt = density_at_altitude(0, 5000.0f);
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_thro_use[0] = 1.0f;
    f.ENGN_mixt_pow_rat[0] = 1.0f;
    struct row {
        float rho;
        float thrust;
    };
    // Thrust runs linearly in density between neighbouring anchors: vacuum, optimum, sea level.
    // Half the optimum density lies midway between 11000 and 10000 N, so 10500 N. The last row
    // lies as far above sea-level density as the optimum lies below it, so it loses another 1000
    // N.
    const row rows[] = {
        {1.225f, 9000.0f},
        {rho_opt, 10000.0f},
        {0.0f, 11000.0f},
        {0.5f * rho_opt, 10500.0f},
        {0.5f * (rho_opt + 1.225f), 9500.0f},
        {1.225f + (1.225f - rho_opt), 8000.0f},  // denser than sea level: extrapolated
    };
    for (const row &r : rows) {
        con.lcl_r_met = r.rho;
        EXPECT_NEAR(rocket_thrust(0), r.thrust, 0.5f) << "density " << r.rho;
    }
    // Back to sea-level density, so the checks that follow start from the 9000 N anchor.
    con.lcl_r_met = 1.225f;
    f.ENGN_thro_use[0] = 0.5f;
    f.ENGN_mixt_pow_rat[0] = 0.8f;
    EXPECT_NEAR(rocket_thrust(0), 9000.0f * 0.5f * 0.8f, 0.5f);
    a.throt_max_FWD = 0.0f;
    EXPECT_FLOAT_EQ(rocket_thrust(0), 0.0f) << "no forward throttle range";
    // The throttle range is restored first, so that the zero below comes from the fuel flag alone.
    a.throt_max_FWD = 1.0f;
    f.ENGN_burning_fuel[0] = 0;
    EXPECT_FLOAT_EQ(rocket_thrust(0), 0.0f) << "not burning";
}

// A jet with afterburner and its rocket variant, built with the aircraft builder in the file's
// units and converted as a load converts them.
TEST_F(EngineTest, BuiltJetAndRocketGiveTheirRatedThrust)
{
    // The builder runs under its own application id; the id changes back before the conversion,
    // which must come after every field has been written in the file's units.
    app_id = APP_HULLWRIGHT;
    setup_base_acf(0);
    acf_engine(0, 0, {ENGN_TYPE_JET_LOW_BYPASS, 0.0f, 0.0f, 20.0f, 0.0f, 1, 0.0f, 0.0f, 0, 1.0f, nullptr, 0.12f, 0.12f,
                      0.0f, 0.0f, 0.0f, 0.0f});
    pln_struct &a = pln[0];
    a.thrust_max = 9000.0f;  // lb
    a.burner_inc = 6000.0f;
    a.face_jet = 6.0f;  // sq ft
    a.rock_max_sl = 20000.0f, a.rock_max_opt = 22000.0f, a.rock_max_vac = 24000.0f;
    a.rock_h_opt = 30000.0f;  // ft
    app_id = APP_VANTREL;
    std::memset(&flt[0], 0, sizeof flt[0]);
    acf_to_si(0);
    flt_struct &f = flt[0];
    f.ENGN_N1_[0] = 100.0f;
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_thro_use[0] = 1.0f;
    // The cleared flight state leaves the oil at zero, and a spool without oil collapses, so this
    // has to be set before jet_thrust.
    f.ENGN_oil_lube_rat[0] = 1.0f;
    f.ENGN_burner_on[0] = 1;
    jet_thrust(0);
    EXPECT_NEAR(f.POINT_thrust[0], 15000.0f * con.lbstontn, 5.0f);

    // The rocket fields were filled and converted along with the jet's, so changing the type is
    // enough to turn one into the other.
    a.engn_type[0] = ENGN_TYPE_ROCKET;
    f.ENGN_mixt_pow_rat[0] = 1.0f;
    EXPECT_NEAR(rocket_thrust(0), 20000.0f * con.lbstontn, 5.0f);
    // 30000 ft is the optimum altitude given above, so its density must land exactly on the 22000
    // lb anchor.
    con.lcl_r_met = density_at_altitude(0, 30000.0f * con.fttomtrs);
    EXPECT_NEAR(rocket_thrust(0), 22000.0f * con.lbstontn, 5.0f);
    con.lcl_r_met = 0.0f;
    EXPECT_NEAR(rocket_thrust(0), 24000.0f * con.lbstontn, 5.0f);
}
