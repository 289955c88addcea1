#include "HL_OPENSAVE.H"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "HL_BTN.H"
#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

namespace fs = std::filesystem;

char g_path[OPENSAVE_MAX_ITEMS][500];
// The folder buttons of the widgets open this browser.
[[maybe_unused]] const bool browser_installed = (btn_file_browser = VEZEZU_opensave, true);
int level;
int opensave_truncated;

namespace {

bool is_sep(char c) { return c == '/' || c == ':'; }

// The entry's own name, from its full path (the shown name may be shortened).
std::string entry_name(int item)
{
    std::string p = g_path[item];
    if (!p.empty() && is_sep(p.back())) p.pop_back();
    const std::size_t cut = p.find_last_of("/:");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

// The type of a file by its extension, any case; 0 for none of the table's.
int type_of_extension(const std::string &name)
{
    if (name.size() < 4) return 0;
    char ext[5];
    for (int i = 0; i < 4; ++i) {
        ext[i] = name[name.size() - 4 + i];
        xchr_to_upper(&ext[i]);
    }
    ext[4] = 0;
    if (std::strcmp(ext, ".PNG") == 0) return 16;
    for (int t = 2; t <= 17; ++t)
        if (std::strcmp(ext, ftype_ext(t)) == 0) return t;
    return 0;
}

// Whether an entry of the type is listed for a browser of files of type ftype.
bool listed(const std::string &name, int type, int ftype)
{
    if (name.empty() || name[0] == '.') return false;
    return type == 1 || type == ftype || (ftype == 18 && type == 16);
}

// The name as its slot shows it: bytes that are no UTF-8 escaped, cut between characters with
// "..." when too long.
void shown_name(const std::string &on_disk, char (&out)[OPENSAVE_NAME_CHARS])
{
    const std::string name = IO_shown_name(on_disk.c_str());
    if (name.size() < sizeof out) {
        std::memcpy(out, name.c_str(), name.size() + 1);
        return;
    }
    std::size_t keep = sizeof out - 4;
    while (keep > 1 && (name[keep - 1] == ' ' || (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)) --keep;
    std::memcpy(out, name.data(), keep);
    std::memcpy(out + keep, "...", 4);
}

std::string with_slashes(const char *path)
{
    char p[500];
    C_to_C(path, p);
    set_dir_chars(p);
    return p;
}

// One item of the folder pop-up: its text and the folder it leads to.
struct folder_item {
    std::string text, folder;
};

// Pop-up texts are separated by '-' and may not hold '|': a name's own dash and bar go in as
// the hyphen and divides sign, which the fonts draw with the dash's and the bar's glyphs, so
// the name shows as it is on disk. The text is cut, between characters, to the bytes a menu
// item holds.
std::string popup_text(const std::string &on_disk)
{
    const std::string name = IO_shown_name(on_disk.c_str());
    std::string s;
    const unsigned char *p = (const unsigned char *)name.c_str();
    for (unsigned long i = 0; p[i];) {
        const unsigned long at = i;
        font_table::next_text_char(p, i);
        const char *bytes = name[at] == '-' ? font_table::hyphen_utf8 : name[at] == '|' ? font_table::divides_utf8 : nullptr;
        const std::size_t n = bytes ? std::strlen(bytes) : i - at;
        if (s.size() + n > sizeof mnu.item_name[0][0] - 1) break;
        if (bytes) s += bytes;
        else s.append(name, at, n);
    }
    return s;
}

// The pop-up: the installation folder, the folders from it down to the one shown, then the
// sub-folders of the listing, as many as the pop-up holds (50 items, 499 characters).
// *current receives the item of the folder shown.
std::vector<folder_item> folder_items(int count, int *current)
{
    const std::string app = with_slashes(app_path), wrk = wrk_path;
    std::vector<folder_item> levels;
    if (wrk.size() > app.size() && wrk.compare(0, app.size(), app) == 0) {
        std::string folder = app;
        std::size_t start = app.size();
        while (start < wrk.size()) {
            std::size_t end = wrk.find_first_of("/:", start);
            if (end == std::string::npos) end = wrk.size();
            if (end > start) {
                folder = wrk.substr(0, end + 1);
                levels.push_back({popup_text(wrk.substr(start, end - start)), folder});
            }
            start = end + 1;
        }
    } else if (wrk != app) {
        std::string p = wrk;
        if (!p.empty() && is_sep(p.back())) p.pop_back();
        const std::size_t cut = p.find_last_of("/:");
        levels.push_back({popup_text(cut == std::string::npos ? p : p.substr(cut + 1)), wrk});
    }

    auto length = [](const std::vector<folder_item> &items) {
        std::size_t n = 0;
        for (const auto &i : items) n += i.text.size() + 1;
        return n ? n - 1 : 0;
    };
    std::vector<folder_item> items;
    // A deep folder keeps the levels nearest to it.
    for (;;) {
        items.clear();
        items.push_back({"Kestovar folder", app});
        items.insert(items.end(), levels.begin(), levels.end());
        if ((items.size() <= 50 && length(items) <= 499) || levels.size() <= 1) break;
        levels.erase(levels.begin());
    }
    *current = (int)items.size() - 1;
    std::size_t total = length(items);
    for (int i = 0; i < count && items.size() < 50; ++i) {
        if (g_file_type[i] != 1) continue;
        folder_item sub{popup_text(entry_name(i)), g_path[i]};
        if (total + 1 + sub.text.size() > 499) continue;
        total += 1 + sub.text.size();
        items.push_back(sub);
    }
    return items;
}

// A line of the browser's own under the name field.
void note(const char *text) { OGL_string(45, 90.0f, 28.0f, text, 240.0f, 'g'); }

// The name being typed at (x, y) in a field `width` wide: a name longer than the field shows the
// part around the cursor, which stays in the field.
void name_field(float x, float y, float width, float alpha)
{
    const auto *t = reinterpret_cast<const unsigned char *>(g_cs_input);
    const std::string text = g_cs_input;
    const unsigned long cursor = static_cast<unsigned long>(BTN_text_cursor());
    unsigned long from = 0;
    while (from < cursor && str_dx(text.substr(from, cursor - from).c_str()) > width) font_table::next_text_char(t, from);
    unsigned long to = from;
    for (unsigned long next = to; t[to]; to = next) {
        font_table::next_text_char(t, next);
        if (str_dx(text.substr(from, next - from).c_str()) > width) break;
    }
    OGL_string(46, x, y, text.substr(from, to - from).c_str(), 9999.0f, 'j');
    BTN_util_draw_cursor(x - str_dx(text.substr(0, from).c_str()), y, g_cs_input, alpha);
}

// A name of a file in the folder shown is saved over only when the user says so.
bool replace_asked(const char *typed)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(IO_disk_path((std::string(wrk_path) + typed).c_str()), ec)))
        return true;
    return VEZEZU_ask("", typed, " already exists. Do you want to replace it?", "Replace", "Cancel") == 1;
}

}  // namespace

void opensave_start_folder(int ftype, char *folder)
{
    const char *base = wrk_path;
    char custom[500];
    // Airfoils start in their folder until the user has browsed elsewhere; weapons in theirs
    // unless the browser is in it already.
    switch (ftype) {
    case 2:
        if (!wrk_path[0] || std::strcmp(wrk_path, app_path) == 0) base = afl_path;
        break;
    case 3:
        if (std::strncmp(wrk_path, wpn_path, std::strlen(wpn_path)) != 0) base = wpn_path;
        break;
    case 4: base = acf_path; break;
    case 6: base = sit_path; break;
    case 7: base = mov_path; break;
    case 8: base = log_path; break;
    case 9: base = fms_path; break;
    case 10: base = gam_path; break;
    case 11: base = tra_path; break;
    case 12: base = car_path; break;
    case 13: base = spa_path; break;
    case 14: base = reg_path; break;
    case 5:
        C_plus_C(pth.custom_scene_path, "custom objects:", custom);
        base = custom;
        break;
    case 18:
        C_plus_C(pth.custom_scene_path, "custom terrain textures:", custom);
        base = custom;
        break;
    default: break;
    }
    C_to_C(base, folder, 500);
}

int opensave_takeit(int item, int ftype)
{
    if (item < 0 || item >= OPENSAVE_MAX_ITEMS) return 0;
    const std::string name = entry_name(item);
    // A folder stays a folder whatever its name ends with.
    if (g_file_type[item] != 1) g_file_type[item] = type_of_extension(name);
    return listed(name, g_file_type[item], ftype) ? 1 : 0;
}

int opensave_getitems(int ftype)
{
    opensave_truncated = 0;
    const std::size_t n = std::strlen(wrk_path);
    if (n == 0 || !is_sep(wrk_path[n - 1])) {
        VEZEZU_alert(wnd.top_win, "Working path does not appear to be a directory!",
                     "This is not consistent with my labelling practices!",
                     "I need to end all paths with the directory indicator!",
                     "See the instrument-check in Hullwright for example.", ALERT_FATAL);
        return 0;
    }
    struct found {
        std::string name;
        bool dir;
    };
    std::vector<found> entries;
    std::error_code ec;
    fs::directory_iterator it(with_slashes(wrk_path), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code dir_ec;
        entries.push_back({it->path().filename().string(), it->is_directory(dir_ec)});
    }
    // Sorted before the table is filled, so a folder too big for it shows its first entries.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const found &a, const found &b) { return name_order(a.name.c_str(), b.name.c_str()) < 0; });

    int count = 0;
    const char sep = wrk_path[n - 1];
    for (const found &e : entries) {
        // Every entry is opened by its full path; one whose path does not fit is not listed.
        if (n + e.name.size() + (e.dir ? 1 : 0) > 499) continue;
        if (count == OPENSAVE_MAX_ITEMS) {
            // The table is full: is there more to show?
            if (listed(e.name, e.dir ? 1 : type_of_extension(e.name), ftype)) {
                opensave_truncated = 1;
                break;
            }
            continue;
        }
        std::string path = std::string(wrk_path) + e.name;
        if (e.dir) path += sep;
        std::memcpy(g_path[count], path.c_str(), path.size() + 1);
        shown_name(e.name, g_file[count]);
        g_file_type[count] = e.dir ? 1 : 0;
        if (opensave_takeit(count, ftype)) ++count;
    }
    return count;
}

int opensave_small_extension(char *name, int ftype)
{
    const char *ext = ftype_ext(ftype);
    const std::size_t n = std::strlen(name), e = std::strlen(ext);
    if (!e || n <= e) return 0;
    for (std::size_t k = 0; k < e; ++k)
        if (std::toupper(static_cast<unsigned char>(name[n - e + k])) != static_cast<unsigned char>(ext[k])) return 0;
    for (std::size_t k = n - e; k < n; ++k) name[k] = char(std::tolower(static_cast<unsigned char>(name[k])));
    return 1;
}

int opensave_name_ok(const char *name)
{
    if (!name || !name[0]) return 0;
    if (std::strchr(name, '/') || std::strchr(name, ':')) return 0;
    return std::strstr(name, "..") ? 0 : 1;
}

int VEZEZU_opensave(int win, int ftype, char *name, char *path)
{
    if (VEZEZU_remote_input()) return 0;  // a message from outside chooses no file
    const bool saving = win == WIN_FILE_SAVE;
    const int back = wnd.top_win;
    opensave_start_folder(ftype, wrk_path);
    // Saving a file that has a place already starts beside it, so a copy keeps its neighbours.
    if (saving) {
        const std::string own = with_slashes(path);
        const std::size_t cut = own.find_last_of('/');
        std::error_code ec;
        if (cut != std::string::npos && cut > 0 && fs::is_directory(own.substr(0, cut + 1), ec))
            C_to_C(own.substr(0, cut + 1).c_str(), wrk_path);
    }
    set_dir_chars(wrk_path);
    int count = opensave_getitems(ftype);
    VEZEZU_startwind(win, "from opensave");
    return_hit = escape_hit = list_step = 0;  // the keys of the frame that opened the window are not its answer
    C_to_C(name, g_cs_input);
    if (saving) opensave_small_extension(g_cs_input, ftype);  // offered as the file will be named
    BTN_text_cursor_to_end();
    int sel = count / 2;
    const char *refused = nullptr;
    static const std::string name_too_long_text =
        "A file name holds at most " + std::to_string(OPENSAVE_NAME_BYTES) + " characters, its extension with them.";
    const char *const name_too_long = name_too_long_text.c_str();
    // A click on a row chooses it (the list scrolls it to the middle); a second click where the
    // first was, within a double-click's time, or Return opens it. Each acts once: the listing
    // that follows waits for a press of its own.
    int last_click_row = -1;
    float last_click_time = 0.0f, last_click_x = 0.0f, last_click_y = 0.0f;

    // Closing the program ends the browser as a cancel.
    while (wnd.top_win == win && !gdone) {
        OGL_batch_scope batch;  // the browser's 2-D drawing goes out in batches until the frame ends
        OGL_plot_background();
        BTN_fillwin(1, 18);
        count = opensave_getitems(ftype);
        // Up and Down move the choice a row, as a click on the next row does.
        if (list_step && count > 0) {
            sel = intlim(sel + list_step, 0, count - 1);
            last_click_row = -1;
        }
        list_step = 0;
        const bool clicked = BTN_big_name_list(win, 20.0f, 180.0f, &sel, 0, count - 1, nullptr) != 0;
        if (count > 0) sel = intlim(sel, 0, count - 1);
        bool double_clicked = false;
        if (clicked && last_click_row >= 0 && last_click_row < count &&
            clk.elapsed_time - last_click_time <= opensave_double_click && std::fabs(inp.mx - last_click_x) <= 3.0f &&
            std::fabs(inp.my - last_click_y) <= 3.0f) {
            double_clicked = true;
            sel = last_click_row;  // the row the first click chose, which now stands in the middle
            last_click_row = -1;
        } else if (clicked) {
            last_click_row = sel;
            last_click_time = clk.elapsed_time;
            last_click_x = inp.mx;
            last_click_y = inp.my;
        }
        BTN_frame2(15, 20.0f, 300.0f, 280.0f, 120.0f, "");
        BTN_frame1(9, 160.0f, 52.0f, 280.0f, 0);

        if (saving) {
            if (std::strlen(g_cs_input) > OPENSAVE_NAME_BYTES) {
                BTN_text_cut(OPENSAVE_NAME_BYTES);
                refused = name_too_long;
            }
            name_field(25.0f, 49.0f, 268.0f, 0.7f + 0.3f * std::sin(25.0f * clk.elapsed_time));
        } else if (count > 0) {
            OGL_string(46, 25.0f, 49.0f, g_file[sel], 9999.0f, 'j');
        }

        int current = 0;
        const std::vector<folder_item> items = folder_items(count, &current);
        std::string list;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) list += '-';
            list += items[i].text;
            // The folders below the installation folder as a staircase, the first in the panel's
            // title and the others under its header, as many as the panel holds.
            const float row_y = i == 1 ? 405.0f : 420.0f - BTN_VIEW_HEADER - 12.0f - 10.0f * float(i - 2);
            if (i >= 1 && (int)i <= current && row_y >= 305.0f)
                OGL_string(48, 20.0f + 10.0f * i, row_y, items[i].text.c_str(), 9999.0f, 'g');
        }
        level = current;
        if (opensave_truncated) note("This folder holds more than 1000 entries: only the first 1000 are listed.");
        else if (refused) note(refused);

        // Saving has its button beside the name as well as Return.
        const bool save_pressed = saving && BTN_action(255.0f, 28.0f, 0, 1, lng.text[607]);
        if (BTN_textlist(wnd.win_dx * 0.5f, 438.0f, &level, list.c_str(), "")) {
            if (level >= 0 && level < (int)items.size()) C_to_C(items[level].folder.c_str(), wrk_path);
            count = opensave_getitems(ftype);
            sel = count / 2;
            last_click_row = -1;
            refused = nullptr;
        } else if (saving && (return_hit || save_pressed)) {
            char typed[500];
            C_to_C(g_cs_input, typed);
            if (!opensave_name_ok(typed)) {
                refused = "A file name cannot be empty or hold '/', ':' or '..'.";
            } else {
                set_ext(typed, ftype);
                opensave_small_extension(typed, ftype);
                if (std::strlen(typed) > OPENSAVE_NAME_BYTES) {
                    refused = name_too_long;
                } else if (std::strlen(wrk_path) + std::strlen(typed) > 499) {
                    refused = "The folder and this name make too long a path.";
                } else if (!replace_asked(typed)) {
                    refused = nullptr;  // the name stays to be changed
                } else {
                    C_to_C(typed, g_cs_input);
                    C_to_C(typed, name, 500);
                    C_plus_C(wrk_path, typed, path, 500);
                    VEZEZU_modal_close(back, "from opensave win_save return_hit");
                    return 1;
                }
            }
        } else if ((double_clicked || return_hit) && count > 0) {
            if (g_file_type[sel] == 1) {
                C_to_C(g_path[sel], wrk_path);
                count = opensave_getitems(ftype);
                sel = count / 2;
                last_click_row = -1;
            } else if (!saving) {
                C_to_C(entry_name(sel).c_str(), name, 500);
                C_to_C(g_path[sel], path, 500);
                VEZEZU_modal_close(back, "from opensave win_open return_hit");
                return 1;
            }
        }

        if (BTN_action(45.0f, 28.0f, 0, 1, lng.text[606]) || escape_hit) {
            VEZEZU_modal_close(back, "from opensave Cancel");
            return 0;
        }
        // Keys and network commands of this frame wait for the browser's answer.
        batch.close();  // the frame's hooks find the browser drawn
        VEZEZU_modal_frame();
    }
    return 0;
}
