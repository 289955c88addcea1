// Sections:
//   language files ..... menu and text files of a language
//   menu building ...... VEZEZU_create_menu, VEZEZU_append_menu, text_is_format
//   clicks ............. the item under the mouse, VEZEZU_handleclick
//   keys ............... key translation, VEZEZU_handlekey
#include "HL_MENUS.H"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "HL_PROGRAM.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "PLAT.H"
#include "IO_PRF.H"

int lang_loaded = 0;



namespace {

const char *const lang_folders[LANG_COUNT] = {"english:", "french:", "german:", "italian:",
                                              "spanish:", "korean:", "portugese:"};
const int LANG_KOREAN = 5;
const int LANG_FRENCH = 1;

// Where the next menu-bar title starts.
float bar_x = 10.0f;
// The item of its parent menu a submenu hangs from (-1 for a menu on the bar or none).
struct parent_items {
    int of[MENU_COUNT];
    parent_items()
    {
        for (int &i : of) i = -1;
    }
} parent_item;

bool in_menu_range(int menu) { return menu >= 0 && menu < MENU_COUNT; }
bool in_item_range(int item) { return item >= 0 && item < MENU_ITEMS; }

void menu_fatal(const char *l1, const char *l2, const char *l3, const char *l4)
{
    VEZEZU_alert(0, l1, l2, l3, l4, ALERT_FATAL);
}

// Whether both the menu file and the text file of a language are there.
bool language_has_files(int lang, const char *file)
{
    if (lang < 0 || lang >= LANG_COUNT) return false;
    return IO_can_read((std::string(men_path) + lang_folders[lang] + file).c_str()) &&
           IO_can_read((std::string(txt_path) + lang_folders[lang] + file).c_str());
}

// One line of the language file being read, numbered for the messages.
struct line_reader {
    char line[600];
    int number = 0;

    // False at the end of the input with nothing read.
    bool next()
    {
        line[0] = 0;
        if (!inf[inf_use].good()) return false;
        str_scan(line, static_cast<int>(sizeof line));
        number++;
        return line[0] != 0 || !inf[inf_use].eof();
    }
};

// A decimal number of 1 to 9 digits; the rest of the line goes to `rest`.
bool split_number(const char *line, int *value, const char **rest, bool allow_minus)
{
    int n = 0;
    const char *p = line;
    bool minus = false;
    if (allow_minus && *p == '-') {
        minus = true;
        p++;
    }
    while (p[n] >= '0' && p[n] <= '9') n++;
    if (n == 0 || n > 9 || (p[n] != 0 && p[n] != ' ' && p[n] != '\t')) return false;
    char digits[10];
    std::memcpy(digits, p, static_cast<std::size_t>(n));
    digits[n] = 0;
    *value = str_to_int(digits);
    if (minus) *value = -*value;
    p += n;
    while (*p == ' ' || *p == '\t') p++;
    *rest = p;
    return true;
}

void bad_line(const char *what, const line_reader &in, const char *path, const char *reason)
{
    char where[500];
    std::snprintf(where, sizeof where, "line %d: %.480s", in.number, in.line);
    menu_fatal(what, where, path, reason);
}

float item_height(const char *name, float h)
{
    return std::strcmp(name, "-") == 0 ? 2.0f : std::strcmp(name, "=") == 0 ? 0.0f : h;
}

// Every item of a menu is laid out again from its title box down; an item whose
// top would fall below 15 starts a new column on the first item's row. A submenu that would
// run off the bottom below its parent's item, yet fits the screen's height under the menu
// bar, rises until it fits in one column.
void layout_menu(int menu, float h, float w)
{
    float W = 0.0f, tall = 0.0f;
    for (int i = 0; i < MENU_ITEMS; i++) {
        if (!mnu.item_name[menu][i][0]) continue;
        W = fltmax2(W, static_cast<float>(std::strlen(mnu.item_name[menu][i])) * w + 35.0f);
        tall += tall == 0.0f ? h : item_height(mnu.item_name[menu][i], h);
    }
    const float bar_bottom = menu_bar_bottom();
    float sub_top = mnu.menuy2[menu];
    if (mnu.menu_prnt[menu] != -1 && sub_top - tall < 15.0f && 15.0f + tall <= bar_bottom) sub_top = 15.0f + tall;
    int prev = -1;
    float first_top = 0.0f;
    float right = -9999.0f;
    for (int i = 0; i < MENU_ITEMS; i++) {
        const char *name = mnu.item_name[menu][i];
        if (!name[0]) continue;
        const float height = item_height(name, h);
        float x1, top;
        if (prev < 0) {
            x1 = mnu.menux1[menu];
            if (mnu.menu_prnt[menu] == -1) {
                top = mnu.menuy1[menu];
                mnu.itemy1[menu][i] = top - h;
            } else if (sub_top != mnu.menuy2[menu]) {
                top = sub_top;
                mnu.itemy1[menu][i] = top - h;
            } else {
                top = mnu.menuy2[menu];
                mnu.itemy1[menu][i] = mnu.menuy1[menu];
            }
            first_top = top;
            mnu.itemy2[menu][i] = top;
        } else {
            x1 = mnu.itemx1[menu][prev];
            top = mnu.itemy1[menu][prev];
            if (top < 15.0f) {
                x1 += W;
                top = first_top;
            }
            mnu.itemy2[menu][i] = top;
            mnu.itemy1[menu][i] = top - height;
        }
        mnu.itemx1[menu][i] = x1;
        mnu.itemx2[menu][i] = x1 + W;
        right = fltmax2(right, x1 + W);
        prev = i;
    }
    if (right > 1024.0f) {
        const float shift = right - 1024.0f;
        for (int i = 0; i < MENU_ITEMS; i++) {
            if (!mnu.item_name[menu][i][0]) continue;
            mnu.itemx1[menu][i] -= shift;
            mnu.itemx2[menu][i] -= shift;
        }
    }
    // A submenu's title box is its parent item's box: it moves with the item, and its own
    // items with it.
    // Only menus created since the last clear can hang from this one.
    const int menus = mnu.menus_written > 0 ? std::min(mnu.menus_written - 1, int(MENU_COUNT)) : int(MENU_COUNT);
    for (int sub = 0; sub < menus; sub++) {
        if (sub == menu || mnu.menu_prnt[sub] != menu || parent_item.of[sub] < 0) continue;
        const int pi = parent_item.of[sub];
        if (mnu.menux1[sub] == mnu.itemx1[menu][pi] && mnu.menuy1[sub] == mnu.itemy1[menu][pi] &&
            mnu.menux2[sub] == mnu.itemx2[menu][pi] && mnu.menuy2[sub] == mnu.itemy2[menu][pi])
            continue;
        mnu.menux1[sub] = mnu.itemx1[menu][pi];
        mnu.menuy1[sub] = mnu.itemy1[menu][pi];
        mnu.menux2[sub] = mnu.itemx2[menu][pi];
        mnu.menuy2[sub] = mnu.itemy2[menu][pi];
        int first = 0;
        while (first < MENU_ITEMS && !mnu.item_name[sub][first][0]) first++;
        if (first == MENU_ITEMS) continue;
        const bool korean = mnu.is_korean[sub][first] != 0;
        layout_menu(sub, korean ? 13.0f : 12.0f, korean ? 13.0f : 7.0f);
    }
}

void clear_menu(int m)
{
    parent_item.of[m] = -1;
    mnu.menu_name[m][0] = 0;
    mnu.menu_prnt[m] = -1;
    mnu.menux1[m] = mnu.menuy1[m] = mnu.menux2[m] = mnu.menuy2[m] = -9999.0f;
    // Zeros are written only over what is not zero: at a process's first start the names
    // and codes (10 MB of the record) are untouched pages, and a read costs none of the
    // first write's fresh page.
    for (int i = 0; i < MENU_ITEMS; i++) {
        if (mnu.item_name[m][i][0]) mnu.item_name[m][i][0] = 0;
        if (mnu.item_code[m][i]) mnu.item_code[m][i] = 0;
        if (mnu.is_korean[m][i]) mnu.is_korean[m][i] = 0;
        mnu.itemx1[m][i] = mnu.itemy1[m][i] = mnu.itemx2[m][i] = mnu.itemy2[m][i] = -9999.0f;
    }
}

// Restores the input slot of the caller when a load ends, also through an alert.
struct input_slot {
    int saved;
    input_slot() : saved(inf_use) { inf_use = 0; }
    ~input_slot()
    {
        inf[0].close();
        inf_use = saved;
    }
};

void read_menu_file(const char *file)
{
    char path[500];
    C_plus_C(men_path, lang_folder(lang_loaded), path);
    app_C(path, file);
    input_slot slot;
    if (!inf_open(path, 0, 1, 1)) {
        menu_fatal("Cannot open file!", path, "Trash this copy and re-install Vantrel.", "");
        return;
    }
    const bool korean = lang_loaded == LANG_KOREAN;
    line_reader in;
    in.number = 2;  // the typed header
    const char *const cut_short = "The file ends before the blank line that ends it.";
    if (!in.next()) {  // the line after the header is skipped
        bad_line("Bad menu line!", in, path, cut_short);
        return;
    }
    for (int m = 0;; m++) {
        // A blank line where a menu is expected ends the file; a file that stops before
        // it was cut short.
        if (!in.next()) {
            bad_line("Bad menu line!", in, path, cut_short);
            return;
        }
        if (!in.line[0]) break;
        int parent;
        const char *title;
        if (!split_number(in.line, &parent, &title, false))
            bad_line("Bad menu line!", in, path, "A menu starts with its parent number and its title.");
        if (m >= MENU_POPUP)
            bad_line("Too many menus!", in, path, "Menus 0 to 1018 can be defined in a menu file.");
        if (parent != 0) {
            const int pm = parent / MENU_ITEMS, pi = parent % MENU_ITEMS;
            if (pm >= m || !mnu.item_name[pm][pi][0])
                bad_line("Bad parent for a menu!", in, path,
                         "The parent must be an item of a menu defined earlier: menu x 200 + item.");
        }
        char name[500];
        C_to_C(title, name);
        if (korean) char_string_to_int_string(name);
        if (std::strlen(name) >= MENU_TEXT_SIZE)
            bad_line("menu name too long in VEZEZU_create_menu!", in, path, "Titles hold at most 39 bytes.");
        VEZEZU_create_menu(m, parent, name);
        for (int i = 0;; i++) {
            if (!in.next()) {
                bad_line("Bad menu line!", in, path, cut_short);
                return;
            }
            if (!in.line[0]) break;
            int code;
            const char *text;
            if (!split_number(in.line, &code, &text, false))
                bad_line("Bad menu item line!", in, path, "An item is its command code and its text.");
            if (i >= MENU_ITEMS)
                bad_line("Item index out of range in append_menu!", in, path, "A menu holds at most 200 items.");
            C_to_C(text, name);
            if (korean) char_string_to_int_string(name);
            if (std::strlen(name) >= MENU_TEXT_SIZE)
                bad_line("Menu name too long in append_menu!", in, path, "Item texts hold at most 39 bytes.");
            VEZEZU_append_menu(m, i, code, name, 0);
        }
    }
}

void read_text_file(const char *file)
{
    for (int i = 0; i < TEXT_COUNT; i++) lng.text[i][0] = 0;
    char path[500];
    C_plus_C(txt_path, lang_folder(lang_loaded), path);
    app_C(path, file);
    {
        input_slot slot;
        if (!inf_open(path, 0, 1, 1)) {
            menu_fatal("Could not open text file!", path, "", "");
            return;
        }
        const bool korean = lang_loaded == LANG_KOREAN;
        line_reader in;
        in.number = 2;
        for (;;) {
            // A negative index ends the file; a file that stops before it was cut short.
            if (!in.next()) {
                bad_line("Bad text line!", in, path, "The file ends before the negative index that ends it.");
                return;
            }
            if (!in.line[0]) continue;  // blank lines between the pairs
            int index;
            const char *text;
            if (!split_number(in.line, &index, &text, true))
                bad_line("Bad text line!", in, path, "A text line starts with its index, then the text.");
            if (index < 0) break;
            char where[32];
            std::snprintf(where, sizeof where, "line %d", in.number);
            if (index >= TEXT_COUNT) {
                menu_fatal("Too many text strings!", where, "", path);
                return;
            }
            if (lng.text[index][0]) {
                char l1[500];
                std::snprintf(l1, sizeof l1,
                              "Duplicate string readin! I already have the following loaded into index %d, which is:",
                              index);
                menu_fatal(l1, lng.text[index], path, where);
                return;
            }
            char t[500];
            C_to_C(text, t);
            if (!t[0] || std::strcmp(t, "-") == 0 || std::strcmp(t, " ") == 0) {
                menu_fatal("Empty string!", path, where, "");
                return;
            }
            if (korean) char_string_to_int_string(t);
            C_to_C(t, lng.text[index]);
        }
    }
}

}  // namespace

const char *lang_folder(int lang) { return lang_folders[(lang >= 0 && lang < LANG_COUNT) ? lang : 0]; }

const char *program_language_file()
{
    switch (app_id) {
    case APP_HULLWRIGHT: return "Hullwright.txt";
    case APP_TERRASHAPER: return "Terrashaper.txt";
    case APP_WINGSMITH: return "Wingsmith.txt";
    case APP_SKYTELLER: return "Skyteller.txt";
    default: return "Vantrel.txt";
    }
}

void VEZEZU_setupforlang(int reload)
{
    if (program_hooks.setupforlang) program_hooks.setupforlang(reload);
    const char *file = program_language_file();
    lang_loaded = language_has_files(lng.lang, file) ? lng.lang : 0;
    if (lang_loaded == LANG_KOREAN && ogl_ready) {  // the glyphs need the OpenGL context
        char glyphs[500];
        C_plus_C(men_path, "Korean:korean_text.bmp", glyphs);
        int w = 0, h = 0;
        OGL_texbmp(-100, TEX_TWO_BYTE_FONT, -106, glyphs, &w, &h);
    }
    VEZEZU_read_menus(file);
    VEZEZU_read_texts(file);
}

void VEZEZU_read_texts(const char *file) { read_text_file(file); }

void VEZEZU_read_menus(const char *file)
{
    // Only the menus written since the last clear: the others are clear already.
    const int written = mnu.menus_written > 0 ? mnu.menus_written - 1 : MENU_COUNT;
    for (int m = 0; m < written && m < MENU_COUNT; m++) clear_menu(m);
    mnu.menus_written = 1;
    if (prg.menu_up >= 0 && prg.menu_up != MENU_POPUP) prg.menu_up = -1;
    read_menu_file(file);
}

void VEZEZU_create_menu(int menu, int parent, const char *title)
{
    if (!in_menu_range(menu)) {
        menu_fatal("Menu index out of range in create_menu!", "", "", title ? title : "");
        return;
    }
    if (!title) title = "";
    if (std::strlen(title) >= MENU_TEXT_SIZE) {
        menu_fatal("menu name too long in VEZEZU_create_menu!", "", "", title);
        return;
    }
    if (parent < 0 || parent / MENU_ITEMS >= MENU_COUNT) {
        menu_fatal("Parent index out of range in create_menu!", "", "", title);
        return;
    }
    VEZEZU_menu_written(menu);
    C_to_C(title, mnu.menu_name[menu]);
    if (parent == 0) {
        if (menu == 0) bar_x = 10.0f;
        mnu.menu_prnt[menu] = -1;
        parent_item.of[menu] = -1;
        mnu.menux1[menu] = bar_x;
        mnu.menux2[menu] = bar_x + str_dx(title) + 20.0f;
        mnu.menuy1[menu] = menu_bar_bottom();
        mnu.menuy2[menu] = layout_window_top();
        bar_x = mnu.menux2[menu];
    } else {
        const int pm = parent / MENU_ITEMS, pi = parent % MENU_ITEMS;
        mnu.menu_prnt[menu] = pm;
        parent_item.of[menu] = pi;
        mnu.menux1[menu] = mnu.itemx1[pm][pi];
        mnu.menuy1[menu] = mnu.itemy1[pm][pi];
        mnu.menux2[menu] = mnu.itemx2[pm][pi];
        mnu.menuy2[menu] = mnu.itemy2[pm][pi];
    }
}

void VEZEZU_clear_menu_names(int menu, int item)
{
    if (!in_menu_range(menu)) return;
    if (item >= 0) {
        if (in_item_range(item)) mnu.item_name[menu][item][0] = 0;
        return;
    }
    mnu.menu_name[menu][0] = 0;
    mnu.menu_prnt[menu] = -1;
    mnu.menux1[menu] = mnu.menuy1[menu] = mnu.menux2[menu] = mnu.menuy2[menu] = -9999.0f;
    for (auto &name : mnu.item_name[menu]) name[0] = 0;
}

void VEZEZU_append_menu(int menu, int item, int code, const char *text, int not_korean)
{
    if (!text) text = "";
    if (!in_menu_range(menu)) {
        menu_fatal("Menu index out of range in append_menu!", "", "", text);
        return;
    }
    if (!in_item_range(item)) {
        menu_fatal("Item index out of range in append_menu!", "", "", text);
        return;
    }
    if (std::strlen(text) >= MENU_TEXT_SIZE) {
        menu_fatal("Menu name too long in append_menu!", "", "", text);
        return;
    }
    VEZEZU_menu_written(menu);
    C_to_C(text, mnu.item_name[menu][item]);
    mnu.item_code[menu][item] = code;
    const int korean = lang_loaded == LANG_KOREAN && not_korean == 0;
    mnu.is_korean[menu][item] = korean;
    layout_menu(menu, korean ? 13.0f : 12.0f, korean ? 13.0f : 7.0f);
}

namespace {

// One printf conversion at p (just after its '%'): its kind ('d' an int, 'f' a double, '%'
// a plain percent sign, 0 anything else), its precision (-1 none) and where it ends.
struct conversion {
    char kind;
    int precision;
    const char *end;
};
conversion conversion_at(const char *p)
{
    if (*p == '%') return {'%', -1, p + 1};
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    int precision = -1;
    if (*p == '.') {
        precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p) precision = intmin2(precision * 10 + (*p - '0'), 99);
    }
    char kind = 0;
    if (*p == 'd' || *p == 'i') kind = 'd';
    else if (*p == 'f' || *p == 'e' || *p == 'g' || *p == 'F' || *p == 'E' || *p == 'G') kind = 'f';
    else return {0, precision, p};  // '*' widths, length modifiers, strings and the rest
    return {kind, precision, p + 1};
}

}  // namespace

bool text_is_format(const char *text, const char *kinds)
{
    if (!text || !kinds) return false;
    const char *want = kinds;
    for (const char *p = text; *p; ++p) {
        if (*p != '%') continue;
        const conversion c = conversion_at(p + 1);
        if (c.kind == 0 || (c.kind != '%' && *want != c.kind)) return false;
        if (c.kind != '%') ++want;
        p = c.end - 1;
    }
    return *want == 0;
}

void text_with_numbers(const char *text, const double *values, int count, char *out, int size)
{
    if (!out || size <= 0) return;
    int n = 0;
    auto put = [&](const char *s) {
        for (; *s && n < size - 1; ++s) out[n++] = *s;
    };
    int used = 0;
    for (const char *p = text ? text : ""; *p;) {
        if (*p != '%') {
            const char one[2] = {*p++, 0};
            put(one);
            continue;
        }
        const conversion c = conversion_at(p + 1);
        if (c.kind == '%') {
            put("%");
        } else if (c.kind != 0 && used < count) {
            // Our own format, so nothing of the text decides what is read.
            char number[64];
            const double v = values[used++];
            const double shown = std::isfinite(v) && std::fabs(v) < 1e15 ? v : 0.0;
            if (c.kind == 'd') std::snprintf(number, sizeof number, "%.0f", shown);
            else std::snprintf(number, sizeof number, "%.*f", c.precision < 0 ? 6 : intmin2(c.precision, 20), shown);
            put(number);
        }
        p = c.end;
        if (c.kind == 0 && *p) ++p;  // an unknown conversion is left out, its character too
    }
    out[n] = 0;
}

float menu_bar_bottom() { return layout_window_top() - 18.0f; }

float menu_bar_centre_y() { return menu_bar_bottom() + 9.0f; }

void VEZEZU_menu_bar_follow()
{
    for (int m = 0; m < MENU_POPUP; m++) {
        if (mnu.menu_prnt[m] != -1 || !mnu.menu_name[m][0]) continue;
        mnu.menuy1[m] = menu_bar_bottom();
        mnu.menuy2[m] = layout_window_top();
        int first = 0;
        while (first < MENU_ITEMS && !mnu.item_name[m][first][0]) first++;
        if (first == MENU_ITEMS) continue;
        const bool korean = mnu.is_korean[m][first] != 0;
        layout_menu(m, korean ? 13.0f : 12.0f, korean ? 13.0f : 7.0f);
    }
}

float menu_bar_lower_edge() { return BTN_frame1_bottom(0, menu_bar_centre_y()); }

bool menu_item_choosable(int menu, int item)
{
    if (!in_menu_range(menu) || !in_item_range(item)) return false;
    const char *name = mnu.item_name[menu][item];
    if (!name[0] || std::strcmp(name, "-") == 0 || std::strcmp(name, "=") == 0) return false;
    if (menu != MENU_POPUP && program_hooks.menu_item_enabled && !program_hooks.menu_item_enabled(menu, item))
        return false;
    return true;
}

int VEZEZU_menu_item_at(int menu, float x, float y)
{
    if (!in_menu_range(menu)) return -1;
    int found = -1;
    for (int i = 0; i < MENU_ITEMS; i++) {
        if (!menu_item_choosable(menu, i)) continue;
        if (fltbox(x, y, mnu.itemx1[menu][i], mnu.itemy1[menu][i], mnu.itemx2[menu][i], mnu.itemy2[menu][i] - 1.0f))
            found = i;
    }
    return found;
}

void VEZEZU_handleclick(int force_close)
{
    const int win = wnd.top_win;
    if (win != WIN_MAIN && win != WIN_START && !is_platform_window(win)) {
        const bool in_close_box =
            fltrange(inp.my, wnd.win_dy - 20.0f, wnd.win_dy) &&
            (fltrange(inp.mx, 0.0f, 25.0f) || fltrange(inp.mx, wnd.win_dx - 25.0f, wnd.win_dx));
        if (in_close_box || force_close) {
            BTN_zap_boxes(1);
            OGL_sbuf();
            VEZEZU_startwind(WIN_MAIN, "VEZEZU_handleclick, close the window");
            return;
        }
    }
    if (win == WIN_MAIN || win == WIN_START) {
        for (int m = 0; m < MENU_POPUP; m++) {
            const bool on_bar = mnu.menu_prnt[m] == -1 && mnu.menu_name[m][0];
            const bool hangs_from_open = prg.menu_up >= 0 && mnu.menu_prnt[m] == prg.menu_up;
            if (!on_bar && !hangs_from_open) continue;
            if (!fltbox(inp.mx, inp.my, mnu.menux1[m], mnu.menuy1[m], mnu.menux2[m], mnu.menuy2[m])) continue;
            prg.menu_up = prg.menu_up == m ? -1 : m;
            return;
        }
    }
    if (prg.menu_up >= 0) {
        const int menu = prg.menu_up;
        const int item = VEZEZU_menu_item_at(menu, inp.mx, inp.my);
        if (item >= 0) {
            prg.menu_up = -1;
            inp.mouse_clicked = 0;
            inp.now_dragging = 0;
            if (menu == MENU_POPUP) {
                popup_menu_select = item;
                select_popup_code = active_popup_code;
                active_popup_code = 0;
            } else {
                const int code = mnu.item_code[menu][item];
                if ((!program_hooks.menu_code || program_hooks.menu_code(code)) && program_hooks.APPLICATION_handlemenu)
                    program_hooks.APPLICATION_handlemenu(code);
            }
            return;
        }
        prg.menu_up = -1;
    }
    if ((win == WIN_MAIN || win == WIN_START) && !force_close && program_hooks.main_screen_click)
        program_hooks.main_screen_click();
}

// ---------------------------------------------------------------- keys

key_press key_translate(unsigned vk, bool shift, bool ctrl, int lang)
{
    key_press k{KEY_NONE, 0, KIND_CHAR};
    bool special = false;  // Tab, arrows and the keypad keys of the table
    switch (vk) {
    case 9: k.code = KEY_TAB; special = true; break;
    case 37: k.code = shift ? KEY_SHIFT_LEFT : KEY_LEFT; special = true; break;
    case 38: k.code = shift ? KEY_SHIFT_UP : KEY_UP; special = true; break;
    case 39: k.code = shift ? KEY_SHIFT_RIGHT : KEY_RIGHT; special = true; break;
    case 40: k.code = shift ? KEY_SHIFT_DOWN : KEY_DOWN; special = true; break;
    case 97: k.code = KEY_PAD1; special = true; break;
    case 98: k.code = KEY_PAD2; special = true; break;
    case 99: k.code = KEY_PAD3; special = true; break;
    case 100: k.code = KEY_PAD4; special = true; break;
    case 101: k.code = KEY_PAD5; special = true; break;
    case 102: k.code = KEY_PAD6; special = true; break;
    case 104: k.code = KEY_PAD8; special = true; break;
    case 112: k.code = KEY_F1; break;
    case 113: k.code = KEY_F2; break;
    case 114: k.code = KEY_F3; break;
    case 115: k.code = KEY_F4; break;
    case 116: k.code = KEY_F5; break;
    case 117: k.code = KEY_F6; break;
    case 118: k.code = KEY_F7; break;
    case 119: k.code = KEY_F8; break;
    case 120: k.code = KEY_F9; break;
    case 122: k.code = KEY_F11; break;
    case 123: k.code = KEY_F12; break;
    case 45: k.code = KEY_INSERT; break;
    case 46:
    case 8: k.code = KEY_DELETE; break;
    case 16: k.code = KEY_SHIFT; break;
    case 13: k.code = KEY_RETURN; break;
    default: break;
    }
    char c = static_cast<char>(vk & 0xFF);
    switch (vk) {
    case 189: c = '_'; break;
    case 187: c = '+'; break;
    case 219: c = '{'; break;
    case 221: c = '}'; break;
    case 186: c = ':'; break;
    case 188: c = '<'; break;
    case 190: c = '>'; break;
    case 191: c = '?'; break;
    case 192: c = '`'; break;
    case 220: c = '\\'; break;
    case 222: c = shift ? '"' : '\''; break;  // the quote key
    case 46: c = 127; break;  // Delete is no full stop
    default: break;
    }
    if (vk == 54 && lang == LANG_FRENCH) c = '_';
    if (vk >= 96 && vk <= 105) c = static_cast<char>('0' + (vk - 96));  // keypad keys type their digit
    // F-keys, Insert, Pause, Caps Lock, Print Screen, the system keys and the locks carry no
    // character (their codes are those of "p", "-", "," ...). Page Up, Page Down, End and Home
    // keep theirs, "!", '"', "#" and "$", for the commands those press, but type nothing.
    const bool function_family = (vk >= 112 && vk <= 123) || vk == 45 || vk == 19 || vk == 20 || vk == 44 ||
                                 (vk >= 91 && vk <= 93) || vk == 144 || vk == 145;
    if (function_family) c = 0;
    k.in_text = !(vk >= 33 && vk <= 36);
    if (!shift) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        switch (c) {
        case '_': c = '-'; break;
        case '+': c = '='; break;
        case '{': c = '['; break;
        case '}': c = ']'; break;
        case ':': c = ';'; break;
        case '<': c = ','; break;
        case '>': c = '.'; break;
        case '?': c = '/'; break;
        case '~': c = '`'; break;
        case '|': c = '\\'; break;
        default: break;
        }
    } else if (!(vk >= 96 && vk <= 105)) {
        static const char shifted_digits[] = ")!@#$%^&*(";
        if (c >= '0' && c <= '9') c = shifted_digits[c - '0'];
        else if (c == '`') c = '~';
        else if (c == '\\') c = '|';
    }
    // The keypad's operators type theirs, Shift or not.
    static const char keypad_ops[6] = {'*', '+', 0, '-', '.', '/'};
    if (vk >= 106 && vk <= 111) c = keypad_ops[vk - 106];
    k.character = c;
    k.kind = special ? KIND_SPECIAL : ctrl ? KIND_CTRL : KIND_CHAR;
    return k;
}

void VEZEZU_handlekey(unsigned virtual_key)
{
    VEZEZU_handlekey_mods(virtual_key, PLAT_key_is_down(16) != 0, PLAT_key_is_down(17) != 0);
}

namespace {

// Plus, equals, minus and underscore end the typing in a text field instead of going into it.
bool ends_text_entry(char c) { return c == '+' || c == '=' || c == '-' || c == '_'; }

// A text field is being typed into: a widget's, or the name in the file window that saves.
bool text_field_typed() { return mnu.entry_field >= 0 || wnd.top_win == WIN_FILE_SAVE; }

// Left, Right, Home and End move the cursor of a text field being typed into: true when the
// key did so.
bool moved_text_cursor(unsigned virtual_key)
{
    switch (virtual_key) {
    case PLAT_VK_LEFT: BTN_text_move(TEXT_LEFT); return true;
    case PLAT_VK_RIGHT: BTN_text_move(TEXT_RIGHT); return true;
    case PLAT_VK_HOME: BTN_text_move(TEXT_HOME); return true;
    case PLAT_VK_END: BTN_text_move(TEXT_END); return true;
    default: return false;
    }
}

}  // namespace

void VEZEZU_handlekey_mods(unsigned virtual_key, bool shift, bool ctrl, bool types)
{
    const key_press k = key_translate(virtual_key, shift, ctrl, lng.lang);
    if (program_hooks.function_key) {
        static const int f_codes[12] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6,
                                        KEY_F7, KEY_F8, KEY_F9, KEY_INSERT, KEY_F11, KEY_F12};
        for (int i = 0; i < 12; i++) {
            if (k.code == f_codes[i]) {
                program_hooks.function_key(50 + i + (shift ? 12 : 0));
                return;
            }
        }
    }
    const bool arrow = k.code == KEY_LEFT || k.code == KEY_UP || k.code == KEY_RIGHT || k.code == KEY_DOWN ||
                       k.code == KEY_SHIFT_LEFT || k.code == KEY_SHIFT_UP || k.code == KEY_SHIFT_RIGHT ||
                       k.code == KEY_SHIFT_DOWN;
    if (!ctrl && text_field_typed() && moved_text_cursor(virtual_key)) return;
    // Up and Down move the file window's choice, and are not the program's then.
    const bool file_window = wnd.top_win == WIN_FILE_OPEN || wnd.top_win == WIN_FILE_SAVE;
    if (!ctrl && file_window && (virtual_key == PLAT_VK_UP || virtual_key == PLAT_VK_DOWN)) {
        list_step += virtual_key == PLAT_VK_UP ? -1 : 1;
        return;
    }
    const bool field_key = ends_text_entry(k.character) || k.code == KEY_TAB || arrow;
    if (k.code == KEY_RETURN) return_hit = 1;
    if (virtual_key == PLAT_VK_ESCAPE) escape_hit = 1;
    if (field_key) mnu.entry_field = -1;
    inp.key_pressed = k.character;
    // A key without a character (a function key no program takes) means nothing to the program.
    const bool has_meaning = k.kind == KIND_SPECIAL || k.character != 0;
    // A Ctrl key is a command (Ctrl+Q quits), also while a text field is typed into; the Ctrl
    // and Shift keys themselves command nothing.
    const bool modifier = virtual_key == PLAT_VK_CONTROL || virtual_key == PLAT_VK_SHIFT;
    const bool command = k.kind == KIND_CTRL && !modifier;
    if (wnd.top_win != WIN_FILE_SAVE && (mnu.entry_field < 0 || command) && has_meaning &&
        program_hooks.APPLICATION_handlekey)
        program_hooks.APPLICATION_handlekey(k.kind, k.kind == KIND_SPECIAL ? k.code : k.character);
    if (field_key || command) return;
    // The text is edited at its cursor; a letter goes whole (an accented one is several bytes).
    if (k.code == KEY_RETURN || k.code == KEY_SHIFT) {
        // these change nothing in the text
    } else if (virtual_key == PLAT_VK_DELETE) {
        BTN_text_erase(1);
    } else if (k.code == KEY_DELETE || k.code == KEY_INSERT) {
        BTN_text_erase(0);
    } else if (types && k.in_text && k.character >= ' ' && k.character <= '~') {
        // Only what can be shown goes into the text: control keys type nothing.
        const char typed[2] = {k.character, 0};
        BTN_text_insert(typed);
    }
    // Return closes the program window once the program has seen it; a Return typed into a
    // text field is the field's answer (a list searches on it) and leaves the window open.
    if (return_hit && mnu.entry_field < 0) VEZEZU_handleclick(1);
}

void VEZEZU_handlechar(unsigned code_point)
{
    // Control characters type nothing, nor do the keys that end typing (their keys did that).
    if (code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0) || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF))
        return;
    if (code_point < 0x80 && ends_text_entry(static_cast<char>(code_point))) return;
    char utf8[5] = {};
    if (code_point < 0x80) {
        utf8[0] = static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | (code_point >> 6));
        utf8[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        utf8[0] = static_cast<char>(0xE0 | (code_point >> 12));
        utf8[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        utf8[0] = static_cast<char>(0xF0 | (code_point >> 18));
        utf8[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        utf8[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    }
    BTN_text_insert(utf8);
}
