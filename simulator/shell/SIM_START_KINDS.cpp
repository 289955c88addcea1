// The special starts: strips and helipads, the carrier catapult, water, formation, aero-tow,
// winch, refuelling, the mothership drop, ship, rig, fire and building approaches and the
// space-ship re-entries. Each is a few steps inside init_flt at fixed places of its order.
#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_ENGINE_TYPES.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "IO_OBJ.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_STARTS.H"
#include "HL_TYPES_SET.H"

namespace {

// Prepares the special starts and puts the aircraft in place for them. Refusals and option changes
// come as separate steps, then the partner's file, the flags and the partner's position, and
// special_place sets the user's plane from these. The steps depend on one another through shared
// state: the mothership's placing needs its flag from special_flags, formation and tanker starts
// read plane 1's position, and the towplane is set from the user's final position. Positions are
// local metres, with x to the east and z to the south, so heading 0 points toward negative z.
const float deg = static_cast<float>(M_PI / 180.0);
// Relies on the four re-entry commands being consecutive; place_reentry also uses the distance
// from the first one as its table index.
bool is_reentry(int how) { return how >= CMD_REENTRY_FULL && how <= CMD_REENTRY_FINAL_APPROACH; }
// Folds the planet number into 0 or 1, the index of the two-entry tables used here.
int planet() { return prg.planet == 1 ? 1 : 0; }

// Puts the user plane 0.2 nm behind plane 1 at its height, heading and pitch.
void behind_plane_1()
{
    // The bearing is 10 degrees less than the leader's heading, cut to a whole degree. For heading
    // 90 it is 80, which puts the user about 365 m west and 64 m south: behind and a little to the
    // right.
    const float b = static_cast<float>(static_cast<int>(flt[1].psi - 10.0f)) * deg;
    const float d = 0.2f * con.nmtomtrs;
    flt[0].x = flt[1].x - d * std::sin(b);
    flt[0].z = flt[1].z + d * std::cos(b);
    flt[0].psi = flt[1].psi;
    flt[0].y = flt[1].y;
    flt[0].the = flt[1].the;
}

// Fills the first three tanks the aircraft has with the share of the fuel, spread by tank.
void fuel_share(float share)
{
    const pln_struct &a = pln[0];
    // The share is divided by the number of all tanks, not just the three that are filled. With
    // two tanks, 0.15 gives each 0.075 of the total fuel, less if the tank's own ratio is smaller.
    // An aircraft without tanks skips the loop, so the division by zero never happens.
    for (int k = 0; k < 3 && k < a.num_tanks; ++k)
        flt[0].m_fuel[k] = fltlim(share / static_cast<float>(a.num_tanks), 0.0f, a.tank_rat[k]) * a.m_fuel_tot;
}

// One row per re-entry: speed in feet per second, distance in nautical miles, height in feet, and
// the four lines of its notice.
struct reentry {
    float speed_fps, miles, alt_ft;
    const char *lines[4];
};
const char *const efis_3 =
    "Watch the right EFIS to fly the vertical part of the re-entry, and the middle EFIS for the horizontal guidance to "
    "Edwards.";
const char *const efis_4 = "If you have too much speed, pull up to a higher pitch for more drag, and do steep S-turns to descend!";
// The rows follow the order of the re-entry commands, from the full one to the final approach. A
// changed order would start a flight with another row's speed and height.
const reentry reentries[4] = {
    {25750.0f, 5340.0f, 450000.0f,
     {"This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!",
      "The re-entry takes a long time and is an EXTREME challenge!", efis_3, efis_4}},
    {14000.0f, 591.0f, 167270.0f,
     {"This will start you off 591 miles downrange at 167,000 feet, Mach 10!",
      "This will be the final 12-minute glide to Edwards, and is a moderate challenge.", efis_3, efis_4}},
    {2500.0f, 40.0f, 83000.0f,
     {"This will start you off 40 miles downrange at 83,000 feet, Mach 2.5.",
      "Edwards will be the small circle on your moving map... the large circle is the final turn.",
      "Fly OVER AND PAST Edwards at 60,000 feet, then do a left 230-degree turn to bring it BACK to Edwards for a "
      "landing on 22.",
      "Near the end, your descent path should be about 20 degrees down, 240 knots indicated."}},
    {600.0f, 8.0f, 18000.0f,
     {"This will start you off on an 8 mile final at 18,000 feet, 250 knots indicated.",
      "Edwards will be right in front of you, and the glidelsope lighting will be a few miles short of Edwards.",
      "Fly the approach at 240 knots, aiming for the lights a few miles SHORT of Edwards, then level out your descent "
      "over the lights.",
      "After this 'Pre-Flare', where you level your descent, get the gear down and touch down smoothly."}},
};

// Edwards with its seventh runway record, which the re-entries land on.
int edwards(int *apt)
{
    int index = -1;
    if (!get_index_from_id("KEDW", 1, &index, flt[0].lat, flt[0].lon)) return 0;
    // Index 6 is read later without another check, so fewer than seven runway records count as not
    // found. On failure *apt is left untouched.
    if (index < 0 || index >= static_cast<int>(vec_apt.size()) || vec_apt[index].rwy.size() < 7) return 0;
    *apt = index;
    return 1;
}

// A quad of the mesh is wet when any of its corners is water.
bool wet_node(int i, int j) { return regn_landuse[i][j] == 14 || regn_landuse[i][j] == 15; }
// Reads one node beyond i and j, so a caller must stay at least one node short of the mesh edge.
bool wet_quad(int i, int j) { return wet_node(i, j) || wet_node(i + 1, j) || wet_node(i, j + 1) || wet_node(i + 1, j + 1); }

int place_at_boat(int how)
{
    // These numbers are positions in the env.boat arrays. The carrier, index 0, serves both the
    // catapult and the carrier approach.
    const int boat = how == CMD_APPROACH_FRIGATE        ? 1
                     : how == CMD_APPROACH_OIL_RIG      ? 3
                     : how == CMD_APPROACH_OIL_PLATFORM ? 4
                                                        : 0;
    const float bx = env.boat_x[boat], by = env.boat_y[boat], bz = env.boat_z[boat];
    // Refuses before anything in flt is written, so a failed search leaves the plane where it was.
    if (!xyz_in_regn(bx, by, bz, 0.0f)) {
        start_notice("I can't find one in the area!", "Try going to a coastal area with some water!", "", "");
        return 0;
    }
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    float nx, ny, nz;
    int ci = 0, cj = 0;
    const float h = terrain_height_at(bx, bz, &nx, &ny, &nz, &ci, &cj, 0, "ships");
    if (how == CMD_START_CATAPULT) {
        const float ps = env.boat_psi[0] * deg, th = env.boat_the[0] * deg, ph = env.boat_phi[0] * deg;
        // The plane's own resting pitch is added to the deck's, so it sits on its wheels on a
        // pitching deck.
        f.the = a.the_eqlbm + env.boat_the[0];
        f.V_msc = 15.0f;
        f.psi = env.boat_psi[0] + 2.0f;
        f.y = h + 21.0f + a.h_eqlbm;
        // The catapult: 12.5 m left of the carrier's reference point, 60 m ahead, on the deck.
        f.x = bx - 12.5f * std::cos(ps) + 60.0f * std::sin(ps) +
              21.0f * (std::sin(ph) * std::cos(ps) - std::sin(th) * std::sin(ps));
        // For a level carrier heading 0 the sums come to x - 12.5 and z - 60, which is left and
        // ahead. The terms with 21 shift the point as the raised deck leans with pitch and roll.
        f.z = bz - 60.0f * std::cos(ps) - 12.5f * std::sin(ps) +
              21.0f * (std::sin(th) * std::cos(ps) + std::sin(ph) * std::sin(ps));
        // special_place cleared this flag just before calling here, so it must be set again for
        // the catapult to hold the plane.
        set.catapult_hooked = 1;
        return 1;
    }
    // The carrier is approached 8 degrees to the left of its own heading and the frigate along its
    // heading. The rig and platform use 0, so the plane comes from the south.
    const float psi = how == CMD_APPROACH_CARRIER   ? env.boat_psi[0] - 8.0f
                      : how == CMD_APPROACH_FRIGATE ? env.boat_psi[1]
                                                    : 0.0f;
    const float deck = how == CMD_APPROACH_CARRIER   ? 21.0f
                       : how == CMD_APPROACH_FRIGATE ? 7.0f
                       : how == CMD_APPROACH_OIL_RIG ? 60.0f
                                                     : 97.0f;
    // The distance grows with stall speed. At 30 m/s it is 2700 m, the height is about 165 m above
    // the deck on a 3.5 degree slope, and the approach speed is 36 m/s.
    const float d = 90.0f * a.est_Vs_msc;
    f.x = bx - d * std::sin(psi * deg);
    f.z = bz + d * std::cos(psi * deg);
    f.y = h + deck + d * std::sin(3.5f * deg);
    f.psi = psi;
    f.the = 0.0f;
    f.V_msc = 1.2f * a.est_Vs_msc;
    return 1;
}

int place_in_water()
{
    const int P = planet();
    const float lat_band[2] = {0.475f, 1.9f}, lon_band[2] = {0.95f, 2.375f};
    const int last_row[2] = {400, 320}, last_col[2] = {450, 384};
    // The margins in columns and rows are taken off both ends of the scan, which keeps the start
    // away from the region's edges.
    const int c0 = static_cast<int>(1.25f * lon_band[P] * static_cast<float>(last_col[P]) / lon_secs[P]);
    const int r0 = static_cast<int>(1.25f * lat_band[P] * static_cast<float>(last_row[P]) / lat_secs[P]);
    int found_c = -1, found_r = -1;
    // Steps of 5 with blocks reaching 2 to each side tile the mesh without overlap. The scan does
    // not stop at a match, so the last wet block found, with the highest column and then row, is
    // the one used.
    for (int c = c0; c <= last_col[P] - c0; c += 5)
        for (int r = r0; r <= last_row[P] - r0; r += 5) {
            bool all_wet = true;
            // A block counts only when all 25 of its quads are wet, and one dry quad ends the test
            // early.
            for (int i = c - 2; i <= c + 2 && all_wet; ++i)
                for (int j = r - 2; j <= r + 2 && all_wet; ++j) all_wet = wet_quad(i, j);
            if (all_wet) {
                found_c = c;
                found_r = r;
            }
        }
    if (found_c < 0) {
        start_notice("I can't find any signifigant amount of water in this area!",
                     "Try going to a coastal region to guarantee that I can find some water to put your plane in.", "",
                     "");
        return 0;
    }
    flt[0].x = regn_xyz[found_c][found_r][0];
    flt[0].y = regn_xyz[found_c][found_r][1];
    flt[0].z = regn_xyz[found_c][found_r][2];
    flt[0].psi = flt[0].the = 0.0f;
    flt[0].V_msc = 0.1f;
    return 1;
}

int place_at_fire()
{
    // Needs a fire, a temperature above 0 C (the 32 F of the notice) and a rain setting of exactly
    // zero. The negated comparison also refuses a temperature that is not a number.
    if (fires_present == 0 || !(con.sl_T_cel > 0.0f) || atm.rain_set != 0.0f) {
        start_notice("I can't find any forest fires in the area!",
                     "Try moving to a mountainous area, where fires are more likely!",
                     "Also be sure there is no rain and the temperature is above 32 F!",
                     "You can set this stuff in the Set Weather window.");
        return 0;
    }
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float d = 120.0f * a.est_Vs_msc;
    // For a wind direction of 0 the plane stands on bearing 120 from the fire and flies heading
    // 270. At a stall speed of 30 m/s it is 3600 m out and, with the 10 degree angle below, about
    // 625 m above the fire.
    const float b = fltwrap(atm.set_wind_dir_true[0] + 120.0f, 0.0f, 360.0f) * deg;
    const float *fire = fire_site.xyz[0];
    f.x = fire[0] + d * std::sin(b);
    f.z = fire[2] - d * std::cos(b);
    f.y = fire[1] + d * std::sin(10.0f * deg);
    f.psi = fltwrap(atm.set_wind_dir_true[0] + 270.0f, 0.0f, 360.0f);
    f.the = 0.0f;
    f.V_msc = 2.0f * a.est_Vs_msc;
    // Replaces the speeds of all three wind layers with new draws; their directions, which set the
    // approach above, stay as they are.
    for (int i = 0; i < 3; ++i) atm.set_wind_spd_kts[i] = 15.0f + 5.0f * kv_rand_unit();
    // Only a warning: the start goes ahead without water on board.
    if (a.m_jettison < 0.01f)
        start_notice("I could not help but notice that you are going after a forest fire with no water to drop on it.",
                     "You might consider opening the Bombardier in the 'Seaplanes' folder, which packs a lot of water "
                     "to dump on the fire.",
                     "Skim the surface of any water to pick up a load of water. Then, fly your approach to the fire and "
                     "if you jettison the water load right over the fire you will put part of the fire out!",
                     "I will let you go ahead and fly into the forest fire, but I suspect that what you are planning to "
                     "put on the fire will not be enough to extinguish it.");
    return 1;
}

// The helipad decks the tile loader stands on buildings: the models of its key, one per pad height.
bool helipad_deck(const vec_mod_struct &m) { return std::strncmp(m.path, HELIPAD_KEY, std::strlen(HELIPAD_KEY)) == 0; }

// Finds the helipad nearest to the plane's present position, so flt[0] must still hold the old
// place when this runs. The pad's position also goes back to the caller through pad, which is
// written only on success.
int place_at_building(final_aim *pad)
{
    float best = 9.9e9f;
    int found = -1;
    const int models = static_cast<int>(vec_MOD.size());
    for (int k = 0; k < static_cast<int>(vec_INS.size()); ++k) {
        const vec_ins_struct &o = vec_INS[k];
        // The model index is checked before vec_MOD is read, since an object may carry an index
        // outside the loaded models.
        if (o.mod < 0 || o.mod >= models || !helipad_deck(vec_MOD[o.mod])) continue;
        const float d = pythag(o.xyzpsi[0] - flt[0].x, o.xyzpsi[2] - flt[0].z);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    if (found < 0) {
        start_notice("I can't find any buildings with helipads in the area!",
                     "Try going to New York, Chicago, Los Angeles or some other major city.",
                     "There are likely to be building-top helipads there.", "");
        return 0;
    }
    // A mile south of the pad, heading north toward it, above its deck (the building under it
    // may stand higher than the 300 ft the start climbs above its foot).
    const vec_ins_struct &o = vec_INS[found];
    float deck = 0.0f;
    obj_hard_top(o.mod, &deck);
    *pad = {o.xyzpsi[0], o.xyzpsi[1] + deck, o.xyzpsi[2]};
    flt[0].x = o.xyzpsi[0];
    // 0.05 nm is about 93 m, or 304 ft, above the deck rather than above the building's foot.
    flt[0].y = o.xyzpsi[1] + deck + 0.05f * con.nmtomtrs;
    flt[0].z = o.xyzpsi[2] + con.nmtomtrs;
    flt[0].psi = flt[0].the = 0.0f;
    flt[0].V_msc = 1.2f * pln[0].est_Vs_msc;
    return 1;
}

void place_reentry(int how)
{
    const reentry &r = reentries[how - CMD_REENTRY_FULL];
    if (!prg.is_corvelle) start_notice(r.lines[0], r.lines[1], r.lines[2], r.lines[3]);
    int apt = 0;
    // special_refused makes the same check earlier and tells the user; this one returns without a
    // message.
    if (!edwards(&apt)) return;  // refused before anything changed
    msc.loc_apt_wrl = apt;
    msc.lcl_rwy_ram = 6;
    nav.gps_type = 1;
    nav.gps_use_index = nav.gps_apt_index = apt;
    const vec_rwy_struct &rw = vec_apt[apt].rwy[6];
    nav.OBS_mag[0] = nav.OBS_mag[1] = prg.mag_var + rw.psi_true;
    nav.HSIsel = 2;
    const int P = planet();
    int lat = intround(rw.lat - region_origin_lat_os[P]);
    // Moves the region west by the distance at 48 miles to a degree: 40 miles give 0.83 degrees
    // and 5340 give 111.25. That can pass the date line, and the loops below bring a result such
    // as -229 back to 131.
    int lon = intround(rw.lon - r.miles / 48.0f - region_origin_lon_os[P]);
    while (lat > 90) lat -= 180;
    while (lat < -90) lat += 180;
    while (lon > 180) lon -= 360;
    while (lon < -180) lon += 360;
    env.lat_sou = lat;
    env.lon_wes = lon;
    // The region must move before the runway's local position is asked for below, or xr and zr
    // would belong to the old region.
    shift_scenery(1);
    float xr, yr, zr;
    xyz_with_latlonel(&xr, &yr, &zr, rw.lat, rw.lon, vec_apt[apt].h);
    flt_struct &f = flt[0];
    const float nm = con.nmtomtrs;
    switch (how) {
    case CMD_REENTRY_FINAL_APPROACH: {
        // Half the runway's length is added to the 8 miles, and the plane is set back along the
        // runway's true heading, already lined up.
        const float D = 8.0f * nm + rw.len / 2.0f, psi = rw.psi_true;
        f.x = xr - D * std::sin(psi * deg);
        f.z = zr + D * std::cos(psi * deg);
        f.psi = psi;
        break;
    }
    case CMD_REENTRY_TERMINAL_AREA:
        // 40 x 0.81 puts the plane 32.4 nm due west of the runway's position, heading almost east.
        f.x = xr - 40.0f * 0.81f * nm;
        f.z = zr;
        f.psi = 89.0f;
        break;
    case CMD_REENTRY_FINAL_GLIDE:
        // Measured from the region's own origin, not from the runway: the long distance is already
        // in the region's shift. The default case below works the same way.
        f.x = 30.0f * nm;
        f.z = 0.0f;
        f.psi = 86.0f;
        break;
    default:
        f.x = -30.0f * nm;
        f.z = 0.0f;
        f.psi = 52.0f;
        break;
    }
    f.y = r.alt_ft * con.fttomtrs;
    f.the = 0.0f;
    // Feet per second go through knots to metres per second: 600 becomes about 355 kt, or 183 m/s.
    f.V_msc = r.speed_fps * con.fpstokts * con.ktstomsc;
}

}  // namespace

// Needs both a player set in the first slot and a working connection there; the address alone does
// not count.
int multiplayer() { return net.use_ip[0] && net.con_test[0] ? 1 : 0; }

void start_notice(const char *l1, const char *l2, const char *l3, const char *l4)
{
    VEZEZU_alert(0, l1, l2, l3, l4, 16);
}

int special_refused(int how)
{
    // The range from aero-tow to mothership depends on the order of the commands, so a command
    // inserted between them becomes restricted as well.
    const bool restricted = how == CMD_START_CATAPULT || how == CMD_START_WATER ||
                            (how >= CMD_START_AEROTOW && how <= CMD_START_MOTHERSHIP) || how == CMD_APPROACH_CARRIER ||
                            how == CMD_APPROACH_FRIGATE || how == CMD_APPROACH_FIRE || is_reentry(how);
    if (dvc.eq_cirrusII_app && restricted) {
        start_notice("This function is not available when using Vantrel for PCATD flight-training.",
                     "This is because we have not received FAA-approval for this flight option in Vantrel.",
                     "Go into the Joystick Buttons and Equipment Options screen to select PFC hardware for FUN to try "
                     "this out.",
                     "When you are ready to log FAA-approved flight time again, select PFC hardware for PCATD approval "
                     "again.");
        return 1;
    }
    // In multiplayer the partner is the other player's plane, which may not have arrived.
    const bool needs_partner = how == CMD_START_FORMATION || how == CMD_START_TANKER_1 || how == CMD_START_TANKER_2 ||
                               how == CMD_START_MOTHERSHIP;
    // An empty name or a coordinate of 9.9e9 or more means that no plane has arrived. Going on
    // would place the user relative to that far-off point.
    if (needs_partner && multiplayer() && (pln[1].name[0] == 0 || flt[1].x >= 9.9e9f || flt[1].z >= 9.9e9f)) {
        start_notice("The other player's aircraft is not in the sky yet!",
                     "Formation, refueling and drops fly with the other player's plane.",
                     "Try again once it has arrived.", "");
        return 1;
    }
    int apt;
    // Tested here so that the start is refused before the spaceship is loaded over the user's
    // plane.
    if (is_reentry(how) && !edwards(&apt)) {
        start_notice("I can't find Edwards (KEDW) with its runways in the airport data!",
                     "The re-entries glide to its runway, so I cannot start one without it.", "", "");
        return 1;
    }
    return 0;
}

// Moves the scenery to the carrier before a catapult start. It does nothing when the carrier lies
// outside the present region; place_at_boat then gives the refusal.
void special_recenter(int how)
{
    if (how != CMD_START_CATAPULT || !xyz_in_regn(env.boat_x[0], env.boat_y[0], env.boat_z[0], 0.0f)) return;
    float el;
    latlonel_with_xyz(&flt[0].lat, &flt[0].lon, &el, env.boat_x[0], env.boat_y[0], env.boat_z[0]);
    recenter_scenery(flt[0].lat, flt[0].lon);
    recenter_scenery(flt[0].lat, flt[0].lon);
}

// A start whose target is switched off in the settings could not show it, so the option is turned
// on and the user told. It is not turned off again here.
void special_options(int how)
{
    const char *const back_on = "I will manually switch that graphics option back ON for you now.";
    if (!set.draw_oilrigs && (how == CMD_APPROACH_OIL_RIG || how == CMD_APPROACH_OIL_PLATFORM)) {
        set.draw_oilrigs = 1;
        start_notice("You had the 'draw oil rigs and oil platforms' option turned OFF in the 'Settings' menu.", back_on,
                     "", "");
    }
    if (!set.show_ships && (how == CMD_START_CATAPULT || how == CMD_APPROACH_CARRIER || how == CMD_APPROACH_FRIGATE)) {
        set.show_ships = 1;
        start_notice("You had the 'draw aircraft carriers and frigates' option turned OFF in the 'Settings' menu.",
                     back_on, "", "");
    }
    if (!set.draw_forestfires && how == CMD_APPROACH_FIRE) {
        set.draw_forestfires = 1;
        start_notice("You had the 'draw forest fires' option turned OFF in the 'Settings' menu.", back_on, "", "");
    }
}

// Chooses at most one slot to load: 0 for a re-entry, 1 for a partner, or -1 to keep both planes
// as they are. In multiplayer slot 1 belongs to the other player and is not replaced.
void special_aircraft(int how)
{
    int slot = -1;
    if (is_reentry(how)) {
        C_to_C(set.spaceship_path, pln[0].path);
        slot = 0;
    }
    if (!multiplayer()) {
        const char *from = nullptr;
        switch (how) {
        // The partner in formation is a second copy of the user's own aircraft.
        case CMD_START_FORMATION: from = pln[0].path; break;
        case CMD_START_AEROTOW: from = set.towplane_path; break;
        case CMD_START_TANKER_1: from = set.tanker_path; break;
        case CMD_START_TANKER_2: from = set.tanker2_path; break;
        case CMD_START_MOTHERSHIP: from = set.mothership_path; break;
        default: break;
        }
        if (from) {
            char path[500];
            C_to_C(from, path);
            C_to_C(path, pln[1].path);
            slot = 1;
        }
        if (!prg.is_corvelle) {
            if (how == CMD_START_AEROTOW)
                start_notice("You will now be towed aloft by another plane.",
                             "Your goal is to hold formation behind the towplane, not pulling to either side.",
                             "Drop the cable when you are ready to glide on your own.",
                             "You may try this with any glider, including ones you design in Hullwright.");
            if (how == CMD_START_TANKER_1 || how == CMD_START_TANKER_2)
                start_notice("You will now try to fly the refueling probe of your airplane to within a few feet of the "
                             "probe on the refueler craft and hold it there.",
                             "You will receive fuel as you do this.",
                             "None of the planes that come with Vantrel has a probe: give one a probe in Hullwright",
                             "(Standard > Speeds, limits, names, lights), or design a plane of your own with one there.");
            if (how == CMD_START_MOTHERSHIP)
                start_notice("You will now be dropped from the wing of another airplane. (The B-52 in cruise "
                             "configuration is the default).",
                             "If you are in a rocket plane of your own design, you can then proceed to fly at full "
                             "throttle to the edge of space.",
                             "This will burn the paint off the aircraft in only one flight.",
                             "Rocket planes sometimes blew up or crashed. Presumably your life insurance is up to date.");
        }
    }
    if (slot != -1) load_aircraft(slot);
}

void special_flags(int how)
{
    // Everything is cleared before the chosen start sets its own flags, so nothing such as a tow
    // line is left over from the last flight.
    set.towplane_on = set.mothership_on = set.catapult_hooked = set.catapult_firing = 0;
    set.aerotow_on = set.towline_on = set.winch_on = set.winch_reeling = set.carried_on_mothership = 0;
    if (how == CMD_START_AEROTOW) set.towplane_on = set.aerotow_on = 1;
    if (how == CMD_START_WINCH) set.winch_on = 1;
    if (how == CMD_START_MOTHERSHIP) set.mothership_on = set.carried_on_mothership = 1;
}

void special_second_aircraft(int how)
{
    if (multiplayer()) return;
    const flt_struct &f = flt[0];
    if (how == CMD_START_FORMATION) {
        const float heading = 360.0f * kv_rand_unit();
        // The partner starts at ground level above the user's x and z and is then raised according
        // to its engine. special_place later gives the user the same 1.7 times the partner's stall
        // speed.
        init_plane_slot(1, 0.0f, heading, 0.0f, f.x, env.local_y_cg, f.z, 1.7f * pln[1].est_Vs_msc);
        // Each test raises the partner in turn: they are not exclusive.
        const pln_struct &b = pln[1];
        // Only the first engine's type decides the height, even on an aircraft with mixed engines.
        const int t = b.engn_type[0];
        if (b.num_engines == 0) flt[1].y += 2000.0f + 2000.0f * kv_rand_unit();
        if (engn_type_is_recip(t) || t == ENGN_TYPE_TIP_ROCKETS) flt[1].y += 2000.0f + 2000.0f * kv_rand_unit();
        if (engn_type_is_turbo(t)) flt[1].y += 4000.0f + 4000.0f * kv_rand_unit();
        if (t >= ENGN_TYPE_ELECTRIC && t <= ENGN_TYPE_ROCKET) flt[1].y += 8000.0f + 4000.0f * kv_rand_unit();
    }
    // Depends on special_flags having run, which sets carried_on_mothership for this start.
    if (how == CMD_START_MOTHERSHIP && set.carried_on_mothership)
        init_plane_slot(1, 0.0f, set.mother_heading, 0.0f, f.x, set.mother_alt_ft * con.fttomtrs, f.z,
                        set.mother_speed_kts * con.ktstomsc);
    if (how == CMD_START_TANKER_1 || how == CMD_START_TANKER_2)
        init_plane_slot(1, 0.0f, set.tanker_heading, 0.0f, f.x, set.tanker_alt_ft * con.fttomtrs, f.z,
                        set.tanker_speed_kts * con.ktstomsc);
}

// Returns 1 for any strip or helipad start, even when no match was found, and 0 for other
// commands.
int special_strip(int how)
{
    if (how < CMD_START_GRASS_STRIP || how > CMD_START_HELIPAD) return 0;
    float best = 9.9e9f;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
        for (int k = 0; k < static_cast<int>(vec_apt[a].rwy.size()); ++k) {
            const vec_rwy_struct &r = vec_apt[a].rwy[k];
            if (r.numstr[0] == 'x') continue;
            const int s = r.surf_tex;
            // The strip commands and the runway textures must keep the same order, because the
            // command's offset from grass picks the texture. Helipads accept a whole range of
            // textures instead.
            const bool wanted =
                how == CMD_START_HELIPAD ? (s >= TEX_HELIPAD && s <= TEX_HELIPAD_DIRT) : s == TEX_RWY_GRASS + (how - CMD_START_GRASS_STRIP);
            if (!wanted) continue;
            // A distance in plain degrees, used only to rank the candidates against each other.
            const float d = pythag(r.lat - flt[0].lat, r.lon - flt[0].lon);
            if (d < best) {
                best = d;
                // Written as each nearer strip turns up, so without a match the earlier airport
                // and runway stay selected.
                msc.loc_apt_wrl = a;
                msc.lcl_rwy_ram = k;
            }
        }
    const int a = msc.loc_apt_wrl;
    // The earlier selection may be the one in use, so both indexes are checked before the runway
    // is read and the region moved to it.
    if (a >= 0 && a < static_cast<int>(vec_apt.size()) && msc.lcl_rwy_ram >= 0 &&
        msc.lcl_rwy_ram < static_cast<int>(vec_apt[a].rwy.size())) {
        const vec_rwy_struct &r = vec_apt[a].rwy[msc.lcl_rwy_ram];
        env.lat_sou = intround(r.lat - region_origin_lat_os[planet()]);
        env.lon_wes = intround(r.lon - region_origin_lon_os[planet()]);
        shift_scenery(1);
    }
    return 1;
}

// Returns 0 when the target could not be found and a notice was shown, otherwise 1. Starts that
// need no special placing fall through to the end.
int special_place(int how, final_aim *pad)
{
    set.catapult_hooked = set.catapult_firing = set.wire_caught = 0;
    if ((how >= CMD_APPROACH_CARRIER && how <= CMD_APPROACH_OIL_PLATFORM) || how == CMD_START_CATAPULT)
        return place_at_boat(how);
    if (how == CMD_START_WATER) return place_in_water();
    if (how == CMD_START_FORMATION) {
        behind_plane_1();
        flt[0].V_msc = 1.7f * pln[1].est_Vs_msc;
    }
    if (how == CMD_START_TANKER_1 || how == CMD_START_TANKER_2) {
        behind_plane_1();
        // The user matches the tanker's speed and gets 15 percent of the fuel, which leaves room
        // to take some on.
        flt[0].V_msc = flt[1].V_msc;
        fuel_share(0.15f);
    }
    if (how == CMD_START_MOTHERSHIP) {
        // Only attitude and fuel are set here; the mothership itself was placed by
        // special_second_aircraft.
        flt[0].the = flt[0].psi = flt[0].phi = 0.0f;
        fuel_share(1.0f);
    }
    if (how == CMD_APPROACH_FIRE) return place_at_fire();
    if (how == CMD_APPROACH_BUILDING) return place_at_building(pad);
    if (is_reentry(how)) place_reentry(how);
    return 1;
}

void special_towplane(int how)
{
    if (how != CMD_START_AEROTOW || multiplayer() || !set.towplane_on) return;
    const flt_struct &f = flt[0];
    const float s = std::sin(f.psi * deg), c = std::cos(f.psi * deg);
    // The towplane stands 55 m ahead on the same heading and at rest. Taking off the user's
    // resting height and adding the towplane's puts both on the same ground: with 1.0 and 1.5 m it
    // sits 0.5 m higher.
    init_plane_slot(1, pln[1].the_eqlbm, f.psi, 0.0f, f.x + 55.0f * s, f.y - pln[0].h_eqlbm + pln[1].h_eqlbm,
                    f.z - 55.0f * c, 0.0f);
    flt[1].flap_rat = 0.5f;
}
