// The scenery tile loader: one tile (.env) into its cell of the region mesh: node
// positions on the round planet, land use, the terrain under runways flattened, raised
// heliports, objects, the tile's line lists and its custom terrain textures.
#include "SCENERY.H"
#include "LINE_SIDE.H"
#include "NODE_PLACER.H"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"

// Entry k holds the texture name behind land use LANDUSE_CUSTOM_FIRST + k, and an empty first byte
// marks it free. Nodes of the mesh refer to entries by number, so an entry may not move or be
// reused while a node still carries its number.
char cus_tex_name[CUS_TEX_ENTRIES][CUS_TEX_NAME];

namespace {

// The two arrays run in step: the text is what the header check compares, the number is what the
// readers branch on. 0 is kept out of the list because it stands for "no tile".
const int versions[] = {650, 631, 61, 6};
const char *const version_text[] = {"650", "631", "61", "6"};

// Maps the tile at path and checks its header against each version; 0 when none fits, a file
// that is there then added to `damaged` (told once the cell's source is known).
int open_tile(XMappedFile &mf, const char *path, unsigned char *&buf, int &pos, int &len,
              std::vector<std::string> &damaged)
{
    buf = mf.retry(path);
    if (buf) {
        for (int k = 0; k < 4; ++k) {
            // Each try starts again from the top of the buffer, so a failed check cannot leave its
            // position to the next one. After a match, pos is where the node block is read from.
            pos = 0;
            len = 0;
            if (MAP_check_file(17, &mf, buf, &pos, &len, version_text[k])) return versions[k];
        }
    }
    // A path that cannot be read is simply an absent tile and passes without a word.
    if (IO_can_read(path)) damaged.push_back(path);
    return 0;
}

float flt_at(const unsigned char *buf, int &pos, int len) { return BIN_MAP_flt_scan(buf, pos, len); }
int int_at(const unsigned char *buf, int &pos, int len) { return BIN_MAP_int_scan(buf, pos, len); }

// A name of the tile: at most 150 bytes, terminated; absolute names or names climbing out
// of the package are left out with a notice.
bool read_tile_name(const unsigned char *buf, int &pos, int len, char (&name)[CUS_TEX_NAME + 1], const char *path)
{
    // A record takes CUS_TEX_NAME bytes whatever the length of its text. False means the data ran
    // out, and pos is then put at the end; true with an empty name means that the record was
    // consumed but its name refused, so callers must test both.
    std::memset(name, 0, sizeof name);
    if (len - pos < CUS_TEX_NAME) {
        pos = len;
        return false;
    }
    std::memcpy(name, buf + pos, CUS_TEX_NAME);
    pos += CUS_TEX_NAME;
    name[CUS_TEX_NAME - 1] = 0;
    if (name[0] == '/' || path_climbs(name)) {
        report_alert(0, "A name in this scenery file points outside its package and was left out:", name, "file:",
                     IO_shown_path(path).c_str(), ALERT_NOTICE);
        name[0] = 0;
    }
    return true;
}

// lat and lon are the tile's south-west corner in whole degrees, and i_off and j_off the mesh node
// at that corner. vers is the file's version, or 0 for a cell laid as sea; path is kept for the
// notices.
struct tile_ctx {
    int lat, lon, i_off, j_off, vers;
    char rel[20];
    char path[500];
};

// The placer of the local frame.
node_placer local_placer()
{
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    return node_placer(local_frame_radius(), lat0, lon0);
}

// Reads the node block row by row, i running fastest. Both edges are included, so border nodes are
// shared with the neighbouring cells and take the values of whichever tile was loaded last. False
// comes at the first bad node and leaves the cell half written, which is why the caller then lays
// sea over it.
bool nodes(const tile_ctx &t, const unsigned char *buf, int &pos, int len)
{
    const int P = regn_planet();
    node_placer placer = local_placer();
    for (int j = 0; j <= file_jmax[P]; ++j)
        for (int i = 0; i <= file_imax[P]; ++i) {
            const int I = i + t.i_off, J = j + t.j_off;
            float *xyz = regn_xyz[I][J];
            // Version 0 reads nothing from buf, which is null then, and leaves the positions as
            // lay_sea put them; only land use, texture corners and body are set.
            if (t.vers == 0) {
                regn_landuse[I][J] = 15;
                const float st[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                std::memcpy(regn_st[I][J], st, sizeof st);
                regn_body_id[I][J] = 0;
            } else {
                float la, lo, el;
                if (t.vers == 6) {
                    la = flt_at(buf, pos, len);
                    lo = flt_at(buf, pos, len);
                    el = flt_at(buf, pos, len);
                } else {
                    code_to_lat_lon(int_at(buf, pos, len), &la, &lo, static_cast<float>(t.lat), static_cast<float>(t.lon));
                    const unsigned char hi = BIN_MAP_chr_scan(buf, pos, len), lo_b = BIN_MAP_chr_scan(buf, pos, len);
                    // The height is two bytes, high byte first, raised by 10000 so that depths
                    // fit: bytes 39 and 16 give 39 * 256 + 16 = 10000, which is height 0.
                    el = static_cast<float>(hi * 256 + lo_b) - 10000.0f;
                }
                const int code = int_at(buf, pos, len);
                if (std::isfinite(el)) {
                    mapv.map_max_elev = std::fmax(mapv.map_max_elev, el);
                    mapv.map_min_elev = std::fmin(mapv.map_min_elev, el);
                }
                // The test is written as a negated "inside" so that a latitude or longitude that
                // is not a number fails too. The 0.001 degree of slack lets border nodes through
                // after rounding.
                if (!(la >= t.lat - 0.001f && la <= t.lat + 1.001f && lo >= t.lon - 0.001f && lo <= t.lon + 1.001f &&
                      std::isfinite(el))) {
                    return false;
                }
                int use = 0, size, cx, cy, body = 0;
                code_to_state(&use, regn_st[I][J], &size, &cx, &cy, &body, code, t.vers);
                regn_landuse[I][J] = use;
                // Custom land uses carry no water body. At this point their number is still the
                // file's own; custom_textures turns it into a table entry later.
                regn_body_id[I][J] = use >= LANDUSE_CUSTOM_FIRST ? 0 : body;
                placer.place(i, la, lo, el, &xyz[0], &xyz[1], &xyz[2]);
                // Only a file's nodes are checked: the sea laid in place of a tile is ours.
                if (!(xyz[0] >= 1.1f * ren.lox && xyz[0] <= 1.1f * ren.hix && xyz[2] >= 1.1f * ren.loz &&
                      xyz[2] <= 1.1f * ren.hiz)) {
                    return false;
                }
            }
        }
    return true;
}

// The tile's cell laid as an absent tile reads: flat sea at sea level.
void lay_sea(tile_ctx &t)
{
    // Spreads the nodes evenly over the degree at height 0, so node j lies at lat + j / file_jmax.
    // It overwrites all nodes of the cell, and so also clears away what a failed nodes() left
    // behind.
    const int P = regn_planet();
    node_placer placer = local_placer();
    for (int j = 0; j <= file_jmax[P]; ++j)
        for (int i = 0; i <= file_imax[P]; ++i) {
            float *xyz = regn_xyz[i + t.i_off][j + t.j_off];
            placer.place(i, t.lat + static_cast<double>(j) / file_jmax[P], t.lon + static_cast<double>(i) / file_imax[P],
                         0.0, &xyz[0], &xyz[1], &xyz[2]);
        }
    // The version must be 0 before nodes() is called, since that is what keeps it from reading the
    // null buffer.
    t.vers = 0;
    int pos = 0;
    nodes(t, nullptr, pos, 0);
}

// Nodes pushed over their neighbours' lines are moved back in 10 m steps; a tile whose
// nodes do not come free within a cell's width stops there with one notice.
void untangle(const tile_ctx &t)
{
    const int P = regn_planet();
    const float cell = (ren.hix - ren.lox) / regn_imax[P];
    // The limit is the cell width in 10 m steps: a 3000 m cell allows 300 steps, a cell under 10 m
    // or a width that is not finite allows one. Without it a badly folded tile could loop forever.
    const int max_steps = intmax2(1, static_cast<int>(std::isfinite(cell) ? fltlim(cell / 10.0f, 1.0f, 10000.0f) : 1));
    bool stuck = false;
    // Nodes on the tile's border stay put because neighbouring cells share them; the last inner
    // row and column, at file_jmax - 1 and file_imax - 1, are not moved either.
    for (int i = 1; i <= file_imax[P] - 2; ++i)
        for (int j = 1; j <= file_jmax[P] - 2; ++j) {
            const int I = i + t.i_off, J = j + t.j_off;
            float *p = regn_xyz[I][J];
            int k = 0;
            // The line joins the western and southern neighbours, and the node is pushed
            // north-east, away from it; x grows eastward and z southward. The second loop does the
            // reverse against the eastern and northern neighbours, with its own step count.
            while (line_side_test(regn_xyz[I - 1][J], regn_xyz[I][J - 1], p, 100.0f)) {
                if (++k > max_steps) {
                    stuck = true;
                    break;
                }
                p[0] += 10.0f;
                p[2] -= 10.0f;
            }
            k = 0;
            while (line_side_test(regn_xyz[I + 1][J], regn_xyz[I][J + 1], p, 100.0f)) {
                if (++k > max_steps) {
                    stuck = true;
                    break;
                }
                p[0] -= 10.0f;
                p[2] += 10.0f;
            }
        }
    if (stuck)
        report_alert(0, "This scenery tile's terrain folds over itself and could not be untangled:",
                     IO_shown_path(t.path).c_str(), "It is drawn as it is.", "", ALERT_NOTICE);
}

// Splits the single city code 1 into 80 to 83 for variety. The recoding to 80 has to finish over
// the whole tile first, because the second pass looks at nodes it has not reached yet.
void urban(const tile_ctx &t)
{
    const int P = regn_planet();
    for (int j = 0; j <= file_jmax[P]; ++j)
        for (int i = 0; i <= file_imax[P]; ++i)
            if (regn_landuse[i + t.i_off][j + t.j_off] == 1) regn_landuse[i + t.i_off][j + t.j_off] = 80;
    for (int j = 0; j <= file_jmax[P]; ++j)
        for (int i = 0; i <= file_imax[P]; ++i) {
            const int I = i + t.i_off, J = j + t.j_off;
            if (regn_landuse[I][J] != 80) continue;
            bool all = true;
            // Looks at the nodes two steps away on each side and corner, held inside the region.
            // Nodes already turned into 81 to 83 still count as city, so changing the mesh during
            // the pass does not disturb the test.
            for (int a = -2; a <= 2 && all; a += 2)
                for (int b = -2; b <= 2 && all; b += 2)
                    if (regn_landuse[intlim(I + a, 0, regn_imax[P])][intlim(J + b, 0, regn_jmax[P])] < 80) all = false;
            if (all) regn_landuse[I][J] = 81;
            // The later rule wins, and both use region indices, so the pattern runs on across tile
            // borders. Node (10, 10) becomes 82, since 10 % 10 = 0 but 10 % 8 = 2; node (0, 0)
            // meets both rules and ends as 83.
            if (I % 10 < 4 && J % 10 < 4) regn_landuse[I][J] = 82;
            if (I % 8 < 2 && J % 8 < 2) regn_landuse[I][J] = 83;
        }
}

// A cell with at least one wet corner (land use 14 or 15) gets all four corners at the lowest of
// their heights: corners at 12, 10, 11 and 15 all become 10.
void level_water(const tile_ctx &t)
{
    const int P = regn_planet();
    auto wet = [](int I, int J) { return regn_landuse[I][J] == 14 || regn_landuse[I][J] == 15; };
    // Each phase takes every second cell in both directions, so no two cells of one phase share a
    // node and the order within a phase does not matter.
    const int phases[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto &ph : phases)
        for (int j = ph[0]; j < file_jmax[P]; j += 2)
            for (int i = ph[1]; i < file_imax[P]; i += 2) {
                const int I = i + t.i_off, J = j + t.j_off;
                if (!wet(I, J) && !wet(I, J + 1) && !wet(I + 1, J + 1) && !wet(I + 1, J)) continue;
                const float lo = std::fmin(std::fmin(regn_xyz[I][J][1], regn_xyz[I][J + 1][1]),
                                           std::fmin(regn_xyz[I + 1][J + 1][1], regn_xyz[I + 1][J][1]));
                regn_xyz[I][J][1] = regn_xyz[I][J + 1][1] = regn_xyz[I + 1][J + 1][1] = regn_xyz[I + 1][J][1] = lo;
            }
}

// Keeps a divisor at least 1 in size without losing its sign: -0.3 becomes -1 and 0 becomes 1. A
// runway lying along one axis has almost no extent on the other and would otherwise divide by
// zero.
float away(float d) { return std::fabs(d) > 1.0f ? d : (d < 0.0f ? -1.0f : 1.0f); }

void runways(const tile_ctx &t)
{
    const int P = regn_planet();
    float lat_lo = t.lat, lon_lo = t.lon;
    const float lat_hi = t.lat + 1.0f, lon_hi = t.lon + 1.0f;
    // Where the region has a cell to the west or south, runways up to 0.05 degree beyond that edge
    // are taken as well, as they may reach into this tile and its nodes have just been replaced.
    if (t.i_off > 0) lon_lo -= 0.05f;
    if (t.j_off > 0) lat_lo -= 0.05f;
    double lat0, lon0;
    local_frame_origin(&lat0, &lon0);
    const double R = local_frame_radius();
    for (int a = 0; a <= apt_lcl_max && a < APT_LCL_SLOTS; ++a) {
        const int w = apt_lcl_to_wrl[a];
        if (w < 0 || w >= static_cast<int>(vec_apt.size())) continue;
        apt_wrl = w;
        for (int r = 0; r < static_cast<int>(vec_apt[w].rwy.size()); ++r) {
            vec_apt_struct &apt = vec_apt[w];
            const vec_rwy_struct &rw = apt.rwy[r];
            rwy_wrl = r;
            if (!(rw.lat > lat_lo && rw.lat < lat_hi && rw.lon > lon_lo && rw.lon < lon_hi)) continue;
            float px, py, pz;
            xyz_with_latlonel(&px, &py, &pz, rw.lat, rw.lon, apt.h);
            // Starting from 0, 0 makes terrain_height_at work the cell out from the coordinates
            // instead of trusting a cached one; i0 and j0 come back as the cell under the runway.
            // Surface 0 asks for the bare mesh, without bumps or decks.
            int i0 = 0, j0 = 0;
            float vx, vy, vz;
            const float yt = terrain_height_at(px, pz, &vx, &vy, &vz, &i0, &j0, 0, "build apt");
            // A heliport more than 25 above the mesh is treated as standing on a building: the gap
            // is filled with an object of that height and the terrain is not flattened.
            if ((apt.type == 17 || apt.type == 20) && py - yt > 25.0f) {
                apt.type = 20;
                char key[] = HELIPAD_KEY;
                build_obs(px, pz, 0.0f, py - yt, key, 105, 0, 0);
                continue;
            }
            float clat[4], clon[4], cel[4];
            runway_corners(R, lat0, lon0, rw.lat, rw.lon, apt.h, rw.psi_true, rw.len, rw.width, rw.blast, clat, clon,
                           cel);
            float e1[3], e2[3];
            xyz_with_latlonel(&e1[0], &e1[1], &e1[2], 0.5 * (clat[0] + clat[1]), 0.5 * (clon[0] + clon[1]), apt.h);
            xyz_with_latlonel(&e2[0], &e2[1], &e2[2], 0.5 * (clat[2] + clat[3]), 0.5 * (clon[2] + clon[3]), apt.h);
            // How many cells around the runway's own cell to search, at least one: a length of
            // 3000 gives 3000 / 400, cut to 7.
            const int n = intmax2(1, std::isfinite(rw.len) ? static_cast<int>(fltlim(rw.len / 400.0f, 0.0f, 1000.0f)) : 1);
            // The upper bounds stop one short of the last node because the loop also touches i + 1
            // and j + 1. The lower bounds then step back one cell, which may belong to the
            // neighbouring tile.
            int ia = intmax2(i0 - n, t.i_off), ib = intmin2(i0 + n, t.i_off + file_imax[P] - 1);
            int ja = intmax2(j0 - n, t.j_off), jb = intmin2(j0 + n, t.j_off + file_jmax[P] - 1);
            if (ia > 0) --ia;
            if (ja > 0) --ja;
            const float ux = 1.0f / away(e2[0] - e1[0]), uz = 1.0f / away(e2[2] - e1[2]);
            const float hw = rw.width / 2.0f;
            for (int i = ia; i <= ib; ++i)
                for (int j = ja; j <= jb; ++j) {
                    float(&X)[REGN_J][3] = regn_xyz[i];
                    float(&X1)[REGN_J][3] = regn_xyz[i + 1];
                    const float xa = std::fmin(X[j][0], X[j + 1][0]) - hw, xb = std::fmax(X1[j][0], X1[j + 1][0]) + hw;
                    const float za = std::fmin(X[j + 1][2], X1[j + 1][2]) - hw, zb = std::fmax(X[j][2], X1[j][2]) + hw;
                    // The cell's box, widened by half the runway's width, is measured along the
                    // runway, 0 at one end and 1 at the other. A box covering 0.2 to 0.4 in x and
                    // 0.3 to 0.5 in z is crossed, as both share 0.3 to 0.4; with 0.5 to 0.7 in z
                    // it is missed.
                    const float tx0 = (xa - e1[0]) * ux, tx1 = (xb - e1[0]) * ux;
                    const float tz0 = (za - e1[2]) * uz, tz1 = (zb - e1[2]) * uz;
                    const float txl = std::fmin(tx0, tx1), txh = std::fmax(tx0, tx1);
                    const float tzl = std::fmin(tz0, tz1), tzh = std::fmax(tz0, tz1);
                    if (!(txl < 1.0f && txh > 0.0f && tzl < 1.0f && tzh > 0.0f &&
                          std::fmax(txl, tzl) < std::fmin(txh, tzh)))
                        continue;
                    const int ci[4][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}};
                    for (const auto &c : ci) {
                        float *q = regn_xyz[c[0]][c[1]];
                        float la, lo, el;
                        // On the round planet a new height shifts x and z as well as y, so the
                        // node goes back to latitude and longitude and is placed afresh at the
                        // airport's height.
                        latlonel_with_xyz(&la, &lo, &el, q[0], q[1], q[2]);
                        xyz_with_latlonel(&q[0], &q[1], &q[2], la, lo, apt.h);
                    }
                    // Only type 1 marks its cells as airport and turns city codes 80 to 83 into
                    // 84, so urban() must have run before. Other types flatten the ground but keep
                    // its land use.
                    if (apt.type == 1) {
                        regn_is_apt[i][j] = 1;
                        for (const auto &c : ci)
                            if (regn_landuse[c[0]][c[1]] >= 80 && regn_landuse[c[0]][c[1]] <= 83)
                                regn_landuse[c[0]][c[1]] = 84;
                    }
                }
        }
    }
}

// Objects of no known type or outside the tile are left out and counted in *left_out; false
// when the list runs past the end of the file.
bool objects(const tile_ctx &t, const unsigned char *buf, int &pos, int len, int *left_out)
{
    for (;;) {
        if (len - pos < 4) return false;
        const int type = int_at(buf, pos, len);
        if (type == 99) return true;
        // The whole record is checked before any of it is read: three floats, and a name for type
        // 8.
        if (len - pos < 12 || (type == 8 && len - pos < 12 + CUS_TEX_NAME)) return false;
        const float la = flt_at(buf, pos, len), lo = flt_at(buf, pos, len), v = flt_at(buf, pos, len);
        char stored[CUS_TEX_NAME + 1] = {};
        bool named = false;
        // The name is consumed before any test can drop the object; otherwise the next record
        // would be read from the middle of the name.
        if (type == 8) named = read_tile_name(buf, pos, len, stored, t.path) && stored[0];
        // These two types are skipped on purpose without being counted as left out.
        if (type == 1 || type == 4) continue;
        if ((type != 2 && type != 3 && type != 5 && type != 6 && type != 8) ||
            !(la >= t.lat && la <= t.lat + 1 && lo >= t.lon && lo <= t.lon + 1) || !std::isfinite(v)) {
            ++*left_out;
            continue;
        }
        float x, y, z;
        xyz_with_latlonel(&x, &y, &z, la, lo, 0.0);
        // The value is a height in feet for all types but 8, where it is a heading: 1000 gives
        // 304.8 m.
        const float h = v * (con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f);
        char name[500];
        switch (type) {
        case 2:
            std::snprintf(name, sizeof name, "block");
            // Blocks under 300 feet use type 2; taller ones draw one of 90 to 93 at random, as
            // kv_rand() from 0 to 32767 scales to 0 to 3.
            build_obs(x, z, 0.0f, h, name, v < 300.0f ? 2 : 90 + static_cast<int>(4.0f * kv_rand() / 32768.0f), 0, 0);
            break;
        case 3:
            std::snprintf(name, sizeof name, "radio tower");
            build_obs(x, z, 0.0f, h, name, 3, 0, 0);
            break;
        case 5:
            std::snprintf(name, sizeof name, "cooling tower");
            build_obs(x, z, 0.0f, h, name, 5, 0, 0);
            break;
        case 6:
            std::snprintf(name, sizeof name, "stacks");
            build_obs(x, z, 0.0f, h, name, 6, 0, 0);
            break;
        default:
            // Only type 8 gets here. One whose name was empty or refused is dropped.
            if (!named) break;
            rel_abs_custom_file_path(5, stored, name, 1);
            build_obs(x, z, v + z_north_os(la, lo), 0.0f, name, 8, 0, 0);
            break;
        }
    }
}

bool custom_textures(const tile_ctx &t, const unsigned char *buf, int &pos, int len)
{
    const int P = regn_planet();
    // Entries no node of the region uses any more are freed (the new tile still holds the
    // file's own numbering).
    std::vector<char> in_use(CUS_TEX_ENTRIES, 0);
    for (int i = 0; i <= regn_imax[P]; ++i)
        for (int j = 0; j <= regn_jmax[P]; ++j) {
            const int k = regn_landuse[i][j] - LANDUSE_CUSTOM_FIRST;
            if (k >= 0 && k < CUS_TEX_ENTRIES) in_use[k] = 1;
        }
    for (int k = 0; k < CUS_TEX_ENTRIES; ++k)
        if (cus_tex_name[k][0] && !in_use[k]) cus_tex_name[k][0] = 0;

    // Marks nodes already moved from the file's number to the table's. Without it, a node changed
    // from file number 0 to entry 3 would match again at f = 3 and end up with another texture.
    std::vector<char> renumbered(std::size_t(file_imax[P] + 1) * (file_jmax[P] + 1), 0);
    for (int f = 0; f < 500; ++f) {
        char name[CUS_TEX_NAME + 1];
        if (!read_tile_name(buf, pos, len, name, t.path)) break;
        // f still advances over skipped names, since nodes refer to a name by its place in the
        // list. Comparing 9 characters includes the terminator, so only exactly "Untitled" is
        // skipped.
        if (!name[0] || std::strncmp(name, "Untitled", 9) == 0) continue;
        int k = -1;
        // A name already in the table is shared between tiles and not loaded again; a new one
        // takes the lowest free entry.
        for (int e = 0; e < CUS_TEX_ENTRIES; ++e)
            if (cus_tex_name[e][0] && std::strncmp(cus_tex_name[e], name, CUS_TEX_NAME) == 0) k = e;
        if (k < 0) {
            for (int e = 0; e < CUS_TEX_ENTRIES && k < 0; ++e)
                if (!cus_tex_name[e][0]) k = e;
            if (k < 0) {
                report_alert(0, "Too many custom textures!", "This should not have happened!",
                             "Please report this scenery to the Kestovar developers", "with the file named below.",
                             ALERT_FATAL);
                return false;
            }
            std::memcpy(cus_tex_name[k], name, CUS_TEX_NAME);
            char path[500];
            rel_abs_custom_file_path(18, name, path, 1);
            if (env_load_custom_tex) env_load_custom_tex(custom_terrain_slot(k), path);
        }
        for (int j = 0; j <= file_jmax[P]; ++j)
            for (int i = 0; i <= file_imax[P]; ++i) {
                char &done = renumbered[std::size_t(i) * (file_jmax[P] + 1) + j];
                int &use = regn_landuse[i + t.i_off][j + t.j_off];
                if (!done && use == LANDUSE_CUSTOM_FIRST + f) {
                    use = LANDUSE_CUSTOM_FIRST + k;
                    done = 1;
                }
            }
    }
    return true;
}

// A land use neither of the land-use table nor a custom texture in use draws as land use 0.
void settle_land_use(const tile_ctx &t)
{
    const int P = regn_planet();
    for (int j = 0; j <= file_jmax[P]; ++j)
        for (int i = 0; i <= file_imax[P]; ++i) {
            int &use = regn_landuse[i + t.i_off][j + t.j_off];
            const int k = use - LANDUSE_CUSTOM_FIRST;
            const bool custom = k >= 0 && k < CUS_TEX_ENTRIES && cus_tex_name[k][0];
            if (!(use >= 0 && use < LAND_USE_CODES) && !custom) use = 0;
        }
}

}  // namespace

namespace {

// Per cell of the region (row from the south, column from the west): its terrain came from a
// tile at its last load, not laid as sea.
enum { MOST_CELL_ROWS = 8, MOST_CELL_COLS = 8 };
// Cells beyond these limits are not recorded, and region_cell_has_tile answers 0 for them.
bool cell_from_tile[MOST_CELL_ROWS][MOST_CELL_COLS];

}  // namespace

int region_cell_has_tile(int lat, int lon)
{
    const int P = regn_planet(), r = lat - env.lat_sou, c = lon - env.lon_wes;
    if (r < 0 || r >= lat_secs[P] || c < 0 || c >= lon_secs[P] || r >= MOST_CELL_ROWS || c >= MOST_CELL_COLS) return 0;
    return cell_from_tile[r][c] ? 1 : 0;
}

// Fills one cell from the first source that fits, or with sea. All readers share one pos and take
// the file in order: nodes, objects, line lists, texture names. i_off and j_off must agree with
// lat and lon, because region_cell_has_tile finds the cell from degrees while this method records
// it from the offsets.
void load_env_tile(int lat, int lon, int i_off, int j_off, int force)
{
    const int P = regn_planet();
    const int lat_min = env.lat_sou, lat_max = env.lat_sou + lat_secs[P] - 1;
    const int lon_min = env.lon_wes, lon_max = env.lon_wes + lon_secs[P] - 1;
    if (lon < lon_min || lon > lon_max || lat < lat_min || lat > lat_max) {
        report_alert(0, "Trying to read a lat/lon file that is out of range of the lat_sou/lon_wes region!", "", "", "",
                     ALERT_FATAL);
        return;
    }
    if (i_off < 0 || j_off < 0 || i_off + file_imax[P] > regn_imax[P] || j_off + file_jmax[P] > regn_jmax[P]) return;
    regn_mesh_changed();
    const int row = j_off / file_jmax[P], col = i_off / file_imax[P];
    bool *from_tile = row < MOST_CELL_ROWS && col < MOST_CELL_COLS ? &cell_from_tile[row][col] : nullptr;
    // Cleared first, so that every later return that lays sea leaves it false; it is set again
    // only once all nodes are placed.
    if (from_tile) *from_tile = false;
    tile_ctx t{};
    t.lat = intlim(lat, -90, 90);
    // The range check above uses the longitude as given, while file names need it within -179 to
    // 180: 181 becomes -179, and -180 becomes 180.
    t.lon = lon;
    while (t.lon > 180) t.lon -= 360;
    while (t.lon < -179) t.lon += 360;
    t.i_off = i_off;
    t.j_off = j_off;
    pth.custom_scene_path[0] = 0;
    unsigned char *buf = nullptr;
    // The mapping must outlive all the readers below, as buf points into it.
    XMappedFile mf("", buf);
    int pos = 0, len = 0;
    // With neither switch set, no file is looked for and the cell becomes sea.
    if (ren.vis_atmostuff || force) {
        return_latlon_str_ENV(t.lat, t.lon, t.rel);
        std::vector<std::string> damaged;
        // The first package with a usable tile wins and later ones are not opened. A package whose
        // tile is damaged does not end the search, and the default scenery comes last.
        for (const std::string &pkg : custom_packages()) {
            std::snprintf(t.path, sizeof t.path, "%.400sEarth nav data:%s", pkg.c_str(), t.rel);
            t.vers = open_tile(mf, t.path, buf, pos, len, damaged);
            if (t.vers) {
                copy_field(pth.custom_scene_path, pkg.c_str());
                break;
            }
        }
        if (!t.vers) {
            std::snprintf(t.path, sizeof t.path, "%.400s%s", P == 1 ? mar_path : ear_path, t.rel);
            t.vers = open_tile(mf, t.path, buf, pos, len, damaged);
        }
        for (const std::string &d : damaged) env_damaged_tile_notice(d.c_str(), t.vers ? pth.custom_scene_path : nullptr);
        if (t.vers) {
            const int a = msc.loc_apt_wrl;
            const char *apt = a >= 0 && a < static_cast<int>(vec_apt.size()) ? vec_apt[a].name : "";
            char line[700];
            std::snprintf(line, sizeof line, "Scanning ENV file %s to get to %s.", t.rel, apt);
            if (scn_services.show_progress) scn_services.show_progress(line);
        }
    }
    // No tile: the cell is sea, whatever the mesh held before.
    if (!t.vers) {
        lay_sea(t);
        return;
    }
    // A node block cut short or holding a node off its tile leaves the whole tile out.
    const std::size_t node_bytes = (t.vers == 6 ? 16u : 10u) * static_cast<std::size_t>(file_imax[P] + 1) *
                                   static_cast<std::size_t>(file_jmax[P] + 1);
    // A node takes 16 bytes in version 6 (three floats and a code) and 10 in the others (two codes
    // and a two-byte height). A tile of 100 by 100 steps has 10201 nodes and so needs 163216 or
    // 102010 bytes.
    if (static_cast<std::size_t>(len - pos) < node_bytes) {
        env_cut_tile_notice(t.path);
        lay_sea(t);
        return;
    }
    if (!nodes(t, buf, pos, len)) {
        env_damaged_tile_notice(t.path);
        lay_sea(t);
        return;
    }
    if (from_tile) *from_tile = true;
    // The order matters: runways come last so that levelling water cannot pull a flattened runway
    // down again, and they measure their height against the finished mesh.
    untangle(t);
    if (P == 0) urban(t);
    level_water(t);
    runways(t);
    int left_out = 0;
    const bool whole = objects(t, buf, pos, len, &left_out);
    if (left_out) env_bad_objects_notice(IO_shown_path(t.path).c_str(), left_out);
    // Once the object list is cut, nothing marks where the line lists and texture names would
    // begin, so neither is read.
    if (!whole) {
        report_alert(0, "The object list of this scenery file ends early:", IO_shown_path(t.path).c_str(),
                     "Its terrain and the objects read so far are kept.", "", ALERT_NOTICE);
        settle_land_use(t);
        return;
    }
    read_tile_lines(t.vers, buf, pos, len, t.lat, t.lon, t.i_off, t.j_off, IO_shown_path(t.path).c_str());
    if (!custom_textures(t, buf, pos, len)) return;
    settle_land_use(t);
}
