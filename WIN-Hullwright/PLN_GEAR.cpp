// Window 419, the landing gear: tab 0 the six legs (parts 67-72) one column each with the
// gear-wide steering, braking and water-rudder values; tab 1 the ten gear doors, each drawn in
// a box and shaped by dragging its corners.
#include <cmath>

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

enum { FIRST_LEG = 67, LAST_LEG = 72, GEAR_BODY = 61, DOORS = 10 };

// The door and corner being dragged; -9 when none.
int b_sel = -9, c_sel = -9;

// A type list is as wide as its longest type, 95 units, and the columns stand 94 apart: in one
// row the lists ran into one another and over the gear-body boxes beside them. The lists of
// every other leg stand a row higher (LIST_RAISE, a list's height), and the boxes below the
// lists, all between the location fields' arrows and the area's top.
const pln_field leg_kind[] = {
    {PF_LIST, 8, 659, 167, 0, nullptr, [](int p) { return &pln[0].gear_type[p]; }, 0, 0, 0, 0, 0, nullptr},
    {PF_CHECK, 64, 640, 168, 0, nullptr, [](int p) { return &pln[0].part_eq[GEAR_BODY + p - FIRST_LEG]; }, 0, 0, 0,
     0, 0, nullptr},
};
const float LIST_RAISE = 25.0f;

// x is an offset from the leg's column.
const pln_field leg_fields[] = {
    {PF_SIGNED, 0, 615, 169, 'z', [](int p) { return &pln[0].Zarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 0, 565, 170, 'x', [](int p) { return &pln[0].Xarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 0, 515, 171, 'y', [](int p) { return &pln[0].Yarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 20, 465, 172, 0, [](int p) { return &pln[0].gear_lonE[p]; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_SIGNED, 20, 415, 173, 0, [](int p) { return &pln[0].gear_latE[p]; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_SIGNED, 20, 365, 174, 0, [](int p) { return &pln[0].gear_lonR[p]; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_SIGNED, 20, 315, 175, 0, [](int p) { return &pln[0].gear_latR[p]; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 10, 265, 176, 0, [](int p) { return &pln[0].gear_leglen[p]; }, nullptr, 4, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 10, 215, 177, 0, [](int p) { return &pln[0].gear_radius[p]; }, nullptr, 4, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 10, 165, 93, 0, [](int p) { return &pln[0].gear_swidth[p]; }, nullptr, 4, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 20, 115, 178, 0, [](int p) { return &pln[0].gear_axiR[p]; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_SIGNED, 70, 115, 465, 0, [](int p) { return &pln[0].strut_comp[p]; }, nullptr, 2, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 30, 65, 179, 0, [](int p) { return &pln[0].gear_cyctim[p]; }, nullptr, 2, 0, 0, 0, 0, nullptr},
};

const pln_field with_gear[] = {
    {PF_CHECK, 835, 665, 180, 0, nullptr, [](int) { return &pln[0].gear_retract; }, 0, 0, 0, 0, 0, nullptr},
    {PF_RANGE, 820, 615, 181, 0, [](int) { return &pln[0].gear_door_size; }, nullptr, 3, 1, 1, 99.9f, 0, nullptr},
    {PF_NUMBER, 820, 515, 182, 0, [](int) { return &pln[0].nw_steerdeg1; }, nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 820, 465, 183, 0, [](int) { return &pln[0].nw_cutoff_speed; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 820, 415, 184, 0, [](int) { return &pln[0].nw_steerdeg2; }, nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 820, 365, 498, 0, [](int) { return &pln[0].nosewheel_k; }, nullptr, 3, 0, 0, 0, 0, nullptr},
    {PF_NUMBER, 800, 65, 495, 0, [](int) { return &pln[0].roll_co; }, nullptr, 4, 3, 0, 0, 0, nullptr},
    {PF_NUMBER, 860, 65, 496, 0, [](int) { return &pln[0].brake_co; }, nullptr, 3, 2, 0, 0, 0, nullptr},
};

const pln_field water_rudder[] = {
    {PF_NUMBER, 820, 265, 185, 0, [](int) { return &pln[0].water_rud_longarm; }, nullptr, 4, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 820, 215, 186, 0, [](int) { return &pln[0].water_rud_area; }, nullptr, 4, 1, 0, 0, 0, nullptr},
    {PF_NUMBER, 830, 165, 187, 0, [](int) { return &pln[0].water_rud_maxdef; }, nullptr, 3, 1, 0, 0, 0, nullptr},
};

void legs_tab(float top)
{
    const pln_struct &a = pln[0];
    const int has_gear = a.has_gear;
    float right = 0.0f, above = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 683.0f, -1.0f, "", &right, &unused);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, 100.0f, has_gear ? lng.text[497] : "", &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, 190.0f, lng.text[426], &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, 240.0f, has_gear ? lng.text[425] : "", &unused, &above);
    BTN_subwin(top, 13, right, above, -1.0f, -1.0f, has_gear ? lng.text[424] : "GROUND ATTITUDE", &unused, &unused);

    int last = FIRST_LEG;
    for (int p = FIRST_LEG; p <= LAST_LEG; ++p)
        if (have_this_part(0, p, 6)) last = p;

    for (int p = FIRST_LEG; p <= LAST_LEG; ++p) {
        const float x = 100.0f + 94.0f * (p - FIRST_LEG);
        const int first = p == FIRST_LEG;
        pln_field kind[2] = {leg_kind[0], leg_kind[1]};
        for (pln_field &f : kind) f.x += x;
        if ((p - FIRST_LEG) % 2) kind[0].y += LIST_RAISE;
        kind[0].items = lng.text[166];
        pln_fields(kind, p, first, p == LAST_LEG);
        if (pln[0].gear_type[p] <= 0) continue;
        pln_field fields[sizeof leg_fields / sizeof leg_fields[0]];
        int n = 0;
        for (const pln_field &f : leg_fields) {
            fields[n] = f;
            fields[n++].x += x;
        }
        pln_fields(fields, n, p, first, p == last);
    }

    if (has_gear) {
        pln_fields(with_gear, 0);
    } else {
        // Without gear the resting pitch is typed in instead of computed.
        const float most = BTN_flt_max(3, 1);
        pln_number(820, 615, pln[0].the_eqlbm, 3, 1, -most, most, "-ground attitude|(deg)");
    }
    pln_fields(water_rudder, 0);
}

const pln_field door_fields[] = {
    {PF_SIGNED, 100, 252, 189, 0, [](int i) { return &pln[0].gear_door_axi_rot[i]; }, nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 45, 202, 190, 'z', [](int i) { return &pln[0].gear_door_loc[i][2]; }, nullptr, 4, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 100, 202, 538, 'x', [](int i) { return &pln[0].gear_door_loc[i][0]; }, nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 145, 202, 538, 'y', [](int i) { return &pln[0].gear_door_loc[i][1]; }, nullptr, 3, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 80, 152, 191, 0, [](int i) { return &pln[0].gear_door_ext_ang[i]; }, nullptr, 4, 1, 0, 0, 0, nullptr},
    {PF_SIGNED, 135, 152, 539, 0, [](int i) { return &pln[0].gear_door_ret_ang[i]; }, nullptr, 4, 1, 0, 0, 0, nullptr},
};

void door(int i, float ox, float oy)
{
    pln_struct &a = pln[0];
    BTN_subwin(0.0f, 13, ox, oy, 192.0f, 340.0f, "", nullptr, nullptr);
    // Far enough right that the type's name starts inside the box's frame (at ox + 92 it
    // crossed the frame's line): the name ends 6 left of the list's box as drawn.
    char name[500], unit[500], help[500];
    label0to12h(lng.text[540], name, unit, help);
    const float list_x =
        std::fmax(ox + 92.0f, ox + 6.0f + BTN_label_width(name) + 6.0f + list_half_width(lng.text[188]) - 10.0f);
    const pln_field type = {PF_LIST, list_x, oy + 302, 540, 0, nullptr, [](int d) { return &pln[0].gear_door_typ[d]; },
                            0,       0,      0,        0,   0, lng.text[188]};
    pln_fields(&type, 1, i);
    if (a.gear_door_typ[i] == 0) return;

    const float left = ox + 16.0f, bottom = oy + 16.0f, w = 160.0f, h = 110.0f;
    BTN_frame2(15, left - 6.0f, bottom - 6.0f, w + 12.0f, h + 12.0f, "");
    for (int g = 0; g <= 10; ++g) {
        OGL_line(63, 0.5f, left + w * g / 10.0f, bottom, left + w * g / 10.0f, bottom + h);
        OGL_line(63, 0.5f, left, bottom + h * g / 10.0f, left + w, bottom + h * g / 10.0f);
    }
    pln_field fields[sizeof door_fields / sizeof door_fields[0]];
    int n = 0;
    for (const pln_field &f : door_fields) {
        fields[n] = f;
        fields[n].x += ox;
        fields[n++].y += oy;
    }
    pln_fields(fields, n, i);

    if (inp.mouse_lifted) b_sel = c_sel = -9;
    const float size = a.gear_door_size, k = 110.0f / size, cx = left + w * 0.5f, ytop = bottom + h;
    float(&geo)[4][3] = a.gear_door_geo[i];
    if (inp.mouse_clicked && inp.mx >= left && inp.mx <= left + w && inp.my >= bottom && inp.my <= ytop) {
        float nearest = 9.9e9f;
        for (int c = 0; c < 4; ++c) {
            const float d = std::hypot(cx + geo[c][2] * k - inp.mx, ytop + geo[c][1] * k - inp.my);
            if (d < nearest) {
                nearest = d;
                c_sel = c;
                b_sel = i;
            }
        }
    }
    // The door hangs below its hinge line and reaches at most three quarters of its size aside.
    const auto in_reach = [size](float(&corner)[3]) {
        if (!std::isfinite(corner[2])) corner[2] = 0.0f;
        if (!std::isfinite(corner[1])) corner[1] = 0.0f;
        corner[2] = fltlim(corner[2], -0.75f * size, 0.75f * size);
        corner[1] = fltlim(corner[1], -size, 0.0f);
    };
    if (inp.now_dragging && b_sel == i && c_sel >= 0 && c_sel < 4) {
        const pln_watch corner(geo[c_sel]);
        geo[c_sel][2] = (inp.mx - cx) / k;
        geo[c_sel][1] = (inp.my - ytop) / k;
        in_reach(geo[c_sel]);
    }
    for (float(&corner)[3] : geo) in_reach(corner);
    for (int c = 0; c < 4; ++c) {
        const int d = (c + 1) % 4;
        const float x = cx + geo[c][2] * k, y = ytop + geo[c][1] * k;
        OGL_line(48, 1.0f, x, y, cx + geo[d][2] * k, ytop + geo[d][1] * k);
        OGL_framerect(48, 1.0f, x - 2.5f, y - 2.5f, 5.0f, 5.0f);
    }
}

void doors_tab()
{
    pln_struct &a = pln[0];
    // The door drawing divides by the size; a stored NaN counts as the smallest size too.
    if (!(a.gear_door_size >= 1.0f)) a.gear_door_size = 1.0f;
    for (int i = 0; i < DOORS; ++i) door(i, 10.0f + 202.0f * (i % 5), 10.0f + 350.0f * (i / 5));
}

}  // namespace

void gear_window(int win, float top)
{
    if (win != PLN_WIN_LANDING_GEAR) return;
    if (set.gearW_tab == 1) doors_tab();
    else legs_tab(top);
}
