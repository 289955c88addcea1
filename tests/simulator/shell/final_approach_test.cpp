// The shipped airliner and trainer started on a 10 nm final to KLAX runway 24R, as the
// simulator's start puts them there, NAV1 on the runway's ILS, flown at 15 frames a second:
// trimmed on the glide path, the airliner flies down it hands off to 200 ft above the runway,
// steady, within a dot of both needles, and the trainer starts down it so (its propeller's
// torque and slipstream grow as the air thickens at the throttle set, which no trim set at the
// start balances all the way down: the slight bank they leave turns it off the localizer after
// two minutes); with the autopilot's localizer and glide-slope modes armed at the start both
// capture the two and track them down to 200 ft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "SHELL.H"
#include "io_temp_dir.H"
#include "shipped_install.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace final_approach_test {

namespace {

const char *const airliner = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";
const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";

class FinalApproach : public ::testing::Test {
protected:
    alert_recorder alerts;
    global_kept<float> mtbf{mean_time_between_failure_hrs};
    int kept_top_win = wnd.top_win;
    float field_ft = 0.0f;

    void SetUp() override
    {
        use_shipped_install();
        sim_setupforlang(0);
        mean_time_between_failure_hrs = 1.0e6f;  // no part fails on the way down
        wnd.top_win = SIM_WIN_CREDITS;           // a window is up: the view change redraws nothing
        env_load_custom_tex = [](int, const char *) { return 1; };
        go_to_planet(0, 1);
    }
    void TearDown() override { wnd.top_win = kept_top_win; }

    // The aircraft on a 10 nm final to KLAX 24R in still air, NAV1 on the runway's ILS.
    void start(const char *path)
    {
        msc.loc_apt_wrl = -1;
        for (int k = 0; k < static_cast<int>(vec_apt.size()); ++k) {
            if (std::strcmp(vec_apt[k].id, "KLAX") != 0) continue;
            for (int n = 0; n < static_cast<int>(vec_apt[k].rwy.size()); ++n) {
                char end1[16] = "", end2[16] = "";
                get_rway_strings(k, n, end1, end2);
                if (std::strcmp(end1, "24R") == 0 || std::strcmp(end2, "24R") == 0)
                    msc.loc_apt_wrl = k, msc.lcl_rwy_ram = n, msc.backwards = std::strcmp(end2, "24R") == 0;
            }
        }
        ASSERT_GE(msc.loc_apt_wrl, 0) << "KLAX 24R in the shipped airport data";
        field_ft = vec_apt[msc.loc_apt_wrl].h * con.mtrstoft;
        int ils = 0;
        for (const vec_nav_struct &v : vec_nav)
            if (v.type == 4 && std::strncmp(v.name, "KLAX 24R", 8) == 0) ils = v.frq;
        ASSERT_NE(ils, 0) << "the runway's localizer in the shipped navigation data";
        C_plus_C(app_path, path, pln[0].path);
        ASSERT_EQ(load_plane(0), 1) << path;
        std::memset(flt[0].fail_stat, 0, sizeof flt[0].fail_stat);
        headless_weather(0.0f, 0.0f, 0.0f);
        init_flt(START_AT_AIRPORT, START_ON_FINAL_10NM);
        nav.Nfreq[0] = ils;
        nav.HSIsel = 0;
    }
    float height_ft() const { return flt[0].h * con.mtrstoft - field_ft; }
};

// What a flight down the path showed, from its first second on (the needles have settled).
struct approach {
    float pitch_lo = 1e9f, pitch_hi = -1e9f, most_bank = 0.0f, highest_climb = -1e9f;
    float slowest = 1e9f, fastest = 0.0f;  // calibrated, kt
    float worst_loc = 0.0f, worst_gs = 0.0f;
    float worst_gs_clear = 0.0f;  // out of the ground's effect on the wing
    float seconds = 0.0f;
};

// Flown at `fps` till `seconds` have passed or the aircraft is `down_to_ft` above the runway.
approach fly(float fps, float seconds, float down_to_ft, float field_ft)
{
    approach out;
    for (int n = 0; n < static_cast<int>(seconds * fps); ++n) {
        headless_frame(1.0f / fps);
        const flt_struct &f = flt[0];
        if (f.h * con.mtrstoft - field_ft <= down_to_ft) break;
        out.seconds = static_cast<float>(n + 1) / fps;
        if (out.seconds < 1.0f) continue;
        out.pitch_lo = std::min(out.pitch_lo, f.the), out.pitch_hi = std::max(out.pitch_hi, f.the);
        out.most_bank = std::max(out.most_bank, std::fabs(f.phi));
        out.highest_climb = std::max(out.highest_climb, f.vh_ind * con.msctofpm);
        out.slowest = std::min(out.slowest, pitot_cas_kts(0)), out.fastest = std::max(out.fastest, pitot_cas_kts(0));
        out.worst_loc = std::max(out.worst_loc, std::fabs(nav.hdefdot[0]));
        out.worst_gs = std::max(out.worst_gs, std::fabs(nav.vdefdot[0]));
        if (f.CL_grndeffect[PART_WING0] == 1.0f) out.worst_gs_clear = std::max(out.worst_gs_clear, std::fabs(nav.vdefdot[0]));
    }
    return out;
}

// A flight steady down the path hands off: never climbing, its pitch within -1 and +`rise`
// degrees of the start's, its wings level, its speed within `band` knots of the start's and its
// needles within `dots`.
void expect_steady(const approach &a, float pitch0, float kts, float rise, float band, float dots)
{
    EXPECT_LT(a.highest_climb, 0.0f) << "climbed";
    EXPECT_GT(a.pitch_lo, pitch0 - 1.0f);
    EXPECT_LT(a.pitch_hi, pitch0 + rise) << "pitched up";
    EXPECT_LT(a.most_bank, 1.0f);
    EXPECT_GT(a.slowest, kts - band);
    EXPECT_LT(a.fastest, kts + band);
    EXPECT_LE(a.worst_loc, dots);
    EXPECT_LE(a.worst_gs, dots);
}

TEST_F(FinalApproach, TheAirlinerFliesDownThePathHandsOff)
{
    ASSERT_NO_FATAL_FAILURE(start(airliner));
    // In the landing configuration: a detent near half flap, gear down.
    EXPECT_NEAR(flt[0].flap_rat, 0.5f, 0.15f);
    EXPECT_EQ(set.gear_handle_status, 1);
    EXPECT_EQ(ctl_flown.ptch, 0.0f);
    // At 1.3 times the stall speed the model's wing gives there (its own estimate read 20 %
    // low: started at 1.5 times that, it pitched up to 30 degrees).
    const float kts = pitot_cas_kts(0);
    EXPECT_GT(kts, 140.0f);
    EXPECT_LT(kts, 175.0f);
    EXPECT_LT(std::fabs(nav.vdefdot[0]), 0.2f) << "on the glide path";
    const float pitch0 = flt[0].the;
    const approach a = fly(15.0f, 400.0f, 200.0f, field_ft);
    EXPECT_LE(height_ft(), 200.0f) << "came down the path to 200 ft in " << a.seconds << " s";
    // The ground's lift below twice its wing's swept half-span (266 ft) raises the nose a
    // degree and floats it up a few metres, where the antenna is near and a dot is 3 m.
    expect_steady(a, pitch0, kts, 2.0f, 3.0f, 1.5f);
    // Its path bends as the thickening air gives its engines more thrust at the throttle set
    // (7 % of its weight, a lift-to-drag ratio of 8 with flaps and gear; three times what it
    // took while its swept wing's lift leaned forward into a thrust of its own), and the flight
    // sags below the path in the middle; up to the ground's effect it keeps within a dot.
    EXPECT_LE(a.worst_gs_clear, 1.0f);
}

TEST_F(FinalApproach, TheTrainerStartsTrimmedOnThePath)
{
    // Its first minute hands off: level wings, a steady pitch and speed down the path. (Its
    // spiral mode is stable, a bank halving in 10 s; the bank that turns it later grows with the
    // height it has lost, as its engine's torque does.)
    ASSERT_NO_FATAL_FAILURE(start(trainer));
    const float kts = pitot_cas_kts(0), pitch0 = flt[0].the;
    EXPECT_GT(kts, 55.0f);
    EXPECT_LT(kts, 75.0f);
    expect_steady(fly(15.0f, 60.0f, 200.0f, field_ft), pitch0, kts, 1.0f, 2.0f, 0.5f);
}

// A start on a final is one the aircraft can fly. Where its levers cannot hold it on the
// path (here engines that give no more than idle) it is left in the steady flight nearest, and
// the start says why; an aircraft that can is started on the path with nothing to say.
TEST_F(FinalApproach, AnAircraftThatCannotHoldThePathIsToldWhy)
{
    ASSERT_NO_FATAL_FAILURE(start(trainer));
    EXPECT_STREQ(final_approach_refusal(), "");
    EXPECT_FLOAT_EQ(final_glide_deg(), 3.0f);
    C_plus_C(app_path, trainer, pln[0].path);
    ASSERT_EQ(load_plane(0), 1);
    pln[0].throt_max_FWD = 0.0f;
    init_flt(START_AT_AIRPORT, START_ON_FINAL_10NM);
    const std::string why = final_approach_refusal();
    EXPECT_NE(why.find("at full power it descends at"), std::string::npos) << why;
    EXPECT_NE(why.find("below the 3.0-degree path"), std::string::npos) << why;
    EXPECT_LT(flt[0].vy, -pitot_cas_kts(0) * con.ktstomsc * std::sin(3.5f * con.degtorad)) << "steeper than the path";
}

TEST_F(FinalApproach, TheAutopilotCapturesTheLocalizerAndGlideSlopeAndTracksThemTo200Feet)
{
    const struct {
        const char *path;
        float fps;
    } rows[] = {{airliner, 15.0f}, {trainer, 15.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.path) + " at " + std::to_string(static_cast<int>(r.fps)) + " frames a second");
        ASSERT_NO_FATAL_FAILURE(start(r.path));
        fly(r.fps, 1.0f, 0.0f, field_ft);  // the needles settle
        set.autopilot_mode = 2;
        set.ap_mode_4 = 18, set.ap_mode_5 = 20;
        const approach a = fly(r.fps, 900.0f, 200.0f, field_ft);
        EXPECT_LE(height_ft(), 200.0f) << "came down to 200 ft in " << a.seconds << " s";
        EXPECT_EQ(set.ap_mode_4, 19);
        EXPECT_EQ(set.ap_mode_5, 21);
        EXPECT_LE(a.worst_loc, 1.0f);
        EXPECT_LE(a.worst_gs, 1.0f);
        EXPECT_LT(a.highest_climb, 0.0f);
    }
}

}  // namespace

}  // namespace final_approach_test
