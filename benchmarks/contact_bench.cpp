// The contact step of the user plane's sub-step, and the whole sub-step around it, for an
// aircraft with every kind of contact point: twenty wing tips, seventeen bodies of twelve
// stations and six gear legs, parked on its gear (below the 50 m contact height).
//   build/benchmarks/contact_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ACF_BUILD.H"
#include "CONTACT.H"
#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "SCENERY.H"
#include "flat_terrain.H"
#include "bench_install.H"
#include "unattended_alerts.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace {

// Builds the aircraft in slot p on top of the base record and writes it to path. The result is
// that of acf_save, and the caller takes zero as a failure. It leaves app_id at APP_HULLWRIGHT, so
// the caller has to switch it before loading.
int save_contact_aircraft(int p, const char *path)
{
    app_id = APP_HULLWRIGHT;
    setup_base_acf(p);
    const char *foil = "NACA 2412 (popular).afl";
    // Even parts go to the left (side -1) and odd ones to the right, each 0.2 higher and 1 further
    // aft than the part before. Part 8 sits at (-2, 1.0, 4) and part 27 at (2, 4.8, 23), so no two
    // wings share a place.
    for (int part = 8; part < 28; ++part) {
        const float side = (part % 2) ? 1.0f : -1.0f;
        acf_wing(p, part, {side * 2.0f, 1.0f + 0.2f * (part - 8), 4.0f + 1.0f * (part - 8), 12.0f, 5.0f, 3.0f, 2.0f,
                           5.0f, 10, 1.0f, -1.0f, foil, foil, 0.12f, 0.12f});
    }
    static const acf_station body[12] = {
        {-1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 1.2f, 1.2f, 0.5f},  {2.0f, 1.6f, 1.8f, 0.8f},  {4.0f, 1.8f, 2.3f, 1.2f},
        {6.0f, 1.8f, 2.4f, 1.3f},  {8.0f, 1.7f, 2.2f, 1.3f},  {10.0f, 1.4f, 1.8f, 1.4f}, {13.0f, 1.0f, 1.3f, 1.6f},
        {16.0f, 0.7f, 0.9f, 1.8f}, {19.0f, 0.5f, 0.7f, 2.0f}, {22.0f, 0.3f, 0.5f, 2.1f}, {25.0f, 0.0f, 0.0f, 2.2f}};
    // The bodies share one station table and differ only in their sideways offset, half a unit per
    // part, which is zero for part 52.
    for (int part = PART_FUSELAGE; part < PART_SMALL_BODY0; ++part)
        acf_body(p, part, 0.5f * (part - 52), 0.0f, 0.0f, body, 12);
    acf_engine(p, 0, {ENGN_TYPE_PISTON_CARB, 0.0f, 0.8f, -1.2f, 3.1f, 5, 0.5f, 0.3f, 2, 1.0f, foil, 0.12f, 0.09f, 30.0f,
                      12.0f, 0.0f, 0.0f});
    acf_gear(p, 67, {0.0f, -0.5f, 1.0f, 2.6f, 0.65f, 0.0f, 0.0f, 2, 1, 0.0f});
    acf_gear(p, 68, {-3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(p, 69, {3.6f, -0.5f, 8.5f, 2.4f, 0.75f, 0.0f, 0.0f, 2, 0, 0.0f});
    acf_gear(p, 70, {-3.6f, -0.5f, 9.5f, 2.4f, 0.75f, 0.0f, 0.0f, 3, 0, 0.0f});
    acf_gear(p, 71, {3.6f, -0.5f, 9.5f, 2.4f, 0.75f, 0.0f, 0.0f, 3, 0, 0.0f});
    acf_gear(p, 72, {0.0f, -0.5f, 24.0f, 1.0f, 0.3f, 0.0f, 0.0f, 1, 0, 0.0f});
    pln_struct &a = pln[p];
    a.m_empty = 1700, a.m_max = 2550, a.power_max = 180, a.mp_max = 29.9f, a.Vne_kts = 160, a.Vso_kts = 48;
    a.cgY = 1.5f, a.cgZ = 7.0f;
    a.RSC_idlespeed_ENGN = 600, a.RSC_mingreen_ENGN = 2100, a.RSC_maxgreen_ENGN = 2500;
    a.RSC_redline_ENGN = 2700, a.prop_gear_rat[0] = 1;
    // The comma keeps both statements in the loop body. The first pass sees the counter as it was,
    // the other 199 see 2.
    for (int i = 0; i < 200; ++i) update_plane_specs(p), clk.cntr = 2;
    return acf_save(p, path);
}

void parked_contact_aircraft()
{
    // The aircraft is built and loaded once per process, but the parking below runs on every call,
    // so each benchmark run begins from a newly parked aircraft.
    static bool done = false;
    if (!done) {
        done = true;
        bench_install();
        // A copy of the text is needed because app_path itself is overwritten below and put back
        // from this copy after the load.
        const std::string install = app_path;
        // Written and read below a folder of its own, which stands for the installation meanwhile.
        static char folder[] = "/tmp/kestovar-contact-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template must be a writable array. On
        // failure it returns null, and the build and load are skipped.
        const char *dir = mkdtemp(folder);
        if (dir) {
            C_to_C((std::string(dir) + "/").c_str(), app_path);
            C_plus_C(app_path, "Aircraft:", acf_path);
            const std::string path = std::string(app_path) + "contact.acf";
            if (!save_contact_aircraft(0, path.c_str())) std::fprintf(stderr, "the aircraft was not written\n");
            // The file is built under one program identity and loaded under another, so this has
            // to come after the save and before load_plane.
            app_id = APP_VANTREL;
            C_to_C(path.c_str(), pln[0].path);
            if (!load_plane(0)) std::fprintf(stderr, "the aircraft did not load\n");
            C_to_C(install.c_str(), app_path);
        }
    }
    // Level ground under the aircraft: the region is not loaded without the shell.
    flat_terrain(0.0f);
    env.surf_tex = TEX_RWY_LINE;  // pavement
    headless_park(0.0f, 1);
    // 120 frames of 1/60 s give the aircraft two simulated seconds to settle on its gear before
    // anything is measured.
    for (int n = 0; n < 120; ++n) headless_frame(1.0f / 60.0f);
    // The timed calls use half a 60 Hz frame, about 8.3 ms. It is set after the settling frames,
    // which were given the full 16.7 ms.
    clk.prd = 0.5f / 60.0f;
}

int contact_points()
{
    // Each comparison adds 0 or 1. The force is kept per part, so a body resting on several
    // stations still counts once.
    int n = 0;
    for (int part = 8; part < 73; ++part) n += flt[0].nrml_force[part] > 0.0f;
    return n;
}

void BM_ContactStep(benchmark::State &state)
{
    parked_contact_aircraft();
    const flt_struct start = flt[0];
    for (auto _ : state) {
        // The gear forces and moments are cleared before each call, so no iteration starts from
        // the sums of the one before.
        flt[0].faxil_gear = flt[0].fside_gear = flt[0].fnrml_gear = 0.0f;
        flt[0].L = flt[0].M = flt[0].N = 0.0f;
        ground_contact();
        benchmark::DoNotOptimize(flt[0].fnrml_gear);
    }
    // This has to be read before the saved state is put back, since the count comes from the
    // forces in flt[0].
    state.counters["points_touching"] = contact_points();
    flt[0] = start;
}
BENCHMARK(BM_ContactStep);

void BM_ParkedSubStep(benchmark::State &state)
{
    parked_contact_aircraft();
    const flt_struct start = flt[0];
    long n = 0;
    for (auto _ : state) {
        // The aircraft moves a little with each sub-step, so the parked state is put back on
        // iterations 1000, 2000 and so on. Pausing the timer has a cost of its own, which is why
        // it isn't done on each pass.
        if (++n % 1000 == 0) {
            state.PauseTiming();
            flt[0] = start;
            state.ResumeTiming();
        }
        plane_forces();
        benchmark::DoNotOptimize(flt[0].vy);
    }
    state.counters["points_touching"] = contact_points();
}
BENCHMARK(BM_ParkedSubStep);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
