// The element tables of the flight screen: speed, angle of attack, flow direction, downwash,
// propwash and centre of lift of every element of the user aircraft's discs, wings and
// stabilisers. The three tables of one frame stack downwards from the top of the screen.
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

namespace {

float line_y, bottom_y;  // the next line; the bottom of the last part drawn
long layout_frame = -1;
bool layout_started;

void label(const char *text) { panel_gfx.string(48, 289.0f, line_y, text, 9999, 107); }
void num(float x, float v, int digits, int decimals, int sign) { panel_gfx.number(48, x, line_y, v, digits, decimals, sign, 107); }
void next_line() { line_y -= 10.0f; }

void draw_part(int kind, int part)
{
    const flt_struct &f = flt[0];
    const int n = acf_elements(pln[0], part);
    label(partname(part));
    if (kind == 0) panel_gfx.string(48, 361.0f, line_y, "(blade at 12 O'Clock looking along direction of thrust)", 9999, 107);
    next_line();
    label("Element:        ");
    for (int e = 0; e < n; ++e) num(406.0f + 36.0f * e, static_cast<float>(e), 1, 0, 0);
    next_line();
    label("V         (KTAS)");
    for (int e = 0; e < n; ++e) num(388.0f + 36.0f * e, f.v_el[part][e][0] * con.msctokts, 4, 0, 0);
    next_line();
    label("Alpha     ( deg)");
    for (int e = 0; e < n; ++e) num(388.0f + 36.0f * e, f.alpha_el[part][e][0], 4, 1, 1);
    next_line();
    label("Flow Dir  ( deg)");
    for (int e = 0; e < n; ++e) num(388.0f + 36.0f * e, f.del_dir[part][e][0], 4, 1, 1);
    if (kind != 0) {
        next_line();
        label("Downwash  ( deg)");
        for (int e = 0; e < n; ++e) num(388.0f + 36.0f * e, f.downwash_deg[part][e], 4, 1, 1);
        next_line();
        label("Propwash  (part)");
        for (int e = 0; e < n; ++e) num(394.0f + 36.0f * e, f.propwash_rat[part][e], 3, 2, 1);
    } else {
        next_line();
        label("Propwash  (KTAS)");
        for (int e = 0; e < n; ++e) num(394.0f + 36.0f * e, f.ringDVinc[part][e] * con.msctokts, 3, 0, 1);
        next_line();
        label("Tip Speed (Mach)");
        const float a = con.lcl_a != 0.0f ? con.lcl_a : 1.0f;
        for (int c = 0; c < 4; ++c) num(388.0f + 36.0f * c, n > 0 ? f.v_el[part][n - 1][c] / a : 0.0f, 4, 3, 1);
        panel_gfx.string(48, 540.0f, line_y, "(data at 4 clock positions)", 9999, 107);
    }
    next_line();
    label("Q center  (span)");
    if (kind == 0)
        for (int c = 0; c < 4; ++c) num(388.0f + 36.0f * c, f.Q_centroid_loc[part][c], 4, 3, 1);
    else
        num(388.0f, f.Q_centroid_loc[part][0], 4, 3, 1);
}

}  // namespace

void draw_element_data(int kind)
{
    if (kind < 0 || kind > 2) return;
    if (!layout_started) {
        bottom_y = wnd.yoff + 735.0f;
        layout_started = true;
    }
    if (clk.cntr != layout_frame) {
        layout_frame = clk.cntr;
        line_y = wnd.yoff + 735.0f;
    }
    // The box reaches down to where the tables ended last: it lags a frame behind them.
    panel_gfx.fillrect(33, 0.5f, 287.0f, bottom_y - 2.0f, 450.0f, line_y + 9.0f - (bottom_y - 2.0f));
    static const int first[3] = {0, 8, 16}, last[3] = {7, 15, 19};
    for (int part = first[kind]; part <= last[kind]; ++part) {
        if (!have_this_part(0, part, 6)) continue;  // lost, hidden or absent parts have no table
        draw_part(kind, part);
        bottom_y = line_y;
        line_y -= 20.0f;
    }
}

void element_data_reset()
{
    layout_started = false;
    layout_frame = -1;
}
