// The flight model's lever interface: the one writer of the pilot's levers (throttle,
// propeller, mixture, carburettor heat, propeller mode, blade pitch, speed brake, flaps,
// vector, sweep, toe and parking brakes, trims, the gear handle) and the one path every
// input takes to move them, so the limits hold in one place whichever device moves them;
// the FADEC tests and the fuel-flow law.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {
// Hardware, the network and plug-ins reach these: a bad engine or a non-finite value is dropped.
bool lever_ok(int e, float x) { return e >= 0 && e < 8 && std::isfinite(x); }
}  // namespace

// Moves plane 0 only. The cap depends on the propeller mode stored at the time of the call, so a
// caller that changes both sets the mode first. With a forward limit of 1 and a reverse limit of
// 0.5, a request for 0.8 is stored as 0.8 in mode 1 and as 0.5 in mode 3.
void set_throttle(int e, float x)
{
    if (!lever_ok(e, x)) return;
    flt_struct &f = flt[0];
    const float limit = f.ENGN_prop_mode[e] == 3 ? pln[0].throt_max_REV : pln[0].throt_max_FWD;
    f.ENGN_thro_ref[e] = x < 0.0f ? 0.0f : (x > limit ? limit : x);
}

// The lowest speed this can store is the bottom of the green arc, which constant_speed_prop reads
// as the feather position when propellers are not linked and the arc has a top.
void set_prop(int e, float x)
{
    if (!lever_ok(e, x)) return;
    const float lo = pln[0].RSC_mingreen_PROP, hi = pln[0].RSC_redline_PROP;
    flt[0].ENGN_prop[e] = x < lo ? lo : (x > hi ? hi : x);
}

void set_mixture(int e, float x)
{
    if (!lever_ok(e, x)) return;
    flt[0].ENGN_mixt[e] = fltlim(x, 0.0f, 1.0f);
}

// The mode picks the allowed range, the request is clamped into it, and a constant-speed blade
// then moves only part of the way. Feathering or reversing such a blade therefore needs a call in
// each step until it arrives; a second call in the same step would turn it twice as fast.
void set_prop_pitch(int e, float x)
{
    if (!lever_ok(e, x)) return;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    float lo, hi;
    switch (f.ENGN_prop_mode[e]) {
    // Equal limits make the requested angle irrelevant: feather always aims for the feathered
    // pitch, as mode 2 aims for zero.
    case 0: lo = hi = a.feathered_pitch; break;
    case 2: lo = hi = 0.0f; break;
    case 3: lo = -90.0f; hi = a.min_pitch[e]; break;
    default: lo = a.min_pitch[e]; hi = a.max_pitch[e]; break;
    }
    const float v = x < lo ? lo : (x > hi ? hi : x);
    const int t = a.prop_type[e];
    // These are the same types that constant_speed lists in GOVERNORS.cpp; the two lists have to
    // agree, or a governed blade would jump to its target.
    if (t == 1 || t == 4 || t == 7) {
        // A governed blade turns at most 45 degrees a second.
        const float step = 45.0f * clk.prd;
        // At 20 degrees with 30 requested and a 0.02 s step, the blade may turn 0.9 degrees and is
        // placed at 20.9.
        place_blade_pitch(0, e, f.POINT_pitch_deg[e] + fltlim(v - f.POINT_pitch_deg[e], -step, step));
    } else {
        place_blade_pitch(0, e, v);
    }
}

namespace {
bool slot_ok(int p, int e) { return p >= 0 && p < PLANE_SLOTS && e >= 0 && e < 8; }
}  // namespace

// Stores the value as given, without the range set_throttle applies, so the caller keeps it in
// range. The governors use this for their blend toward the mean and to close a throttle.
void place_throttle(int p, int e, float x)
{
    if (slot_ok(p, e)) flt[p].ENGN_thro_ref[e] = x;
}

// No green-arc clamp here: tip_mach_target may need a speed outside the range set_prop would
// allow.
void place_prop(int p, int e, float x)
{
    if (slot_ok(p, e)) flt[p].ENGN_prop[e] = x;
}

void place_mixture(int p, int e, float x)
{
    if (slot_ok(p, e)) flt[p].ENGN_mixt[e] = x;
}

void place_heat(int p, int e, float x)
{
    if (slot_ok(p, e)) flt[p].ENGN_heat[e] = x;
}

// A refused mode leaves the old one in place without telling the caller, so code that acts on the
// result reads the mode back, as constant_speed_prop does.
void place_prop_mode(int p, int e, int mode)
{
    if (!slot_ok(p, e) || mode < 0 || mode > 3) return;
    // Reverse takes reversers, or a failed one, which deploys by itself.
    if (mode == 3 && !pln[p].rev_thrust_EQ && !kind_failed(flt[p], FAIL_REVERSER_FIRST + e)) return;
    flt[p].ENGN_prop_mode[e] = mode;
}

// Both paths of set_prop_pitch end here, and differential_collective calls it directly, so this
// bound holds even where no mode range or turning rate applies.
void place_blade_pitch(int p, int e, float deg)
{
    if (!slot_ok(p, e) || !std::isfinite(deg)) return;
    flt[p].POINT_pitch_deg[e] = fltlim(deg, -90.0f, 90.0f);
}

// The handle is one setting shared by the whole simulation, not a field of each plane; any nonzero
// value is stored as 1.
void place_gear_handle(int down)
{
    set.gear_handle_status = down ? 1 : 0;
}

// The value is stored unclamped, and a lever not listed in the switch changes nothing.
void place_lever(int p, lever which, float x)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    flt_struct &f = flt[p];
    switch (which) {
    case lever::sbrk_rqst: f.sbrk_rqst = x; break;
    case lever::flap_rqst: f.flap_rqst = x; break;
    case lever::vect_rqst: f.vect_rqst = x; break;
    case lever::swdi_rqst: f.swdi_rqst = x; break;
    case lever::l_brake_add: f.l_brake_add = x; break;
    case lever::r_brake_add: f.r_brake_add = x; break;
    case lever::parkbrake: f.parkbrake = x; break;
    case lever::elev_trim: f.elev_trim = x; break;
    case lever::ailn_trim: f.ailn_trim = x; break;
    case lever::rudd_trim: f.rudd_trim = x; break;
    case lever::rotor_trim: f.rotor_trim = x; break;
    }
}

// Each engine flips on its own mode, so engines that start out different stay different. Any mode
// other than 3, feather included, goes to reverse.
void toggle_reversers()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // Without this return the throttles would still be cut below, although place_prop_mode would
    // refuse reverse.
    if (!a.rev_thrust_EQ) return;
    for (int e = 0; e < a.num_engines && e < 8; ++e) {
        // A failed reverser is put back into mode 3 by engine_lever_logic whatever is chosen here.
        if (kind_failed(f, FAIL_REVERSER_FIRST + e)) continue;
        // Closed almost fully before the mode changes, so power set for one direction is not
        // carried into the other.
        f.ENGN_thro_ref[e] = 0.01f;
        place_prop_mode(0, e, f.ENGN_prop_mode[e] == 3 ? 1 : 3);
    }
}

// Finds the lever that lives at a raw address and moves it through its place function. A result of
// 1 means the address is a lever, not that the value was accepted; 0 means nothing was written.
int place_lever_at(const void *target, double x)
{
    if (target == &set.gear_handle_status) {
        place_gear_handle(x != 0.0);
        return 1;
    }
    // Compared as integers, because ordering pointers into unrelated objects has no defined result
    // in C++.
    const std::uintptr_t t = reinterpret_cast<std::uintptr_t>(target), base = reinterpret_cast<std::uintptr_t>(flt);
    if (t < base || t >= base + sizeof flt) return 0;
    // The plane, and where in its record the address lies.
    const int p = static_cast<int>((t - base) / sizeof(flt_struct));
    const std::size_t off = (t - base) % sizeof(flt_struct);
    // The engine whose element of an 8-engine member starting at `at` the address is; -1 none.
    auto engine = [off](std::size_t at) {
        // For a member at offset 100, offset 108 gives engine 2, 110 falls inside an element and
        // 132 is past the eighth, so both give -1. An offset below the member wraps to a huge
        // unsigned number, which the first test rejects.
        const std::size_t each = 4, k = (off - at) / each;
        return off >= at && (off - at) % each == 0 && k < 8 ? static_cast<int>(k) : -1;
    };
    static_assert(sizeof flt[0].ENGN_thro_ref == 32 && sizeof flt[0].ENGN_prop == 32 && sizeof flt[0].ENGN_mixt == 32 &&
                      sizeof flt[0].ENGN_heat == 32 && sizeof flt[0].POINT_pitch_deg == 32 &&
                      sizeof flt[0].ENGN_prop_mode == 32,
                  "the engine levers are 8 engines of 4 bytes");
    const float v = static_cast<float>(x);
    int e;
    if ((e = engine(offsetof(flt_struct, ENGN_thro_ref))) >= 0) return place_throttle(p, e, v), 1;
    if ((e = engine(offsetof(flt_struct, ENGN_prop))) >= 0) return place_prop(p, e, v), 1;
    if ((e = engine(offsetof(flt_struct, ENGN_mixt))) >= 0) return place_mixture(p, e, v), 1;
    if ((e = engine(offsetof(flt_struct, ENGN_heat))) >= 0) return place_heat(p, e, v), 1;
    if ((e = engine(offsetof(flt_struct, POINT_pitch_deg))) >= 0) return place_blade_pitch(p, e, v), 1;
    if ((e = engine(offsetof(flt_struct, ENGN_prop_mode))) >= 0) {
        // An int member: a value beyond the int range is no mode either.
        if (x >= 0.0 && x <= 3.0) place_prop_mode(p, e, static_cast<int>(x));
        return 1;
    }
    // Single levers match only on their exact first byte. A lever added to place_lever also needs
    // a row here to be reachable by address.
    static const struct {
        std::size_t at;
        lever which;
    } singles[] = {
        {offsetof(flt_struct, sbrk_rqst), lever::sbrk_rqst},     {offsetof(flt_struct, flap_rqst), lever::flap_rqst},
        {offsetof(flt_struct, vect_rqst), lever::vect_rqst},     {offsetof(flt_struct, swdi_rqst), lever::swdi_rqst},
        {offsetof(flt_struct, l_brake_add), lever::l_brake_add}, {offsetof(flt_struct, r_brake_add), lever::r_brake_add},
        {offsetof(flt_struct, parkbrake), lever::parkbrake},     {offsetof(flt_struct, elev_trim), lever::elev_trim},
        {offsetof(flt_struct, ailn_trim), lever::ailn_trim},     {offsetof(flt_struct, rudd_trim), lever::rudd_trim},
        {offsetof(flt_struct, rotor_trim), lever::rotor_trim},
    };
    for (const auto &s : singles)
        if (off == s.at) return place_lever(p, s.which, v), 1;
    return 0;
}

// One lever travel is split into reverse below B, mode 2 from B to A, and forward above A. The
// return value is rebuilt from the stored mode and throttle, so it shows what was accepted, and
// with apply at 0 the call only reads.
float throttle_with_reverser(float lever, int e, int apply)
{
    if (e < 0 || e >= 8) return 0.0f;
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    float A = prg.is_corvelle ? 0.21f : 0.4f, B = prg.is_corvelle ? 0.17f : 0.2f;
    if (!a.beta_prop_EQ) A = 0.25f;
    // Both borders at zero give the whole travel from 0 to 1 to forward thrust.
    if (!a.rev_thrust_EQ) A = B = 0.0f;
    if (apply && std::isfinite(lever)) {
        if (lever >= A) {
            place_prop_mode(0, e, 1);
            // With A at 0.4 and a forward limit of 1, lever 0.7 gives throttle 0.5, which reads
            // back below as 0.4 + 0.5 * 0.6 = 0.7. The bounds are ordered by min and max so that a
            // negative limit also works.
            f.ENGN_thro_ref[e] =
                fltlim((lever - A) / (1.0f - A) * a.throt_max_FWD, fltmin2(0.0f, a.throt_max_FWD),
                       fltmax2(0.0f, a.throt_max_FWD));
        } else if (lever >= B) {
            place_prop_mode(0, e, 2);
            f.ENGN_thro_ref[e] = 0.0f;
        } else {
            place_prop_mode(0, e, 3);
            // Reverse grows as the lever moves down: with B at 0.2 and a limit of 0.5, lever 0.05
            // gives 0.375.
            f.ENGN_thro_ref[e] = fltlim((B - lever) / B * a.throt_max_REV, fltmin2(0.0f, a.throt_max_REV),
                                        fltmax2(0.0f, a.throt_max_REV));
        }
    }
    const float t = f.ENGN_thro_ref[e];
    switch (f.ENGN_prop_mode[e]) {
    case 0:
    // A zero limit cannot be divided by, so the middle of the zone stands for the lever.
    case 1: return a.throt_max_FWD != 0.0f ? A + t * (1.0f - A) / a.throt_max_FWD : (1.0f + A) / 2.0f;
    case 2: return a.throt_max_REV != 0.0f ? B + t * (A - B) / a.throt_max_REV : (A + B) / 2.0f;
    case 3: return a.throt_max_REV != 0.0f ? B - B * t / a.throt_max_REV : B / 2.0f;
    default: return 0.0f;
    }
}

// Tells whether an engine is of a kind that can be governed: a FADEC switch or a collective
// without prerotation, the engine present, and a type that turns a propeller. The governor also
// needs failure_slot_ok.
int equipment_working(int p, int e)
{
    if (p < 0 || p >= PLANE_SLOTS || e < 0 || e >= 8) return 0;
    const pln_struct &a = pln[p];
    const int switchable = a.has_FADECswitch || (a.has_collective && !a.has_prerotate);
    return switchable && have_this_part(p, e, 0) && engn_type_is_prop(a.engn_type[e]) ? 1 : 0;
}

int failure_slot_ok(int p, int e)
{
    if (p < 0 || p >= PLANE_SLOTS || e < 0 || e >= 8) return 0;
    // The switch is indexed by engine alone and so is shared by all planes, while the failure
    // belongs to the given plane.
    return set.fadec_on[e] && !kind_failed(flt[p], FAIL_FADEC_FIRST + e) ? 1 : 0;
}

// Idle flow fades out as the throttle opens. With idle 0.02, x * sfc 0.1, throttle 0.5 and w 1,
// the flow is 0.02 + 0.1 - 0.01 = 0.11; at full throttle only the output term is left.
float engine_fuel_flow(float x, int e)
{
    if (e < 0 || e >= 8) return 0.0f;
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    // Negative output burns fuel by its size in reverse; in other modes it counts as none, leaving
    // the idle terms.
    if (x < 0.0f) x = f.ENGN_prop_mode[e] == 3 ? -x : 0.0f;
    const float s = turbine_spool_ratio(e), sig = f.ENGN_sigma[e], sfc = a.SFC[e];
    float idle = 0.0f, w = 1.0f;
    switch (a.engn_type[e]) {
    case ENGN_TYPE_PISTON_CARB:
    case ENGN_TYPE_PISTON_INJECTED: idle = s * a.power_max * sfc * 0.1f * sig; break;
    case ENGN_TYPE_TURBOPROP_FREE:
        idle = s * a.power_max * sfc * 0.2f * sig;
        // The floor at zero keeps a negative sigma from turning the flow into NaN.
        w = std::sqrt(fltmax2(sig, 0.0f));
        break;
    case ENGN_TYPE_TURBOPROP_FIXED:
        idle = s * a.power_max * sfc * 0.18f * sig;
        w = std::sqrt(fltmax2(sig, 0.0f));
        break;
    case ENGN_TYPE_JET_LOW_BYPASS:
    case ENGN_TYPE_JET_HIGH_BYPASS:
        idle = s * a.thrust_max * sfc * 0.2f * sig;
        w = std::sqrt(fltmax2(sig, 0.0f));
        break;
    case ENGN_TYPE_ELECTRIC: w = 0.0f; break;  // no fuel
    default: break;                            // rockets and the rest: output-proportional only
    }
    float flow = idle + w * (x * sfc - f.ENGN_thro_use[e] * idle);
    const float burner_base = a.thrust_max + a.burner_inc;
    // The burner's share counts double: thrust 100 with an increment of 50 multiplies the flow by
    // 200 / 150, about 1.33.
    if (f.ENGN_burner_on[e] && burner_base != 0.0f) flow *= (a.thrust_max + 2.0f * a.burner_inc) / burner_base;
    return flow;
}
