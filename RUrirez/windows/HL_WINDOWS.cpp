#include "HL_WINDOWS.H"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_PROGRAM.H"
#include "IN_LINE.H"
#include "IO_PRF.H"
#include "PLAT.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

windows_loop_services windows_loop = {nullptr, nullptr};
// Declared, with who writes them, in HL_WINDOWS.H.
int gdone;
int close_requested;
int return_hit;
int escape_hit;
int list_step;
menus_struct mnu;

std::function<void(int type, const char *const lines[4])> alert_test_hook;
std::function<int(const char *line, int three)> question_test_hook;

namespace {
// Every program that links the windows shows the lower tiers' reports as alerts and
// the texture loads on its start-up screen.
const report_shower windows_shower = (report_install(VEZEZU_alert), VEZEZU_alert);
const bool windows_progress = (texture_progress_hook = VEZEZU_showinit, true);
constexpr double showinit_interval = 0.25;  // seconds between two drawings of the start-up screen
}

int plot_init_lights = 0;
int check_sys_event = 0;
int counter_now = 0;
float prev_call_time = 0.0f;
float showinit_fraction = 0.0f;

const char *const kestovar_version_line =
    "Kestovar Version " KESTOVAR_VERSION ", by the Kestovar developers, with art by the Kestovar artists.";


namespace {

// Inside a frame run by a modal window: other window requests wait for its answer.
int modal_frames = 0;
// The last window request that waited, and its caller's tag.
int waiting_win = 0;
bool window_waiting = false;
char waiting_why[100];
// Set while a modal window closes itself.
bool modal_closing = false;

// The fixed lines of the about box.
const char *const about_lines[3] = {
    kestovar_version_line,
    "Made by the Kestovar developers, with aircraft, scenery and art of the project's own.",
    "Updates come with new releases of the Kestovar folder; keep your Output and Custom Scenery folders when you update.",
};

// A notice waiting for the alert that is up, or for the end of a hold. The alerts' state is
// the main thread's (a worker's reports reach VEZEZU_alert through report_drain).
struct held_notice {
    int return_win, type;
    std::string lines[4];
};
std::vector<held_notice> held_notices;
int alert_holds = 0;
bool alert_showing = false;  // an alert's window or box is up (or its closing runs)
remote_notice_teller remote_teller = nullptr;  // set while a message from outside is handled

bool is_notice(int type) { return type != ALERT_LANGUAGE && type != ALERT_ABOUT && type != ALERT_FATAL; }

// A notice whose first line leads to the file its second line names.
bool names_file(const held_notice &n)
{
    return !n.lines[0].empty() && n.lines[0].back() == ':' && !n.lines[1].empty();
}

// What names a folded notice: the file its second line gives when its first line leads to one
// (the path's last part), after its first line unless that is the first notice's own.
std::string fold_name(const held_notice &n, const std::string &first_line)
{
    const std::string &l1 = n.lines[0], &l2 = n.lines[1];
    if (!names_file(n)) return l1.empty() ? l2 : l1;
    const std::size_t cut = l2.find_last_of('/');
    const std::string file = cut == std::string::npos || cut + 1 == l2.size() ? l2 : l2.substr(cut + 1);
    return l1 == first_line ? file : l1 + " " + file;
}

// The notices waiting as one: the first in full, the others named after the file it names
// (its second line), or after its last line when it names none.
held_notice folded(const std::vector<held_notice> &notices)
{
    held_notice one = notices.front();
    if (notices.size() == 1) return one;
    std::string more = "and " + std::to_string(notices.size() - 1) + " more: ";
    for (std::size_t i = 1; i < notices.size(); i++) more += (i > 1 ? "; " : "") + fold_name(notices[i], one.lines[0]);
    more += ".";
    std::string &line = names_file(one) ? one.lines[1] : one.lines[3];
    line = line.empty() ? more : line + " " + more;
    return one;
}

void log_alert(const char *const lines[4])
{
    if (!xer) return;
    for (int i = 0; i < 4; i++) std::fprintf(xer, "%s\n", lines[i]);
    std::fflush(xer);
}

[[noreturn]] void end_after_fatal()
{
    gdone = 1;
    if (windows_loop.finishup) windows_loop.finishup();
    std::exit(1);  // a fatal end is a failure to whoever started the program, never success
}

// Opens the window that waited behind a modal window, once nothing modal is left.
void open_waiting_window()
{
    if (!window_waiting || modal_frames > 0 || is_platform_window(wnd.top_win)) return;
    window_waiting = false;
    VEZEZU_startwind(waiting_win, waiting_why);
}

// Characters a line of the system message box may hold on this screen.
int message_box_columns()
{
    int w = 0, h = 0, bits = 0;
    PLAT_display_mode(&w, &h, &bits);
    if (w <= 0) return 80;
    return intlim((w - 40) / 8, 20, 80);
}

void system_message_box(const char *const lines[4])
{
    const int columns = message_box_columns();
    std::string text;
    for (int i = 0; i < 4; i++) {
        if (i) text += "\n\n";
        const std::vector<std::string> rows =
            fit_rows(lines[i], static_cast<float>(columns), 12, [](const char *) { return 1.0f; });
        for (std::size_t r = 0; r < rows.size(); r++) {
            if (r) text += "\n";
            text += rows[r];
        }
    }
    PLAT_beep();
    PLAT_message_box("Kestovar Message", text.c_str());
}

// The alert window's loop; returns when the button was pressed: 1 for OK, 0 for the Cancel
// that `cancel` offers beside it (and Escape answers). An alert raised over a question or file
// window goes back to it, so that one still gets its answer.
int alert_window(int return_win, const char *const lines[4], int type, bool cancel = false)
{
    const int back = is_platform_window(wnd.top_win) && wnd.top_win != WIN_ALERT ? wnd.top_win : return_win;
    if (type == ALERT_SYSTEM_NOTICE) check_sys_event = 1;
    VEZEZU_startwind(WIN_ALERT, "from alert open");
    return_hit = escape_hit = 0;  // the keys of the frame that raised the alert are not its answer
    // Ending the program (gdone) ends the wait as the button would; so does closing the
    // window over a fatal alert, which ends the program anyway.
    while (wnd.top_win == WIN_ALERT && !gdone && !(type == ALERT_FATAL && close_requested)) {
        OGL_plot_background();
        const bool chooser = type == ALERT_LANGUAGE;
        if (chooser) C_to_C("Language:", wnd.wind_name);
        BTN_fillwin(1, 18);
        if (chooser) {
            static const char *const names[LANG_COUNT] = {"|English", "|French",  "|German",    "|Italian",
                                                          "|Spanish", "|Korean", "|Portuguese"};
            for (int i = 0; i < LANG_COUNT; i++)
                BTN_is_int(wnd.win_dx / 2.0f - 25.0f, 180.0f - 20.0f * static_cast<float>(i), &lng.lang, i, names[i]);
        } else {
            // Each line keeps to the window: its rows stop before the next line begins.
            for (int i = 0; i < 4; i++) {
                const std::vector<std::string> rows = alert_rows(lines[i], wnd.win_dx - 20.0f, 4);
                for (std::size_t r = 0; r < rows.size(); r++)
                    OGL_string(45, 10.0f, 185.0f - 40.0f * static_cast<float>(i) - 10.0f * static_cast<float>(r),
                               rows[r].c_str(), 9999.0f, 'j');
            }
        }
        const char *button = chooser ? "Accept" : (lng.text[602][0] ? lng.text[602] : "OK");
        const float ok_x = wnd.win_dx / 2.0f + (cancel ? 60.0f : 0.0f);
        const bool ok = BTN_action(ok_x, 18.0f, 0, 1, button) || return_hit;
        const bool cancelled =
            !ok && cancel && (BTN_action(wnd.win_dx / 2.0f - 60.0f, 18.0f, 0, 1, lng.text[606]) || escape_hit);
        if (ok || cancelled) {
            check_sys_event = 0;
            return_hit = escape_hit = 0;
            if (type == ALERT_FATAL) return 1;
            // The mouse stays where the pointer is (on the button): a stale place would take
            // the next click, made without moving, somewhere else.
            VEZEZU_modal_close(back, "from alert close");
            return ok ? 1 : 0;
        }
        VEZEZU_modal_frame();
    }
    check_sys_event = 0;
    if (type != ALERT_FATAL && wnd.top_win == WIN_ALERT) VEZEZU_modal_close(back, "from alert close");
    return cancel ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------- fitting text

std::vector<std::string> fit_rows(const char *text, float width, int max_rows, float (*measure)(const char *))
{
    std::vector<std::string> rows;
    if (!text || max_rows < 1) return rows;
    auto dx = [measure](const std::string &s) {
        float w = 0.0f;
        char one[2] = {0, 0};
        for (char c : s) {
            one[0] = c;
            w += measure(one);
        }
        return w;
    };
    std::string row;
    bool cut = false;
    const char *p = text;
    while (*p) {
        if (*p == ' ') {
            if (!row.empty()) row += ' ';
            p++;
            continue;
        }
        const char *end = p;
        while (*end && *end != ' ') end++;
        std::string word(p, end);
        p = end;
        // The word goes on this row, on the next, or is broken where a row is full.
        if (!row.empty() && dx(row + word) > width) {
            while (!row.empty() && row.back() == ' ') row.pop_back();
            rows.push_back(row);
            row.clear();
        }
        for (char c : word) {
            if (!row.empty() && dx(row + c) > width) {
                rows.push_back(row);
                row.clear();
            }
            row += c;
        }
        if (static_cast<int>(rows.size()) >= max_rows) {
            cut = true;
            break;
        }
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty()) rows.push_back(row);
    if (static_cast<int>(rows.size()) > max_rows) {
        rows.resize(static_cast<std::size_t>(max_rows));
        cut = true;
    }
    if (cut && !rows.empty()) {
        std::string &last = rows.back();
        while (!last.empty() && dx(last + "...") > width) last.pop_back();
        last += "...";
    }
    return rows;
}

std::vector<std::string> alert_rows(const char *line, float width, int max_rows)
{
    return fit_rows(line, width, max_rows, str_dx);
}

namespace {

// The rows a question's text may take: its window then still fits the layout.
constexpr int question_max_rows = 12;

// `name` between `lead` and `tail` in the question's rows, a name too long for them shortened
// with "...".
std::vector<std::string> rows_around(const std::string &lead, const char *name, const std::string &tail, float width)
{
    if (!name) name = "";
    const std::string shown = name;
    auto rows_of = [&](const std::string &n) { return fit_rows((lead + n + tail).c_str(), width, 99, str_dx); };
    std::vector<std::string> rows = rows_of(shown);
    for (std::size_t keep = shown.size(); rows.size() > question_max_rows && keep > 0;) {
        keep--;
        rows = rows_of(shown.substr(0, keep) + "...");
    }
    if (rows.size() > question_max_rows) rows.resize(question_max_rows);
    return rows;
}

// The question window's size for its rows of text, which stand above its buttons (the first at
// y 60, the second and third at 25, each reaching 10 above its centre), under its header.
constexpr float question_dx = 400.0f, question_row_step = 10.0f, question_last_row_y = 80.0f;
float question_dy(std::size_t rows)
{
    return std::max(126.0f, question_last_row_y + question_row_step * static_cast<float>(rows) + BTN_VIEW_HEADER + 8.0f);
}
float question_dy_asked = 126.0f;  // the size the window about to open takes

}  // namespace

std::vector<std::string> question_rows(const char *name, float width)
{
    return rows_around(lng.text[610], name, std::string(" ") + lng.text[611], width);
}

// ---------------------------------------------------------------- windows

void VEZEZU_startwind(int win, const char *why)
{
    if (modal_frames > 0 && !modal_closing && !is_platform_window(win) && is_platform_window(wnd.top_win)) {
        waiting_win = win;
        C_to_C(why ? why : "", waiting_why);
        window_waiting = true;
        return;
    }
    if (program_hooks.startwind) {
        program_hooks.startwind(win, why);
        return;
    }
    VEZEZU_startwind_platform(win, why);
}

void VEZEZU_startwind_platform(int win, const char *)
{
    // A window of no size of its own fills the layout, whatever size the screen is.
    float dx = 1024.0f, dy = 768.0f;
    const char *title = "";
    if (win == WIN_ALERT) {
        title = lng.text[600];
        dx = 400.0f;
        dy = 220.0f;
    } else if (win == WIN_QUESTION) {
        title = lng.text[601];
        dx = question_dx;
        dy = question_dy_asked;
    } else if (win == WIN_FILE_OPEN || win == WIN_FILE_SAVE) {
        title = lng.text[601];
        dx = 341.0f;
        dy = 484.0f;
    }
    VEZEZU_window_open(win, dx, dy, title);
    VEZEZU_window_background(win, nullptr);
}

void VEZEZU_window_open(int win, float dx, float dy, const char *title)
{
    plot_init_lights = 1;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    wnd.win_dx = dx;
    wnd.win_dy = dy;
    C_to_C(title ? title : "", wnd.wind_name);
    mnu.entry_field = -1;
    // A program window opens with nothing typed: its fields do not inherit the text typed
    // into the last one (a file name in an airport search). The modal windows keep it, so a
    // question over the file window leaves the typed name in place.
    if (win < WIN_ALERT) g_cs_input[0] = 0;
    prg.menu_up = -1;
    wnd.top_win = win;
    wnd.win_x = static_cast<float>(intmax2(intround((1024.0f - dx) / 2.0f), 0));
    wnd.win_y = static_cast<float>(intmax2(intround((768.0f - dy) / 2.0f), 0));
    inp.now_dragging = 0;
    inp.mouse_clicked = 0;
    inp.mouse_is_joy = 0;
    mnu.menux1[MENU_POPUP] = mnu.menuy1[MENU_POPUP] = mnu.menux2[MENU_POPUP] = mnu.menuy2[MENU_POPUP] = -1.0f;
}

void VEZEZU_window_background(int win, void (*picture)(int win))
{
    to_array = 1;
    if (scratch_array) {
        const float *c = col_rgb[36];
        const unsigned char rgba[4] = {static_cast<unsigned char>(intlim(intround(c[0] * 255.0f), 0, 255)),
                                       static_cast<unsigned char>(intlim(intround(c[1] * 255.0f), 0, 255)),
                                       static_cast<unsigned char>(intlim(intround(c[2] * 255.0f), 0, 255)), 255};
        // One row pixel by pixel, the rest copied from it.
        for (int p = 0; p < 1024; p++) std::memcpy(scratch_array + 4 * p, rgba, 4);
        for (int y = 1; y < 768; y++) std::memcpy(scratch_array + 4 * 1024 * y, scratch_array, 4 * 1024);
    }
    if (win == WIN_START) {
        int w = 0, h = 0;
        OGL_texbmp(-101, 0, -104, "intro.bmp", &w, &h);
    }
    if (picture) picture(win);
    to_array = 0;
    VEZEZU_update_back_texes();
}

void VEZEZU_update_back_texes()
{
    if (!scratch_array || !ogl_ready) return;
    static unsigned char tile[256 * 256 * 4];
    // What each slot was last given here. A window opening again over the same picture (most of
    // them, one colour) leaves the slot as it is, unless another load or a new drawing context
    // has been at it since; the tile's blocks are worked out again only for a new picture.
    struct given {
        bool known = false, exact = false;
        unsigned loads = 0;
        std::vector<unsigned char> texels;
    };
    static given last[12];
    const bool exact = dsp.x_res_now == 1024 && dsp.y_res_now == 768;
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 4; col++) {
            for (int y = 0; y < 256; y++)
                std::memcpy(tile + 4 * 256 * y, scratch_array + 4 * (1024 * (256 * row + y) + 256 * col), 4 * 256);
            const int id = TEX_BACKGROUND.lo + 4 * row + col;
            given &g = last[4 * row + col];
            const bool same = g.known && std::memcmp(g.texels.data(), tile, sizeof tile) == 0;
            if (same && g.exact == exact && g.loads == OGL_texture_loads(id) && glIsTexture(static_cast<GLuint>(id)))
                continue;
            OGL_load_tex("background texture", id, 0, GL_RGBA, 256, 256, tile);
            if (!same) OGL_background_tile_loaded(4 * row + col, tile);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, exact ? GL_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, exact ? GL_NEAREST : GL_LINEAR);
            g.known = true;
            g.exact = exact;
            g.loads = OGL_texture_loads(id);
            if (!same) g.texels.assign(tile, tile + sizeof tile);
        }
    }
}

void VEZEZU_modal_frame()
{
    modal_frames++;
    struct leave {
        ~leave() { modal_frames--; }
    } guard;
    if (windows_loop.frame) windows_loop.frame();
}

void VEZEZU_modal_close(int win, const char *why)
{
    modal_closing = true;
    VEZEZU_startwind(win, why);
    modal_closing = false;
    open_waiting_window();
}

// ---------------------------------------------------------------- alerts

namespace {

// Shows one alert (logged already) and waits for it.
void show_alert(int return_win, const char *const lines[4], int type)
{
    const bool was_showing = alert_showing;
    alert_showing = true;
    struct leave {
        bool was;
        ~leave() { alert_showing = was; }
    } guard{was_showing};
    if (alert_test_hook) {
        alert_test_hook(type, lines);
        if (type == ALERT_FATAL) end_after_fatal();
        return;
    }
    if (!ogl_ready) system_message_box(lines);
    else alert_window(return_win, lines, type);
    if (type == ALERT_FATAL) end_after_fatal();
    open_waiting_window();
}

// The question window: `line` between `lead` and `tail`, then the buttons labelled `first`,
// `second` and, when not null, `third`; 1, 2 or 3, `escape` when Escape was pressed (0: Escape
// answers nothing), or 0 when the program closed it first.
int question_window(const std::string &lead, const char *line, const std::string &tail, const char *first,
                    const char *second, const char *third, int escape)
{
    if (remote_teller) return 0;
    // A question asked over a file window goes back to it.
    const int back = is_platform_window(wnd.top_win) && wnd.top_win != WIN_QUESTION ? wnd.top_win : WIN_MAIN;
    // Its whole text stands above its buttons: the window is as tall as its rows need.
    const std::vector<std::string> rows = rows_around(lead, line, tail, question_dx - 40.0f);
    question_dy_asked = question_dy(rows.size());
    VEZEZU_startwind(WIN_QUESTION, "from VEZEZU_nuke_alert");
    escape_hit = 0;  // the Escape of the frame that asked is not its answer
    const float top_row_y = question_last_row_y + question_row_step * static_cast<float>(rows.size() - 1);
    int answer = 0;
    while (wnd.top_win == WIN_QUESTION && answer == 0 && !gdone) {
        OGL_plot_background();
        BTN_fillwin(1, 18);
        for (std::size_t r = 0; r < rows.size(); r++)
            OGL_string(45, 20.0f, top_row_y - question_row_step * static_cast<float>(r), rows[r].c_str(), 9999.0f, 'g');
        if (BTN_action(80.0f, 60.0f, 0, 1, first)) answer = 1;
        else if (BTN_action(80.0f, 25.0f, 0, 1, second)) answer = 2;
        else if (third && BTN_action(wnd.win_dx - 80.0f, 25.0f, 0, 1, third)) answer = 3;
        else if (escape_hit) answer = escape;
        escape_hit = 0;
        if (answer) break;
        VEZEZU_modal_frame();
    }
    VEZEZU_modal_close(back, "from VEZEZU_nuke_alert");
    return answer;
}

// The notices that waited, as one alert; those raised while it is up follow it the same way.
void show_held_notices()
{
    while (!held_notices.empty() && alert_holds == 0 && !alert_showing && wnd.top_win != WIN_ALERT) {
        std::vector<held_notice> waiting;
        waiting.swap(held_notices);
        const held_notice one = folded(waiting);
        const char *const lines[4] = {one.lines[0].c_str(), one.lines[1].c_str(), one.lines[2].c_str(),
                                      one.lines[3].c_str()};
        show_alert(one.return_win, lines, one.type);
    }
}

}  // namespace

void VEZEZU_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    char text[4][500];
    const char *in[4] = {l1, l2, l3, l4};
    for (int i = 0; i < 4; i++) C_to_C(in[i] ? in[i] : "", text[i]);
    if (type == ALERT_ABOUT)
        for (int i = 0; i < 3; i++) C_to_C(about_lines[i], text[i]);
    const char *const lines[4] = {text[0], text[1], text[2], text[3]};
    if (type != ALERT_ABOUT) log_alert(lines);
    if (remote_teller && type != ALERT_FATAL) {
        if (is_notice(type)) remote_teller(lines);
        return;
    }
    // One alert at a time: a notice waits for the one that is up; a fatal one still ends the
    // program; a chooser or about box asked for meanwhile is not shown.
    const bool busy = alert_showing || wnd.top_win == WIN_ALERT;
    if (is_notice(type) && (busy || alert_holds > 0)) {
        held_notices.push_back({return_win, type, {text[0], text[1], text[2], text[3]}});
        return;
    }
    if (busy && type != ALERT_FATAL) return;
    if (type == ALERT_FATAL) held_notices.clear();  // the program ends with this one; the rest are logged
    show_alert(return_win, lines, type);
    show_held_notices();
}

void VEZEZU_alerts_hold() { alert_holds++; }

remote_notice_teller VEZEZU_remote_notices(remote_notice_teller told)
{
    const remote_notice_teller was = remote_teller;
    remote_teller = told;
    return was;
}

bool VEZEZU_remote_input() { return remote_teller != nullptr; }

void VEZEZU_alerts_release()
{
    if (alert_holds > 0) alert_holds--;
    show_held_notices();
}

int VEZEZU_nuke_alert(const char *line, int three)
{
    if (!line) line = "";
    if (question_test_hook) {
        const int answer = question_test_hook(line, three);
        if (answer == 0) return 0;  // ended before an answer
        return (answer == 1 || answer == 2 || (three && answer == 3)) ? answer : (three ? 3 : 1);
    }
    // Escape is the Cancel where one is offered; without it, it neither saves nor drops the work.
    // A program ended from outside before an answer gets 0: the work is neither saved over its
    // file nor dropped, and the end keeps it in a recovery file.
    return question_window(lng.text[610], line, std::string(" ") + lng.text[611], lng.text[607], lng.text[608],
                           three ? lng.text[609] : nullptr, three ? 3 : 0);
}

int VEZEZU_offer_kept_edit(const char *program, const char *document, const char *kept)
{
    char l1[500];
    std::snprintf(l1, sizeof l1, "%s was ended from outside while %s had unsaved changes.", program, document);
    VEZEZU_alert(0, l1, "They were kept in this file:", IO_shown_path(kept).c_str(),
                 "The file stays there unless you open the changes now.", ALERT_NOTICE);
    if (question_test_hook) return question_test_hook(document, 0);
    return question_window("Open the changes kept for ", document, "?", "Open them", "Not now", nullptr, 2);
}

std::string kept_edit_latest(const char *document)
{
    char kept[500];
    IO_last_recovery_path(document, kept);
    return kept;
}

std::string kept_edit_new(const char *document)
{
    char kept[500];
    IO_new_recovery_path(document, kept);
    return kept;
}

void kept_edit_keep(kept_edit &k)
{
    if (*k.changed) *k.changed = k.keep() ? 1 : 0;
}

void kept_edit_found(kept_edit &k)
{
    k.stored = *k.changed != 0;
    k.kept = k.stored ? k.latest() : std::string();
    k.waiting = false;
    *k.changed = 0;
}

void kept_edit_offer(kept_edit &k)
{
    k.waiting = k.stored && !k.kept.empty() && IO_can_read(k.kept.c_str());
    if (!k.waiting) return;
    const int answer = VEZEZU_offer_kept_edit(k.program, k.shown().c_str(), k.kept.c_str());
    k.waiting = answer == 0;
    if (answer == 1 && k.take(k.kept)) {
        *k.changed = 1;
        IO_remove_file(k.kept.c_str());
    }
}

void kept_edit_write_prefs(const std::vector<kept_edit *> &edits, const std::function<void()> &write)
{
    std::vector<int> was;
    for (kept_edit *k : edits) {
        was.push_back(*k->changed);
        if (k->waiting) *k->changed = 1;
    }
    write();
    for (std::size_t n = 0; n < edits.size(); ++n) *edits[n]->changed = was[n];
}

int VEZEZU_confirm(const char *l1, const char *l2, const char *l3, const char *l4)
{
    if (question_test_hook) return question_test_hook(l1 ? l1 : "", 0) == 1 ? 1 : 0;
    char text[4][500];
    const char *in[4] = {l1, l2, l3, l4};
    for (int i = 0; i < 4; i++) C_to_C(in[i] ? in[i] : "", text[i]);
    const char *const lines[4] = {text[0], text[1], text[2], text[3]};
    // A message from outside starts no such command: its question answers as if closed.
    if (remote_teller) return 0;
    // Without a window to ask in, the command goes on as it always did after its notice.
    if (!ogl_ready) return 1;
    const bool was_showing = alert_showing;
    alert_showing = true;
    const int answer = alert_window(0, lines, ALERT_NOTICE, true);
    alert_showing = was_showing;
    open_waiting_window();
    show_held_notices();
    return answer;
}

int VEZEZU_save_question(int dirty, const char *name, int three, const std::function<int()> &save)
{
    if (!dirty) return 1;
    switch (VEZEZU_nuke_alert(name, three)) {
    case 1: return save() ? 1 : 0;
    case 2: return 1;
    default: return 0;
    }
}

int VEZEZU_quit(const std::function<int()> &questions)
{
    if (!questions()) return 0;
    if (program_hooks.handle_prefs) program_hooks.handle_prefs(0, PRF_WRITE, gen_path);
    gdone = 1;
    return 1;
}

int VEZEZU_ask(const char *lead, const char *line, const char *tail, const char *yes, const char *no)
{
    if (!line) line = "";
    if (question_test_hook) return question_test_hook(line, 0) == 1;
    return question_window(lead ? lead : "", line, tail ? tail : "", yes, no, nullptr, 2) == 1;
}

// ---------------------------------------------------------------- batches over files

namespace {

report_shower batch_shower_before = nullptr;
std::string *batch_told = nullptr;  // the first line told while a batch reads a file

// A report while a batch reads a file: to the error log, and its first line kept to list the
// file with. A fatal one goes to the shower the batch found.
void batch_shower(int win, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    if (type == ALERT_FATAL) {
        report_install(batch_shower_before);
        report_alert(win, l1, l2, l3, l4, type);
        return;
    }
    if (batch_told && batch_told->empty()) *batch_told = l1 ? l1 : "";
    if (!xer) return;
    for (const char *l : {l1, l2, l3, l4}) std::fprintf(xer, "%s\n", l ? l : "");
    std::fflush(xer);
}

}  // namespace

int VEZEZU_batch_read(const std::function<int()> &read, std::string *told)
{
    std::string first;
    struct quiet {
        explicit quiet(std::string *into)
        {
            batch_told = into;
            batch_shower_before = report_install(batch_shower);
        }
        ~quiet()
        {
            if (batch_told) report_install(batch_shower_before);
            batch_told = nullptr;
        }
    } scope(&first);
    const int got = read();
    if (told) *told = first;
    return got;
}

void VEZEZU_batch_notice(const char *head, const std::vector<std::string> &left)
{
    if (left.empty()) return;
    // Three lines of an alert, with room after the last for the count of those left out.
    const std::size_t room = 440;
    std::string lines[3];
    std::size_t next = 0;
    for (std::string &line : lines)
        for (; next < left.size(); ++next) {
            const std::string item = (line.empty() ? "" : "; ") + left[next];
            if (!line.empty() && line.size() + item.size() > room) break;
            line += item;
        }
    if (next < left.size())
        lines[2] += "; and " + std::to_string(left.size() - next) + " more (see " + error_log_name() + ")";
    VEZEZU_alert(0, head, lines[0].c_str(), lines[1].c_str(), lines[2].c_str(), ALERT_NOTICE);
    if (!xer) return;
    for (const std::string &f : left) std::fprintf(xer, "Left as it was: %s\n", f.c_str());
    std::fflush(xer);
}

// ---------------------------------------------------------------- start-up screen

void VEZEZU_showinit(const char *msg)
{
    if (!plot_init_lights) return;
    if (clk.elapsed_time - prev_call_time > 0.1f) counter_now = 0;
    prev_call_time = clk.elapsed_time;
    showinit_fraction = fltlim(static_cast<float>(counter_now) / 100.0f, 0.02f, 1.0f);
    counter_now++;
    // The screen follows at most every 250 ms: each drawing of it costs a software renderer
    // a whole screen's fill and swap, and a start of many short steps is not held up by them.
    static double drawn_at = -1.0;
    const double now = PLAT_time_sec();
    if (drawn_at >= 0.0 && now >= drawn_at && now - drawn_at < showinit_interval) return;
    drawn_at = now;
    const int keep = to_array;
    to_array = 0;
    const float ox = wnd.win_x, oy = wnd.win_y;
    if (wnd.top_win == WIN_START) OGL_plot_background();
    else
        OGL_fillrect(36, 1.0f, -wnd.xoff - ox, layout_window_bottom() - oy, 1024.0f + 2.0f * wnd.xoff,
                     768.0f + wnd.yoff);
    BTN_frame2(15, 8.0f - ox, 31.0f - oy, 310.0f, 206.0f, "");
    // The text starts a row under the box's gold header: the version line takes two rows.
    const float first_row = 31.0f + 206.0f - BTN_VIEW_HEADER - 13.0f;
    if (app_id == APP_VANTREL) {
        static const char *const customer[3] = {
            "A special build of Vantrel for its customer.",
            "The home version of Vantrel comes with the Kestovar folder.",
            "Reach the author through the project's pages.",
        };
        static const char *const reset[3] = {
            "Vantrel, the flight simulator of Kestovar.",
            "The home version of Vantrel comes with the Kestovar folder.",
            "Reach the author through the project's pages.",
        };
        const char *lines[4] = {kestovar_version_line, lng.text[385], lng.text[406], lng.text[407]};
        if (prg.resetting) for (int i = 0; i < 3; i++) lines[i + 1] = reset[i];
        else if (prg.is_corvelle) for (int i = 0; i < 3; i++) lines[i + 1] = customer[i];
        static const int colours[4] = {49, 49, 56, 56};
        for (int i = 0; i < 4; i++)
            OGL_string(colours[i], 18.0f - ox, first_row - 30.0f * static_cast<float>(i) - oy, lines[i], 280.0f, 'i');
    } else {
        OGL_string(49, 18.0f - ox, first_row - oy, kestovar_version_line, 280.0f, 'i');
    }
    BTN_frame1(4, 512.0f - ox, 15.0f - oy, 1004.0f, 0);
    const float filled = 1004.0f * showinit_fraction;
    BTN_frame1(5, 10.0f + filled / 2.0f - ox, 15.0f - oy, filled, 0);
    OGL_string(63, 18.0f - ox, 65.0f - oy, msg ? msg : "", 280.0f, 'i');
    OGL_sbuf();
    to_array = keep;
}
