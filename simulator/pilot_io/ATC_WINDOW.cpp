// The pilot's side of the radio: the calls that make sense now, and the lists of airports
// and navaids a call is made about.
#include <cmath>
#include <cstring>
#include <vector>

#include "ATC_LINE.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PILOT_IO.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"

// Runs the pilot's ATC radio window, where page 0 is a menu of calls and pages 1 to 7 are lists of
// airports or navaids. row_states grades the menu rows from the plan, hand-off and ground state,
// and drawing, clicks and arrow keys work from those grades. atc_open resets the window;
// atc_window then moves the shared highlight (atc_col, atc_row) with the mouse and either draws
// the page or acts on the highlighted entry. A menu click sends a request, changes the plan or
// opens a list page, and a list click finishes that request with the chosen name.
int atc_window_on, atc_page, atc_col, atc_row;
// 0 hides a row, 1 offers it, and 2 offers it in another colour as the call atc_open highlights
// first. Rows never set, such as 4 and 9, are gaps in the menu.
int atc_row_avail[ATC_ROWS];
float atc_mouse_x, atc_mouse_y;

namespace {

// Six columns of 170 units take 1020, which fits the window's 2 to 1022 span.
const int LIST_COLUMNS = 6;

// strnlen bounds the read, so a tail number that fills its array without a terminator is still
// handled.
std::string tail() { return std::string(pln[0].tailnum, strnlen(pln[0].tailnum, sizeof pln[0].tailnum)); }
std::string here_name() { return atc_apt_name(msc.loc_apt_wrl); }

void row_states()
{
    const bool G = flt[0].onground_all != 0;
    const bool T = atc_apt_ok(msc.loc_apt_wrl) && vec_apt[msc.loc_apt_wrl].atc_twr;
    const bool F = atc_plan_filed != 0, A = atc_plan_active != 0, H = atc_handoff_wait != 0;
    int *s = atc_row_avail;
    for (int r = 0; r < ATC_ROWS; ++r) s[r] = 0;
    s[0] = F ? 0 : 2;
    s[1] = F ? 1 : 0;
    s[2] = s[3] = 1;
    // Picking up the plan is suggested until it is active; from then on row 6 offers to close it
    // instead.
    s[5] = F && !A ? 2 : 0;
    s[6] = F && A ? 1 : 0;
    s[7] = H ? (F ? 2 : 1) : 0;
    s[8] = dvc.verbal_string[0] ? 1 : 0;
    // Ground calls need a towered airport here, and become the suggestion only at step 3 of a
    // filed plan.
    s[10] = s[11] = G && T ? (F && atc_fp_step == 3 ? 2 : 1) : 0;
    for (int r = 12; r <= 16; ++r) s[r] = G ? 0 : 1;
    s[18] = 1;
    s[19] = s[20] = G ? 0 : 1;
    for (int r = 22; r <= 26; ++r) s[r] = 1;
}

// The step picks the facility addressed: step 4 names the local airport, while 6, 7 and 9 name the
// airport in atc_fp_apt.
std::string check_in_text()
{
    const std::string dest = atc_apt_name(atc_fp_apt);
    switch (atc_fp_step) {
    case 4: return here_name() + " departure " + tail() + " with you.";
    case 5: return "Center, " + tail() + " with you.";
    case 6: return dest + " approach " + tail() + " with you inbound.";
    case 7: return dest + " tower " + tail() + " with you inbound.";
    case 9: return dest + " ground " + tail() + " clear active.";
    default: return tail() + " with you.";
    }
}

std::string row_text(int r)
{
    switch (r) {
    case 0: return "File flight plan";
    case 1: return "Amend flight plan";
    case 2: return "Get ATIS...";
    case 3: return "Get AWOS...";
    case 5: return tail() + " would like to pick up my flight plan.";
    case 6: return tail() + " would like to close my flight plan.";
    case 7: return check_in_text();
    case 8: return tail() + " say again please.";
    case 10: return tail() + " request taxi to active " + here_name();
    case 11: return tail() + " request take off " + here_name();
    case 12: return tail() + " request vectors...";
    case 13: return tail() + " request landing...";
    case 14: return tail() + " request I L S...";
    case 15: return tail() + " request localizer...";
    case 16: return tail() + " request precision approach radar approach...";
    case 18: return tail() + " Wind check please!";
    case 19: return tail() + " Going missed approach.";
    case 20: return tail() + " DECLARING AN EMERGENCY, REQUEST VECTORS NEAREST FIELD!";
    case 22: return tail() + " request vectors to carrier!";
    case 23: return tail() + " request vectors to frigate!";
    case 24: return tail() + " request vectors to tanker!";
    case 25: return tail() + " request you bring the lites up please!";
    case 26: return tail() + " request you bring the lites down please!";
    default: return "";
    }
}

// A plan filed from here: to here as well unless it names an airport already, at a cruise
// altitude 3,000 ft above the field (up to the next 500 ft) unless one was chosen.
void plan_defaults()
{
    if (!atc_apt_ok(msc.loc_apt_wrl)) return;
    const vec_apt_struct &here = vec_apt[msc.loc_apt_wrl];
    std::memcpy(atc_fp_depart, here.id, sizeof atc_fp_depart);
    // The copy takes the full width of the field, so the last byte is forced to zero to end the
    // string.
    atc_fp_depart[sizeof atc_fp_depart - 1] = 0;
    int apt = -1;
    if (!get_index_from_id(atc_fp_dest, 1, &apt, flt[0].lat, flt[0].lon)) C_to_C(atc_fp_depart, atc_fp_dest);
    // A field at 1,234 ft gives 4,234 / 500 = 8.47, rounded up to 9, so 4,500 ft. The negated test
    // also replaces a NaN altitude.
    if (!(atc_fp_alt_ft > 0.0f)) atc_fp_alt_ft = 500.0f * std::ceil((here.h * con.mtrstoft + 3000.0f) / 500.0f);
}

void ask(const std::string &request)
{
    radio_line r;
    r << request;
    atc_reply(r.s);
}

void menu_click()
{
    const int r = atc_row;
    // Choosing a gap or a call no longer offered just closes the window.
    if (atc_row_avail[r] == 0) {
        atc_window_on = 0;
        return;
    }
    // These rows need an airport or navaid first, so they switch page and leave the window open.
    if (r == 2 || r == 3 || (r >= 12 && r <= 16)) {
        if (r <= 3) {
            atc_page = r - 1;
        } else {
            // Rows 12 to 16 become pages 3 to 7. The plan is dropped as soon as the list opens,
            // even if no entry is then picked.
            atc_page = r - 9;
            atc_plan_active = atc_plan_filed = atc_req_active = 0;
        }
        return;
    }
    atc_window_on = 0;
    switch (r) {
    case 0:
        // Defaults are filled in only when filing; amending opens the same window with the plan's
        // fields untouched.
        plan_defaults();
        if (pio_services.start_window) pio_services.start_window(24, "fram ATC");
        break;
    case 1:
        if (pio_services.start_window) pio_services.start_window(24, "fram ATC");
        break;
    case 5:
        atc_plan_active = 1;
        atc_fp_step = 0;
        break;
    case 6: {
        atc_plan_filed = atc_plan_active = atc_req_active = 0;
        speak_text((tail() + " flight plan closed. Squawk 1 2 0 0. Good day.").c_str(), 1);
        break;
    }
    case 7:
        atc_handoff_wait = 0;
        atc_flight_plan_step(1);
        break;
    case 8: {
        char again[STR_LEN];
        C_to_C(dvc.verbal_string, again);
        speak_text(again, 1);
        break;
    }
    case 10:
        atc_req_active = 0;
        ask("request TAX" + here_name());
        break;
    case 11:
        atc_req_active = 0;
        ask("request TAK" + here_name());
        break;
    case 18: ask("WIN"); break;
    case 19: ask("MIS"); break;
    case 20: ask("DEC"); break;
    case 22: ask("CAR"); break;
    case 23: ask("FRI"); break;
    case 24: ask("TAN"); break;
    case 25: ask("BRI"); break;
    case 26: ask("DIM"); break;
    default: break;
    }
}

// Row r sits 10 units below row r - 1. atc_window inverts this spacing to find the row under the
// mouse, so the two must change together.
void draw_menu()
{
    for (int r = 0; r < ATC_ROWS; ++r)
        if (atc_row_avail[r]) {
            const std::string t = row_text(r);
            OGL_string(atc_row_avail[r] == 2 ? 86 : 48, 6.0f, 737.0f - 10.0f * r, t.c_str(), 9999.0f, 106);
        }
    OGL_framerect(atc_row_avail[atc_row] == 2 ? 86 : 48, 1.0f, 4.0f, 735.0f - 10.0f * atc_row, 340.0f, 10.0f);
}

// The entries of the present list in record order: vec_apt or vec_nav indexes.
std::vector<int> list_entries()
{
    std::vector<int> e;
    if (atc_page >= 1 && atc_page <= 4) {
        for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
            if (atc_apt_filter(a)) e.push_back(a);
    } else if (atc_page >= 5 && atc_page <= 7) {
        // Pages 5, 6 and 7 select navaid types 4, 5 and 6.
        const int type = atc_page - 1;
        for (int n = 0; n < static_cast<int>(vec_nav.size()); ++n)
            if (vec_nav[n].inreg && vec_nav[n].type == type) e.push_back(n);
    }
    return e;
}

std::string entry_name(int index) { return atc_page <= 4 ? atc_apt_name(index) : atc_nav_name(index); }
// Shortening is for display only; requests use the full entry_name.
std::string shown_name(int index) { return entry_name(index).substr(0, atc_page == 7 ? 8 : 27); }

void draw_list()
{
    OGL_framerect(48, 1.0f, 170.0f * atc_col + 4.0f, 735.0f - 10.0f * atc_row, 168.0f, 10.0f);
    const std::vector<int> e = list_entries();
    for (std::size_t k = 0; k < e.size(); ++k) {
        // Entries run down a column before starting the next, and list_click relies on the same
        // order.
        const int col = static_cast<int>(k) / ATC_ROWS, row = static_cast<int>(k) % ATC_ROWS;
        const std::string shown = shown_name(e[k]);
        OGL_string(48, 6.0f + 170.0f * col, 737.0f - 10.0f * row, shown.c_str(), 9999.0f, 106);
    }
}

void list_click()
{
    atc_window_on = 0;
    const std::vector<int> e = list_entries();
    const long long k = static_cast<long long>(atc_col) * ATC_ROWS + atc_row;
    // A click on an empty cell sends nothing, though the window has already closed.
    if (atc_col < 0 || atc_col >= LIST_COLUMNS || k >= static_cast<long long>(e.size())) return;
    const int index = e[static_cast<std::size_t>(k)];
    if (atc_page <= 2) {
        // For draws from 0 to 32767 the code runs from 11 to 36; a draw of 16384 gives 11 + 13 =
        // 24.
        const char letter = code_to_char(static_cast<int>(11 + atc_draw() * 26 / 32768));
        char text[STR_LEN];
        atc_atis(index, letter, text, 1);
        speak_text(text, 1);
        return;
    }
    // Indexed by page - 3, so page 5 sends "request ILS" followed directly by the name.
    static const char *const words[] = {"request VEC", "request LAN", "request ILS", "request LOC", "request PAR"};
    ask(words[atc_page - 3] + entry_name(index));
}

}  // namespace

void atc_menu_text(int row, char *out) { C_to_C(row_text(row).c_str(), out, STR_LEN); }

void atc_list_text(int entry, char *out)
{
    // An entry outside the list leaves an empty string.
    out[0] = 0;
    const std::vector<int> e = list_entries();
    if (entry >= 0 && entry < static_cast<int>(e.size())) C_to_C(shown_name(e[static_cast<std::size_t>(entry)]).c_str(), out, STR_LEN);
}

namespace {

// The shown call nearest row r (below before above at the same distance), or r when none is.
int nearest_call(int r)
{
    // From row 4, row 5 is tried before row 3, then 6 before 2.
    for (int d = 0; d < ATC_ROWS; ++d)
        for (int k : {r + d, r - d})
            if (k >= 0 && k < ATC_ROWS && atc_row_avail[k]) return k;
    return r;
}

}  // namespace

void atc_open()
{
    atc_window_on = 1;
    atc_page = 0;
    atc_col = 0;
    row_states();
    atc_row = 0;
    while (atc_row < ATC_ROWS - 1 && atc_row_avail[atc_row] != 2) ++atc_row;
    // The search stops on the last row whether or not it is a suggestion, hence the second test.
    if (atc_row_avail[atc_row] != 2) atc_row = nearest_call(0);
    // A mouse that has not moved since leaves the highlight on the call.
    atc_mouse_x = inp.mx, atc_mouse_y = inp.my;
}

void atc_arrow(int rows, int cols)
{
    if (atc_page != 0) {
        // List moves are not limited here; atc_window clamps them on its next call.
        atc_row += rows, atc_col += cols;
        return;
    }
    row_states();
    atc_row = intlim(atc_row, 0, ATC_ROWS - 1);
    // Skips hidden rows and keeps the highlight if none is left that way. The rows != 0 test
    // prevents an endless loop on a sideways arrow.
    for (int r = atc_row + rows; rows != 0 && r >= 0 && r < ATC_ROWS; r += rows)
        if (atc_row_avail[r]) {
            atc_row = r;
            return;
        }
}

void atc_return()
{
    if (atc_page == 0) {
        row_states();
        atc_row = intlim(atc_row, 0, ATC_ROWS - 1);
        // If the highlighted call has since gone, Return only moves to the nearest one, so the
        // pilot doesn't send a call he hasn't seen selected.
        if (!atc_row_avail[atc_row]) {
            atc_row = nearest_call(atc_row);
            return;
        }
    }
    atc_window(1);
}

int atc_apt_filter(int apt)
{
    // The result depends on the open page; the menu and navaid pages accept no airport.
    if (!atc_apt_ok(apt) || !vec_apt[apt].inreg) return 0;
    switch (atc_page) {
    case 1: return vec_apt[apt].atc_twr ? 1 : 0;
    case 2: return vec_apt[apt].atc_twr ? 0 : 1;
    case 3: return 1;
    case 4: return vec_apt[apt].atc_twr ? 1 : 0;  // every towered airport of the region
    default: return 0;
    }
}

void atc_window(int click)
{
    // The mouse takes the highlight only moving over the window: flying with the mouse as the
    // yoke moves it all the time, and the arrow keys' highlight must stay.
    const bool over = inp.mx >= 2.0f && inp.mx <= 1022.0f && inp.my >= 453.0f && inp.my <= 748.0f;
    if (std::fabs(inp.mx - atc_mouse_x) > 0.5f || std::fabs(inp.my - atc_mouse_y) > 0.5f) {
        atc_mouse_x = inp.mx;
        atc_mouse_y = inp.my;
        if (over) {
            atc_col = atc_trunc((inp.mx - 6.0f) / 170.0f);
            // Inverse of the drawing positions: y = 700 gives 44 / 10, so row 4, and x = 400 gives
            // 394 / 170, so column 2.
            atc_row = atc_trunc((737.0f - inp.my + 7.0f) / 10.0f);
        }
    }
    // The row indexes atc_row_avail, so it must be in range before anything below uses it.
    atc_row = intlim(atc_row, 0, ATC_ROWS - 1);
    if (atc_page != 0) atc_col = intlim(atc_col, 0, LIST_COLUMNS - 1);
    if (atc_page == 0) {
        row_states();
        if (click) menu_click();
        else draw_menu();
        return;
    }
    if (click) list_click();
    else draw_list();
}
