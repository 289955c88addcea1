// The simulator's per-frame update, after drawing: the clock and weather limits, what the
// peers are told, the replay ring, the planes' positions on the planet, then the open
// window or the flight itself, the automatic views, data output and the ships.
#include <cmath>
#include <cstring>
#include <ctime>

#include "FLIGHT_MODEL.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "LINKS.H"
#include "PANEL.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

// The longest visibility allowed, in metres: 25 nautical miles when planet() gives 0, 60 when it
// gives 1.
const float planet_vis_max[2] = {25.0f * 1852.0f, 60.0f * 1852.0f};
// These are the highest valid column and row, not counts: block_is_land still reads column 450 and
// row 400.
const int grid_cols[2] = {450, 384}, grid_rows[2] = {400, 320};
const int data_rows_per_packet = 77;
const int data_rows = 107;  // rows 107-199 may be selected but have nothing behind them

int stat_slot;
// One flag per address slot, raised when the world state changes and lowered when that slot's turn
// comes.
int stat_pending[13];
int stat_top_win_seen = -2;
int path_plane, path_slot;
// Far in the past, so the first rate test in data_and_motion passes at once.
float last_data_send = -1.0e9f;
// The land-use cell each ship was last found in, written by the height query in ships() and read
// by the next frame's turn test.
int boat_i[2], boat_j[2];
float next_automatic_view;

// Folds any value other than 1 to 0, so the result can always index the two-entry tables.
int planet() { return prg.planet == 1 ? 1 : 0; }
bool addressed(int s) { return net.use_ip[s] && net.got_ip[s]; }

// The lower bound first: a value below it takes it, else one above the upper takes that.
float clamp_low_first(float v, float lo, float hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void system_clock()
{
    if (!msc.use_sys_time) return;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    msc.locl_time = static_cast<float>(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec);
    // Counts every month as 30 days, starting at 0 on 1 January; 15 March gives 15 + 60 - 1 = 74.
    msc.locl_date_jan1 = static_cast<int>(t.tm_mday + t.tm_mon * 30 - 1);
    // One hour per 15 degrees of longitude, east positive. At longitude -118 the zone is -8, so
    // with no offset local 10:00 (36000 s) becomes 64800 s, or 18:00 zulu.
    const int z = intround(flt[0].lon / 15.0f);
    float zulu = msc.sys_offset_hours * 3600.0f + msc.locl_time - static_cast<float>(z) * 3600.0f;
    while (zulu < 0.0f) zulu += 86400.0f;
    while (zulu > 86400.0f) zulu -= 86400.0f;
    msc.zulu_time = zulu;
}

void weather_limits()
{
    const float top = 99999.0f * con.fttomtrs;
    // No selected airport: the cloud floor stands on the sea.
    float floor = 0.0f;
    if (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl < static_cast<int>(vec_apt.size())) floor = vec_apt[msc.loc_apt_wrl].h;
    float &base0 = atm.base_h_MSL[0], &tops0 = atm.tops_h_MSL[0], &base1 = atm.base_h_MSL[1],
          &tops1 = atm.tops_h_MSL[1];
    // Works from the ground up, because each limit rests on the value just set below it. The upper
    // bounds leave 304.8 m for each step still to come, so all four heights fit under the top.
    // With a floor of 100 m the lowest results are 115.2, 420, 724.8 and 1029.6.
    base0 = clamp_low_first(base0, floor + 15.2f, top - 914.4f);
    tops0 = clamp_low_first(tops0, base0 + 304.8f, top - 609.6f);
    base1 = clamp_low_first(base1, tops0 + 304.8f, top - 304.8f);
    tops1 = clamp_low_first(tops1, base1 + 304.8f, top);
    // Types 2 and 3 are always 304.8 m thick and type 1 has no thickness. The clamps above already
    // left at least 304.8 m, so this can only lower a top and the layers stay in order.
    for (int k = 0; k < 2; ++k) {
        if (atm.cld_type[k] == 2 || atm.cld_type[k] == 3) atm.tops_h_MSL[k] = atm.base_h_MSL[k] + 304.8f;
        if (atm.cld_type[k] == 1) atm.tops_h_MSL[k] = atm.base_h_MSL[k];
    }
    // Rain needs a type 4 layer, so the lower one is converted if neither is. The test sees
    // rain_set before the storm raises it below, so a newly set storm without rain converts the
    // layer on the next call.
    if (atm.rain_set > 0.0f && atm.cld_type[0] != 4 && atm.cld_type[1] != 4) atm.cld_type[0] = 4;
    atm.vis_rep = clamp_low_first(atm.vis_rep, 185.2f, planet_vis_max[planet()]);
    atm.tstm_set = fltlim(atm.tstm_set, 0.0f, 1.0f);
    // Rain is never weaker than the storm: storm 0.6 with rain 0.2 gives 0.6. The storm must be
    // limited first.
    atm.rain_set = fltmax2(atm.tstm_set, fltlim(atm.rain_set, 0.0f, 1.0f));
    atm.wind_tbl = fltlim(atm.wind_tbl, 0.0f, 1.0f);
    atm.burst_prob = fltlim(atm.burst_prob, 0.0f, 1.0f);
    for (int k = 0; k < 3; ++k) {
        // A wind direction wraps round the circle, so 370 becomes 10, while the shear direction is
        // an angle that stops at 180.
        atm.set_wind_dir_true[k] = fltwrap(atm.set_wind_dir_true[k], 0.0f, 360.0f);
        atm.set_shear_dir[k] = fltlim(atm.set_shear_dir[k], 0.0f, 180.0f);
        atm.set_wind_spd_kts[k] = fltlim(atm.set_wind_spd_kts[k], 0.0f, 100.0f);
        atm.set_shear_spd_kts[k] = fltlim(atm.set_shear_spd_kts[k], 0.0f, 50.0f);
        atm.set_turb_inc[k] = fltlim(atm.set_turb_inc[k], 0.0f, 9.0f);
    }
    atm.rate_change = fltlim(atm.rate_change, -1.0f, 1.0f);
}

void fill_stat(stat_struct &s)
{
    // The caller passes an uninitialised struct, so every field that stat_changed compares has to
    // be filled here or by stat_weather_fields.
    s.paused = prg.paused;
    s.numacf = set.draw_aircrafts;
    s.z_time = msc.zulu_time;
    s.local_date = static_cast<float>(msc.locl_date_jan1);
    stat_weather_fields(s, 0);
    s.weather_seed = atm.weather_seed;
    s.wave_dir = static_cast<float>(atm.wave_dir);
    std::memcpy(s.fail_stat, flt[0].fail_stat, sizeof s.fail_stat);
    std::memcpy(s.fail_tm_v, flt[0].fail_tm_v, sizeof s.fail_tm_v);
    for (int k = 0; k < 3; ++k) s.m_fuel[k] = flt[0].m_fuel[k];
    s.m_fixed = flt[0].m_fixed;
    s.m_jettison = flt[0].m_jettison;
    s.cgz_ref_to_default = flt[0].cgz_ref_to_default;
}

bool differs(float a, float b, float by) { return std::fabs(a - b) > by; }

bool stat_changed(const stat_struct &o, const stat_struct &n)
{
    if (o.paused != n.paused || o.numacf != n.numacf) return true;
    // The comparison is with the previous puff, so the clock's normal running stays under 216
    // seconds and only a jump in time counts as a change.
    if (differs(o.local_date, n.local_date, 0.1f) || differs(o.z_time, n.z_time, 216.0f)) return true;
    for (int k = 0; k < 2; ++k)
        if (differs(static_cast<float>(o.cld_type[k]), static_cast<float>(n.cld_type[k]), 0.5f) ||
            differs(o.tops_h_MSL[k], n.tops_h_MSL[k], 50.0f) || differs(o.base_h_MSL[k], n.base_h_MSL[k], 50.0f))
            return true;
    for (int k = 0; k < 3; ++k)
        if (differs(o.set_wind_alt_mtrs[k], n.set_wind_alt_mtrs[k], 50.0f) ||
            differs(o.set_turb_inc[k], n.set_turb_inc[k], 0.5f) ||
            differs(o.set_wind_dir_true[k], n.set_wind_dir_true[k], 0.5f) ||
            differs(o.set_wind_spd_kts[k], n.set_wind_spd_kts[k], 0.5f) ||
            differs(o.set_shear_dir[k], n.set_shear_dir[k], 0.5f) ||
            differs(o.set_shear_spd_kts[k], n.set_shear_spd_kts[k], 0.5f))
            return true;
    if (differs(o.vis_rep, n.vis_rep, 250.0f) || differs(o.rain_set, n.rain_set, 0.1f) ||
        differs(o.tstm_set, n.tstm_set, 0.1f) || o.weather_seed != n.weather_seed ||
        differs(o.sl_T_cel, n.sl_T_cel, 0.5f) || differs(o.sl_P_pas, n.sl_P_pas, 1.0f) ||
        differs(o.wave_amp, n.wave_amp, 0.5f) || differs(o.wave_length, n.wave_length, 0.5f) ||
        differs(o.wave_speed, n.wave_speed, 0.5f) || differs(o.wave_dir, n.wave_dir, 0.5f))
        return true;
    for (int k = 0; k < FAIL_KINDS; ++k)
        if (o.fail_stat[k] != n.fail_stat[k] || differs(o.fail_tm_v[k], n.fail_tm_v[k], 0.5f)) return true;
    for (int k = 0; k < 3; ++k)
        if (differs(o.m_fuel[k], n.m_fuel[k], 1.0f)) return true;
    return differs(o.m_fixed, n.m_fixed, 1.0f) || differs(o.m_jettison, n.m_jettison, 1.0f) ||
           differs(o.cgz_ref_to_default, n.cgz_ref_to_default, 0.01f);
}

bool world_peer(int s) { return (s >= 0 && s <= 5) || s == 9; }

void world_state_to_peers()
{
    if (!clk.puff10) return;
    bool any = false;
    for (int s = 0; s <= 12; ++s)
        if (world_peer(s) && net.use_ip[s]) any = true;
    // Leaves net_stat_snd as it was, so once a peer is switched on the comparison is with the last
    // state stored.
    if (!any) return;
    stat_struct now;
    fill_stat(now);
    // Opening, closing or switching a window also counts as a change, even when no value moved.
    const bool changed = wnd.top_win != stat_top_win_seen || stat_changed(net_stat_snd, now);
    stat_top_win_seen = wnd.top_win;
    // Stored on every pass, since the send below takes its bytes from here. A peer whose turn
    // comes later thus gets the newest state, not the one that raised its flag.
    net_stat_snd = now;
    if (changed)
        for (int s = 0; s <= 12; ++s)
            if (world_peer(s)) stat_pending[s] = 1;
    // One slot per puff, pending or not, which spreads the packets out: a change reaches the last
    // slot within 13 puffs.
    stat_slot = (stat_slot + 1) % 13;
    if (stat_pending[stat_slot] && addressed(stat_slot))
        UDP_send("STAT", 0, reinterpret_cast<const char *>(&net_stat_snd), sizeof net_stat_snd, stat_slot);
    stat_pending[stat_slot] = 0;
}

void paths_to_peers(int n)
{
    if (!clk.puff10) return;
    // Sends at most one path per puff, going through all planes for one slot before moving to the
    // next. Slots without a peer still use up their turns, so with 3 planes a full round takes 39
    // puffs. Testing with >= also copes with n shrinking between calls.
    if (++path_plane >= n) {
        path_plane = 0;
        path_slot = (path_slot + 1) % 13;
    }
    const int s = path_slot;
    if (!world_peer(s) || !addressed(s)) return;
    int p = path_plane, index = p;
    if (s == 0) {
        if (p == 1) return;  // the other player's own aircraft
        // Our own plane 0 is plane 1 on the other player's side; planes from 2 up keep their
        // numbers.
        if (p == 0) index = 1;
    }
    const char *path = pln[p].path;
    const size_t app_len = std::strlen(app_path);
    if (app_len && std::strncmp(path, app_path, app_len) == 0) path += app_len;
    // The characters from the installation folder's length up to position 149, and the zero.
    char text[151];
    // Tested before subtracting because size_t would wrap to a huge number. A folder length of 40
    // leaves room for 110 characters; at most 150 are copied, so the closing zero always fits in
    // text.
    const size_t room = 150 > app_len ? 150 - app_len : 0;
    const size_t len = strnlen(path, room);
    std::memcpy(text, path, len);
    text[len] = 0;
    UDP_send("PATH", index, text, static_cast<int>(len + 1), s);
}

void record_replay()
{
    if (!clk.puff10 || set.replay_mode != 0) return;
    if (!(net.use_ip[6] || net.use_ip[7] || net.use_ip[8] || net.use_ip[9] || wnd.top_win == WIN_MAIN)) return;
    // Moves on before writing, so replay_ring_index always names the newest record; once the ring
    // is full the oldest is overwritten.
    replay_ring_index = (replay_ring_index + 1) % REPLAY_RING_SIZE;
    snap_struct &rec = replay_ring[replay_ring_index];
    snapshot_pack(&rec, 0);
    // A zero time in the slot after the newest record marks the seam between the newest and the
    // oldest. It moves along with each record, since the next one overwrites it.
    replay_ring[(replay_ring_index + 1) % REPLAY_RING_SIZE].net_time = 0.0f;
    if (msc.init_time < 0.2f) rec.net_time = 0.0f;
}

void plane_positions(int n)
{
    const int pl = planet();
    const double R = local_frame_radius();
    // The south-west corner of the region plus the planet's origin offset: the point on the globe
    // that local x, y and z are measured from.
    const double lat0 = env.lat_sou + region_origin_lat_os[pl], lon0 = env.lon_wes + region_origin_lon_os[pl];
    for (int p = n - 1; p >= 0; --p) {
        flt_struct &f = flt[p];
        latlonel_with_xyz_at(R, lat0, lon0, &f.lat, &f.lon, &f.h, f.x, f.y, f.z);
    }
    flt_struct &f = flt[0];
    f.lat = fltwrap(f.lat, -90.0f, 90.0f);
    f.lon = fltwrap(f.lon, -180.0f, 180.0f);
    // The velocity re-expressed at the plane's own place.
    const float dlat = fltwrap(f.lat - static_cast<float>(lat0), -90.0f, 90.0f);
    const float dlon = fltwrap(f.lon - static_cast<float>(lon0), -180.0f, 180.0f);
    float vla, vlo, vel;
    // Treats the velocity as a point one second away from a frame origin. That origin is shifted
    // so that the reference lies from it as the plane lies from the reference, which gives the
    // axes the same tilt. Taking the place back to local axes and subtracting the origin itself
    // leaves the east, up and south speeds.
    latlonel_with_xyz_at(R, lat0 - dlat, lon0 - dlon, &vla, &vlo, &vel, f.vx, f.vy, f.vz);
    float px, py, pz, rx, ry, rz;
    xyz_with_latlonel_at(R, lat0, lon0, &px, &py, &pz, vla, vlo, vel);
    xyz_with_latlonel_at(R, lat0, lon0, &rx, &ry, &rz, lat0 - dlat, lon0 - dlon, 0.0);
    f.ve = px - rx;
    f.vs = pz - rz;
    const float w = py - ry;
    if (!ren.net_controls_origin) recenter_scenery(f.lat, f.lon);
    // An altimeter reads 1000 feet more per inch of mercury: a setting 0.20 above the sea-level
    // pressure adds 200 feet, about 61 m.
    f.h_ind = f.h + (nav.alt_setting_HG - con.sl_P_pas * con.pasto_hg) * 1000.0f * con.fttomtrs;
    // Smooths the climb rate with a time constant of half a second; a 0.02 s frame takes 4 percent
    // of the new value and keeps 96 percent of the old.
    const float k = 2.0f * clk.prd;
    f.vh_ind = k * w + (1.0f - k) * f.vh_ind;
    float nx, ny, nz;
    env.local_y_cg = terrain_height_at(f.x, f.z, &nx, &ny, &nz, &f.i, &f.j, 1, "update_plane_cycle local_y_cg");
    // Needs the terrain height from the line above. Subtracting h_eqlbm makes the result zero when
    // the plane sits at that height over the ground.
    f.y_agl = f.y - pln[0].h_eqlbm - env.local_y_cg;
}

void snapshots_after(int p)
{
    bool packed = false;
    for (int s = 0; s <= 12; ++s) {
        if (!addressed(s)) continue;
        // Slots 1 to 5 and 10 get every plane on every frame; slot 0 gets only plane 0, and only
        // on puff20.
        const bool every = (s >= 1 && s <= 5) || s == 10;
        const bool user = s == 0 && p == 0 && clk.puff20;
        if (!every && !user) continue;
        // Packed on the first slot that wants it and then shared, so a frame with no receivers
        // costs no packing.
        if (!packed) {
            snapshot_pack(&net_snap_snd, p);
            packed = true;
        }
        UDP_send("SNAP", s == 0 ? 1 : p, reinterpret_cast<const char *>(&net_snap_snd), sizeof net_snap_snd, s);
    }
}

void data_and_motion()
{
    const float r = fltlim(set.network_data_rate, 1.0f, 50.0f);
    // The half-frame allowance picks the frame nearest the due time. At 10 a second with 0.03 s
    // frames, data goes out after 0.09 s instead of waiting for 0.12 s.
    if (!(clk.elapsed_time > last_data_send + 1.0f / r - 0.5f * clk.prd)) return;
    last_data_send = clk.elapsed_time;
    if (net.use_ip[11]) HARDWARE_send_motion();
    if (!net.use_ip[12]) return;
    int k = 0;
    for (int j = 0; j < data_rows; ++j)
        if (set.data_to_internet[j]) out_dat(1, j, k++);
    // At most 77 rows a packet, so that no packet outgrows the network's buffers.
    for (int first = 0; first < k; first += data_rows_per_packet) {
        // All 107 rows go as packets of 77 and 30; with no row selected, k is 0 and nothing is
        // sent.
        const int rows = intmin2(data_rows_per_packet, k - first);
        UDP_send("DATA", 0, reinterpret_cast<const char *>(&net_data_snd[first]),
                 rows * static_cast<int>(sizeof(data_struct)), 12);
    }
}

void data_to_disk_and_graph()
{
    if (clk.puff10 && set.data_disk_on) {
        for (int j = 0; j < 200; ++j)
            if (set.data_to_disk[j]) out_dat(2, j, 0);
        // Ends the line once per sample, after all selected rows have been written to it.
        if (data_out) std::fputc('\n', data_out);
    }
    if (clk.puff20) {
        int k = 0;
        for (int j = 0; j < 200; ++j)
            if (set.data_to_graph[j]) out_dat(4, j, k++);
    }
}

// A 2 x 2 block of land-use cells is land when none of them is water.
bool block_is_land(int c, int r)
{
    const int pl = planet();
    for (int dc = 0; dc <= 1; ++dc)
        for (int dr = 0; dr <= 1; ++dr) {
            // Cells outside the grid are skipped, so a block wholly outside counts as land.
            const int cc = c + dc, rr = r + dr;
            if (cc < 0 || rr < 0 || cc > grid_cols[pl] || rr > grid_rows[pl]) continue;  // outside: not read
            const int use = regn_landuse[cc][rr];
            if (use == 14 || use == 15) return false;
        }
    return true;
}

// The grid edge is tested first, so no cell outside the grid is ever read.
bool direction_blocked(int c, int r, int dc, int dr)
{
    const int pl = planet();
    // The test below looks up to three cells ahead, two steps plus the block's width. At column
    // 443, the last one allowed on the 450 grid, it reaches 446.
    if (dc > 0 && c >= grid_cols[pl] - 6) return true;
    if (dc < 0 && c < 7) return true;
    if (dr > 0 && r >= grid_rows[pl] - 6) return true;
    if (dr < 0 && r < 7) return true;
    // Starts with the ship's own block, so a ship already touching land is blocked in every
    // direction.
    for (int k = 0; k <= 2; ++k)
        if (block_is_land(c + k * dc, r + k * dr)) return true;
    return false;
}

void ships()
{
    if (prg.paused || !set.show_ships) return;
    const float t = clk.net_time;
    for (int b = 0; b < 2; ++b) {
        // A ship outside the loaded region is left exactly as it was, neither moved nor rocked.
        if (!xyz_in_regn(env.boat_x[b], env.boat_y[b], env.boat_z[b], 0.0f)) continue;
        if (!set.replay_mode) {
            const float speed = b == 0 ? 15.0f : 10.0f;
            const float psi = env.boat_psi[b];
            const float s = std::sin(psi * 0.017453292f), c = std::cos(psi * 0.017453292f);
            // Heading 0 moves toward negative z, which is north, and 90 toward positive x. A
            // heading of 90 at speed 15 adds 0.3 to x in a 0.02 s frame, besides the extra
            // velocity.
            env.boat_x[b] += (speed * s + env.boat_vxi[b]) * clk.prd;
            env.boat_z[b] += (-speed * c + env.boat_vzi[b]) * clk.prd;
            const int col = boat_i[b], row = boat_j[b];
            bool turn = false;
            // Each heading is tested against the one or two grid directions it has a part in, with
            // rows growing northward. A heading of 45 tests east and north; exactly 90 tests east,
            // north and south.
            if (psi >= 0.0f && psi <= 180.0f && direction_blocked(col, row, 1, 0)) turn = true;
            if (psi >= 180.0f && psi <= 360.0f && direction_blocked(col, row, -1, 0)) turn = true;
            if ((psi >= 270.0f || psi <= 90.0f) && direction_blocked(col, row, 0, 1)) turn = true;
            if (psi >= 90.0f && psi <= 270.0f && direction_blocked(col, row, 0, -1)) turn = true;
            // Turns always go to the right, at 3 degrees a second for the first ship and 2 for the
            // second, and end as soon as the way ahead is clear.
            env.boat_vpsi[b] = turn ? 0.2f * speed : 0.0f;
            env.boat_psi[b] = fltwrap(env.boat_psi[b] + env.boat_vpsi[b] * clk.prd, 0.0f, 360.0f);
        }
        float vx, vy, vz;  // the bare water: a boat stands on no deck
        // Also refreshes the ship's cell for the next frame's turn test. This and the rocking
        // below run during replay too, when the ship is not steered here.
        env.boat_y[b] = terrain_height_at(env.boat_x[b], env.boat_z[b], &vx, &vy, &vz, &boat_i[b], &boat_j[b], 0,
                                          "ships");
        // dw is the time derivative of w, so the angular rates set below match the angles. One
        // swing takes about 9 seconds.
        const float w = std::sin(0.7f * t), dw = 0.7f * std::cos(0.7f * t);
        env.boat_the[b] = 0.5f * atm.wave_amp * w;
        env.boat_phi[b] = 1.5f * atm.wave_amp * w;
        env.boat_vthe[b] = 0.5f * atm.wave_amp * dw;
        env.boat_vphi[b] = 1.5f * atm.wave_amp * dw;
    }
}

// The automatic views: a random view every ten to thirty seconds, a cockpit view as the
// forward one with the panel.
void automatic_views()
{
    if (!msc.ai_views || clk.elapsed_time <= next_automatic_view) return;
    const float views = static_cast<float>(CMD_VIEWS_LAST - CMD_VIEWS_FIRST + 1);
    // Scales the draw to an index: with 10 views, 16384 gives 5, the sixth view. It relies on
    // kv_rand staying below 32768, or the command would pass CMD_VIEWS_LAST.
    APPLICATION_handlemenu(CMD_VIEWS_FIRST + static_cast<int>(views * static_cast<float>(kv_rand()) / 32768.0f));
    if (ren.view_type < CMD_VIEW_TOWER) APPLICATION_handlemenu(CMD_VIEW_FORWARD);
    next_automatic_view = clk.elapsed_time + 10.0f + kv_rand_unit(20.0f);
}

}  // namespace

void SIM_update_reset()
{
    stat_slot = 0;
    std::memset(stat_pending, 0, sizeof stat_pending);
    stat_top_win_seen = -2;
    path_plane = path_slot = 0;
    // If an old, larger time stayed here after the clock restarted, no data would go out until the
    // clock had caught up with it.
    last_data_send = -1.0e9f;
    boat_i[0] = boat_i[1] = boat_j[0] = boat_j[1] = 0;
    next_automatic_view = 0.0f;
}

void APPLICATION_update()
{
    // At least 1, so plane 0 is always handled, and never more than the slots, whatever the
    // plug-ins answer.
    const int n = intlim(plugin_planes_to_handle_hook(set.draw_aircrafts, 0), 1, PLANE_SLOTS);
    system_clock();
    weather_limits();
    // Comes after the clock and weather limits, so peers receive values already brought into
    // range.
    world_state_to_peers();
    paths_to_peers(n);
    record_replay();
    if (atm.rain_set > 0.0f && (pln[0].has_radar || wnd.top_win == SIM_WIN_MAP || wnd.top_win == SIM_WIN_WEATHER) &&
        (clk.puff1 || msc.init_time < clk.prd))
        build_radar_texture();
    plane_positions(n);
    // Here rather than with the screen overlays: those are skipped under a window or when a
    // plug-in draws its own, and the aircraft must still leave the catapult.
    launch_releases();
    plot_init_lights = 0;

    // With another window open the flight stands still, but everything above, including the peers'
    // updates, still runs each frame.
    if (wnd.top_win != WIN_MAIN) {
        sim_window_frame(wnd.top_win);
        return;
    }
    plugin_event_hook(0, 0);
    // Takes effect on the next frame, since n was already read above.
    if (prg.planet == 1 && !net.use_ip[0]) set.draw_aircrafts = 1;
    if (!set.replay_mode && !prg.paused) update_systems();
    read_inputs(n);
    // The user's plane 0 steps last, after the others have moved. Snapshots go out even when
    // paused, so peers keep receiving the planes' positions.
    for (int p = n - 1; p >= 0; --p) {
        if (!prg.paused) plane_cycle(p, step_inputs(p), clk.prd);
        snapshots_after(p);
    }
    // The views change while the flight runs here, as the planes step.
    if (!prg.paused && set.replay_mode == 0 && !plane_from_network(0)) automatic_views();
    // Network data and motion continue during a pause, while the disk and graph output stops.
    data_and_motion();
    if (!prg.paused) data_to_disk_and_graph();
    ships();
}
