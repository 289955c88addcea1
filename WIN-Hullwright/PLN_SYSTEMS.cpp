// Window 417, the control surfaces (chord ratios, travels, trims, flaps with their increments
// and detents, blown flaps), and window 405, a few system values.
#include <cmath>

#include "ACF_BUILD.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

#define MEMBER(member) [](int) { return &pln[0].member; }

// One row per control surface: its root and tip chord ratios and its travel.
struct surface_row {
    float y;
    int label;
    float *(*root)(int);
    float *(*tip)(int);
    float *(*travel)(int);
    int travel_label;
};
const surface_row surfaces[] = {
    {615, 126, MEMBER(ail1_cratR), MEMBER(ail1_cratT), MEMBER(ail1_dn), 137},
    {565, 127, MEMBER(ail2_cratR), MEMBER(ail2_cratT), MEMBER(ail2_dn), 138},
    {515, 128, MEMBER(elev_cratR), MEMBER(elev_cratT), MEMBER(elev_dn), 139},
    {465, 129, MEMBER(rudd_cratR), MEMBER(rudd_cratT), MEMBER(rudd_lr), 133},
    {415, 130, MEMBER(splr_cratR), MEMBER(splr_cratT), MEMBER(splr_up), 134},
    {365, 131, MEMBER(yawb_cratR), MEMBER(yawb_cratT), MEMBER(yawb_ud), 135},
    {315, 132, MEMBER(sbrk_cratR), MEMBER(sbrk_cratT), MEMBER(sbrk_up), 136},
};
// The up travels of the first three rows, whose down travels sit further right.
float *(*const up_travel[3])(int) = {MEMBER(ail1_up), MEMBER(ail2_up), MEMBER(elev_up)};

const pln_field trims[] = {
    {PF_RANGE, 120, 215, 140, 0, MEMBER(hstb_trim_up), nullptr, 3, 1, 0, 90, 0, nullptr},
    {PF_RANGE, 170, 215, 141, 0, MEMBER(hstb_trim_dn), nullptr, 3, 1, 0, 90, 0, nullptr},
};
struct trim_row {
    float x, y;
    const char *label;
    float *(*member)(int);
};
const trim_row trim_ratios[] = {
    {120, 165, "elevator trim up then down", MEMBER(min_trim_elev)},
    {170, 165, "|(ratio to full deflection of the elevator)", MEMBER(max_trim_elev)},
    {120, 115, "aileron trim left then right", MEMBER(min_trim_ailn)},
    {170, 115, "|(ratio to full deflection of the ailerons)", MEMBER(max_trim_ailn)},
    {120, 65, "rudder trim left then right", MEMBER(min_trim_rudd)},
    {170, 65, "|(ratio to full deflection of the rudder)", MEMBER(max_trim_rudd)},
};

// A change of any of these sets the flap's increments from its type and chord.
const pln_field flap_shape[] = {
    {PF_LIST, 520, 615, 149, 0, nullptr, MEMBER(flap_type), 0, 0, 0, 0, 0, nullptr},
    {PF_RANGE, 680, 615, 156, 0, MEMBER(flap_cratR), nullptr, 3, 2, 0, 0.5f, 0, nullptr},
    {PF_RANGE, 730, 615, 536, 0, MEMBER(flap_cratT), nullptr, 3, 2, 0, 0.5f, 0, nullptr},
};

const pln_field flaps[] = {
    {PF_LIST, 189, 265, 148, 0, nullptr, MEMBER(con_smooth), 0, 0, 0, 0, 0, nullptr},
    // The increments stand under the root chord, 10 right of 670: "flap moment" ran under the
    // flap description box there.
    {PF_NUMBER, 680, 565, 157, 0, MEMBER(flap_cl), nullptr, 4, 3, 0, 0, 0, nullptr},
    {PF_NUMBER, 680, 515, 158, 0, MEMBER(flap_cd), nullptr, 4, 3, 0, 0, 0, nullptr},
    {PF_SIGNED, 680, 465, 159, 0, MEMBER(flap_cm), nullptr, 4, 3, 0, 0, 0, nullptr},
    {PF_INT_RANGE, 480, 415, 165, 0, nullptr, MEMBER(flap_detents), 1, 0, 0, 7, 0, nullptr},
    {PF_NUMBER, 575, 415, 160, 0, MEMBER(flap_deftime), nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 560, 265, 161, 0, MEMBER(blown_flap_min_engag), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_RANGE, 470, 215, 162, 0, MEMBER(blown_flap_throt_red), nullptr, 3, 2, 0, 1, 0, nullptr},
    {PF_NUMBER, 650, 215, 163, 0, MEMBER(blown_flap_add_speed), nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 570, 165, 328, 0, nullptr, MEMBER(blow_all_controls), 0, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 580, 65, 164, 0, MEMBER(slat_inc), nullptr, 2, 0, 0, 0, 0, nullptr},
};

const pln_field systems[] = {
    {PF_NUMBER, 175, 365, 529, 0, MEMBER(starter_rat), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 175, 315, 530, 0, MEMBER(battery_rat), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_CHECK, 48, 225, 37, 0, nullptr, MEMBER(ff_hydraulic), 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 48, 195, 38, 0, nullptr, MEMBER(ff_stickshaker), 0, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 175, 155, 100, 0, MEMBER(manual_reversion_rat), nullptr, 3, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 165, 65, 324, 0, MEMBER(max_press_diff), nullptr, 4, 2, 0, 0, 0, nullptr},
};

#undef MEMBER

// A number field over a member, with the label given.
void number(float x, float y, float *(*member)(int), int digits, int decimals, float lo, float hi, const char *label)
{
    pln_number(x, y, *member(0), digits, decimals, lo, hi, label);
}

void control_surfaces()
{
    char help[500], part[500];
    // Fields 50 and 45 apart leave no room for the "root" after a root chord nor the "travel"
    // before a down travel: they stood under the next and the previous field. Each stands
    // once, over its column in the first row; the rows keep their names and units.
    for (const surface_row &r : surfaces) {
        const char *text = lng.text[r.label];
        const char *travel = lng.text[r.travel_label];
        number(120, r.y, r.root, 3, 2, 0, 0.5f, label_part(text, part, 1, 0));
        number(170, r.y, r.tip, 3, 2, 0, 0.5f, label_part(text, help, 0, 0));
        if (r.travel_label >= 137) number(285, r.y, r.travel, 3, 1, 0, 99.9f, label_part(travel, part, 0, 1));
        else number(240, r.y, r.travel, 3, 1, 0, 99.9f, travel);
    }
    label_side_at(112, 640, lng.text[surfaces[0].label], 1);
    label_side_at(232, 640, lng.text[surfaces[0].travel_label], 0);
    for (int i = 0; i < 3; ++i)
        number(240, surfaces[i].y, up_travel[i], 3, 1, 0, 99.9f, label_part(lng.text[surfaces[i].travel_label], help, 0, 0));
    // The stabiliser trim's "up" the same way, over its field.
    pln_fields(&trims[0], 1, 0, 1, 0);
    pln_fields(&trims[1], 1, 0);
    label_side_at(112, 240, lng.text[trims[0].label], 1);
    for (const trim_row &t : trim_ratios) number(t.x, t.y, t.member, 3, 2, 0, 1, t.label);
}

void flap_increments() { acf_flap_increments(pln[0]); }

// Each detent at least a degree beyond the one before it.
void flap_detents()
{
    pln_struct &a = pln[0];
    const int detents = intlim(a.flap_detents, 0, 7);
    char label[500];
    // The fields stand 45 apart with the row's unit after the last. Its name before the first
    // crossed the Flaps area's frame, and eight fields leave no room to move the row right:
    // the name stands over the first field, below the detent count.
    for (int i = 0; i <= detents; ++i) {
        const float before = i == 0 ? -31.0f : a.flap_dn[i - 1];
        const float lo = std::isfinite(before) ? fltmin2(before + 1.0f, 90.0f) : -30.0f;
        pln_number(410.0f + 45.0f * i, 365.0f, a.flap_dn[i], 3, 1, lo, 90,
                   label_part(lng.text[537], label, 0, i == detents));
    }
    label_side_at(402, 389, lng.text[537], 0);
}

// The speed the blown flaps add: the thrust blown over the blown elements' area as a dynamic
// pressure. With no blown element or no thrust it adds nothing.
float blown_flap_speed()
{
    const pln_struct &a = pln[0];
    double span = 0.0;
    for (int p = 8; p <= 27; ++p) {
        if (!have_this_part(0, p, 6)) continue;
        const int els = intlim(a.els[p], 0, 10);
        for (int i = 0; i < els; ++i) {
            const bool blown = a.flap[p][i] || (a.blow_all_controls && (a.ail1[p][i] || a.ail2[p][i] ||
                                                                         a.elev[p][i] || a.rudd[p][i]));
            if (blown) span += a.semilen_SEG[p] / a.els[p] * con.fttomtrs;
        }
    }
    const double area = 0.05 * span * span;
    const double thrust = static_cast<double>(a.thrust_max) * con.lbstontn * a.num_engines * a.blown_flap_throt_red;
    if (!(area > 0.0) || !(thrust > 0.0)) return 0.0f;
    const double speed = std::sqrt(thrust / (1.225 * area)) * con.msctokts;
    return std::isfinite(speed) ? static_cast<float>(speed) : 0.0f;
}

void control_surface_window()
{
    float right = 0.0f, above = 0.0f, unused = 0.0f;
    BTN_subwin(0.0f, 13, -1.0f, -1.0f, 365.0f, -1.0f, lng.text[418], &right, &unused);
    BTN_subwin(0.0f, 13, right, -1.0f, -1.0f, 100.0f, lng.text[422], &unused, &above);
    BTN_subwin(0.0f, 13, right, above, -1.0f, 190.0f, lng.text[421], &unused, &above);
    BTN_subwin(0.0f, 13, right, above, -1.0f, -1.0f, lng.text[420], &unused, &unused);
    BTN_frame2(15, 398, 450, 203, 136, "");
    pln_struct &a = pln[0];
    OGL_string(48, 412, 565, lng.text[150 + intlim(a.flap_type, 0, 5)], 180.0f, 'i');

    control_surfaces();
    pln_field shape[3] = {flap_shape[0], flap_shape[1], flap_shape[2]};
    shape[0].items = lng.text[145];
    int reshaped = pln_fields(&shape[0], 1, 0);
    reshaped |= pln_fields(&shape[1], 1, 0, 1, 0);
    reshaped |= pln_fields(&shape[2], 1, 0);
    if (reshaped) flap_increments();
    // The flap's "root" is named as the surfaces' are, over its field: after it, it stood under
    // the tip's field.
    label_side_at(672, 640, lng.text[156], 1);
    pln_field rest[sizeof flaps / sizeof flaps[0]];
    int n = 0;
    for (const pln_field &f : flaps) rest[n++] = f;
    rest[0].items = lng.text[144];
    pln_fields(rest, n, 0);
    flap_detents();
    a.blown_flap_add_speed = blown_flap_speed();
}

void systems_window()
{
    float above = 0.0f, unused = 0.0f;
    BTN_subwin(0.0f, 13, -1.0f, -1.0f, -1.0f, 106.0f, lng.text[461], &unused, &above);
    BTN_subwin(0.0f, 13, -1.0f, above, -1.0f, 146.0f, lng.text[403], &unused, &above);
    BTN_subwin(0.0f, 13, -1.0f, above, -1.0f, -1.0f, lng.text[373], &unused, &unused);
    pln_fields(systems, 0);
}

}  // namespace

void systems_windows(int win, float)
{
    if (win == PLN_WIN_CONTROL_SURFACES) control_surface_window();
    else if (win == PLN_WIN_SYSTEMS) systems_window();
}
