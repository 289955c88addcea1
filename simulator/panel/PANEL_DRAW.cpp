// The panel pass: once a frame in the 2-D panel views it keys the Morse ident, draws and
// clicks the aircraft's 200 instrument slots through one table indexed by type code, re-arms
// the master latches, lets the network draw its texts and needles and shows the warnings.
//
// Sections: drawing calls · the dispatch table · counters · the pass
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_FONT_TABLE.H"
#include "HL_GRAPH.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

// The instrument being drawn. draw_slot sets these three before each draw call, and the instrument
// code reads them in place of arguments; code that borrows ins_type_now has to put it back.
int ins_type_now;
float ins_size_now = 1.0f;
// Slot index during a draw, -1 outside the pass.
int ins_slot_now = -1;

// ---- Drawing calls: the drawing library's batched primitives ----------------------------------

namespace {

void default_quads(int texture, int colour, float alpha, const float *xyst, int count, int units, int blend)
{
    OGL_2dquads(texture, colour, alpha, xyst, count, units, blend);
}

// A cell font's glyph as one quad from its font image.
void default_glyph(int colour, float alpha, float x, float y, int character, int font)
{
    const font_table::font_spec *f = font_table::find_font(font);
    float s0, t0, w, h;
    // An unknown font, or a character the font lacks, draws nothing and takes no default glyph.
    if (!f || !font_glyph(font, character, &s0, &t0, &w, &h)) return;
    const int tex = f->image == font_table::IMG_LINEAR ? lin_tex() : (f->image == font_table::IMG_NEAREST ? near_tex() : TEX_INTERFACE_ATLAS);
    // Glyph places and sizes are in pixels of a 512-pixel image, while the quad wants fractions: a
    // glyph starting at pixel 64 has the coordinate 0.125.
    const float k = 1.0f / 512.0f;
    x += f->shift;
    float q[16];
    panel_box_quad(q, x, y, x + w, y + h, s0 * k, t0 * k, (s0 + w) * k, (t0 + h) * k);
    OGL_2dquads(tex, colour, alpha, q, 1, 1, BLEND_ON);
}

}  // namespace

panel_draw_calls panel_draw_defaults()
{
    // Value-initialised, so a member that is not filled in below is a null pointer and not
    // garbage.
    panel_draw_calls d{};
    d.quads = default_quads;
    d.ink_quads = OGL_2dquads_ink;
    d.line = OGL_line;
    d.fillrect = OGL_fillrect;
    d.framerect = OGL_framerect;
    d.string = OGL_string;
    d.number = OGL_number;
    d.glyph = default_glyph;
    d.scissors = OGL_scissors;
    d.scissors_end = OGL_scissors_end;
    d.lines_3d = OGL_lines_3d;
    d.world_view = panel_default_world_view;
    return d;
}

// The instruments draw through this table, so replacing a member redirects that call for every
// instrument using it. It is filled during static initialisation, so start-up code in other files
// may find it still empty.
panel_draw_calls panel_gfx = panel_draw_defaults();

// ---- The dispatch table ---------------------------------------------------------------------

namespace {

using draw_fn = void (*)(const panel_call &);

// A run of codes drawn alike. One row per family and argument set, in the order of the codes.
struct code_run {
    // Both ends are included.
    int lo, hi;
    draw_fn draw;
    const char *family;
    panel_counter_rule rule;
    int counter;  // -1: each code counts alone; else the first code of the shared group
    // Copied to each code of the run and reached by the draw function through panel_call; the
    // radio heads use the first four.
    int args[5];
};

const int *arg(const panel_call &c) { return c.args; }

// The lambdas capture nothing, which is what lets them convert to plain function pointers. A code
// in no run, such as 157 to 165, keeps a null draw and is skipped by the pass. Where two runs name
// the same counter, as 34 to 35 and 36 do, their slots go on numbering the engines together.
const code_run runs[] = {
    {0, 0, ins_tail_number, "tail number", COUNT_NONE, 0, {}},
    {1, 8, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {9, 9, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, -1, {}},
    {10, 21, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {22, 23, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_GEAR, 22, {}},
    {24, 30, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {31, 33, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, -1, {}},
    {34, 35, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, 34, {}},
    {36, 36, ins_starter, "starter", COUNT_ENGINE, 34, {}},
    {37, 38, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {39, 46, [](const panel_call &) { panel_knobs(); }, "knobs", COUNT_NONE, 0, {}},
    {47, 48, [](const panel_call &c) { panel_levers(c.instance, c.travel); }, "levers", COUNT_ENGINE, 47, {}},
    {49, 50, [](const panel_call &c) { panel_levers(c.instance, c.travel); }, "levers", COUNT_ENGINE, 49, {}},
    {51, 52, [](const panel_call &c) { panel_levers(c.instance, c.travel); }, "levers", COUNT_ENGINE, 51, {}},
    {53, 54, [](const panel_call &c) { panel_levers(c.instance, c.travel); }, "levers", COUNT_ENGINE, 53, {}},
    {55, 55, [](const panel_call &c) { panel_levers(c.instance, c.travel); }, "levers", COUNT_ENGINE, 55, {}},
    {56, 61, [](const panel_call &c) { panel_levers(0, c.travel); }, "levers", COUNT_NONE, 0, {}},
    {62, 65, [](const panel_call &) { panel_flap_lever(); }, "flap lever", COUNT_NONE, 0, {}},
    {66, 73, [](const panel_call &) { panel_trim(-1, inp.delay_dragging); }, "trim", COUNT_NONE, 0, {}},
    {74, 88, [](const panel_call &) { panel_asi(); }, "airspeed", COUNT_NONE, 0, {}},
    {89, 89, [](const panel_call &) { panel_aoa(); }, "angle of attack", COUNT_NONE, 0, {}},
    {90, 93, [](const panel_call &) { panel_attitude(); }, "attitude", COUNT_NONE, 0, {}},
    {94, 100, [](const panel_call &) { panel_altimeter(); }, "altimeter", COUNT_NONE, 0, {}},
    {101, 101, ins_turn_coordinator, "turn coordinator", COUNT_NONE, 0, {}},
    {102, 102, ins_turn_rate, "turn rate", COUNT_NONE, 0, {}},
    {103, 105, ins_slip_ball, "slip ball", COUNT_NONE, 0, {}},
    {106, 108, [](const panel_call &) { panel_compass(); }, "compass", COUNT_NONE, 0, {}},
    {109, 121, [](const panel_call &) { panel_hsi(); }, "HSI", COUNT_NONE, 0, {}},
    {122, 130, [](const panel_call &) { panel_vvi(); }, "VVI", COUNT_NONE, 0, {}},
    {131, 131, [](const panel_call &) { panel_vor_cdi(0); }, "CDI", COUNT_NONE, 0, {}},
    {132, 132, [](const panel_call &) { panel_vor_cdi(1); }, "CDI", COUNT_NONE, 0, {}},
    {133, 156, [](const panel_call &) { panel_adf_rmi(); }, "ADF and RMI", COUNT_NONE, 0, {}},
    {166, 184, [](const panel_call &) { panel_efis_elements(); }, "EFIS", COUNT_NONE, 0, {}},
    {185, 187, [](const panel_call &) { panel_moving_map(); }, "moving map", COUNT_NONE, 0, {}},
    {188, 188, [](const panel_call &) { panel_orbiter_pfd(); }, "space PFD", COUNT_NONE, 0, {}},
    {189, 189, [](const panel_call &) { panel_orbiter_hsd(); }, "space HSD", COUNT_NONE, 0, {}},
    {190, 190, [](const panel_call &) { panel_orbiter_vsd(); }, "space VSD", COUNT_NONE, 0, {}},
    {191, 191, [](const panel_call &c) { panel_3d_view(c.instance); }, "3-D view", COUNT_ALTERNATE, -1, {}},
    {192, 192, [](const panel_call &) { panel_map_mode(); }, "map mode", COUNT_NONE, 0, {}},
    {193, 205, [](const panel_call &) { panel_ecam(); }, "ECAM", COUNT_NONE, 0, {}},
    {206, 210, [](const panel_call &) { panel_ecam_mode(); }, "ECAM mode", COUNT_NONE, 0, {}},
    {211, 212, [](const panel_call &) { panel_audio_select(); }, "audio panel", COUNT_NONE, 0, {}},
    {213, 214, ins_marker_lights, "marker lights", COUNT_NONE, 0, {}},
    // Radio heads: receiver, NAV part, COM part, ADF part; the style is 1 for the pair's even code.
    {215, 216, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {0, 1, 0, 0}},
    {217, 218, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {1, 1, 0, 0}},
    {219, 220, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {0, 0, 1, 0}},
    {221, 222, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {1, 0, 1, 0}},
    {223, 224, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {0, 1, 1, 0}},
    {225, 226, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {1, 1, 1, 0}},
    {227, 228, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {2, 0, 0, 1}},
    {229, 230, [](const panel_call &c) { panel_radio_heads(arg(c)[0], arg(c)[1], arg(c)[2], arg(c)[3], c.type % 2 == 0); },
     "radios", COUNT_NONE, 0, {3, 0, 0, 1}},
    {231, 231, [](const panel_call &) { panel_radio_heads(0, 1, 1, 1, 1); }, "radios", COUNT_NONE, 0, {}},
    {232, 234, [](const panel_call &) { panel_gps(0); }, "GPS", COUNT_NONE, 0, {}},
    {235, 238, [](const panel_call &) { panel_dme(); }, "DME", COUNT_NONE, 0, {}},
    {239, 241, [](const panel_call &) { panel_transponder(0); }, "transponder", COUNT_NONE, 0, {}},
    {242, 293, [](const panel_call &) { panel_autopilot(); }, "autopilot", COUNT_NONE, 0, {}},
    // Engine gauges: one next_engine_for_gauge counter for each group of four codes.
    {294, 321, [](const panel_call &c) { update_eng_asi(c.type, 0, 0, c.instance, 0); }, "engine gauges",
     COUNT_NEXT_ENGINE, -2, {}},
    {322, 323, [](const panel_call &c) { update_eng_asi(c.type, 0, 0, 0, 0); }, "engine gauges", COUNT_NONE, 0, {}},
    {324, 328, [](const panel_call &c) { panel_engine_readout(c.instance); }, "engine readouts", COUNT_ENGINE, -1, {}},
    {329, 329, ins_g_needle, "g-meter", COUNT_NONE, 0, {}},
    {330, 330, ins_g_digits, "g-meter", COUNT_NONE, 0, {}},
    {331, 331, [](const panel_call &) { panel_moving_map(); }, "moving map", COUNT_NONE, 0, {}},
    {332, 332, [](const panel_call &) { panel_stormscope(); }, "stormscope", COUNT_NONE, 0, {}},
    {333, 333, [](const panel_call &) { panel_moving_map(); }, "moving map", COUNT_NONE, 0, {}},
    {334, 336, [](const panel_call &) { panel_radio_alt(); }, "radio altimeter", COUNT_NONE, 0, {}},
    {337, 337, [](const panel_call &) { panel_total_energy(); }, "variometer", COUNT_NONE, 0, {}},
    {338, 338, ins_suction, "suction", COUNT_NONE, 0, {}},
    {339, 339, ins_stall_light, "stall light", COUNT_NONE, 0, {}},
    {340, 342, ins_clock, "clock", COUNT_NONE, 0, {}},
    {343, 346, [](const panel_call &) { panel_timer(0, 0); }, "timer", COUNT_NONE, 0, {}},
    {347, 350, [](const panel_call &c) { panel_fuel_gauge(c.counter); }, "fuel gauges", COUNT_TANK, 347, {}},
    {351, 353, [](const panel_call &) { panel_thermometer(); }, "thermometer", COUNT_NONE, 0, {}},
    {354, 354, ins_hobbs, "hobbs meter", COUNT_NONE, 0, {}},
    {355, 359, [](const panel_call &) { panel_annunciators(0); }, "annunciators", COUNT_NONE, 0, {}},
    {360, 366, [](const panel_call &c) { panel_annunciators(c.instance); }, "annunciators", COUNT_ENGINE, -1, {}},
    {367, 367, [](const panel_call &) { panel_annunciators(0); }, "annunciators", COUNT_NONE, 0, {}},
    {368, 368, [](const panel_call &) { panel_annunciators(-1); }, "annunciators", COUNT_NONE, 0, {}},
    {369, 370, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {371, 373, [](const panel_call &) { panel_moving_map(); }, "moving map", COUNT_NONE, 0, {}},
    {374, 374, [](const panel_call &) { panel_fms(); }, "FMS", COUNT_NONE, 0, {}},
    {375, 375, [](const panel_call &) { panel_knobs(); }, "knobs", COUNT_NONE, 0, {}},
    {376, 376, [](const panel_call &) { panel_annunciators(0); }, "annunciators", COUNT_NONE, 0, {}},
    {377, 377, ins_audio_mute, "marker mute", COUNT_NONE, 0, {}},
    {378, 378, [](const panel_call &) { panel_aoa(); }, "angle of attack", COUNT_NONE, 0, {}},
    {379, 379, ins_audio_mute, "gear warning mute", COUNT_NONE, 0, {}},
    {380, 385, ins_jet_button, "jet buttons", COUNT_NONE, 0, {}},
    {386, 386, [](const panel_call &c) { panel_annunciators(c.instance); }, "annunciators", COUNT_ENGINE, -1, {}},
    {387, 389, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {390, 390, [](const panel_call &) { panel_fms(); }, "FMS", COUNT_NONE, 0, {}},
    {393, 396, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {397, 397, [](const panel_call &) { panel_total_energy(); }, "variometer", COUNT_NONE, 0, {}},
    {398, 398, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {399, 402, [](const panel_call &) { panel_autopilot(); }, "autopilot", COUNT_NONE, 0, {}},
    {403, 403, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {404, 410, [](const panel_call &c) { panel_engine_readout(c.instance); }, "engine readouts", COUNT_NEXT_ENGINE, -1, {}},
    {411, 411, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, -1, {}},
    {412, 412, [](const panel_call &c) { panel_engine_readout(c.instance); }, "engine readouts", COUNT_ENGINE, -1, {}},
    {413, 413, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, -1, {}},
    {414, 416, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {417, 417, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {418, 421, [](const panel_call &) { panel_pressurization(); }, "pressurisation", COUNT_NONE, 0, {}},
    {422, 433, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {435, 435, [](const panel_call &) { panel_3d_view(0); }, "3-D view", COUNT_NONE, 0, {}},
    {436, 436, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {437, 437, [](const panel_call &) { panel_aoa(); }, "angle of attack", COUNT_NONE, 0, {}},
    {438, 439, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {440, 440, [](const panel_call &) { panel_vvi(); }, "VVI", COUNT_NONE, 0, {}},
    {441, 444, [](const panel_call &) { panel_autopilot(); }, "autopilot", COUNT_NONE, 0, {}},
    {445, 445, ins_airspeed_trend, "airspeed trend", COUNT_NONE, 0, {}},
    {446, 446, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {447, 447, [](const panel_call &c) { panel_switches(-1, c.instance); }, "switches", COUNT_ENGINE, -1, {}},
    {448, 448, [](const panel_call &) { panel_attitude(); }, "attitude", COUNT_NONE, 0, {}},
    {449, 449, ins_jettison_load, "jettison load", COUNT_NONE, 0, {}},
    {450, 450, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {451, 452, [](const panel_call &) { panel_efis_elements(); }, "EFIS", COUNT_NONE, 0, {}},
    {453, 453, [](const panel_call &) { panel_flap_lever(); }, "flap lever", COUNT_NONE, 0, {}},
    {454, 454, [](const panel_call &) { panel_dme(); }, "DME", COUNT_NONE, 0, {}},
    {455, 457, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {458, 458, [](const panel_call &c) { panel_levers(0, c.travel); }, "levers", COUNT_NONE, 0, {}},
    {459, 459, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {460, 460, [](const panel_call &) { panel_attitude(); }, "attitude", COUNT_NONE, 0, {}},
    {461, 464, [](const panel_call &c) { update_eng_asi(c.type, 0, 0, c.instance, 0); }, "engine gauges",
     COUNT_NEXT_ENGINE, 461, {}},
    {465, 465, [](const panel_call &c) { panel_engine_readout(c.instance); }, "engine readouts", COUNT_NEXT_ENGINE, -1, {}},
    {466, 473, [](const panel_call &) { panel_switches(-1, 0); }, "switches", COUNT_NONE, 0, {}},
    {474, 474, [](const panel_call &) { panel_radio_heads(0, 1, 1, 1, 1); }, "radios", COUNT_NONE, 0, {}},
    {475, 475, [](const panel_call &) { panel_transponder(0); }, "transponder", COUNT_NONE, 0, {}},
};

// Spreads the runs out to one row for each code, so the pass finds an instrument by plain indexing
// and does not search the runs for every slot.
struct dispatch_table {
    panel_dispatch_row row[INS_CODES];
    dispatch_table() : row{}
    {
        // Nothing here checks the range, so each hi must stay below INS_CODES. If two runs covered
        // the same code, the later one would win.
        for (const code_run &r : runs)
            for (int t = r.lo; t <= r.hi; ++t) {
                panel_dispatch_row &d = row[t];
                d.draw = r.draw;
                d.family = r.family;
                for (int k = 0; k < 5; ++k) d.args[k] = r.args[k];
                // For the engine gauges the groups work out as 294, 301, 308 and 315 sharing
                // counter 294, and 295, 302, 309 and 316 sharing 295. Rows without a counting rule
                // carry index 0, which is never stepped for them.
                d.rule = r.rule;
                // -1: each code its own counter; -2: the engine gauges' groups of every 7th code.
                d.counter = r.counter == -1 ? t : (r.counter == -2 ? 294 + (t - 294) % 7 : r.counter);
            }
    }
};

const dispatch_table &table()
{
    // Built at the first call, so it does not depend on the order in which files are initialised,
    // and it stays unchanged after that.
    static const dispatch_table t;
    return t;
}

}  // namespace

const panel_dispatch_row &panel_dispatch(int type)
{
    // A code out of range gets an empty row, whose null draw the caller must test before calling.
    // The reference stays valid for the whole run.
    static const panel_dispatch_row none{};
    return type >= 0 && type < INS_CODES ? table().row[type] : none;
}

// ---- Counters --------------------------------------------------------------------------------

int gauge_takes_engine(int type, int engine)
{
    // Refuses engines outside 0 to 7 and those the aircraft does not have, so engn_type below is
    // read only for engines that exist.
    if (engine < 0 || engine >= 8 || engine >= pln[0].num_engines) return 0;
    const int e = pln[0].engn_type[engine];
    const bool prop = engn_type_is_prop(e), jet = engn_type_is_jet(e);
    if (type >= 461 && type <= 465) return prop;
    int group = -1;  // 0..6 for the seven kinds of 294-321 and 404-410
    // Seven kinds repeat four times over these codes: 297 and 304 are both group 3, which is for
    // jets only. The codes 404 to 410 give the same groups once, so 407 is group 3 as well.
    if (type >= 294 && type <= 321) group = (type - 294) % 7;
    if (type >= 404 && type <= 410) group = type - 404;
    switch (group) {
    case 0: case 2: case 4: return prop;
    case 1: case 5: case 6: return 1;
    case 3: return jet;
    // Also reached with group -1, so a code that is no engine gauge takes no engine.
    default: return 0;
    }
}

int next_engine_for_gauge(int *counter)
{
    // Steps first and tests afterwards, which is why the counter starts at -1. With a jet as
    // engine 0 and propellers as 1 and 2, a propeller gauge passes over 0 and takes 1, the next
    // takes 2, and a third goes round to 1 again.
    if (!counter) return 0;
    const int n = pln[0].num_engines;
    for (int attempt = 0; attempt < 8; ++attempt) {
        *counter += 1;
        // The second remainder keeps the result in 0 to n - 1 even if the counter comes in
        // negative.
        if (n > 0) *counter = ((*counter % n) + n) % n;
        // Tests against the global type, so ins_type_now must already hold the slot's code when
        // this is called.
        if (gauge_takes_engine(ins_type_now, *counter)) return *counter;
    }
    // After eight tries without a match the gauge gets engine 0, so callers have an index to use
    // even if no engine suits the gauge.
    return 0;
}

namespace {

// Indexed by a row's counter value, not by the slot's own code: codes in a shared group all use
// the entry of the group's first code.
int pass_counter[INS_CODES];

void reset_counters()
{
    for (int t = 0; t < INS_CODES; ++t) {
        const panel_dispatch_row &d = table().row[t];
        if (d.rule == COUNT_NONE) continue;
        // Rows that share an entry must have the same rule, or the highest code among them would
        // decide the starting value. The -1 suits next_engine_for_gauge, which adds one before it
        // looks; the gear counter starts at 67, the lowest value step_counter returns to.
        pass_counter[d.counter] = d.rule == COUNT_GEAR ? 67 : (d.rule == COUNT_NEXT_ENGINE ? -1 : 0);
    }
}

// The slot's instance from its counter, and the counter's step after the slot.
int take_instance(const panel_dispatch_row &d)
{
    int &c = pass_counter[d.counter];
    switch (d.rule) {
    case COUNT_ENGINE: return c;
    case COUNT_GEAR: return c;
    // This rule moves its counter here, before the draw, because it has to search for a fitting
    // engine. The engine, gear and alternating rules are only read here and move in step_counter.
    // A tank slot gets 0 and works on the counter itself, through the pointer in panel_call.
    case COUNT_NEXT_ENGINE: return next_engine_for_gauge(&c);
    case COUNT_ALTERNATE: return c;
    default: return 0;
    }
}

// Runs after the draw, so the next slot of the group gets the following instance. The rules that
// fall to default are either moved elsewhere or have no counter.
void step_counter(const panel_dispatch_row &d)
{
    int &c = pass_counter[d.counter];
    const int n = pln[0].num_engines;
    switch (d.rule) {
    // On two engines the slots of a group get 0, 1, 0, 1 and so on. With no engines there is
    // nothing to wrap by, and the count simply rises.
    case COUNT_ENGINE: c = n > 0 ? (c + 1) % n : c + 1; break;
    // Cycles through the six values 67 to 72: after 72 comes 73 - 6 = 67.
    case COUNT_GEAR: c = c + 1 > 72 ? c + 1 - 6 : c + 1; break;
    case COUNT_ALTERNATE: c = c ? 0 : 1; break;
    default: break;
    }
}

// ---- The pass -----------------------------------------------------------------------------------

// Slots already named in the log, for the aircraft named in logged_for.
bool bad_slot_logged[200];
// As long as the path field itself, so the bounded compare and the whole-field copy in
// slot_drawable work even if the path fills the field without a closing zero.
char logged_for[sizeof pln[0].path];

// A slot with a type above the catalogue, a position or size that is no number, or a size of 0
// or less draws nothing; the log names it once for each aircraft.
bool slot_drawable(int i)
{
    const pln_struct &a = pln[0];
    const int t = a.ins_type[i];
    // The range test comes first because callers index the dispatch table with this code. A size
    // that is no number already fails the comparison with 0; isfinite then catches an infinite
    // one.
    if (t >= 0 && t < INS_CODES && a.ins_size[i] > 0.0f && std::isfinite(a.ins_size[i]) && std::isfinite(a.ins_x[i]) &&
        std::isfinite(a.ins_y[i]))
        return true;
    // A different aircraft starts with an empty list, so its bad slots are named even where the
    // last aircraft had a bad slot at the same index.
    if (std::strncmp(logged_for, a.path, sizeof logged_for) != 0) {
        std::memcpy(logged_for, a.path, sizeof logged_for);
        for (bool &b : bad_slot_logged) b = false;
    }
    if (!bad_slot_logged[i] && xer) {
        // The width given to the path keeps the print inside the field when it has no closing
        // zero.
        std::fprintf(xer, "Panel slot %d of %.*s not drawn: type %d, size %g, position %g, %g.\n", i,
                     int(sizeof a.path), a.path, t, double(a.ins_size[i]), double(a.ins_x[i]), double(a.ins_y[i]));
        std::fflush(xer);
    }
    // Marked even when there is no log to write to, so the slot is not reported later if one
    // opens.
    bad_slot_logged[i] = true;
    return false;
}

// Data rows are being written to the data file.
bool data_to_disk()
{
    for (int k : set.data_to_disk)
        if (k) return true;
    return false;
}

void warning_texts()
{
    // Leaves before any of the conditions are worked out, so the part checks cost nothing while
    // the warnings are off.
    if (!set.warn_nonobvious_stuff || net.use_ip[10]) return;
    bool carb_ice = false, gear_failed = false;
    // Capped at 8, the same limit gauge_takes_engine uses, whatever engine count the aircraft
    // holds.
    const int engines = pln[0].num_engines < 8 ? pln[0].num_engines : 8;
    for (int e = 0; e < engines; ++e) carb_ice = carb_ice || flt[0].ENGN_crbice[e] > 0.01f;
    // The failure code moves in step with the part: the third gear part is checked against
    // FAIL_TIRE_FIRST + 2. Parts the aircraft does not have are left out.
    for (int p = PART_GEAR0; p < ACF_PARTS; ++p)
        gear_failed = gear_failed || (have_this_part(0, p, 0) && kind_failed(flt[0], FAIL_TIRE_FIRST + p - PART_GEAR0));
    // Each warning has a fixed height, ten units below the one before, so a text does not move
    // when another appears or goes away.
    const struct {
        int id;
        float y;
        bool shown;
    } rows[] = {{377, 728, prg.track_net != 0}, {378, 718, data_to_disk()}, {379, 708, gear_failed},
                {380, 698, flt[0].over_g != 0},   {381, 688, flt[0].over_vne != 0}, {382, 678, flt[0].over_vfe != 0},
                {383, 668, flt[0].over_vle != 0}, {384, 658, carb_ice}};
    for (const auto &r : rows)
        if (r.shown) panel_gfx.string(48, 898, r.y, lng.text[r.id], 9999, 'i');
}

}  // namespace

// Clears what the instruments keep between frames. pass_counter is not among it, because
// draw_panel sets it afresh at the start of every pass. An instrument file that gains a kept value
// should clear it in its own reset called from here.
void panel_pass_reset()
{
    morse_active = 0;
    for (int &s : morse_state) s = 0;
    for (float &t : morse_time) t = 0.0f;
    asi_trend_prev = 0.0f;
    asi_trend_init = 0;
    engine_gauges_reset();
    small_gauges_reset();
    flight_instruments_reset();
    nav_needles_reset();
    knobs_trim_reset();
    fms_reset();
    hud_reset();
    space_displays_reset();
    view3d_reset();
    // Forgetting the aircraft together with its marks means that bad slots are named again after a
    // reset, even for the same aircraft.
    logged_for[0] = 0;
    for (bool &b : bad_slot_logged) b = false;
}

namespace {

// The engine columns' round and tape gauges and window dials. No two slots overlap (the
// aircraft maker stops on two that do), so a run of them draws every slot's ticks (one atlas
// image) and then every slot's numerals and needles (the other), each slot in its own order: a
// draw for each image, not one for each switch between them.
bool drawn_in_layers(int t) { return (t >= 294 && t <= 321) || (t >= 324 && t <= 328) || (t >= 461 && t <= 464); }

// Draws one slot: sets the globals, moves the window origin to the slot, takes its instance,
// draws, then steps the counter. The caller must have checked the slot with slot_drawn, since the
// row is indexed and its draw called here without a test.
void draw_slot(int i)
{
    const pln_struct &a = pln[0];
    const int t = a.ins_type[i];
    const panel_dispatch_row &d = table().row[t];
    // Must come before take_instance, which for the engine gauges compares ins_type_now with each
    // engine's type.
    ins_type_now = t;
    ins_size_now = a.ins_size[i];
    ins_slot_now = i;
    // Slot positions are offsets from the panel's origin, so the origin is put back after the
    // draw; otherwise each slot would be placed relative to the one before.
    const float keep_x = wnd.win_x, keep_y = wnd.win_y;
    wnd.win_x += a.ins_x[i];
    wnd.win_y += a.ins_y[i];
    // The pointer to the counter goes along for instruments that do their own counting, as the
    // fuel gauges do.
    const panel_call call{t, take_instance(d), a.ins_dely[i], d.args, &pass_counter[d.counter]};
    d.draw(call);
    step_counter(d);
    wnd.win_x = keep_x;
    wnd.win_y = keep_y;
}

// A slot the pass draws: a known, well-formed code whose row names an instrument.
bool slot_drawn(int i)
{
    const int t = pln[0].ins_type[i];
    // The order matters: an empty slot stops at the first test and is never logged, and
    // slot_drawable proves the code in range before the table is indexed with it.
    return t != INS_EMPTY && slot_drawable(i) && table().row[t].draw;
}

}  // namespace

// Which part a gauge should draw: 0 for the whole of it, 1 for the ticks, 2 for the numerals and
// needles. It differs from 0 only while draw_panel is inside a run.
int panel_layer_now = 0;

// Goes through the slots in index order, which also decides which engine each gauge shows, since
// the counters advance from slot to slot. Moving an instrument to another slot can therefore
// change its engine.
void draw_panel()
{
    // Sorted: the slots' pieces in each atlas go out together where they do not overlap.
    OGL_batch_scope batch(true);
    morse_frame();
    // Starting over every pass gives each slot the same instance in every frame.
    reset_counters();
    panel_lever_groups();
    const pln_struct &a = pln[0];
    // Static scratch space for the run below; the pass must not be entered again while it is
    // running.
    static int counters_at_run[INS_CODES];
    for (int i = 0; i < 200; ++i) {
        if (!slot_drawn(i)) continue;  // a code that names no instrument moves no counter
        // The run also reaches over empty slots, since they draw nothing. With gauges in slots 10,
        // 11 and 13, slot 12 empty and a switch in 14, end becomes 14 and the three gauges are
        // drawn together.
        int end = i + 1;
        if (drawn_in_layers(a.ins_type[i]))
            while (end < 200 && (a.ins_type[end] == INS_EMPTY || drawn_in_layers(a.ins_type[end]))) ++end;
        // A run of one gains nothing from layers, so the slot is drawn whole with panel_layer_now
        // at 0. Slots of other kinds also come this way, as their end is always i + 1.
        if (end - i < 2) {
            draw_slot(i);
            continue;
        }
        // The ticks first, then the run again from the same counters.
        std::memcpy(counters_at_run, pass_counter, sizeof pass_counter);
        // slot_drawn is asked again for each member, because a run can hold empty slots and gauges
        // with a bad size or position.
        panel_layer_now = 1;
        for (int j = i; j < end; ++j)
            if (slot_drawn(j)) draw_slot(j);
        // Without this the second round would go on counting where the first stopped. On two
        // engines, a lone readout in the run would draw its ticks for engine 0 and its needle for
        // engine 1.
        std::memcpy(pass_counter, counters_at_run, sizeof pass_counter);
        panel_layer_now = 2;
        for (int j = i; j < end; ++j)
            if (slot_drawn(j)) draw_slot(j);
        // Back to 0, so that slots after the run draw whole again.
        panel_layer_now = 0;
        // The loop adds one, so the pass carries on at end, the first slot not in the run.
        i = end - 1;
    }
    ins_slot_now = -1;
    // Re-arms both latches once more than a second has gone by since the stored time; until then
    // they keep the state they have.
    if (msc.totl_time > set.master_caution_timeout + 1.0f) {
        set.master_accept_on = 1;
        set.master_caution_on = 1;
    }
    // The shell fills these calls in at start-up, so each is tested before use and the pass also
    // works without them.
    if (pnl_services.handle_TEXT) pnl_services.handle_TEXT(1);
    if (pnl_services.handle_CUST) pnl_services.handle_CUST(1);
    warning_texts();
}

int panel_has_lit_bitmap() { return set.has_view_bitmap[8] ? 1 : 0; }

void panel_view_background()
{
    // The picture is put together in the shared scratch buffer, so without one there is nothing to
    // do.
    if (!scratch_array) return;
    const bool panel_view = is_panel_view(ren.view_type);
    // Picture 8 is the lit panel. It is used only when the cockpit lights are on and the aircraft
    // has one; otherwise picture 0 serves, so a panel without a lit version keeps its normal
    // picture.
    const int image = set.cockpit_lights_on && panel_has_lit_bitmap() ? 8 : 0;
    // Outside the panel views, or when the chosen picture was not loaded, the buffer is filled
    // with zeros, so no earlier picture stays in it.
    if (!panel_view || !panel_images[image]) {
        std::memset(scratch_array, 0, PANEL_IMAGE_BYTES);
        return;
    }
    // The panel images keep their key colour opaque; behind the main screen it is where the
    // world shows through. The clear texels take the colour of the opaque ones round them: a
    // window of another size than the layout draws the picture smoothed, blending them into the
    // edges round the clear parts, where the key's magenta showed as a fringe.
    OGL_key_panel(scratch_array, panel_images[image], PANEL_IMAGE_BYTES / 4);
    const int w = 1024, h = 768;
    OGL_filter_tex(0, &w, &h, 4, w);
}

