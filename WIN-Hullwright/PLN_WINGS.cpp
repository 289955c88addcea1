// Windows 407 (wings), 408 (stabilisers), 409 (additional wings) and 410 (pylons): the
// planform, position and element layout of the wing-type parts. One code for the four; they
// differ in the part a tab selects, the smallest element count, 409's side flag and 410's
// pylon copies. The mirror and copy parts follow from update_plane_specs in the same frame.
#include <cmath>

#include "HL_BTN.H"
#include "HL_DRPLANE.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

namespace {

// The part a window edits by its tab, and the fewest elements that part may have.
int edited_part(int win)
{
    switch (win) {
    case PLN_WIN_WINGS: return 9 + 2 * intlim(set.wingW_tab, 0, 3);
    case PLN_WIN_STABILIZERS: return 17 + intlim(set.stabW_tab, 0, 2);
    case PLN_WIN_ADDITIONAL_WINGS: return 20 + intlim(set.addiW_tab, 0, 7);
    default: return 28 + 8 * intlim(set.pylnW_tab, 0, 1);
    }
}

int fewest_elements(int win) { return win == PLN_WIN_WINGS ? 4 : 2; }

bool is_pylon(int part) { return part == 28 || part == 36; }

const pln_field planform[] = {
    {PF_NUMBER, 100, 615, 101, 0, [](int p) { return &pln[0].semilen_SEG[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 100, 565, 102, 0, [](int p) { return &pln[0].Croot[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_NUMBER, 100, 515, 103, 0, [](int p) { return &pln[0].Ctip[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_RANGE, 290, 565, 104, 0, [](int p) { return &pln[0].sweep1[p]; }, nullptr, 5, 2, -90, 90, 0, nullptr},
    {PF_RANGE, 290, 515, 105, 0, [](int p) { return &pln[0].dihed1[p]; }, nullptr, 5, 2, -180, 180, 0, nullptr},
};

const pln_field arms[] = {
    {PF_SIGNED, 480, 615, 106, 'z', [](int p) { return &pln[0].Zarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 480, 565, 107, 'x', [](int p) { return &pln[0].Xarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
    {PF_SIGNED, 480, 515, 108, 'y', [](int p) { return &pln[0].Yarm[p]; }, nullptr, 5, 2, 0, 0, 0, nullptr},
};

const pln_field side_flag[] = {
    {PF_CHECK, 80, 465, 358, 0, nullptr, [](int p) { return &pln[0].is_left[p]; }, 0, 0, 0, 0, 0, nullptr},
};

// A pylon's position is shown and typed relative to part 0; only a typed value is stored
// (part 0's arm added back), so an untouched arm keeps its exact bits.
void pylon_arms(int part)
{
    pln_struct &a = pln[0];
    float *stored[3] = {&a.Zarm[part], &a.Xarm[part], &a.Yarm[part]};
    const float base[3] = {a.Zarm[0], a.Xarm[0], a.Yarm[0]};
    char label[500];
    for (int i = 0; i < 3; ++i) {
        const pln_field &f = arms[i];
        float shown = std::isfinite(*stored[i]) && std::isfinite(base[i]) ? *stored[i] - base[i] : 0.0f;
        if (BTN_flt(f.x, f.y, &shown, f.digits, f.decimals, 1, xyz_name(lng.text[f.label], f.axis, label)))
            pln_store(*stored[i], shown + base[i]);
    }
}

// The per-element flags, top row first.
struct element_row {
    int (pln_struct::*flag)[73][10];
    float y;
    int label;
};
const element_row element_rows[] = {
    {&pln_struct::ail1, 330, 113},     {&pln_struct::ail2, 310, 114},     {&pln_struct::splr, 290, 115},
    {&pln_struct::yawb, 270, 119},     {&pln_struct::elev, 250, 117},     {&pln_struct::rudd, 230, 118},
    {&pln_struct::flap, 210, 111},     {&pln_struct::slat, 190, 112},     {&pln_struct::sbrk, 170, 116},
    {&pln_struct::inc_ail1, 150, 335}, {&pln_struct::inc_ail2, 130, 147}, {&pln_struct::inc_elev, 110, 142},
    {&pln_struct::inc_rudd, 90, 143},  {&pln_struct::inc_vect, 70, 336},  {&pln_struct::inc_trim, 50, 296},
};

const pln_field incidence[] = {
    {PF_SIGNED, 0, 365, 110, 0, [](int k) { return &pln[0].incidence[k / 10][k % 10]; }, nullptr, 3, 1, 0, 0, 0,
     nullptr},
};

// The element count, and the element columns: a three-digit field's box is 45 wide, so
// columns 46 apart touched. 48 apart, ten columns reach the area's right edge only when they
// start at 110, where the incidence name leaves the count's field no room for its own name
// before it: that name stands over the field, inside the area's frame that it crossed.
const float COUNT_X = 22.0f, FIRST_COLUMN_X = 110.0f, COLUMN_PITCH = 48.0f;

void element_table(int win, int part)
{
    pln_struct &a = pln[0];
    char label[500];
    // A part holding fewer elements than a new one may have shows the count it holds, as many
    // as its columns and as the simulator flies (it showed the least allowed over fewer columns).
    const int fewest = intlim(a.els[part], 0, fewest_elements(win));
    pln_whole(COUNT_X, 365, a.els[part], 2, static_cast<float>(fewest), 10, label_part(lng.text[109], label, 0, 1));
    label_side_at(COUNT_X - 8.0f, 390, lng.text[109], 0);
    const int els = intlim(a.els[part], 0, 10);
    for (int i = 0; i < els; ++i) {
        const float x = FIRST_COLUMN_X + COLUMN_PITCH * i;
        pln_field inc = incidence[0];
        inc.x = x;
        pln_fields(&inc, 1, part * 10 + i, i == 0, 1);
        for (const element_row &row : element_rows) {
            int &flag = (a.*row.flag)[part][i];
            if (!pln_check(x + 16.0f, row.y, flag, label_part(lng.text[row.label], label, i == 0, 1))) continue;
            // An element is an aileron or a flap, never both.
            if (row.flag == &pln_struct::ail1 || row.flag == &pln_struct::ail2) a.flap[part][i] = 0;
            if (row.flag == &pln_struct::flap) a.ail1[part][i] = a.ail2[part][i] = 0;
        }
    }
}

// Which thrust points carry a copy of the pylon: one box each, only the first labelled.
void pylon_copies(int part)
{
    pln_struct &a = pln[0];
    const int points = intlim(a.num_thrustpoints, 0, 8);
    for (int i = 0; i < points; ++i)
        pln_check(170.0f + 20.0f * i, 50.0f, a.part_eq[part + i], i == 0 ? lng.text[385] : "");
}

}  // namespace

void wing_windows(int win, float top)
{
    if (win < PLN_WIN_WINGS || win > PLN_WIN_PYLONS) return;
    const int part = edited_part(win);
    float right = 0.0f, above = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 580.0f, 406.0f, lng.text[411], &right, &above);
    BTN_subwin(top, 13, -1.0f, above, 580.0f, -1.0f, lng.text[410], &unused, &unused);
    BTN_subwin(top, 15, right, -1.0f, -1.0f, -1.0f, "", &unused, &unused);
    plot_plane_2D(right, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 38.0f - top);

    pln_fields(planform, part);
    if (is_pylon(part)) {
        pylon_arms(part);
        pylon_copies(part);
        return;
    }
    pln_fields(arms, part);
    if (win == PLN_WIN_ADDITIONAL_WINGS) pln_fields(side_flag, part);
    if (have_this_part(0, part, 6)) element_table(win, part);
}
