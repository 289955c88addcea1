// The logbook as a pilot fills it on the built installation: a start on a 10 nm final at KLAX
// 24R on a January evening is logged from KLAX (not the heliport nearest the final), the
// touchdown on 24R early in the run is a landing at KLAX, and the dark evening is night time;
// then a sink onto the runway too fast for the gear is a crash and no landing, though the
// gear's springs turn the fall round in the frame it touches. The crashed flight, a short one
// that flew, keeps its line when the new flight opens one (it took it over, and the flight was
// lost), with no cross-country time from KLAX to KLAX.
// And a run of flights as a new user flies them from KSBD in the first flight's weather, through
// the window's frame loop: the lines each flight leaves in the logbook the quit writes, and the
// landings on each (a start that never left the ground, nor its gear settling on the runway, is
// no landing, and a crash never is).
#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "draw_test.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "scratch_install.H"
#include "sim_window.H"
#include "world_undrawn.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace logbook_flight_test {

namespace {

constexpr long START_AT = 10, SHORT_FINAL_AT = 40, LAST_FRAME = 400;
constexpr float DEG = 0.0174533f;

enum phase { WAITING, ON_FINAL, DESCENDING, ROLLING, SINKING, CRASHED };

struct flight_log {
    phase at = WAITING;
    int klax = -1, line = -1;
    float psi = 0.0f;
    long touched_at = -1;
    std::string departure, destination;
    int landings = -1, landings_at_crash = -1, crashes = 0, flights_before = 0;
    float night = -1.0f;
    // After the crash, once the new flight has opened its line: the lines, and the crashed one.
    int lines_after = -1, kept_landings = -1;
    std::string kept_destination;
    float kept_cross_country = -1.0f;
} out;

int airport_index(const char *id)
{
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
        if (std::strncmp(vec_apt[a].id, id, 4) == 0) return a;
    return -1;
}

std::string id_text(const char (&id)[5]) { return std::string(id, strnlen(id, sizeof id)); }

// The aircraft moved to a point of the local frame, moving along the runway at v and down at vy.
void hold_track(float v, float vy)
{
    flt_struct &f = flt[0];
    f.vx = v * std::sin(out.psi * DEG), f.vz = -v * std::cos(out.psi * DEG), f.vy = vy;
    f.psi = out.psi, f.phi = 0.0f, f.the = 2.0f;
}

void start_on_final()
{
    C_to_C("KLAX", msc.apt_id_str);
    select_airport_by_id();
    shift_scenery(1);
    out.klax = airport_index("KLAX");
    const vec_apt_struct &A = vec_apt[out.klax];
    // 24R is the far end of the runway stored as 06L.
    for (int r = 0; r < static_cast<int>(A.rwy.size()); ++r)
        if (std::strncmp(A.rwy[r].numstr, "06L", 3) == 0) msc.lcl_rwy_ram = r, msc.backwards = 1;
    init_flt(START_AT_AIRPORT, START_ON_FINAL_10NM);
    // Half past six in the evening at Los Angeles on the 11th of January: dark.
    msc.locl_date_jan1 = 10;
    msc.zulu_time = 2.5f * 3600.0f;
    out.psi = flt[0].psi;
    out.at = ON_FINAL;
}

// 300 m short of 24R's threshold, 10 m up.
void to_short_final()
{
    const vec_apt_struct &A = vec_apt[out.klax];
    const vec_rwy_struct &r = A.rwy[msc.lcl_rwy_ram];
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, A.h);
    const float back = 0.5f * r.len + 300.0f;
    flt_struct &f = flt[0];
    f.double_x = f.x = x - back * std::sin(out.psi * DEG);
    f.double_z = f.z = z + back * std::cos(out.psi * DEG);
    f.double_y = f.y = y + pln[0].h_eqlbm + 10.0f;
    out.at = DESCENDING;
}

// The start as the menu's command makes it: before the frame's update.
void frame_start(long n)
{
    if (n == START_AT) start_on_final();
}

void before(long n)
{
    clk.prd = 0.05f;
    if (n % 50 != 0) scene_run::leave_world_undrawn();
    flt_struct &f = flt[0];
    if (out.at == ON_FINAL && n == START_AT + 5) {
        out.line = msc.log_index;
        if (out.line >= 0) out.departure = id_text(msc.log_depa[out.line]);
    }
    if (out.at == ON_FINAL && n == SHORT_FINAL_AT) to_short_final();
    if (out.at == DESCENDING) {
        if (f.onground_any) {
            out.at = ROLLING, out.touched_at = n;
        } else {
            hold_track(70.0f, -3.0f);
        }
    }
    if (out.at == ROLLING && n == out.touched_at + 20) {
        const int l = msc.log_index;
        out.landings = msc.log_numb_land[l];
        out.destination = id_text(msc.log_dest[l]);
        out.night = msc.log_nigt_time[l];
        // Ten minutes on in the run, 30 m up, sinking at 20 m/s.
        msc.totl_time += 600.0f;
        set.reset_on_crash = 1;
        dvc.sound_avail = 0;
        f.double_y = f.y = f.y + 30.0f;
        out.flights_before = init_flt_count;
        out.at = SINKING;
    }
    if (out.at == SINKING && !f.onground_any) hold_track(60.0f, -20.0f);
}

long crashed_at = -1;

void after(long n)
{
    if (out.at == SINKING && init_flt_count > out.flights_before) {
        // The crash set the new flight up; its line opens with its first frame.
        out.landings_at_crash = msc.log_numb_land[msc.log_index];
        out.at = CRASHED;
        crashed_at = n;
    }
    if (out.at == CRASHED && n == crashed_at + 10 && out.line >= 0) {
        out.lines_after = msc.log_index + 1;
        out.kept_landings = msc.log_numb_land[out.line];
        out.kept_destination = id_text(msc.log_dest[out.line]);
        out.kept_cross_country = msc.log_xcnt_time[out.line];
    }
}

TEST(LogbookFlight, AFinalAtKlaxLandsThereAtNightAndACrashIsNoLanding)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    out = flight_log{};
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, LAST_FRAME, h), 0);

    ASSERT_GE(out.klax, 0);
    EXPECT_EQ(out.departure, "KLAX");
    ASSERT_GE(out.touched_at, 0) << "touched down";
    EXPECT_EQ(out.landings, 1);
    EXPECT_EQ(out.destination, "KLAX");
    EXPECT_GT(out.night, 0.0f);
    ASSERT_EQ(out.at, CRASHED);
    EXPECT_EQ(out.landings_at_crash, 1) << "the crash added a landing";
    // The crashed flight flew: the new flight opens a line of its own after it.
    EXPECT_EQ(out.lines_after, out.line + 2);
    EXPECT_EQ(out.kept_landings, 1);
    EXPECT_EQ(out.kept_destination, "KLAX");
    EXPECT_EQ(out.kept_cross_country, 0.0f) << "from KLAX to KLAX";
    // And the logbook the run's end writes holds it.
    std::string book;
    for (const auto &f : std::filesystem::directory_iterator(dir.path() / "Output" / "logbooks"))
        book += kvtest::read_file(f.path());
    EXPECT_NE(book.find("KLAX  KLAX   1"), std::string::npos) << book;
}


// ---- A run of flights from KSBD --------------------------------------------------------------

const float FPS = 15.0f;  // a newcomer's window under load

// One frame of the window, 1 / FPS after the one before on the scripted clock.
void frame()
{
    PLAT_script_advance_time(1.0 / FPS);
    VEZEZU_event_proc();
}

// Frames until done() says so, at most `seconds` of them; whether it did.
bool fly_until(float seconds, const std::function<bool()> &done)
{
    for (int n = 0; n < static_cast<int>(seconds * FPS); ++n) {
        if (done()) return true;
        frame();
    }
    return done();
}

void throttle(float t)
{
    for (int e = 0; e < 8; ++e) set_throttle(e, t);
}

// The stick toward a pitch attitude, wings level (degrees).
void pitch_to(float the)
{
    const flt_struct &f = flt[0];
    ctl_flown.ptch = fltlim(0.08f * (the - f.the) - 0.02f * f.Qrad * 57.3f, -1.0f, 1.0f);
    ctl_flown.roll = fltlim(-0.1f * f.phi - 0.03f * f.Prad * 57.3f, -1.0f, 1.0f);
    ctl_flown.hdng = 0.0f;
}

void hands_off() { ctl_flown.ptch = ctl_flown.roll = ctl_flown.hdng = 0.0f; }

// The Location menu's start at KSBD's runway 06: its items are numbered 200 x (band + the
// airport's place in the region's list) + 2 x the runway, band 220 on the runway, 420 on the
// 3 nm final.
const int ON_THE_RUNWAY = 220, ON_A_3NM_FINAL = 420;
bool start_at_ksbd(int band)
{
    int item = -1;
    for (int i = 0; i <= apt_lcl_max; ++i)
        if (std::strncmp(vec_apt[apt_lcl_to_wrl[i]].id, "KSBD", 4) == 0) item = i;
    if (item < 0) return false;
    const vec_apt_struct &A = vec_apt[apt_lcl_to_wrl[item]];
    int rwy = -1;
    for (int r = 0; r < static_cast<int>(A.rwy.size()); ++r)
        if (std::strncmp(A.rwy[r].numstr, "06", 2) == 0) rwy = r;
    if (rwy < 0) return false;
    APPLICATION_handlemenu(200 * (band + item) + 2 * rwy);
    frame();
    return true;
}

bool stand_25_s()
{
    hands_off();
    fly_until(25.0f, [] { return false; });
    return flt[0].onground_any != 0;
}

// Brakes off, full throttle, the nose up from 1.3 stall speeds: until the gear is `agl` m up.
bool take_off(float agl)
{
    flt[0].parkbrake = 0.0f;
    const float rotate_kt = 1.3f * pln[0].est_Vs_msc * con.msctokts;
    return fly_until(120.0f, [&] {
        const flt_struct &f = flt[0];
        throttle(1.0f);
        if (f.V_ind_kts > rotate_kt || !f.onground_any) pitch_to(10.0f);
        else hands_off();
        return !f.onground_any && f.y_agl > agl;
    });
}

// Power back and down at 4 m/s, 1 m/s under 30 m, onto whatever is ahead; then a stop.
bool land()
{
    const bool down = fly_until(200.0f, [] {
        const flt_struct &f = flt[0];
        throttle(0.3f);
        const float sink = f.y_agl > 30.0f ? -4.0f : -1.0f;
        pitch_to(fltlim(2.0f + 3.0f * (sink - f.vy), -8.0f, 12.0f));
        return f.onground_any != 0;
    });
    throttle(0.0f);
    hands_off();
    flt[0].parkbrake = 1.0f;
    fly_until(20.0f, [] { return false; });
    return down;
}

bool take_off_and_land() { return start_at_ksbd(ON_THE_RUNWAY) && take_off(20.0f) && land(); }

// File > Open aircraft in the air, the file window's choice the trainer.
bool open_the_trainer_in_the_air()
{
    if (!start_at_ksbd(ON_THE_RUNWAY) || !take_off(100.0f)) return false;
    kvtest::open_aircraft_from_menu("Aircraft:General Aviation:Trainer:Trainer.acf");
    frame();
    return std::string(pln[0].path).find("Trainer.acf") != std::string::npos;
}

// Off the runway the trainer stands on, up 100 m and nose down into the ground.
bool take_off_and_crash()
{
    if (!take_off(100.0f)) return false;
    set.reset_on_crash = 1;
    const int flights = init_flt_count;
    return fly_until(60.0f, [&] {
        throttle(1.0f);
        pitch_to(-35.0f);
        return init_flt_count > flights;
    });
}

// A line of the logbook file: from, to, landings and the aircraft.
struct logged {
    std::string from, to;
    int landings;
    std::string aircraft;
};

bool operator==(const logged &a, const logged &b)
{
    return a.from == b.from && a.to == b.to && a.landings == b.landings && a.aircraft == b.aircraft;
}

std::ostream &operator<<(std::ostream &o, const logged &l)
{
    return o << l.from << " " << l.to << " " << l.landings << " " << l.aircraft;
}

std::vector<logged> lines_of(const std::string &book)
{
    std::vector<logged> out;
    std::istringstream in(book);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream l(text);
        int tag = 0, date = 0;
        logged e;
        float times[4];
        std::string tail;
        if (!(l >> tag >> date >> e.from >> e.to >> e.landings >> times[0] >> times[1] >> times[2] >> times[3] >> tail) ||
            tag != 2)
            continue;
        std::getline(l >> std::ws, e.aircraft);
        out.push_back(e);
    }
    return out;
}

TEST(LogbookFlight, EachFlightOfARunLeavesItsLineAndItsLandings)
{
    // The window's drawing goes to a small hidden one: every drawing call made, few pixels filled.
    if (!PLAT_gltest_open(160, 120) || !draw_test::gl_current()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_first_start(dir.path());
    kvtest::start_vantrel_on(dir.path());
    const scene_calls kept = scene_call;
    scene_run::leave_world_undrawn();
    frame();

    // Each flight goes on from where the one before it left the aircraft; a flight that never
    // left the ground gives its line to the next one.
    const char *const AIRLINER = "United-Air", *const TRAINER_NAME = "Trainer";
    const struct {
        const char *name;
        bool (*fly)();
        bool keeps_line;
        const char *aircraft;
        int landings;
    } flights[] = {
        {"the first start, left at rest", stand_25_s, false, AIRLINER, 0},
        {"a restart on the runway, left at rest", [] { return start_at_ksbd(ON_THE_RUNWAY) && stand_25_s(); }, false,
         AIRLINER, 0},
        {"a 3 nm final and a landing", [] { return start_at_ksbd(ON_A_3NM_FINAL) && land(); }, true, AIRLINER, 1},
        {"a take-off and a landing", take_off_and_land, true, AIRLINER, 1},
        {"a take-off, then Open aircraft in the air", open_the_trainer_in_the_air, true, AIRLINER, 0},
        {"the trainer on the runway: a take-off and a crash", take_off_and_crash, true, TRAINER_NAME, 0},
        {"the new flight after the crash, left at rest", stand_25_s, true, TRAINER_NAME, 0},
    };
    std::vector<logged> expected;
    for (const auto &f : flights) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(f.fly()) << "flown as asked";
        if (f.keeps_line) expected.push_back({"KSBD", "KSBD", f.landings, f.aircraft});
    }
    scene_call = kept;
    APPLICATION_handlemenu(CMD_QUIT);
    kvtest::end_vantrel();

    std::string book;
    for (const auto &f : std::filesystem::directory_iterator(dir.path() / "Output" / "logbooks"))
        book += kvtest::read_file(f.path());
    EXPECT_EQ(lines_of(book), expected) << book;
}
}  // namespace

}  // namespace logbook_flight_test
