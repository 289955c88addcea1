// The network and data-output window (3): which data rows go to the network, the data file,
// the graph and the screen, and which peers this machine talks to. The data graph window
// (19): the recent history of the graphed rows with a cursor that reads them.
//
// Sections: data rows page · peer slots page · graph window
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "SHELL.H"
#include "SIM_NET_WINDOWS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

// ---- Data rows page ------------------------------------------------------------------------

namespace {

// Rows that start a new group in their column: an empty step stands before each.
const int group_starts[] = {2, 5, 8, 11, 14, 18, 20, 30, 37, 43, 48, 55, 57, 59, 64, 70, 72, 78, 90, 92, 94, 97};
// Columns start at rows 0, 23, 53 and 82. data_row_place looks a row's column up here, then takes
// the x at the same index in column_x.
const int column_first[4] = {0, 23, 53, 82};
const float column_x[4] = {60.0f, 300.0f, 540.0f, 780.0f};

// Clears the lowest-numbered selected rows while more than `most` are selected.
void keep_at_most(int (&rows)[200], int most)
{
    int n = 0;
    for (int r : rows) n += r ? 1 : 0;
    // The scan runs upward from row 0 and stops as soon as the count fits. With rows 3, 10, 20,
    // 30, 40 and 50 set and a limit of 5, row 3 is cleared and the other five stay.
    for (int k = 0; k < 200 && n > most; ++k)
        if (rows[k]) rows[k] = 0, --n;
}

void data_rows_page()
{
    const char *title = lng.text[255];
    OGL_string(45, 0.5f * (wnd.win_dx - str_dx(title)), 14.0f, title, 9999, 'g');
    for (int k = 0; k < DATA_ROWS; ++k) {
        float x, y;
        data_row_place(k, &x, &y);
        OGL_number(45, x - 30.0f, y, static_cast<float>(k), k >= 100 ? 3 : 2, 0, 0, 'g');
        BTN_bool(x, y, &set.data_to_internet[k], lng.text[533], 0);
        BTN_bool(x + 18.0f, y, &set.data_to_disk[k], lng.text[534], 0);
        BTN_bool(x + 36.0f, y, &set.data_to_graph[k], lng.text[535], 0);
        BTN_bool(x + 54.0f, y, &set.data_to_screen[k], lng.text[536], 0);
        // Both coordinates travel in one integer, x in the thousands and y below. Row 0 at x 60, y
        // 680 gives 128 * 1000 + 680 = 128680. This works because y starts at 680 and goes down,
        // so it stays under 1000.
        out_dat(8, k, static_cast<int>(x + 68.0f) * 1000 + static_cast<int>(y));
    }
    // Runs after the whole loop of boxes, so the limits are applied to the selection as this frame
    // leaves it.
    data_row_limits();
    BTN_bool(830.0f, 130.0f, &set.dump_parts_props, lng.text[113], 0);
    BTN_bool(830.0f, 112.0f, &set.dump_parts_wings, lng.text[114], 0);
    BTN_bool(830.0f, 94.0f, &set.dump_parts_vstabs, lng.text[115], 0);
}

// ---- Peer slots page ---------------------------------------------------------------------------

const char *const role_name[13] = {"multiplayer",
                                   "monitor 1",
                                   "monitor 2",
                                   "monitor 3",
                                   "monitor 4",
                                   "monitor 5",
                                   "master machine, is external view",
                                   "master machine, is external cockpit",
                                   "master machine, is external anything",
                                   "master machine, is external IOS",
                                   "IOS",
                                   "motion platform",
                                   "data output sender"};
// Each slot's label texts: the first line and the second (0: none).
const int label_text[13][2] = {{266, 700}, {267, 0},   {268, 0},   {269, 0},   {270, 0},   {271, 701}, {272, 702},
                               {273, 703}, {274, 704}, {275, 705}, {276, 706}, {277, 707}, {278, 708}};

// Draws the 13 slots, numbered 0 to 12, and edits them in place in net. Within a slot the order is
// entry fields, then the on/off box, then the address cleanup. UDP_init comes last so that it runs
// on cleaned addresses and settled slot choices.
void peer_slots_page()
{
    float nx, ny;
    BTN_subwin(0.0f, 13, -1.0f, 160.0f, -1.0f, 480.0f, "", &nx, &ny);
    BTN_subwin(0.0f, 13, -1.0f, -1.0f, -1.0f, 140.0f, "", &nx, &ny);
    OGL_string(45, 220.0f, 700.0f, lng.text[256], 9999, 'g');
    OGL_string(45, 220.0f, 686.0f, lng.text[257], 9999, 'g');
    OGL_string(45, 220.0f, 672.0f, lng.text[258], 9999, 'g');
    OGL_string(46, 230.0f + str_dx(lng.text[258]), 672.0f, net.str_ipad_us, 9999, 'g');
    for (int i = 0; i <= 12; ++i) {
        const float y = peer_slot_y(i);
        OGL_string(45, 20.0f, y, lng.text[label_text[i][0]], 9999, 'g');
        if (label_text[i][1]) OGL_string(45, 20.0f, y - 10.0f, lng.text[label_text[i][1]], 9999, 'g');
        if (net.use_ip[i]) {
            // The address fields are numbered 0 to 12 and the port fields 20 to 32, so no two
            // fields on this page share a number.
            BTN_enterstring(PEER_ADDR_X, y, net.str_ipad_them[i], 16, i, "");
            BTN_enterstring(PEER_PORT_X, y, net.str_port_them[i], 6, i + 20, "");
        }
        if (BTN_bool(PEER_BOX_X, y, &net.use_ip[i], lng.text[709], 0)) peer_slot_toggled(i);
        peer_address_clean(i);
    }
    if (net.use_ip[11] || net.use_ip[12])
        BTN_flt_range(PEER_RATE_X, PEER_RATE_Y, &set.network_data_rate, 2, 0, 1.0f, 50.0f, lng.text[116]);
    for (int i = 0; i <= 12; ++i) {
        char line[200];
        peer_status_line(i, line, sizeof line);
        // The height depends on the slot and not on how many lines came before. Slot 0 writes at
        // 140 and slot 12 at 20, and a silent slot leaves a gap instead of moving the others.
        if (line[0]) OGL_string(45, 20.0f, 140.0f - 10.0f * i, line, 9999, 'g');
    }
    // What the network dropped, and a port it could not have.
    char line[120];
    std::snprintf(line, sizeof line, "refused senders: %ld", udp_count.refused);
    OGL_string(45, 700.0f, 120.0f, line, 9999, 'g');
    std::snprintf(line, sizeof line, "malformed: %ld", udp_count.malformed);
    OGL_string(45, 700.0f, 108.0f, line, 9999, 'g');
    std::snprintf(line, sizeof line, "overflow: %ld", udp_count.overflow);
    OGL_string(45, 700.0f, 96.0f, line, 9999, 'g');
    if (udp_count.port_in_use) OGL_string(45, 700.0f, 84.0f, "port in use", 9999, 'g');
    UDP_init();  // edits take effect while they are typed
}

}  // namespace

void data_row_place(int k, float *x, float *y)
{
    // Searches from the last column back to the one whose first row is not above k. Row 30 is
    // below 82 and 53 but not below 23, so it lands in column 1.
    int col = 3;
    while (col > 0 && k < column_first[col]) --col;
    int steps = k - column_first[col];
    // Counts the group starts after the column's first row, up to and including k. Row 30 is 7
    // rows below 23, and its own group start adds one empty step, so y is 680 - 18 * 8 = 536.
    // Groups in earlier columns must not count, or the column would start too low.
    for (int g : group_starts)
        if (g > column_first[col] && g <= k) ++steps;
    *x = column_x[col];
    *y = 680.0f - 18.0f * static_cast<float>(steps);
}

// The graph limit has to agree with the number of rows data_graph_history holds, because
// graphed_rows pairs selected rows with history slots one to one.
void data_row_limits()
{
    keep_at_most(set.data_to_graph, 5);
    keep_at_most(set.data_to_screen, 16);
}

// Slot 0 stands at 600, slots 1 to 5 run from 550 to 470 in steps of 20, and slots 6 to 12 from
// 430 to 190 in steps of 40. The wider step leaves room for the second label line, which is drawn
// 10 below the first.
float peer_slot_y(int i)
{
    if (i <= 0) return 600.0f;
    if (i <= 5) return 550.0f - 20.0f * static_cast<float>(i - 1);
    return 470.0f - 40.0f * static_cast<float>(i - 5);
}

// Keeps two families of slots apart: monitors and IOS (1 to 5 and 10) against master machine (6 to
// 9). Monitors and IOS may be on together, but a master slot also turns off the other three
// masters. Slots 0, 11 and 12 change nothing. The slot's own new state is not looked at, and
// net.use_ip[i] itself is left as it is.
void peer_slot_toggled(int i)
{
    const bool monitor_or_ios = (i >= 1 && i <= 5) || i == 10;
    const bool master = i >= 6 && i <= 9;
    if (monitor_or_ios)
        for (int s = 6; s <= 9; ++s) net.use_ip[s] = 0;
    if (master) {
        for (int s = 1; s <= 5; ++s) net.use_ip[s] = 0;
        net.use_ip[10] = 0;
        for (int s = 6; s <= 9; ++s)
            if (s != i) net.use_ip[s] = 0;
    }
}

void peer_address_clean(int i)
{
    if (i < 0 || i >= 20) return;
    char *a = net.str_ipad_them[i];
    bool ended = false;
    // Cuts the text at the first character that is not a digit or a dot, then zeroes the rest of
    // the buffer. "12.3x4" becomes "12.3". The terminator also ends the text, so leftovers of a
    // longer earlier address are wiped too.
    for (size_t c = 0; c < sizeof net.str_ipad_them[i]; ++c) {
        if (!((a[c] >= '0' && a[c] <= '9') || a[c] == '.')) ended = true;
        if (ended) a[c] = 0;
    }
}

void peer_status_line(int i, char *out, int size)
{
    // The empty result is written first, so each early return leaves a string the caller can test
    // with line[0]. The buffer must therefore hold at least one character.
    out[0] = 0;
    if (i < 0 || i > 12 || !net.con_test[i]) return;
    std::snprintf(out, static_cast<size_t>(size), "Got a test transmission from someone talking to a %s %4.1f seconds ago.",
                  role_name[i], static_cast<double>(clk.elapsed_time - net.con_time[i]));
}

void net_data_window()
{
    BTN_fillwin(1, 18);
    BTN_tab(0, 0, &set.netW_tab, lng.text[372]);
    BTN_tab(1, 0, &set.netW_tab, lng.text[373]);
    // Tab 1 shows the peers and any other value shows the data rows. UDP_init is called from the
    // peer page, so this window runs it just in the frames that draw that page.
    if (set.netW_tab == 1) peer_slots_page();
    else data_rows_page();
    BTN_zap_boxes(0);
}

// ---- Graph window --------------------------------------------------------------------------------

graph_view graph_state;

namespace {

// Width of the visible time window, in the units of data_graph_time. The cursor position, the
// scroll step and x_of all scale by it.
constexpr float span = 5.0f;
const int value_colour[8] = {60, 66, 50, 49, 79, 51, 55, 72};

// A stored -999 marks an absent value, with a tolerance of 0.01. A value that is not a number also
// fails the comparison and counts as absent.
bool has_value(float v) { return std::fabs(v + 999.0f) >= 0.01f; }

// The graphed rows in row order (at most the five the history holds).
int graphed_rows(int (&rows)[DATA_GRAPH_ROWS])
{
    int n = 0;
    // The position in rows is also the slot in data_graph_history. With rows 4, 17 and 60
    // selected, slot 1 is drawn and labelled as row 17.
    for (int j = 0; j < 200 && n < DATA_GRAPH_ROWS; ++j)
        if (set.data_to_graph[j]) rows[n++] = j;
    return n;
}

bool sample_has_value(int l)
{
    for (auto &slot : data_graph_history)
        for (auto &var : slot)
            if (has_value(var[l])) return true;
    return false;
}

float scale_of(int n)
{
    // Starting at 1 keeps the division in the plot away from zero and leaves small values
    // unmagnified. The peak is taken over all eight variables and the whole history, hidden curves
    // included, so hiding a curve or scrolling does not rescale the rest.
    float s = 1.0f;
    for (auto &var : data_graph_history[n])
        for (float v : var)
            if (has_value(v)) s = fltmax2(s, std::fabs(v));
    return s;
}

// The sample the cursor reads: the last whose time is at most t while the next one's is at
// least t; -1 when none.
int cursor_sample(float t)
{
    // The loop does not stop at the first match. With times 10.0, 10.5 and 11.0 and t at 10.5, the
    // first two samples both qualify and the later one is kept.
    int found = -1;
    for (int l = 0; l < DATA_GRAPH_SAMPLES; ++l) {
        if (!sample_has_value(l)) continue;
        const int j = (l + 1) % DATA_GRAPH_SAMPLES;
        if (data_graph_time[l] <= t && data_graph_time[j] >= t) found = l;
    }
    return found;
}

}  // namespace

void graph_state_reset()
{
    // Clears the whole view first, then switches every curve on. The refresh value of 1 is the
    // lower end of its slider's range.
    graph_state = graph_view{};
    for (auto &row : graph_state.show)
        for (int &s : row) s = 1;
    graph_state.refresh = 1.0f;
}

// With no samples the result is tmin 9.9e9 and tmax 0, so tmin is above tmax. Callers must allow
// for that, as graph_scroll does by taking the larger of tmin and tmax - span for the upper limit.
void graph_extent(float *tmin, float *tmax)
{
    *tmin = 9.9e9f;
    *tmax = 0.0f;
    for (int l = 0; l < DATA_GRAPH_SAMPLES; ++l) {
        if (!sample_has_value(l)) continue;
        *tmin = fltmin2(*tmin, data_graph_time[l]);
        *tmax = fltmax2(*tmax, data_graph_time[l]);
    }
}

void graph_plot_box(float *x1, float *y1, float *x2, float *y2)
{
    *x1 = 20.0f;
    *x2 = wnd.win_dx - 20.0f;
    *y1 = 152.0f;
    *y2 = wnd.win_dy - 44.0f;
}

void graph_scroll(float mx, float my, float prd)
{
    float x1, y1, x2, y2;
    graph_plot_box(&x1, &y1, &x2, &y2);
    // Outside the plot's height the cursor keeps its last position and nothing scrolls. Within it,
    // a pointer past the left or right edge holds the cursor at that edge while t0 moves by span *
    // prd per call.
    if (my >= y1 && my <= y2) {
        graph_state.cursor_t = fltlim((mx - x1) / (x2 - x1) * span, 0.0f, span);
        if (mx < x1) graph_state.t0 -= span * prd;
        if (mx > x2) graph_state.t0 += span * prd;
    }
    float tmin, tmax;
    graph_extent(&tmin, &tmax);
    // Keeps a full window inside the history. Samples from 100 to 112 let t0 run from 100 to 107,
    // while samples from 100 to 103 pin it at 100. It applies wherever the pointer is, because the
    // history itself moves on.
    graph_state.t0 = fltlim(graph_state.t0, tmin, fltmax2(tmin, tmax - span));
}

int graph_segment_drawn(int l)
{
    if (l < 0 || l >= DATA_GRAPH_SAMPLES) return 0;
    const int j = (l + 1) % DATA_GRAPH_SAMPLES;
    const float a = data_graph_time[l], b = data_graph_time[j], t0 = graph_state.t0;
    // Both ends must lie in the window, so a segment crossing its edge is left out whole. The a <
    // b test drops the seam of the ring, where the newest sample is followed by the oldest;
    // without it a line would run back across the plot.
    return a >= t0 && a <= t0 + span && b >= t0 && b <= t0 + span && a < b;
}

void data_graph_window()
{
    static bool started;
    // The reset happens on the first draw only, so scroll position and hidden curves survive
    // closing and reopening the window.
    if (!started) graph_state_reset(), started = true;
    float x1, y1, x2, y2;
    graph_plot_box(&x1, &y1, &x2, &y2);
    BTN_fillwin(1, 18);
    float nx, ny;
    const float plot_dy = 2.0f * std::ceil(0.5f * (y2 - 145.0f + 6.0f));  // frames are an even height
    BTN_subwin(0.0f, 13, -1.0f, 145.0f, -1.0f, plot_dy, "", &nx, &ny);
    BTN_subwin(0.0f, 13, -1.0f, -1.0f, -1.0f, 124.0f, "", &nx, &ny);

    // Comes before anything that reads t0 or cursor_t, so the slider, labels, curves and readouts
    // of one frame agree on the same time window.
    graph_scroll(inp.mx, inp.my, clk.prd);
    float tmin, tmax;
    graph_extent(&tmin, &tmax);
    BTN_flt_range(943.0f, 54.0f, &graph_state.t0, 5, 0, tmin, fltmax2(tmin, tmax - span), lng.text[282]);
    BTN_flt_range(963.0f, 94.0f, &graph_state.refresh, 3, 0, 1.0f, 999.0f, lng.text[281]);

    auto x_of = [&](float t) { return x1 + (x2 - x1) * t / span; };
    char time[32];
    for (int k = 1; k <= 4; ++k) {
        BTN_frame1(9, x_of(static_cast<float>(k)), y1 - 14.0f, 40.0f, 0);
        std::snprintf(time, sizeof time, "%.1f", static_cast<double>(graph_state.t0 + k));
        OGL_string(45, x_of(static_cast<float>(k)) - 15.0f, y1 - 17.0f, time, 9999, 'g');
    }
    const float xc = x_of(graph_state.cursor_t);
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(graph_state.t0 + graph_state.cursor_t));
    OGL_string(46, xc - 15.0f, y1 - 32.0f, time, 9999, 'g');
    OGL_line(45, 1.0f, x1, y2, x2, y2);
    OGL_line(45, 1.0f, x1, 0.5f * (y1 + y2), x2, 0.5f * (y1 + y2));
    OGL_line(45, 1.0f, x1, y1, x2, y1);
    OGL_line(46, 0.5f, xc, y1, xc, y2);

    int rows[DATA_GRAPH_ROWS];
    const int n = graphed_rows(rows);
    // Value 0 falls at b + h, the middle, and plus or minus scale falls 2 inside the top and
    // bottom edges. With a scale of 250, a value of -125 is drawn at b + 0.5 * h.
    const float b = y1 + 2.0f, h = (y2 - 2.0f - b) / 2.0f;
    panel_gfx.scissors(x1, y1, x2 - x1, y2 - y1);
    for (int s = 0; s < n; ++s) {
        const float scale = scale_of(s);
        for (int k = 0; k < 8; ++k) {
            if (!graph_state.show[s][k]) continue;
            const float *v = data_graph_history[s][k];
            for (int l = 0; l < DATA_GRAPH_SAMPLES; ++l) {
                const int j = (l + 1) % DATA_GRAPH_SAMPLES;
                // A value missing at either end breaks the curve there instead of drawing a line
                // to the -999 marker.
                if (!has_value(v[l]) || !has_value(v[j]) || !graph_segment_drawn(l)) continue;
                panel_gfx.line(value_colour[k], 1.0f, x_of(data_graph_time[l] - graph_state.t0),
                               b + h * (v[l] / scale + 1.0f), x_of(data_graph_time[j] - graph_state.t0),
                               b + h * (v[j] / scale + 1.0f));
            }
        }
    }
    panel_gfx.scissors_end();

    const int at = cursor_sample(graph_state.t0 + graph_state.cursor_t);
    for (int s = 0; s < n; ++s) {
        const float x = 56.0f + 175.0f * s;
        BTN_frame2(13, x - 26.0f, 20.0f, 170.0f, 96.0f, "");
        out_dat(5, rows[s], static_cast<int>(x));
        // When no sample lies under the cursor, the frame and row title stay, but the readouts and
        // their curve boxes are skipped.
        if (at < 0) continue;
        for (int k = 0; k < 8; ++k) {
            const float v = data_graph_history[s][k][at];
            if (!has_value(v)) continue;
            const float y = 94.0f - 10.0f * k;
            // This box sets the same flag the curve loop above tests. Hiding a curve leaves its
            // number and box in place, so it can be switched back on.
            BTN_bool(x - 14.0f, y, &graph_state.show[s][k], "", 0);
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", sig_decimals(v), static_cast<double>(v));
            OGL_string(value_colour[k], x + 36.0f, y, text, 9999, 'k');
        }
    }
    BTN_zap_boxes(0);
}
