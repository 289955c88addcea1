// The logbook window (20): the pilot's logbook as a scrolling table with its totals, another
// logbook opened or a new one started; and the text pages window (21).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "IO_PRF.H"

// Shows the logbook entries held in msc as a scrolling table with totals, and switches the program
// from one logbook file to another. A name from the file dialog must first pass the folder check;
// only then does the open or new path change log_pilot, from which reading and writing build the
// file's path. logbook_scroll is shared state: the slider moves it, the row test reads it and both
// switches set it back to 0. A second window shows pages of four text lines picked by a tab.
int logbook_scroll;

void logbook_date_text(int date, char (&out)[9])
{
    // The date is year, month and day packed in six digits: 240315 gives 24, 2403 % 100 = 3 and
    // 15, so "24-03-15". The clamp keeps the text to the 8 characters that out has room for.
    const int d = intlim(date, 0, 999999);
    std::snprintf(out, sizeof out, "%02d-%02d-%02d", d / 10000, (d / 100) % 100, d % 100);
}

logbook_totals logbook_sum()
{
    logbook_totals t{};
    // log_index is the last entry's index, -1 when there is none; the loop then does not run and
    // the sums stay 0.
    const int last = intlim(msc.log_index, -1, LOG_ENTRIES - 1);
    for (int i = 0; i <= last; ++i) {
        t.landings += msc.log_numb_land[i];
        t.flight += msc.log_flit_time[i];
        t.night += msc.log_nigt_time[i];
        t.instrument += msc.log_inst_time[i];
        t.cross_country += msc.log_xcnt_time[i];
    }
    return t;
}

namespace {

// A logbook is a plain name in the logbook folder that fits log_pilot; else one notice.
bool logbook_name_ok(const char *name, const char *path)
{
    // Built the same way as the path logbook_read and logbook_write use, so a match means the
    // chosen file is the one they will reach.
    char expected[500];
    C_plus_C(log_path, name, expected);
    // A name as long as the array itself would leave no room for its closing zero.
    if (std::strlen(name) >= sizeof msc.log_pilot) {
        VEZEZU_alert(0, "This logbook name is too long:", name, "A logbook's name has at most 39 characters.", "",
                     ALERT_NOTICE);
        return false;
    }
    if (!name[0] || std::strcmp(expected, path) != 0) {
        VEZEZU_alert(0, "Logbooks are kept in the logbook folder:", IO_shown_path(log_path).c_str(),
                     "Choose or name a logbook there.", "", ALERT_NOTICE);
        return false;
    }
    return true;
}

// A number of `digits` digits and `decimals` decimals, blanks for leading zeros, clamped to
// what the digits show.
void number(float x, float y, float value, int digits, int decimals)
{
    // The largest value the field can show: 4 digits and 1 decimal give 10000 - 0.1 = 9999.9, 2
    // digits and none give 99.
    const float top = std::pow(10.0f, static_cast<float>(digits)) - std::pow(10.0f, -static_cast<float>(decimals));
    const float v = std::isfinite(value) ? fltlim(value, 0.0f, top) : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%*.*f", digits + (decimals ? decimals + 1 : 0), decimals, static_cast<double>(v));
    OGL_string(45, x, y, text, 9999.0f, 104);
}

// The column headings: each word of the text over its column (the text whole when its
// words are not one a column).
void headings(const char *text)
{
    // These must stay equal to the x positions logbook_window gives the row fields.
    const float column_x[10] = {52.0f, 105.0f, 154.0f, 358.0f, 418.0f, 490.0f, 550.0f, 610.0f, 670.0f, 730.0f};
    char words[10][64] = {};
    int n = 0;
    for (const char *c = text; *c;) {
        while (*c == ' ') ++c;
        if (!*c) break;
        int k = 0;
        while (*c && *c != ' ') {
            // Words past the tenth are counted but not stored, so the test on n below still sees
            // that there were too many.
            if (n < 10 && k < 63) words[n][k++] = *c;
            ++c;
        }
        ++n;
    }
    if (n != 10) return OGL_string(45, 52.0f, 550.0f, text, 9999.0f, 104);
    for (int k = 0; k < 10; ++k) OGL_string(45, column_x[k], 550.0f, words[k], 9999.0f, 104);
}

}  // namespace

int logbook_open_chosen(const char *name, const char *path)
{
    if (!logbook_name_ok(name, path)) return 0;
    logbook_write();  // the current logbook under its own name first
    C_to_C(name, msc.log_pilot);
    // Reading clears logbook_keep_file, which the write above must still see: it stops a logbook
    // that could not be read whole from being overwritten.
    logbook_read();
    logbook_scroll = 0;
    return 1;
}

int logbook_new_chosen(const char *name, const char *path)
{
    if (!logbook_name_ok(name, path)) return 0;
    if (IO_can_read(path)) {
        // The empty logbook would replace it at the next save.
        VEZEZU_alert(0, "A logbook of this name is there already:", name,
                     "Open it, or give the new logbook another name.", "", ALERT_NOTICE);
        return 0;
    }
    C_to_C(name, msc.log_pilot);
    // This also clears logbook_keep_file and opens an entry for the present flight, so the new
    // logbook starts with one line and may be saved.
    logbook_clear();
    logbook_scroll = 0;
    return 1;
}

void logbook_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 20.0f, 20.0f, 750.0f, 542.0f, "");
    char name[500], path[500];
    if (BTN_action(80.0f, 600.0f, 0, 1, lng.text[289])) {
        C_to_C(msc.log_pilot, name);
        path[0] = 0;
        if (shell_opensave(WIN_FILE_OPEN, 8, name, path)) logbook_open_chosen(name, path);
    }
    if (BTN_action(202.0f, 600.0f, 0, 1, lng.text[290])) {
        C_to_C(msc.log_pilot, name);
        path[0] = 0;
        if (shell_opensave(WIN_FILE_SAVE, 8, name, path)) logbook_new_chosen(name, path);
    }
    OGL_string(45, 52.0f, 562.0f, msc.log_pilot, 9999.0f, 104);
    headings(lng.text[291]);
    // At least 0, to give the slider a valid range even without entries; the row loop goes by -1
    // instead and then draws nothing.
    const int last = intlim(msc.log_index, 0, LOG_ENTRIES - 1);
    BTN_vert_slider(806.0f, 20.0f, 602.0f, 0, last, &logbook_scroll);
    logbook_scroll = intlim(logbook_scroll, 0, last);

    for (int i = 0; i <= intlim(msc.log_index, -1, LOG_ENTRIES - 1); ++i) {
        if (!logbook_row_shown(i, logbook_scroll)) continue;
        // Row 0 stands at 538 and row 39 at 70, just above the totals at 58.
        const float y = 538.0f - 12.0f * static_cast<float>(i - logbook_scroll);
        char date[9];
        logbook_date_text(msc.log_date[i], date);
        OGL_string(45, 52.0f, y, date, 9999.0f, 104);
        char text[41];
        std::snprintf(text, sizeof text, "%.6s", msc.log_tail[i]);
        OGL_string(45, 105.0f, y, text, 9999.0f, 104);
        std::snprintf(text, sizeof text, "%.39s", msc.log_acft[i]);
        OGL_string(45, 154.0f, y, text, 9999.0f, 104);
        std::snprintf(text, sizeof text, "%.4s", msc.log_depa[i]);
        OGL_string(45, 358.0f, y, text, 9999.0f, 104);
        std::snprintf(text, sizeof text, "%.4s", msc.log_dest[i]);
        OGL_string(45, 418.0f, y, text, 9999.0f, 104);
        // A row shows at most 99 landings and 999.9 hours, but the totals add the stored values
        // and can exceed the sum of what is shown.
        number(490.0f, y, static_cast<float>(msc.log_numb_land[i]), 2, 0);
        const float times[4] = {msc.log_flit_time[i], msc.log_nigt_time[i], msc.log_inst_time[i],
                                msc.log_xcnt_time[i]};
        for (int k = 0; k < 4; ++k) number(550.0f + 60.0f * static_cast<float>(k), y, times[k], 3, 1);
    }
    const logbook_totals t = logbook_sum();
    // The totals have more digits than the rows and start 6 units further left for each extra one.
    number(478.0f, 58.0f, static_cast<float>(t.landings), 4, 0);
    const float totals[4] = {t.flight, t.night, t.instrument, t.cross_country};
    for (int k = 0; k < 4; ++k) number(544.0f + 60.0f * static_cast<float>(k), 58.0f, totals[k], 4, 1);
    BTN_zap_boxes(0);
}

void text_pages_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 10.0f, 10.0f, wnd.win_dx - 20.0f, wnd.win_dy - 78.0f, "");
    for (int k = 0; k < 5; ++k) BTN_tab(k, 0, &set.textW_tab, lng.text[896 + k]);
    set.textW_tab = intlim(set.textW_tab, 0, 4);
    for (int k = 0; k < 4; ++k)
        OGL_string(45, 30.0f, wnd.win_dy - 92.0f - 30.0f * static_cast<float>(k),
                   lng.text[text_page_first(set.textW_tab) + k], wnd.win_dx - 70.0f, 104);
    BTN_zap_boxes(0);
}

// Forty rows fit: with scroll at 10, entries 10 to 49 are shown.
bool logbook_row_shown(int entry, int scroll) { return entry - scroll >= 0 && entry - scroll <= 39; }

// Each page takes four texts in a row: page 0 has 901 to 904, page 4 has 917 to 920.
int text_page_first(int page) { return 901 + 4 * intlim(page, 0, 4); }
