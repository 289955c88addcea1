// Needles and texts an outside program paints over the panel: each "CUST" defines or moves
// one needle (a rectangle of the custom panel picture, TEX_PANEL_CUSTOM), each "TEXT" places one
// line for a second. Kept in two tables, drawn at the end of every panel pass.
#include <cmath>
#include <cstring>

#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "PANEL.H"
#include "UDP.H"
#include "HL_CLOCK.H"

namespace {

constexpr int NEEDLES = 500, TEXTS = 250;
constexpr size_t TEXT_CHARS = 151;  // a text ends at 151 characters, whatever its buffer holds

struct needle {
    int type;
    float x, y, angle, s1, t1, s2, t2;
};
needle net_needles[NEEDLES];
text_struct net_texts[TEXTS];

bool same_place(const text_struct &a, const text_struct &b)
{
    return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f;
}

// The entry a text at t's place goes to: the first at the same place or free, else the one
// that expired longest ago; -1 when every entry is live.
int text_entry(const text_struct &t)
{
    for (int i = 0; i < TEXTS; ++i)
        if (net_texts[i].font == 0 || same_place(net_texts[i], t)) return i;
    int oldest = -1;
    for (int i = 0; i < TEXTS; ++i)
        if (!(net_texts[i].timeout > clk.elapsed_time) &&
            (oldest < 0 || net_texts[i].timeout < net_texts[oldest].timeout))
            oldest = i;
    return oldest;
}

void store_needle()
{
    const cust_struct &c = net_cust_rcv;
    if (c.index < 0 || c.index >= NEEDLES) {
        if (udp_note_due("needle number"))
            udp_log("A custom needle numbered %d was dropped: needles are numbered 0-499.\n", c.index);
        return;
    }
    if (prg.track_net)
        udp_log("OK I got the needle message to create, net_cust_rcv.index=%d, type=%d. x=%g. y=%g. angle=%g. current "
                "time=%g\n",
                c.index, c.type, static_cast<double>(c.x), static_cast<double>(c.y), static_cast<double>(c.angle),
                static_cast<double>(clk.elapsed_time));
    net_needles[c.index] = needle{c.type, c.x, c.y, c.angle, c.s1, c.t1, c.s2, c.t2};
}

void draw_needles()
{
    constexpr float px = 1.0f / 512.0f;
    for (int i = 0; i < NEEDLES; ++i) {
        const needle &n = net_needles[i];
        if (n.type <= 0) continue;
        if (prg.track_net) udp_log("plot needle #%d\n", i);
        const float hw = 0.5f * (n.s2 - n.s1), hh = 0.5f * (n.t2 - n.t1);
        // Corners about the rectangle's centre, clockwise from the lower left.
        const float cx[4] = {-hw, -hw, hw, hw}, cy[4] = {-hh, hh, hh, -hh};
        const float cs[4] = {n.s1, n.s1, n.s2, n.s2}, ct[4] = {n.t1, n.t2, n.t2, n.t1};
        // A turning needle turns clockwise by its angle about its own centre, the pivot.
        float s = 0.0f, c = 1.0f;
        if (n.type == 1) {
            const float a = n.angle * 0.017453293f;
            s = std::sin(a), c = std::cos(a);
        }
        float q[16];
        for (int k = 0; k < 4; ++k) {
            q[4 * k] = n.x + cx[k] * c + cy[k] * s;
            q[4 * k + 1] = n.y - cx[k] * s + cy[k] * c;
            q[4 * k + 2] = cs[k] * px;
            q[4 * k + 3] = ct[k] * px;
        }
        panel_gfx.quads(TEX_PANEL_CUSTOM.lo, n.type == 1 ? 0 : 49, 1.0f, q, 1, 1, BLEND_ON);
    }
}

void store_text()
{
    text_struct t = net_text_rcv;
    t.text[TEXT_CHARS] = 0;
    if (t.font < 0) t.font = 0;
    if (t.font > 0 && (!font_table::find_font(t.font) || t.color < 0 || t.color >= NUM_COLORS)) {
        if (udp_note_due("text font"))
            udp_log("A custom text with font %d and colour %d was dropped: the drawing has no such font or colour.\n",
                    t.font, t.color);
        return;
    }
    if (prg.track_net) {
        udp_log("OK we got into handle_TEXT2, plot=0");
        udp_log("OK we got the TEXT struct, and here is what I THINK I got:\n");
        udp_log("   net_text_rcv.font =%d\n   net_text_rcv.color=%d\n   net_text_rcv.x    =%g\n   net_text_rcv.y    "
                "=%g\n   net_text_rcv.text =%s\n",
                t.font, t.color, static_cast<double>(t.x), static_cast<double>(t.y), t.text);
    }
    const int n = text_entry(t);
    if (n < 0) {
        if (udp_note_due("texts full"))
            udp_log("A custom text at (%g, %g) was dropped: all 250 texts are showing.\n", static_cast<double>(t.x),
                    static_cast<double>(t.y));
        return;
    }
    text_struct &e = net_texts[n];
    e.font = t.font, e.color = t.color, e.x = t.x, e.y = t.y;
    std::memcpy(e.text, t.text, sizeof e.text);
    e.timeout = clk.elapsed_time + 1.0f;
    if (prg.track_net)
        udp_log("   n_use=%d\n   so we assign this data as follows:\n   text[n_use].font =%d\n   text[n_use].color=%d\n"
                "   text[n_use].x    =%g\n   text[n_use].y    =%g\n   text[n_use].text =%s\n   text[n_use].timeout "
                "=%g\n",
                n, e.font, e.color, static_cast<double>(e.x), static_cast<double>(e.y), e.text,
                static_cast<double>(e.timeout));
}

void draw_texts()
{
    for (const text_struct &t : net_texts) {
        if (t.font <= 0 || !(t.timeout > clk.elapsed_time)) continue;
        if (prg.track_net)
            udp_log("OK we will plot the custom TEXT string, at (%g, %g) we will say %s\n", static_cast<double>(t.x),
                    static_cast<double>(t.y), t.text);
        panel_gfx.string(t.color, t.x, t.y, t.text, 9999, t.font);
    }
}

}  // namespace

void handle_CUST(int plot)
{
    if (plot == 0) store_needle();
    else if (plot == 1) draw_needles();
}

void handle_TEXT(int plot)
{
    if (prg.track_net) udp_log("OK we got into handle_TEXT1, plot=%d", plot);
    if (plot == 0) store_text();
    else if (plot == 1) draw_texts();
}

void custom_tables_clear()
{
    std::memset(net_needles, 0, sizeof net_needles);
    std::memset(net_texts, 0, sizeof net_texts);
}
