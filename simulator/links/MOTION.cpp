// Outputs for cockpit equipment beside the console: the motion message to peer slot 11 and
// the shared block a program on this machine reads.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HARDWARE.H"
#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

using namespace hw;

namespace {

// Publishes the flight to cockpit equipment in two ways. HARDWARE_send_motion sends a message of
// raw floats, its layout chosen by is_corvelle. The shared block has a life of its own:
// HARDWARE_set_shared_name picks the name, shared_map opens it, shared_cycle copies a 66-word
// picture into it and shared_release gives it up. shared_block and shared_tried hold that state,
// so a failed or lost block is not tried again before a release.
char shared_name[64] = "/Vantrel_Shared_Memory_Area";
int shared_block = -1;     // this copy's handle of the block, -1 none
// Stays set after a failure too, so the reason is logged once and not on each call of shared_map.
bool shared_tried = false;
bool shrink_told = false;  // the block was found shrunk once: told once a run

void shared_line(const char *what)
{
    char line[400];
    std::snprintf(line, sizeof line, "The shared block %s %s", shared_name, what);
    log_line(line, 0);
}

struct accelerations {
    float side, normal, axial;
};

// Force sums over mass give accelerations along the body axes. A mass of 1 or less counts as 1,
// which keeps the divisions defined.
accelerations body_accelerations()
{
    const flt_struct &f = flt[0];
    const float m = f.m_total > 1.0f ? f.m_total : 1.0f;
    // Below 5 m/s the side and axial figures fade out, so a parked aircraft gives none.
    const float s = fltlim(0.2f * f.V_msc, 0.0f, 1.0f);
    float N = f.fnrml_prop + f.fnrml_aero + f.fnrml_gear;
    // Holds the normal force at least 0.1 away from zero and keeps its sign, so the normal figure
    // does not become exactly zero.
    if (std::fabs(N) < 0.1f) N = N < 0.0f ? -0.1f : 0.1f;
    return {(f.fside_prop + f.fside_aero + f.fside_gear) / m * s, N / m,
            (f.faxil_prop + f.faxil_aero + f.faxil_gear) / m * s};
}

// True while one of the first three legs, entries 67 to 69, is between its stops; the 0.01 margins
// ignore rounding at either end.
bool gear_moving()
{
    for (int g = 0; g < 3; ++g) {
        const float d = pln[0].gear_deploy[67 + g];
        if (d > 0.01f && d < 0.99f) return true;
    }
    return false;
}

}  // namespace

void HARDWARE_send_motion()
{
    const flt_struct &f = flt[0];
    const accelerations a = body_accelerations();
    // Sent as a float because the whole message is an array of floats.
    const float key = static_cast<float>(inp.key_pressed);
    if (prg.is_corvelle) {
        const bool paused = prg.paused != 0;
        const float ft = con.mtrstoft;
        // The receiver has only positions to go by: a value added or moved here shifts the meaning
        // of those after it. The message is 14 floats, 56 bytes, in this machine's byte order.
        const float d[14] = {-990.0f,
                             f.V_msc * con.msctokts,
                             f.alpha,
                             paused ? 0.0f : fltlim(f.Qdot, -30.0f, 30.0f),
                             fltlim(f.Rdot, -30.0f, 30.0f),
                             paused ? 0.0f : fltlim(f.Pdot, -30.0f, 30.0f),
                             -a.side * ft,
                             paused ? 0.0f : a.normal * ft,
                             a.axial * ft,
                             (f.onground_any || gear_moving() || clk.cntr == 0) ? 10000.0f : 0.0f,
                             f.the,
                             f.beta,
                             f.phi,
                             key};
        UDP_send("CRVL", 48, reinterpret_cast<const char *>(d), sizeof d, 11);
        return;
    }
    const float d[7] = {f.the, f.psi, f.phi, a.side, a.normal, a.axial, key};
    UDP_send("MOTI", 0, reinterpret_cast<const char *>(d), sizeof d, 11);
}

// Takes a name that starts with a slash and fits with its closing zero, at most 63 characters;
// otherwise the earlier name stays. An open block is unaffected, so a new name counts from the
// next shared_map after a release.
void HARDWARE_set_shared_name(const char *name)
{
    if (name && name[0] == '/' && std::strlen(name) < sizeof shared_name) C_to_C(name, shared_name);
}

int HARDWARE_shared_ours() { return shared_block >= 0; }

void hw::shared_map()
{
    if (shared_tried) return;
    shared_tried = true;
    shrink_told = false;
    char why[200];
    int held = 0;
    shared_block = PLAT_shm_open(shared_name, HARDWARE_SHARED_BYTES, &held, why, sizeof why);
    if (shared_block >= 0) return;
    char what[300];
    if (held) std::snprintf(what, sizeof what, "is written by another copy of Vantrel; this copy leaves it alone.");
    else std::snprintf(what, sizeof what, "could not be made (%s); it is left out this run.", why);
    shared_line(what);
}

// Clearing shared_tried is what allows the next shared_map to open a block again.
void hw::shared_release()
{
    PLAT_shm_close(shared_block);
    shared_block = -1;
    shared_tried = false;
}

// The word numbers are the contract with the reading program, so a field must keep its place.
// Engines fill words 7-30 in groups of eight, gear 31-36 and weapons 41-65.
void hw::shared_cycle()
{
    if (shared_block < 0) return;
    const flt_struct &f = flt[0];
    const pln_struct &p = pln[0];
    // Built whole, then copied in one go: a reader sees as little of a half-written frame as can be.
    union word {
        int i;
        float x;
    } w[66];
    std::memset(w, 0, sizeof w);
    w[0].i = wnd.top_win;
    w[1].x = f.the;
    w[2].x = f.phi;
    w[3].x = f.V_ind_kts;
    w[4].x = f.g_axil;
    w[5].x = f.g_side;
    w[6].x = f.g_nrml;
    for (int i = 0; i < 8; ++i) {
        // With part 6 present for an engine, words 7 and 15 onward carry its disc's rotation speed
        // and acceleration in place of N1 and throttle.
        const bool disc = have_this_part(0, i, 6) != 0;
        w[7 + i].x = disc ? f.POINT_tacrad[i] : f.ENGN_N1_[i];
        w[15 + i].x = disc ? f.POINT_omegadot[i] : f.ENGN_thro_use[i];
        w[23 + i].i = p.engn_type[i];
    }
    for (int g = 0; g < 6; ++g) {
        const float d = p.gear_deploy[67 + g];
        // The cast drops the fraction, so a leg at 0.99 reads 0 and only full deployment reads 1.
        // The finite test and the limits come first because casting NaN or a huge float to int is
        // undefined.
        w[31 + g].i = std::isfinite(d) ? static_cast<int>(fltlim(d, -1e6f, 1e6f)) : 0;
    }
    w[37].i = f.onground_any;
    w[38].i = env.surf_tex;
    w[39].x = f.flap_rat;
    w[40].x = f.sbrk_rqst;
    for (int k = 0; k < 25; ++k) w[41 + k].i = p.wpn[k].is_fired;
    static_assert(sizeof w == HARDWARE_SHARED_BYTES, "the shared block is 66 words");
    switch (PLAT_shm_write(shared_block, w, sizeof w)) {
    case PLAT_SHM_RESTORED:
        if (!shrink_told) shared_line("was shrunk by another program; it is written whole again.");
        shrink_told = true;
        break;
    case PLAT_SHM_GONE:
        // Replaced or removed under its name (the name is another's now, left to it), or
        // no longer writable.
        shared_line("was replaced or removed by another program, or cannot be written; this copy writes it no more.");
        PLAT_shm_close(shared_block);
        shared_block = -1;
        break;
    default: break;
    }
}
