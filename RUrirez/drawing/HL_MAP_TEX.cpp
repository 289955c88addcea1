/*
 * Works out how a terrain grid is textured: a normal and a texture for each node, and for a cell
 * whose corners differ, a base texture plus up to three layers blended over it through alpha
 * masks. prep_border_texes makes two passes over a border_grid, nodes first and cells second, and
 * can load the textures in use between them. Loading a land texture also cuts its masks out of
 * sheets held in scratch_array; alph_tex_semi_dx and alph_tex_semi_dy carry the mask size to
 * make_border_texture. The calls that take no grid work on the editor's global arrays through
 * editor_border_grid.
 */
#include "HL_MAP_TEX.H"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_LANDUSE.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

float planenrml[NODE_I][NODE_J][3];
// Holds a texture index, or BORDER_CELL when the cell's layers are to be read from BORD_planetex
// and BORD_alphatex.
int PLOT_planetex[NODE_I][NODE_J];
int BORD_planetex[NODE_I][NODE_J][4];
int BORD_alphatex[NODE_I][NODE_J][4];
char ter_inrange[NODE_I][NODE_J];
int o_tres = -99, land_tex_dx, land_tex_dy, alph_tex_semi_dx, alph_tex_semi_dy;

int map_planet_index() { return prg.planet == 1 ? 1 : 0; }

namespace {

bool is_water_use(int use) { return use == 14 || use == 15; }

// Loads an image into the scratch image only, for its pixels; 0 when it could not be read.
int image_into_scratch(const char *name, int slot, int *w, int *h, int *stride)
{
    std::string full = std::string(bmp_path) + name;
    int got = load_bmp_into_scratch(full.c_str(), slot, LOAD_TEXTURE, 4, FILTER_GREY_ALPHA_MIP, w, h, 0, 0, stride);
    if (!got) got = load_png_into_scratch(full.c_str(), slot, LOAD_TEXTURE, 4, w, h, 0, 0, stride);
    return got;
}

// The four masks of one sheet (a 2 x 2 grid of squares).
void cut_sheet(const char *name, int first_slot)
{
    int w = 0, h = 0, stride = 0;
    if (!image_into_scratch(name, first_slot, &w, &h, &stride)) return;  // nothing is cut from a failed load
    alph_tex_semi_dx = w / 2;
    alph_tex_semi_dy = h / 2;
    if (w != h) {
        report_fatal("Border-Mask texture size wrong!", name);
        return;
    }
    // Offsets are x, then y, in pixels: in a 512 x 512 sheet the four squares start at (0,0),
    // (0,256), (256,256) and (256,0).
    make_border_texture(first_slot + 0, 0, 0);
    make_border_texture(first_slot + 1, 0, w / 2);
    make_border_texture(first_slot + 2, h / 2, w / 2);
    make_border_texture(first_slot + 3, h / 2, 0);
}

// Shapes 13 and 14, side by side.
void cut_pair(const char *name, int first_slot)
{
    int w = 0, h = 0, stride = 0;
    if (!image_into_scratch(name, first_slot, &w, &h, &stride)) return;
    alph_tex_semi_dx = w / 2;
    alph_tex_semi_dy = h;
    if (w != 2 * h) {
        report_fatal("Border-Mask texture size wrong!", name);
        return;
    }
    make_border_texture(first_slot, 0, 0);
    make_border_texture(first_slot + 1, h, 0);
}

void load_land_texture(const border_grid &g, int t, bool force)
{
    char bmp[500], c[4][500];
    // Cutting the path at 490 characters leaves room in the 500 bytes for the longest ending,
    // "_C4.bmp", and the closing zero.
    std::snprintf(bmp, sizeof bmp, "%.490s.bmp", ren.tex_path[t]);
    for (int k = 0; k < 4; ++k) std::snprintf(c[k], sizeof c[k], "%.490s_C%d.bmp", ren.tex_path[t], k + 1);
    get_tex_paths(t, bmp, c[0], c[1], c[2], c[3], g.var_lat, g.var_lon);
    // A texture already loaded is loaded again only when its name differs from the one in memory
    // or the caller forces it.
    const bool changed = std::strcmp(bmp, ren.tex_path_INRAM[t]) != 0;
    C_to_C(bmp, ren.tex_path_INRAM[t]);
    if (ren.vram[t] != 0 && !force && !changed) return;
    if (ren.tex_is_water[t]) {
        ren.tex_tiles[t] = 1.0f;
        return;
    }
    if (g.read_spec) {
        // The texture's land-use description: beside it, same name, ".txt".
        const std::size_t n = std::strlen(bmp);
        std::string spec = std::string(bmp_path) + std::string(bmp, n > 4 ? n - 4 : 0) + ".txt";
        g.read_spec(spec.c_str(), t);
    }
    int w = 0, h = 0;
    if (!OGL_texbmp(LOAD_TEXTURE, t, FILTER_RGB_MIP, bmp, &w, &h)) {
        // The name was stored above, so only this zero makes the next call try the load again.
        ren.vram[t] = 0;
        report_fatal("Could not open land-use texture!", bmp);
        return;
    }
    land_tex_dx = w;
    land_tex_dy = h;
    ren.tex_tiles[t] = h > 0 ? float(w) / float(h) : 1.0f;
    // Slots follow the shapes of which_border_index: c[2] gives 1 to 4, c[1] gives 5 to 8, c[0]
    // gives 9 to 12 and c[3] the diagonal pair.
    cut_sheet(c[2], border_mask_slot(t, 1));
    cut_sheet(c[1], border_mask_slot(t, 5));
    cut_sheet(c[0], border_mask_slot(t, 9));
    cut_pair(c[3], border_mask_slot(t, 13));
}

// The texture of every node, kept by the first pass for the cells' pass.
std::vector<int> node_tex;

}  // namespace

// Turns the corners that carry t into a mask shape: 1 to 4 for two neighbouring corners, 5 to 8
// for one, 9 to 12 for three, 13 and 14 for a diagonal pair. With t at B and D only, m is 2 + 8 =
// 10 and the shape is 13; at A and C it is 1 + 4 = 5 and the shape is 14. None or all four corners
// is reported and answered with 0.
int which_border_index(int a, int b, int c, int d, int t)
{
    const int m = (a == t ? 1 : 0) | (b == t ? 2 : 0) | (c == t ? 4 : 0) | (d == t ? 8 : 0);
    // Index: A 1, B 2, C 4, D 8.
    static const int shape_of[16] = {0, 7, 8, 2, 5, 14, 3, 10, 6, 1, 13, 9, 4, 12, 11, 0};
    if (m == 0) {
        report_alert(0, "Trying to do a border on a poly that does not have that texture!", "", "", "", ALERT_FATAL);
        return 0;
    }
    if (m == 15) {
        report_alert(0, "Trying to do a border on a poly that has that texture for every node!", "", "", "",
                     ALERT_FATAL);
        return 0;
    }
    return shape_of[m];
}

// Tells whether a diagonal pair is drawn joined across the cell or as two separate corners. Body
// ids 2 and 6 join shape 13, 1 and 5 join shape 14; ids 0 and 4 leave it to the water count around
// the node, and with other ids the pair stays apart.
bool is_land_bridge(const border_grid &g, int i, int j, int shape)
{
    if (shape != 13 && shape != 14) return false;
    const int body = g.body_id[intlim(i, 0, g.imax) * g.nj + intlim(j, 0, g.jmax)];
    if (shape == 13 && (body == 2 || body == 6)) return true;
    if (shape == 14 && (body == 1 || body == 5)) return true;
    if (body != 0 && body != 4) return false;
    int wet = 0;
    // The window is cut off at the map's edge but still needs five wet nodes; at a map corner it
    // holds only four, so the answer there is false.
    for (int ii = intmax2(i - 1, 0); ii <= intmin2(i + 1, g.imax); ++ii)
        for (int jj = intmax2(j - 1, 0); jj <= intmin2(j + 1, g.jmax); ++jj)
            if (is_water_use(g.landuse[ii * g.nj + jj])) wet++;
    return wet >= 5;  // each node a ninth; the share must reach one half
}

bool is_land_bridge(int i, int j, int shape) { return is_land_bridge(editor_border_grid(), i, j, shape); }

namespace {

constexpr int MASK_SLOTS = TEX_BORDER_MASKS.hi - TEX_BORDER_MASKS.lo + 1;
// Per mask slot: whether a mask was cut into it, and the extent of what it shows.
bool mask_cut[MASK_SLOTS];
float mask_extent[MASK_SLOTS][4];

// An alpha this small changes a blended pixel by at most two levels.
constexpr unsigned char SHOWS = 3;

void note_extent(int slot, const std::vector<unsigned char> &mask, int n)
{
    if (!is_border_mask_slot(slot)) return;
    // The start values are an empty range: i1 still at -1 after the loop means that no pixel
    // reached SHOWS.
    int i0 = n, j0 = n, i1 = -1, j1 = -1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            if (mask[std::size_t(j) * n + i] >= SHOWS) i0 = intmin2(i0, i), i1 = intmax2(i1, i), j0 = intmin2(j0, j), j1 = intmax2(j1, j);
    float *e = mask_extent[slot - TEX_BORDER_MASKS.lo];
    mask_cut[slot - TEX_BORDER_MASKS.lo] = true;
    if (i1 < 0) {
        e[0] = e[1] = e[2] = e[3] = 0.0f;
        return;
    }
    // The smaller mipmaps spread a mask's edge by their texel: a sixteenth of the side covers
    // them down to cells of a few pixels, where what is left out cannot be seen.
    const int margin = intmax2(2, n / 16);
    const float side = float(n);
    // Extents are fractions of the side. With n = 256 the margin is 16, so pixels 100 to 150 give
    // 84/256 to 167/256; the + 1 takes in the far edge of the last pixel.
    e[0] = float(intmax2(i0 - margin, 0)) / side, e[1] = float(intmax2(j0 - margin, 0)) / side;
    e[2] = float(intmin2(i1 + 1 + margin, n)) / side, e[3] = float(intmin2(j1 + 1 + margin, n)) / side;
}

}  // namespace

void border_mask_extent(int slot, float e[4])
{
    // A slot without a cut mask reports the full square, so a caller that trims to the extent
    // leaves nothing out.
    if (!is_border_mask_slot(slot) || !mask_cut[slot - TEX_BORDER_MASKS.lo]) {
        e[0] = e[1] = 0.0f, e[2] = e[3] = 1.0f;
        return;
    }
    std::memcpy(e, mask_extent[slot - TEX_BORDER_MASKS.lo], 4 * sizeof(float));
}

// Clearing the flags is enough: border_mask_extent does not look at an old extent until
// note_extent sets the flag again.
void border_mask_extents_forget() { std::memset(mask_cut, 0, sizeof mask_cut); }

// Copies one n x n square of alpha out of the scratch image into a mask texture. The sheet must
// still be in scratch_array, two squares wide, with four bytes to a pixel and alpha last.
void make_border_texture(int slot, int x_off, int y_off)
{
    const int n = alph_tex_semi_dx;
    // The negative offsets are tested before the cast to size_t, where they would turn into huge
    // numbers. For n = 512 and y_off = 512 the square ends at 1024 * 1024 * 4 bytes, which must
    // fit in the scratch image.
    if (n < 1 || n > 1024 || alph_tex_semi_dy < 1 || alph_tex_semi_dy > 512 ||
        x_off < 0 || y_off < 0 || std::size_t(y_off + n) * std::size_t(2 * n) * 4 > SCRATCH_BYTES ||
        x_off + n > 2 * n) {
        report_alert(0, "Border-Mask texture size wrong!", "", "", "", ALERT_FATAL);
        return;
    }
    std::vector<unsigned char> mask(std::size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mask[std::size_t(j) * n + i] = scratch_array[(std::size_t(y_off + j) * (2 * n) + x_off + i) * 4 + 3];
    note_extent(slot, mask, n);
    OGL_load_tex("land-use border", slot, 0, GL_ALPHA, n, n, mask.data());
    OGL_mini_me("land-use border", slot, GL_ALPHA, n, n, mask.data());
}

border_grid editor_border_grid()
{
    // One row length, nj, indexes every array of the grid, so the land use rows must be as long as
    // the node rows.
    static_assert(int(LANDUSE_NODES) == int(NODE_J), "the editor's land use rows are node rows");
    const int P = map_planet_index();
    border_grid g;
    g.imax = file_imax[P];
    g.jmax = file_jmax[P];
    g.nj = NODE_J;
    g.xyz = &planexyz[0][0];
    g.lat = &planelat[0][0];
    g.lon = &planelon[0][0];
    g.lat_file = env_cell.map_lat_file ? *env_cell.map_lat_file : 0.0f;
    g.landuse = &landuse[0][0];
    g.body_id = &ter_body_id[0][0];
    g.nrml = &planenrml[0][0];
    g.planetex = &PLOT_planetex[0][0];
    g.bord_tex = &BORD_planetex[0][0];
    g.bord_alpha = &BORD_alphatex[0][0];
    g.st = &planest[0][0];
    return g;
}

void prep_border_texes() { prep_border_texes(editor_border_grid()); }

void prep_border_texes(const border_grid &g)
{
    const int imax = g.imax, jmax = g.jmax, nj = g.nj;
    auto at = [nj](int i, int j) { return i * nj + j; };
    const float nm60 = 60.0f * 1852.0f;
    // Degrees become metres at 60 * 1852 = 111120 to the degree. Longitude is narrowed by the
    // cosine of one latitude for the whole map: at 60 degrees a degree of longitude is 55560 m.
    const float coslat = std::cos(g.lat_file * 0.017453292f);
    node_tex.assign(std::size_t(imax + 1) * nj, 0);
    bool used[LAND_TEXES] = {};
    for (int i = 0; i <= imax; ++i)
        for (int j = 0; j <= jmax; ++j) {
            // Clamping keeps the last row and column inside the grid; the edge vector to the
            // clamped neighbour is zero there.
            const int ie = intmin2(i + 1, imax), jn = intmin2(j + 1, jmax);
            const float *p = g.xyz[at(i, j)], *pe = g.xyz[at(ie, j)], *pn = g.xyz[at(i, jn)];
            float e[3], n[3];
            if (g.lat && g.lon) {
                e[0] = (g.lon[at(ie, j)] - g.lon[at(i, j)]) * nm60 * coslat;
                e[2] = -(g.lat[at(ie, j)] - g.lat[at(i, j)]) * nm60;
                n[0] = (g.lon[at(i, jn)] - g.lon[at(i, j)]) * nm60 * coslat;
                n[2] = -(g.lat[at(i, jn)] - g.lat[at(i, j)]) * nm60;
            } else {
                e[0] = pe[0] - p[0];
                e[2] = pe[2] - p[2];
                n[0] = pn[0] - p[0];
                n[2] = pn[2] - p[2];
            }
            // Heights count four times in the normals only, which makes slopes stand out: a rise
            // of 100 m enters as 400.
            e[1] = (pe[1] - p[1]) * 4.0f;
            n[1] = (pn[1] - p[1]) * 4.0f;
            find_normal_vects(e, n, g.nrml[at(i, j)]);
            const int t = landuse_to_tex(g.landuse[at(i, j)]);
            node_tex[at(i, j)] = t;
            g.planetex[at(i, j)] = t;
            if (t >= 0 && t < LAND_TEXES) used[t] = true;
        }

    if (g.load_textures) {
        // A change of resolution forces every texture in use to load again, even those whose names
        // are unchanged.
        const bool reload = wnd.tex_res != o_tres;
        o_tres = wnd.tex_res;
        for (int t = 0; t < ren.num_land_texes && t < LAND_TEXES; ++t)
            if (used[t]) load_land_texture(g, t, reload);
    }

    for (int i = 0; i < imax; ++i)
        for (int j = 0; j < jmax; ++j) {
            const int A = node_tex[at(i, j)], B = node_tex[at(i, j + 1)], C = node_tex[at(i + 1, j + 1)],
                      D = node_tex[at(i + 1, j)];
            // A cell with one texture keeps the index the first pass wrote for its node A.
            if (A == B && B == C && C == D) continue;
            if (g.landuse[at(i, j)] >= 97 || g.landuse[at(i, j + 1)] >= 97 || g.landuse[at(i + 1, j + 1)] >= 97 ||
                g.landuse[at(i + 1, j)] >= 97)
                continue;
            g.planetex[at(i, j)] = BORDER_CELL;
            int *bp = g.bord_tex[at(i, j)], *ba = g.bord_alpha[at(i, j)];
            for (int k = 0; k < 4; ++k) bp[k] = ba[k] = NO_BORDER_TEX;
            // tk lists the distinct corner textures in rising order, the lowest being the base.
            // Corners 7, 3, 7, 5 give 3, 5, 7 and NO_BORDER_TEX; then 5 at D gets shape 6, and 7
            // at A and C gets shape 14. The search needs NO_BORDER_TEX to be above the texture
            // indices.
            int tk[4] = {intmin2(intmin2(A, B), intmin2(C, D)), NO_BORDER_TEX, NO_BORDER_TEX, NO_BORDER_TEX};
            const int corners[4] = {A, B, C, D};
            for (int k = 1; k < 4; ++k) {
                int next = NO_BORDER_TEX;
                for (int c : corners)
                    if (c > tk[k - 1] && c < next) next = c;
                tk[k] = next;
            }
            int shape[4] = {0, 0, 0, 0};
            for (int k = 1; k < 4; ++k)
                if (tk[k] < NO_BORDER_TEX) shape[k] = which_border_index(A, B, C, D, tk[k]);
            // A diagonal pair that is no bridge becomes two layers of the same texture, one for
            // each corner: 13 splits into 8 (B) and 6 (D), 14 into 7 (A) and 5 (C). Two corners
            // share a texture here, so at most three are in the cell and tk[3] is free to be
            // overwritten.
            if ((shape[1] == 13 || shape[1] == 14) && !is_land_bridge(g, i, j, shape[1])) {
                tk[3] = tk[2];
                shape[3] = shape[2];
                tk[2] = tk[1];
                if (shape[1] == 13) shape[2] = 6, shape[1] = 8;
                else shape[2] = 5, shape[1] = 7;
            }
            if ((shape[2] == 13 || shape[2] == 14) && !is_land_bridge(g, i, j, shape[2])) {
                tk[3] = tk[2];
                if (shape[2] == 13) shape[3] = 6, shape[2] = 8;
                else shape[3] = 5, shape[2] = 7;
            }
            const int body = g.body_id[at(i, j)];
            const int t0 = tk[0];
            // When the base holds one diagonal, these bodies join the other two corners even if
            // their textures differ. With A = C = 2, B = 5, D = 9 and body 2, texture 5 goes from
            // shape 8 to 13, and 9 is still laid over corner D.
            if (A == t0 && C == t0 && B != t0 && D != t0 && body != 0 && body != 1 && body != 5) shape[1] = 13;
            if (B == t0 && D == t0 && A != t0 && C != t0 && body != 0 && body != 2 && body != 6) shape[1] = 14;
            bp[0] = ba[0] = t0;
            // Water textures are never laid over another one; they appear in a border cell only as
            // the base.
            for (int k = 1; k < 4; ++k)
                if (tk[k] < NO_BORDER_TEX && tk[k] < LAND_TEXES && !ren.tex_is_water[tk[k]]) {
                    bp[k] = tk[k];
                    ba[k] = border_mask_slot(tk[k], shape[k]);
                }
            int n = 1;
            // Closes the gaps left by skipped layers, so the first NO_BORDER_TEX ends the list.
            // The n != k test keeps a layer that is already in place from being wiped.
            for (int k = 1; k < 4; ++k)
                if (bp[k] != NO_BORDER_TEX) {
                    bp[n] = bp[k], ba[n] = ba[k];
                    if (n != k) bp[k] = ba[k] = NO_BORDER_TEX;
                    n++;
                }
            // With no layer left over the base, the cell goes back to being a plain one.
            if (bp[1] == NO_BORDER_TEX) g.planetex[at(i, j)] = t0;
            // Corners in the order A, B, C, D: the first coordinate follows i, the second j.
            const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            std::memcpy(g.st[at(i, j)], st, sizeof st);
        }
}
