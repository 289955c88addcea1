// Engine and propeller torque: the torque laws, clutches, common and separate shafts,
// pre-rotators, reaction torque, the turbine spool and the report blocks.
#include <cstdio>
#include <string>

#include "engine_fixture.H"
#include "HL_CLOCK.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_torque_test {

namespace {

// A piston engine at speed w (rad/s) with fuel, full throttle and mixture power.
void lit_piston(float w)
{
    // Touches engine 0 alone and always puts the throttle at full, so a test that wants another
    // setting must write it after this call. Oil, battery and inertia stay as the fixture left
    // them.
    flt_struct &f = flt[0];
    f.ENGN_tacrad[0] = w;
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_thro_use[0] = 1.0f;
    f.ENGN_mixt_pow_rat[0] = 1.0f;
}

bool all_finite()
{
    // Goes through all eight engine and thrust-point slots, used or not, and then the summed
    // forces and moments, since one NaN in a slot would spread into those totals.
    const flt_struct &f = flt[0];
    for (int e = 0; e < 8; ++e)
        for (float v : {f.ENGN_TRQ[e], f.ENGN_tacrad[e], f.ENGN_omegadot[e], f.ENGN_power[e], f.ENGN_N1_[e],
                        f.ENGN_MPR[e], f.POINT_tacrad[e], f.POINT_omegadot[e], f.POINT_driv_TRQ[e], f.POINT_thrust[e],
                        f.DVinc[e], f.ENGN_EPR[e]})
            if (!std::isfinite(v)) return false;
    return std::isfinite(f.L) && std::isfinite(f.M) && std::isfinite(f.N) && std::isfinite(f.faxil_prop);
}

std::string report_of(void (*run)())
{
    // Runs the given function once with reporting on and returns what it printed. Output is
    // captured in a temporary file because the report goes to a stdio stream.
    std::FILE *out = std::tmpfile();
    vantrel_out = out;
    prg.cycout = 1;
    run();
    prg.cycout = 0;
    vantrel_out = nullptr;
    std::string text;
    // Rewinding is also what allows reading to follow writing on the same stream.
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

}  // namespace

TEST_F(EngineTest, APistonBelowAQuarterOfIdleGivesNoPower)
{
    // Torques are compared as multiples of the engine's maximum torque, so the rows hold whatever
    // figure the fixture gives it.
    const float tq = pln[0].trq_max_eng;
    struct row {
        float idle_share;
        int starter;
        float expect;  // in maximum torques
    };
    // r = w / 280; friction s (0.75 r|r| + 0.1); the starter adds 0.46 x battery x starter ratio.
    const auto friction = [](float w) { const float r = w / 280.0f; return 0.75f * r * r + 0.1f; };
    // Idle is 70 rad/s, so a quarter of it is 17.5 and the rows sit at 16.8 and 18.2. At 16.8, r =
    // 0.06 and friction is 0.1027, leaving -0.1027 unaided and +0.3573 with the starter. At 18.2
    // the engine fires: 0.446 + 0.1 - 0.103 = 0.443.
    const row rows[] = {
        {0.24f, 0, -friction(16.8f)},
        {0.24f, 1, 0.46f - friction(16.8f)},
        {0.26f, 0, 1.75f * std::sqrt(18.2f / 280.0f) + 0.1f - friction(18.2f)},
    };
    for (const row &r : rows) {
        SetUp();
        lit_piston(r.idle_share * 70.0f);
        set.starter_duration[0] = r.starter ? 3.0f : 0.0f;
        engine_torque();
        EXPECT_NEAR(flt[0].ENGN_TRQ[0], r.expect * tq, 1e-3f * tq) << r.idle_share << " of idle, starter " << r.starter;
    }
}

TEST_F(EngineTest, FoldedSpeedAboveRedLine)
{
    // Past red line the driving term folds back with 2 - r, to nothing at twice red line.
    const auto drive = [](float w, float throttle) {
        lit_piston(w);
        // Must follow lit_piston, which has just set full throttle.
        flt[0].ENGN_thro_use[0] = throttle;
        engine_torque();
        return flt[0].ENGN_TRQ[0];
    };
    // Friction is the same at equal speed, so subtracting the closed-throttle torque leaves the
    // part the throttle controls. At r = 1.5 the fold gives 2 - 1.5 = 0.5, and so the same
    // difference as at half red line.
    EXPECT_NEAR(drive(1.5f * 280.0f, 1.0f) - drive(1.5f * 280.0f, 0.0f),
                drive(0.5f * 280.0f, 1.0f) - drive(0.5f * 280.0f, 0.0f), 0.02f);
    // At r = 2 the fold reaches zero, so the throttle no longer makes any difference.
    EXPECT_NEAR(drive(2.0f * 280.0f, 1.0f), drive(2.0f * 280.0f, 0.0f), 1e-3f);
}

TEST_F(EngineTest, ManifoldPressureEquilibrium)
{
    const float ambient = 101325.0f * con.pasto_hg;
    struct row {
        const char *what;
        float throt_max, idle, w, throttle;
        float expect;
    };
    const row rows[] = {
        {"stopped: ambient", 1.0f, 70.0f, 0.0f, 1.0f, ambient},
        {"full throttle at red line", 1.0f, 70.0f, 280.0f, 1.0f, 30.0f},
        {"closed at red line", 1.0f, 70.0f, 280.0f, 0.0f, 0.3f * 30.0f},
        {"closed at 3/4 red line", 1.0f, 70.0f, 210.0f, 0.0f, 0.3f * 1.15f * 30.0f},
        {"no forward throttle range", 0.0f, 70.0f, 280.0f, 0.0f, 0.65f * 30.0f},
        {"no idle speed: the mean", 1.0f, 0.0f, 280.0f, 1.0f, 0.5f * (ambient + 30.0f)},
    };
    for (const row &r : rows) {
        SetUp();
        pln[0].throt_max_FWD = r.throt_max;
        pln[0].RSC_idlespeed_ENGN = r.idle;
        lit_piston(r.w);
        flt[0].ENGN_thro_use[0] = r.throttle;
        clk.prd = 1.0f;  // the one-second lag reaches its target in one step
        engine_torque();
        EXPECT_NEAR(flt[0].ENGN_MPR[0], r.expect, 1e-3f) << r.what;
    }
}

TEST_F(EngineTest, ManualClutchRunsDownInFiftySeconds)
{
    pln_struct &a = pln[0];
    // A fitted clutch with a switch is a manual one: its ratio ramps at 0.02 a second instead of
    // following the switch at once.
    a.prop_clutch_EQ[0] = 1;
    a.has_clutchswitch = 1;
    set.clutch_engage = 0;
    const float tq = a.trq_max_eng;
    float passed = 0.0f;
    // Steps are 0.01 s, so each takes 0.0002 off the ratio. After 4990 steps 0.002 is left, and
    // the 100 steps past 5000 show that it stops at zero and does not go negative.
    for (int step = 1; step <= 5100; ++step) {
        flt[0].ENGN_TRQ[0] = 3.0f * tq;  // more than any clutch passes
        // Torque and speed are written again on every step because the clutch call itself changes
        // the engine's speed.
        flt[0].ENGN_tacrad[0] = 200.0f;
        passed = engine_clutch_torque(0, 100.0f);
        if (step == 4990) {
            EXPECT_NEAR(set.clutch_ratio[0], 0.002f, 1e-4f);
            // A speed difference of 100 rad/s on top of three maximum torques is far beyond the
            // limit, so what passes is the limit itself, 1.5 maximum torques, scaled by the ratio.
            EXPECT_NEAR(passed, 1.5f * tq * set.clutch_ratio[0], 1e-2f) << "still slipping at 49.9 s";
        }
    }
    EXPECT_NEAR(set.clutch_ratio[0], 0.0f, 1e-6f);
    EXPECT_NEAR(passed, 0.0f, 1e-3f) << "nothing passes once run down";
    // Engaged again, it takes hold by 0.02 a second.
    set.clutch_engage = 1;
    flt[0].ENGN_tacrad[0] = 200.0f;
    engine_clutch_torque(0, 100.0f);
    // One step of 0.01 s at 0.02 a second.
    EXPECT_NEAR(set.clutch_ratio[0], 0.0002f, 1e-6f);
}

// Tries the clutch in each mode, with torque flowing either way, calling engine_clutch_torque
// directly so that no shaft motion interferes.
TEST_F(EngineTest, ClutchLimits)
{
    const float tq = pln[0].trq_max_eng;
    struct row {
        const char *what;
        int linked, prerotate, engaged, failed, manual, automatic;
        float engine_w, shaft_w;
        float expect;  // in maximum torques
    };
    // The engine gives 0.2 maximum torques; the stiffness term is 10 (w_engine - w) / red line.
    const row rows[] = {
        {"engaged, engine faster", 0, 0, 1, 0, 0, 0, 150.0f, 136.0f, 0.7f},
        {"engaged, saturates", 0, 0, 1, 0, 0, 0, 250.0f, 100.0f, 1.5f},
        {"separate shaft drives the engine", 0, 0, 1, 0, 0, 0, 100.0f, 150.0f, -1.5f},
        {"linked shaft cannot drive the engine", 1, 0, 1, 0, 0, 0, 100.0f, 150.0f, 0.0f},
        {"unless there is a pre-rotator", 1, 1, 1, 0, 0, 0, 100.0f, 150.0f, -1.5f},
        {"disengaged", 0, 0, 0, 0, 0, 0, 150.0f, 136.0f, 0.0f},
        {"failed", 0, 0, 1, 1, 0, 0, 150.0f, 136.0f, 0.0f},
        {"failed manual clutch, engaged", 0, 0, 1, 1, 1, 0, 150.0f, 136.0f, 0.0f},
        {"automatic, above twice idle", 0, 0, 0, 0, 0, 1, 150.0f, 136.0f, 0.7f},
        {"automatic, below twice idle", 0, 0, 1, 0, 0, 1, 130.0f, 116.0f, 0.0f},
    };
    for (const row &r : rows) {
        SetUp();
        pln_struct &a = pln[0];
        a.props_linked = r.linked;
        a.has_prerotate = r.prerotate;
        // Manual and automatic clutches share this flag; the switch on the next line is what tells
        // them apart.
        a.prop_clutch_EQ[0] = r.manual || r.automatic;
        a.has_clutchswitch = r.manual;
        set.clutch_engage = r.engaged;
        // Failure overrides the switch, so the failed rows keep the clutch engaged and still
        // expect nothing to pass.
        if (r.failed) flt[0].fail_stat[FAIL_CLUTCH_FIRST] = FAIL_MODE_FAILED;
        flt[0].ENGN_TRQ[0] = 0.2f * tq;
        flt[0].ENGN_tacrad[0] = r.engine_w;
        EXPECT_NEAR(engine_clutch_torque(0, r.shaft_w), r.expect * tq, 1e-3f * tq) << r.what;
    }
}

TEST_F(EngineTest, ClutchLocksUpAndLosesTorqueToDryBearings)
{
    const float tq = pln[0].trq_max_eng;
    flt_struct &f = flt[0];
    // Accelerating past the shaft speed, a locked clutch holds the engine to it.
    f.ENGN_TRQ[0] = 3.0f * tq;
    f.ENGN_tacrad[0] = 100.0f;
    engine_clutch_torque(0, 100.1f);
    // With three maximum torques on it the engine would overtake the shaft within the step. A
    // fully engaged clutch stops it exactly at the shaft's speed, which prevents it from hunting
    // from one side to the other.
    EXPECT_FLOAT_EQ(f.ENGN_tacrad[0], 100.1f);
    set.clutch_ratio[0] = 0.5f;
    // The locked call left the engine at the shaft's speed, so it is put back behind the shaft for
    // the slipping case.
    f.ENGN_tacrad[0] = 100.0f;
    engine_clutch_torque(0, 100.1f);
    EXPECT_GT(f.ENGN_tacrad[0], 100.1f) << "a slipping clutch does not lock";
    // The transmission loss rises from trans_loss to twice the maximum torque as the oil goes.
    struct row {
        float lube, prop_w, loss;
    };
    // Loss is interpolated by lubrication: half the oil gives the mean of 0.05 and 2, which is
    // 1.025. The last row turns the propeller backwards and the loss changes sign with it, so it
    // opposes the rotation both ways.
    const row rows[] = {{1.0f, 10.0f, 0.05f}, {0.5f, 10.0f, 1.025f}, {0.0f, 10.0f, 2.0f}, {1.0f, -10.0f, -0.05f}};
    for (const row &r : rows) {
        SetUp();
        pln[0].trans_loss = 0.05f;
        flt[0].ENGN_oil_lube_rat[0] = r.lube;
        flt[0].POINT_tacrad[0] = r.prop_w;
        set.clutch_engage = 0;  // passes nothing but the loss
        EXPECT_NEAR(engine_clutch_torque(0, 0.0f), -r.loss * tq, 1e-3f) << "lube " << r.lube << " prop " << r.prop_w;
    }
}

TEST_F(EngineTest, SeparateShaftsTurnEachPropellerAndReactOnTheAircraft)
{
    struct row {
        float vertcant, sidecant, dir;
        float L, M, N;  // per unit of driving torque
    };
    // The aircraft feels the reaction to the torque that drives the propeller. A forward-facing
    // propeller turning in direction 1 rolls the aircraft by -T, and reversing the direction
    // reverses the roll. Canting the shaft up by 90 degrees moves the whole moment to yaw, and
    // canting it sideways moves it to pitch.
    const row rows[] = {
        {0, 0, 1, -1, 0, 0},
        {0, 0, -1, 1, 0, 0},
        {90, 0, 1, 0, 0, 1},
        {0, 90, 1, 0, 1, 0},
    };
    for (const row &r : rows) {
        SetUp();
        pln[0].prop_dir[0] = r.dir;
        flt[0].vertcant[0] = r.vertcant;
        flt[0].sidecant[0] = r.sidecant;
        lit_piston(200.0f);
        flt[0].POINT_tacrad[0] = 200.0f;
        flt[0].POINT_drag_TRQ[0] = 100.0f;
        engine_torque();
        const float T = flt[0].POINT_driv_TRQ[0];
        EXPECT_GT(T, 0.0f);
        // Net torque over the propeller's inertia of 2: the drag set above opposes the drive.
        EXPECT_NEAR(flt[0].POINT_omegadot[0], (T - 100.0f) / 2.0f, 1e-3f);
        // The speed advances with the acceleration found in this same step, so the two outputs
        // must agree.
        EXPECT_NEAR(flt[0].POINT_tacrad[0], 200.0f + flt[0].POINT_omegadot[0] * clk.prd, 1e-3f);
        EXPECT_NEAR(flt[0].L, r.L * T, 1e-2f) << r.vertcant << "/" << r.sidecant;
        EXPECT_NEAR(flt[0].M, r.M * T, 1e-2f) << r.vertcant << "/" << r.sidecant;
        EXPECT_NEAR(flt[0].N, r.N * T, 1e-2f) << r.vertcant << "/" << r.sidecant;
        EXPECT_NEAR(flt[0].ENGN_power[0], flt[0].ENGN_TRQ[0] * 200.0f, 1.0f) << "power at this sub-step's speed";
    }
}

// Follows one pair of linked propellers through three stages: powered, coasting without engines,
// and with the tail propeller failed. Each stage carries on from the state of the one before,
// except where fields are reset.
TEST_F(EngineTest, LinkedShaftsTurnTogether)
{
    engine(1, ENGN_TYPE_PISTON_INJECTED);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.props_linked = 1;
    // A ratio of 2 makes point 1 turn at half the shaft's speed, so its 60 rad/s is well away from
    // the 100 it should have.
    a.prop_gear_rat[1] = 2.0f;
    // Type 5 is the tail propeller, the one that the propeller failure stops further down.
    a.prop_type[1] = 5;
    lit_piston(200.0f);
    f.ENGN_tacrad[1] = 200.0f;
    f.ENGN_burning_fuel[1] = 1;
    f.POINT_tacrad[0] = 200.0f;
    f.POINT_tacrad[1] = 60.0f;  // far off the shaft: it is brought to it in one sub-step
    f.POINT_drag_TRQ[0] = f.POINT_drag_TRQ[1] = 50.0f;
    for (int i = 0; i < 10; ++i) {
        engine_torque();
        EXPECT_NEAR(f.POINT_tacrad[1] * 2.0f, f.POINT_tacrad[0], 1e-2f);
    }
    // Unpowered, the shaft slows by the drag over the inertia, both referred to the shaft
    // through the gears: 50 + 50 / 2 against 0.01 + 2 + 2 / 2^2.
    a.num_engines = 0;
    f.POINT_tacrad[0] = 200.0f;
    f.POINT_tacrad[1] = 100.0f;
    f.POINT_drag_TRQ[0] = f.POINT_drag_TRQ[1] = 50.0f;  // the blades leave their own each sub-step
    engine_torque();
    // The referred drag is 75 and the referred inertia 2.51, so the shaft loses 29.9 rad/s each
    // second, or about 0.3 in one step of 0.01 s. Gearing divides a torque by the ratio but an
    // inertia by its square.
    EXPECT_NEAR(f.POINT_tacrad[0], 200.0f - 75.0f / 2.51f * clk.prd, 1e-4f);
    EXPECT_NEAR(f.POINT_tacrad[1], 0.5f * f.POINT_tacrad[0], 1e-4f);
    // The engines are needed again, so that the shaft has a drive to keep turning on while the
    // tail propeller is stopped.
    a.num_engines = 2;
    // A failed tail propeller stops while the shaft turns on.
    f.fail_stat[FAIL_PROPELLER] = FAIL_MODE_FAILED;
    engine_torque();
    EXPECT_FLOAT_EQ(f.POINT_tacrad[1], 0.0f);
    EXPECT_FLOAT_EQ(f.POINT_driv_TRQ[1], 0.0f);
    EXPECT_GT(f.POINT_tacrad[0], 150.0f);
}

TEST_F(EngineTest, PreRotatorFeedsTheRotorOnlyWhenSwitchedOn)
{
    // Thrust point 1 becomes a type 7 rotor, while point 0 remains an ordinary propeller on the
    // shared shaft.
    engine(1, ENGN_TYPE_PISTON_INJECTED, 7);
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.props_linked = 1;
    a.has_prerotate = 1;
    lit_piston(200.0f);
    f.POINT_tacrad[0] = 200.0f;
    f.POINT_tacrad[1] = 30.0f;
    struct row {
        int on, level;
        float k;
    };
    // Switched on, the drive is 0.5 plus the level, in maximum torques; switched off it is zero
    // even though the shaft is turning and linked.
    const row rows[] = {{0, 0, 0.0f}, {1, 0, 0.5f}, {1, 1, 1.5f}};
    for (const row &r : rows) {
        set.pre_rotating = r.on;
        set.pre_rotate_level = r.level;
        // engine_torque moves the rotor, so its speed is put back for every row to have the same
        // starting point.
        f.POINT_tacrad[1] = 30.0f;
        engine_torque();
        EXPECT_NEAR(f.POINT_driv_TRQ[1], a.trq_max_eng * r.k, 1e-2f) << "switch " << r.on << " level " << r.level;
    }
    // Both conditions count: the thrust point has to be the rotor, and the aircraft has to have a
    // pre-rotator.
    EXPECT_TRUE(rotor_can_prerotate(1));
    EXPECT_FALSE(rotor_can_prerotate(0));
    a.has_prerotate = 0;
    EXPECT_FALSE(rotor_can_prerotate(1));
}

TEST_F(EngineTest, TurbopropTorqueOnItsSpool)
{
    engine(0, ENGN_TYPE_TURBOPROP_FREE);
    flt_struct &f = flt[0];
    const float tq = pln[0].trq_max_eng;
    // No spool and the shaft turning: only the -r^2 and -0.01 c terms remain.
    f.ENGN_tacrad[0] = 140.0f;
    engine_torque();
    EXPECT_NEAR(f.ENGN_TRQ[0], tq * (-0.25f - 0.01f), 1e-3f * tq);
    // At full N1 and at rest it gives twice its maximum torque.
    f.ENGN_tacrad[0] = 0.0f;
    f.ENGN_N1_[0] = 100.0f;
    f.ENGN_burning_fuel[0] = 1;
    f.ENGN_thro_use[0] = 1.0f;
    // Longer than the 12 seconds a free turbine takes to build up, so the spool ratio does not
    // reduce the torque.
    f.ENGN_burn_duration[0] = 20.0f;
    // The first call left the propeller moving, and the check needs everything at rest.
    f.POINT_tacrad[0] = 0.0f;
    engine_torque();
    EXPECT_NEAR(f.ENGN_TRQ[0], 2.0f * tq, 1e-2f * tq);
}

TEST_F(EngineTest, SpoolSettlesAtN1OfThrottleToThePointFour)
{
    struct row {
        int kind;
        int high_idle;
        float throttle;
        float idle;  // idle floor
    };
    // The last row is at full throttle, where T is 1 whatever the idle floor, so its high-idle
    // setting makes no difference to the result.
    const row rows[] = {
        {ENGN_TYPE_TURBOPROP_FREE, 0, 0.0f, 0.2f},   {ENGN_TYPE_TURBOPROP_FREE, 1, 0.0f, 0.4f},
        {ENGN_TYPE_TURBOPROP_FREE, 0, 0.5f, 0.2f},   {ENGN_TYPE_JET_LOW_BYPASS, 0, 0.0f, 0.15f},
        {ENGN_TYPE_JET_LOW_BYPASS, 0, 0.7f, 0.15f},  {ENGN_TYPE_JET_HIGH_BYPASS, 0, 0.0f, 0.05f},
        {ENGN_TYPE_JET_HIGH_BYPASS, 1, 1.0f, 0.05f},
    };
    for (const row &r : rows) {
        SetUp();
        engine(0, r.kind);
        flt_struct &f = flt[0];
        set.idle_speed[0] = r.high_idle;
        f.ENGN_burn_duration[0] = 20.0f;  // spooled up
        f.ENGN_burning_fuel[0] = 1;
        f.ENGN_thro_use[0] = r.throttle;
        // The spool starts out turning because the drive is proportional to n: from a standstill
        // the combustion could not overcome the constant drag of 0.001.
        f.ENGN_N1_[0] = 50.0f;
        for (int i = 0; i < 6000; ++i) update_turbine_N1(0);
        // Drive P n balances drag 0.999 n^2 + 0.001, P = T^0.4: close to n = P.
        const float T = r.idle + (1.0f - r.idle) * r.throttle, P = std::pow(T, 0.4f);
        // Larger root of 0.999 n^2 - P n + 0.001 = 0, the one the spool settles on. For T = 0.2, P
        // = 0.525 and n = 0.524, so N1 comes to 52.4 percent.
        const float n = (P + std::sqrt(P * P - 4.0f * 0.999f * 0.001f)) / (2.0f * 0.999f);
        EXPECT_NEAR(f.ENGN_N1_[0], 100.0f * n, 0.01f) << "kind " << r.kind << " throttle " << r.throttle;
        // Bounds the error of the simple rule n = T^0.4, which leaves out the small constant drag.
        EXPECT_NEAR(f.ENGN_N1_[0], 100.0f * P, 1.5f * P) << "kind " << r.kind << " throttle " << r.throttle;
    }
    // Without oil the spool collapses at once; without a spool time it never turns.
    SetUp();
    engine(0, ENGN_TYPE_JET_LOW_BYPASS);
    flt[0].ENGN_N1_[0] = 80.0f;
    flt[0].ENGN_oil_lube_rat[0] = 0.0f;
    update_turbine_N1(0);
    EXPECT_FLOAT_EQ(flt[0].ENGN_N1_[0], 0.0f);
    flt[0].ENGN_oil_lube_rat[0] = 1.0f;
    flt[0].ENGN_N1_[0] = 80.0f;
    pln[0].spooltime_jet = 0.0f;
    // The starter is running, so the zero expected below shows that the missing spool time
    // outranks it.
    set.starter_duration[0] = 5.0f;
    update_turbine_N1(0);
    EXPECT_FLOAT_EQ(flt[0].ENGN_N1_[0], 0.0f);
}

// Takes a spool with no fuel through three balances in turn, each starting from the N1 the
// previous one left.
TEST_F(EngineTest, StarterAndRamTurnADeadSpool)
{
    engine(0, ENGN_TYPE_JET_LOW_BYPASS);
    flt_struct &f = flt[0];
    set.starter_duration[0] = 30.0f;
    for (int i = 0; i < 3000; ++i) update_turbine_N1(0);
    // The starter alone holds 0.999 n^2 + 0.001 = 0.1.
    EXPECT_NEAR(f.ENGN_N1_[0], 100.0f * std::sqrt((0.1f - 0.001f) / 0.999f), 0.1f);
    set.starter_duration[0] = 0.0f;
    pln[0].Vne_kts = 200.0f;
    f.V_ind_kts = 150.0f;  // windmilling: ram 0.005
    // Ten times as many steps as for the starter, because near the end both the ram drive and the
    // drag are tiny and N1 creeps towards its balance of about 6.3 percent.
    for (int i = 0; i < 30000; ++i) update_turbine_N1(0);
    EXPECT_NEAR(f.ENGN_N1_[0], 100.0f * std::sqrt((0.005f - 0.001f) / 0.999f), 0.1f);
    // The ram term is scaled by this speed, so a zero must switch it off and not divide by it.
    pln[0].Vne_kts = 0.0f;  // no ram term without a never-exceed speed
    for (int i = 0; i < 30000; ++i) update_turbine_N1(0);
    EXPECT_LT(f.ENGN_N1_[0], 0.1f);
}

TEST_F(EngineTest, SpoolRatioOfTurboprops)
{
    struct row {
        int kind;
        float burning_for, ratio;
    };
    // A free turbine builds up over 12 seconds, 6 / 12 = 0.5, and a fixed one over 16, 4 / 16 =
    // 0.25; the ratio is held between 0 and 1. Pistons and jets get 1 even when they have burned
    // for no time at all.
    const row rows[] = {{ENGN_TYPE_TURBOPROP_FREE, 6.0f, 0.5f},   {ENGN_TYPE_TURBOPROP_FREE, 30.0f, 1.0f},
                        {ENGN_TYPE_TURBOPROP_FIXED, 4.0f, 0.25f}, {ENGN_TYPE_TURBOPROP_FIXED, -1.0f, 0.0f},
                        {ENGN_TYPE_PISTON_INJECTED, 0.0f, 1.0f},  {ENGN_TYPE_JET_LOW_BYPASS, 0.0f, 1.0f}};
    for (const row &r : rows) {
        pln[0].engn_type[0] = r.kind;
        flt[0].ENGN_burn_duration[0] = r.burning_for;
        EXPECT_FLOAT_EQ(turbine_spool_ratio(0), r.ratio) << "kind " << r.kind;
    }
}

// The fans sit at thrust points 1 and 2 and use the engine slots of the same index, although the
// aircraft has just one engine.
TEST_F(EngineTest, LiftFansShareTheBledPower)
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    a.engn_type[0] = ENGN_TYPE_JET_LOW_BYPASS;
    a.num_engines = 1;
    a.num_thrustpoints = 3;
    a.prop_type[1] = a.prop_type[2] = 6;
    a.mi_prop_rpm[1] = a.mi_prop_rpm[2] = 4.0f;
    a.thrust_max = 50000.0f;
    a.lift_fan_rat = 0.3f;
    // Two fans share this equally, 100000 W each; at 250 rad/s that is 100000 / 250 = 400 N-m.
    f.lift_fan_total_power = 200000.0f;
    f.POINT_tacrad[1] = 250.0f;
    // Almost at rest, where power over speed would ask for 200000 N-m; the cap brings that down to
    // about 27300.
    f.POINT_tacrad[2] = 0.5f;
    engine_torque();
    EXPECT_FLOAT_EQ(f.ENGN_power[1], 100000.0f);
    EXPECT_FLOAT_EQ(f.ENGN_TRQ[1], 400.0f);
    EXPECT_FLOAT_EQ(f.POINT_driv_TRQ[1], 400.0f);
    EXPECT_NEAR(f.ENGN_N1_[1], 100.0f * 250.0f / 280.0f, 1e-3f);
    // At rest the torque is capped at 1.5 thrust_max lift_fan_rat 340 / red line.
    EXPECT_NEAR(f.ENGN_TRQ[2], 1.5f * 50000.0f * 0.3f * 340.0f / 280.0f, 0.1f);
}

// Zero inertia, red line, spool time or gear ratio would each be a divisor, so every case is
// stepped a hundred times on separate and on linked shafts and checked for infinities and NaN.
TEST_F(EngineTest, ZerosInTheFileLeaveTheEngineStill)
{
    struct row {
        const char *what;
        int kind;
        void (*zero)();
        bool engine_still, prop_still;
    };
    // The two flags say which part must come to a stop. Where both are false, finite results are
    // all that is required.
    const row rows[] = {
        {"propeller inertia", ENGN_TYPE_PISTON_INJECTED, [] { pln[0].mi_prop_rpm[0] = 0.0f; }, false, true},
        {"engine inertia", ENGN_TYPE_PISTON_INJECTED, [] { pln[0].mi_engn_rpm[0] = 0.0f; }, true, false},
        {"red line", ENGN_TYPE_PISTON_INJECTED, [] { pln[0].RSC_redline_ENGN = 0.0f; }, true, false},
        {"red line of a turboprop", ENGN_TYPE_TURBOPROP_FIXED, [] { pln[0].RSC_redline_ENGN = 0.0f; }, true, false},
        {"spool time of a turboprop", ENGN_TYPE_TURBOPROP_FREE, [] { pln[0].spooltime_prop = 0.0f; }, false, false},
        {"gear ratio", ENGN_TYPE_PISTON_INJECTED, [] { pln[0].prop_gear_rat[0] = 0.0f; }, false, false},
    };
    for (const row &r : rows) {
        for (int linked : {0, 1}) {
            SetUp();
            engine(0, r.kind);
            pln[0].props_linked = linked;
            pln[0].drive_by_wire_EQ = 1;
            // Has to come after SetUp and engine, since they fill the fields that it clears.
            r.zero();
            lit_piston(100.0f);
            // Spool, speeds and starter are all set going, so the terms that use the zeroed field
            // are really exercised and a still part has actually been stopped.
            flt[0].ENGN_N1_[0] = 50.0f;
            flt[0].POINT_tacrad[0] = 100.0f;
            set.starter_duration[0] = 5.0f;
            for (int i = 0; i < 100; ++i) engine_torque();
            EXPECT_TRUE(all_finite()) << r.what << (linked ? ", linked" : "");
            if (r.engine_still) {
                EXPECT_FLOAT_EQ(flt[0].ENGN_tacrad[0], 0.0f) << r.what;
            }
            if (r.prop_still) {
                EXPECT_FLOAT_EQ(flt[0].POINT_tacrad[0], 0.0f) << r.what;
            }
        }
    }
    // A lift fan on an engine without red line.
    SetUp();
    pln[0].prop_type[0] = 6;
    pln[0].RSC_redline_ENGN = 0.0f;
    // Power waiting for the fan makes its torque be worked out, and the cap on that torque has the
    // red line as its divisor.
    flt[0].lift_fan_total_power = 1000.0f;
    engine_torque();
    EXPECT_TRUE(all_finite());
}

TEST_F(EngineTest, ReportBlocks)
{
    lit_piston(200.0f);
    flt[0].POINT_tacrad[0] = 200.0f;
    const std::string text = report_of(engine_torque);
    // Every banner line is 100 characters wide, so the padding shrinks with the title: 3 + 10 + 87
    // for the engine and 3 + 11 + 86 for the propeller torque.
    const std::string row(100, '=');
    EXPECT_NE(text.find("\n" + row + "\n===" + "ENGINE # 1" + std::string(87, '=') + "\n" + row + "\n"),
              std::string::npos);
    // The searches stop where a computed number would begin, so the labels and their spacing are
    // fixed but the torque model's values may change.
    EXPECT_NE(text.find("   throttle= 1.0000 ratio.\n   omega   ="), std::string::npos);
    EXPECT_NE(text.find(" rad/sec.\n   torque  ="), std::string::npos);
    EXPECT_NE(text.find(" N-m.\n   power   ="), std::string::npos);
    EXPECT_NE(text.find("===PROP TORQUE" + std::string(86, '=') + "\n"), std::string::npos);
    // Thrust points are counted from 0 here, whereas the engine heading counts from 1.
    EXPECT_NE(text.find("prop torque application #0, flt[0].POINT_driv_TRQ[en]="), std::string::npos);
    EXPECT_NE(text.find(", pln[0].prop_dir[en]=1.00, flt[0].vertcant[en]=0.00\n"), std::string::npos);
    // With no cant the whole reaction goes into roll, so the yaw moment prints as exactly zero.
    EXPECT_NE(text.find("prop torque application #0, flt[0].N=0.00\n\n"), std::string::npos);
}

}  // namespace flight_model_torque_test
