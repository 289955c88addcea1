// The data table's engine: one row at a time, in one of nine modes, for the network ("DATA"
// in and out), the data file, the graph history, the screen boxes and the network window.
// The rows themselves are the catalogue (DATA_ROWS).
//
// Sections: values and the kind rule · titles · the modes · reset
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "DATA_OUT.H"
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "UDP.H"
#include "HL_GRAPH.H"
#include "IO_UTILS.H"

// Turns eight resolved variables into whatever one mode asks for. out_dat hands a row to
// sub_out_dat, which splits the title and calls the function for the mode; output modes that need
// numbers get them through out_value, and those that need labels through column_labels. The value
// -999 marks a variable that does not apply, on input as well as output. File output passes
// through data_file, which switches itself off at the first failure, and reset_data_io must run to
// clear the graph and write the file's titles.
float data_graph_time[DATA_GRAPH_SAMPLES];
// Indexed by graphed row, variable and sample; the sample index is shared with data_graph_time.
float data_graph_history[DATA_GRAPH_ROWS][8][DATA_GRAPH_SAMPLES];
// Holds the sample written last, not the one to come: graph_sample moves it on before it stores.
int data_graph_next;

namespace {

constexpr float not_applicable = -999.0f;
constexpr float limit = 9.9e9f;

// The data file failed (could not be opened, or a write failed): told once, off for the run.
bool data_file_off;
// Rows whose refused input was logged (once per row).
bool refusal_logged[DATA_ROWS];

// Infinities come out as plus or minus 9.9e9. A NaN would pass both comparisons unchanged, which
// is why out_value tests for it first.
float clamp_out(float v) { return v > limit ? limit : (v < -limit ? -limit : v); }

// The value variable k shows (modes 1, 2, 4, 6): -999 when it does not apply.
float out_value(const data_var &v, int kind, int k)
{
    if (!v.addr || !data_var_applies(kind, k)) return not_applicable;
    float x;
    if (v.is_int) {
        x = static_cast<float>(*static_cast<const int *>(v.addr));
    } else {
        // A factor that is not finite, such as one made from a zero divisor, shows as not
        // applicable rather than as a wild number.
        if (!std::isfinite(v.conv) || v.conv == 0.0f) return not_applicable;
        x = *static_cast<const float *>(v.addr) * v.conv;
    }
    if (std::isnan(x)) return not_applicable;
    return clamp_out(x);
}

// Compares within a tolerance because the mark travels as a float; a genuine value of -999 cannot
// be told from it.
bool is_not_applicable(float x, float within) { return std::fabs(x - not_applicable) < within; }

// The data file, or null when it cannot be written (told once).
std::FILE *data_file()
{
    if (data_file_off) {
        set.data_disk_on = 0;
        return nullptr;
    }
    // The stream's error flag is tested on each call, so calling this again after writing is how a
    // failed write is found.
    if (data_out && !std::ferror(data_out)) return data_out;
    data_file_off = true;
    set.data_disk_on = 0;
    report_alert(0, "The data file Data.out cannot be written,", "so no data rows go to it in this run.",
                 "Check that the program's folder may be written and the disk has room.", "", ALERT_NOTICE);
    return nullptr;
}

// ---- Titles -----------------------------------------------------------------------------------

// Where the column labels start and how long the row's name is.
void split_title(const char *title, const char **labels, int *name_len)
{
    // Splits at the last bar, so a name may hold bars itself: "ab|cd" gives a name length of 2 and
    // labels starting at "cd".
    const char *bar = std::strrchr(title, '|');
    const int at = bar ? static_cast<int>(bar - title) : 0;
    *labels = title[0] ? title + at + 1 : title;
    *name_len = bar ? at : 0;
}

// Label A (word, characters 12k..12k+4) and B (unit, 12k+6..12k+10) of column k; A is made
// empty when its fifth character is blank or the variable does not apply.
void column_labels(const char *labels, int k, int kind, char (&a)[6], char (&b)[6])
{
    const size_t len = std::strlen(labels);
    auto take = [&](size_t from, char (&out)[6]) {
        // Positions past the end of the labels read as blanks, so a short title needs no padding.
        // Column 2 takes A from 24 to 28 and B from 30 to 34.
        for (size_t i = 0; i < 5; ++i) out[i] = from + i < len ? labels[from + i] : ' ';
        out[5] = 0;
    };
    take(12u * k, a);
    take(12u * k + 6, b);
    if (a[4] == ' ' || !data_var_applies(kind, k)) a[0] = 0;
}

// The box of screen row n: its origin (X, Y).
void screen_box(int n, float *x, float *y)
{
    // Rows 0 to 7 go down the left side and later ones down the right: row 9 has r = 1 and Y =
    // yoff + 687.
    const int r = n < 8 ? n : n - 8;
    *x = n < 8 ? 3.0f - wnd.xoff : 740.0f + wnd.xoff;
    *y = wnd.yoff + 725.0f - 38.0f * r;
}

const int graph_colour[8] = {60, 66, 50, 49, 79, 51, 55, 72};

void log_refusal(int row, int k, float value)
{
    if (row < 0 || row >= DATA_ROWS || refusal_logged[row]) return;
    refusal_logged[row] = true;
    udp_log("Data row %d: the value %g for variable %d is outside what it can hold, so it is not applied "
            "(said once for this row).\n",
            row, static_cast<double>(value), k + 1);
}

// ---- The modes -------------------------------------------------------------------------------

void apply_input(int row, int *flag, const char *mask, const data_var (&vars)[8])
{
    // The flag is cleared first and raised again only by an applied variable marked 'x', so an
    // input of nothing but -999 leaves it at 0.
    if (flag) *flag = 0;
    for (int k = 0; k < 8; ++k) {
        const float got = net_data_values[k];
        if (is_not_applicable(got, 0.01f)) continue;
        const data_var &v = vars[k];
        if (!v.addr || !v.writable) continue;
        if (v.is_int) {
            const double r = std::round(static_cast<double>(got));
            // The comparison is made in double, which holds INT_MAX exactly; as a float it would
            // round up to 2147483648 and the cast could overflow.
            const int n = r >= INT_MAX ? INT_MAX : (r <= INT_MIN ? INT_MIN : static_cast<int>(r));
            // The off code is let through although it lies outside the range, as with an autopilot
            // mode limited to 10..10 whose off code is 9. A refused value leaves both the variable
            // and the flag alone.
            if (v.ranged && !(n >= v.lo && n <= v.hi) && n != v.off) {
                log_refusal(row, k, got);
                continue;
            }
            // A lever goes through its placer (its limits); the rest is written here.
            if (!place_lever_at(v.addr, n)) *static_cast<int *>(v.addr) = n;
        } else {
            if (!std::isfinite(v.conv) || v.conv == 0.0f) continue;
            // Undoes the multiplication in out_value: with a factor of 1/3600, an input of 2 is
            // stored as 7200.
            const float x = got / v.conv;
            if (!place_lever_at(v.addr, x)) *static_cast<float *>(v.addr) = x;
        }
        if (flag && mask[k] == 'x') *flag = 1;
    }
    if (prg.track_net) {
        udp_log("We are now recieving UDP data into index #%d.\n", row);
        rpt_text("The data is (looked at as floats): ");
        for (int k = 0; k < 8; ++k) {
            float shown = not_applicable;
            // The raw bytes are shown as a float whatever the type, so an integer variable prints
            // as an unrelated number here.
            if (vars[k].addr) std::memcpy(&shown, vars[k].addr, sizeof shown);
            udp_log("%g ", static_cast<double>(shown));
        }
        rpt_text(". (-999.0=do not apply)\n");
        rpt_text("                       conversion: ");
        for (const data_var &v : vars) udp_log("%g ", static_cast<double>(v.is_int ? -998.0f : v.conv));
        rpt_text(". (-998.0=integer)\n");
        udp_log("   Let this input control Vantrel: %d. (0/1 for yes/no if not -990) Data inputs with an 'x' can control "
                "the sim, others do not: %.8s.\n\n",
                flag ? *flag : -990, mask);
    }
}

void fill_record(int row, int slot, int kind, const data_var (&vars)[8])
{
    if (slot < 0 || slot >= 200) return;
    data_struct &d = net_data_snd[slot];
    d.index = row;
    if (prg.track_net)
        udp_log("OK we are building up our net_data_snd struct, filling net_data_snd[%d] with index=%d with variables ",
                slot, row);
    for (int k = 0; k < 8; ++k) {
        const float v = out_value(vars[k], kind, k);
        // A variable that does not apply goes into the record as 0, not -999.
        d.data[k] = is_not_applicable(v, 0.001f) ? 0.0f : v;
        if (prg.track_net)
            udp_log("%g (input=%g, conv=%g, use=%d)\n", static_cast<double>(d.data[k]), static_cast<double>(v),
                    static_cast<double>(vars[k].is_int ? -998.0f : vars[k].conv), data_var_applies(kind, k));
    }
}

void write_values(int kind, const data_var (&vars)[8])
{
    std::FILE *f = data_file();
    if (!f) return;
    for (int k = 0; k < 8; ++k) {
        const float v = out_value(vars[k], kind, k);
        if (!is_not_applicable(v, 0.001f)) std::fprintf(f, "%13.5g | ", static_cast<double>(v));
    }
    data_file();  // a write that failed turns the file off now
}

void write_titles(const char *labels, int kind)
{
    std::FILE *f = data_file();
    if (!f) return;
    for (int k = 0; k < 8; ++k) {
        char a[6], b[6];
        column_labels(labels, k, kind, a, b);
        if (!a[0]) continue;
        // Blanks become underscores so that each label stays one word in the file.
        for (char &c : a)
            if (c == ' ') c = '_';
        for (char &c : b)
            if (c == ' ') c = '_';
        std::fprintf(f, "  %s,%s | ", a, b);
    }
}

void graph_sample(int slot, int kind, const data_var (&vars)[8])
{
    if (slot < 0 || slot >= DATA_GRAPH_ROWS) return;  // the history holds five graphed rows
    if (slot == 0) {
        // Slot 0 starts a new sample, wrapping to 0 after the last one, and the other slots write
        // into that same sample. Slot 0 must therefore come first in each pass.
        data_graph_next = data_graph_next >= DATA_GRAPH_SAMPLES - 1 || data_graph_next < 0 ? 0 : data_graph_next + 1;
        data_graph_time[data_graph_next] = msc.init_time;
    }
    for (int k = 0; k < 8; ++k) data_graph_history[slot][k][data_graph_next] = out_value(vars[k], kind, k);
}

void draw_legend(float x, const char *labels, int kind)
{
    for (int k = 0; k < 8; ++k) {
        char a[6], b[6];
        column_labels(labels, k, kind, a, b);
        if (!a[0]) continue;
        const float y = 94.0f - 10.0f * k;
        panel_gfx.string(graph_colour[k], x, y, a, 9999, 107);
        panel_gfx.string(graph_colour[k], x + 84.0f, y, b, 9999, 107);
    }
}

void draw_screen_titles(int n, const char *labels, int kind)
{
    float X, Y;
    screen_box(n, &X, &Y);
    panel_gfx.fillrect(33, 0.5f, X - 2.0f, Y - 12.0f, 285.0f, 31.0f);
    for (int k = 0; k < 8; ++k) {
        char a[6], b[6];
        column_labels(labels, k, kind, a, b);
        if (!a[0]) continue;
        panel_gfx.string(48, X + 36.0f * k, Y + 10.0f, a, 9999, 107);
        panel_gfx.string(48, X + 36.0f * k, Y - 10.0f, b, 9999, 107);
    }
}

void draw_screen_values(int n, int kind, const data_var (&vars)[8])
{
    float X, Y;
    screen_box(n, &X, &Y);
    for (int k = 0; k < 8; ++k) {
        const float v = out_value(vars[k], kind, k);
        if (is_not_applicable(v, 0.001f)) continue;
        char text[16];
        data_screen_text(v, text);
        panel_gfx.string(48, X + 36.0f * k, Y, text, 9999, 107);
    }
}

}  // namespace

void data_screen_text(float v, char (&out)[16])
{
    const auto fits = [&] { return std::strlen(out) <= DATA_SCREEN_CHARS; };
    // Drops decimals one at a time until the text fits. With two decimals, -0.004 is below the
    // 0.005 limit and prints as 0.00.
    for (int d = sig_decimals(v); d >= 0; --d) {
        // A value that rounds to nothing shows no sign.
        std::snprintf(out, sizeof out, "%.*f", d, std::fabs(v) < 0.5f * std::pow(10.0f, -d) ? 0.0 : v);
        if (fits()) return;
    }
    // The short exponent form comes last: 123456 becomes 1.2e5, then 1e5 if that is still too
    // long. If neither fits, the last attempt stays in out.
    for (int d = 1; d >= 0; --d) {
        char e[32];
        std::snprintf(e, sizeof e, "%.*e", d, static_cast<double>(v));  // 1.2e+05
        const char *x = std::strchr(e, 'e');
        // Infinity and NaN print without an 'e', so the plain text from the first loop is kept.
        if (!x) continue;
        std::snprintf(out, sizeof out, "%.*se%d", static_cast<int>(x - e), e, std::atoi(x + 1));
        if (fits()) return;
    }
}

int data_var_applies(int kind, int k)
{
    if (k < 0 || k > 7) return 0;
    // The kind picks which parts decide: 0 to 6 test entry k of that kind itself, while 7, 9 and
    // 10 test parts from 67, 8 and 16 on. Kind 8 always applies and an unknown kind does not.
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: return have_this_part(0, k, kind);
    case 7: return have_this_part(0, 67 + k, 0);
    case 8: return 1;
    case 9: return have_this_part(0, 8 + k, 0);
    case 10: return have_this_part(0, 16 + k, 0);
    default: return 0;
    }
}

void sub_out_dat(int mode, int row, int slot, const char *title, int kind, int *input_flag, const char *mask,
                 const data_var (&vars)[8])
{
    const char *labels;
    int name_len;
    split_title(title, &labels, &name_len);
    // The meaning of slot depends on the mode: record number, graph row, x position of the legend
    // or screen row.
    switch (mode) {
    case 0: apply_input(row, input_flag, mask, vars); break;
    case 1: fill_record(row, slot, kind, vars); break;
    case 2: write_values(kind, vars); break;
    case 3: write_titles(labels, kind); break;
    case 4: graph_sample(slot, kind, vars); break;
    case 5: draw_legend(static_cast<float>(slot), labels, kind); break;
    case 6: draw_screen_values(slot, kind, vars); break;
    case 7: draw_screen_titles(slot, labels, kind); break;
    case 8: {
        char name[500];
        const int n = intlim(name_len, 0, static_cast<int>(sizeof name) - 1);
        std::memcpy(name, title, static_cast<size_t>(n));
        name[n] = 0;
        // Here slot packs both coordinates as x * 1000 + y: 123456 draws at x 123, y 456.
        panel_gfx.string(45, static_cast<float>(slot / 1000), static_cast<float>(slot % 1000), name, 9999, 103);
        break;
    }
    default: udp_log("Data row %d was asked for mode %d, which does not exist: nothing done.\n", row, mode); break;
    }
}

void reset_data_io()
{
    for (auto &row : data_graph_history)
        for (auto &var : row)
            for (float &v : var) v = not_applicable;
    // Rebuilt from the row choices before data_file is called, because data_file clears it again
    // when the file fails.
    set.data_disk_on = 0;
    for (int on : set.data_to_disk) set.data_disk_on |= on ? 1 : 0;
    if (set.data_disk_on) {
        if (std::FILE *f = data_file()) {
            std::fputc('\n', f);
            // Numbers past the end of the table are harmless, as out_dat returns at once for them.
            for (int j = 0; j < 200; ++j)
                if (set.data_to_disk[j]) out_dat(3, j, 0);
            if (std::FILE *g = data_file()) {
                std::fputc('\n', g);
                // Buffered text may fail only when it is flushed, so the file is checked once more
                // afterwards.
                std::fflush(g);
                data_file();
            }
        }
    }
    flt[0].dist = 0.0f;
}

void data_out_reset_run()
{
    // Lets a new run try the file again and log each row's refusal once more.
    data_file_off = false;
    for (bool &b : refusal_logged) b = false;
    data_graph_next = 0;
}
