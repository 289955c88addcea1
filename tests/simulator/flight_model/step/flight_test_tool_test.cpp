// The headless flight as a flight-test tool: loading to a mass and fuel, levers set by
// events, a steady wind, trims that say why they fail, the trace's columns, and the short
// flight-test card of the trainer and the glider run through the tool itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "FLY_CARD.H"
#include "FLY_START.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_PARTS.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "body_drag.H"
#include "headless_trace.H"
#include "level_ground_test.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_flight_test_tool_test {

namespace {

const char *const glider = "Aircraft:Gliders:Glider:Glider.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";
const char *const airliner = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";

class FlightTestTool : public level_ground_test {
protected:
    void TearDown() override { headless_weather(0.0f, 0.0f, 0.0f); }
    static float fuel() { return flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]; }
};

TEST_F(FlightTestTool, LoadsToAMassWithinTheLimitsOnly)
{
    load(trainer);
    const pln_struct &a = pln[0];
    const float empty = a.m_empty, full = a.m_max, tank = a.m_fuel_tot;
    ASSERT_GT(tank, 10.0f);
    const struct {
        float weight, fuel;
        bool ok;
        float mass, fuel_kg;  // below 0: as the loading before
    } cases[] = {
        {0.0f, -1.0f, true, -1.0f, -1.0f},                  // nothing asked: as loaded
        {full, -1.0f, true, full, -1.0f},                   // the payload fills up to the maximum
        {full, 1.0f, true, full, tank},                     // full tanks, less payload
        {empty + 0.5f * tank, 0.5f, true, empty + 0.5f * tank, 0.5f * tank},  // no payload at all
        {0.0f, 0.25f, true, -1.0f, 0.25f * tank},           // fuel alone; the payload stays
        {empty + 0.5f * tank - 20.0f, 0.5f, false, -1.0f, -1.0f},  // lighter than empty with that fuel
        {full + 30.0f, -1.0f, false, -1.0f, -1.0f},         // over the maximum
        {full, 1.5f, false, -1.0f, -1.0f},                  // more fuel than the tanks hold
        {std::nanf(""), -1.0f, false, -1.0f, -1.0f},
    };
    for (const auto &c : cases) {
        load(trainer);
        const float mass0 = headless_mass(), fuel0 = fuel();
        EXPECT_EQ(headless_load(c.weight, c.fuel), c.ok ? 1 : 0) << c.weight << " kg, fuel " << c.fuel;
        EXPECT_NEAR(headless_mass(), c.mass < 0.0f ? (c.fuel_kg < 0.0f ? mass0 : mass0 - fuel0 + c.fuel_kg) : c.mass,
                    0.01f)
            << c.weight << " kg, fuel " << c.fuel;
        EXPECT_NEAR(fuel(), c.fuel_kg < 0.0f ? fuel0 : c.fuel_kg, 0.01f) << c.weight << " kg, fuel " << c.fuel;
        // The flight model's own sum flies that mass.
        headless_start(500.0f, 0.0f, 1.5f * a.est_Vs_msc, 1);
        headless_frame(1.0f / 60.0f);
        EXPECT_NEAR(flt[0].m_total, headless_mass(), 0.05f);
    }
}

TEST_F(FlightTestTool, LeverEventsMoveTheirEnginesOnly)
{
    load(airliner);
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    ASSERT_EQ(a.num_engines, 4);
    headless_park(0.0f, 1);
    engines_running(0.0f);
    headless_holds_off();
    headless_set({0.0f, HL_THRO, 0.7f, 1});  // the second engine alone
    for (int e = 0; e < 4; ++e) EXPECT_FLOAT_EQ(f.ENGN_thro_ref[e], e == 1 ? 0.7f * a.throt_max_FWD : 0.0f) << e;
    headless_set({0.0f, HL_THRO, 1.5f});  // every engine, held to the lever's travel
    for (int e = 0; e < 4; ++e) EXPECT_FLOAT_EQ(f.ENGN_thro_ref[e], a.throt_max_FWD) << e;
    headless_set({0.0f, HL_MIXT, 0.4f});
    headless_set({0.0f, HL_SBRK, 0.5f});
    headless_set({0.0f, HL_BRAKE, 0.0f});
    headless_set({0.0f, HL_GEAR, 0.0f});
    for (int e = 0; e < 4; ++e) EXPECT_FLOAT_EQ(f.ENGN_mixt[e], 0.4f) << e;
    EXPECT_FLOAT_EQ(f.sbrk_rqst, 0.5f);
    EXPECT_FLOAT_EQ(f.parkbrake, 0.0f);
    EXPECT_EQ(set.gear_handle_status, 0);
    set.gear_handle_status = 1;
}

TEST_F(FlightTestTool, TrimsWithPowerAndSaysWhyItCannot)
{
    // The trainer at full power climbs steadily; far below the stall there is no flight, and
    // the trim names the limit it ran into where it can tell.
    load(trainer);
    const float vs = pln[0].Vs_kts * con.ktstomsc;
    headless_run run;
    run.engines_running = true;
    run.height_m = 300.0f;
    run.seconds = 5.0f;
    run.ias_factor = 1.4f * vs / pln[0].est_Vs_msc;
    run.events = {{0.0f, HL_THRO, 1.0f}};
    EXPECT_EQ(headless_fly(run, nullptr), HL_DONE);
    EXPECT_GT(flt[0].vy, 1.0f);
    for (const char *path : {trainer, glider}) {
        load(path);
        headless_start(1000.0f, 0.0f, 0.4f * pln[0].Vs_kts * con.ktstomsc, 1);
        const int r = headless_trim_result(0.4f * pln[0].Vs_kts * con.ktstomsc);
        EXPECT_NE(r, HL_DONE) << path;
        // The glider's search ends past the stall and says so.
        if (path == glider) {
            EXPECT_EQ(r, HL_NO_LIFT) << headless_result_text(r);
        }
    }
    // With no trim range the elevator trim moves nothing: the search says the elevator is
    // out, where a speed needs trim, rather than that it found no flight.
    load(trainer);
    pln[0].min_trim_elev = pln[0].max_trim_elev = 0.0f;
    for (float k : {1.2f, 2.2f}) {
        headless_start(1000.0f, 0.0f, k * vs, 1);
        const int r = headless_trim_result(k * vs);
        EXPECT_EQ(r, HL_NO_ELEVATOR) << k << " " << headless_result_text(r);
    }
}

// The wide-bodies' slats put their wing's stall off by about 10 degrees and raise its sections'
// maximum lift by about half: put off by 20 they more than doubled it, and with full flap at the
// maximum landing mass the wing still flew at 29 degrees, 11 % under the type's stall speed.
TEST_F(FlightTestTool, TheWideBodiesSlatsRaiseTheWingsMaximumLiftByAboutHalf)
{
    for (const char *path : {airliner, "Aircraft:Heavy Metal:KC-10:KC-10.acf"}) {
        SCOPED_TRACE(path);
        load(path);
        const pln_struct &a = pln[0];
        int slatted = 0;
        for (int part = PART_WING0; part < PART_HSTAB_L; ++part) {
            bool any = false;
            for (int e = 0; e < 10; ++e) any = any || a.slat[part][e];
            if (!any) continue;
            ++slatted;
            EXPECT_GT(a.slat_effect[part], 1.35f) << part;
            EXPECT_LT(a.slat_effect[part], 1.8f) << part;
        }
        EXPECT_GT(slatted, 0);
    }
}

// The orbiter's centre of gravity sits where its type flies it, 65-67 % of the body length
// from the nose, and from there the elevons trim its glide at maximum mass from the published
// touchdown speed up to its approach speed (placed ahead of that range, they could trim none).
TEST_F(FlightTestTool, TheOrbiterTrimsItsGlideFromTouchdownToApproachSpeed)
{
    load("Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
    const pln_struct &a = pln[0];
    float nose = 9e9f, tail = -9e9f;
    for (int s = 0; s < 20; ++s)
        for (int k = 0; k < 18; ++k)
            if (a.body_Z[PART_FUSELAGE][s][k] != 0.0f || s == 0)
                nose = std::fmin(nose, a.body_Z[PART_FUSELAGE][s][k]), tail = std::fmax(tail, a.body_Z[PART_FUSELAGE][s][k]);
    const float at = (0.0f - (nose + a.Zarm[PART_FUSELAGE])) / (tail - nose);
    EXPECT_GT(at, 0.645f);
    EXPECT_LT(at, 0.675f);
    ASSERT_EQ(headless_load(a.m_max, -1.0f), 1);
    for (float kts : {195.0f, 250.0f, 300.0f}) {
        headless_start(1500.0f, 0.0f, kts * con.ktstomsc, 1);
        const int r = headless_trim_result(kts * con.ktstomsc);
        EXPECT_EQ(r, HL_DONE) << kts << " kt: " << headless_result_text(r);
        EXPECT_LT(flt[0].vy, 0.0f) << kts;
    }
}

// A swept leading edge sheds a vortex whose suction lifts the wing, by the share of the
// planform's delta-wing factor: the orbiter's delta carries it, the straight and the
// high-aspect-ratio wings nothing to speak of. At its touchdown speed and mass, out of the
// ground's effect, the orbiter then trims its glide at about 15.4 degrees of angle of attack
// (17.3 without the vortex).
TEST_F(FlightTestTool, TheOrbitersDeltaCarriesItsEdgeVortexAndStraightWingsDoNot)
{
    const struct {
        const char *path;
        float least, most;
    } wings[] = {
        {"Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf", 1.0f, 1.6f},
        {airliner, 0.0f, 0.01f},
        {trainer, 0.0f, 0.01f},
        {glider, 0.0f, 0.01f},
    };
    for (const auto &w : wings) {
        load(w.path);
        for (int part : {static_cast<int>(PART_WING0), PART_WING0 + 1}) {
            EXPECT_GE(vortex_lift_share(0, part), w.least) << w.path << " part " << part;
            EXPECT_LE(vortex_lift_share(0, part), w.most) << w.path << " part " << part;
        }
        EXPECT_EQ(vortex_lift_share(0, PART_PROP0), 0.0f) << w.path;
    }
    load("Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
    ASSERT_EQ(headless_load(pln[0].m_max, -1.0f), 1);
    const float v = 195.0f * con.ktstomsc;
    headless_start(1500.0f, 0.0f, v, 1);
    ASSERT_EQ(headless_trim_result(v), HL_DONE);
    EXPECT_LT(flt[0].alpha, 16.4f);
    EXPECT_GT(flt[0].alpha, 10.0f);
}

// The orbiter's base region, as its type has it: three main-engine nozzles of 2.4 m across the
// exit standing 4.3 m behind the flat base, one above two, and the body flap (6.1 by 2.5 m)
// trailing from the base's bottom, clear of the runway at the top of the touchdown attitudes.
// The base's drag counts once: the fuselage's base less the nozzle exits, and the exits, draw
// a blunt base's pressure over the 6.7 by 5 m base between them, and the body flap moves with
// the pitch trim (up for nose-up), so the glide trims on less up-elevon.
TEST_F(FlightTestTool, TheOrbitersBaseRegionStandsAndDragsAsItsTypes)
{
    load("Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
    const pln_struct &a = pln[0];
    const int F = PART_FUSELAGE;
    const float base_z = a.Zarm[F] + a.body_Z[F][11][0];
    float base_bottom = 9e9f;
    for (int k = 0; k < 18; ++k) base_bottom = std::fmin(base_bottom, a.Yarm[F] + a.body_Y[F][11][k]);
    const int nozzles[3] = {47, 48, 49};
    float lowest_centre = 9e9f, highest_centre = -9e9f;
    for (int c : nozzles) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(have_this_part(0, c, 6));
        float exit_half = 0.0f;
        for (int k = 0; k < 18; ++k) exit_half = std::fmax(exit_half, std::fabs(a.body_X[c][11][k]));
        EXPECT_NEAR(2.0f * exit_half, 2.4f, 0.05f);
        EXPECT_NEAR(a.Zarm[c] + a.body_Z[c][0][0], base_z, 0.05f);
        EXPECT_NEAR(a.Zarm[c] + a.body_Z[c][11][0] - base_z, 4.3f, 0.05f);
        EXPECT_LT(std::fabs(a.Xarm[c]) + exit_half, 0.5f * 6.7f);  // within the base's width
        lowest_centre = std::fmin(lowest_centre, a.Yarm[c]), highest_centre = std::fmax(highest_centre, a.Yarm[c]);
    }
    EXPECT_NEAR(highest_centre - lowest_centre, 2.57f, 0.05f);
    EXPECT_GT(lowest_centre - 1.2f, base_bottom);  // the lower lips above the base's bottom

    float span = 0.0f, area = 0.0f;
    for (int part : {22, 23}) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(have_this_part(0, part, 6));
        span += a.semilen_SEG[part];
        for (int e = 0; e < acf_elements(a, part); ++e) {
            area += a.s[part][e];
            EXPECT_EQ(a.inc_trim[part][e], 1);
        }
        EXPECT_NEAR(a.Zarm[part] - 0.25f * a.Croot[part], base_z, 0.05f);  // hinged at the base
        EXPECT_NEAR(a.Yarm[part], base_bottom, 0.1f);
    }
    EXPECT_NEAR(span, 6.1f, 0.05f);
    EXPECT_NEAR(area, 6.1f * 2.5f, 0.3f);

    // On its main wheels at 12 degrees of pitch, the nozzles and the body flap clear the runway.
    float wheel_z = 0.0f, wheel_y = 9e9f;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg)
        if (have_this_part(0, leg, 6) && ret_gear_znodef(0, leg) > wheel_z)
            wheel_z = ret_gear_znodef(0, leg), wheel_y = ret_gear_ynodef(0, leg) - a.gear_radius[leg];
    const float th = 12.0f * con.degtorad;
    auto height = [&](float y, float z) { return (y - wheel_y) * std::cos(th) - (z - wheel_z) * std::sin(th); };
    for (int c : nozzles)
        for (int k = 0; k < 18; ++k) EXPECT_GT(height(a.Yarm[c] + a.body_Y[c][11][k], a.Zarm[c] + a.body_Z[c][11][k]), 0.0f) << c;
    EXPECT_GT(height(a.Yarm[22], a.Zarm[22] + 0.75f * a.Croot[22]), 0.0f);

    // The blunt base's drag area: the fuselage's above a streamlined body's and the nozzles'
    // whole, over the flat base, at a base pressure of 0.1-0.2.
    const float d = 2.0f * std::sqrt(a.s[F][0] / con.pi);
    const float length = a.body_Z[F][11][0] - a.body_Z[F][0][0];
    float base_drag = (a.fuse_cd - streamlined_body_cd(length, d, 0.9f * a.Vno_kts * con.ktstomsc)) * a.s[F][0];
    for (int c : nozzles) base_drag += a.fuse_cd * a.s[c][0];
    EXPECT_GT(base_drag / (6.7f * 5.0f), 0.1f);
    EXPECT_LT(base_drag / (6.7f * 5.0f), 0.2f);

    // Trimmed for the approach, the body flap stands up by its share of the nose-up trim.
    ASSERT_EQ(headless_load(a.m_max, -1.0f), 1);
    headless_start(1500.0f, 0.0f, 250.0f * con.ktstomsc, 1);
    ASSERT_EQ(headless_trim_result(250.0f * con.ktstomsc), HL_DONE);
    ASSERT_GT(flt[0].elev_trim, 0.0f);
    headless_step(1.0f / 60.0f);
    EXPECT_NEAR(flt[0].elem_inc_inc[22][0], -a.hstb_trim_up * flt[0].elev_trim / a.max_trim_elev, 0.05f);
    EXPECT_LT(flt[0].elem_inc_inc[22][0], -1.0f);
}

// The aircraft maker's published figures of every aircraft, as the build wrote them.
std::vector<card_aircraft> all_published()
{
    std::vector<card_aircraft> all;
    std::string error;
    const std::string file = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/aircraft_figures.txt";
    EXPECT_TRUE(card_read_figures(file, &all, &error)) << error;
    return all;
}

// The published figures of one aircraft.
card_aircraft published(const char *path)
{
    for (const card_aircraft &a : all_published())
        if (a.path == path) return a;
    ADD_FAILURE() << "no figures for " << path;
    return {path, {}};
}

// The card's one figure `which` of an aircraft flown alone: named `figure`, within its band.
void expect_the_figure_within(const card_aircraft &a, const char *which, const char *figure)
{
    std::vector<card_line> lines;
    ASSERT_TRUE(card_fly(a, {which}, &lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].figure, figure);
    EXPECT_TRUE(lines[0].within()) << lines[0].measured << " " << lines[0].unit << ", " << lines[0].why;
}

// The bomber's stall speeds hold at its maximum landing mass, where its table now flies them:
// at its maximum take-off mass they would need lift coefficients of 2.0 clean and 2.5 with
// flap from a wing without slats, and the card read them 24 and 28 % high there.
// The clean and landing-flap stalls of an aircraft whose table gives their mass, flown by the
// card alone; each within its band.
void expect_stalls_within(const char *path)
{
    card_aircraft a = published(path);
    ASSERT_GT(a.get("STALL_KG"), 0.0f);
    // Only the stalls: the figures the card flies for what the table gives.
    std::vector<std::pair<std::string, float>> stalls;
    for (const auto &f : a.figures)
        if (f.first == "VS" || f.first == "VSO" || f.first == "FLAP_MAX" || f.first == "STALL_KG" || f.first == "MAX_KG")
            stalls.push_back(f);
    a.figures = stalls;
    std::vector<card_line> lines;
    ASSERT_TRUE(card_fly(a, {}, &lines));
    // Its engines-off glide's bounds the card flies for every aircraft; the stalls are the table's.
    int flown = 0;
    for (const card_line &l : lines) {
        if (l.figure.rfind("stall", 0) != 0) continue;
        ++flown;
        EXPECT_TRUE(l.within()) << l.figure << ": " << l.measured << " kt, " << l.why;
    }
    EXPECT_EQ(flown, 2);
}

TEST_F(FlightTestTool, TheBomberStallsWithinItsBandsAtItsLandingMass)
{
    expect_stalls_within("Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf");
}

// The wide-bodies' clean stalls hold their bands at their maximum landing mass now that their
// swept wings keep their sections' lift past the normal flow's stall (with the maximum going
// with the square of the sweep's cosine they read 10 and 11 % fast), and their landing-flap
// stalls stay within theirs; the orbiter's delta, of low aspect ratio, keeps its sections' curve.
TEST_F(FlightTestTool, TheWideBodiesStallWithinTheirBandsOnTheirSweptWings)
{
    for (const char *path : {airliner, "Aircraft:Heavy Metal:KC-10:KC-10.acf"}) {
        SCOPED_TRACE(path);
        expect_stalls_within(path);
        const float wing = swept_stall_stretch(flt[0].cos_act_sweep[PART_WING0 + 1], pln[0].AR[PART_WING0 + 1]);
        EXPECT_NEAR(wing, 1.0f / flt[0].cos_act_sweep[PART_WING0 + 1], 1e-4f);
        EXPECT_GT(wing, 1.2f);
    }
    load("Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf");
    for (int part = PART_WING0; part < PART_HSTAB_L; ++part) {
        if (!pln[0].part_eq[part]) continue;
        EXPECT_FLOAT_EQ(swept_stall_stretch(flt[0].cos_act_sweep[part], pln[0].AR[part]), 1.0f) << part;
    }
}

// A jet's published take-off figure is its field length, at least 1.15 times its distance to
// 35 ft with all engines; the card read it as the distance over 50 ft, which at the charts'
// climb-out speed puts the tanker 16 % short, and now reads the field length (7 % short).
TEST_F(FlightTestTool, AJetsTakeOffIsReadAsItsFieldLength)
{
    card_aircraft a = published("Aircraft:Heavy Metal:KC-10:KC-10.acf");
    ASSERT_GT(a.get("TO_FIELD_M"), 0.0f);
    EXPECT_EQ(a.get("TO_50FT_M"), 0.0f);
    expect_the_figure_within(a, "takeoff", "take-off field length (1.15 x to 35 ft)");
}

const char *const helicopter = "Aircraft:Helicopters:Helicopter:Helicopter.acf";

// The helicopter's governed rotor speed, rpm, from the loaded aircraft.
float governed_rpm() { return pln[0].RSC_redline_ENGN / pln[0].prop_gear_rat[0] * 60.0f / (2.0f * float(M_PI)); }

// The rows of a trace as numbers, the header left out.
std::vector<std::vector<double>> trace_rows(const std::string &csv)
{
    std::vector<std::vector<double>> rows;
    std::istringstream in(csv);
    std::string line;
    if (!std::getline(in, line)) return rows;
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(kvtest::trace_values(line));
    return rows;
}

// The tool's trace of the helicopter at full mass and throttle, trimmed at rest in the air 300 m
// up with a collective, then flown `more` (further options): its rows as numbers, the header
// left out; none when the tool finds no trim.
std::vector<std::vector<double>> hover_trace(const char *collective, const std::string &more)
{
    io_temp_dir dir;
    if (kvtest::run_fly_headless(dir.dir(), helicopter,
                                 "--load 1 --speed 0 " + more + " --engines running --at 0 thro 1 --at 0 coll " +
                                     collective + " --height 300") != 0)
        return {};
    return trace_rows(dir.read("trace.csv"));
}

// The bomber's tail is set to its wing (6 to 3 degrees of incidence for its level take-off),
// and its pitch trim turns the whole stabiliser: at its maximum mass with full flap near its
// stall and at its cruise mass and height at full power it finds a steady flight inside the
// trim's range (with the tail set as the airliners' it ran out of nose-down trim).
TEST_F(FlightTestTool, TheBomberTrimsFromFullFlapToCruise)
{
    const struct {
        float kg, height_m, ias_kts, flap, throttle;
    } cases[] = {
        {221400.0f, 1500.0f, 200.0f, 1.0f, 0.0f},
        {153400.0f, 10670.0f, 250.0f, 0.0f, 1.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ias_kts);
        load("Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf");
        ASSERT_EQ(headless_load(c.kg, -1.0f), 1);
        const pln_struct &a = pln[0];
        const float ias = c.ias_kts * con.ktstomsc;
        headless_start(c.height_m, 0.0f, ias, 1);
        engines_running(0.0f);
        headless_holds_off();
        headless_set({0.0f, HL_THRO, c.throttle});
        flt[0].flap_rqst = flt[0].flap_rat = c.flap;
        const int r = headless_trim_result(ias);
        EXPECT_EQ(r, HL_DONE) << headless_result_text(r);
        EXPECT_GT(flt[0].elev_trim, -0.99f * a.min_trim_elev);
        EXPECT_LT(flt[0].elev_trim, 0.99f * a.max_trim_elev);
    }
}

// A rotor's inflow, disc tilt and speed do not settle in a sub-step of no length, so the
// helicopter's trim is flown: through the tool, at full throttle and a high collective, it
// ends in a steady vertical flight with no rates, the rotor at its speed and the heading kept.
TEST_F(FlightTestTool, AHelicopterTrimIsFlownToASteadyHover)
{
    load(helicopter);
    const float governed = governed_rpm();
    ASSERT_GT(governed, 100.0f);
    for (const char *collective : {"0.9", "0.8"}) {
        SCOPED_TRACE(collective);
        const std::vector<std::vector<double>> rows = hover_trace(collective, "--heading 40 --seconds 2");
        ASSERT_GE(rows.size(), 2u) << "the tool found no trim";
        const std::vector<double> &a = rows.front(), &b = rows.back();
        ASSERT_GT(b.size(), 31u);
        // t,x,y,z,y_agl,vx,vy,vz,the,psi,phi,alpha,beta,P,Q,R, ... prop_rpm1 is the 32nd.
        EXPECT_LT(std::fabs(b[13]) + std::fabs(b[14]) + std::fabs(b[15]), 3.0);
        EXPECT_LT(std::hypot(b[5], b[7]), 1.5);
        EXPECT_NEAR(b[9], 40.0, 3.0);
        EXPECT_GT(b[31], 0.8 * governed);
        EXPECT_LT(b[31], 1.1 * governed);
        // Steady: two seconds on the trimmed controls change the climb little.
        EXPECT_NEAR(b[6], a[6], 0.5 + 0.05 * std::fabs(a[6]));
    }
}

// Fast, the helicopter's level flight holds the cyclic far forward with the fuselage near level,
// so the flown trim's speed integral must carry the pitch reference well past the few degrees
// a slow flight needs: at its maximum mass about 100 kt, sinking, level and climbing, it ends
// on its speed with no rates (it gave up above 83 kt, where the stick needs three quarters).
TEST_F(FlightTestTool, AHelicopterTrimsInFastLevelFlight)
{
    for (const float collective : {0.45f, 0.5f, 0.55f}) {
        SCOPED_TRACE(collective);
        load(helicopter);
        ASSERT_EQ(headless_load(pln[0].m_max, -1.0f), 1);
        const float ias = 100.0f * con.ktstomsc;
        headless_start(300.0f, 0.0f, ias, 1);
        engines_running(0.0f);
        headless_holds_off();
        headless_set({0.0f, HL_THRO, 1.0f});
        headless_set({0.0f, HL_COLL, collective});
        const int r = headless_trim_result(ias);
        ASSERT_EQ(r, HL_DONE) << headless_result_text(r);
        const flt_struct &f = flt[0];
        EXPECT_NEAR(pitot_cas_kts(0), 100.0f, 2.0f);
        EXPECT_LT(std::fabs(f.P) + std::fabs(f.Q) + std::fabs(f.R), 3.0f);
        EXPECT_LT(f.FC_ptch, -0.5f);
        EXPECT_GT(f.FC_ptch, -1.0f);
    }
}

// A running start leaves a helicopter's engine-speed governor on, as the simulator's flight
// set-up does: with a light collective at full throttle the rotor keeps its governed speed
// instead of running away, well over it, as it does with the governor off.
TEST_F(FlightTestTool, TheRunningStartGovernsTheRotorSpeed)
{
    load(helicopter);
    const float governed = governed_rpm();
    for (const char *collective : {"0.45", "0.55"}) {
        SCOPED_TRACE(collective);
        const std::vector<std::vector<double>> rows = hover_trace(collective, "--seconds 1");
        ASSERT_FALSE(rows.empty()) << "the tool found no trim";
        ASSERT_GT(rows.back().size(), 31u);
        EXPECT_NEAR(rows.back()[31] / governed, 1.0, 0.03);  // prop_rpm1
    }
}

// The airspeed the tool reads is a pitot-static system's calibrated airspeed: the impact
// pressure of the whole relative wind while it meets the pitot within 20 degrees of its axis
// (the body's axial share, the flight record's indicated airspeed, reads 3.4 % low at 15
// degrees), reduced to sea level's standard day (Mach 0.80 at 35,000 ft is about 272 kt).
TEST_F(FlightTestTool, TheAirspeedIsThePitotsCalibratedAirspeed)
{
    const float sl_p = 101325.0f, sl_a = 340.294f, fl350_p = 23842.3f, fl350_a = 296.535f;
    const struct {
        float p, a, speed, off_deg;  // static pressure, speed of sound, true airspeed, angle off the axis
        float kcas;
    } cases[] = {
        {sl_p, sl_a, 50.0f, 0.0f, 97.19f},
        {sl_p, sl_a, 50.0f, 15.0f, 97.19f},        // inside the pitot's cone: the whole wind
        {sl_p, sl_a, 50.0f, 35.0f, 93.88f},        // 15 degrees past it: cos 15 of it
        {fl350_p, fl350_a, 0.8f * fl350_a, 0.0f, 271.93f},
        {fl350_p, fl350_a, 1.5f * fl350_a, 0.0f, 547.69f},  // behind the pitot's shock
        {sl_p, sl_a, -20.0f, 0.0f, 0.0f},          // flying backwards
    };
    flt_struct &f = flt[0];
    for (const auto &c : cases) {
        con.lcl_P_pas = c.p, con.lcl_a = c.a;
        const float r = c.off_deg * con.degtorad;
        f.vz_air_on_acf = c.speed * std::cos(r), f.vy_air_on_acf = c.speed * std::sin(r), f.vx_air_on_acf = 0.0f;
        EXPECT_NEAR(pitot_cas_kts(0), c.kcas, 0.002f * c.kcas + 0.01f) << c.speed << " m/s, " << c.off_deg << " deg";
        if (c.speed > 0.0f && c.speed < c.a) {
            const float cas = c.kcas * con.ktstomsc;
            EXPECT_NEAR(true_of_calibrated(calibrated_of_true(c.speed, c.p, c.a), c.p, c.a), c.speed, 0.001f * c.speed);
            if (c.off_deg == 0.0f) {
                EXPECT_NEAR(true_of_calibrated(cas, c.p, c.a), c.speed, 0.003f * c.speed);
            }
        }
    }
    // The trace's airspeed column: a glider trimmed at 1.3 stall speeds at 3,000 m reads them
    // calibrated, and the true airspeed beside it is the faster one of that height's air.
    load(glider);
    headless_run run;
    run.height_m = 3000.0f;
    run.seconds = 0.5f;
    std::string csv;
    ASSERT_EQ(headless_fly(run, &csv), HL_DONE);
    const std::vector<std::vector<double>> rows = trace_rows(csv);
    ASSERT_FALSE(rows.empty());
    const std::vector<double> &v = rows.front();
    ASSERT_GT(v.size(), 27u);
    const double vs_kts = pln[0].est_Vs_msc * con.msctokts;
    EXPECT_NEAR(v[16], 1.3 * vs_kts, 0.01 * vs_kts) << "KCAS";
    EXPECT_NEAR(v[25], v[17] * con.msctokts, 0.01) << "KTAS";
    EXPECT_GT(v[25], 1.13 * v[16]) << "true above calibrated at 3,000 m";
    EXPECT_LT(v[26], v[16]) << "the body axis's share";
}

// Stopped in flight (fuel and ignition off, clutch in), the trainer's engine drives nothing:
// the air turns the propeller against the engine's friction and the propeller drags, its
// thrust below nought, and the glide is steeper than with the engine at idle.
TEST_F(FlightTestTool, AStoppedEnginesPropellerDrags)
{
    float sink[2] = {0.0f, 0.0f};
    for (int off = 0; off < 2; ++off) {
        load(trainer);
        headless_run run;
        run.engines_running = off == 0;
        run.height_m = 1500.0f;
        run.ias_factor = 68.0f * con.ktstomsc / pln[0].est_Vs_msc;
        run.seconds = 20.0f;
        ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
        sink[off] = -flt[0].vy;
        if (off == 0) continue;
        EXPECT_EQ(flt[0].ENGN_burning_fuel[0], 0);
        EXPECT_LT(flt[0].POINT_thrust[0], -20.0f) << "a propeller the air turns drags";
        EXPECT_LE(flt[0].ENGN_power[0], 0.0f);
    }
    EXPECT_GT(sink[1], sink[0]);
}

// A powered start runs its engine at its throttle before the trim: trimmed so in a full-power
// climb, the trainer holds its wings level a minute on the trimmed controls (trimmed with the
// engine at idle speed, its propeller's torque rolled it 70 degrees), and its propeller turns
// at the start as it does a minute on.
TEST_F(FlightTestTool, AFullPowerStartIsTrimmedAtFullPower)
{
    load(trainer);
    headless_run run;
    run.engines_running = true;
    run.height_m = 1000.0f;
    run.ias_factor = 1.5f;
    run.seconds = 60.0f;
    run.events = {{0.0f, HL_THRO, 1.0f}};
    std::string csv;
    ASSERT_EQ(headless_fly(run, &csv), HL_DONE);
    const std::vector<std::vector<double>> rows = trace_rows(csv);
    ASSERT_GE(rows.size(), 2u);
    const std::vector<double> &a = rows.front(), &b = rows.back();
    ASSERT_GT(b.size(), 31u);
    EXPECT_LT(std::fabs(b[10]), 10.0) << "bank after a minute";
    EXPECT_NEAR(a[31], b[31], 0.03 * b[31]) << "propeller rpm";
    EXPECT_GT(b[6], 0.5) << "climbing";
}

// The tool's --speed counts in the slowest steady flight the model trims at the loading flown.
// At 1.3 times the loaded aircraft's rough estimate (a lift coefficient of 2 over the wings and
// tails at the maximum mass), the tool's default start, the airliner found no trim, out of
// lift, and the trainer and the orbiter ran out of elevator trim; at 1.3 times the model's own
// each trims, and a little under that speed none does.
TEST_F(FlightTestTool, TheDefaultStartTrimsAtTheModelsOwnStallSpeed)
{
    const char *const paths[] = {airliner, trainer, "Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf"};
    for (const char *path : paths) {
        load(path);
        headless_run run;
        run.engines_running = pln[0].num_engines > 0;
        run.seconds = 1.0f;
        const float est = pln[0].est_Vs_msc, vs = slowest_steady_msc(run);
        EXPECT_GT(vs, est) << path << ": the estimate lies under the model's stall";
        for (float k : {0.97f, 1.3f}) {
            load(path);
            run.ias_factor = k * vs / est;
            EXPECT_EQ(headless_fly(run, nullptr) == HL_DONE, k > 1.0f) << path << " at " << k << " stall speeds";
        }
    }
}

// A helicopter started in the air takes its collective midway, as the simulator's flight
// set-up leaves it: so it trims, where at the harness's flattest pitch it sank with its rotor
// over its speed and found no steady flight; a collective the run sets at time 0 stays.
TEST_F(FlightTestTool, AHelicoptersAirStartTakesItsCollectiveMidway)
{
    load(helicopter);
    headless_run run;
    run.engines_running = true;
    run.seconds = 1.0f;
    air_start_collective(&run);
    ASSERT_EQ(run.events.size(), 1u);
    EXPECT_EQ(run.events[0].what, HL_COLL);
    EXPECT_EQ(run.events[0].value, 0.5f);
    EXPECT_EQ(headless_fly(run, nullptr), HL_DONE);
    headless_run set;
    set.events = {{0.0f, HL_COLL, 0.3f}};
    air_start_collective(&set);
    ASSERT_EQ(set.events.size(), 1u);
    EXPECT_EQ(set.events[0].value, 0.3f);
    set.parked = true, set.events.clear();
    air_start_collective(&set);
    EXPECT_TRUE(set.events.empty()) << "on the ground";
}

TEST_F(FlightTestTool, SteadyWindCarriesTheGlide)
{
    // A glide north in a 20 kt wind from the west drifts east at the wind's speed; the
    // airspeed is the calm glide's.
    load(glider);
    headless_run run;
    run.seconds = 30.0f;
    run.events = {{0.0f, HL_BANK, 0.0f}};
    ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
    const float calm_tas = flt[0].AV_msc, calm_x = flt[0].x;
    load(glider);
    run.wind_dir = 270.0f, run.wind_kts = 20.0f;
    ASSERT_EQ(headless_fly(run, nullptr), HL_DONE);
    const float wind = 20.0f * con.ktstomsc;
    EXPECT_NEAR(flt[0].AV_msc, calm_tas, 0.03f * calm_tas);
    EXPECT_NEAR(flt[0].vx, wind, 0.15f * wind);
    EXPECT_GT(flt[0].x - calm_x, 0.6f * wind * run.seconds);
}

TEST_F(FlightTestTool, EveryStartFliesInTheDayGiven)
{
    // A start moves the plane, not the day: parked or in the air, a day 30 degrees colder
    // than the standard one is the air the aircraft flies in.
    struct start_case {
        const char *what;
        bool parked;
        float height_m;
    };
    for (const start_case &c : {start_case{"parked", true, 0.0f}, start_case{"in the air", false, 1000.0f}}) {
        load(trainer);
        headless_run run;
        run.parked = c.parked, run.height_m = c.height_m;
        run.engines_running = !c.parked;
        run.ias_factor = 1.5f;
        run.isa_dt = -30.0f;
        run.seconds = 1.0f;
        ASSERT_EQ(headless_fly(run, nullptr), HL_DONE) << c.what;
        EXPECT_EQ(con.sl_T_cel, -15.0f) << c.what;
        EXPECT_LT(con.lcl_T_cel, -14.0f) << c.what;
    }
}

TEST_F(FlightTestTool, EveryRowHasTheHeadersColumns)
{
    load(airliner);
    headless_run run;
    run.engines_running = true;
    run.height_m = 2000.0f;
    run.ias_factor = 2.2f;
    run.seconds = 2.0f;
    std::string csv;
    ASSERT_EQ(headless_fly(run, &csv), HL_DONE);
    std::istringstream in(csv);
    std::string header, row;
    ASSERT_TRUE(std::getline(in, header));
    const auto columns = [](const std::string &s) { return 1 + std::count(s.begin(), s.end(), ','); };
    // The fixed columns, height, true and body-axis airspeed, the mass, seven for each of the
    // four engines and the six last ones.
    EXPECT_EQ(columns(header), columns(headless_csv_header) + 4 + 4 * 7 + 6);
    EXPECT_NE(header.find(",thrust4,power4,engn_rpm4,prop_rpm4,N1_4,MP4,FF4,CL,CD,on_ground,surface,nav1_loc,nav1_gs"),
              std::string::npos);
    int rows = 0;
    std::string last;
    while (std::getline(in, row)) {
        EXPECT_EQ(columns(row), columns(header)) << row;
        ++rows;
        last = row;
    }
    EXPECT_EQ(rows, 120);
    // The last row: the mass flown, the engines turning, lift and drag of a glide.
    std::vector<double> v = kvtest::trace_values(last);
    ASSERT_EQ(static_cast<long>(v.size()), static_cast<long>(columns(header)));
    const size_t mass = static_cast<size_t>(columns(headless_csv_header)) + 3;
    EXPECT_NEAR(v[mass], flt[0].m_total, 1.0);
    EXPECT_GT(v[mass + 5], 10.0);  // N1 of the first engine
    EXPECT_GT(v[v.size() - 6], 0.1);  // CL
    EXPECT_GT(v[v.size() - 5], 0.005);  // CD
    EXPECT_EQ(v[v.size() - 4], 0.0);  // in the air

    // Parked in still air there is no dynamic pressure to divide by: the coefficients read 0.
    load(airliner);
    headless_run parked;
    parked.parked = true;
    parked.seconds = 2.0f;
    csv.clear();
    ASSERT_EQ(headless_fly(parked, &csv), HL_DONE);
    last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    v = kvtest::trace_values(last);
    ASSERT_EQ(static_cast<long>(v.size()), static_cast<long>(columns(header)));
    EXPECT_EQ(v[v.size() - 6], 0.0);  // CL
    EXPECT_EQ(v[v.size() - 5], 0.0);  // CD
    EXPECT_EQ(v[v.size() - 4], 1.0);  // on the ground
}

// The short card through the tool: every figure measured, and those the aircraft meet today
// within their bands (the trainer's best-climb speed and distance over 50 ft are still off).
TEST_F(FlightTestTool, ShortCardOfTheTrainerAndTheGlider)
{
    io_temp_dir dir;
    const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/fly_headless";
    const std::string out = dir.str("card.txt");
    const std::string cmd = "'" + tool + "' --card --short >'" + out + "' 2>/dev/null";
    // It exits 1 while any figure is outside its band; the table says which.
    ASSERT_NE(std::system(cmd.c_str()), -1);
    const std::string card = dir.read("card.txt");
    for (const char *figure : {"stall, clean, kt", "best rate of climb, ft/min", "take-off ground roll, m",
                               "best glide ratio"}) {
        const size_t at = card.find(figure);
        ASSERT_NE(at, std::string::npos) << figure << "\n" << card;
        const std::string line = card.substr(at, card.find('\n', at) - at);
        EXPECT_NE(line.find("within"), std::string::npos) << line;
    }
    EXPECT_EQ(card.find(" - "), std::string::npos) << card;
}

// The trainer's landing roll from a touchdown at 1.1 landing-flap stall speeds with full brakes
// is within its band: braking its turning wheels with the force that holds them at rest took it
// 15 % short of the published roll.
TEST_F(FlightTestTool, TheTrainersLandingRollIsWithinItsPublishedFigure)
{
    card_aircraft a = published(trainer);
    ASSERT_GT(a.get("LDG_ROLL_M"), 0.0f);
    expect_the_figure_within(a, "landing", "landing ground roll");
}

// A glider's polar gives its sinks in sea level's air. At a calibrated speed the glide's angle
// is the same at any height, its true speed and sink grow as the air thins, so a sink flown
// 1,500 m up is 7 % above sea level's (the card read it so: 0.82 m/s for 0.77). The card's
// sinks are the sinks of glides flown 1,500 m up times the root of that air's density ratio.
TEST_F(FlightTestTool, AGlidersSinkPolarIsSeaLevels)
{
    card_aircraft a;
    a.path = glider;
    a.figures = {{"VS", 35.0f}, {"MAX_KG", 600.0f}, {"GLIDE_KG", 500.0f}, {"SINK_MS", 0.65f}, {"SINK_KTS", 36.0f}};
    std::vector<card_line> lines;
    ASSERT_TRUE(card_fly(a, {}, &lines));
    int sinks = 0;
    for (const card_line &l : lines) {
        float kts = 0.0f;
        if (std::sscanf(l.figure.c_str(), "sink at %f kt", &kts) != 1 || (kts > 38.0f && kts < 55.0f)) continue;
        SCOPED_TRACE(l.figure);
        ASSERT_TRUE(std::isfinite(l.measured));
        load(glider);
        ASSERT_EQ(headless_load(500.0f, -1.0f), 1);
        headless_start(1500.0f, 0.0f, kts * con.ktstomsc, 1);
        ASSERT_EQ(headless_trim_result(kts * con.ktstomsc), HL_DONE);
        const float high = -flt[0].vy;
        EXPECT_NEAR(l.measured, high * std::sqrt(con.lcl_sig), 0.01f * high);
        EXPECT_LT(l.measured, 0.95f * high);
        ++sinks;
    }
    EXPECT_EQ(sinks, 2) << "the polar's slowest and fastest speeds";
}

// A cruise figure published at a share of the engine's power is flown at that share: the card
// moves the throttle till the engine gives it, so the trainer's level speed at half power
// falls well under its full-power one (near the cube root of the power, the drag growing
// with the square of the speed, a little under it as the propeller's efficiency falls at the
// lower speed), and the table names the power it flew.
TEST_F(FlightTestTool, ACruiseFigureIsFlownAtItsShareOfPower)
{
    io_temp_dir dir;
    const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/fly_headless";
    const struct {
        const char *power;  // the table's share, none for full power
        const char *figure;
    } cases[] = {{"", "maximum level speed (true), kt"}, {"0.5", "level speed at 50% power (true), kt"}};
    double speed[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        std::string table = std::string(trainer) + "\tVMAX_KTS\t124\tcruise\n";
        if (*cases[k].power) table += std::string(trainer) + "\tCRUISE_POWER\t" + cases[k].power + "\tshare\n";
        dir.write("figures.txt", table);
        const std::string cmd = "'" + tool + "' --card --figures '" + dir.str("figures.txt") + "' >'" +
                                dir.str("card.txt") + "' 2>/dev/null";
        ASSERT_NE(std::system(cmd.c_str()), -1);
        const std::string card = dir.read("card.txt");
        const size_t at = card.find(cases[k].figure);
        ASSERT_NE(at, std::string::npos) << card;
        std::istringstream line(card.substr(at + std::strlen(cases[k].figure)));
        double published = 0.0;
        line >> published >> speed[k];
        ASSERT_TRUE(line) << card;
    }
    EXPECT_GT(speed[1], 0.75 * speed[0]);
    EXPECT_LT(speed[1], 0.93 * speed[0]);
}

// A row whose published figure is a limit (a propeller's red line) is within while the
// measured one stays at or under it, however far under; one whose figure is a least (a
// spiral's time to double) while the measured one stays at or over it, a spiral that never
// grows (infinity) too, one not measured (not a number) never; a row without a published
// figure (a glider's sink at a speed of its polar) is shown and never fails the card, and the
// table prints it without a deviation.
TEST(FlightTestCard, ALimitRowHoldsUnderItsFigureAndAShownRowNeverFails)
{
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const struct {
        float published, measured, band;
        bool limit, least, within;
    } cases[] = {
        {2700.0f, 2650.0f, 0.0f, true, false, true}, {2700.0f, 2700.0f, 0.0f, true, false, true},
        {2700.0f, 2701.0f, 0.0f, true, false, false}, {2700.0f, 1000.0f, 0.0f, true, false, true},
        {2700.0f, nan, 0.0f, true, false, false},     {nan, 0.85f, 0.0f, false, false, true},
        {0.65f, 0.74f, 0.15f, false, false, true},    {0.65f, 0.76f, 0.15f, false, false, false},
        {20.0f, 20.0f, 0.0f, false, true, true},      {20.0f, 19.9f, 0.0f, false, true, false},
        {20.0f, 300.0f, 0.0f, false, true, true},     {20.0f, inf, 0.0f, false, true, true},
        {20.0f, nan, 0.0f, false, true, false},
    };
    for (const auto &c : cases) {
        card_line l{"a", "figure", "", c.published, c.measured, c.band, "", c.limit, c.least};
        EXPECT_EQ(l.within(), c.within) << c.published << " " << c.measured;
    }
    const std::string t = card_table({{"a", "sink at 40.0 kt", "m/s", nan, 0.85f, 0.0f, "", false},
                                      {"a", "propeller", "rpm", 2700.0f, 2650.0f, 0.0f, "", true},
                                      {"a", "spiral at 1.3", "s", 20.0f, 11.1f, 0.0f, "", false, true},
                                      {"a", "spiral at 2.0", "s", 20.0f, inf, 0.0f, "", false, true}});
    EXPECT_NE(t.find("0.85"), std::string::npos) << t;
    EXPECT_NE(t.find("shown"), std::string::npos) << t;
    EXPECT_NE(t.find("within (at most)"), std::string::npos) << t;
    EXPECT_NE(t.find("OUTSIDE (at least)"), std::string::npos) << t;
    EXPECT_NE(t.find("never"), std::string::npos) << t;
    EXPECT_NE(t.find("within (at least)"), std::string::npos) << t;
}

// A sweep of speeds for a best climb or glide: the best figure and its speed. Where the best
// is still the fastest speed flown the curve has not turned over, so the sweep goes on past its
// end (the orbiter's glide ratio was read at the sweep's last speed, 262 kt, still rising),
// up to its limit, and stops where a speed cannot be flown. A top between two speeds flown is
// read at the top of the curve through the best and its neighbours, not at the nearer speed
// (the trainer's best climb read 82.3 kt, the nearest of speeds 4 kt apart).
TEST(FlightTestCard, ASweepGoesOnWhileItsBestIsItsLastSpeed)
{
    const float nan = std::nanf("");
    const struct {
        const char *what;
        float peak;      // the speed of the curve's top
        float fails_at;  // from this speed on nothing flies (nan: everything flies)
        float best_at;   // the speed the sweep reads
    } cases[] = {
        {"the top inside the sweep", 106.0f, nan, 106.0f},
        {"the top between two speeds flown", 107.0f, nan, 107.0f},
        {"the top past the sweep's end", 146.0f, nan, 146.0f},
        {"the top past the limit", 300.0f, nan, 198.0f},
        {"nothing flies past 130", 146.0f, 130.0f, 126.0f},
        {"nothing flies at all", 104.0f, 0.0f, nan},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> flown;
        const auto fly = [&](float v) {
            flown.push_back(v);
            if (v >= c.fails_at) return nan;
            return 10.0f - 0.001f * (v - c.peak) * (v - c.peak);
        };
        float at = 0.0f;
        const float best = card_sweep_best(90.0f, 130.0f, 4.0f, 200.0f, fly, &at);
        if (std::isnan(c.best_at)) {
            EXPECT_TRUE(std::isnan(best));
            EXPECT_TRUE(std::isnan(at));
            continue;
        }
        EXPECT_NEAR(at, c.best_at, 1e-3f);
        EXPECT_NEAR(best, 10.0f - 0.001f * (at - c.peak) * (at - c.peak), 1e-5f);
        // Never flown past the limit, and past the sweep's end only while the best was the last.
        EXPECT_LE(flown.back(), 200.0f + 1e-3f);
        if (c.best_at < 130.0f) {
            EXPECT_LE(flown.back(), 130.0f + 1e-3f);
        }
    }
}

// An aircraft is named for the card by its path below the installation or by its file's name.
TEST(FlightTestCard, NamesAnAircraftByItsPathOrItsFilesName)
{
    const std::string b52 = "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf";
    const struct {
        const char *name;
        bool names;
    } cases[] = {
        {"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", true},
        {"B-52G NASA", true},
        {"B-52G NASA.acf", false},
        {"B-52G", false},
        {"Heavy Metal:B-52G NASA", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(card_names(c.name, b52), c.names) << c.name;
    EXPECT_TRUE(card_names("Plain", "Plain.acf"));
}

// A rotorcraft's climb at a quoted power: the collective's steps in rising order as (power W,
// vertical speed m/s); the best of those within the power, with the vertical speed at the power
// itself read between the steps either side of it. A step beyond the power never counts, even
// when it climbs best, and without a power every step counts.
TEST(FlightTestCard, TheBestClimbWithinAPowerReadsBetweenTheStepsEitherSide)
{
    const std::vector<std::pair<float, float>> steps = {
        {100e3f, -2.0f}, {150e3f, 1.0f}, {200e3f, 4.0f}, {250e3f, 6.0f}, {300e3f, 5.0f}};
    const struct {
        float max_w, best;
    } cases[] = {
        {0.0f, 6.0f},     // no power given: the best step
        {175e3f, 2.5f},   // half way between 150 and 200 kW
        {200e3f, 4.0f},   // on a step
        {290e3f, 6.0f},   // past the best step the best stays
        {1e6f, 6.0f},     // every step within
    };
    for (const auto &c : cases) EXPECT_NEAR(card_best_within_power(steps, c.max_w), c.best, 1e-4f) << c.max_w;
    // Below the first step's power there is no figure, nor with no steps at all.
    EXPECT_TRUE(std::isnan(card_best_within_power(steps, 50e3f)));
    EXPECT_TRUE(std::isnan(card_best_within_power({}, 0.0f)));
}

// At full throttle the engine's power stops rising while the collective still climbs: neighbouring
// steps of one power leave no gap to read between, and the reading at that power is the steps'
// own, never a division by the zero gap.
TEST(FlightTestCard, StepsOfOnePowerGiveTheirOwnReading)
{
    const std::vector<std::pair<float, float>> steps = {
        {150e3f, 1.0f}, {200e3f, 4.0f}, {200e3f, 3.0f}, {250e3f, 6.0f}};
    const struct {
        float max_w, best;
    } cases[] = {
        {200e3f, 4.0f},   // on the stretch of one power: the best of its steps
        {225e3f, 4.5f},   // past it: read from the stretch's last step toward the next
        {199e3f, 3.94f},  // short of it: read toward its first step
        {0.0f, 6.0f},
    };
    for (const auto &c : cases) {
        const float best = card_best_within_power(steps, c.max_w);
        EXPECT_TRUE(std::isfinite(best)) << c.max_w;
        EXPECT_NEAR(best, c.best, 1e-4f) << c.max_w;
    }
    // Every step at one power, the power at or beyond it.
    const std::vector<std::pair<float, float>> flat = {{200e3f, 2.0f}, {200e3f, 3.0f}};
    EXPECT_NEAR(card_best_within_power(flat, 200e3f), 3.0f, 1e-6f);
    EXPECT_NEAR(card_best_within_power(flat, 300e3f), 3.0f, 1e-6f);
}

// A runway of the airport data as the start: at rest on the pavement at its threshold, at
// the field's height above sea level, on the runway's heading, standing still with the
// brakes set; a runway or airport that is not there
// is the tool's own message and exit code, and nothing is flown.
TEST_F(FlightTestTool, StartsAtRestOnTheRunwayOfTheAirportData)
{
    io_temp_dir dir;
    const struct {
        const char *runway;
        int status;
        const char *says;
    } cases[] = {
        {"KSBD/06", 0, ""},
        {"KSBD/24", 0, ""},
        {"KSBD/99", 3, "airport KSBD has no runway 99"},
        {"XXXX/06", 3, "no airport XXXX"},
        {"KSBD", 3, "--runway wants ID/RWY"},
    };
    double headings[2] = {0.0, 0.0};
    for (const auto &c : cases) {
        const int status =
            kvtest::run_fly_headless(dir.dir(), trainer, std::string("--runway ") + c.runway + " --seconds 2");
        ASSERT_NE(status, -1);
        EXPECT_EQ(status, c.status) << c.runway << ": " << dir.read("err.txt");
        EXPECT_NE(dir.read("err.txt").find(c.says), std::string::npos) << dir.read("err.txt");
        const std::string csv = dir.read("trace.csv");
        if (c.status != 0) {
            EXPECT_EQ(csv.find('\n'), std::string::npos) << "a trace without a runway";
            continue;
        }
        std::istringstream in(csv);
        std::string header, row, first, last;
        std::getline(in, header);
        while (std::getline(in, row))
            if (!row.empty()) (first.empty() ? first : last) = row;
        const std::vector<double> v = kvtest::trace_values(last), at_first = kvtest::trace_values(first);
        ASSERT_GT(v.size(), 20u);
        ASSERT_EQ(at_first.size(), v.size());
        EXPECT_NEAR(v[4], 0.0, 0.05) << "height above the ground, m";
        // Placed on the pavement, not on the terrain beneath it and dropped onto the runway.
        EXPECT_NEAR(at_first[4], 0.0, 0.05) << "height above the ground in the first frame, m";
        EXPECT_NEAR(at_first[24], v[24], 0.05) << "settling from the first frame to the last, m";
        // On the runway's surface above sea level (the field's elevation is 1,159 ft, 353 m),
        // wherever the flat frame's y lies below it by the earth's curve.
        EXPECT_NEAR(v[24], 353.0, 5.0) << "height above sea level, m";
        EXPECT_LT(std::fabs(v[5]) + std::fabs(v[6]) + std::fabs(v[7]), 0.05) << "moving";
        EXPECT_EQ(v[v.size() - 4], 1.0) << "on the ground";
        EXPECT_NE(v[v.size() - 3], 49.0) << "off the pavement";
        headings[std::string(c.runway) == "KSBD/06" ? 0 : 1] = v[9];
    }
    // The two ends face each other.
    EXPECT_NEAR(std::fabs(headings[0] - headings[1]), 180.0, 1.0);
}

// A start on a final from the command line, as the simulator's start puts it: on the glide
// path to KLAX 24R with NAV1 on its ILS, needles centred, descending at the path's angle at a
// steady approach speed, each row a frame of the rate asked for, a helicopter too (its trim
// flown, and the tool says that let go it is not stable); what is not a final or a frame rate
// is the tool's own message, and nothing is flown.
TEST_F(FlightTestTool, StartsOnAFinalAtTheFrameRateAsked)
{
    io_temp_dir dir;
    const auto run = [&](const std::string &args, const char *aircraft = trainer) {
        return kvtest::run_fly_headless(dir.dir(), aircraft, args);
    };
    kvtest::trace t;
    const struct {
        const char *aircraft, *says;
    } finals[] = {{helicopter, "a helicopter's trim is flown there"}, {trainer, "throttle"}};
    for (const auto &c : finals) {
        SCOPED_TRACE(c.aircraft);
        ASSERT_EQ(run("--final KLAX/24R 10 --seconds 20 --fps 15", c.aircraft), 0) << dir.read("err.txt");
        EXPECT_NE(dir.read("err.txt").find(c.says), std::string::npos) << dir.read("err.txt");
        t = kvtest::read_trace(dir.read("trace.csv"));
        const std::vector<std::vector<double>> &rows = t.rows;
        ASSERT_EQ(rows.size(), 300u) << "20 s of frames at 15 a second";
        EXPECT_NEAR(rows[1][0] - rows[0][0], 1.0 / 15.0, 1e-4);
        for (const auto &v : rows) {
            ASSERT_EQ(v.size(), t.names.size());
            EXPECT_LT(std::fabs(v[t.column("nav1_loc")]), 0.5) << v[0];
            EXPECT_LT(std::fabs(v[t.column("nav1_gs")]), 0.5) << v[0];
            EXPECT_NEAR(v[t.column("vpath")], -3.0, 0.3) << v[0];
            EXPECT_NEAR(v[t.column("KCAS")], rows[0][t.column("KCAS")], 1.0) << v[0];
            EXPECT_LT(std::fabs(v[t.column("phi")]), 1.0) << v[0];
        }
    }
    // About 1,000 m above the runway 10 nm out (the field is 38 m up).
    EXPECT_NEAR(t.rows[0][t.column("h_msl")], 38.0 + (18520.0 + 305.0) * std::tan(3.0 * M_PI / 180.0), 5.0);

    const struct {
        const char *args, *says;
    } refused[] = {
        {"--final KLAX/99 10", "airport KLAX has no runway 99"},
        {"--final KLAX/24R", "--final wants"},
        {"--final KLAX/24R 40", "--final wants the miles out"},
        {"--final KLAX 10", "--final wants ID/RWY NM"},
        {"--final KLAX/24R 10 --runway KLAX/24R", "not both"},
        {"--final KLAX/24R 10 --at 0 line 0", "--final starts on none"},
        {"--fps 0", "--fps must be"},
        {"--fps 2000", "--fps must be"},
        {"--weather foggy", "--weather wants calm or default"},
        {"--weather default --isa -5", "not both"},
        {"--wind 60/10 --weather default", "not both"},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(run(std::string(c.args) + " --seconds 1"), 3) << c.args;
        EXPECT_NE(dir.read("err.txt").find(c.says), std::string::npos) << c.args << ": " << dir.read("err.txt");
        EXPECT_EQ(dir.read("trace.csv").find('\n'), std::string::npos) << c.args;
    }
}

// An installation without the scenery tile of the runway's cell: the tool names the tile and
// flies nothing. Started anyway, the terrain laid as sea under a runway at the field's 353 m
// put the aircraft hundreds of metres below the pavement and the flight turned non-finite.
TEST_F(FlightTestTool, ARunwayWithoutItsSceneryTileIsNamedAndNotFlown)
{
    io_temp_dir dir;
    namespace fs = std::filesystem;
    const fs::path install = fs::path(KESTOVAR_INSTALL_DIR), bare = dir.dir() / "install";
    // The installation, its airport and navigation data kept, without a terrain tile.
    fs::create_directories(bare / "Resources" / "Earth nav data");
    for (const fs::directory_entry &e : fs::directory_iterator(install))
        if (e.path().filename() != "Resources") fs::create_symlink(e.path(), bare / e.path().filename());
    for (const fs::directory_entry &e : fs::directory_iterator(install / "Resources"))
        if (e.path().filename() != "Earth nav data") fs::create_symlink(e.path(), bare / "Resources" / e.path().filename());
    for (const fs::directory_entry &e : fs::directory_iterator(install / "Resources" / "Earth nav data"))
        if (e.is_regular_file()) fs::create_symlink(e.path(), bare / "Resources" / "Earth nav data" / e.path().filename());
    const int status =
        kvtest::run_fly_headless(dir.dir(), trainer, "--install '" + bare.string() + "' --runway KSBD/06 --seconds 2");
    ASSERT_NE(status, -1);
    const std::string err = dir.read("err.txt");
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("no scenery for runway 06 of KSBD"), std::string::npos) << err;
    EXPECT_NE(err.find("+34-118.env"), std::string::npos) << err;
    EXPECT_EQ(err.find("non-finite"), std::string::npos) << err;
    EXPECT_EQ(dir.read("trace.csv").find('\n'), std::string::npos) << "a trace without the runway's terrain";
}

// An infinite number (or one past a float's range) on the command line is the tool's own
// error, and nothing is flown. Taken, the infinite heading of an aircraft at rest, whose gyros
// had not spun up, ended the tool on the gyros' alert "NAN! delpsi" (the heading error times a
// stopped gyro's zero is no number); the other rows flew on with values that were none.
TEST_F(FlightTestTool, NumbersThatAreNotFiniteAreRefused)
{
    io_temp_dir dir;
    const std::string tool = std::string(KESTOVAR_INSTALL_DIR) + "/../tools/fly_headless";
    const struct {
        const char *args, *says;
    } cases[] = {
        {"--parked --heading inf", "not a number: inf"},
        {"--parked --heading 1e39", "not a number: 1e39"},
        {"--heading -inf", "not a number: -inf"},
        {"--at 0.5 trim inf", "--at wants a time"},
        {"--at 0.5 speed 1e40", "--at wants a time"},
        {"--wind inf/10", "--wind wants DIR/KT"},
    };
    for (const auto &c : cases) {
        const std::string cmd = "'" + tool + "' " + c.args + " --seconds 2 >'" + dir.str("trace.csv") + "' 2>'" +
                                dir.str("err.txt") + "'; echo $? >'" + dir.str("status.txt") + "'";
        ASSERT_NE(std::system(cmd.c_str()), -1);
        const std::string err = dir.read("err.txt");
        EXPECT_EQ(std::atoi(dir.read("status.txt").c_str()), 3) << c.args << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(err.find("NAN!"), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(dir.read("trace.csv").find('\n'), std::string::npos) << c.args;
    }
}

// The aircraft of the figures file that the card takes off: those whose table gives a
// take-off figure.
std::vector<card_aircraft> card_takeoff_aircraft()
{
    std::vector<card_aircraft> out;
    for (const card_aircraft &a : all_published())
        if (a.get("TO_ROLL_M") > 0.0f || a.get("TO_50FT_M") > 0.0f || a.get("TO_FIELD_M") > 0.0f) out.push_back(a);
    return out;
}

// Every start of the tool flies the mass it was loaded to, and so does each take-off of the
// card: the trace's first frame weighs what --load or --weight asked less that frame's fuel,
// and the card's take-off releases its brakes at the maximum mass. The stall search's trial
// trims ran the engines 20 s each and the start's settling 20 s more, never giving the fuel
// back (the airliner at full throttle started 2,200 kg light, the trainer 0.2 kg, the
// helicopter's flown trim 0.4 kg); the card's run-up burnt its fuel before the brakes let go.
TEST_F(FlightTestTool, EachStartFliesTheMassItWasLoadedTo)
{
    const struct {
        const char *aircraft, *args;
        float load, kg;  // kg 0: --load's share from empty to the maximum
    } starts[] = {
        {airliner, "--load 1 --at 0 thro 1", 1.0f, 0.0f},
        {airliner, "--load 0.5", 0.5f, 0.0f},
        {airliner, "--load 1 --final KLAX/24R 10", 1.0f, 0.0f},
        {trainer, "--weight 1000 --at 0 thro 1", 0.0f, 1000.0f},
        {trainer, "--load 1 --weather default", 1.0f, 0.0f},
        {trainer, "--load 1 --engines off", 1.0f, 0.0f},
        {trainer, "--load 1 --final KLAX/24R 10", 1.0f, 0.0f},
        {trainer, "--weight 1100 --runway KSBD/06 --at 0 thro 1", 0.0f, 1100.0f},
        {trainer, "--load 0.8 --parked", 0.8f, 0.0f},
        {helicopter, "--load 1 --speed 0 --height 300 --at 0 thro 1 --at 0 coll 0.5", 1.0f, 0.0f},
        {helicopter, "--load 0.7", 0.7f, 0.0f},
    };
    io_temp_dir dir;
    for (const auto &c : starts) {
        SCOPED_TRACE(std::string(c.aircraft) + " " + c.args);
        load(c.aircraft);
        const float loaded = c.kg > 0.0f ? c.kg : pln[0].m_empty + c.load * (pln[0].m_max - pln[0].m_empty);
        ASSERT_EQ(kvtest::run_fly_headless(dir.dir(), c.aircraft, std::string(c.args) + " --seconds 1"), 0)
            << dir.read("err.txt");
        const kvtest::trace t = kvtest::read_trace(dir.read("trace.csv"));
        ASSERT_FALSE(t.rows.empty());
        const std::vector<double> &first = t.rows.front();
        double frame_fuel = 0.0;
        for (size_t k = 0; k < t.names.size(); ++k)
            if (t.names[k].rfind("FF", 0) == 0) frame_fuel += first[k] / 60.0;
        EXPECT_NEAR(first[t.column("mass")], loaded, frame_fuel + 1e-6 * loaded + 0.01);
    }
    for (const card_aircraft &a : card_takeoff_aircraft()) {
        std::string why;
        const card_takeoff_run run = card_takeoff(a, &why);
        EXPECT_FLOAT_EQ(run.release_kg, pln[0].m_max) << a.path << ": " << why;
    }
}

// The take-off holds the runway's centre line on the pedals as a pilot does, the card's for
// each aircraft it takes off and the tool's from a runway of the airport data: each stays
// within 2 m of the line to 50 ft, on the pavement. The tool's docs flew the trainer's take-off
// from KSBD 06 with the pedals held at a fifth of their travel: it turned from 70 to 57
// degrees, was 31 m left of the line at 20.6 s and ran on over the terrain.
TEST_F(FlightTestTool, TheTakeOffRollHoldsTheCentreLine)
{
    for (const card_aircraft &a : card_takeoff_aircraft()) {
        std::string why;
        const card_takeoff_run run = card_takeoff(a, &why);
        EXPECT_TRUE(std::isfinite(run.over35_m)) << a.path << ": " << why;
        EXPECT_LT(run.off_line_m, 2.0f) << a.path;
    }
    // The tool's: the run-up on the brakes, released at 5 s with the line held; the trainer
    // rotates and climbs out, the jets roll till they are fast.
    const struct {
        const char *aircraft, *args;
    } rolls[] = {
        {trainer, "--seconds 40 --at 0 flap 0.333 --at 27 ptch 0.35 --at 27 slip 0 --at 30 speed 29 --at 30 bank 0"},
        {airliner, "--seconds 40"},
        {"Aircraft:Heavy Metal:KC-10:KC-10.acf", "--seconds 40"},
    };
    io_temp_dir dir;
    for (const auto &c : rolls) {
        SCOPED_TRACE(c.aircraft);
        ASSERT_EQ(kvtest::run_fly_headless(dir.dir(), c.aircraft,
                                           std::string("--load 1 --runway KSBD/06 --at 0 thro 1 --at 5 brake 0 "
                                                       "--at 5 line 0 ") +
                                               c.args),
                  0)
            << dir.read("err.txt");
        const kvtest::trace t = kvtest::read_trace(dir.read("trace.csv"));
        ASSERT_FALSE(t.rows.empty());
        const std::vector<double> &at = t.rows.front();
        const double rad = at[t.column("psi")] * M_PI / 180.0;
        double rolled = 0.0;
        for (const std::vector<double> &v : t.rows) {
            if (v[t.column("y_agl")] > 50.0 * 0.3048) break;
            const double dx = v[t.column("x")] - at[t.column("x")], dz = v[t.column("z")] - at[t.column("z")];
            rolled = dx * std::sin(rad) - dz * std::cos(rad);
            ASSERT_LT(std::fabs(dx * std::cos(rad) + dz * std::sin(rad)), 2.0) << v[0] << " s";
            if (v[t.column("on_ground")] > 0.5) {
                ASSERT_NE(v[t.column("surface")], SURFACE_TERRAIN) << v[0] << " s";
            }
        }
        EXPECT_GT(rolled, 400.0) << "metres down the runway";
    }
}

// Each flight of the card starts from the aircraft loaded afresh: the same take-off roll of the
// trainer, flown first in the process and after other flights (a climb at full power, a
// glide at idle, a roll of the glider), gives bit-identical positions, speeds, engine and
// propeller state. Left over, the last flight's propeller wash and engine state made the
// card's ground roll depend on what it had flown before.
TEST_F(FlightTestTool, AFlightAfterOthersMatchesItFlownFirst)
{
    const auto fresh = [](const char *path) {
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(headless_load_plane(), 1) << path;
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
    };
    const auto levers = [](float throttle) {
        headless_holds_off();
        for (headless_control c : {HL_THRO, HL_PROP, HL_MIXT}) headless_set({0.0f, c, c == HL_THRO ? throttle : 1.0f});
    };
    const auto fly = [](float seconds) {
        for (int n = 0; n < static_cast<int>(seconds * 60.0f); ++n) headless_step(1.0f / 60.0f);
    };
    // The roll: 3 s on the brakes at full power, then 6 s rolling; what it ends with.
    const auto roll = [&](std::vector<float> *out) {
        ASSERT_NO_FATAL_FAILURE(fresh(trainer));
        ASSERT_TRUE(headless_load(pln[0].m_max, -1.0f));
        headless_park(0.0f, 1);
        engines_running(0.0f);
        levers(1.0f);
        fly(3.0f);
        headless_set({0.0f, HL_BRAKE, 0.0f});
        fly(6.0f);
        const flt_struct &f = flt[0];
        *out = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.ENGN_tacrad[0], f.POINT_tacrad[0], f.ENGN_power[0],
                f.POINT_thrust[0], f.DVinc[0]};
    };
    const struct {
        const char *before;
        const char *aircraft;
        float height_m, ias_msc, throttle;  // height 0: a roll
    } cases[] = {
        {"a climb at full power", trainer, 300.0f, 38.0f, 1.0f},
        {"a glide at idle", trainer, 1500.0f, 36.0f, 0.0f},
        {"a roll of the glider", glider, 0.0f, 0.0f, 0.0f},
        {"the same roll", trainer, 0.0f, 0.0f, 1.0f},
    };
    std::vector<float> first, again;
    ASSERT_NO_FATAL_FAILURE(roll(&first));
    ASSERT_GT(-first[5], 8.0f) << "rolling, m/s";
    for (const auto &c : cases) {
        ASSERT_NO_FATAL_FAILURE(fresh(c.aircraft));
        if (c.height_m > 0.0f) {
            headless_start(c.height_m, 90.0f, c.ias_msc, 3);
            engines_running(0.0f);
            levers(c.throttle);
            ASSERT_EQ(headless_trim_result(c.ias_msc), HL_DONE) << c.before;
        } else {
            headless_park(90.0f, 3);
            if (pln[0].num_engines > 0) engines_running(0.0f);
            levers(c.throttle);
            headless_set({0.0f, HL_BRAKE, 0.0f});
        }
        fly(20.0f);
        ASSERT_NO_FATAL_FAILURE(roll(&again));
        ASSERT_EQ(again.size(), first.size());
        for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(again[k], first[k]) << "after " << c.before << ", value " << k;
    }
}

TEST_F(FlightTestTool, ATrimIsTheStatesOwnWhateverTheModelLastLookedAt)
{
    // The elements carry the downwash and dynamic-pressure centroids of the last force build
    // into the next; a trim must not read them. The same start trims bit for bit alike from a
    // clean model and from one whose carried flow is another flight's (here made plainly
    // wrong), with the engine's torque and the slipstream in it.
    load(trainer);
    const float ias = 1.4f * pln[0].Vs_kts * con.ktstomsc;
    const auto trim = [&](bool spoiled, std::vector<float> *out) {
        headless_start(1000.0f, 0.0f, ias, 1);
        engines_running(0.0f);
        headless_holds_off();
        headless_set({0.0f, HL_THRO, 0.6f});
        flt_struct &f = flt[0];
        if (spoiled) {
            for (auto &part : f.downwash_deg)
                for (float &d : part) d = -4.0f;
            for (auto &part : f.Q_centroid_MULT)
                for (float &q : part) q = 0.6f;
        }
        ASSERT_EQ(headless_trim_result(ias), HL_DONE) << (spoiled ? "spoiled" : "clean");
        *out = {f.elev_trim, f.ailn_trim, f.rudd_trim, f.the, f.vx, f.vy, f.vz, f.downwash_deg[PART_HSTAB_L][0]};
    };
    std::vector<float> clean, spoiled;
    ASSERT_NO_FATAL_FAILURE(trim(false, &clean));
    ASSERT_NO_FATAL_FAILURE(trim(true, &spoiled));
    for (size_t k = 0; k < clean.size(); ++k) EXPECT_EQ(spoiled[k], clean[k]) << "value " << k;
    // The trim leaves the model its own flow: the tailplane sits in the wing's downwash.
    EXPECT_LT(clean.back(), -0.5f);
}

}  // namespace

}  // namespace flight_model_flight_test_tool_test
