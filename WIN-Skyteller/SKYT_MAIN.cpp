// Skyteller: entry point and its answers to the library's calls.
#include "SKYT_MAIN.H"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "HL_OPENSAVE.H"
#include "IO_APT.H"
#include "IO_MSC.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "SKYT_BRIEF.H"
#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"

set_struct set;

static void clear_records() { std::memset(&set, 0, sizeof set); }

// The briefing looks airports up in the Earth airport file.
void SKYT_read_airports()
{
    std::snprintf(pth.apt_path, sizeof pth.apt_path, "%.480sapt.dat", ear_path);
    IO_apt(0);
}


void SKYT_setup()
{
    // The aircraft field's folder button runs the in-window browser. Nothing else here names
    // the browser, so without this the linker leaves its module (and its installing of
    // itself) out, and the button does nothing.
    btn_file_browser = VEZEZU_opensave;
    prg.planet = 0;
    set.alt = 5000.0f;
    C_to_C("untitled.acf", set.plane_name, sizeof set.plane_name);
    SKYT_read_airports();
    plane_read = standard_weather = 0;
    const std::string metar = std::string(app_path) + "metar.rwx";
    const bool reports = IO_can_read(metar.c_str());
    if (reports && !metar_report_lines(metar.c_str()))
        report_alert(0, "This weather file holds no report I can read:", IO_shown_path(metar.c_str()).c_str(),
                     "The briefing uses the weather Vantrel last flew with, or the standard day.", "", ALERT_NOTICE);
    // Vantrel's preferences give the weather it last flew with (with reports, what the sections
    // no report is near are briefed from) and its last aircraft, which the aircraft field reads
    // when its file is still there.
    char keep_path[sizeof pln[0].path], keep_name[sizeof pln[0].name];
    C_to_C(pln[0].path, keep_path, sizeof keep_path);
    C_to_C(pln[0].name, keep_name, sizeof keep_name);
    const bool prefs = IO_can_read(gen_path) && handle_prefs(0, PRF_READ, gen_path);
    const std::string last_path = pln[0].path, last_name = pln[0].name;
    C_to_C(keep_path, pln[0].path, sizeof pln[0].path);
    C_to_C(keep_name, pln[0].name, sizeof pln[0].name);
    if (prefs && !last_path.empty() && IO_can_read(last_path.c_str())) {
        C_to_C(last_path.c_str(), set.plane_path, sizeof set.plane_path);
        C_to_C(last_name.c_str(), set.plane_name, sizeof set.plane_name);
        prep_plane();
    }
    if (prefs) return;
    standard_day();
    if (reports) return;
    // A fresh installation has neither file: brief from the standard day, and say once where
    // real weather goes. A prefs file that is there was told about as damaged when read.
    report_alert(0,
                 IO_can_read(gen_path) ? "I could not read the Vantrel prefs file and found no metar.rwx weather file,"
                                       : "I could not find a Vantrel prefs file or a metar.rwx weather file,",
                 "so the briefing uses standard weather: the standard day, 15 C at sea level.",
                 "For real weather, put a metar.rwx file here:", IO_shown_path(metar.c_str()).c_str(), ALERT_NOTICE);
}

program_hooks_struct skyteller_hooks()
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    hooks.clear_records = clear_records;
    return hooks;
}

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    if (previous_instance) return 0;
    return VEZEZU_main(APP_SKYTELLER, instance, previous_instance, show_flag, skyteller_hooks(), SKYT_setup);
}

namespace {

// The two airport lists share the one key-entry buffer and field state: they belong to the
// list clicked last, and the other list is drawn with no field active (its search text stays
// in the box it was typed in).
struct airport_list {
    float x;
    int *sel;
    char search[500];
};
airport_list lists[2] = {{38.0f, &set.dep, {}}, {350.0f, &set.arr, {}}};
int typing_list = 0;
constexpr float list_y = 524.0f;

void airport_lists()
{
    const int last = static_cast<int>(vec_apt.size()) - 1;
    const int owner = typing_list;
    // The owner first, so a click on the other list hands it the entry for the next frame.
    for (int k : {owner, 1 - owner}) {
        airport_list &l = lists[k];
        const int field = mnu.entry_field;
        const bool owns = k == owner;
        if (!owns) mnu.entry_field = -1;
        const int clicked = BTN_big_name_list(BIG_LIST_AIRPORTS, l.x, list_y, l.sel, 0, last, l.search);
        if (owns) continue;
        if (clicked) {
            typing_list = k;
            // A click on a row leaves no field active; one on a search field keeps the one it set.
            if (mnu.entry_field == -1) g_cs_input[0] = 0;
        } else {
            mnu.entry_field = field;
        }
    }
}

}  // namespace

void APPLICATION_update()
{
    BTN_fillwin(0, 18);
    airport_lists();
    if (BTN_select_file(63.0f, 680.0f, set.plane_name, set.plane_path, 4, WIN_FILE_OPEN, lng.text[0])) prep_plane();
    BTN_flt(423.0f, 680.0f, &set.alt, 5, 0, 0, lng.text[1]);
    if (BTN_action(589.0f, 684.0f, 0, 1, lng.text[2])) make_the_report();
    BTN_frame2(15, 38.0f, 299.0f, wnd.win_dx - 72.0f, 70.0f, "");
    BTN_frame2(15, 38.0f, 94.0f, wnd.win_dx - 72.0f, 196.0f, "");
    // Each frame's first line stands a line under its gold header, the sections 40 apart.
    const float request = 299.0f + 70.0f - BTN_VIEW_HEADER - 10.0f, briefing = 94.0f + 196.0f - BTN_VIEW_HEADER - 10.0f;
    OGL_string(48, 52.0f, request, req, 800.0f, 'i');
    OGL_string(48, 52.0f, briefing, dep, 800.0f, 'i');
    OGL_string(48, 52.0f, briefing - 40.0f, enr, 800.0f, 'i');
    OGL_string(48, 52.0f, briefing - 80.0f, arr, 800.0f, 'i');
}

int SKYT_write_briefing(const char *path)
{
    if (!ouf.begin(path, false)) {
        report_alert(0, "I could not write the briefing to this file:", IO_shown_path(path).c_str(),
                     "The briefing on screen stays as it is.",
                     "", ALERT_NOTICE);
        return 0;
    }
    for (const char *t : {req, dep, enr, arr}) ouf << t << "\n\n";
    ouf.close();
    return !ouf.fail();
}

void APPLICATION_handlemenu(int code)
{
    if (code == SKYT_CMD_ABOUT) report_alert(0, "", "", "", "", ALERT_ABOUT);
    if (code == SKYT_CMD_WRITE_BRIEFING) {
        report_alert(0, "I will now create a file called 'Skyteller.txt' with this briefing in it.",
                     "You may print it for reference during your flight.", "This is common practice in real aviation.",
                     "", ALERT_NOTICE);
        if (make_the_report()) SKYT_write_briefing("Skyteller.txt");
    }
    if (code == SKYT_CMD_QUIT) gdone = 1;
}
void APPLICATION_handlekey(int, int) {}

// Skyteller keeps no preferences of its own: it reads the opening rows of the
// simulator's general file for the last aircraft and weather.
static void skyteller_fields(int kind, int use)
{
    if (kind == 0 || (kind >= 4 && kind <= 6)) PRF_general_rows(use);
}

int handle_prefs(int kind, int use, char *path)
{
    // Refused before the file is opened, so the simulator's file is never touched.
    if (use == PRF_WRITE && (kind == 0 || (kind >= 4 && kind <= 6))) {
        report_alert(0, "Skyteller reads prefs only... not writes!",
                     "This is because Skyteller simply reads the first part of the Vantrel prefs!",
                     "It should never try to save that fraction of the Vantrel prf file!", "", ALERT_FATAL);
        return 0;
    }
    return PRF_frame(kind, use, path, skyteller_fields);
}
