// The logbook as a pilot fills it on the built installation: a start on a 10 nm final at KLAX
// 24R on a January evening is logged from KLAX (not the heliport nearest the final), the
// touchdown on 24R early in the run is a landing at KLAX, and the dark evening is night time;
// then a sink onto the runway too fast for the gear is a crash and no landing, though the
// gear's springs turn the fall round in the frame it touches. The crashed flight, a short one
// that flew, keeps its line when the new flight opens one (it took it over, and the flight was
// lost), with no cross-country time from KLAX to KLAX.
#include <filesystem>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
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

}  // namespace

}  // namespace logbook_flight_test
