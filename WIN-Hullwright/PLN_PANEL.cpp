// Window 401, the panel editor: the aircraft's instruments over its panel picture, moved,
// resized and deleted with the mouse, and a floating palette that browses the instrument
// pictures, drops new instruments, resets the layout or takes a panel over from another
// aircraft. Window 402: the scales of the custom dials and read-outs.
#include <cmath>
#include <cstring>
#include <string>

#include "ACF_BUILD.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_UTILS.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

int ins_type_glo = 0;
int ins_list_loc = 0;
char ins_ref_path[500] = "";
char ins_wrk_path[500] = "";
int sel_osx = 0, sel_osy = 0;
int sel_dragging = 0, int_dragging = 0;

namespace {

enum { SLOTS = 200, CHOOSE_AIRCRAFT = 4, CHOOSE_INSTRUMENT = 16 };

// The folder the catalogue's paths are relative to, and the instruments' folder in it.
std::string bitmaps_folder() { return std::string(app_path) + "Resources:bitmaps:"; }

// A type that names a live instrument; anything else in a slot is drawn as nothing.
bool live_type(int t) { return t >= 0 && t < INS_CODES && !ins_is_retired(t); }

// text without its last four characters (an extension), for comparing.
std::string without_extension(const char *text)
{
    const std::size_t n = std::strlen(text);
    return std::string(text, n >= 4 ? n - 4 : 0);
}

bool has_picture_extension(const char *name)
{
    const std::size_t n = std::strlen(name);
    return n >= 4 && (lo_case_strcmp(name + n - 4, ".bmp") == 0 || lo_case_strcmp(name + n - 4, ".png") == 0);
}

// The browsed folder listed into the shared file table; pictures are shown without their
// extension. The number of entries.
int list_folder()
{
    char keep[500];
    C_to_C(wrk_path, keep);
    C_to_C(ins_wrk_path, wrk_path);
    const int count = opensave_getitems(CHOOSE_INSTRUMENT);
    C_to_C(keep, wrk_path);
    for (int i = 0; i < count; ++i)
        if (g_file_type[i] != 1 && has_picture_extension(g_file[i])) g_file[i][std::strlen(g_file[i]) - 4] = 0;
    return count;
}

}  // namespace

int ins_code_of_path(const char *path)
{
    const std::string root = bitmaps_folder();
    if (std::strlen(path) < root.size() || lo_case_strcmp(std::string(path, root.size()).c_str(), root.c_str()) != 0)
        return 0;
    const std::string rel = without_extension(path + root.size());
    for (int i = 0; i < INS_CODES; ++i)
        if (!ins_is_retired(i) && lo_case_strcmp(without_extension(ins_path[i]).c_str(), rel.c_str()) == 0) return i;
    return 0;
}

void ins_folder_up()
{
    const std::size_t floor = std::strlen(ins_ref_path);
    std::size_t n = std::strlen(ins_wrk_path);
    // Never above the instruments' own folder.
    if (n <= floor) return;
    --n;  // the separator that ends the folder itself
    while (n > floor && ins_wrk_path[n - 1] != ':') --n;
    ins_wrk_path[n] = 0;
    ins_list_loc = 0;
}

int panel_take_over()
{
    pln_struct &from = pln[1];
    if (!VEZEZU_opensave(WIN_FILE_OPEN, CHOOSE_AIRCRAFT, from.name, from.path)) return 0;
    const int told = report_count();
    if (IO_acf(0, 1, 0) != 1) {
        // The reader names a file cut short or too long itself: one notice for one file.
        if (report_count() == told)
            VEZEZU_alert(0, "I could not read the panel of this airplane:", IO_shown_path(from.path).c_str(),
                         "Perhaps it is damaged or an old version?", "Your panel is unchanged.", ALERT_NOTICE);
        return 0;
    }
    pln_struct &to = pln[0];
    to.HUD_type = from.HUD_type;
    to.asi_kts = from.asi_kts;
    to.cockpit_type = from.cockpit_type;
    to.yawstringx = from.yawstringx;
    to.yawstringy = from.yawstringy;
    to.HUD_cntrx = from.HUD_cntrx;
    to.HUD_cntry = from.HUD_cntry;
    to.HUD_delx = from.HUD_delx;
    to.HUD_dely = from.HUD_dely;
    for (int k = 0; k < SLOTS; ++k) {
        to.ins_type[k] = from.ins_type[k];
        to.ins_size[k] = from.ins_size[k];
        to.ins_x[k] = from.ins_x[k];
        to.ins_y[k] = from.ins_y[k];
        to.ins_delx[k] = from.ins_delx[k];
        to.ins_dely[k] = from.ins_dely[k];
    }
    // Opened again for the panel picture of the new cockpit type.
    VEZEZU_startwind(PLN_WIN_PANEL, "from APPLICATION_handlemenu");
    return 1;
}

namespace {

// Half the width BTN_action gives a button with this label.
float half_button(const char *label) { return 0.5f * BTN_action_width(label); }

// The palette browses to the picture of an instrument type: its folder listed, its entry
// highlighted.
void browse_to(int type)
{
    const std::string full = bitmaps_folder() + ins_path_of(type);
    const std::size_t cut = full.rfind(':');
    if (cut == std::string::npos || cut + 1 >= sizeof ins_wrk_path) return;
    C_to_C(full.substr(0, cut + 1).c_str(), ins_wrk_path);
    const int count = list_folder();
    for (int i = 0; i < count; ++i)
        if (lo_case_strcmp(g_path[i], full.c_str()) == 0) ins_list_loc = i;
}

void panel_window()
{
    pln_struct &a = pln[0];
    // The instruments as a drag, a new one, one dropped off the panel or the defaults leave them.
    const pln_watch types(a.ins_type);
    const pln_watch sizes(a.ins_size), xs(a.ins_x), ys(a.ins_y);
    set.ins_sel = intlim(set.ins_sel, 0, SLOTS - 1);
    // The palette starts in the instruments' folder, and starts there again should the
    // installation move (a browsed folder elsewhere would not be below it).
    const std::string root = bitmaps_folder() + "cockpit:";
    if (!ins_wrk_path[0] || root != ins_ref_path ||
        std::strncmp(ins_wrk_path, ins_ref_path, std::strlen(ins_ref_path)) != 0) {
        C_to_C(root.c_str(), ins_ref_path);
        C_to_C(ins_ref_path, ins_wrk_path);
        ins_list_loc = 0;
    }
    ins_type_glo = intlim(ins_type_glo, 0, INS_CODES - 1);
    float &ix = set.interface_x, &iy = set.interface_y;
    const float mx = inp.mx, my = inp.my;

    // A new instrument dragged out of the preview: into the lowest empty slot, or over the
    // selected one when the panel is full.
    const float pw = set.dx_use[ins_type_glo], ph = set.dy_use[ins_type_glo];
    if (inp.mouse_clicked && !sel_dragging && !int_dragging && live_type(ins_type_glo) &&
        fltbox(mx, my, ix - 279 - pw / 2, iy - 41 - ph / 2, ix - 279 + pw / 2, iy - 41 + ph / 2)) {
        for (int k = SLOTS - 1; k >= 0; --k)
            if (a.ins_type[k] == INS_EMPTY) set.ins_sel = k;
        a.ins_type[set.ins_sel] = ins_type_glo;
        a.ins_size[set.ins_sel] = 1.0f;
        a.ins_delx[set.ins_sel] = pw;
        a.ins_dely[set.ins_sel] = ph;
        a.ins_x[set.ins_sel] = mx;
        a.ins_y[set.ins_sel] = my;
        sel_osx = sel_osy = 0;
        sel_dragging = 1;
    }

    if (int_dragging && inp.now_dragging) {
        ix = mx - sel_osx;
        iy = my - sel_osy;
    }
    if (sel_dragging && inp.now_dragging) {
        a.ins_x[set.ins_sel] = mx - sel_osx;
        a.ins_y[set.ins_sel] = my - sel_osy;
    }
    if (!inp.now_dragging) sel_dragging = int_dragging = 0;
    ix = fltlim(std::isfinite(ix) ? ix : 512.0f, 165, 857);
    iy = fltlim(std::isfinite(iy) ? iy : 384.0f, 196, 654);

    if (!set.show_panel) OGL_fillrect(33, 1.0f, 0, 0, 1024, 750);

    int picked = -1;
    float nearest = 9999.9f;
    const bool pick = inp.mouse_clicked && !sel_dragging && !fltbox(mx, my, ix - 165, iy - 195, ix + 165, iy + 115);
    for (int k = 0; k < SLOTS; ++k) {
        const int t = a.ins_type[k];
        if (!live_type(t)) continue;
        // Dropped off the screen: deleted once the mouse is let go.
        if (!inp.now_dragging && !fltbox(a.ins_x[k], a.ins_y[k], 1, 1, 1023, 767)) {
            a.ins_type[k] = INS_EMPTY;
            continue;
        }
        if (pick) {
            const float d = pythag(mx - a.ins_x[k], my - a.ins_y[k]);
            if (d < nearest) {
                nearest = d;
                picked = k;
            }
        }
    }
    if (picked >= 0) {
        sel_osx = static_cast<int>(mx - a.ins_x[picked]);
        sel_osy = static_cast<int>(my - a.ins_y[picked]);
        sel_dragging = 1;
        ins_type_glo = a.ins_type[picked];
        set.ins_sel = picked;
    }
    for (int k = 0; k < SLOTS; ++k) {
        const int t = a.ins_type[k];
        if (!live_type(t)) continue;
        const float size = std::isfinite(a.ins_size[k]) ? a.ins_size[k] : 1.0f;
        const float hx = set.dx_use[t] * size * 0.5f, hy = set.dy_use[t] * size * 0.5f;
        const float s = set.dx_tot[t] > 0 ? set.dx_use[t] / set.dx_tot[t] : 1.0f;
        const float tt = set.dy_tot[t] > 0 ? set.dy_use[t] / set.dy_tot[t] : 1.0f;
        const float x = a.ins_x[k], y = a.ins_y[k];
        OGL_2dquad(TEX_INSTRUMENTS.lo + t, k == set.ins_sel ? 86 : 0, 1.0f, x - hx, y - hy, 0, 0, x - hx, y + hy, 0, tt, x + hx, y + hy, s,
                   tt, x + hx, y - hy, s, 0, 1, BLEND_ON);
    }
    if (picked >= 0) browse_to(ins_type_glo);

    // While an instrument is dragged the palette's widgets ignore the mouse.
    const int clicked = inp.mouse_clicked, now = inp.now_dragging, delay = inp.delay_dragging;
    if (sel_dragging) inp.mouse_clicked = inp.now_dragging = inp.delay_dragging = 0;

    OGL_grayrect(ix - 280 - pw / 2, iy - 198, ix + 164, iy + 118, 0.7f);
    const int sel = set.ins_sel;
    pln_number(ix - 125, iy + 90, a.ins_size[sel], 3, 2, 0.25f, 4, lng.text[34]);
    // The x field ends 3 units left of the y field's label, which ran over its box.
    const float x_field = std::fmin(ix - 60.0f, ix - 12.0f - BTN_label_width(lng.text[36]) - 3.0f - 46.5f);
    pln_digits(x_field, iy + 90, a.ins_x[sel], 4, 0, 0, lng.text[35]);
    pln_digits(ix, iy + 90, a.ins_y[sel], 4, 0, 0, lng.text[36]);

    const int count = list_folder();
    if (count > 0) {
        ins_list_loc = intlim(ins_list_loc, 0, count - 1);
        const int chosen = BTN_big_name_list(BIG_LIST_FILES, ix - 148, iy - 65, &ins_list_loc, 0, count - 1, nullptr);
        // A folder picked is entered; the next frame lists it.
        if (chosen && g_file_type[ins_list_loc] == 1 && std::strlen(ins_wrk_path) + std::strlen(g_file[ins_list_loc]) + 2 < sizeof ins_wrk_path) {
            app_C(ins_wrk_path, g_file[ins_list_loc]);
            app_C(ins_wrk_path, ":");
            ins_list_loc = 0;
        } else if (g_file_type[ins_list_loc] != 0) {
            ins_type_glo = g_file_type[ins_list_loc] == 1 ? 0 : ins_code_of_path(g_path[ins_list_loc]);
        }
    }

    // "Close" and "Panel" keep their places; "Copy from..." and "Default" stand to their left
    // as far apart as their labels are wide, so no button lies under its neighbour.
    const float copy_x = std::fmin(ix - 55.0f, ix - half_button(lng.text[290]) - half_button(lng.text[320]) - 2.0f);
    const float default_x =
        std::fmin(ix - 110.0f, copy_x - half_button(lng.text[320]) - half_button(lng.text[289]) - 2.0f);
    if (BTN_action(default_x, iy + 56, 0, 1, lng.text[289])) set_default_instruments();
    if (BTN_action(copy_x, iy + 56, 0, 1, lng.text[320]) && panel_take_over()) pln_window_changed();
    if (BTN_action(ix, iy + 56, 0, 1, lng.text[290])) VEZEZU_startwind(WIN_MAIN, "from Close Instrument Window");
    if (BTN_action(ix + 69, iy + 56, set.show_panel, 1, lng.text[291])) set.show_panel = !set.show_panel;
    if (BTN_action(ix + 54, iy - 184, 0, 0, lng.text[323])) ins_folder_up();
    if (BTN_action(ix - 66, iy - 184, int_dragging, 0, lng.text[41])) {
        int_dragging = 1;
        sel_osx = -65;
        sel_osy = -182;
    }

    const int pt = intlim(ins_type_glo, 0, INS_CODES - 1);
    if (live_type(pt)) {
        const float hx = set.dx_use[pt] * 0.5f, hy = set.dy_use[pt] * 0.5f;
        const float s = set.dx_tot[pt] > 0 ? set.dx_use[pt] / set.dx_tot[pt] : 1.0f;
        const float tt = set.dy_tot[pt] > 0 ? set.dy_use[pt] / set.dy_tot[pt] : 1.0f;
        const float x = ix - 279, y = iy - 41;
        OGL_2dquad(TEX_INSTRUMENTS.lo + pt, 0, 1.0f, x - hx, y - hy, 0, 0, x - hx, y + hy, 0, tt, x + hx, y + hy, s, tt, x + hx, y - hy, s,
                   0, 1, BLEND_ON);
    }

    // The mouse as it was, for whatever runs after the window.
    if (sel_dragging) {
        inp.mouse_clicked = clicked;
        inp.now_dragging = now;
        inp.delay_dragging = delay;
    }
}

// The number format of each custom item: digits and decimals.
void item_format(int k, int &digits, int &decimals)
{
    if (k == 1 || k == 8) digits = 4, decimals = 2;
    else if (k == 5 || k == 6) digits = 3, decimals = 0;
    else if (k == 7) digits = 4, decimals = 1;
    else if (k >= 11 && k != 23) digits = 3, decimals = 2;
    else digits = 4, decimals = 0;
}

// The two framed areas of window 402: the left one win_dx / 2 - 14 wide from x 10, the right
// one 10 further on.
float custom_column_left(int column) { return column == 0 ? 10.0f : wnd.win_dx / 2.0f + 6.0f; }

// The widest of the names of a column's items, each as its label splits into lines.
float widest_item_name(int column)
{
    float widest = 0.0f;
    for (int k = 13 * column; k < 13 * column + 13; ++k) {
        char line[2][500];
        BTN_util_split_label(lng.text[467 + k], 0, line[0], line[1]);
        for (const char *l : line) widest = std::fmax(widest, BTN_label_width(l));
    }
    return widest;
}

// The width of a number field of d digits: BTN_flt draws it from x - 9.5 to x + 10 d + 6.5.
float field_width(int digits) { return 10.0f * digits + 16.0f; }
constexpr float FIELD_LEFT = 9.5f, GAP = 3.0f, HEAD_GAP = 6.0f;
// The texts of the dials' four scale fields: low and high value, low and high angle.
const int scale_names[4] = {284, 285, 292, 293};

// The dials tab's columns of one row from the left: the four scale fields, the three check
// boxes and the halving speed. The labels beside a row's scale fields would be wider than the
// room between the check box and the frame's edge (48 + 52 + 48 + 52 units of them), so the
// fields' names head their columns once, above the first row, and the fields stand side by
// side, each box centred under its name and as far from the next as the boxes or their names
// need.
struct dial_columns {
    float centre[4], right[4];  // the four scale fields' boxes (as wide as the widest value's)
    float boxes;                // the x of the three check boxes
    float halving_right;        // where the halving speed's box ends
};

dial_columns dial_layout(float x0)
{
    static const int digits[4] = {4, 4, 3, 3};  // the most each column shows
    dial_columns c{};
    float box_before = 0.0f, name_before = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float box = field_width(digits[i]), name = BTN_label_width(lng.text[scale_names[i]]);
        if (i == 0) c.centre[0] = x0 + 5.0f + 9.0f + GAP + box / 2;  // right of the item's check box
        else
            c.centre[i] = c.centre[i - 1] + std::fmax((box_before + box) / 2 + GAP, (name_before + name) / 2 + HEAD_GAP);
        c.right[i] = c.centre[i] + box / 2;
        box_before = box;
        name_before = name;
    }
    const float left_labels = std::fmax(BTN_label_width(lng.text[297]), BTN_label_width(lng.text[298]));
    c.boxes = c.right[3] + GAP + left_labels + 12.0f;
    c.halving_right = c.boxes + 12.0f + BTN_label_width("halve over:") + GAP + field_width(4);
    return c;
}

// The x BTN_flt takes for a field of d digits whose box ends at right.
float field_x_ending(float right, int digits) { return right - field_width(digits) + FIELD_LEFT; }

}  // namespace

float custom_item_x(int k)
{
    // Far enough in that the column's widest name ends right of its frame's edge, and never left
    // of the place the layout gives it.
    const int column = k < 13 ? 0 : 1;
    const float name_room = custom_column_left(column) + 3.0f + widest_item_name(column) + 12.0f - 5.0f;
    return std::fmax(column == 0 ? 55.0f : 565.0f, name_room);
}

namespace {

void custom_window(float top)
{
    pln_struct &a = pln[0];
    float right = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, wnd.win_dx / 2 - 14, -1.0f, "", &right, &unused);
    BTN_subwin(top, 13, right, -1.0f, -1.0f, -1.0f, "", &unused, &unused);
    const int tab = intlim(set.limsW_tab, 0, 1);
    char label[500], left[500], right_part[500], help[500], field_label[4][500];
    // The scale fields keep their help; their names stand over the columns.
    for (int i = 0; i < 4; ++i) {
        label0to12h(lng.text[scale_names[i]], left, right_part, help);
        C_to_C("|", field_label[i]);
        app_C(field_label[i], right_part);
        if (help[0]) {
            app_C(field_label[i], "{ ");
            app_C(field_label[i], help);
        }
    }
    bool column_used[2] = {false, false};
    for (int k = 0; k < 26; ++k) {
        const float x0 = custom_item_x(k), y0 = 660.0f - 50.0f * (k % 13);
        int d = 0, n = 0;
        item_format(k, d, n);
        C_to_C(lng.text[467 + k], label);
        app_C(label, lng.text[94]);
        if (tab == 0) {
            pln_check(x0 + 5, y0, a.cus_rnd_use[k], label);
            if (!a.cus_rnd_use[k]) continue;
            column_used[k / 13] = true;
            // Values right-aligned in their columns, as their digits vary.
            const dial_columns c = dial_layout(x0);
            pln_digits(field_x_ending(c.right[0], d), y0, a.cus_rnd_lo_val[k], d, n, 1, field_label[0]);
            pln_digits(field_x_ending(c.right[1], d), y0, a.cus_rnd_hi_val[k], d, n, 1, field_label[1]);
            pln_digits(field_x_ending(c.right[2], 3), y0, a.cus_rnd_lo_ang[k], 3, 0, 1, field_label[2]);
            pln_digits(field_x_ending(c.right[3], 3), y0, a.cus_rnd_hi_ang[k], 3, 0, 1, field_label[3]);
            pln_check(c.boxes, y0 + 15, a.cus_rnd_mirror[k], lng.text[297]);
            pln_check(c.boxes, y0, a.cus_non_lin[k], "|-halve over:");
            pln_check(c.boxes, y0 - 15, a.cus_rnd_label[k], lng.text[298]);
            if (a.cus_non_lin[k])
                pln_digits(field_x_ending(c.halving_right, d), y0, a.cus_doub_val[k], d, n, 1,
                        "{ Many airspeed indicators (on the really fast planes) have the high-end of the airspeed "
                        "indicator at a compressed scale to fit more speed indication into the dial. If you like, do "
                        "that here by indicating above what speed the scale should be halved.");
        } else {
            pln_check(x0 + 5, y0, a.cus_dig_use[k], label);
            if (!a.cus_dig_use[k]) continue;
            pln_digits(x0 + 70, y0, a.cus_dig_offset[k], 6, 3, 1, lng.text[347]);
            pln_digits(x0 + 190, y0, a.cus_dig_scale[k], 6, 3, 1, lng.text[394]);
            pln_whole(x0 + 320, y0, a.cus_dig_dig[k], 1, 1, 6, lng.text[395]);
            // "decimals" stands right of the digits field (it reaches 17 units past its x), not
            // under it: the label ends 12 units left of its own field.
            const float dec_x = std::fmax(x0 + 345.0f, x0 + 320.0f + 17.0f + 4.0f + BTN_label_width(lng.text[396]) + 12.0f);
            pln_whole(dec_x, y0, a.cus_dig_dec[k], 1, 0, 6, lng.text[396]);
        }
    }
    // The scale fields' names over their columns, clear above the first row's arrows.
    for (int column = 0; column < 2 && tab == 0; ++column) {
        if (!column_used[column]) continue;
        const dial_columns c = dial_layout(custom_item_x(13 * column));
        for (int i = 0; i < 4; ++i) {
            label0to12h(lng.text[scale_names[i]], left, right_part, help);
            BTN_util_draw_label(c.centre[i] - BTN_label_width(left) / 2, 690.0f, 1, left);
        }
    }
}

}  // namespace

int custom_item_decimals(int k)
{
    int d = 0, n = 0;
    item_format(k, d, n);
    return n;
}

void panel_windows(int win, float top)
{
    if (win == PLN_WIN_PANEL) panel_window();
    else if (win == PLN_WIN_CUSTOM_INSTRUMENTS) custom_window(top);
}
