// What the panel's own modules share: the dispatch table, the atlas lookups, the inline
// instruments and the Morse keying. Tests see it too.
#pragma once

#include <cmath>
#include <vector>

#include "HL_TYPES.H"
#include "PANEL.H"

// ---- Small helpers the families share ---------------------------------------------------------
// A reading, or the fallback when it is no number.
inline float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The advance of the panel's cell fonts (n, r ...), pixels.
const float PANEL_CELL_PITCH = 6.0f;
// The glass instruments draw only with the avionics powered and the displays not failed (7).
bool glass_displays_alive();

// A block of cell-font text on a display, laid out in slot units for size 1, where a unit is a
// pixel. Its centre (cx, cy) follows the slot's size, but the spacing inside it stays that of
// size 1: the glyphs keep their size whatever the slot's, so rows and columns scaled with the
// slot run into each other below it and leave the blanks a number fills out of step above it.
// Strings are cut to whole characters at the display's half width `half_w` (slot units).
struct panel_text_block {
    float cx, cy, half_w;
    int font;
    float x(float u) const { return cx * ins_size_now + (u - cx); }
    float y(float v) const { return cy * ins_size_now + (v - cy); }
    void number(int colour, float u, float v, float value, int digits, int decimals) const
    {
        panel_gfx.number(colour, x(u), y(v), value, digits, decimals, 0, font);
    }
    void string(int colour, float u, float v, const char *text) const
    {
        const float left = x(u), room = half_w * ins_size_now - left;
        const int fit = room > 0.0f ? static_cast<int>(room / PANEL_CELL_PITCH) : 0;
        char cut[64];
        int n = 0;
        while (text[n] && n < fit && n < static_cast<int>(sizeof cut) - 1) cut[n] = text[n], ++n;
        cut[n] = 0;
        if (n) panel_gfx.string(colour, left, y(v), cut, 9999, font);
    }
};

// ---- The dispatch table (PANEL_DRAW) ----------------------------------------------------------
// How a slot's instance is counted over one pass: the k-th slot of an engine type shows
// engine k (wrapping at the engine count), the gear lights run 67..72, the engine gauges take
// next_engine_for_gauge, the fuel gauges hand their counter on, the 3-D views alternate 0, 1.
enum panel_counter_rule { COUNT_NONE, COUNT_ENGINE, COUNT_GEAR, COUNT_NEXT_ENGINE, COUNT_TANK, COUNT_ALTERNATE };

// One slot's call: its type, instance, lever travel, the row's arguments and its counter.
struct panel_call {
    int type;
    int instance;
    float travel;
    const int *args;
    int *counter;
};

// Row t of the table: what draws type code t, with which arguments, and which counter (named
// by the first code of its group) gives the instance. A null draw: the code shows nothing.
struct panel_dispatch_row {
    void (*draw)(const panel_call &call);
    const char *family;
    int args[5];
    panel_counter_rule rule;
    int counter;
};
// The slot being drawn, -1 outside the pass.
extern int ins_slot_now;
// 0 while a slot draws whole; in a run of engine-column slots 1 while each draws what comes
// before its scale's numerals (captions, bands, ticks: one atlas image), then 2 while each draws
// the rest in its order (numerals, needles, counters: the other).
extern int panel_layer_now;
// The row of a type code; codes outside 0..475 get the empty row.
const panel_dispatch_row &panel_dispatch(int type);
// The engine types next_engine_for_gauge lets through for a gauge type (0 none).
int gauge_takes_engine(int type, int engine);

// ---- Inline instruments (INLINE) --------------------------------------------------------------
void ins_tail_number(const panel_call &c);
void ins_starter(const panel_call &c);
void ins_turn_coordinator(const panel_call &c);
void ins_turn_rate(const panel_call &c);
void ins_slip_ball(const panel_call &c);
void ins_marker_lights(const panel_call &c);
void ins_g_needle(const panel_call &c);
void ins_g_digits(const panel_call &c);
void ins_suction(const panel_call &c);
void ins_stall_light(const panel_call &c);
void ins_clock(const panel_call &c);
void ins_hobbs(const panel_call &c);
void ins_audio_mute(const panel_call &c);
void ins_jet_button(const panel_call &c);
void ins_airspeed_trend(const panel_call &c);
void ins_jettison_load(const panel_call &c);
// The airspeed trend's memory, kept for the run.
extern float asi_trend_prev;
extern unsigned char asi_trend_init;

// ---- Morse identification (MORSE) -----------------------------------------------------------
// The keying: element states (0 silence, 1 dot, 2 dash), their start times (msc.totl_time
// seconds; 0 the start of the sequence) and whether a sequence is running.
extern int morse_state[24];
extern float morse_time[24];
extern int morse_active;
// Starts the selected receiver's ident when it may, plays the elements whose time has come
// and ends a sequence after 5 s.
void morse_frame();

// ---- The atlas (DRAW_SUPPORT) ---------------------------------------------------------------
struct needle_shape {
    float x1, x2, y1, y2, pivot;
    int tinted;
};
// The rectangle and pivot of a needle kind; false for a kind without a row.
bool panel_needle_shape(int kind, needle_shape *out);
struct sprite_cell {
    float cx, cy, hw, hh;
    int colour, linear;
};
// The atlas cell of a type's sprite in a state; false when the type or state has none.
bool panel_sprite_cell(int type, int state, sprite_cell *out);
// Needles and sprites: 0.4 over a see-through panel, else 1.
float panel_alpha();
// The quad of a box (x1, y1)..(x2, y2) with texels (s1, t1)..(s2, t2), clockwise, into xyst.
void panel_box_quad(float *xyst, float x1, float y1, float x2, float y2, float s1, float t1, float s2, float t2);

// ---- The local runways the world pictures show (VIEW_3D) ------------------------------------
// 1 when runway rwy of airport apt (indexes of vec_apt) may show in a world picture of the area
// x_lo..x_hi, z_lo..z_hi (local metres): no taxiway, with its geometry, an end within 2,000 m of
// the area.
int panel_runway_near(int apt, int rwy, float x_lo, float z_lo, float x_hi, float z_hi);
// A local runway that may show in a world picture (no taxiway, with its geometry): its indexes
// and the local x, z of its two ends.
struct panel_runway_ends {
    int apt, rwy;
    float x0, z0, x1, z1;
};
// The local runways that may show, in panel_local_runways' order, into out (its room kept): the
// walk a frame's synthetic vision makes once for its picture and its head-up layer.
void panel_walk_local_runways(std::vector<panel_runway_ends> &out);
// panel_runway_near on a runway of that walk.
int panel_runway_ends_near(const panel_runway_ends &e, float x_lo, float z_lo, float x_hi, float z_hi);
// The walk the synthetic vision's picture made this frame, set while its head-up layer draws
// (draw_hud_3d reads it instead of walking again); null else.
extern const std::vector<panel_runway_ends> *hud_runways_walked;
// visit(apt, rwy) for each runway of the local airports (apt_lcl_to_wrl), each airport's
// runways last first, the order the scene draws them in.
template <class Visit>
void panel_local_runways(Visit visit)
{
    const int last = apt_lcl_max < APT_LCL_SLOTS ? apt_lcl_max : APT_LCL_SLOTS - 1;
    for (int k = 0; k <= last; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (a < 0 || a >= int(vec_apt.size())) continue;
        for (int r = int(vec_apt[a].rwy.size()) - 1; r >= 0; --r) visit(a, r);
    }
}

// ---- Head-up display (HUD) ----------------------------------------------------------------
// The drawing library's form of panel_gfx.world_view: sky band, fogged lit terrain strips,
// runways and the head-up world layer, then the panel's 2-D projection again.
void panel_default_world_view(const panel_world_view &view);
// The terrain triangles of pass 0 (land) or 1 (water) that world picture hands the driver over
// mesh cells i_lo..i_hi, j_lo..j_hi for a viewer at local x, z, nothing culled: cells beyond
// near_m in blocks of 2 x 2, beyond far_m of 4 x 4. Nine floats a triangle, its corners' places.
void view3d_terrain_triangles(int pass, float x, float z, float near_m, float far_m, int i_lo, int j_lo, int i_hi,
                              int j_hi, std::vector<float> &xyz);

// ---- Space-vehicle displays (SPACE_DISPLAYS) ------------------------------------------------
// The entry display's boundaries (range nm, speed ft/s, height ft, energy height ft), by k 0..7.
extern const float entry_range_nm[8], entry_vel_fps[8], entry_alt_ft[8];
extern float entry_energy_ft[8];
// What the displays keep between frames (one set for all slots of a type).
extern int hac_passed[3];
extern float entry_range_to_go;
extern float hsd_predict[3][2];
extern int entry_page;
extern float entry_height_ft, entry_speed_fps, entry_energy_now;
extern float entry_trail_x[6], entry_trail_y[6];
extern int entry_trail_next;
extern float entry_trail_time;
extern int entry_trail_page;
extern float entry_pred_offset, entry_dev_prev;
extern int roll_side;
// The heading to the next waypoint the horizontal display shows (degrees magnetic, unwrapped).
extern float hsd_heading_shown;
// The runway of airport apt the displays fly to: the flight's own at its start airport, else
// the seventh when there is one, else the first; -1 when the airport has none.
int space_display_runway(int apt);

// ---- Weather radar (RADAR) ----------------------------------------------------------------
// The radar picture into rgba: 256 rows of 256 texels, row r column c from precip_grid[c][r].
void radar_image(unsigned char *rgba);

// ---- Engine and airspeed gauges (ENGINE_GAUGES) -----------------------------------------------
// The aircraft's own dial entry `slot` is set and usable (finite distinct ends, a halving value
// inside them); a broken one is named once in the log for the aircraft.
bool gauge_custom_usable(int slot);
void engine_gauges_reset();

// ---- Small gauges (SMALL_GAUGES) -----------------------------------------------------------------
// The linear fuel gauge's tank share, the decision-height state (starts 1), the variometer's
// energy of the last frame and tone switch (starts 1), the clock's and thermometer's modes.
extern float fuel_gauge_ratio;
extern int radalt_below_dh;
extern float te_energy_prev;
extern int te_tone_on;
extern int clock_shows_time;
extern int oat_celsius;
void small_gauges_reset();

// ---- Flight instruments and navigation needles ----------------------------------------------
void flight_instruments_reset();
void nav_needles_reset();
void knobs_trim_reset();

// ---- Display pages (ECAM) -------------------------------------------------------------------------
extern char ecam_warning_text[32];

// ---- Cabin pressurisation (PRESSURIZATION) ------------------------------------------------------
// The highest aircraft altitude (m) at which the cabin holds cabin_m with a pressure difference
// of max_diff Pa; 0 when there is none to find.
float cabin_ceiling(float cabin_m, float max_diff);
