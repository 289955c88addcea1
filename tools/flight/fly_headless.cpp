// Flies an aircraft of the installation without a window and prints a CSV trace: started in
// the air, trimmed for a steady flight at its levers, or standing on its gear, then flown at
// a chosen frame rate (60 a second unless told) with scripted controls and levers. Exits 1 when it cannot load or trim
// the aircraft or finds no scenery under its runway start (saying why), 2 when a value turns non-finite, 3 on a bad argument or a loading
// outside the aircraft's limits.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "FLY_CARD.H"
#include "FLY_START.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "HL_PLANET.H"
#include "SCENERY.H"
#include "IO_UTILS.H"

namespace {

const char *const usage =
    "usage: fly_headless [options]\n"
    "Glides an aircraft from a trimmed start and prints one CSV row per frame.\n"
    "  --install DIR      the installation folder (default: the build's)\n"
    "  --aircraft PATH    aircraft below the installation, ':' between folders\n"
    "                     (default Aircraft:Gliders:Glider:Glider.acf)\n"
    "  --height M         start height above the ground, metres (default 1000)\n"
    "  --heading DEG      start heading, degrees true (default 0)\n"
    "  --speed K          calibrated speed in stall speeds: the slowest steady flight the\n"
    "                     model trims at this loading and these levers (default 1.3)\n"
    "  --seconds S        length of the flight (default 60; it ends when the gear touches)\n"
    "  --seed N           seed of the random numbers (default 1)\n"
    "  --fps N            frames a second the flight steps at, 1 to 1000 (default 60)\n"
    "  --parked           stand at rest on the gear, parking brake set, instead of flying\n"
    "  --runway ID/RWY    stand at rest, brakes set, at the threshold of runway RWY of airport\n"
    "                     ID of the installation's airport data (KSBD/06), on the region's\n"
    "                     terrain; the surface column is the pavement under the wheels\n"
    "  --final ID/RWY NM  start NM nautical miles out on the final to runway RWY of airport ID\n"
    "                     as the simulator's start on a final does: on the glide path (3\n"
    "                     degrees; without engines the aircraft's own, its glide with half\n"
    "                     its speed brakes), in the landing configuration, at the approach\n"
    "                     speed, trimmed; NAV1 on the runway's ILS where it has one; the trace\n"
    "                     flies hands off from there. Exits 1, saying why, where the aircraft\n"
    "                     cannot fly down that path\n"
    "  --weight KG        mass flown (default: the aircraft's own loading); the start's\n"
    "                     trims and settling give back the fuel they burn\n"
    "  --load F           mass flown, F of the way from empty (0) to the maximum (1)\n"
    "  --fuel F           share of the fuel capacity aboard, 0..1 (default: as loaded)\n"
    "  --engines STATE    running (default: started as the simulator's normal start leaves\n"
    "                     them, at idle; in the air they first run 20 s at their levers\n"
    "                     and the speed) or off (fuel and ignition cut, clutch in: the\n"
    "                     propeller windmills against the engine or stops, as the air\n"
    "                     can turn it; standard error says which)\n"
    "  --isa DT           sea-level temperature DT degrees above the standard day (default 0)\n"
    "  --wind DIR/KT      a steady wind from DIR degrees true at KT knots (default calm)\n"
    "  --weather W        calm (the standard day, or the --isa and --wind given: the default)\n"
    "                     or default: the weather a new installation starts in (-5 C, an\n"
    "                     overcast with rain, wind layers of 6 to 12 knots with gusts and\n"
    "                     turbulence, drawn from --seed), held steady\n"
    "  --at T WHAT VALUE  from time T set WHAT to VALUE; WHAT is ptch, roll or hdng (the\n"
    "                     controls, -1..1), trim (elevator trim), flap (0..1), a hold:\n"
    "                     bank (degrees), speed (indicated m/s), slip (degrees), line (the\n"
    "                     pedals keep the aircraft VALUE metres right of the centre line of\n"
    "                     the runway it started on, as a pilot does on the take-off roll),\n"
    "                     or a lever, 0..1: thro (every engine; thro1 to thro8 one\n"
    "                     engine), prop, mix, coll (collective), brake, gear (1 down),\n"
    "                     spdbrk; levers set at time 0 are in place for the trim\n"
    "  --card [AIRCRAFT...]  instead of a trace, the flight-test card of each aircraft\n"
    "                     given by its path or its file's name (\"B-52G NASA\"; all with\n"
    "                     published figures when none): stalls, maximum\n"
    "                     level speed (or cruise speed at the published share of power),\n"
    "                     long-range cruise, best climb, take-off and landing, best\n"
    "                     glide, a glider's sink polar and spiral, each\n"
    "                     against the aircraft maker's table, and the engines-off glide's\n"
    "                     drag against its span's least induced drag and its best ratio\n"
    "                     against the ceiling of its span and wetted area; exits 1 when a\n"
    "                     figure is outside its band (minutes of computing)\n"
    "  --short            with --card: one stall, one climb and one take-off of the trainer\n"
    "                     and one glide of the glider\n"
    "  --figures FILE     the published figures (default: the build's)\n"
    "  --help             this text\n"
    "Columns: t,x,y,z,y_agl,vx,vy,vz,the,psi,phi,alpha,beta,P,Q,R,KCAS,AV_msc,vpath,\n"
    "g_nrml,FC_ptch,FC_roll,FC_hdng,elev_trim, then h_msl (height above sea level, m; y is\n"
    "the flat frame's), KTAS, V_axis_kts (the body axis's airspeed at sea level's density,\n"
    "the flight record's indicated airspeed), mass (kg) and for each engine N thrustN (N),\n"
    "powerN (W), engn_rpmN, prop_rpmN, N1_N, MPN, FFN, then CL and CD (over the wings'\n"
    "reference area, not the tails), on_ground, surface (the runway texture code under\n"
    "the aircraft), nav1_loc and nav1_gs (NAV1's localizer and glide-slope needles, dots).\n"
    "KCAS is the calibrated airspeed a pitot-static system reads; --speed, the speed hold\n"
    "and the card's speeds are calibrated.\n";

bool control_of(const char *word, headless_event *out)
{
    const struct {
        const char *name;
        headless_control what;
    } names[] = {{"ptch", HL_PTCH},  {"roll", HL_ROLL},   {"hdng", HL_HDNG}, {"trim", HL_TRIM},   {"flap", HL_FLAP},
                 {"bank", HL_BANK},  {"speed", HL_SPEED}, {"slip", HL_SLIP}, {"thro", HL_THRO},   {"prop", HL_PROP},
                 {"mix", HL_MIXT},   {"coll", HL_COLL},   {"brake", HL_BRAKE}, {"gear", HL_GEAR}, {"spdbrk", HL_SBRK},
                 {"line", HL_LINE}};
    for (const auto &n : names)
        if (std::strcmp(word, n.name) == 0) return out->what = n.what, out->engine = -1, true;
    // One engine's throttle: thro1 to thro8.
    if (std::strncmp(word, "thro", 4) == 0 && word[4] >= '1' && word[4] <= '8' && !word[5])
        return out->what = HL_THRO, out->engine = word[4] - '1', true;
    return false;
}

bool number(const char *s, float *out)
{
    char *end = nullptr;
    const double v = std::strtod(s, &end);
    // "inf", or a number past a float's range, would fly an aircraft nowhere.
    if (end == s || *end || !std::isfinite(static_cast<float>(v))) return false;
    *out = static_cast<float>(v);
    return true;
}

int bad(const char *what)
{
    std::fprintf(stderr, "fly_headless: %s\n%s", what, usage);
    return 3;
}

// The card: every aircraft of the figures file, or those named; the short form flies the
// trainer's stall, climb and take-off and the glider's glide.
int fly_card(const std::string &figures, std::vector<std::string> names, bool short_form)
{
    std::vector<card_aircraft> all;
    std::string error;
    if (!card_read_figures(figures, &all, &error)) {
        std::fprintf(stderr, "fly_headless: %s\n", error.c_str());
        return 3;
    }
    const char *const trainer = "Aircraft:General Aviation:Trainer:Trainer.acf";
    const char *const glider = "Aircraft:Gliders:Glider:Glider.acf";
    if (short_form && names.empty()) names = {trainer, glider};
    for (const std::string &n : names) {
        bool known = false;
        for (const card_aircraft &a : all) known = known || card_names(n, a.path);
        if (!known) return bad(("no published figures for " + n).c_str());
    }
    std::vector<card_line> lines;
    for (const card_aircraft &a : all) {
        bool named = names.empty();
        for (const std::string &n : names) named = named || card_names(n, a.path);
        if (!named) continue;
        std::vector<std::string> only;
        if (short_form) only = a.path == glider ? std::vector<std::string>{"glide"}
                                                : std::vector<std::string>{"stall", "climb", "takeoff"};
        std::fprintf(stderr, "fly_headless: flying the card of %s\n", a.path.c_str());
        if (!card_fly(a, only, &lines)) {
            std::fprintf(stderr, "fly_headless: cannot read %s\n", a.path.c_str());
            return 1;
        }
    }
    std::fputs(card_table(lines).c_str(), stdout);
    for (const card_line &l : lines)
        if (!l.within()) return 1;
    return 0;
}

}  // namespace

namespace {

// Runway `rwy` (either end's name) of airport `id` of the installation's airport data, the
// region around it loaded: 0, or the exit status with the reason (3: no such airport or
// runway; 1: the installation has no scenery tile for the runway's cell, whose terrain would
// then lie at sea level under a runway at the airport's elevation).
struct runway_found {
    const vec_apt_struct *apt = nullptr;
    const vec_rwy_struct *rwy = nullptr;
    int backwards = 0;
};
int find_runway(const std::string &id, const std::string &rwy, runway_found *out, std::string *why)
{
    // Custom terrain textures are named, not drawn.
    env_load_custom_tex = [](int, const char *) { return 1; };
    go_to_planet(0, 1);
    for (int k = 0; k < static_cast<int>(vec_apt.size()); ++k) {
        const vec_apt_struct &apt = vec_apt[static_cast<size_t>(k)];
        if (id != std::string(apt.id, strnlen(apt.id, sizeof apt.id))) continue;
        for (int n = 0; n < static_cast<int>(apt.rwy.size()); ++n) {
            char end1[16] = "", end2[16] = "";
            get_rway_strings(k, n, end1, end2);
            if (rwy != end1 && rwy != end2) continue;
            const vec_rwy_struct &r = apt.rwy[static_cast<size_t>(n)];
            env.lat_sou = intround(r.lat - lat_secs_os[0]);
            env.lon_wes = intround(r.lon - lon_secs_os[0]);
            shift_scenery(1);
            const int cell_lat = static_cast<int>(std::floor(r.lat)), cell_lon = static_cast<int>(std::floor(r.lon));
            if (!region_cell_has_tile(cell_lat, cell_lon)) {
                char tile[64] = "";
                return_latlon_str_ENV(cell_lat, cell_lon, tile);
                *why = "no scenery for runway " + rwy + " of " + id + ": the installation has no tile " + tile +
                       " (Resources:Earth nav data or Custom Scenery), and a runway start stands on its terrain";
                return 1;
            }
            *out = {&apt, &r, rwy == end1 ? 0 : 1};
            return 0;
        }
        *why = "airport " + id + " has no runway " + rwy;
        return 3;
    }
    *why = "no airport " + id + " in the installation's airport data";
    return 3;
}

// Slot 0 at rest at the threshold of the runway, on its pavement as the simulator's runway
// start.
void runway_start(const runway_found &at, unsigned seed)
{
    float x, y, z, heading;
    runway_threshold(*at.rwy, at.backwards, at.apt->h, &x, &y, &z, &heading);
    float lat, lon, el;
    latlonel_with_xyz(&lat, &lon, &el, x, y, z);
    headless_park(heading, seed);
    // The surface under the threshold before the placement: the aircraft stands on the
    // pavement, not on the terrain mesh beneath it.
    flt[0].x = x, flt[0].z = z;
    ground_surface_update();
    headless_place(x, z, lat, lon, heading);
}

// Slot 0 nm nautical miles out on the final to the runway as the simulator's start on a final
// puts it: placed, the engines running as that start leaves them, configured and trimmed; NAV1
// on the runway's ILS where the navigation data has one. final_approach_trim's result.
int final_start(const runway_found &at, const std::string &runway_name, float nm, unsigned seed)
{
    headless_start(1000.0f, 0.0f, pln[0].est_Vs_msc, seed);
    const final_aim aim = final_approach_place(*at.rwy, at.backwards, at.apt->h, nm * con.nmtomtrs);
    // The fuel feeding them as a flight's cockpit starts (the harness's running start sets the
    // tank selector and the supply), then the engines as the start leaves them.
    engines_running(0.75f);
    engines_at_start(1, flt[0].V_msc);
    set.auto_coordinate_helos = 1;  // a helicopter's pedals follow the slip, as the simulator starts
    final_approach_configuration();
    // The runway's localizer is named "ID RWY ...".
    const std::string prefix = runway_name + " ";
    for (const vec_nav_struct &v : vec_nav)
        if (v.type == 4 && std::string(v.name, strnlen(v.name, sizeof v.name)).compare(0, prefix.size(), prefix) == 0)
            nav.Nfreq[0] = v.frq;
    nav.HSIsel = 0;
    return final_approach_trim(aim);
}

// The first frame says what the propellers of stopped engines do: the air windmills them
// against the engine's friction, or cannot and they stand still; then the caller's step.
void (*next_frame_step)() = nullptr;
void stopped_engines_note()
{
    static bool said = false;
    if (!said) {
        said = true;
        for (int e = 0; e < intlim(pln[0].num_engines, 0, 8); ++e) {
            const float rpm = flt[0].POINT_tacrad[e] * 60.0f / (2.0f * con.pi);
            if (rpm >= 30.0f)
                std::fprintf(stderr, "fly_headless: engine %d off, its propeller windmilling at %.0f rpm\n", e + 1,
                             static_cast<double>(rpm));
            else
                std::fprintf(stderr, "fly_headless: engine %d off, its propeller stopped (%.0f rpm)\n", e + 1,
                             static_cast<double>(rpm));
        }
    }
    if (next_frame_step) next_frame_step();
}

}  // namespace

int main(int argc, char **argv)
{
    std::string install = KESTOVAR_INSTALL_DIR, aircraft = "Aircraft:Gliders:Glider:Glider.acf";
    headless_run run;
    run.engines_running = true;
    float load = -1.0f;
    bool card = false, card_short = false, steady_day_given = false;
    std::string figures = KESTOVAR_FIGURES_FILE;
    std::string runway, final_runway;
    float final_nm = 0.0f;
    std::vector<std::string> card_aircraft_paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has1 = i + 1 < argc;
        float v = 0;
        if (a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--parked") {
            run.parked = true;
        } else if (a == "--runway" && has1) {
            runway = argv[++i];
            const size_t slash = runway.find('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == runway.size())
                return bad("--runway wants ID/RWY, an airport and one end of its runway");
        } else if (a == "--final" && i + 2 < argc) {
            final_runway = argv[++i];
            const size_t slash = final_runway.find('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == final_runway.size())
                return bad("--final wants ID/RWY NM, an airport, one end of its runway and the miles out");
            if (!number(argv[++i], &final_nm) || !(final_nm >= 0.5f && final_nm <= 30.0f))
                return bad("--final wants the miles out, 0.5 to 30");
        } else if (a == "--card") {
            card = true;
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) card_aircraft_paths.push_back(argv[++i]);
        } else if (a == "--short") {
            card_short = true;
        } else if (a == "--figures" && has1) {
            figures = argv[++i];
        } else if (a == "--install" && has1) {
            install = argv[++i];
        } else if (a == "--aircraft" && has1) {
            aircraft = argv[++i];
        } else if (a == "--engines" && has1) {
            const std::string s = argv[++i];
            if (s != "running" && s != "off") return bad("--engines wants running or off");
            run.engines_running = s == "running";
        } else if (a == "--weather" && has1) {
            const std::string s = argv[++i];
            if (s != "calm" && s != "default") return bad("--weather wants calm or default");
            run.start_weather = s == "default";
        } else if (a == "--wind" && has1) {
            const std::string s = argv[++i];
            const size_t slash = s.find('/');
            float dir = 0, kt = 0;
            if (slash == std::string::npos || !number(s.substr(0, slash).c_str(), &dir) ||
                !number(s.substr(slash + 1).c_str(), &kt) || kt < 0.0f || kt > 200.0f)
                return bad("--wind wants DIR/KT, degrees true and 0 to 200 knots");
            run.wind_dir = dir, run.wind_kts = kt;
            steady_day_given = true;
        } else if ((a == "--height" || a == "--heading" || a == "--speed" || a == "--seconds" || a == "--seed" || a == "--fps" ||
                    a == "--weight" || a == "--load" || a == "--fuel" || a == "--isa") &&
                   has1) {
            if (!number(argv[++i], &v)) return bad(("not a number: " + std::string(argv[i])).c_str());
            if ((a == "--load" || a == "--fuel") && !(v >= 0.0f && v <= 1.0f)) return bad((a + " must be 0 to 1").c_str());
            if (a == "--weight" && !(v > 0.0f)) return bad("--weight must be above 0");
            if (a == "--isa" && !(v >= -80.0f && v <= 80.0f)) return bad("--isa must be -80 to 80");
            if (a == "--fps" && !(v >= 1.0f && v <= 1000.0f)) return bad("--fps must be 1 to 1000");
            if (a == "--fps") run.fps = v;
            if (a == "--weight") run.weight_kg = v;
            if (a == "--load") load = v;
            if (a == "--fuel") run.fuel = v;
            if (a == "--isa") run.isa_dt = v, steady_day_given = true;
            if (a == "--height") run.height_m = v;
            if (a == "--heading") run.heading = v;
            if (a == "--speed") run.ias_factor = v;
            if (a == "--seconds") run.seconds = v;
            if (a == "--seed") run.seed = static_cast<unsigned>(v);
        } else if (a == "--at" && i + 3 < argc) {
            headless_event e;
            if (!number(argv[i + 1], &e.t) || !control_of(argv[i + 2], &e) || !number(argv[i + 3], &e.value))
                return bad("--at wants a time, a control name and a value");
            run.events.push_back(e);
            i += 3;
        } else {
            return bad(("unknown or incomplete option: " + a).c_str());
        }
    }
    if (!(run.seconds >= 0.0f && run.seconds <= 36000.0f)) return bad("--seconds must be 0 to 36000");
    if (load >= 0.0f && run.weight_kg > 0.0f) return bad("give --weight or --load, not both");
    if (!runway.empty() && !final_runway.empty()) return bad("give --runway or --final, not both");
    // A final starts on no runway's centre line: the line it would hold is none the pilot sees.
    for (const headless_event &e : run.events)
        if (e.what == HL_LINE && !final_runway.empty())
            return bad("line holds the runway started on, and --final starts on none");
    if (run.start_weather && steady_day_given)
        return bad("give --weather default or --isa and --wind, not both");

    // The installation as the simulator sees it; reports go to standard error (a fatal one
    // ends the run with status 1).
    report_install([](int, const char *l1, const char *l2, const char *l3, const char *l4, int type) {
        std::fprintf(stderr, "fly_headless: %s %s %s %s\n", l1, l2, l3, l4);
        if (type == ALERT_FATAL) std::exit(1);
    });
    headless_install(install.c_str());
    if (card) return fly_card(figures, card_aircraft_paths, card_short);
    C_plus_C(app_path, aircraft.c_str(), pln[0].path);
    if (!headless_load_plane()) {
        std::fprintf(stderr, "fly_headless: cannot read %s\n", aircraft.c_str());
        return 1;
    }
    const pln_struct &p = pln[0];
    if (load >= 0.0f) run.weight_kg = p.m_empty + load * (p.m_max - p.m_empty);
    if (p.num_engines <= 0) run.engines_running = false;
    if (!headless_load(run.weight_kg, run.fuel)) {
        std::fprintf(stderr, "fly_headless: %.0f kg with %.0f kg of fuel is outside %s's limits (empty %.0f kg, maximum %.0f kg)\n",
                     static_cast<double>(run.weight_kg), static_cast<double>(run.fuel * p.m_fuel_tot), aircraft.c_str(),
                     static_cast<double>(p.m_empty), static_cast<double>(p.m_max));
        return 3;
    }
    for (const bool on_final : {false, true}) {
        const std::string &named = on_final ? final_runway : runway;
        if (named.empty()) continue;
        const size_t slash = named.find('/');
        std::string why;
        runway_found at;
        if (const int status = find_runway(named.substr(0, slash), named.substr(slash + 1), &at, &why)) {
            std::fprintf(stderr, "fly_headless: %s\n", why.c_str());
            return status;
        }
        run.placed = true;
        run.each_frame = ground_surface_update;
        if (!on_final) {
            runway_start(at, run.seed);
            run.parked = true;
            continue;
        }
        // The steady wind blows from the start, and the trim flies in it.
        if (run.start_weather) {
            headless_start_weather();
        } else {
            headless_weather(run.isa_dt, run.wind_dir, run.wind_kts);
            const float w = run.wind_kts * con.ktstomsc, d = run.wind_dir * con.degtorad;
            atm.wind_X_msc = -w * std::sin(d), atm.wind_Z_msc = w * std::cos(d);
        }
        run.engines_running = true;
        // A start the aircraft cannot fly down the path is no start on a final.
        if (final_start(at, named.substr(0, slash) + " " + named.substr(slash + 1), final_nm, run.seed) !=
            FINAL_ON_PATH) {
            std::fprintf(stderr, "fly_headless: %s cannot be started on a final to %s: %s\n", aircraft.c_str(),
                         named.c_str(), final_approach_refusal());
            return 1;
        }
        if (headless_rotorcraft())
            // No lever of its own sets a helicopter's path, nor does it stay on one let go.
            std::fprintf(stderr,
                         "fly_headless: on a %.1f nm final to %s at %.0f kt calibrated, sinking %.0f ft/min, heading "
                         "%.0f: a helicopter's trim is flown there, then let go it is not stable, so the trace "
                         "shows how long it keeps to the path\n",
                         static_cast<double>(final_nm), named.c_str(), static_cast<double>(pitot_cas_kts(0)),
                         static_cast<double>(-flt[0].vy * con.msctofpm), static_cast<double>(flt[0].psi));
        else
            std::fprintf(stderr,
                         "fly_headless: on a %.1f nm final to %s down a %.1f-degree path at %.0f kt calibrated, "
                         "throttle %.2f, speed brakes %.2f, flaps %.2f\n",
                         static_cast<double>(final_nm), named.c_str(), static_cast<double>(final_glide_deg()),
                         static_cast<double>(pitot_cas_kts(0)),
                         static_cast<double>(p.num_engines > 0 ? flt[0].ENGN_thro_ref[0] : 0.0f),
                         static_cast<double>(flt[0].sbrk_rqst), static_cast<double>(flt[0].flap_rat));
    }
    // Loaded now; the flight keeps that loading.
    run.weight_kg = 0.0f, run.fuel = -1.0f;
    std::fprintf(stderr, "fly_headless: %s, mass %.1f kg (empty %.0f, fuel %.0f, maximum %.0f), engines %s\n",
                 aircraft.c_str(), static_cast<double>(headless_mass()), static_cast<double>(p.m_empty),
                 static_cast<double>(flt[0].m_fuel[0] + flt[0].m_fuel[1] + flt[0].m_fuel[2]),
                 static_cast<double>(p.m_max), run.engines_running ? "running" : "off");
    // --speed counts in the model's own stall speed at this loading and these levers; the
    // harness counts in the loaded aircraft's rough estimate.
    const float stall_factor = run.ias_factor;
    if (!run.parked && !run.placed) {
        air_start_collective(&run);
        const float vs = slowest_steady_msc(run);
        if (vs > 0.0f && p.est_Vs_msc > 0.0f) {
            run.ias_factor = stall_factor * vs / p.est_Vs_msc;
            std::fprintf(stderr, "fly_headless: stall speed %.1f kt calibrated (the slowest steady flight the model trims)\n",
                         static_cast<double>(vs * con.msctokts));
        }
    }
    if (!run.engines_running && p.num_engines > 0) {
        next_frame_step = run.each_frame;
        run.each_frame = stopped_engines_note;
    }
    std::string csv;
    const int result = headless_fly(run, &csv);
    std::fputs(csv.c_str(), stdout);
    if (result == HL_DONE) return 0;
    if (result == HL_NOT_FINITE) {
        std::fprintf(stderr, "fly_headless: %s\n", headless_result_text(result));
        return 2;
    }
    std::fprintf(stderr, "fly_headless: no trim at %.2f stall speeds: %s\n", static_cast<double>(stall_factor),
                 headless_result_text(result));
    return 1;
}
