// The flight-management plan's file: the two indices and the 100 entries of nav, one entry
// a line, each text one word.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>

#include "HL_MATH_FUN.H"
#include "HL_WINDOWS.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "SHELL.H"

namespace {

const int ENTRIES = 100;

void could_not_deal() { VEZEZU_alert(0, "I could not deal with this flight plan file!", "", "", "", ALERT_NOTICE); }

// A text written as one word: empty becomes `empty`, blanks and control characters '_'.
void one_word(char *text, int size, const char *empty)
{
    if (!text[0]) {
        std::strncpy(text, empty, static_cast<size_t>(size) - 1);
        text[size - 1] = 0;
    }
    for (int k = 0; k < size && text[k]; ++k)
        if (static_cast<unsigned char>(text[k]) <= ' ') text[k] = '_';
}

// The blank-delimited words of a file in memory, each checked as it is taken.
struct words {
    const unsigned char *buf;
    int pos, len;
    char word[512];
    bool next()
    {
        while (pos < len && (buf[pos] == ' ' || buf[pos] == '\t' || buf[pos] == '\r' || buf[pos] == '\n')) ++pos;
        int n = 0;
        while (pos < len && buf[pos] != ' ' && buf[pos] != '\t' && buf[pos] != '\r' && buf[pos] != '\n') {
            if (buf[pos] == 0 || n >= static_cast<int>(sizeof word) - 1) return false;
            word[n++] = static_cast<char>(buf[pos++]);
        }
        word[n] = 0;
        return n > 0;
    }
    bool integer(int *v)
    {
        if (!next()) return false;
        errno = 0;
        char *end = nullptr;
        const long x = std::strtol(word, &end, 10);
        if (*end || errno || x < -2147483647L - 1 || x > 2147483647L) return false;
        *v = static_cast<int>(x);
        return true;
    }
    // A number as written, infinities and NaN included (the entry's own check takes them).
    bool number(float *v)
    {
        if (!next()) return false;
        char *end = nullptr;
        const float x = std::strtof(word, &end);
        if (*end || end == word) return false;
        *v = x;
        return true;
    }
    bool text(char *out, int size)
    {
        if (!next() || static_cast<int>(std::strlen(word)) > size - 1) return false;
        std::memcpy(out, word, std::strlen(word) + 1);
        return true;
    }
};

struct plan_copy {
    int type[ENTRIES];
    char idstr[ENTRIES][sizeof nav.fms_idstr[0]];
    char altstr[ENTRIES][sizeof nav.fms_altstr[0]];
    float lat[ENTRIES], lon[ENTRIES];
};

// A position in 12 characters with 6 decimals, so a waypoint keeps its place to the metre.
void position(float v)
{
    ouf << std::fixed << std::setprecision(6) << std::setw(12) << (std::isfinite(v) ? v : 0.0f);
}

void save_plan(char *path)
{
    for (int i = 0; i < ENTRIES; ++i) {
        one_word(nav.fms_idstr[i], static_cast<int>(sizeof nav.fms_idstr[i]), "----");
        one_word(nav.fms_altstr[i], static_cast<int>(sizeof nav.fms_altstr[i]), "0");
    }
    if (!ouf_open(path, 9, 3)) return could_not_deal();
    xint_io(1, &nav.fms_next_index, PRF_WRITE);
    ouf << "\n";
    xint_io(1, &nav.fms_disp_index, PRF_WRITE);
    ouf << "\n";
    for (int i = 0; i < ENTRIES; ++i) {
        xint_io(1, &nav.fms_type[i], PRF_WRITE);
        ouf << " " << nav.fms_idstr[i] << " " << nav.fms_altstr[i] << " ";
        position(nav.fms_lat[i]);
        ouf << " ";
        position(nav.fms_lon[i]);
        ouf << "\n";
    }
    ouf.close();
}

// What is wrong with loaded entry i before its lookup, or null.
const char *entry_fault(int i)
{
    const int t = nav.fms_type[i];
    if (t != 0 && t != 1 && t != 2 && t != 3 && t != 11 && t != 13) return "has an unknown type";
    if (!std::isfinite(nav.fms_lat[i]) || !std::isfinite(nav.fms_lon[i])) return "has no usable position";
    return nullptr;
}

// After the lookup: an index that does not name a record of its list, or null.
const char *index_fault(int i)
{
    const int t = nav.fms_type[i], k = nav.fms_index[i];
    int size = -1;
    if (t == 1) size = static_cast<int>(vec_apt.size());
    if (t == 2 || t == 3) size = static_cast<int>(vec_nav.size());
    if (t == 11) size = static_cast<int>(vec_fix.size());
    return size >= 0 && (k < 0 || k >= size) ? "names no record of its list" : nullptr;
}

}  // namespace

int fms_plan_parse(const unsigned char *buf, int len, const char *name)
{
    if (!buf || len < 1 || (buf[0] != 'I' && buf[0] != 'A')) return 0;
    words w{buf, 0, len, {}};
    while (w.pos < len && buf[w.pos] != '\n' && buf[w.pos] != '\r') ++w.pos;  // the byte-order line
    int version = 0;
    if (!w.integer(&version) || version != 3) return 0;
    while (w.pos < len && buf[w.pos] != '\n' && buf[w.pos] != '\r') ++w.pos;  // the rest of the version line
    int next = 0, disp = 0;
    if (!w.integer(&next) || !w.integer(&disp)) return 0;
    // Read whole into a copy: a plan cut short or damaged leaves the one in use as it was.
    static plan_copy c;
    for (int i = 0; i < ENTRIES; ++i)
        if (!w.integer(&c.type[i]) || !w.text(c.idstr[i], sizeof c.idstr[i]) ||
            !w.text(c.altstr[i], sizeof c.altstr[i]) || !w.number(&c.lat[i]) || !w.number(&c.lon[i]))
            return 0;
    // A loaded plan starts at its first entry.
    nav.fms_next_index = nav.fms_disp_index = 0;
    for (int i = 0; i < ENTRIES; ++i) {
        nav.fms_type[i] = c.type[i];
        std::memcpy(nav.fms_idstr[i], c.idstr[i], sizeof c.idstr[i]);
        std::memcpy(nav.fms_altstr[i], c.altstr[i], sizeof c.altstr[i]);
        nav.fms_lat[i] = c.lat[i];
        nav.fms_lon[i] = c.lon[i];
        const char *bad = entry_fault(i);
        if (!bad) {
            get_index_from_id(nav.fms_idstr[i], nav.fms_type[i], &nav.fms_index[i], nav.fms_lat[i], nav.fms_lon[i]);
            bad = index_fault(i);
        }
        if (bad) {
            if (xer) {
                std::fprintf(xer, "Flight plan %s: entry %d %s; it is loaded empty.\n", name && *name ? name : "(memory)",
                             i + 1, bad);
                std::fflush(xer);
            }
            nav.fms_type[i] = 0;
            std::memset(nav.fms_idstr[i], 0, sizeof nav.fms_idstr[i]);
            std::memset(nav.fms_altstr[i], 0, sizeof nav.fms_altstr[i]);
            nav.fms_lat[i] = nav.fms_lon[i] = 0.0f;
            nav.fms_index[i] = 0;
        }
    }
    return 1;
}

void fms_plan_file(int win)
{
    static char name[500] = "Unitled.FMS", path[500];
    if (!shell_opensave(win, 9, name, path)) return;
    if (win == WIN_FILE_SAVE) return save_plan(path);
    unsigned char *buf = nullptr;
    XMappedFile file(path, buf);
    if (!file.ok() || !fms_plan_parse(buf, file.size(), name)) could_not_deal();
}
