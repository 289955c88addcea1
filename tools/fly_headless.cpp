// Flies an aircraft of the installation without a window and prints a CSV trace: started in
// the air, trimmed for a steady glide, then flown at 60 frames a second with scripted
// controls. Exits 1 when it cannot load or trim the aircraft, 2 when a value turns
// non-finite, 3 on a bad argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "SHELL.H"

namespace {

// Both `--help` and bad() print this text. The default aircraft is spelled here and again in
// main(), and the words after `--at` are matched by the table in control_of(), so a change in one
// place has to be made in the other.
const char *const usage =
    "usage: fly_headless [options]\n"
    "Glides an aircraft from a trimmed start and prints one CSV row per 60 Hz frame.\n"
    "  --install DIR      the installation folder (default: the build's)\n"
    "  --aircraft PATH    aircraft below the installation, ':' between folders\n"
    "                     (default Aircraft:Gliders:Glider:Glider.acf)\n"
    "  --height M         start height above the ground, metres (default 1000)\n"
    "  --heading DEG      start heading, degrees true (default 0)\n"
    "  --speed K          indicated speed in stall speeds (default 1.3)\n"
    "  --seconds S        length of the flight (default 60; it ends when the gear touches)\n"
    "  --seed N           seed of the random numbers (default 1)\n"
    "  --parked           stand at rest on the gear, parking brake set, instead of gliding\n"
    "  --at T WHAT VALUE  from time T set WHAT to VALUE; WHAT is ptch, roll or hdng (the\n"
    "                     controls, -1..1), trim (elevator trim), flap (0..1), or a hold:\n"
    "                     bank (degrees), speed (indicated m/s), slip (degrees)\n"
    "  --help             this text\n";

// Matches the whole word, case included. On false `out` keeps its old value.
bool control_of(const char *word, headless_control *out)
{
    const struct {
        const char *name;
        headless_control what;
    } names[] = {{"ptch", HL_PTCH}, {"roll", HL_ROLL},   {"hdng", HL_HDNG},   {"trim", HL_TRIM},
                 {"flap", HL_FLAP}, {"bank", HL_BANK}, {"speed", HL_SPEED}, {"slip", HL_SLIP}};
    // The return uses the comma operator: it stores the match in `out` first, then yields true.
    for (const auto &n : names)
        if (std::strcmp(word, n.name) == 0) return *out = n.what, true;
    return false;
}

// Takes a word only if all of it is a number: "1e3" gives 1000, while "12m" and an empty word fail
// and leave `out` as it was.
bool number(const char *s, float *out)
{
    char *end = nullptr;
    const double v = std::strtod(s, &end);
    // `end == s` means nothing was parsed and `*end` that text is left over. strtod also reads
    // "nan", which is the one value unequal to itself.
    if (end == s || *end || !(v == v)) return false;
    *out = static_cast<float>(v);
    return true;
}

// Returns the exit code for a bad argument, so main() can report and leave in one statement.
int bad(const char *what)
{
    std::fprintf(stderr, "fly_headless: %s\n%s", what, usage);
    return 3;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string install = KESTOVAR_INSTALL_DIR, aircraft = "Aircraft:Gliders:Glider:Glider.acf";
    headless_run run;
    // Each branch leaves `i` on the last word it used, and the loop's own step moves on to the
    // next option.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value, as the last word, fails its branch and ends in the final
        // else, reported as incomplete.
        const bool has1 = i + 1 < argc;
        float v = 0;
        if (a == "--help") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--parked") {
            run.parked = true;
        } else if (a == "--install" && has1) {
            install = argv[++i];
        } else if (a == "--aircraft" && has1) {
            aircraft = argv[++i];
        } else if ((a == "--height" || a == "--heading" || a == "--speed" || a == "--seconds" || a == "--seed") &&
                   has1) {
            // The increment is finished before the message is built, so `argv[i]` there is the
            // rejected value and not the option.
            if (!number(argv[++i], &v)) return bad(("not a number: " + std::string(argv[i])).c_str());
            if (a == "--height") run.height_m = v;
            if (a == "--heading") run.heading = v;
            if (a == "--speed") run.ias_factor = v;
            if (a == "--seconds") run.seconds = v;
            // The cast drops a fraction: 2.7 seeds with 2.
            if (a == "--seed") run.seed = static_cast<unsigned>(v);
        } else if (a == "--at" && i + 3 < argc) {
            // Three words must follow: `--at 2 flap 0.5` gives t = 2, HL_FLAP and 0.5. Events are
            // stored in command-line order, not sorted by time.
            headless_event e;
            if (!number(argv[i + 1], &e.t) || !control_of(argv[i + 2], &e.what) || !number(argv[i + 3], &e.value))
                return bad("--at wants a time, a control name and a value");
            run.events.push_back(e);
            i += 3;
        } else {
            return bad(("unknown or incomplete option: " + a).c_str());
        }
    }
    // number() lets "inf" through; the upper bound stops it here.
    if (!(run.seconds >= 0.0f && run.seconds <= 36000.0f)) return bad("--seconds must be 0 to 36000");

    // The installation as the simulator sees it; alerts go to standard error.
    if (install.empty() || install.back() != '/') install += '/';
    // Set before the set-up and loading below, so that alerts raised there reach it. A fatal one
    // ends the process inside the hook, and no trace is printed.
    alert_test_hook = [](int type, const char *const lines[4]) {
        std::fprintf(stderr, "fly_headless: %s %s %s %s\n", lines[0], lines[1], lines[2], lines[3]);
        if (type == ALERT_FATAL) std::exit(1);
    };
    // Static, so the buffer lasts as long as the program and stays off the stack. It is used only
    // when `scratch_array` is still null.
    alignas(16) static unsigned char scratch[SCRATCH_BYTES];
    if (!scratch_array) scratch_array = scratch;
    // `app_path` has to be filled first, as the folders below and the aircraft's path are built on
    // it.
    C_to_C(install.c_str(), app_path);
    C_plus_C(app_path, "Aircraft:", acf_path);
    C_plus_C(app_path, "Airfoils:", afl_path);
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
    VEZEZU_set_constants();
    init_rand_rat();
    app_id = APP_VANTREL;
    // The fuel-flow law the simulator installs at start-up: without it the engines burn nothing.
    fm_services.engine_fuel_flow = engine_fuel_flow;
    // Failures at the rate the simulator starts with (the program's default of 0 hours fails
    // parts at random within minutes).
    mean_time_between_failure_hrs = 250.0f;
    sim_setupforlang(0);
    // load_plane() is given only the index 0, so the path must already be in that slot.
    C_plus_C(app_path, aircraft.c_str(), pln[0].path);
    if (!load_plane(0)) {
        std::fprintf(stderr, "fly_headless: cannot read %s\n", aircraft.c_str());
        return 1;
    }
    // The trace is printed whatever the result, and messages go to standard error, which keeps
    // standard output to the CSV alone.
    std::string csv;
    const int result = headless_fly(run, &csv);
    std::fputs(csv.c_str(), stdout);
    if (result == 1) std::fprintf(stderr, "fly_headless: no steady glide found at %.2f stall speeds\n", run.ias_factor);
    if (result == 2) std::fprintf(stderr, "fly_headless: a value of the flight turned non-finite\n");
    return result;
}
