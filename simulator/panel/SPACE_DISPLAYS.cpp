// The space vehicle's three glass displays: the primary display (attitude, situation card and
// five tapes), the horizontal situation display (the approach circle ahead of the destination
// runway, its waypoints, the range to go and the predicted positions) and the entry display
// (seven pages of entry and approach guidance picked by the range to go). They read the
// flight, never steer it: the heading to the next waypoint is shown, not handed to the
// autopilot.
//
// Sections: tables and state · primary · horizontal situation · entry
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"

// ---- Tables and state -----------------------------------------------------------------------

const float entry_range_nm[8] = {5053, 1100, 591, 378, 166, 60, 16, 4};
// Entry k of each table belongs to the same boundary. Page k runs from entry k, its far end, to
// entry k + 1, its near end, so eight boundaries make seven pages.
const float entry_vel_fps[8] = {25725, 19000, 14000, 10500, 6000, 2500, 701, 470};
const float entry_alt_ft[8] = {400000, 199450, 167270, 152000, 124500, 83000, 30000, 5800};
float entry_energy_ft[8];

// One flag per waypoint of the approach circle. Passing a later waypoint sets the earlier ones
// too, so the flags fill in order.
int hac_passed[3];
float entry_range_to_go;
// Smoothed offsets from the aircraft, x and z in metres, for 20, 40 and 60 seconds ahead.
float hsd_predict[3][2];
int entry_page;
float entry_height_ft, entry_speed_fps, entry_energy_now;
float entry_trail_x[6], entry_trail_y[6];
int entry_trail_next;
float entry_trail_time;
// 999 matches no page, so the first drawing fills the trail afresh.
int entry_trail_page = 999;
float entry_pred_offset, entry_dev_prev;
// Takes 0 or 2; it holds the chosen bank side while the course is close to 90.
int roll_side;
float hsd_heading_shown;

namespace {

const char font = 'n';
const float deg = 0.017453293f;
bool space_bad_input_logged;

// The energy heights of the boundaries are fixed by the two tables: worked out once.
const bool energy_table_ready = [] {
    // Speed squared over twice gravity, plus height, in feet: the last boundary, 470 ft/s at 5800
    // ft, gives about 3439 + 5800 = 9239.
    for (int k = 0; k < 8; ++k) entry_energy_ft[k] = entry_vel_fps[k] * entry_vel_fps[k] / 64.23f + entry_alt_ft[k];
    return true;
}();

bool finite_all(std::initializer_list<float> v)
{
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

// One line a run for a frame left blank on a reading that is no number.
bool readings_usable(std::initializer_list<float> v)
{
    // A false result means the caller must return before using the values. The smoothed figures
    // feed on their own last value, so one NaN let through would stay in them.
    if (finite_all(v)) return true;
    if (!space_bad_input_logged && xer) {
        std::fprintf(xer, "Space displays: a frame left blank, a flight reading is not a number.\n");
        std::fflush(xer);
    }
    space_bad_input_logged = true;
    return false;
}

// Draws at the slot origin moved by (dx, dy), then moves it back.
template <class F>
void at_offset(float dx, float dy, F draw)
{
    // The drawing calls take their origin from wnd, so draw must return normally and leave win_x
    // and win_y as it found them.
    wnd.win_x += dx, wnd.win_y += dy;
    draw();
    wnd.win_x -= dx, wnd.win_y -= dy;
}

// The destination airport of the displays, or -1 when the GPS has none that is an airport.
int destination_airport()
{
    if (nav.gps_type != 1) return -1;
    // The index is checked against the airport list on each call, so callers may use any result
    // other than -1 as an index.
    return nav.gps_use_index >= 0 && nav.gps_use_index < int(vec_apt.size()) ? nav.gps_use_index : -1;
}

}  // namespace

void space_displays_reset()
{
    (void)energy_table_ready;
    for (int &p : hac_passed) p = 0;
    entry_range_to_go = 0.0f;
    for (auto &p : hsd_predict) p[0] = p[1] = 0.0f;
    entry_page = 0;
    entry_height_ft = entry_speed_fps = entry_energy_now = 0.0f;
    for (int k = 0; k < 6; ++k) entry_trail_x[k] = entry_trail_y[k] = 0.0f;
    entry_trail_next = 0;
    entry_trail_time = 0.0f;
    // Forces the trail to be refilled; the zeros written above are not plotted as old positions.
    entry_trail_page = 999;
    entry_pred_offset = entry_dev_prev = 0.0f;
    roll_side = 0;
    hsd_heading_shown = 0.0f;
    space_bad_input_logged = false;
}

int space_display_runway(int apt)
{
    // Accepts the -1 of destination_airport, so the two calls can be chained without a test
    // between them.
    if (apt < 0 || apt >= int(vec_apt.size())) return -1;
    const int n = int(vec_apt[apt].rwy.size());
    if (n == 0) return -1;
    // The runway picked for the flight when the destination is the airport it started at.
    if (apt == msc.loc_apt_wrl && msc.lcl_rwy_ram >= 0 && msc.lcl_rwy_ram < n) return msc.lcl_rwy_ram;
    // Index 6 needs at least seven runways; with fewer, the first one is used.
    return n > 6 ? 6 : 0;
}

// ---- Primary -------------------------------------------------------------------------------

void panel_orbiter_pfd()
{
    const flt_struct &f = flt[0];
    // The attitude and situation instruments draw about the slot origin, so moving it places them
    // above and below the centre.
    at_offset(0, 70, [] { panel_attitude(); });
    at_offset(0, -75, [] { panel_hsi(); });
    struct tape {
        float cx, cy;
        int box, colour;
        float value, spacing;
        int every;
        float scale;
        int orient;
        const char *title;
        float tx, ty;
        const char *unit;
        float ux, uy, nx, ny;
        int digits, decimals;
    };
    // Alpha fades in between 0 and 1 m/s, since the angle means nothing at a standstill: at 0.5
    // m/s half of it is shown.
    const float v = clampf(finite_or(f.V_msc, 0.0f), 0.0f, 1.0f);
    // Values are converted to the units printed on the tapes. Altitude is in thousands of feet,
    // and the axial load is negated so that slowing down reads positive. The text positions are
    // relative to the centre of each tape.
    const tape tapes[5] = {
        {-100, 70, 70, 49, f.alpha * v, 1, 5, 10, 2, "ALPH", -12, 70, "deg", -9, -65, -9, 56, 3, 1},
        {-70, 70, 70, 49, f.V_ind_kts, 5, 10, 2, 1, "KIAS", -12, 70, "kt", -6, -65, -9, 56, 3, 0},
        {70, 70, 70, 49, f.vh_ind * con.mtrstoft, 1, 5, 10, 2, "VERT", -12, 70, "ft/s", -12, -65, -6, 56, 3, 0},
        {100, 70, 70, 49, f.h_ind * con.mtrstoft * 0.001f, 1, 5, 10, 1, "ALT", -9, 70, "ft", -6, -65, -12, 56, 3, 0},
        {-100, -75, 56, 76, -f.g_axil * con.g * con.mtrstoft, 0.5f, 1, 20, 2, "DEC", 14, 6, "f/s", 14, -12, 14, -3, 3,
         1},
    };
    for (const tape &t : tapes)
        at_offset(t.cx, t.cy, [&t] {
            panel_gfx.fillrect(t.box, 1.0f, -12, -50, 24, 100);
            panel_draw_readout(t.colour, 79, -11, 10, 0, 50, -999, t.value, t.spacing, t.every, t.scale, t.orient, 0,
                               font);
            panel_gfx.string(49, t.tx, t.ty, t.title, 9999, font);
            // The altitude tape is recognised by its title; a change to that text would lose the k
            // for thousands.
            if (std::strcmp(t.title, "ALT") == 0) panel_gfx.string(49, 6, 56, "k", 9999, font);
            panel_gfx.string(49, t.ux, t.uy, t.unit, 9999, font);
            panel_gfx.number(49, t.nx, t.ny, t.value, t.digits, t.decimals, 1, font);
        });
    panel_gfx.number(49, -82, -20, f.machno, 4, 2, 0, font);
    panel_gfx.string(49, -82, -29, "MACH", 9999, font);
}

// ---- Horizontal situation ----------------------------------------------------------------------

void panel_orbiter_hsd()
{
    panel_gfx.string(57, -64, 130, "Horizontal Situation 1", 9999, font);
    const flt_struct &f = flt[0];
    // Any destination that is not an airport has no runway to fly to yet: range 0.
    entry_range_to_go = 0.0f;
    const int apt = destination_airport();
    const int rwy = space_display_runway(apt);
    // Leaves the range at 0, which panel_orbiter_vsd takes as its last page, number 6.
    if (rwy < 0) return;
    if (!readings_usable({f.x, f.z, f.vx, f.vz, f.ax, f.az, f.sin_psi, f.cos_psi, f.g_nrml, clk.prd}) ||
        !(con.nmtomtrs > 0.0f))
        return;
    const vec_rwy_struct &r = vec_apt[apt].rwy[size_t(rwy)];
    // p is the share of the new value in the smoothing below; held to 0 to 1, a long frame cannot
    // overshoot the target.
    const float N = con.nmtomtrs, p = clampf(clk.prd, 0.0f, 1.0f);

    for (int i = 0; i < 3; ++i) {
        // k is half of t, so (a * k + v) * t is v * t + a * t * t / 2. At 100 m/s with 1 m/s2, 20
        // seconds ahead gives (10 + 100) * 20 = 2200 m.
        const float t = 20.0f * float(i + 1), k = 10.0f * float(i + 1);
        // Moves towards the new prediction with a time constant of about one second, so the
        // markers do not shake with the acceleration.
        hsd_predict[i][0] = hsd_predict[i][0] * (1 - p) + (f.ax * k + f.vx) * t * p;
        hsd_predict[i][1] = hsd_predict[i][1] * (1 - p) + (f.az * k + f.vz) * t * p;
    }

    float cx, cy, cz;
    xyz_with_latlonel(&cx, &cy, &cz, r.lat, r.lon, vec_apt[apt].h);
    // From here on all points are relative to the aircraft, which is why me is the origin.
    cx -= f.x, cz -= f.z;
    const float psi = r.psi_true * deg;
    // u points along the runway heading and l to its left, with north towards negative z: heading
    // 0 gives u = (0, -1) and l = (-1, 0), west.
    const float ux = std::sin(psi), uz = -std::cos(psi), lx = -std::cos(psi), lz = -std::sin(psi);
    struct pt {
        float x, z;
    };
    // T is the landing end, half a runway length back from the runway's position. The other points
    // are built from it.
    const pt T{cx - ux * r.len * 0.5f, cz - uz * r.len * 0.5f};
    // The straight final leg: seven nautical miles back from the landing end on the runway line.
    const pt w3{T.x - ux * 7 * N, T.z - uz * 7 * N};
    // The circle of radius 2.3 miles touches the runway line at w3. w1 is the opposite side of it
    // and w2 the point farthest back, so w1, w2, w3 trace the half turn onto final.
    const pt C{w3.x + lx * 2.3f * N, w3.z + lz * 2.3f * N};
    const pt w2{C.x - ux * 2.3f * N, C.z - uz * 2.3f * N};
    const pt w1{w3.x + lx * 4.6f * N, w3.z + lz * 4.6f * N};
    auto dist = [](pt a, pt b) { return std::hypot(a.x - b.x, a.z - b.z); };
    const pt me{0, 0};

    if (msc.init_time < 1.0f)
        for (int &h : hac_passed) h = 0;
    // Coming within one mile of a waypoint marks it and those before it, so joining late skips the
    // earlier ones. The flags stay set when the aircraft moves away again.
    if (dist(me, w3) * con.mtrstonm < 1) hac_passed[0] = hac_passed[1] = hac_passed[2] = 1;
    if (dist(me, w2) * con.mtrstonm < 1) hac_passed[0] = hac_passed[1] = 1;
    if (dist(me, w1) * con.mtrstonm < 1) hac_passed[0] = 1;

    const pt next = !hac_passed[0] ? w1 : !hac_passed[1] ? w2 : !hac_passed[2] ? w3 : T;
    // Distance to the next waypoint plus the legs beyond it. The turn is counted as two straight
    // chords of about 3.25 miles, so at w1 some 13.5 miles remain, the seven of the final leg
    // included.
    float togo = dist(me, next);
    if (!hac_passed[0]) togo += dist(w1, w2);
    if (!hac_passed[1]) togo += dist(w2, w3);
    if (!hac_passed[2]) togo += dist(w3, T);
    entry_range_to_go = togo * con.mtrstonm;
    // A bearing clockwise from north with the variation added. It can fall outside 0 to 360 and is
    // wrapped where it is drawn.
    hsd_heading_shown = std::atan2(next.x, -next.z) / deg + prg.mag_var;

    const float ca = f.cos_psi, sa = f.sin_psi;
    // Turns the map heading-up: xr grows to the right, and zr is negative ahead of the aircraft.
    auto xr = [ca, sa](pt q) { return q.x * ca + q.z * sa; };
    auto zr = [ca, sa](pt q) { return q.z * ca - q.x * sa; };
    const float R = 2.3f * N;
    // The limits are kept at least 1 away from zero and on their own side, so the divisions for
    // the scale stay finite and positive.
    const float max_x = clampf(std::fmax(std::fmax(xr(T), xr(w3)), xr(C) + R), 1.0f, 9.9e9f);
    const float min_x = clampf(std::fmin(std::fmin(xr(T), xr(w3)), xr(C) - R), -9.9e9f, -1.0f);
    const float min_z = clampf(std::fmin(std::fmin(zr(T), zr(w3)), zr(C) - R), -9.9e9f, -1.0f);
    // The tightest of the side and forward limits wins, so the runway end and the circle fit. The
    // last term stops the zoom at 20 units per mile when everything is close.
    const float s = std::fmin(std::fmin(110.0f / max_x, -110.0f / min_x), std::fmin(-200.0f / min_z, 200.0f / (10 * N)));
    auto sx = [&](pt q) { return xr(q) * s; };
    // The aircraft sits at y = -100, where its symbol is drawn below, leaving the room above for
    // what lies ahead.
    auto sy = [&](pt q) { return -zr(q) * s - 100.0f; };

    panel_gfx.scissors(-115, -115, 230, 230);
    // The circle as a ring of short lines, gathered with the rest of the panel's lines.
    const float ccx = sx(C), ccy = sy(C), rr = R * s;
    // 48 steps of 7.5 degrees close the full 360.
    for (int k = 0; k < 48; ++k) {
        const float a0 = float(k) * 7.5f * deg, a1 = float(k + 1) * 7.5f * deg;
        panel_gfx.line(71, 1.0f, ccx + rr * std::cos(a0), ccy + rr * std::sin(a0), ccx + rr * std::cos(a1),
                       ccy + rr * std::sin(a1));
    }
    panel_gfx.line(71, 1.0f, sx(w3), sy(w3), sx(T), sy(T));
    const pt wps[3] = {w1, w2, w3};
    const char *digits[3] = {"1", "2", "3"};
    for (int k = 0; k < 3; ++k) {
        const float x = sx(wps[k]), y = sy(wps[k]);
        panel_gfx.string(71, x - 2, y - 3, hac_passed[k] ? "x" : "o", 9999, font);
        panel_gfx.string(71, x - 2, y - 12, hac_passed[k] ? " " : digits[k], 9999, font);
    }
    panel_gfx.string(71, sx(T) - 2, sy(T) - 3, "o", 9999, font);
    char id[8];
    // At most four characters are taken, so the text fits id with its ending zero.
    std::snprintf(id, sizeof id, "%.4s", nav.nav_id[4]);
    panel_gfx.string(71, sx(T) - 11, sy(T) - 12, id, 9999, font);
    for (const auto &d : hsd_predict) {
        const pt q{d[0], d[1]};
        panel_draw_needle(sx(q), sy(q), 0, 46);
    }
    panel_draw_needle(0, -100, 0, 48);
    panel_gfx.string(50, -66, -103, "G-Load:", 9999, font);
    panel_gfx.number(50, -24, -103, f.g_nrml, 2, 1, 1, font);
    panel_gfx.number(50, 12, -103, wrap_360(hsd_heading_shown), 3, 0, 0, font);
    panel_gfx.scissors_end();
}

// ---- Entry -----------------------------------------------------------------------------------

namespace {

// Powers below 1 stretch the near end of the range axis: with 0.5, a quarter of the span already
// lies halfway along.
const float range_exponent[7] = {0.5f, 0.5f, 0.5f, 0.67f, 0.67f, 0.75f, 0.75f};

// A share of a span, the middle when the span is empty.
float share(float v, float lo, float hi) { return hi == lo ? 0.5f : (v - lo) / (hi - lo); }

// The table the page plots up its vertical axis.
const float *vertical_table(int page)
{
    // Pages 0 to 2 plot speed, 3 and 4 energy, 5 and 6 altitude. The choice of shown in
    // panel_orbiter_vsd must follow the same split.
    return page <= 2 ? entry_vel_fps : (page <= 4 ? entry_energy_ft : entry_alt_ft);
}

// x_per_char sets the alignment: 0 starts the text at the base, 6 moves it left by 6 per character
// and 3 by half that. 591nm at base 111 starts at 111 - 5 * 6 = 81. The value is cut to a whole
// number, not rounded.
void whole_with_unit(int colour, float x_of_len_base, float x_per_char, float y, float value, const char *unit)
{
    char text[40];
    std::snprintf(text, sizeof text, "%ld%s", long(value), unit);
    const float x = x_of_len_base - x_per_char * float(std::strlen(text));
    panel_gfx.string(colour, x, y, text, 9999, font);
}

struct plot_point {
    float x, y;
};
// The same bounds as the frame that panel_orbiter_vsd draws: -67 + 178 = 111 and -98 + 196 = 98.
// Change them together.
bool inside_plot(plot_point p) { return p.x >= -67 && p.x <= 111 && p.y >= -98 && p.y <= 98; }
plot_point onto_plot(plot_point p) { return {clampf(p.x, -67, 111), clampf(p.y, -98, 98)}; }

}  // namespace

float entry_range_axis(float range_nm)
{
    // Works on the page last set in entry_page, so that must be chosen before the call.
    if (entry_page < 0 || entry_page > 6) return 0.0f;
    const float n = share(range_nm, entry_range_nm[entry_page + 1], entry_range_nm[entry_page]);
    // Below the near boundary the point lies left of the plot, mirrored, not lost to a root of a
    // negative number.
    const float e = range_exponent[entry_page];
    const float m = n >= 0.0f ? std::pow(n, e) : -std::pow(-n, e);
    // The near boundary lands at -47 and the far one at 91. On page 6, 7 nm gives a share of 3 /
    // 12 = 0.25, to the power 0.75 about 0.354, so x is about 1.8.
    return m * 138.0f - 47.0f;
}

void panel_orbiter_vsd()
{
    const flt_struct &f = flt[0];
    const int apt = destination_airport();
    // An airport destination with no valid index draws nothing. Other destination kinds go on with
    // an elevation of 0.
    if (nav.gps_type == 1 && apt < 0) return;
    // The range is the one last stored by panel_orbiter_hsd; it is not worked out here.
    if (!readings_usable({f.y, f.V_msc, f.the, f.phi, f.alpha, f.g_axil, f.Qstatic, entry_range_to_go,
                          nav.gps_crnt_course_true, msc.totl_time, clk.prd}))
        return;
    const float elevation = apt >= 0 ? vec_apt[apt].h : 0.0f;
    entry_height_ft = (f.y - elevation) * con.mtrstoft;
    entry_speed_fps = f.V_msc * con.mtrstoft;
    // Energy as a height in feet: what the aircraft would reach by trading all its speed for
    // height.
    entry_energy_now = entry_speed_fps * entry_speed_fps / 64.34f + entry_height_ft;

    entry_page = 0;
    // The last boundary still beyond the range wins: 200 nm is under 378 but not under 166, so
    // page 3. A range above 5053 stays on page 0.
    for (int k = 1; k <= 6; ++k)
        if (entry_range_to_go < entry_range_nm[k]) entry_page = k;
    const int page = entry_page;
    const float *vt = vertical_table(page);
    const float shown = page <= 2 ? entry_speed_fps : (page <= 4 ? entry_energy_now : entry_height_ft);
    const plot_point P{entry_range_axis(entry_range_to_go), share(shown, vt[page + 1], vt[page]) * 156.0f - 78.0f};

    static const char *const titles[7] = {
        "Entry Trajectory 1: Relative Velocity", "Entry Trajectory 2: Relative Velocity",
        "Entry Trajectory 3: Relative Velocity", "  Entry Trajectory 4: Total Energy   ",
        "  Entry Trajectory 5: Total Energy   ", "   Vertical Situation 1: Altitude    ",
        "   Vertical Situation 2: Altitude    "};
    static const char *const tabs[7] = {"ET1", "ET2", "ET3", "ET4", "ET5", "VS1", "VS2"};
    panel_gfx.string(57, -110, 130, titles[page], 9999, font);
    for (int k = 0; k < 7; ++k) {
        const float x = -100.0f + 30.0f * float(k);
        panel_gfx.fillrect(k == page ? 57 : 77, 1.0f, x, -112, 21, 9);
        panel_gfx.string(k == page ? 50 : 57, x + 2, -111, tabs[k], 9999, font);
    }
    panel_gfx.framerect(71, 1.0f, -67, -98, 178, 196);

    whole_with_unit(71, -65, 0, -3, entry_range_nm[page + 1], "nm");
    whole_with_unit(71, 111, 6, -3, entry_range_nm[page], "nm");
    // Turns table units into the printed ones: ft/s to knots, feet to thousands of feet, or feet
    // as they are.
    const float unit_scale = page <= 2 ? con.fpstokts : (page <= 4 ? 0.001f : 1.0f);
    const char *unit = page <= 2 ? "kt" : (page <= 4 ? "kft" : "ft");
    whole_with_unit(71, 22, 3, -95, vt[page + 1] * unit_scale, unit);
    whole_with_unit(71, 22, 3, 89, vt[page] * unit_scale, unit);

    // The middle diagonal is the nominal path; the other two run 20 units to either side of it.
    panel_gfx.line(57, 1.0f, -47, -78, 91, 78);
    panel_gfx.line(71, 1.0f, -67, -78, 71, 78);
    panel_gfx.line(71, 1.0f, -27, -78, 111, 78);
    // The height of the nominal diagonal at the aircraft's x, used to measure how far off the path
    // it is.
    const float yn = -78.0f + 156.0f * (P.x + 47.0f) / 138.0f;
    const float *nt = page <= 2 ? entry_vel_fps : entry_energy_ft;
    // The nominal speed or energy at that height. The altitude pages use energy here although they
    // plot altitude. The floor of 1 keeps the ratio below from dividing by zero.
    const float vn = std::fmax(nt[page + 1] + (yn + 78.0f) / 156.0f * (nt[page] - nt[page + 1]), 1.0f);
    const float ratio = (page <= 2 ? entry_speed_fps : entry_energy_now) / vn;
    const float period = page <= 2 ? 30.0f : 15.0f;

    if (page <= 4) {
        // Old points belong to the axes of another page, so all six are put on the current
        // position. The time of -999 lets the next test store a point at once.
        if (page != entry_trail_page) {
            entry_trail_page = page;
            for (int k = 0; k < 6; ++k) entry_trail_x[k] = P.x, entry_trail_y[k] = P.y;
            entry_trail_time = -999.0f;
        }
        if (msc.totl_time > entry_trail_time + period) {
            entry_trail_x[entry_trail_next] = P.x, entry_trail_y[entry_trail_next] = P.y;
            entry_trail_next = (entry_trail_next + 1) % 6;
            entry_trail_time = msc.totl_time;
        }
        for (int k = 0; k < 6; ++k) {
            const plot_point t = onto_plot({entry_trail_x[k], entry_trail_y[k]});
            panel_draw_needle(t.x, t.y, 0, 47);
        }
    }

    if (inside_plot(P)) {
        panel_draw_needle(P.x, P.y, f.the, 49);
    } else if (long(std::floor(msc.totl_time * 2.0f)) % 2 == 0) {
        // Off the plot, the symbol is held at the edge and shown in alternate half seconds, which
        // tells it from a true position.
        const plot_point e = onto_plot(P);
        panel_draw_needle(e.x, e.y, f.the, 49);
    }

    if (page <= 4) {
        // d is the height above the nominal path. Its rate, times the trail period and smoothed
        // over about two seconds, gives the sideways offset of the predicted point.
        const float d = P.y - yn, p = clk.prd;
        // A stopped clock would divide by zero, so the offset keeps its last value.
        if (p > 0.0f)
            entry_pred_offset = clampf((1 - p / 2) * entry_pred_offset + (p / 2) * period * (d - entry_dev_prev) / p,
                                       -178.0f, 178.0f);
        entry_dev_prev = d;
        const plot_point q = onto_plot({P.x - entry_pred_offset, P.y});
        panel_draw_needle(q.x, q.y, 0, 47);

        const float course = nav.gps_crnt_course_true;
        // Switches over above 92 and back below 88, so a course wavering around 90 does not flip
        // the commanded bank.
        if (roll_side == 0 && course > 92.0f) roll_side = 2;
        else if (roll_side == 2 && course < 88.0f) roll_side = 0;
        // More energy than nominal asks for more bank: a ratio of 0.97 gives 0, 1.00 gives 30, and
        // 1.05 or more gives the limit of 80.
        float bank = clampf((ratio - 0.97f) * 1000.0f, 0.0f, 80.0f);
        if (roll_side == 0) bank = -bank;
        const float err = clampf(bank - f.phi, -60.0f, 60.0f);
        panel_gfx.line(57, 1.0f, -60, 80, 20, 80);
        for (float x : {-62.0f, -22.0f, 18.0f}) panel_gfx.string(57, x, 73, "|", 9999, font);
        panel_gfx.string(57, -48, 65, "delta roll", 9999, font);
        // 60 degrees of error move the mark 40 units, so it stays between the outer ticks.
        panel_gfx.string(53, err * 40.0f / 60.0f - 23.0f, 82, "v", 9999, font);
        panel_gfx.string(57, -48, 55, "Q:", 9999, font);
        panel_gfx.number(50, -36, 55, f.Qstatic * con.meptoenp, 5, 1, 1, font);
        panel_gfx.string(57, -48, 45, "dest:", 9999, font);
        panel_gfx.number(50, -18, 45, clampf(std::fabs(course - 90.0f), 0.0f, 90.0f), 2, 0, 1, font);
        panel_gfx.string(57, 0, 45, std::fabs(course) > 90.0f ? "right" : "left", 9999, font);
    } else {
        const float dev = clampf(entry_energy_now - vn, -4000.0f, 8000.0f);
        // Two slopes fit uneven limits on an even scale: -4000 ft gives -40 and 8000 ft gives 40.
        const float mark = dev * (dev < 0.0f ? 0.01f : 0.005f);
        panel_gfx.line(57, 1.0f, 80, -90, 80, -10);
        panel_gfx.string(57, 80, -13, "-hi", 9999, font);
        panel_gfx.string(57, 38, -53, "energy -nom", 9999, font);
        panel_gfx.string(57, 80, -93, "-lo", 9999, font);
        panel_gfx.string(50, 74, mark - 53.0f, ">", 9999, font);
        // The altitude pages end here; the alpha and deceleration scale belongs to pages 0 to 4.
        return;
    }

    const float V = entry_speed_fps;
    // A curve below 14000 ft/s and a constant 40 above: 10000 ft/s gives -10.9 + 41 + 4.2, about
    // 34.3 degrees.
    const float alpha_demand = V >= 14000.0f ? 40.0f : -1.0907e-7f * V * V + 0.0041f * V + 4.177f;
    float dec_demand;
    // Each piece starts where the last one ended, so the mark does not jump: 20.5 rises to 33 at
    // 10500, holds to 15000, then falls to 11 at 22000, 5.5 at 25000 and 5 at 26000.
    if (V < 2500.0f) dec_demand = 20.5f;
    else if (V < 10500.0f) dec_demand = 20.5f + (V - 2500.0f) * 0.0015625f;
    else if (V < 15000.0f) dec_demand = 33.0f;
    else if (V < 22000.0f) dec_demand = 33.0f - (V - 15000.0f) * 0.00314286f;
    else if (V < 25000.0f) dec_demand = 11.0f - (V - 22000.0f) * 0.00183333f;
    else if (V < 26000.0f) dec_demand = 5.5f - (V - 25000.0f) * 0.0005f;
    else dec_demand = 5.0f;
    panel_gfx.string(57, -112, 87, "alp dec", 9999, font);
    panel_gfx.line(57, 1.0f, -92, -95, -92, 80);
    for (int k = 0; k <= 50; k += 5) {
        const std::string label = std::to_string(k) + " - " + std::to_string(k);
        // The 3.5 units per step and the base of -98 must match height below, or the marks would
        // not line up with their numbers.
        panel_gfx.string(57, -112.0f + (k < 10 ? 6.0f : 0.0f), 3.5f * float(k) - 98.0f, label.c_str(), 9999, font);
    }
    auto height = [](float v) { return 3.5f * clampf(v, 0.0f, 50.0f) - 98.0f; };
    // Colour 53 marks the demanded value and 50 the actual one; alpha is on the left of the line,
    // deceleration on the right.
    panel_gfx.string(53, -99, height(alpha_demand), ">", 9999, font);
    panel_gfx.string(50, -99, height(f.alpha), ">", 9999, font);
    panel_gfx.string(53, -89, height(dec_demand), "<", 9999, font);
    // The same deceleration in ft/s2 as the DEC tape of the primary display; speeding up is held
    // at 0.
    panel_gfx.string(50, -89, height(-f.g_axil * con.g * con.mtrstoft), "<", 9999, font);
}
