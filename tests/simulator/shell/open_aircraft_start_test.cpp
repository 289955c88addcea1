// The start the program picks itself, as a pilot meets it: flying over Los Angeles, the nearest
// airport is a rooftop heliport (CA79, a pad 149 ft up on a building at Marina del Rey). File ->
// Open aircraft then starts a fixed-wing aircraft on a runway it can take off from and a
// helicopter on the pad; quitting in the air over it and starting Vantrel again starts the
// fixed-wing aircraft on such a runway too. Each start rests on its surface: none hangs in the
// air at 0 knots and falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "sim_window.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace open_aircraft_start_test {

namespace {

const char *const TRAINER = "Aircraft:General Aviation:Trainer:Trainer.acf";
const char *const HELICOPTER = "Aircraft:Helicopters:Helicopter:Helicopter.acf";

// What a start gave: where, and how the aircraft sat there over the frames after it.
struct start_seen {
    bool started = false;
    char apt[5] = {};
    int apt_type = 0;
    char runway[8] = {};
    bool fits = false;         // a runway the aircraft can take off from
    float fastest_fall = 0.0f;  // m/s, once the start has settled on its gear
    bool on_the_ground = false;
    int crashes = 0;  // flights set up again after the start
};

int apt_of(const char *id)
{
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
        if (std::strncmp(vec_apt[a].id, id, 4) == 0) return a;
    return -1;
}

// Over CA79's pad, 300 ft up, as a flight there is: the scene's sweep makes it the current airport.
void over_ca79()
{
    const int a = apt_of("CA79");
    ASSERT_GE(a, 0);
    float x, y, z;
    xyz_with_latlonel(&x, &y, &z, vec_apt[a].rwy[0].lat, vec_apt[a].rwy[0].lon, vec_apt[a].h + 300.0f * 0.3048f);
    flt_struct &f = flt[0];
    f.x = f.double_x = x, f.y = f.double_y = y, f.z = f.double_z = z;
}

void start_begins(start_seen &s)
{
    s.started = true;
    const vec_apt_struct &a = vec_apt[msc.loc_apt_wrl];
    std::memcpy(s.apt, a.id, 4);
    s.apt_type = a.type;
    std::memcpy(s.runway, a.rwy[msc.lcl_rwy_ram].numstr, 3);
    s.fits = runway_fits_user_aircraft(msc.loc_apt_wrl, msc.lcl_rwy_ram) != 0;
    s.crashes = -init_flt_count;
}

// A frame `since` frames after the start; the last adds the crashes up.
void start_watched(start_seen &s, long since, bool last)
{
    if (since > 30) s.fastest_fall = std::min(s.fastest_fall, flt[0].vy);
    s.on_the_ground = flt[0].onground_any != 0;
    if (last) s.crashes += init_flt_count;
}

// Run 1: to KLAX, over CA79, open the helicopter; over CA79 again, open the trainer; over CA79
// once more, quit in the air. The sweep of the near airports takes 20 frames to find the nearest.
constexpr long AT_KLAX = 5, OVER = 25, WATCH = 70;
constexpr long OPEN_HELICOPTER = 40, OPEN_TRAINER = OPEN_HELICOPTER + WATCH + OVER + 5,
               QUIT = OPEN_TRAINER + WATCH + OVER + 5;
start_seen helicopter, trainer, restarted;
char current_before_open[2][5];

void open_at(long n, long at, const char *aircraft, start_seen &s, char (&current)[5])
{
    if (n >= at - OVER && n < at) over_ca79();
    if (n == at) {
        std::memcpy(current, vec_apt[msc.loc_apt_wrl].id, 4);
        const int before = init_flt_count;
        kvtest::open_aircraft_from_menu(aircraft);
        if (init_flt_count > before) start_begins(s);
    }
    if (n > at && n <= at + WATCH) start_watched(s, n - at, n == at + WATCH);
}

void first_run(long n)
{
    if (n == AT_KLAX) {
        C_to_C("KLAX", msc.apt_id_str);
        select_airport_by_id();
        shift_scenery(1);
        init_flt(START_AT_AIRPORT, START_ON_RUNWAY);
    }
    open_at(n, OPEN_HELICOPTER, HELICOPTER, helicopter, current_before_open[0]);
    open_at(n, OPEN_TRAINER, TRAINER, trainer, current_before_open[1]);
    if (n >= QUIT - OVER && n < QUIT) over_ca79();
    if (n == QUIT) APPLICATION_handlemenu(CMD_QUIT);
}

// Run 2: Vantrel started again on the same installation.
void second_run(long n)
{
    if (n == 1) start_begins(restarted);
    if (n > 1 && n <= 1 + WATCH) start_watched(restarted, n - 1, n == 1 + WATCH);
}

TEST(OpenAircraftStart, OverARooftopHeliportAFixedWingStartsOnARunwayAndNothingStartsInTheAir)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    // Beside the default aircraft, the two this test opens.
    for (const char *folder : {"General Aviation/Trainer", "Helicopters/Helicopter"}) {
        std::filesystem::create_directories(dir.path() / "Aircraft" / folder);
        std::filesystem::copy(std::filesystem::path(KESTOVAR_INSTALL_DIR) / "Aircraft" / folder,
                              dir.path() / "Aircraft" / folder, std::filesystem::copy_options::recursive);
    }
    scene_run::hooks h;
    h.frame_start = first_run;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, QUIT + 10, h), 0);
    for (const char *current : current_before_open) EXPECT_STREQ(current, "CA79") << "the nearest airport";
    h.frame_start = second_run;
    EXPECT_EQ(scene_run::with_test_alerts(nullptr, [&] { return scene_run::run(dir.str(), 2 + WATCH, h); }), 0);

    const struct {
        const char *name;
        const start_seen &seen;
        bool fixed_wing;
    } starts[] = {{"the helicopter opened", helicopter, false},
                  {"the trainer opened", trainer, true},
                  {"the trainer started again", restarted, true}};
    for (const auto &s : starts) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.seen.started);
        EXPECT_TRUE(s.seen.fits) << s.seen.apt << " runway " << s.seen.runway;
        if (s.fixed_wing) {
            EXPECT_TRUE(s.seen.apt_type != 17 && s.seen.apt_type != 20) << s.seen.apt << ": a heliport";
            EXPECT_NE(s.seen.runway[0], 'H') << s.seen.apt << ": a pad";
        }
        EXPECT_TRUE(s.seen.on_the_ground) << s.seen.apt;
        EXPECT_GT(s.seen.fastest_fall, -0.5f) << s.seen.apt << ": at rest, not falling";
        EXPECT_EQ(s.seen.crashes, 0) << s.seen.apt;
    }
}

}  // namespace

}  // namespace open_aircraft_start_test
