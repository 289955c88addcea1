// Terrashaper's line tab: roads, trails, railways, power lines, taxiways and rivers of the
// cell, each kind one vector of points whose marker (value 8) is 1.0 while the line goes on
// and -999.0 on its last point.
#include <cmath>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "WRL_MAIN.H"
#include "IO_PRF.H"

namespace {

// Every test compares the marker with exactly 1.0, so any other value counts as the end of a line.
constexpr float line_goes_on = 1.0f, line_ends = -999.0f;

int sign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

// The selection outlives a frame while lines can shrink, so the index is checked against the
// present size before the point is used.
bool point_selected()
{
    return set.vec_typ_sel >= 0 && set.vec_typ_sel <= 5 && set.vec_ind_sel >= 0 &&
           set.vec_ind_sel < static_cast<int>(line_kind(set.vec_typ_sel).size());
}

void select_nearest_point()
{
    // Larger than any squared distance on the map; with all six kinds empty the old selection
    // stays.
    float best = 9.9e9f;
    for (int kind = 0; kind < 6; ++kind) {
        const std::vector<vec_lin_struct> &v = line_kind(kind);
        for (int k = 0; k < static_cast<int>(v.size()); ++k) {
            const float dx = ret_x(v[k].data[1], v[k].data[0]) - inp.mx, dy = ret_y(v[k].data[0]) - inp.my;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                set.vec_typ_sel = kind;
                set.vec_ind_sel = k;
            }
        }
    }
}

// A point halfway to the selected point's neighbour on the cursor's east-west side.
void insert_point(float lon)
{
    std::vector<vec_lin_struct> &v = line_kind(set.vec_typ_sel);
    const int idx = set.vec_ind_sel, n = static_cast<int>(v.size());
    const vec_lin_struct &p = v[idx];
    int side = 0;
    // The previous point is a neighbour only if its own marker goes on; otherwise it ends another
    // line.
    if (idx > 0 && v[idx - 1].data[8] == line_goes_on && sign(lon - p.data[1]) == sign(v[idx - 1].data[1] - p.data[1]))
        side = -1;
    // Tested second, so when both neighbours lie on the cursor's side the following one wins.
    if (p.data[8] == line_goes_on && idx + 1 < n && sign(lon - p.data[1]) == sign(v[idx + 1].data[1] - p.data[1]))
        side = 1;
    if (!side) return;
    const int g = side == 1 ? idx : idx - 1;
    // The copy of the segment's first point brings its marker 1.0 along, which keeps the line
    // joined. The insertion may move the storage, so p must not be used from here on.
    v.insert(v.begin() + g + 1, v[g]);
    // Latitude and longitude only: between 47.2 and 47.4 the new point gets 47.3.
    for (int c : {0, 1}) v[g + 1].data[c] = (v[g + 1].data[c] + v[g + 2].data[c]) * 0.5f;
}

}  // namespace

std::vector<vec_lin_struct> &line_kind(int kind)
{
    std::vector<vec_lin_struct> *const kinds[6] = {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river};
    return *kinds[intlim(kind, 0, 5)];
}

void delete_line_point(int kind, int index)
{
    std::vector<vec_lin_struct> &v = line_kind(kind);
    if (index < 0 || index >= static_cast<int>(v.size())) return;
    // Read before the erase, after which this index holds the next line's first point. Deleting
    // the last of markers 1, 1, -999 leaves 1, -999.
    const bool was_last = v[index].data[8] != line_goes_on;
    v.erase(v.begin() + index);
    // The point before ends the line now, so it does not run on into the next line.
    if (was_last && index > 0 && v[index - 1].data[8] == line_goes_on) v[index - 1].data[8] = line_ends;
    if (!v.empty() && v.back().data[8] == line_goes_on) v.back().data[8] = line_ends;
}

void handle_vec()
{
    if (check_if_custom()) return;
    set.vec_typ_sel = intlim(set.vec_typ_sel, 0, 5);
    const bool press = inp.mouse_clicked && in_map_rect(inp.mx, inp.my);
    if (press) set.env_dirty = 1;

    static const struct {
        int tool;
        float y;
        int text;
    } tools[9] = {{7, 580.0f, 0},   {8, 540.0f, 1},   {9, 500.0f, 2},   {10, 420.0f, 73}, {11, 380.0f, 74},
                  {12, 340.0f, 75}, {13, 300.0f, 76}, {14, 260.0f, 77}, {15, 220.0f, 78}};
    for (const auto &t : tools) BTN_is_int(26.0f, t.y, &set.vec_mode, t.tool, lng.text[t.text]);
    // The frame reaches a line and its gold header above the first of the six lines.
    BTN_frame2(15, 10.0f, 120.0f, 231.0f, 180.0f + 10.0f + BTN_VIEW_HEADER - 120.0f, "");
    for (int k = 0; k < 6; ++k) OGL_string(46, 20.0f, 180.0f - 10.0f * k, lng.text[3 + k], 220.0f, 'j');

    const float lat = ret_lat(inp.my), lon = ret_lon(inp.mx, inp.my);
    // Tools 10 to 15 give kinds 0 to 5, so tool 12 adds to the rails. A new line is two points,
    // 0.01 degrees from north to south, centred on the click.
    if (press && set.vec_mode >= 10 && set.vec_mode <= 15) {
        std::vector<vec_lin_struct> &v = line_kind(set.vec_mode - 10);
        vec_lin_struct a = zero_lin, b = zero_lin;
        a.data[0] = lat + 0.005f, a.data[1] = lon, a.data[8] = line_goes_on;
        b.data[0] = lat - 0.005f, b.data[1] = lon, b.data[8] = line_ends;
        v.push_back(a);
        v.push_back(b);
    }
    // Selection comes first, so that inserting and deleting act on the point nearest this click.
    if (press && set.vec_mode >= 7 && set.vec_mode <= 9) select_nearest_point();
    if (press && set.vec_mode == 8 && point_selected()) insert_point(lon);
    if (press && set.vec_mode == 9 && point_selected()) delete_line_point(set.vec_typ_sel, set.vec_ind_sel);
    // Dragging never selects anew, so the point picked at the press stays held while it passes
    // others.
    if (set.vec_mode == 7 && inp.now_dragging && in_map_rect(inp.mx, inp.my) && point_selected()) {
        vec_lin_struct &p = line_kind(set.vec_typ_sel)[set.vec_ind_sel];
        // Keeps the point inside the one-degree cell: with a corner at 47, latitude stays within
        // 47 to 48.
        p.data[0] = fltlim(lat, set.map_lat_file, set.map_lat_file + 1.0f);
        p.data[1] = fltlim(lon, set.map_lon_file, set.map_lon_file + 1.0f);
    }
}
