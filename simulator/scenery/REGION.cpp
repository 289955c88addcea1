// The scenery region: a block of one-degree cells around the user aircraft whose centre
// is the local frame's origin. recenter_scenery decides when the region moves; a shift
// re-expresses every stored local position in the new frame and rebuilds the region.
#include "SCENERY.H"
#include "GLOBES.H"
#include "NODE_PLACER.H"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"
#include "IO_ENV.H"

// Raised after each region shift, once the new terrain stands. This code only ever sets it, so
// whoever rebuilds the globe's local points has to clear it.
bool globe_local_stale = true;
void globe_region_moved() { globe_local_stale = true; }

// Both entries are picked by regn_planet(): 2 by 3 one-degree cells for entry 0, 5 by 6 for entry
// 1. The _os values are half of these, the step from the south-west corner to the centre.
const int lat_secs[2] = {2, 5}, lon_secs[2] = {3, 6};
const float lat_secs_os[2] = {1.0f, 2.5f}, lon_secs_os[2] = {1.5f, 3.0f};
// Degrees from an edge at which the region steps. The two limits lie less than one cell apart, so
// a step does not at once undo itself: at 1.525 degrees of latitude the region goes north, leaving
// the aircraft at 0.525, still above 0.475.
const float lat_buff[2] = {0.475f, 1.9f}, lon_buff[2] = {0.95f, 2.375f};
const int regn_imax[2] = {450, 384}, regn_jmax[2] = {400, 320};

// Any planet other than 1 takes entry 0, so the result always fits the two-entry tables.
int regn_planet() { return prg.planet == 1 ? 1 : 0; }

fire_table fire_site;
int fires_present;

namespace {

double planet_radius() { return con.planet_rad > 0.0f ? static_cast<double>(con.planet_rad) : 6378145.0; }

// Whole degrees brought into lo .. hi by whole turns.
int wrap_deg(int v, int lo, int hi)
{
    // Both ends are kept as they are, so 180 and -180 each stay, while 181 becomes -179. For
    // latitudes the span is 180, so -91 becomes 89.
    const int span = hi - lo;
    while (v > hi) v -= span;
    while (v < lo) v += span;
    return v;
}

// A point or a vector from the frame of one origin (degrees) into another's, in double
// precision: a float latitude alone would lose decimetres.
struct frame_move {
    double R, lat_old, lon_old, lat_new, lon_new;
    // vector() subtracts this, so it has to be filled for the same pair of origins before vector()
    // is used; point() does not need it.
    double ox = 0, oy = 0, oz = 0;  // the old origin in the new frame

    // Works in place: the old frame's coordinates become latitude, longitude and elevation, and
    // these become coordinates in the new frame. A point with a non-finite component is left
    // untouched.
    void point(double *x, double *y, double *z) const
    {
        if (!std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*z)) return;
        double lat, lon, el;
        latlonel_with_xyz_at(R, lat_old, lon_old, &lat, &lon, &el, *x, *y, *z);
        xyz_with_latlonel_at(R, lat_new, lon_new, x, y, z, lat, lon, el);
    }
    void point(float *x, float *y, float *z) const
    {
        double a = *x, b = *y, c = *z;
        point(&a, &b, &c);
        *x = static_cast<float>(a);
        *y = static_cast<float>(b);
        *z = static_cast<float>(c);
    }
    // Moves the vector's tip as if it were a point near the old origin, then takes off where that
    // origin itself lands. What is left is the turn of the axes between the two frames, without
    // the shift.
    void vector(float *vx, float *vy, float *vz) const
    {
        double a = *vx, b = *vy, c = *vz;
        // point() returns early on a non-finite input, and the subtraction below would then still
        // take the origin's offset from components that had never been moved.
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return;
        point(&a, &b, &c);
        *vx = static_cast<float>(a - ox);
        *vy = static_cast<float>(b - oy);
        *vz = static_cast<float>(c - oz);
    }
};

// The move of the shift under way, for the drawers' own points.
const frame_move *shift_move;

// The limit keeps every loop over flt and pln inside its slots, whatever the service or the
// setting returns.
int planes_handled()
{
    const int n = scn_services.planes_to_handle ? scn_services.planes_to_handle(set.draw_aircrafts, 0)
                                                : set.draw_aircrafts;
    return intlim(n, 0, PLANE_SLOTS);
}

// The old origin's snapshot code back to whole degrees.
void origin_of_code(int code, int *lat, int *lon)
{
    // The code reads as sign digit, two latitude digits, sign digit, three longitude digits, with
    // 2 for zero or positive and 1 for negative. 2341119 gives latitude 34 and longitude -119.
    const int c = code % 1000000;
    *lat = (code / 1000000 == 2 ? 1 : -1) * (c / 10000);
    const int r = code % 10000;
    *lon = (r / 1000 == 2 ? 1 : -1) * (r % 1000);
}

// The inverse of origin_of_code: 34 and -119 give 2000000 + 340000 + 1000 + 119 = 2341119. Zero
// counts as positive in both halves.
int code_of_origin(int lat, int lon)
{
    return static_cast<int>((1.0 + (lat >= 0)) * 1000000.0 + std::abs(lat) * 10000.0 + (1.0 + (lon >= 0)) * 1000.0 +
                            std::abs(lon));
}

void rebase_indices(int dir, int n)
{
    // Node indices count from the region's south-west corner. When a column of cells is added in
    // the west (dir 2), the same ground lies file_imax nodes further on, and when one is dropped
    // there (dir 3), as many nodes back.
    const int P = regn_planet();
    const int di = dir == 2 ? file_imax[P] : dir == 3 ? -file_imax[P] : 0;
    const int dj = dir == 5 ? file_jmax[P] : dir == 4 ? -file_jmax[P] : 0;
    ren.ic_plot += di;
    ren.i1_plot += di;
    ren.i2_plot += di;
    ren.jc_plot += dj;
    ren.j1_plot += dj;
    ren.j2_plot += dj;
    for (int p = 0; p < n; ++p) {
        flt[p].i += di;
        flt[p].j += dj;
    }
}

void move_positions(int dir, int n)
{
    // Expects env.lat_sou and env.lon_wes to hold the new corner already; the old origin is worked
    // back from it and dir.
    const int P = regn_planet();
    const int dlon = dir == 2 ? -1 : dir == 3 ? 1 : 0;
    const int dlat = dir == 4 ? 1 : dir == 5 ? -1 : 0;
    frame_move m;
    m.R = planet_radius();
    m.lat_new = env.lat_sou + lat_secs_os[P];
    m.lon_new = env.lon_wes + lon_secs_os[P];
    // Taken from the new origin rather than from a remembered corner, so the two stay one degree
    // apart even when the corner has just wrapped at the dateline.
    m.lat_old = m.lat_new - dlat;
    m.lon_old = m.lon_new - dlon;
    xyz_with_latlonel_at(m.R, m.lat_new, m.lon_new, &m.ox, &m.oy, &m.oz, m.lat_old, m.lon_old, 0.0);

    for (int p = 0; p < n; ++p) {
        flt_struct &f = flt[p];
        // From the double position the plane is integrated in, so nothing is lost on the way;
        // a float position set alone since counts.
        auto near = [](double d, float v) { return std::fabs(d - v) < 0.01; };
        if (!near(f.double_x, f.x) || !near(f.double_y, f.y) || !near(f.double_z, f.z)) {
            f.double_x = f.x;
            f.double_y = f.y;
            f.double_z = f.z;
        }
        // The double position is moved first and the float copy is taken from it, so the two agree
        // again when the next shift compares them.
        m.point(&f.double_x, &f.double_y, &f.double_z);
        m.vector(&f.vx, &f.vy, &f.vz);
        f.x = static_cast<float>(f.double_x);
        f.y = static_cast<float>(f.double_y);
        f.z = static_cast<float>(f.double_z);
    }
    for (int b = 0; b < 6; ++b) m.point(&env.boat_x[b], &env.boat_y[b], &env.boat_z[b]);
    // Every live puff, also one added this very frame.
    for (vec_puf_struct &p : vec_puf) {
        if (!p.in_play) continue;
        const float old_y = p.s_y;
        m.point(&p.s_x, &p.s_y, &p.s_z);
        // The puff's lower limit is a height in the same frame, so it takes the same change in y
        // as the puff.
        p.s_miny += p.s_y - old_y;
    }
    for (auto &f : fire_site.xyz) m.point(&f[0], &f[1], &f[2]);
    if (scn_services.shift_effects) {
        // The callback captures nothing, so it reaches the move through this pointer. It is
        // cleared straight after the call because m lives only as long as this function.
        shift_move = &m;
        scn_services.shift_effects([](float *x, float *y, float *z) { shift_move->point(x, y, z); });
        shift_move = nullptr;
    }
    m.point(&ren.view_xyz[0], &ren.view_xyz[1], &ren.view_xyz[2]);
    m.point(&ren.spot_x, &ren.spot_y, &ren.spot_z);
    // The cloud cells tile the world: their corner cell moves with the ground and is kept
    // within one cell of the origin, level with it.
    const float cdx = ren.cld_buc_s_dx, cdz = ren.cld_buc_s_dz;
    if (cdx > 0.0f && cdz > 0.0f) {
        float *c = ren.cld_buc00_centerxyz;
        m.point(&c[0], &c[1], &c[2]);
        // Brings v into -d up to but not including d by whole steps of 2d, so the tiling looks
        // unchanged. With d = 1000, 2500 becomes 500; -2500 gives a remainder of -1500, which is
        // lifted to 500 and ends as -500.
        auto fold = [](float v, float d) {
            if (!std::isfinite(v)) return 0.0f;
            v = std::fmod(v + d, 2.0f * d);
            if (v < 0.0f) v += 2.0f * d;
            return v - d;
        };
        c[0] = fold(c[0], cdx);
        c[2] = fold(c[2], cdz);
        c[1] = 0.0f;
    }

    // The replay ring: each snapshot from the origin it was recorded against.
    for (int k = 0; scn_services.replay_ring && k < scn_services.replay_ring_size; ++k) {
        snap_struct &s = scn_services.replay_ring[k];
        // Written as a negated test so that a NaN time is skipped along with an empty one.
        if (!(s.net_time > 0.01f)) continue;
        int rlat, rlon;
        origin_of_code(s.latlonrefcode, &rlat, &rlon);
        // The wrap makes the difference the short way round: from a corner at 179 to one at -180
        // it is -359, which becomes 1.
        const int wlat = wrap_deg(env.lat_sou - rlat, -90, 90), wlon = wrap_deg(env.lon_wes - rlon, -180, 180);
        if (wlat != 0 || wlon != 0) {
            // The copy keeps the radius and the new origin. Its ox, oy and oz still belong to the
            // one-cell move, so only point() may be used on it.
            frame_move r = m;
            r.lat_old = m.lat_new - wlat;
            r.lon_old = m.lon_new - wlon;
            r.point(&s.pln_loc[0], &s.pln_loc[1], &s.pln_loc[2]);
        }
        // Stamped with the new corner, so the next shift measures this snapshot from the frame it
        // is now in.
        s.latlonrefcode = code_of_origin(env.lat_sou, env.lon_wes);
    }

    for (vec_bro_struct &b : vec_bro) {
        if (b.type == 0) continue;
        m.vector(&b.vx, &b.vy, &b.vz);
        m.point(&b.x, &b.y, &b.z);
    }
    for (int p = 0; p < n; ++p)
        for (int w = 0; w < 24; ++w) {
            wpn_struct &wp = pln[p].wpn[w];
            // Only weapons the service reports in flight are moved; without that service none are.
            if (wp.type == 0 || !scn_services.wpn_in_flight || !scn_services.wpn_in_flight(p, w)) continue;
            m.vector(&wp.vx, &wp.vy, &wp.vz);
            m.point(&wp.x, &wp.y, &wp.z);
        }

    // The precipitation grid slides with the ground by one cell.
    if (dir == 2 || dir == 3) {
        // With three cells across, d is 85 columns. Going west copies from the top index down and
        // going east from the bottom up, so each column is read before it is overwritten. The
        // columns left behind keep stale values until new_precip_cells() grows them afresh.
        const int d = 256 / lon_secs[P];
        if (dir == 2)
            for (int i = 255 - d; i >= 0; --i) std::memcpy(precip_grid[i + d], precip_grid[i], sizeof precip_grid[i]);
        else
            for (int i = d; i <= 255; ++i) std::memcpy(precip_grid[i - d], precip_grid[i], sizeof precip_grid[i]);
    } else {
        const int d = 256 / lat_secs[P];
        // Here the shift lies within a column, and with five cells d is 51, so the 205 floats kept
        // overlap their new place; that calls for memmove.
        for (auto &col : precip_grid) {
            if (dir == 5) std::memmove(col + d, col, sizeof(float) * (256 - d));
            else std::memmove(col, col + d, sizeof(float) * (256 - d));
        }
    }
}

void region_extents()
{
    const int P = regn_planet();
    const int north = lat_secs[P] + env.lat_sou;
    // The edge latitude nearer the equator has the larger cosine, so the half-width is taken at
    // the wider of the two edges: a region from 34 to 36 degrees uses 34.
    const float phi_e = static_cast<float>(std::min(std::abs(north), std::abs(env.lat_sou)));
    const float k = static_cast<float>(planet_radius() / 6378145.0);
    const float nm = con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f;
    ren.hix = lon_secs_os[P] * 60.15f * k * nm * std::cos(phi_e * 0.017453292f);
    ren.lox = -ren.hix;
    ren.hiz = lat_secs_os[P] * 61.15f * k * nm;
    ren.loz = -ren.hiz;
    // The smaller of the vertical and horizontal scales, so the region fits the map both ways.
    con.mtrtopix = std::min((768.0f - 67.0f - 15.0f) / (ren.hiz - ren.loz), (1024.0f - 15.0f - 119.0f) / (ren.hix - ren.lox));
    con.pixtomtr = 1.0f / con.mtrtopix;
}

void new_precip_cells(int dir)
{
    // A new region takes the seed in effect, whole (a situation puts its kept grid back after).
    if (dir == 1) {
        precip_grid_regenerate();
        return;
    }
    // Only the row or column of cells on the side the region moved towards is grown; the rest was
    // slid into place by move_positions(), which must therefore run first.
    const int P = regn_planet();
    for (int r = 0; r < lat_secs[P]; ++r)
        for (int c = 0; c < lon_secs[P]; ++c)
            if ((dir == 2 && c == 0) || (dir == 3 && c == lon_secs[P] - 1) || (dir == 5 && r == 0) ||
                (dir == 4 && r == lat_secs[P] - 1))
                reset_terrain_block(c, r);
    if (scn_services.build_radar_texture) scn_services.build_radar_texture();
}

void reload_terrain(int dir)
{
    const int P = regn_planet();
    // Everything the previous region left behind is emptied before the tiles load, as nodes, lines
    // and objects are all held relative to the old corner.
    std::memset(regn_is_apt, 0, sizeof regn_is_apt);
    std::memset(regn_xyz, 0, sizeof regn_xyz);
    regn_lines_clear();
    vec_INS.clear();
    mapv.map_min_elev = mapv.map_max_elev = 0.0f;
    const double R = planet_radius();
    const double lat0 = env.lat_sou + lat_secs_os[P], lon0 = env.lon_wes + lon_secs_os[P];
    // Every node gets a place at elevation zero before any tile is read. The loops include the
    // last index, the far edge of the last cells.
    node_placer placer(R, lat0, lon0);
    for (int j = 0; j <= regn_jmax[P]; ++j)
        for (int i = 0; i <= regn_imax[P]; ++i)
            placer.place(i, env.lat_sou + static_cast<double>(j) / file_jmax[P],
                         env.lon_wes + static_cast<double>(i) / file_imax[P], 0.0, &regn_xyz[i][j][0],
                         &regn_xyz[i][j][1], &regn_xyz[i][j][2]);
    for (int r = 0; r < lat_secs[P]; ++r)
        for (int c = 0; c < lon_secs[P]; ++c)
            load_env_tile(r + env.lat_sou, c + env.lon_wes, c * file_imax[P], r * file_jmax[P], dir == 1);
    // If the tiles leave both limits at zero, the range is still -1 to 1 and never has zero width.
    mapv.map_min_elev -= 1.0f;
    mapv.map_max_elev += 1.0f;
    if (scn_services.region_textures) scn_services.region_textures();
    regn_mesh_changed();
}

bool wet(int i, int j)
{
    // True if any corner of the square from (i, j) to (i + 1, j + 1) has land use 14 or 15. The
    // caller must keep i + 1 and j + 1 inside the grid.
    return regn_landuse[i][j] == 14 || regn_landuse[i][j] == 15 || regn_landuse[i][j + 1] == 14 ||
           regn_landuse[i][j + 1] == 15 || regn_landuse[i + 1][j + 1] == 14 || regn_landuse[i + 1][j + 1] == 15 ||
           regn_landuse[i + 1][j] == 14 || regn_landuse[i + 1][j] == 15;
}

// The fires stay while one lies well inside the region; else the steepest of some dry
// nodes, picked at random, takes all ten (their heights are laid again each frame).
void place_fires(int dir)
{
    const int P = regn_planet();
    const int I = regn_imax[P] - 20, J = regn_jmax[P] - 20;
    const float x1 = regn_xyz[20][20][0], x2 = regn_xyz[I][J][0];
    const float z1 = regn_xyz[20][20][2], z2 = regn_xyz[I][J][2];
    fires_present = 0;
    // After a full rebuild the old sites were not carried into the new frame, so they are not
    // tested and a new site is sought.
    if (dir != 1)
        for (const auto &f : fire_site.xyz)
            if (f[0] >= std::min(x1, x2) && f[0] <= std::max(x1, x2) && f[2] >= std::min(z1, z2) &&
                f[2] <= std::max(z1, z2))
                fires_present = 1;
    if (fires_present) return;
    float best = 0.0f;
    for (int i = 20; i <= I; i += 10)
        for (int j = 20; j <= J; j += 10) {
            bool water = false;
            for (int u : {regn_landuse[i][j], regn_landuse[i][j + 1], regn_landuse[i + 1][j + 1], regn_landuse[i + 1][j]})
                if (u == 14 || u == 15) water = true;
            if (water) continue;
            // The horizontal part of the normal is zero on level ground and grows with the slope.
            // Level ground therefore never beats the starting best of zero, and a region without
            // any slope ends up with no fire.
            const float s = std::hypot(regn_normal[i][j][0], regn_normal[i][j][2]);
            // A node steeper than the best so far is taken one time in ten, so the site varies and
            // need not be the steepest of all. The random draw is made only for steeper nodes.
            if (s > best && kv_rand_unit() < 0.1f) {
                best = s;
                fires_present = 1;
                for (int k = 0; k < 10; ++k) {
                    fire_site.xyz[k][0] = regn_xyz[i][j][0];
                    fire_site.xyz[k][2] = regn_xyz[i][j][2];
                    fire_site.on[k] = 1;
                }
            }
        }
}

// Boats outside the region look for open water near a coast.
void place_ships()
{
    const int P = regn_planet();
    const double R = planet_radius();
    const double lat0 = env.lat_sou + lat_secs_os[P], lon0 = env.lon_wes + lon_secs_os[P];
    for (int b = 0; b < 6; ++b) {
        // Boats still inside stay where they are. Those that shift_scenery(1) sent far away fail
        // this test and get a new place.
        if (xyz_in_regn(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0.1f)) continue;
        // The margin of 50 nodes keeps the search 10 nodes to each side, and the extra corner
        // wet() reads, inside the grid.
        for (int i = 50; i <= regn_imax[P] - 50; i += 10)
            for (int j = 50; j <= regn_jmax[P] - 50; j += 10) {
                if (!wet(i, j)) continue;
                int dry = 0;
                for (int di = -10; di <= 10; di += 2)
                    for (int dj = -10; dj <= 10; dj += 2)
                        if (!wet(i + di, j + dj)) ++dry;
                // Of the 121 squares sampled around the spot, 1 to 10 must be dry: at least some
                // land near by, but mostly water.
                if (dry < 1 || dry > 10) continue;
                const float x = 0.5f * (regn_xyz[i][j][0] + regn_xyz[i + 1][j + 1][0]);
                const float y = 0.5f * (regn_xyz[i][j][1] + regn_xyz[i + 1][j + 1][1]);
                const float z = 0.5f * (regn_xyz[i][j][2] + regn_xyz[i + 1][j + 1][2]);
                bool clear = true;
                for (int o : {0, 1, 3, 4}) {
                    const float dx = x - env.boat_x[o], dz = z - env.boat_z[o];
                    // The spot must be over 20 km from each of these four boats. The negated test
                    // also refuses a NaN distance.
                    if (!(dx * dx + dz * dz > 20000.0f * 20000.0f)) clear = false;
                }
                float la, lo, el;
                latlonel_with_xyz_at(R, lat0, lon0, &la, &lo, &el, x, y, z);
                if (!clear || !(std::fabs(el) < 100.0f)) continue;
                env.boat_x[b] = x;
                env.boat_y[b] = y;
                env.boat_z[b] = z;
            }
    }
}

}  // namespace

// Makes at most one shift per call, longitude before latitude, so an aircraft leaving by a corner
// is followed in two calls. The new corner is always written to env before shift_scenery() reads
// it.
void recenter_scenery(float lat, float lon)
{
    static bool first = true;
    static int seen_lat, seen_lon;
    static int prev_vis = 1;
    if (first) {
        seen_lat = env.lat_sou;
        seen_lon = env.lon_wes;
        first = false;
    }
    // A position that is not a place on the planet leaves the region where it is.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0f || std::fabs(lon) > 360.0f) return;
    const int P = regn_planet();
    // The remainder gives the short way round: with the west edge at 179, a longitude of -179.5
    // lies 1.5 degrees in, not -358.5.
    const float dlon = static_cast<float>(std::remainder(double(lon) - env.lon_wes, 360.0));
    const float dlat = static_cast<float>(std::remainder(double(lat) - env.lat_sou, 180.0));
    // More than a degree past a step limit, a single step would not be enough, so the region is
    // centred anew. For entry 0 that means a longitude offset below -0.05 or above 3.05.
    if (dlon < lon_buff[P] - 1.0f || dlon > lon_secs[P] - lon_buff[P] + 1.0f || dlat < lat_buff[P] - 1.0f ||
        dlat > lat_secs[P] - lat_buff[P] + 1.0f) {
        // Longitude -118.4 less 1.5 rounds to -120, so the region runs from -120 to -117 with its
        // centre at -118.5.
        env.lon_wes = wrap_deg(intround(lon - lon_secs_os[P]), -180, 180);
        env.lat_sou = intlim(intround(lat - lat_secs_os[P]), -90, 90);
        shift_scenery(1);
    } else if (dlon < lon_buff[P]) {
        env.lon_wes = wrap_deg(env.lon_wes - 1, -180, 180);
        shift_scenery(2);
    } else if (dlon > lon_secs[P] - lon_buff[P]) {
        env.lon_wes = wrap_deg(env.lon_wes + 1, -180, 180);
        shift_scenery(3);
    } else if (dlat < lat_buff[P]) {
        env.lat_sou = wrap_deg(env.lat_sou - 1, -90, 90);
        shift_scenery(5);
    } else if (dlat > lat_secs[P] - lat_buff[P]) {
        env.lat_sou = wrap_deg(env.lat_sou + 1, -90, 90);
        shift_scenery(4);
    } else if (prev_vis == 0 && ren.vis_atmostuff != 0 && (seen_lat != env.lat_sou || seen_lon != env.lon_wes)) {
        // When vis_atmostuff comes back on and the corner has changed since it was last on, the
        // whole region is rebuilt.
        shift_scenery(1);
    }
    if (ren.vis_atmostuff) {
        seen_lat = env.lat_sou;
        seen_lon = env.lon_wes;
    }
    prev_vis = ren.vis_atmostuff;
}

// env must already hold the new corner. The order matters: stored positions move first, then the
// precipitation cells and terrain are made, and only then the heights, fires and ships, which read
// the new nodes.
void shift_scenery(int dir)
{
    if (dir < 1 || dir > 5) return;
    const int P = regn_planet();
    const int n = planes_handled();
    if (dir == 1) {
        // Puts these boats far outside any region, so that place_ships() finds them new water
        // instead of keeping positions from the old frame.
        for (int b : {0, 1, 3, 4}) env.boat_x[b] = env.boat_z[b] = -9.9e9f;
        env.boat_psi[0] = env.boat_psi[1] = 0.0f;
    } else {
        rebase_indices(dir, n);
        move_positions(dir, n);
    }
    region_extents();
    new_precip_cells(dir);
    build_region_lists();
    reload_terrain(dir);
    place_default_buildings();
    // Both start at zero, so max_h never falls below zero and min_h never rises above it.
    env.min_h = env.max_h = 0.0f;
    for (int i = 0; i <= regn_imax[P]; ++i)
        for (int j = 0; j <= regn_jmax[P]; ++j) {
            env.max_h = std::max(env.max_h, regn_xyz[i][j][1]);
            env.min_h = std::min(env.min_h, regn_xyz[i][j][1]);
        }
    if (P == 0) place_fires(dir);
    else fires_present = 0;
    if (P == 0) place_ships();
    // Drawing switches textures least with the objects in the order of their textures.
    std::stable_sort(vec_INS.begin(), vec_INS.end(), [](const vec_ins_struct &a, const vec_ins_struct &b) {
        auto key = [](const vec_ins_struct &s) {
            // An object whose model index is out of range sorts as texture 0 instead of reading
            // past vec_MOD.
            return s.mod >= 0 && s.mod < static_cast<int>(vec_MOD.size()) ? vec_MOD[s.mod].tex1 : 0;
        };
        return key(a) < key(b);
    });
    globe_region_moved();
    if (scn_services.plugin_event) {
        int bits;
        // Copies the time's bit pattern into the integer argument; a plain conversion would drop
        // the fraction.
        std::memcpy(&bits, &clk.elapsed_time, sizeof bits);
        scn_services.plugin_event(6, bits, 0, 0, 0);
    }
}
