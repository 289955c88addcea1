// The weapon maker: writes the weapons the installation ships into its "Weapons" folder, each
// from a table of its own figures, through the library's weapon file writer.
//
//   make_weapons <installation folder>
//
// Figures go in the weapon file's units: feet, pounds, pounds of thrust, feet per second for a
// muzzle speed, square inches for a round's area, seconds, degrees. Positions are from the
// weapon's nose: z aft along its axis, y up, x right.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_WPN.H"
#include "IO_UTILS.H"

namespace fs = std::filesystem;

namespace {

const char *const maker = "make_weapons";

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", maker, why.c_str());
    std::exit(1);
}

std::vector<std::string> reported;
void collect(int, const char *l1, const char *l2, const char *, const char *, int)
{
    reported.push_back(std::string(l1) + " " + l2);
}

// One fin pair: station of its root leading edge, root and tip chord, span of one fin, sweep,
// the two fins' dihedral, and how far it deflects to steer (degrees; 0 fixed).
struct fin_pair {
    float z, root, tip, span, sweep, dihed0, dihed1, steer;
};

struct motor_phase {
    float thrust_lbf, seconds;
};

struct weapon {
    const char *file;
    int type;
    float length_ft, radius_ft;      // a round body with an ogive nose and a short boat tail
    float mass_lb;                   // the whole store; for guns and pods one round
    float added_lb;                  // rack, launcher or gun that stays on the aircraft
    float payload_lb;                // warhead or fuel
    float drag_co;                   // base drag coefficient of the body
    std::vector<fin_pair> fins;
    std::vector<motor_phase> motor;
    float range_ft = 0;              // beam length
    float rounds = 0, rounds_per_sec = 0, muzzle_fps = 0, round_area_sqin = 0;
    float traverse_deg = 0;          // gun aim either way, heading and pitch
    float gain_bore = 0, gain_rate = 0;  // steering per degree off bore and per degree a second
};

std::vector<weapon> all_weapons()
{
    std::vector<weapon> w;
    // A beam projector in a slim pod: shines along the nose while the trigger is held.
    w.push_back({"Beam pod.wpn", 1, 6.0f, 0.5f, 150.0f, 40.0f, 0.0f, 0.15f, {}, {}});
    w.back().range_ft = 6000.0f;
    // A 20 mm rotary cannon in a gun pod: 6,000 rounds a minute, rounds of 0.22 lb.
    w.push_back({"Cannon pod.wpn", 3, 9.0f, 0.6f, 0.22f, 900.0f, 0.0f, 0.2f, {}, {}});
    {
        weapon &g = w.back();
        g.rounds = 500, g.rounds_per_sec = 100, g.muzzle_fps = 3400, g.round_area_sqin = 0.49f, g.traverse_deg = 3;
    }
    // Nineteen 2.75-inch rockets: 23 lb each, 1,350 lbf for 1.1 s.
    w.push_back({"Rocket pod.wpn", 4, 7.0f, 0.8f, 23.0f, 240.0f, 0.0f, 0.3f, {}, {{1350.0f, 1.1f}}});
    {
        weapon &r = w.back();
        r.rounds = 19, r.rounds_per_sec = 10, r.muzzle_fps = 120, r.round_area_sqin = 5.94f;
    }
    // A short-range missile: boost, sustain and a long tail-off; cruciform steering tail fins
    // and fixed mid-body strakes.
    w.push_back({"Missile.wpn",
                 8,
                 9.5f,
                 0.21f,
                 190.0f,
                 20.0f,
                 60.0f,
                 0.3f,
                 {{8.3f, 0.9f, 0.3f, 0.6f, 40.0f, 0.0f, 180.0f, 20.0f},
                  {8.3f, 0.9f, 0.3f, 0.6f, 40.0f, 90.0f, -90.0f, 20.0f},
                  {3.5f, 1.6f, 1.2f, 0.25f, 30.0f, 0.0f, 180.0f, 0.0f},
                  {3.5f, 1.6f, 1.2f, 0.25f, 30.0f, 90.0f, -90.0f, 0.0f}},
                 {{3000.0f, 2.0f}, {700.0f, 4.0f}, {150.0f, 6.0f}}});
    {
        weapon &m = w.back();
        m.gain_bore = 0.08f, m.gain_rate = 0.03f;
    }
    // A 500 lb free-fall bomb with its box tail.
    const std::vector<fin_pair> box_tail = {{6.2f, 1.0f, 0.9f, 0.7f, 0.0f, 0.0f, 180.0f, 0.0f},
                                            {6.2f, 1.0f, 0.9f, 0.7f, 0.0f, 90.0f, -90.0f, 0.0f}};
    w.push_back({"Bomb 500 lb.wpn", 14, 7.5f, 0.55f, 500.0f, 30.0f, 190.0f, 0.2f, box_tail, {}});
    // The same bomb with a guidance kit: its tail fins steer.
    std::vector<fin_pair> kit_tail = box_tail;
    for (fin_pair &f : kit_tail) f.steer = 15.0f;
    w.push_back({"Guided bomb.wpn", 15, 8.2f, 0.55f, 560.0f, 30.0f, 190.0f, 0.2f, kit_tail, {}});
    {
        weapon &b = w.back();
        b.gain_bore = 0.1f, b.gain_rate = 0.05f;
    }
    // A 300-gallon drop tank: 2,010 lb of fuel in a 90 lb shell.
    w.push_back({"Fuel tank 300 gal.wpn", 23, 14.0f, 1.1f, 2100.0f, 60.0f, 2010.0f, 0.1f, {}, {}});
    return w;
}

// Radius at station share u (0 nose, 1 tail): an ogive over the first fifth, a boat tail
// over the last tenth.
float profile(float u, float r)
{
    if (u < 0.2f) return r * std::sqrt(std::fmax(0.0f, 1.0f - (1.0f - u / 0.2f) * (1.0f - u / 0.2f)));
    if (u > 0.9f) return r * (1.0f - 0.4f * (u - 0.9f) / 0.1f);
    return r;
}

void fill(const weapon &d, int s)
{
    setup_base_wpn(0, s);
    pln_struct &a = pln[0];
    wpn_struct &w = a.wpn[s];
    w.type = d.type;
    w.cgY = 0.0f;
    w.cgZ = 0.45f * d.length_ft;
    // Hung from the top of the body over its centre of gravity.
    w.Xwpn_att = 0.0f, w.Ywpn_att = d.radius_ft, w.Zwpn_att = w.cgZ;
    w.las_range = d.range_ft;
    w.bul_rounds = d.rounds, w.bul_rounds_per_sec = d.rounds_per_sec;
    w.bul_muzzle_speed = d.muzzle_fps, w.bul_area = d.round_area_sqin;
    w.added_mass = d.added_lb;
    w.total_weapon_mass_max = w.total_weapon_mass_now = d.mass_lb;
    w.fuel_warhead_mass_max = w.fuel_warhead_mass_now = d.payload_lb;
    w.mis_drag_co = d.drag_co;
    for (size_t k = 0; k < d.fins.size() && k < 4; ++k) {
        const fin_pair &f = d.fins[k];
        w.mis_fin_z[k] = f.z, w.mis_fin_cr[k] = f.root, w.mis_fin_ct[k] = f.tip;
        w.mis_fin_semilen[k] = f.span, w.mis_fin_sweep[k] = f.sweep, w.mis_fin_steer[k] = f.steer;
        w.mis_fin_dihed[k][0] = f.dihed0, w.mis_fin_dihed[k][1] = f.dihed1;
        w.mis_fin_conrat[k] = f.steer > 0.0f ? 1.0f : 0.0f;
    }
    for (size_t k = 0; k < d.motor.size() && k < 3; ++k)
        w.mis_thrust[k] = d.motor[k].thrust_lbf, w.mis_duration[k] = d.motor[k].seconds;
    w.mis_crat_per_deg_bore = d.gain_bore;
    w.mis_crat_per_degpersec = w.mis_crat_per_degpersec_bore = d.gain_rate;
    w.gun_del_psi_deg_max = w.gun_del_the_deg_max = d.traverse_deg;

    // Twelve stations of 18 points: 0-8 down the right side from the top, 9-17 back up the left.
    a.body_r[s] = d.radius_ft;
    const float pi = 3.14159265f;
    for (int k = 0; k < 12; ++k) {
        const float u = k / 11.0f, r = profile(u, d.radius_ft);
        for (int j = 0; j < 18; ++j) {
            const float ang = (j < 9 ? j : j - 1) * 2.0f * pi / 16.0f;
            a.body_X[s][k][j] = r * std::sin(ang);
            a.body_Y[s][k][j] = r * std::cos(ang);
            a.body_Z[s][k][j] = u * d.length_ft;
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <installation folder>\n", maker);
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "Weapons";
    fs::create_directories(folder);
    const std::string base = fs::absolute(argv[1]).string() + "/";
    C_to_C(base.c_str(), app_path);
    C_to_C((base + "Weapons:").c_str(), wpn_path);
    VEZEZU_set_constants();
    report_install(collect);
    alert_test_hook = [](int type, const char *const lines[4]) {
        collect(0, lines[0], lines[1], lines[2], lines[3], type);
    };
    app_id = APP_HULLWRIGHT;

    const int s = 24;  // the editor's weapon slot
    for (const weapon &d : all_weapons()) {
        reported.clear();
        fill(d, s);
        char path[500];
        C_plus_C(wpn_path, d.file, path, 500);
        if (!IO_wpn(1, 0, s, d.file, path, 1) || !reported.empty())
            fail(std::string("could not write ") + d.file + (reported.empty() ? "" : ": " + reported[0]));
    }
    return 0;
}
