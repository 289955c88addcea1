// Sections:
//   part and panel helpers
//   automatic settings ... what the record implies (panel flags, sound references)
//   checks ............. acf_check and its messages
#include "ACF_CHECK.H"

#include <bitset>
#include <cmath>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"

namespace {

// Derives settings from the aircraft record in pln[p] and then judges whether that record makes
// sense. ACF_autoset clamps, fills in and raises fields from the parts, elements and panel slots;
// ACF_check walks groups of tests over the same record and stops at the first failure. The tests
// share report(), which returns 1, so a test can show its message and fail in one statement. Some
// tests read flags such as flapEQ that ACF_autoset writes, so the settings should be current
// before the check runs. A record that passes has its retired instruments taken off the panel, so
// the check can alter the record as well as read it.
enum { PANEL_SLOTS = 200 };

// The eight control-surface families with their element flags and span ranges.
struct surface_family {
    // These are pointers to members, not to data: a row names a field of pln_struct, and the
    // record is supplied at the point of use, as in (a.*f.flag)[part][e]. One table therefore
    // serves every plane slot.
    int (pln_struct::*flag)[ACF_PARTS][ACF_ELEMENTS];
    // The range is half-open: elR is the index of the lowest flagged element and elT is the
    // highest index plus one. Flags on elements 2 to 4 give 2 and 5.
    float (pln_struct::*elR)[ACF_PARTS];
    float (pln_struct::*elT)[ACF_PARTS];
};
// Each row must keep the flag, elR and elT of one surface together, because set_elements trusts
// the pairing. Slats have no row, so they get no span range there.
const surface_family families[8] = {
    {&pln_struct::ail1, &pln_struct::ail1_elR, &pln_struct::ail1_elT},
    {&pln_struct::ail2, &pln_struct::ail2_elR, &pln_struct::ail2_elT},
    {&pln_struct::elev, &pln_struct::elev_elR, &pln_struct::elev_elT},
    {&pln_struct::rudd, &pln_struct::rudd_elR, &pln_struct::rudd_elT},
    {&pln_struct::splr, &pln_struct::splr_elR, &pln_struct::splr_elT},
    {&pln_struct::yawb, &pln_struct::yawb_elR, &pln_struct::yawb_elT},
    {&pln_struct::sbrk, &pln_struct::sbrk_elR, &pln_struct::sbrk_elT},
    {&pln_struct::flap, &pln_struct::flap_elR, &pln_struct::flap_elT},
};

// Some element of a present wing or tail (parts 8-27) carries the surface.
int some_element_has(int p, int (pln_struct::*flag)[ACF_PARTS][ACF_ELEMENTS])
{
    const pln_struct &a = pln[p];
    for (int part = PART_WING0; part < PART_WING0 + 20; ++part) {
        // Parts that are not there are passed over, so flags left behind in an absent part do not
        // count.
        if (!have_this_part(p, part, 6)) continue;
        for (int e = 0; e < acf_elements(a, part); ++e)
            if ((a.*flag)[part][e]) return 1;
    }
    return 0;
}

// Which instrument types the panel's slots hold, from one pass over the slots; each question
// after that is a look-up. Every type asked about is below type_limit.
class panel_types {
public:
    // The bits start cleared and are only ever raised, so duplicate instruments do no harm. The
    // object is a snapshot: later changes to ins_type do not show in it.
    explicit panel_types(const pln_struct &a)
    {
        for (int i = 0; i < PANEL_SLOTS; ++i) {
            // The cast turns a negative type into a very large number, so the single comparison
            // below rejects both negative and oversized types before they can index the bitset.
            const unsigned t = static_cast<unsigned>(a.ins_type[i]);
            if (t < type_limit) held_[t] = true;
        }
    }
    // Some slot holds one of the types lo..hi.
    bool has(int lo, int hi) const
    {
        // Both ends are clamped to the bitset, so a range that lies partly outside is searched
        // where it overlaps. A range with lo above hi finds nothing.
        for (int t = lo < 0 ? 0 : lo; t <= hi && t < static_cast<int>(type_limit); ++t)
            if (held_[static_cast<unsigned>(t)]) return true;
        return false;
    }
    bool has(int type) const { return has(type, type); }

private:
    // This must stay above the highest type number asked about, which is 446 in the calls below. A
    // question about a type at or past the limit would quietly answer false.
    static constexpr unsigned type_limit = 512;
    std::bitset<type_limit> held_;
};

// ---------------------------------------------------------------- automatic settings

void set_panel_flags(pln_struct &a)
{
    // One snapshot answers all the questions below, so the 200 slots are read once rather than
    // once per flag.
    const panel_types kinds(a);
    // The radios and the ADF cards for receiver 1, receiver 2 or both.
    a.has_nav[0] = kinds.has(215, 216) || kinds.has(223, 224);
    a.has_nav[1] = kinds.has(217, 218) || kinds.has(225, 226);
    // The ranges here and on the next line overlap on purpose of the numbering: 133 raises only
    // entry 2, 136 only entry 3, while 139-141 and 148-150 sit in both and raise the two together.
    a.has_nav[2] = kinds.has(227, 228) || kinds.has(133, 135) || kinds.has(139, 144) || kinds.has(148, 150);
    a.has_nav[3] = kinds.has(229, 230) || kinds.has(136, 141) || kinds.has(145, 150);
    // Type 231 raises all four entries by itself. It has to come after the four assignments, which
    // would otherwise overwrite it.
    if (kinds.has(231))
        for (int n = 0; n < 4; ++n) a.has_nav[n] = 1;
    // From here to the mixture flag the results are plainly assigned, so taking an instrument off
    // the panel clears its flag on the next run.
    a.has_radar = kinds.has(185, 187) || kinds.has(191) || kinds.has(333) || kinds.has(371, 373);
    a.has_SC_fd = kinds.has(37);
    a.has_DC_fd = kinds.has(403);
    a.has_stallwarn = kinds.has(339);
    a.has_clutchswitch = kinds.has(446);
    a.has_prerotate = kinds.has(15);
    a.has_idlespeed = kinds.has(411);
    a.has_FADECswitch = kinds.has(9);
    a.has_hdg_set = kinds.has(283) || kinds.has(291) || kinds.has(110, 121);
    a.has_alt_set = kinds.has(284) || kinds.has(292);
    a.has_mixture = kinds.has(51, 52);
    // These two are raised here, never cleared.
    if (kinds.has(282) || kinds.has(290)) a.has_asi_set = 1;
    if (kinds.has(213, 214)) a.beaconEQ = 1;
}

// Fills in only references that are below 1, so a value already entered is kept. Once a default of
// 1 or more is written, later calls leave it alone even if the engines or props change.
void set_sound_references(pln_struct &a)
{
    if (a.snd_kias < 1.0f) a.snd_kias = a.Vne_kts;
    if (a.snd_n1 < 1.0f) a.snd_n1 = 100.0f;
    // The test stands outside the loop on purpose: inside it, the first match would lift the value
    // above 1 and block the later thrust points.
    if (a.snd_rpm_prp < 1.0f) {
        for (int k = 0; k < acf_thrust_points(a); ++k) {  // the last thrust point decides
            // Thrust points of type 3 and then 0 end with 2500, in the other order with 400. A
            // type without a case leaves the value as it was.
            switch (a.prop_type[k]) {
            case 0: case 1: case 2: case 4: case 5: a.snd_rpm_prp = 2500.0f; break;
            case 3: case 7: a.snd_rpm_prp = 400.0f; break;
            case 6: a.snd_rpm_prp = 100.0f; break;
            default: break;
            }
        }
    }
    if (a.snd_rpm_eng < 1.0f) {
        for (int k = 0; k < acf_engines(a); ++k) {  // the last engine decides
            // Engine types not listed leave the reference alone, so an aircraft with none of these
            // five keeps its value below 1.
            switch (a.engn_type[k]) {
            case ENGN_TYPE_PISTON_CARB:
            case ENGN_TYPE_PISTON_INJECTED:
            case ENGN_TYPE_ELECTRIC: a.snd_rpm_eng = 2500.0f; break;
            case ENGN_TYPE_TURBOPROP_FREE: case ENGN_TYPE_TURBOPROP_FIXED: a.snd_rpm_eng = 1900.0f; break;
            default: break;
            }
        }
    }
}

// Replaces the six trim limits with defaults only if none of them has been set, then gives each a
// small floor. One entered limit is enough to make the others count as deliberate.
void set_trim_limits(pln_struct &a)
{
    // The order must match deflt below, since the two arrays are paired by index: the elevator
    // pair gets 0.5, the aileron and rudder pairs 0.25.
    float *const lim[6] = {&a.min_trim_elev, &a.max_trim_elev, &a.min_trim_ailn,
                           &a.max_trim_ailn, &a.min_trim_rudd, &a.max_trim_rudd};
    const float deflt[6] = {0.5f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f};
    int none_set = 1;
    for (float *v : lim)
        if (*v >= 0.005f) none_set = 0;
    // With max_trim_elev at 0.3 and the rest at 0, no defaults are used and the other five become
    // 0.001. That floor lies below the 0.005 test, so a lifted limit still counts as not set on a
    // later run.
    for (int i = 0; i < 6; ++i) {
        if (none_set) *lim[i] = deflt[i];
        *lim[i] = fltmax2(*lim[i], 0.001f);
    }
}

// Element lengths, surface ranges, areas and mean chords of every part.
void set_elements(int p)
{
    pln_struct &a = pln[p];
    for (int part = 0; part < ACF_PARTS; ++part) {
        // The reset comes before the presence test so that absent parts lose old ranges too. A
        // start of 10 and an end of 0 mark an empty range, and they are the starting values for
        // the minimum and maximum below.
        for (const surface_family &f : families) {
            (a.*f.elR)[part] = 10.0f;
            (a.*f.elT)[part] = 0.0f;
        }
        if (!have_this_part(p, part, 6)) continue;
        const int els = acf_elements(a, part);
        a.element_len[part] = element_length(a, part);
        for (int e = 0; e < els; ++e) {
            for (const surface_family &f : families) {
                // Flags on elements 1 and 4 take elR from 10 to 1 and elT from 0 to 2 and then 5.
                // The range covers the gap between them, so it does not prove that each element
                // inside carries the surface.
                if (!(a.*f.flag)[part][e]) continue;
                (a.*f.elR)[part] = fltmin2((a.*f.elR)[part], static_cast<float>(e));
                (a.*f.elT)[part] = fltmax2((a.*f.elT)[part], static_cast<float>(e + 1));
            }
            // c0 and c1 are the chords at the two edges of element e, with the root chord at
            // position 0 and the tip chord at position els.
            const float c0 = interp(0.0f, a.Croot[part], static_cast<float>(els), a.Ctip[part], static_cast<float>(e), 1);
            const float c1 =
                interp(0.0f, a.Croot[part], static_cast<float>(els), a.Ctip[part], static_cast<float>(e + 1), 1);
            const float sum = c0 + c1;
            // Trapezoid area: the segment length, shortened by the cosine of the sweep, times the
            // average edge chord, shared over the elements. Length 10, no sweep, 5 elements and
            // chords 3 and 2 give 10 * 5 / 2 / 5 = 5. The mean chord of that element is (5 - 6 /
            // 5) * 2 / 3, about 2.53.
            a.s[part][e] = std::cos(a.sweep1[part] * acf_degtorad) * a.semilen_SEG[part] * sum / 2.0f / els;
            // Chords that add up to nothing have no mean chord.
            a.mac[part][e] = sum != 0.0f ? (sum - c0 * c1 / sum) * 2.0f / 3.0f : 0.0f;
        }
    }
}

// ---------------------------------------------------------------- checks

// Shows the problem with the header that tells where to fix it; always 1.
int report(int p, int mode, const char *l1, const char *l2, const char *l3)
{
    // Quiet mode skips the message but not the result, so a caller gets the same verdict in every
    // mode.
    if (mode == ACF_CHECK_QUIET) return 1;
    // The header stays empty when the program is APP_SKYTELLER, as neither branch below then
    // writes to it.
    char header[500] = "";
    if (app_id == APP_HULLWRIGHT)
        C_plus_C("I CAN READ AND WRITE THE FILE, but you must fix this before you can fly this aircraft in Vantrel! ",
                 pln[p].path, header);
    else if (app_id != APP_SKYTELLER)
        C_plus_C("Fix this problem in Hullwright. The plane in question is: ", pln[p].path, header);
    // Any mode other than quiet and notice raises a fatal alert.
    report_alert(0, l1, l2, l3, header, mode == ACF_CHECK_NOTICE ? ALERT_NOTICE : ALERT_FATAL);
    return 1;
}

// Second and third message lines shared by the two zero-weight reports.
const char *const laws1 = "This defies the immutable laws of physics!";
const char *const laws2 = "Please do not defy the immutable laws of physics!";

// Checks 2-17: propellers and engines.
int engine_problem(int p, int mode)
{
    const pln_struct &a = pln[p];
    for (int k = 0; k < acf_thrust_points(a); ++k) {
        if (!en_is_prop(p, k)) continue;
        const int t = a.prop_type[k];
        // Signed on purpose of the first test: a minimum above the maximum gives a negative range
        // and is reported along with equal pitches. Types 5 and 6 are held to neither rule.
        const float range = a.max_pitch[k] - a.min_pitch[k];
        if ((t == 1 || t == 2 || t == 3 || t == 7 || t == 4) && range < 0.01f)
            return report(p, mode, "This design is either a helicopter or a plane with a variable-pitch prop.",
                          "The problem is, you have entered the same coarse and fine pitch!",
                          "This will make prop or rotor control impossible!");
        if (t == 0 && range > 0.01f)
            return report(p, mode,
                          "This design has a fixed-pitch prop, but you entered different fine and coarse pitches in "
                          "the props screen!",
                          "Duh-OH!", "");
    }
    if (a.Vne_kts == 0.0f) return report(p, mode, "You entered a Vne of zero!", "You need to change this!", "");
    if (a.m_empty < 0.01f) return report(p, mode, "You have entered an empty weight of zero!", laws1, laws2);
    if (a.m_max < 0.01f) return report(p, mode, "You have entered a maximum weight of zero!", laws1, laws2);
    // Comes after both weights are known to be at least 0.01. Equal weights pass.
    if (a.m_empty > a.m_max)
        return report(p, mode,
                      "You have selected an empty weight that is greater than the maximum weight for this airplane!",
                      "I know some planes cannot carry much, but this is out of control!", "");

    // Many of the values tested here belong to the whole aircraft, yet they matter only if an
    // engine uses them. With no engines the loop does not run, so a glider may leave them at zero.
    for (int k = 0; k < acf_engines(a); ++k) {
        const int jet = en_is_jet(p, k), prop = en_is_prop(p, k);
        if (jet && a.face_jet < 0.001f)
            return report(p, mode, "Do not enter zero as a compressor area for a jet engine!",
                          "You are asking for thrust from zero area!",
                          "I hate it when my users try to break the laws of physics!");
        if (a.rev_thrust_EQ && a.throt_max_REV < 0.005f)
            return report(p, mode, "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
                          "But there is a problem: The max THROTTLE available for reverse thrust as decided in the "
                          "ENGINES screen is ZERO PERCENT! OOPS!",
                          "We won't get much reverse thrust when the maximum allowable throttle while in reverse is "
                          "zero percent!");
        if (a.throt_max_FWD < 0.005f)
            return report(p, mode, "Problem: The max THROTTLE available as decided in Hullwright is ZERO PERCENT! OOPS!",
                          "Fix this in the ENGINES screen in Hullwright.",
                          "If you are trying to make a glider, enter a number of engines of zero.");
        // The margin of 0.005 absorbs rounding: with a forward limit of 1.0, a reverse limit of
        // 1.004 passes and 1.01 is reported.
        if (a.rev_thrust_EQ && a.throt_max_REV > a.throt_max_FWD + 0.005f)
            return report(p, mode, "This aircraft has reverse-thrust capability as decided in the ENGINES screen.",
                          "But there is a problem: The max THROTTLE available for reverse thrust as decided in the "
                          "ENGINES screen is GREATER THAN THE FORWARD THROTTLE! OOPS!",
                          "We can't over-torque the engine like that in reverse! Fix this in the ENGINES screen.");
        if (en_is_recip(p, k) && a.mp_max < 0.01f)
            return report(p, mode, "You have entered a maximum manifold pressure in the ENGINES screen of 0!",
                          "It is not possible for a reciprocating engine to operate at full power with zero manifold "
                          "pressure!",
                          "Enter a correct maximum manifold pressure in the ENGINES screen... probably 29.9 for "
                          "normally-aspirated engines.");
        // All four speeds must be at least 1 before the next test compares idle with redline, so a
        // missing redline is reported as a zero and not as an idle speed that is too high.
        if (prop && (a.RSC_idlespeed_ENGN < 1.0f || a.RSC_redline_ENGN < 1.0f || a.RSC_mingreen_ENGN < 1.0f ||
                     a.RSC_maxgreen_ENGN < 1.0f))
            return report(p, mode, "You have entered zero for some of the engine RPM parameters in the ENGINES screen!",
                          "Do not tell me the props turn at zero rpm in flight!", "");
        if (prop && a.RSC_idlespeed_ENGN > a.RSC_redline_ENGN)
            return report(p, mode,
                          "You entered an idle rpm greater then the maximum engine rpm in the ENGINES screen!",
                          "That is not possible.", "You must fix this.");
        if (prop && a.power_max < 0.01f)
            return report(p, mode,
                          "You requested a reciprocating or turbine engine in the ENGINES screen, but have entered an "
                          "engine power of zero!",
                          "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a jet, enter "
                          "that as the engine type.",
                          "");
        if (jet && a.thrust_max < 0.01f)
            return report(p, mode,
                          "You requested a jet engine in the ENGINES screen, but have entered an engine thrust of zero!",
                          "This is not good. To fly a glider, enter a number of engines of ZERO. To fly a prop plane, "
                          "enter that as the engine type.",
                          "");
        // One missing thrust out of the three is enough to fail a rocket.
        if (en_is_roc(p, k) && (a.rock_max_sl < 0.01f || a.rock_max_opt < 0.01f || a.rock_max_vac < 0.01f))
            return report(p, mode,
                          "You requested a rocket engine in the ENGINES screen, but have entered an engine thrust of "
                          "zero!",
                          "This is not good. To fly a glider, enter a number of engines of ZERO.", "");
    }
    return 0;
}

// Checks 18-27: controls, gear, fuselage and flying surfaces.
int airframe_problem(int p, int mode)
{
    const pln_struct &a = pln[p];
    // flapEQ and slatEQ are the flags ACF_autoset raises from the elements. The time is not
    // required when flaps_with_vecEQ is set.
    if ((a.flapEQ || a.slatEQ) && a.flap_deftime < 0.01f && !a.flaps_with_vecEQ)
        return report(p, mode, "You entered a flap deflection time of zero!",
                      "Some flaps may be fast, but not THAT fast!",
                      "Enter a reasonable flap deflection time in CONTROLS screen.");
    // The cutout speed is tested first, so the search over all wing elements runs only when the
    // speed is near zero. The spoiler test below works the same way.
    if (a.ail2_vmax < 0.01f && some_element_has(p, &pln_struct::ail2))
        return report(p, mode,
                      "This aircraft has an 'Aileron-2' set of ailerons. This is no problem. BUT you have entered an "
                      "'Aileron-2 Cutout Speed' of ZERO!",
                      "This means that the ailerons will be INACTIVE at any speed above ZERO knots! In other words, "
                      "aileron-set 2 will NEVER function!",
                      "Enter a reasonable number (SPECIAL CONTROLS screen) for the maximum speed the ailerons will "
                      "operate, enter 999 if they ALWAYS function.");
    if (a.splr_vmax < 0.01f && some_element_has(p, &pln_struct::splr))
        return report(p, mode,
                      "This aircraft has spoilers. This is no problem. BUT you have entered an Spoiler Cutout Speed of "
                      "ZERO!",
                      "This means that the spoilers will be INACTIVE at any speed above ZERO knots! In other words, the "
                      "spoilers will NEVER function!",
                      "Enter a reasonable number (SPECIAL CONTROLS screen) for the maximum speed the spoilers will "
                      "operate, enter 999 if they ALWAYS function.");
    for (int part = PART_WING0; part < PART_WING0 + 20; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        // The clash is judged per element: a wing may have flaps inboard and ailerons outboard.
        // Both aileron sets on one element are accepted.
        for (int e = 0; e < acf_elements(a, part); ++e)
            if (a.flap[part][e] && (a.ail1[part][e] || a.ail2[part][e]))
                return report(p, mode, "You have entered both a flap and aileron for the same section of the wing!",
                              "Any given section of the wing may have flaps, or ailerons, but not both!",
                              "Make sure no element of any surface has both flaps and ailerons on it.");
    }
    // Looks at the deflection of the last detent, so 3 detents read flap_dn[3]. The limit keeps a
    // bad detent count from indexing past ACF_FLAP_DETENTS.
    if (a.flapEQ && a.flap_detents > 0 && a.flap_dn[intlim(a.flap_detents, 0, ACF_FLAP_DETENTS)] == 0.0f)
        return report(p, mode, "You have entered a maximum flap deflection of zero! This is illegal!",
                      "If you have no flaps (which is just fine) then make sure you have no flap DETENTS as well!!",
                      "Fix this in the controls screen of Hullwright");
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg) {
        if (!have_this_part(p, leg, 6)) continue;
        if (a.gear_radius[leg] < 0.001f)
            return report(p, mode, "You have entered some landing gear with tire radii of zero!",
                          "This does not seem to make sense.",
                          "Enter landing gear of type NONE for the wheels/skids that you are not using.");
        // The cycle time is demanded only of retractable gear; fixed gear may leave it at zero.
        if (a.gear_retract && a.gear_cyctim[leg] < 0.01f)
            return report(p, mode, "You have entered a gear retraction time of zero!",
                          "Some gear is fast, but not that fast!",
                          "Enter a reasonable gear retraction time in the Landing Gear screen.");
    }
    if (a.h_eqlbm < 0.01f)
        return report(p, mode, "Your landing gear is tucked up too close to the CG.", "Or maybe your CG is too low.",
                      "At any rate, the CG of the airplane is underground here.");
    // Only a fuselage that is there has stations: an aircraft without one (part 44 absent)
    // keeps zeros in its shape and would otherwise never pass.
    for (int j = 1; j < 12 && have_this_part(p, PART_FUSELAGE, 6); ++j)
        if (a.body_Z[PART_FUSELAGE][j][0] == a.body_Z[PART_FUSELAGE][j - 1][0])
            return report(p, mode, "You have entered a fuselage with at least two sections at the same station!",
                          "In other words, the longitudinal location of two fuselage cross-sections is the same.",
                          "This is not tenable for the aerodynamics/hydrodynamics flight model.");
    // Goes on to the last part before the fuselage, beyond the twenty parts searched for control
    // surfaces, so any other flying surface in that span needs a root chord too.
    for (int part = PART_WING0; part < PART_FUSELAGE; ++part)
        if (have_this_part(p, part, 6) && a.Croot[part] < 0.01f)
            return report(p, mode, "This aircraft has a zero root chord for a flying surface!",
                          "You cannot have an infinetly thin wing! IMPOSSIBLE!",
                          "If you enter a SPAN for any flying surface then you must also have a root CHORD!");
    return 0;
}

// Checks 28-36, the editor's own: the panel against the equipment, the head-up display, fuel.
int panel_problem(int p, int mode)
{
    const pln_struct &a = pln[p];
    // Reads the slots afresh instead of using the has_ flags, so the result does not depend on
    // when set_panel_flags last ran.
    const panel_types kinds(a);
    // Types 133-141 are the manual cards and 142-150 the slaved ones. Several instruments from one
    // group are fine; one from each is not.
    if (kinds.has(133, 141) && kinds.has(142, 150))
        return report(p, mode,
                      "You have selected a conventional ADF for this panel. This is where you set the heading on the "
                      "card manually. This is fine by itself.",
                      "You have selected a slaved ADF or RMI for this panel. This is where the heading on the card is "
                      "set automatically by the DG. This is fine by itself.",
                      "The problem is, you cannot have both slaved and non-slaved ADF's on the same airplane. You need "
                      "to pick one or the other.");

    // Brake area or a flagged element counts as a speed brake. The table then splits it by
    // autosbrkEQ: an automatic brake needs type 57 and must not have type 56, and a manual one the
    // reverse.
    const int speed_brake = a.brake_area > 0.0f || some_element_has(p, &pln_struct::sbrk);
    // Each row pairs what the aircraft has with what the panel offers. The rows are tested in
    // order, so the first mismatch decides the message.
    const struct {
        int equipment;
        int control;
        const char *message;
    } pairs[] = {
        {a.chute_area > 0.0f, kinds.has(13),
         "Chute disagree between cockpit control and actual equipment on the craft!"},
        {speed_brake && !a.autosbrkEQ, kinds.has(56),
         "MANUAL DEPLOY SPEED-brake disagree between cockpit control and actual equipment on the craft!"},
        {speed_brake && a.autosbrkEQ, kinds.has(57),
         "AUTOMATIC DEPLOY SPEED-brake disagree between cockpit control and actual equipment on the craft!"},
        {a.vectEQ != 0, kinds.has(59),
         "Thrust-vector disagree between cockpit control and actual equipment on the craft!"},
        {a.HUD_type != 0, kinds.has(40) || kinds.has(2),
         "HUD disagree between cockpit control and actual equipment on the craft!"},
        {a.m_jettison > 0.0f, kinds.has(11),
         "Load Jettison disagree between cockpit control and actual equipment on the craft!"},
        {a.arrestingEQ != 0, kinds.has(10),
         "Arresting Gear disagree between cockpit control and actual equipment on the craft!"},
        {a.jato_dur > 0.0f, kinds.has(14), "JATO disagree between cockpit control and actual equipment on the craft!"},
        {a.autofbrkEQ != 0, kinds.has(5),
         "Auto-WHEEL-Brake disagree between cockpit control and actual equipment on the craft!"},
    };
    // Both sides are reduced to true or false before comparing, so the test means exactly one of
    // the two is present. At that point the control alone tells which one is missing.
    for (const auto &pair : pairs)
        if ((pair.equipment != 0) != (pair.control != 0))
            return report(p, mode, pair.message,
                          "Make sure the cockpit controls are consistent with the actual aircraft equipment!",
                          pair.control ? "I DO have the instrument, but not the equipment."
                                       : "I DO have the equipment, but not the instrument.");

    const char *const selector_l2 = "If you have this EFIS DME display element, then you need the VOR/ADF display "
                                    "selector from near the end of the list to control it!";
    // Display and selector must be both present or both absent. The numbers are matched one to
    // one: selector 370 does not satisfy display 176.
    if (kinds.has(176) != kinds.has(369))
        return report(p, mode,
                      "You have selected an EFIS DME VOR/ADF 1 Display Element without a VOR/ADF display selector #1 "
                      "to control it, or vice versa!",
                      selector_l2, "");
    if (kinds.has(177) != kinds.has(370))
        return report(p, mode,
                      "You have selected an EFIS DME VOR/ADF 2 Display Element without a VOR/ADF display selector #2 "
                      "to control it, or vice versa!",
                      selector_l2, "");

    const int nav_hsi = kinds.has(116, 121) || kinds.has(167, 169) || kinds.has(188) || kinds.has(191) ||
                        kinds.has(415);
    // Either selector is enough, whichever of the listed HSI types is fitted. The two tests below
    // cover the two ways the pair can disagree.
    const int hsi_selector = kinds.has(24, 25);
    if (nav_hsi && !hsi_selector)
        return report(p, mode, "You have an HSI that connects to Nav 1 or 2, but you have no HSI Nav 1 or 2 selector!",
                      "", "");
    if (hsi_selector && !nav_hsi)
        return report(p, mode, "You have an HSI Nav 1 or 2 selector, but you have no HSI that connects to Nav 1 or 2!",
                      "", "");
    // Only the even types from 194 to 202 count as round ECAMs here, and the limit applies from
    // the third engine on.
    if (a.num_engines > 2 && (kinds.has(194) || kinds.has(196) || kinds.has(198) || kinds.has(200) ||
                              kinds.has(202)))
        return report(p, mode,
                      "You have selected an ECAM that has ROUND instruments on this plane. This plane has more than 2 "
                      "engines, though.",
                      "For space constraints, ECAMS with ROUND engine instruments can only be used with up to 2 "
                      "engines.",
                      "Use an ECAM with LINEAR engine instrumentation.");
    // Either dimension under 40 fails, and exactly 40 passes. Without a HUD the size is not looked
    // at.
    if (a.HUD_type != 0 && (a.HUD_delx < 40.0f || a.HUD_dely < 40.0f))
        return report(p, mode, "You have specified in the Panel screen that you have a HUD.",
                      "But you have specified a HUD SIZE of ZERO inthat same screen!", "BAD! BAD!");
    // An aircraft without fuel may leave the ratios empty. Otherwise the sum may be off by about
    // 0.005: three tanks at 0.333 give 0.999 and pass, at 0.33 they give 0.99 and fail. Fuel with
    // no tanks sums to 0 and is reported.
    if (a.m_fuel_tot > 0.0f) {
        float sum = 0.0f;
        for (int t = 0; t < intlim(a.num_tanks, 0, ACF_TANKS); ++t) sum += a.tank_rat[t];
        if (sum < 0.995f || sum > 1.005f)
            return report(p, mode,
                          "Look at the WEIGHT AND BALANCE window. Then look at the RATIO of fuel in each fuel tank.",
                          "Those numbers indicate the fraction of your total fuel in each tank. Those ratios must all "
                          "add up to 1.00... right now they do not!",
                          "Your fuel must be 100% distributed across the fuel tanks!");
    }
    return 0;
}

// Retired instruments leave the panel; the instruments after them move up, in order.
void remove_retired_instruments(pln_struct &a)
{
    // Every column listed here moves together with ins_type, so a slot keeps its own size and
    // position. A new per-slot field must be added to this list or it will drift to the wrong
    // instrument.
    float *const columns[5] = {a.ins_size, a.ins_x, a.ins_y, a.ins_delx, a.ins_dely};
    int i = 0;
    while (i < PANEL_SLOTS) {
        // The index moves on only past an instrument that stays. After a removal slot i holds the
        // next instrument, which may be retired too, so it is looked at again.
        if (!ins_is_retired(a.ins_type[i])) {
            ++i;
            continue;
        }
        // Stops one short of the end because each step reads slot k + 1; the last slot is filled
        // separately below.
        for (int k = i; k < PANEL_SLOTS - 1; ++k) {
            a.ins_type[k] = a.ins_type[k + 1];
            for (float *c : columns) c[k] = c[k + 1];
        }
        const int last = PANEL_SLOTS - 1;
        a.ins_type[last] = INS_EMPTY;  // an empty slot is never retired, so the scan ends
        for (float *c : columns) c[last] = 0.0f;
        // Must follow the loop above, which has just zeroed ins_size with the other columns; an
        // empty slot has size 1.
        a.ins_size[last] = 1.0f;
    }
}

}  // namespace

// Recomputes the settings the record implies. Equipment flags are cleared first and then raised by
// what is found, so removed equipment does not linger. A slot number out of range is ignored.
void ACF_autoset(int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    pln_struct &a = pln[p];

    // Done before set_sound_references, which picks a propeller speed by type. Thrust points that
    // are not jets are held to 0-7, the types its switch knows.
    for (int k = 0; k < acf_thrust_points(a); ++k)
        a.prop_type[k] = have_this_part(p, k, 3) ? PROP_TYPE_JET : intlim(a.prop_type[k], 0, 7);

    a.has_gear = 0;
    for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg)
        if (have_this_part(p, leg, 6)) a.has_gear = 1;

    a.flapEQ = a.slatEQ = 0;
    // Brake area alone can set the flag; the element loop below can still raise it for a surface
    // but does not clear it.
    a.sbrkEQ = a.brake_area > 0.1f;
    a.vardihedEQ = a.varsweepEQ = a.varincEQ = 0;

    // The older pair of values is spread over the six newer fields only while all six are exactly
    // zero. A single entered value stops the copy, so it is not overwritten.
    if (a.ASploV == 0.0f && a.AShloV == 0.0f && a.ASrloV == 0.0f && a.ASphiV == 0.0f && a.AShhiV == 0.0f &&
        a.ASrhiV == 0.0f) {
        a.ASploV = a.AShloV = a.ASrloV = a.ASloV_old_all;
        a.ASphiV = a.AShhiV = a.ASrhiV = a.AShiV_old_all;
    }

    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        // The side comes from the lateral arm for some parts and from the part number for others,
        // where even is left: part 8 is left, 9 is right. An arm within 0.01 of the centreline
        // counts as not left. Parts from PART_MISC_WING0 up to PART_XARM_WING0 match no branch and
        // keep the is_left already stored.
        if (part < PART_WING0 || (part >= PART_XARM_WING0 && part < PART_FUSELAGE)) a.is_left[part] = a.Xarm[part] < -0.01f;
        else if (part < PART_VSTAB0) a.is_left[part] = part % 2 == 0;
        else if (part < PART_MISC_WING0 || part >= PART_FUSELAGE) a.is_left[part] = 0;
        // Must come after is_left is settled, as the sign is taken from it.
        a.lat_sign[part] = a.is_left[part] ? -1.0f : 1.0f;
        if (part < PART_WING0) a.vertcant_now[part] = a.vertcant_init[part];
    }

    for (int part = PART_WING0; part < PART_WING0 + 20; ++part) {
        if (!have_this_part(p, part, 6)) continue;
        for (int e = 0; e < acf_elements(a, part); ++e) {
            // An aileron set counts as flaps only when its flap deflection is above 0.01, so plain
            // ailerons do not raise flapEQ.
            if (a.flap[part][e] || (a.ail1[part][e] && a.ail1_flaps > 0.01f) || (a.ail2[part][e] && a.ail2_flaps > 0.01f))
                a.flapEQ = 1;
            if (a.slat[part][e]) a.slatEQ = 1;
            if (a.sbrk[part][e]) a.sbrkEQ = 1;
            if (a.vardihed[part]) a.vardihedEQ = 1;
            if (a.varsweep[part]) a.varsweepEQ = 1;
            if (a.varinc[part]) a.varincEQ = 1;
        }
    }

    set_elements(p);
    set_panel_flags(a);
    set_sound_references(a);
    set_trim_limits(a);
    a.spooltime_prop = fltmax2(a.spooltime_prop, 0.1f);
    a.spooltime_jet = fltmax2(a.spooltime_jet, 0.1f);
}

// Returns 1 at the first problem and 0 when the record passes. A slot number out of range also
// gives 0, with no message, so 0 alone does not prove that a plane was looked at.
int ACF_check(int p, int mode)
{
    if (p < 0 || p >= PLANE_SLOTS) return 0;
    pln_struct &a = pln[p];

    int blank = 1;
    // Ends at the terminator or at the end of the array, whichever comes first, so a tail number
    // that fills the whole field is not read past. An empty one, or one of spaces only, stays
    // blank.
    for (int i = 0; i < static_cast<int>(sizeof a.tailnum) && a.tailnum[i]; ++i)
        if (a.tailnum[i] != ' ') blank = 0;
    if (blank)
        return report(p, mode, "This plane has no tail number!", "You must have a tail number!",
                      "This is needed for ATC, logbooks, etc.");
    // The short circuit keeps it to one message per call: the airframe is not tested until the
    // engines pass.
    if (engine_problem(p, mode) || airframe_problem(p, mode)) return 1;
    // The panel is judged only in Hullwright and only for plane 0; other programs and slots skip
    // these tests.
    if (app_id == APP_HULLWRIGHT && p == 0 && panel_problem(p, mode)) return 1;

    // Reached only when every test has passed, so a failing plane keeps its retired instruments
    // and the panel tests see them. It runs in quiet mode too, so a silent check can still shift
    // the panel slots.
    remove_retired_instruments(a);
    return 0;
}
