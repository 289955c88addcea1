// Terrashaper's terrain tab: the nodes of the cell (position, elevation, body number) and
// the land use or custom texture of each quad, painted with a brush and turned.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "WRL_MAIN.H"
#include "HL_MENUS.H"
#include "IO_PRF.H"

// Each frame handle_env draws the tool buttons, the fields of the selected node and the texture
// list, then applies the current tool while the mouse is dragged inside the map. Tools 0 to 4 work
// on one node, chosen by select_nearest_node; tools 5 and 6 go through brush_under_cursor to
// env_brush, which writes the texture data of a square of quads. The selection, tool and chosen
// texture live in set, so they carry over between frames, and tex_app_size holds the brush's side
// in quads, 1 to 10. Edits go straight into the cell's arrays and raise set.env_dirty.
int tex_app_size = 1;

namespace {

// The position in this table is the code stored in landuse, so the unused entries must stay to
// keep the later names on their codes.
const char *const land_use_names[LAND_USE_CODES] = {
    "Mars_(yes_the_planet)", "General_Urban_from_USGS", "Low_Sparse_Grassland", "Coniferous_Forest",
    "Deciduous_Conifer_Forest", "Deciduous_Broadleaf_Forests", "Evergreen_Broadleaf_Forests",
    "Tall_Grasses_and_Shrubs", "Bare_Desert", "Upland_Tundra", "Irrigated_Grassland", "Semi_Desert", "Glacier_Ice",
    "Wooded_Wet_Swamp", "Inland_Water", "Sea_Water", "Shrub_Evergreen", "Shrub_Deciduous", "-unused-",
    "Evergreen_Forest_and_Fields", "Cool_Rain_Forest", "Conifer_Boreal_Forest", "Cool_Conifer_Forest",
    "Cool_Mixed_Forest", "Mixed_Forest", "Cool_Broadleaf_Forest", "Deciduous_Broadleaf_Forest", "Conifer_Forest",
    "Montane_Tropical_Forests", "Seasonal_Tropical_Forest", "Cool_Crops_and_Towns", "Crops_and_Town",
    "Dry_Tropical_Woods", "Tropical_Rainforest", "Tropical_Degraded_Forest", "Corn_and_Beans_Cropland",
    "Rice_Paddy_and_Field", "Hot_Irrigated_Cropland", "Cool_Irrigated_Cropland", "-unused-",
    "Cool_Grasses_and_Shrubs", "Hot_Mild_Grasses_and_Shrubs", "Cold_Grassland", "Savanna_Woods", "Mire_Bog_Fen",
    "Marsh_Wetland", "Mediterranean_Scrub", "Dry_Woody_Scrub", "-unused-", "-unused-", "Sand_Desert",
    "Semi_Desert_Shrubs", "Semi_Desert_Sage", "Barren_Tundra", "Cool_Southern_Hem_Forest", "Cool_Fields_and_Woods",
    "Forest_and_Field", "Cool_Forest_and_Field", "Fields_and_Woody_Savanna", "Succulent_and_Thorn_Scrub",
    "Small_Leaf_Mixed_Woods", "Deciduous_Mixed_Boreal_Forest", "Narrow_Conifers", "Wooded_Tundra", "Heath_Scrub",
    "-unused-", "-unused-", "-unused-", "-unused-", "Polar_and_Alpine_Desert", "-unused-", "-unused-", "Mangrove",
    "-unused-", "-unused-", "-unused-", "Crop_and_Water_Mixtures", "-unused-", "Southern_Hem_Mixed_Forest",
    "Wet_Sclerophylic_Forest", "Urban_Outlay", "Urban_Residential", "Urban_Commercial", "Urban_Industrial",
    "Airport_Premisis", "ZUVA_VUZA_land  (do not use)", "ZUVA_VUZA_water (do not use)", "-unused-", "-unused-",
    "Moist_Eucalyptus", "Rain_Green_Tropical_Forest", "Woody_Savanna", "Broadleaf_Crops", "Grass_Crops",
    "Crops_Grass_Shrubs", "Evergreen_Tree_Crop", "Deciduous_Tree_Crop"};

// The drag references, kept from a press to the next.
float elev_ref = 0.0f, lat_ref = 0.0f, lon_ref = 0.0f;
// Tool 4 measures its node steps from this pair, which belongs with lat_ref and lon_ref: all four
// are set together on the press.
int i_ref = 0, j_ref = 0;

// The quad of node (a, b) on the map, y turned so its edges run clockwise; a node of the
// last column or row has its missing neighbours 533 units past it.
void quad_xy(int a, int b, float x[4], float y[4])
{
    // At the last column or row the neighbour index falls back to the node itself, so planelon and
    // planelat are not read past the grid; the 533 offset then gives the quad its width or height.
    const int ia = a < cell_imax() ? a + 1 : a, jb = b < cell_jmax() ? b + 1 : b;
    const float ex = ia == a ? 533.0f : 0.0f, ey = jb == b ? 533.0f : 0.0f;
    // The corners go (a, b), then one up in j, then one up in both, then one up in i. env_brush
    // stores its texture corners in this same order.
    const int ci[4] = {a, a, ia, ia}, cj[4] = {b, jb, jb, b};
    const float dx[4] = {0.0f, 0.0f, ex, ex}, dy[4] = {0.0f, ey, ey, 0.0f};
    for (int k = 0; k < 4; ++k) {
        x[k] = ret_x(planelon[ci[k]][cj[k]], planelat[ci[k]][cj[k]]) + dx[k];
        y[k] = -(ret_y(planelat[ci[k]][cj[k]]) + dy[k]);
    }
}

bool cursor_in_quad(int a, int b)
{
    float x[4], y[4];
    quad_xy(a, b, x, y);
    // The cursor's y is negated because quad_xy negates the corners' y; changing the sign in one
    // place only would break the test. Failing one edge is enough to be outside.
    for (int e = 0; e < 4; ++e)
        if (!inside_cw_reg(x[e], y[e], x[(e + 1) % 4], y[(e + 1) % 4], inp.mx, -inp.my, 0.0f)) return false;
    return true;
}

// The node nearest the cursor by latitude plus longitude difference; only the inner ones
// when `inner`.
void select_nearest_node(float lat, float lon, bool inner)
{
    // With inner set, the outermost rows and columns are skipped, which keeps tool 4 from moving
    // the cell's outline.
    const int lo = inner ? 1 : 0, hi_i = inner ? cell_imax() - 1 : cell_imax(), hi_j = inner ? cell_jmax() - 1 : cell_jmax();
    float best = 9999.0f;
    for (int i = lo; i <= hi_i; ++i)
        for (int j = lo; j <= hi_j; ++j) {
            // This is a sum of differences, not a true distance: 0.003 of longitude and 0.004 of
            // latitude score 0.007. On a tie the node found first stays selected.
            const float d = std::fabs(lon - planelon[i][j]) + std::fabs(lat - planelat[i][j]);
            if (d < best) {
                best = d;
                set.map_i_elev = i;
                set.map_j_elev = j;
            }
        }
}

// Tool 5 and 6 on the quads under the cursor within two nodes of the selected one.
void brush_under_cursor(int tool, bool press)
{
    // env_brush takes L and M as exclusive ends while the loops below include them, so a quad at L
    // or M can pass the cursor test but paints nothing.
    const int L = tool == 5 ? cell_imax() - 1 : cell_imax(), M = tool == 5 ? cell_jmax() - 1 : cell_jmax();
    // For these tools the selected node is set on the press and not updated during the drag, so a
    // stroke reaches only quads within two nodes of where it began.
    for (int a = intmax2(0, set.map_i_elev - 2); a <= intmin2(L, set.map_i_elev + 2); ++a)
        for (int b = intmax2(0, set.map_j_elev - 2); b <= intmin2(M, set.map_j_elev + 2); ++b)
            if (cursor_in_quad(a, b)) env_brush(tool, a, b, L, M, press ? 1 : 0);
}

// The custom texture of row k: chosen from the package's textures and loaded at once.
void choose_custom_texture(int k)
{
    char name[500] = "", path[500] = "";
    if (!VEZEZU_opensave(WIN_FILE_OPEN, 18, name, path)) return;
    // One that does not read leaves the row and the tile as they were (the loader told why).
    int w = 0, h = 0;
    // Loading comes before the name is stored, so the row's text changes only once its texture is
    // in place.
    if (!OGL_texbmp_chosen(LOAD_TEXTURE, custom_terrain_slot(k), FILTER_MAGENTA_MIP, path, &w, &h)) return;
    char rel[150] = "";
    rel_abs_custom_file_path(18, rel, path, 0);
    // The whole 150-byte buffer is copied, so a texpath row must be at least that long; the next
    // line guarantees the terminator.
    std::memcpy(set.texpath[k], rel, sizeof rel);
    set.texpath[k][sizeof set.texpath[k] - 1] = 0;
    set.env_dirty = 1;
}

void land_use_list()
{
    BTN_frame2(16, 42.0f, 48.0f, 178.0f, 384.0f, "");
    set.tex_list_os = intlim(set.tex_list_os, -97, 499);
    BTN_vert_slider(236.0f, 48.0f, 480.0f, -97, 499, &set.tex_list_os);
    // Rows below 0 are the built-in land uses and rows from 0 up are custom textures. Up to 19
    // rows show, from y 416 down to 56, and fewer near the end of the range.
    for (int k = set.tex_list_os; k <= set.tex_list_os + 18 && k <= 499; ++k) {
        const float y = 416.0f - 20.0f * (k - set.tex_list_os);
        BTN_is_int(26.0f, y, &set.map_tex_app, k, lng.text[68]);
        if (k < 0) {
            // Adding 97 turns the row into a land use code: row -83 is code 14, Inland_Water.
            OGL_string(46, 52.0f, y, land_use_name(k + 97), 168.0f, 'j');
            continue;
        }
        char row[200];
        std::snprintf(row, sizeof row, "%d:%.149s", k, set.texpath[k]);
        OGL_string(46, 52.0f, y, row, 168.0f, 'j');
        // A click on a custom row's text opens the file dialog, while the button to its left only
        // selects the row. The 15-unit click height is less than the 20-unit row spacing, so one
        // click cannot hit two rows.
        if (inp.mouse_clicked && inp.mx >= 52.0f && inp.mx <= 220.0f && inp.my >= y - 5.0f && inp.my <= y + 10.0f)
            choose_custom_texture(k);
    }
}

}  // namespace

// A code outside the table gives an empty string, never a null pointer, so callers can draw the
// result directly.
const char *land_use_name(int k) { return k >= 0 && k < LAND_USE_CODES ? land_use_names[k] : ""; }

// Works on a square of quads whose lowest corner is (a, b), cut off before L and M. Tool 6 paints
// the chosen texture; tool 5 renews each quad's place in the square and, when turn is set, rotates
// the texture a quarter turn.
void env_brush(int tool, int a, int b, int L, int M, int turn)
{
    const int size = intmax2(1, tex_app_size);
    const float fs = static_cast<float>(size);
    for (int c = a; c < intmin2(a + size, L); ++c)
        for (int d = b; d < intmin2(b + size, M); ++d) {
            float(&st)[4][2] = planest[c][d];
            if (tool == 6) {
                const bool plain = set.map_tex_app < 0;
                // A custom texture is spread over the whole brush, so each quad remembers which
                // piece it shows. With size 3, the quad one step along i gets s from 1/3 to 2/3. A
                // land use instead fills each quad with the full 0 to 1 range.
                i_in[c][d] = plain ? 0 : c - a;
                j_in[c][d] = plain ? 0 : d - b;
                const float s0 = plain ? 0.0f : i_in[c][d] / fs, t0 = plain ? 0.0f : j_in[c][d] / fs;
                const float s1 = plain ? 1.0f : (i_in[c][d] + 1) / fs, t1 = plain ? 1.0f : (j_in[c][d] + 1) / fs;
                // Stored as the side less one; handle_env adds the one back when tool 5 picks up
                // the brush size.
                tex_polys[c][d] = plain ? 0 : size - 1;
                landuse[c][d] = plain ? set.map_tex_app + 97 : set.map_tex_app + LANDUSE_CUSTOM_FIRST;
                const float corners[4][2] = {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}};
                std::memcpy(st, corners, sizeof corners);
                // Codes 14 and 15 are the two water entries. Painting them switches off the
                // texture display, and painting anything else switches it on, overriding the
                // user's menu setting.
                set.show_tex = (landuse[c][d] == 14 || landuse[c][d] == 15) ? 0 : 1;
                continue;
            }
            const bool plain = landuse[c][d] < 97;
            i_in[c][d] = plain ? 0 : c - a;
            j_in[c][d] = plain ? 0 : d - b;
            // Only the press turns the quads; without this check they would turn again on every
            // frame of a drag.
            if (!turn) continue;
            const float step = 1.0f / fs;
            const int n = tex_polys[c][d], i = i_in[c][d], j = j_in[c][d];
            int present = 400000;
            // The present orientation is read back from the corners' s values. Repeated turns go
            // 300000 (as painted), 200000, 100000, 400000 and back to the start. The 0.05 margin
            // lies below the smallest piece width, 1/10 for a brush of 10.
            if (st[3][0] - st[0][0] > 0.05f) present = 300000;
            else if (st[0][0] - st[1][0] > 0.05f) present = 200000;
            else if (st[0][0] - st[3][0] > 0.05f) present = 100000;
            float s0, t0;
            switch (present) {
            // The pieces must trade places as well as turn, or the picture would break up. For a
            // 2x2 texture as painted, n is 1 and the quad at i 0, j 0 moves from s 0 to s 0.5,
            // with t staying 0.
            case 300000: s0 = (n - j) * step, t0 = i * step; break;
            case 200000: s0 = (n - i) * step, t0 = (n - j) * step; break;
            case 100000: s0 = j * step, t0 = (n - i) * step; break;
            default: s0 = i * step, t0 = j * step; break;
            }
            const float s1 = s0 + step, t1 = t0 + step;
            float next[4][2];
            switch (present) {
            case 300000: { const float v[4][2] = {{s1, t0}, {s0, t0}, {s0, t1}, {s1, t1}}; std::memcpy(next, v, sizeof v); } break;
            case 200000: { const float v[4][2] = {{s1, t1}, {s1, t0}, {s0, t0}, {s0, t1}}; std::memcpy(next, v, sizeof v); } break;
            case 100000: { const float v[4][2] = {{s0, t1}, {s1, t1}, {s1, t0}, {s0, t0}}; std::memcpy(next, v, sizeof v); } break;
            default: { const float v[4][2] = {{s0, t0}, {s0, t1}, {s1, t1}, {s1, t0}}; std::memcpy(next, v, sizeof v); } break;
            }
            std::memcpy(st, next, sizeof next);
        }
}

void handle_env()
{
    // Without a custom package the tab shows only the notice drawn by check_if_custom, and no tool
    // can run.
    if (check_if_custom()) return;
    // The grid size depends on the planet, so a stored selection may lie outside the present grid
    // and is limited before it indexes the arrays.
    set.map_i_elev = intlim(set.map_i_elev, 0, cell_imax());
    set.map_j_elev = intlim(set.map_j_elev, 0, cell_jmax());
    const int i = set.map_i_elev, j = set.map_j_elev;

    static const float tool_y[7] = {590.0f, 570.0f, 550.0f, 520.0f, 500.0f, 470.0f, 450.0f};
    for (int t = 0; t < 7; ++t) BTN_is_int(26.0f, tool_y[t], &set.map_mode, t, lng.text[9 + t]);
    for (int k = 1; k <= 10; ++k) {
        char label[16];
        std::snprintf(label, sizeof label, "%dx%d", k, k);
        if (BTN_action(k == 10 ? 392.0f : 26.0f + 40.0f * (k - 1), 10.0f, tex_app_size == k, 0, label)) tex_app_size = k;
    }
    // The fields stand where the grid's cell (1.8, 10.9) puts them.
    const float field_y = 25.0f + 50.0f * 10.9f;
    if (set.map_mode == 0) {
        float body = static_cast<float>(ter_body_id[i][j]);
        if (BTN_flt_range(75.0f * 2.8f - 10.0f, field_y, &body, 1, 0, 0.0f, 9.0f, lng.text[69])) {
            ter_body_id[i][j] = static_cast<int>(body);
            set.env_dirty = 1;
        }
    }
    if (set.map_mode == 2) {
        const bool feet = set.units == WRL_CMD_FEET;
        const float before = planexyz[i][j][1] * (feet ? con.mtrstoft : 1.0f);
        float shown = before;
        if (BTN_flt(75.0f * 2.8f - 50.0f, field_y, &shown, 5, 0, 1, lng.text[feet ? 17 : 16])) {
            // The tile keeps whole metres: a height typed in feet takes the nearest at once, so
            // the field shows what the saved cell gives back; a step of a foot, less than half a
            // metre, takes the next whole metre its way.
            float metres = feet ? std::round(shown * con.fttomtrs) : shown;
            // For example, 100 m shows as about 328.1 ft; one foot more is about 100.3 m, which
            // rounds back to 100, so the height is pushed on to 101.
            if (feet && metres == planexyz[i][j][1] && shown != before) metres += shown > before ? 1.0f : -1.0f;
            planexyz[i][j][1] = metres;
            set.env_dirty = 1;
        }
    }
    land_use_list();
    // Tool 5 takes its brush size from the texture under the cursor, even before a press. This
    // must precede the brush, since env_brush divides by tex_app_size but reads the piece count
    // from tex_polys.
    if (set.map_mode == 5 && in_map_rect(inp.mx, inp.my))
        for (int a = 0; a < cell_imax(); ++a)
            for (int b = 0; b < cell_jmax(); ++b)
                if (cursor_in_quad(a, b)) tex_app_size = intlim(tex_polys[a][b] + 1, 1, 10);

    if (!inp.now_dragging || prg.menu_up >= 0 || !in_map_rect(inp.mx, inp.my)) return;
    const float lat = ret_lat(inp.my), lon = ret_lon(inp.mx, inp.my);
    const int tool = set.map_mode;
    // Choosing a node (tools 0 and 2) changes nothing: their fields mark what they change.
    if (tool != 0 && tool != 2) set.env_dirty = 1;
    const bool press = inp.mouse_clicked && !inp.delay_dragging;
    // A press beyond the cell's edges picks no node.
    const bool in_cell = lat >= set.map_lat_file && lat <= set.map_lat_file + 1.0f && lon >= set.map_lon_file &&
                         lon <= set.map_lon_file + 1.0f;
    // Tools 3 and 4 choose a node again on every frame, so a drag runs over many nodes. The others
    // choose only on the press, which lets tool 1 hold on to the node it is dragging.
    if ((tool == 3 || tool == 4 || press) && in_cell) select_nearest_node(lat, lon, tool == 4);
    // Read again because the selection may just have changed; i and j above still name the node
    // whose fields were drawn.
    const int si = set.map_i_elev, sj = set.map_j_elev;
    switch (tool) {
    case 1:
        // A node stays inside its cell: the tile holds positions within it.
        planelat[si][sj] = fltlim(lat, set.map_lat_file, set.map_lat_file + 1.0f);
        planelon[si][sj] = fltlim(lon, set.map_lon_file, set.map_lon_file + 1.0f);
        // The cell's outline stays where it is.
        if (si == 0) planelon[si][sj] = set.map_lon_file;
        // A node on an edge can therefore slide only along that edge, and a corner node cannot
        // move at all.
        if (si == cell_imax()) planelon[si][sj] = set.map_lon_file + 1.0f;
        if (sj == 0) planelat[si][sj] = set.map_lat_file;
        if (sj == cell_jmax()) planelat[si][sj] = set.map_lat_file + 1.0f;
        break;
    case 3:
        // The press samples the height of the node under the cursor, and the rest of the drag
        // copies it to each node selected.
        if (press) elev_ref = planexyz[si][sj][1];
        else planexyz[si][sj][1] = elev_ref;
        break;
    case 4:
        if (press) {
            i_ref = si, j_ref = sj, lat_ref = planelat[si][sj], lon_ref = planelon[si][sj];
        } else {
            // Nodes are put back at even spacing from the pressed one: if cell_jmax() were 100, a
            // node five rows up would get lat_ref + 0.05. The cast keeps the division from being
            // done in integers.
            planelat[si][sj] = static_cast<float>(sj - j_ref) / cell_jmax() + lat_ref;
            planelon[si][sj] = static_cast<float>(si - i_ref) / cell_imax() + lon_ref;
        }
        break;
    case 5:
    case 6: brush_under_cursor(tool, press); break;
    default: break;
    }
}
