// The pilot logbook: one entry per flight in msc, kept in a text file in the logbook
// folder named after the pilot file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "SHELL.H"

int logbook_keep_file;

namespace {

// The logbook is full: said once a run, the program goes on without logging further flights.
void too_many_entries()
{
    static int told;
    if (told) return;
    told = 1;
    VEZEZU_alert(0, "Too many logbook entries! (Vantrel allows 5000.)",
                 "Throw away your logbook file in your logbook folder!",
                 "Or, if you want to keep a record of your flights, rename it to the dates it was in use or "
                 "something like that.",
                 "That way, you can keep your old logbook saved and Vantrel will start a new one, just like pilots "
                 "save old logbooks.",
                 ALERT_NOTICE);
}

void logbook_file(char (&path)[500]) { C_plus_C(log_path, msc.log_pilot, path); }

void clear_entry(int i)
{
    msc.log_date[i] = 0;
    std::memset(msc.log_tail[i], 0, sizeof msc.log_tail[i]);
    std::memset(msc.log_acft[i], 0, sizeof msc.log_acft[i]);
    std::memset(msc.log_depa[i], 0, sizeof msc.log_depa[i]);
    std::memset(msc.log_dest[i], 0, sizeof msc.log_dest[i]);
    msc.log_numb_land[i] = 0;
    msc.log_flit_time[i] = msc.log_nigt_time[i] = msc.log_inst_time[i] = msc.log_xcnt_time[i] = 0.0f;
}

// Copies at most n characters of src into dst (n + 1 bytes), blanks at its end dropped.
void take_text(char *dst, const char *src, int n)
{
    int k = 0;
    while (k < n && src[k]) {
        dst[k] = src[k];
        ++k;
    }
    dst[k] = 0;
    while (k > 0 && dst[k - 1] == ' ') dst[--k] = 0;
}

// A text written into its field: printable, and at least `width` characters wide.
void put_text(char *out, int size, const char *text, int width)
{
    char clean[64];
    int k = 0;
    for (; text[k] && k < 63; ++k) clean[k] = static_cast<unsigned char>(text[k]) < 32 ? ' ' : text[k];
    clean[k] = 0;
    std::snprintf(out, static_cast<size_t>(size), "%-*s", width, clean);
}

float written_time(float h) { return std::isfinite(h) ? fltlim(h, -99.9f, 99999.9f) : 0.0f; }

// A field of n characters after at most one blank (its separator's second blank), then its
// separator: the fields stand at fixed places, so a blank id reads back blank.
void fixed_field(const unsigned char *buf, int &pos, int len, char *out, int n)
{
    if (pos < len && buf[pos] == ' ') ++pos;
    int k = 0;
    while (k < n && pos < len && !map_is_eoln_byte(buf[pos])) out[k++] = static_cast<char>(buf[pos++]);
    out[k] = 0;
    if (pos < len && !map_is_eoln_byte(buf[pos])) ++pos;
    while (k > 0 && out[k - 1] == ' ') out[--k] = 0;
}

}  // namespace

namespace {

// The line this run opened last, which a flight that never left the ground leaves to the next;
// -1: none (a line read from the file belongs to a flight of an earlier run).
int line_opened = -1;

// A new entry for this flight, from airport apt. The last one is taken over only when this run
// opened it and its flight neither left the ground nor ran 0.05 h: a short flight that flew (a
// 3 nm final, a crash a minute in) was lost to the next start.
void open_entry(int apt)
{
    const int i = msc.log_index;
    const bool take_over = i >= 0 && i < LOG_ENTRIES && i == line_opened && msc.log_flit_time[i] <= 0.05f &&
                           msc.log_numb_land[i] == 0 && !logbook_flight_flew();
    if (!take_over) {
        if (i + 1 >= LOG_ENTRIES) return too_many_entries();
        msc.log_index = i < 0 ? 0 : i + 1;
    }
    const int e = msc.log_index;
    line_opened = e;
    clear_entry(e);
    const std::time_t now = std::time(nullptr);
    if (const std::tm *t = std::localtime(&now))
        msc.log_date[e] = (t->tm_year + 1900 - 2000) * 10000 + (t->tm_mon + 1) * 100 + t->tm_mday;
    take_text(msc.log_tail[e], pln[0].tailnum, 6);
    char name[500];
    C_to_C(pln[0].name, name);
    const size_t n = std::strlen(name);
    if (n > 4) name[n - 4] = 0;  // the extension
    take_text(msc.log_acft[e], name, 39);
    // Without an airport the ids stay blank.
    if (apt >= 0 && apt < static_cast<int>(vec_apt.size())) {
        take_text(msc.log_depa[e], vec_apt[apt].id, 4);
        take_text(msc.log_dest[e], vec_apt[apt].id, 4);
    }
}

int departure_apt = -1;  // the airport the last flight set up started from

}  // namespace

void logbook_new_entry() { open_entry(msc.loc_apt_wrl); }

void logbook_flight_starts() { departure_apt = msc.loc_apt_wrl; }

void logbook_open_flight() { open_entry(departure_apt >= 0 ? departure_apt : msc.loc_apt_wrl); }

void logbook_clear()
{
    for (int i = 0; i < LOG_ENTRIES; ++i) clear_entry(i);
    msc.log_index = 0;
    line_opened = 0;  // the empty first line is this run's
    logbook_keep_file = 0;
    logbook_new_entry();
}

void logbook_write()
{
    // A file this program could not read whole is never replaced by less.
    if (logbook_keep_file) return;
    char path[500];
    logbook_file(path);
    if (!ouf_open(path, 0, 1)) return;
    const int last = intlim(msc.log_index, -1, LOG_ENTRIES - 1);
    for (int i = 0; i <= last; ++i) {
        char depa[64], dest[64], tail[64], acft[64], line[512];
        put_text(depa, sizeof depa, msc.log_depa[i], 4);
        put_text(dest, sizeof dest, msc.log_dest[i], 4);
        put_text(tail, sizeof tail, msc.log_tail[i], 6);
        put_text(acft, sizeof acft, msc.log_acft[i], 0);
        std::snprintf(line, sizeof line, "2 %6d  %s  %s  %2d  %4.1f  %4.1f  %4.1f  %4.1f  %s  %s\n",
                      intlim(msc.log_date[i], 0, 999999), depa, dest, msc.log_numb_land[i],
                      static_cast<double>(written_time(msc.log_flit_time[i])),
                      static_cast<double>(written_time(msc.log_nigt_time[i])),
                      static_cast<double>(written_time(msc.log_inst_time[i])),
                      static_cast<double>(written_time(msc.log_xcnt_time[i])), tail, acft);
        ouf << line;
    }
    ouf << "99\n";
    ouf.close();
}

void logbook_parse(const unsigned char *buf, int pos, int len)
{
    msc.log_index = -1;
    line_opened = -1;
    while (pos < len && TXT_MAP_int_scan(buf, pos, len) == 2) {
        if (msc.log_index + 1 >= LOG_ENTRIES) {
            // The rest stays in the file, which is therefore never written back shorter.
            logbook_keep_file = 1;
            too_many_entries();
            return;
        }
        const int e = ++msc.log_index;
        clear_entry(e);
        msc.log_date[e] = TXT_MAP_int_scan(buf, pos, len);
        fixed_field(buf, pos, len, msc.log_depa[e], 4);
        fixed_field(buf, pos, len, msc.log_dest[e], 4);
        msc.log_numb_land[e] = TXT_MAP_int_scan(buf, pos, len);
        msc.log_flit_time[e] = TXT_MAP_flt_scan(buf, pos, len);
        msc.log_nigt_time[e] = TXT_MAP_flt_scan(buf, pos, len);
        msc.log_inst_time[e] = TXT_MAP_flt_scan(buf, pos, len);
        msc.log_xcnt_time[e] = TXT_MAP_flt_scan(buf, pos, len);
        fixed_field(buf, pos, len, msc.log_tail[e], 6);
        char acft[40];
        TXT_MAP_str_scan_eoln(buf, pos, len, acft, 38);
        take_text(msc.log_acft[e], acft, 38);
    }
}

void logbook_read()
{
    msc.log_index = -1;
    logbook_keep_file = 0;
    char path[500];
    logbook_file(path);
    unsigned char *buf = nullptr;
    XMappedFile file(path, buf);
    // No logbook yet: an empty one. A file that is there but empty is told as damaged below.
    if (!file.ok() && !IO_can_read(path)) return;
    const int len = file.ok() ? file.size() : 0;
    int pos = 0;
    const bool letter = len > 0 && (buf[0] == 'I' || buf[0] == 'A');
    if (len > 0) TXT_MAP_str_scan_eoln(buf, pos, len, nullptr, 0);
    const int version = letter ? TXT_MAP_int_scan(buf, pos, len) : -1;
    if (version != 1) {
        logbook_keep_file = 1;
        VEZEZU_alert(0, "This logbook is not of the version this Vantrel reads:", IO_shown_path(path).c_str(),
                     "Vantrel keeps an empty logbook for this run and leaves that file as it is.", "",
                     ALERT_NOTICE);
        return;
    }
    if (pos > 0 && buf[pos - 1] == ' ') TXT_MAP_str_scan_eoln(buf, pos, len, nullptr, 0);
    else TXT_MAP_finish_line(buf, pos, len);
    logbook_parse(buf, pos, len);
}
