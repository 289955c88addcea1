// A start on a final, through the headless tool, for every shipped aircraft: on a path it can
// fly at its approach speed (3 degrees with engines; without, its own glide with half its speed
// brakes), which the tool names, hands off down to 200 ft above the runway; or, for the
// helicopter, the tool's word that let go it is not stable. On a 6-degree path the orbiter,
// whose glide is three times steeper, met the ground 3 km short of the runway of a 3 nm
// final, and the glider, whose full brakes hold 5 degrees, went past its aim; both exited 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "headless_trace.H"
#include "io_temp_dir.H"
#include "shipped_install.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace flight_model_approach_test {

namespace {

const double feet = 0.3048, final_nm = 3.0, aim_past_threshold_m = 305.0;

struct final_row {
    const char *aircraft;
    bool flies_down;  // down to 200 ft, else the tool says let go it is not stable
};

// Its name in the test lists (and in ctest's, which names a case by its printed parameter).
void PrintTo(const final_row &r, std::ostream *os) { *os << shipped_aircraft_name(r.aircraft); }

class FinalStart : public ::testing::TestWithParam<final_row> {};

TEST_P(FinalStart, DownItsOwnPathTo200FeetOrSaysWhyNot)
{
    const final_row &r = GetParam();
    io_temp_dir dir;
    const int status = kvtest::run_fly_headless(dir.dir(), r.aircraft, "--final KLAX/24R 3 --seconds 400 --fps 15");
    const std::string said = dir.read("err.txt");
    ASSERT_EQ(status, 0) << said;
    if (!r.flies_down) {
        EXPECT_NE(said.find("let go it is not stable"), std::string::npos) << said;
        return;
    }
    // The tool names the path it starts down.
    const size_t at = said.find("-degree path");
    ASSERT_NE(at, std::string::npos) << said;
    const double path = std::atof(said.substr(said.rfind(' ', at) + 1).c_str());
    EXPECT_GT(path, 2.0) << said;

    const kvtest::trace t = kvtest::read_trace(dir.read("trace.csv"));
    ASSERT_GT(t.rows.size(), 10u);
    const size_t T = t.column("t"), X = t.column("x"), Z = t.column("z"), H = t.column("h_msl"), VX = t.column("vx"),
                 VZ = t.column("vz"), PSI = t.column("psi");
    // Where it started, a frame before the first row: on the path (D + 305) m from its aim.
    const std::vector<double> &first = t.rows[0];
    const double x0 = first[X] - first[VX] * first[T], z0 = first[Z] - first[VZ] * first[T];
    const double out = final_nm * 1852.0 + aim_past_threshold_m, psi = first[PSI] * M_PI / 180.0;
    const double ax = x0 + out * std::sin(psi), az = z0 - out * std::cos(psi);
    const double field = first[H] - out * std::tan(path * M_PI / 180.0);
    // Seen from its aim, within half a degree of its path all the way down. (Sideways a single
    // drifts off the runway's line hands off, as its engine's torque and slipstream grow in the
    // thickening air.)
    double worst_up = 0.0;
    bool down = false;
    for (const auto &v : t.rows) {
        const double along = (ax - v[X]) * std::sin(psi) - (az - v[Z]) * std::cos(psi);
        worst_up = std::fmax(worst_up, std::fabs(std::atan2(v[H] - field, along) * 180.0 / M_PI - path));
        if (v[H] - field <= 200.0 * feet) {
            down = true;
            break;
        }
    }
    EXPECT_TRUE(down) << "not down to 200 ft in 400 s";
    EXPECT_LE(worst_up, 0.5) << said;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FinalStart,
                         ::testing::Values(final_row{"Aircraft:Heavy Metal:B747-400 United:United-Air.acf", true},
                                           final_row{"Aircraft:Heavy Metal:KC-10:KC-10.acf", true},
                                           final_row{"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", true},
                                           final_row{"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia "
                                                     "400.acf",
                                                     true},
                                           final_row{"Aircraft:General Aviation:Trainer:Trainer.acf", true},
                                           final_row{"Aircraft:Helicopters:Helicopter:Helicopter.acf", false},
                                           final_row{"Aircraft:Gliders:Glider:Glider.acf", true},
                                           final_row{"Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf", true}));

}  // namespace

}  // namespace flight_model_approach_test
