// Special starts: refusals, partners, strips, ships, water, fires, buildings and re-entries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "aircraft_tree.H"
#include "io_temp_dir.H"
#include "runway_fixture.H"
#include "HL_GRAPH.H"
#include "HL_TYPES_SET.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace start_kinds_test {

namespace {

const float deg = static_cast<float>(M_PI / 180.0);
std::vector<int> loads;

class SpecialStarts : public ::testing::Test {
protected:
    io_temp_dir tmp;
    alert_recorder alerts;
    std::string partner;

    void SetUp() override
    {
        VEZEZU_set_constants();
        go_to_planet(0, 0);
        wnd.top_win = SIM_WIN_CREDITS;
        prg.is_corvelle = dvc.eq_cirrusII_app = 0;
        std::memset(&net, 0, sizeof net);
        std::memset(&set, 0, sizeof set);
        set.draw_oilrigs = set.show_ships = set.draw_forestfires = 1;
        for (int p = 0; p < PLANE_SLOTS; ++p) {
            std::memset(&pln[p], 0, sizeof pln[p]);
            std::memset(&flt[p], 0, sizeof flt[p]);
        }
        std::memset(&env, 0, sizeof env);
        env.lat_sou = 33;
        env.lon_wes = -119;
        shift_scenery(1);
        std::memset(regn_landuse, 0, sizeof regn_landuse);  // dry land: the tests lay their own water
        // The partner aircraft and the user's: bare aircraft files.
        C_to_C((tmp.dir().string() + "/").c_str(), app_path);
        // The stock panels a user aircraft without its own panel is drawn on.
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/").c_str(), bmp_path);
        partner = tmp.dir().string() + "/Partner.acf";
        ASSERT_TRUE(kvtest::write_bare_aircraft(partner));
        for (char *path : {set.towplane_path, set.tanker_path, set.tanker2_path, set.mothership_path, set.spaceship_path})
            C_to_C(partner.c_str(), path, 500);
        C_to_C(partner.c_str(), pln[0].path);
        pln[0].est_Vs_msc = 30.0f;
        pln[0].h_eqlbm = 1.5f;
        pln[0].m_max = 1000.0f;
        flt[0].Prad = 7.0f;  // a flight state that only the common reset clears
        vec_apt.clear();
        vec_MOD.clear();
        vec_INS.clear();
        fires_present = 0;
        loads.clear();
        fm_services.plugin_update_plane = [](int p, const char *, const char *) { loads.push_back(p); };
    }
    void TearDown() override
    {
        fm_services.plugin_update_plane = nullptr;
        prg.is_corvelle = 0;
        vec_apt.clear();
        vec_MOD.clear();
        vec_INS.clear();
        fires_present = 0;
        std::memset(regn_landuse, 0, sizeof regn_landuse);
    }
    int notices(const std::string &first) const
    {
        int n = 0;
        for (const auto &a : alerts.seen) n += a.lines[0] == first;
        return n;
    }
    bool reset_ran() const { return flt[0].Prad == 0.0f; }
    // Water around the block centred on mesh node (c, r).
    static void paint_water(int c, int r)
    {
        for (int i = c - 2; i <= c + 3; ++i)
            for (int j = r - 2; j <= r + 3; ++j) regn_landuse[i][j] = 14;
    }
    static void add_edwards(int runways)
    {
        vec_apt_struct a{};
        std::strcpy(a.id, "KEDW");
        a.h = 700.0f;
        for (int k = 0; k < runways; ++k) a.rwy.push_back(test_runway("22", 34.9f, -117.9f, 220.0f + k, 4000.0f, TEX_HELIPAD));
        vec_apt.push_back(a);
    }
};

TEST_F(SpecialStarts, TrainingApprovalRefusesSomeStartsBeforeAnythingChanges)
{
    dvc.eq_cirrusII_app = 1;
    const char *refusal = "This function is not available when using Vantrel for PCATD flight-training.";
    for (int how : {2804, 2805, 3001, 3002, 3003, 3004, 3005, 3201, 3202, 3205, 3207, 3208, 3209, 3210}) {
        SCOPED_TRACE(how);
        alerts.seen.clear();
        init_flt(how, 0);
        EXPECT_EQ(notices(refusal), 1);
        EXPECT_EQ(alerts.seen.size(), 1u);
        EXPECT_FALSE(reset_ran());
        EXPECT_EQ(set.aerotow_on + set.winch_on + set.mothership_on, 0);
    }
    for (int how : {2800, 2803, 3000, 3200, 3203, 3204}) {
        alerts.seen.clear();
        init_flt(how, 0);
        EXPECT_EQ(notices(refusal), 0) << how;
    }
    EXPECT_TRUE(loads.size() == 1u);  // only the formation start loaded its partner
}

TEST_F(SpecialStarts, ACarrierOrRigOutsideTheRegionEndsTheStartUnreset)
{
    env.boat_x[0] = env.boat_x[1] = env.boat_x[3] = env.boat_x[4] = 1.0e7f;
    for (int how : {2804, 3201, 3202, 3203, 3204}) {
        alerts.seen.clear();
        set.catapult_hooked = 1;
        init_flt(how, 0);
        EXPECT_EQ(notices("I can't find one in the area!"), 1) << how;
        EXPECT_FALSE(reset_ran());
        EXPECT_EQ(set.catapult_hooked, 0);  // cleared before the search
    }
}

// The sea's surface under a boat: the region's mesh, a little below the frame's plane.
float sea_under(float x, float z)
{
    float vx, vy, vz;
    int i = 0, j = 0;
    return terrain_height_at(x, z, &vx, &vy, &vz, &i, &j, 0, "test");
}

TEST_F(SpecialStarts, TheCatapultHoldsTheAircraftOnTheDeck)
{
    pln[0].gear_retract = 1;
    env.boat_x[0] = 100.0f;
    env.boat_z[0] = 200.0f;
    env.boat_psi[0] = 30.0f;
    init_flt(CMD_START_CATAPULT, 0);
    const float s = std::sin(30.0f * deg), c = std::cos(30.0f * deg);
    EXPECT_NEAR(flt[0].x, 100.0f - 12.5f * c + 60.0f * s, 1e-3);
    EXPECT_NEAR(flt[0].z, 200.0f - 60.0f * c - 12.5f * s, 1e-3);
    EXPECT_NEAR(flt[0].y, sea_under(100.0f, 200.0f) + 22.5f, 1e-3);
    EXPECT_NEAR(flt[0].psi, 32.0f, 1e-4);
    EXPECT_FLOAT_EQ(flt[0].V_msc, 15.0f);
    EXPECT_EQ(set.catapult_hooked, 1);
    EXPECT_EQ(set.gear_handle_status, 1);  // gear stays down for the launch
    EXPECT_FLOAT_EQ(flt[0].parkbrake, 1.0f);
    EXPECT_TRUE(reset_ran());
}

TEST_F(SpecialStarts, ShipAndRigApproaches)
{
    const struct {
        int how, boat;
        float boat_psi, psi, deck;
    } rows[] = {{3201, 0, 40.0f, 32.0f, 21.0f}, {3202, 1, 40.0f, 40.0f, 7.0f}, {3203, 3, 40.0f, 0.0f, 60.0f},
                {3204, 4, 40.0f, 0.0f, 97.0f}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        env.boat_x[r.boat] = -300.0f;
        env.boat_z[r.boat] = 500.0f;
        env.boat_psi[r.boat] = r.boat_psi;
        init_flt(r.how, 0);
        const float d = 90.0f * 30.0f;
        EXPECT_NEAR(flt[0].x, -300.0f - d * std::sin(r.psi * deg), 0.01f);
        EXPECT_NEAR(flt[0].z, 500.0f + d * std::cos(r.psi * deg), 0.01f);
        EXPECT_NEAR(flt[0].y, sea_under(-300.0f, 500.0f) + r.deck + d * std::sin(3.5f * deg), 0.01f);
        EXPECT_NEAR(flt[0].V_msc, 36.0f, 1e-4);
    }
    EXPECT_NE(std::string(dvc.verbal_string).find("Frigate"), std::string::npos);
    // An option the start needs comes back on with a notice.
    set.draw_oilrigs = 0;
    init_flt(CMD_APPROACH_OIL_RIG, 0);
    EXPECT_EQ(set.draw_oilrigs, 1);
    EXPECT_EQ(notices("You had the 'draw oil rigs and oil platforms' option turned OFF in the 'Settings' menu."), 1);
}

TEST_F(SpecialStarts, WaterSearchTakesTheLastWetBlockInsideTheBand)
{
    pln[0].gear_retract = 1;
    // Dry: the start ends with its notice and nothing reset.
    init_flt(CMD_START_WATER, 0);
    EXPECT_EQ(notices("I can't find any signifigant amount of water in this area!"), 1);
    EXPECT_FALSE(reset_ran());
    // Water only in the edge band, or one quad short of a block: still nothing.
    paint_water(100, 123);
    paint_water(273, 283);
    for (int i = 180; i <= 185; ++i) regn_landuse[i][125] = 14;  // a strip, not a block
    init_flt(CMD_START_WATER, 0);
    EXPECT_EQ(notices("I can't find any signifigant amount of water in this area!"), 2);
    // Two blocks: the last in scan order (columns outer) wins.
    paint_water(268, 118);
    paint_water(183, 278);
    init_flt(CMD_START_WATER, 0);
    EXPECT_NEAR(flt[0].x, regn_xyz[268][118][0], 1e-3);
    EXPECT_NEAR(flt[0].z, regn_xyz[268][118][2], 1e-3);
    EXPECT_EQ(set.gear_handle_status, 0);  // retractable gear up on the water
    EXPECT_TRUE(reset_ran());
}

TEST_F(SpecialStarts, PartnersAndTheirHeights)
{
    // The partner is a copy of the user's aircraft: no engines, engine type 0.
    env.local_y_cg = 0.0f;
    for (unsigned seed : {1u, 2u, 3u}) {
        kv_srand(seed);
        pln[1].name[0] = 0;
        init_flt(CMD_START_FORMATION, 0);
        EXPECT_GE(flt[1].y, 4000.0f);
        EXPECT_LE(flt[1].y, 8000.0f);
        // The user 0.2 nm behind, at its height and heading.
        const float b = static_cast<float>(static_cast<int>(flt[1].psi - 10.0f)) * deg;
        EXPECT_NEAR(flt[0].x, flt[1].x - 0.2f * con.nmtomtrs * std::sin(b), 0.05f);
        EXPECT_NEAR(flt[0].psi, flt[1].psi, 1e-3);
        EXPECT_NEAR(flt[0].V_msc, 1.7f * pln[1].est_Vs_msc, 1e-4);
    }
    // A tanker at its set height and speed; the user takes 15 per cent of the fuel.
    set.tanker_alt_ft = 20000.0f;
    set.tanker_speed_kts = 300.0f;
    pln[0].num_tanks = 2;
    pln[0].tank_rat[0] = 0.5f;
    pln[0].tank_rat[1] = 0.05f;
    pln[0].m_fuel_tot = 1000.0f;
    init_flt(CMD_START_TANKER_1, 0);
    EXPECT_NEAR(flt[1].y, 20000.0f * con.fttomtrs, 0.01f);
    EXPECT_NEAR(flt[0].V_msc, 300.0f * con.ktstomsc, 1e-3);
    EXPECT_NEAR(flt[0].m_fuel[0], 75.0f, 1e-3);
    EXPECT_NEAR(flt[0].m_fuel[1], 50.0f, 1e-3);
    // The drop: gear up, carried, full fuel.
    pln[0].gear_retract = 1;
    init_flt(CMD_START_MOTHERSHIP, 0);
    EXPECT_EQ(set.carried_on_mothership, 1);
    EXPECT_EQ(set.mothership_on, 1);
    EXPECT_EQ(set.gear_handle_status, 0);
    EXPECT_NEAR(flt[0].m_fuel[0], 500.0f, 1e-3);
}

TEST_F(SpecialStarts, MultiplayerLoadsNothingButSetsTheFlags)
{
    net.use_ip[0] = net.con_test[0] = 1;
    C_to_C("Peer.acf", pln[1].name);
    flt[1].x = 50.0f;
    flt[1].psi = 90.0f;
    flt[1].y = 3000.0f;
    const struct {
        int how;
        int *flag;
    } rows[] = {{3001, &set.aerotow_on}, {3001, &set.towplane_on}, {3005, &set.carried_on_mothership},
                {3002, &set.winch_on}};
    vec_apt_struct a{};
    a.rwy.push_back(test_runway("09", 34.0f, -117.5f, 90.0f, 2000.0f, TEX_HELIPAD));
    vec_apt.push_back(a);
    for (const auto &r : rows) {
        alerts.seen.clear();
        init_flt(r.how, 0);
        EXPECT_EQ(*r.flag, 1) << r.how;
        EXPECT_TRUE(alerts.seen.empty()) << r.how;  // no briefing
    }
    init_flt(CMD_START_FORMATION, 0);  // formation against the other player's plane
    EXPECT_NEAR(flt[0].y, 3000.0f, 1e-3);
    EXPECT_TRUE(loads.empty());
    EXPECT_STREQ(pln[1].name, "Peer.acf");
    EXPECT_FLOAT_EQ(flt[1].x, 50.0f);
    // Before the other player's plane arrives the partner starts are refused.
    for (int how : {3000, 3003, 3005}) {
        flt[0].Prad = 7.0f;
        pln[1].name[0] = 0;
        alerts.seen.clear();
        init_flt(how, 0);
        EXPECT_EQ(alerts.seen.size(), 1u) << how;
        EXPECT_FALSE(reset_ran());
    }
}

TEST_F(SpecialStarts, BriefingsAndTheCustomerBuild)
{
    vec_apt_struct a{};
    a.rwy.push_back(test_runway("09", 34.0f, -117.5f, 90.0f, 2000.0f, TEX_HELIPAD));
    vec_apt.push_back(a);
    init_flt(CMD_START_AEROTOW, 0);
    EXPECT_EQ(notices("You will now be towed aloft by another plane."), 1);
    // The tow plane waits 55 m ahead on the runway.
    EXPECT_NEAR(flt[1].x - flt[0].x, 55.0f, 0.5f);
    EXPECT_FLOAT_EQ(flt[1].flap_rat, 0.5f);
    prg.is_corvelle = 1;
    set.draw_forestfires = 0;
    alerts.seen.clear();
    init_flt(CMD_START_AEROTOW, 0);
    init_flt(CMD_APPROACH_FIRE, 0);
    EXPECT_EQ(notices("You will now be towed aloft by another plane."), 0);
    EXPECT_EQ(notices("You had the 'draw forest fires' option turned OFF in the 'Settings' menu."), 1);
    EXPECT_EQ(notices("I can't find any forest fires in the area!"), 1);
}

TEST_F(SpecialStarts, NearestStripOrHelipad)
{
    vec_apt_struct a{};
    a.rwy.push_back(test_runway("09", 34.0f, -117.5f, 90.0f, 2000.0f, 0));  // paved: never a strip
    vec_apt.push_back(a);
    a.rwy.clear();
    a.rwy.push_back(test_runway("xG", 34.0f, -117.6f, 0.0f, 300.0f, TEX_RWY_GRASS));  // a grass taxiway
    a.rwy.push_back(test_runway("18", 34.5f, -117.5f, 180.0f, 600.0f, TEX_RWY_GRASS));
    a.rwy.push_back(test_runway("H1", 34.0f, -118.5f, 0.0f, 30.0f, TEX_HELIPAD + 1));
    vec_apt.push_back(a);
    a.rwy.clear();
    a.rwy.push_back(test_runway("36", 33.5f, -117.5f, 0.0f, 600.0f, TEX_RWY_GRASS));  // as near: the first found stays
    vec_apt.push_back(a);
    flt[0].lat = 34.0f;
    flt[0].lon = -117.5f;
    const struct {
        int how, apt, rwy, lat_sou, lon_wes;
    } rows[] = {{2800, 1, 1, 34, -119}, {2803, 1, 2, 33, -120}, {2801, 0, 0, 33, -119}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        msc.loc_apt_wrl = 0;
        msc.lcl_rwy_ram = 0;
        flt[0].lat = 34.0f;
        flt[0].lon = -117.5f;
        init_flt(r.how, 0);
        EXPECT_EQ(msc.loc_apt_wrl, r.apt);
        EXPECT_EQ(msc.lcl_rwy_ram, r.rwy);
        EXPECT_EQ(env.lat_sou, r.lat_sou);
        EXPECT_EQ(env.lon_wes, r.lon_wes);
        EXPECT_FLOAT_EQ(flt[0].V_msc, 0.0f);  // a runway start
    }
}

TEST_F(SpecialStarts, FireRunsNeedAFireDryWarmWeather)
{
    const struct {
        int fires;
        float temp, rain;
        bool starts;
    } rows[] = {{1, 20.0f, 0.0f, true}, {0, 20.0f, 0.0f, false}, {1, -5.0f, 0.0f, false}, {1, 20.0f, 0.1f, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(&r - rows);
        flt[0].Prad = 7.0f;
        alerts.seen.clear();
        fires_present = r.fires;
        fire_site.xyz[0][0] = 1000.0f;
        fire_site.xyz[0][2] = -2000.0f;
        fire_site.xyz[0][1] = 100.0f;
        con.sl_T_cel = r.temp;
        atm.rain_set = r.rain;
        atm.set_wind_dir_true[0] = 60.0f;
        init_flt(CMD_APPROACH_FIRE, 0);
        EXPECT_EQ(reset_ran(), r.starts);
        EXPECT_EQ(notices("I can't find any forest fires in the area!"), r.starts ? 0 : 1);
        if (r.starts) {
            const float d = 120.0f * 30.0f;
            EXPECT_NEAR(flt[0].x, 1000.0f + d * std::sin(180.0f * deg), 0.05f);
            EXPECT_NEAR(flt[0].z, -2000.0f - d * std::cos(180.0f * deg), 0.05f);
            EXPECT_NEAR(flt[0].psi, 330.0f, 1e-3);
            for (float w : atm.set_wind_spd_kts) {
                EXPECT_GE(w, 15.0f);
                EXPECT_LE(w, 20.0f);
            }
            // No water aboard: warned, and the run goes on.
            EXPECT_EQ(alerts.seen.size(), 1u);
        }
    }
}

// The pads are the helipad decks the tile loader stands on buildings (the models of their key);
// the start is a mile south of the nearest, 0.05 nm above its deck.
TEST_F(SpecialStarts, BuildingHelipadsNearestFirst)
{
    init_flt(CMD_APPROACH_BUILDING, 0);
    EXPECT_EQ(notices("I can't find any buildings with helipads in the area!"), 1);
    // A block building, and a deck 150 m up: its roof is the hard quad the aircraft lands on.
    vec_MOD.resize(2);
    C_to_C("block2", vec_MOD[0].path);
    C_to_C(HELIPAD_KEY "1500", vec_MOD[1].path);
    for (vec_mod_struct &m : vec_MOD) {
        m.type = 1;  // built in, as the simulator keeps every built-in model
        m.vec_LOD.resize(1);
        std::vector<vec_cmd_struct> &c = m.vec_LOD[0].vec_CMD;
        c.push_back(vec_cmd_struct{5, {}});
        c.push_back(vec_cmd_struct{13, {}});
        for (int k = 0; k < 4; ++k) c.push_back(vec_cmd_struct{17, {k < 2 ? -5.0f : 5.0f, 150.0f, k % 3 ? 5.0f : -5.0f}});
        c.push_back(vec_cmd_struct{21, {}});
    }
    vec_INS.push_back(vec_ins_struct{7, {10.0f, 0.0f, 10.0f, 0.0f}, 0});  // a model that is not there
    vec_INS.push_back(vec_ins_struct{0, {20.0f, 0.0f, 20.0f, 0.0f}, 0});  // no pad on the block
    vec_INS.push_back(vec_ins_struct{1, {3000.0f, 40.0f, 0.0f, 0.0f}, 0});
    vec_INS.push_back(vec_ins_struct{1, {-3000.0f, 40.0f, 0.0f, 0.0f}, 0});  // as near: the first stays
    alerts.seen.clear();
    init_flt(CMD_APPROACH_BUILDING, 0);
    EXPECT_EQ(notices("I can't find any buildings with helipads in the area!"), 0);
    EXPECT_NEAR(flt[0].x, 3000.0f, 1e-3);
    EXPECT_NEAR(flt[0].z, con.nmtomtrs, 1e-2);
    EXPECT_NEAR(flt[0].y, 40.0f + 150.0f + 0.05f * con.nmtomtrs, 1e-2);
    EXPECT_FLOAT_EQ(flt[0].psi, 0.0f);
}

TEST_F(SpecialStarts, ReentriesGlideToEdwards)
{
    // Without Edwards, or with too few runway records there, refused before anything changes.
    for (int runways : {0, 6}) {
        vec_apt.clear();
        if (runways) add_edwards(runways);
        alerts.seen.clear();
        init_flt(CMD_REENTRY_FINAL_GLIDE, 0);
        EXPECT_EQ(alerts.seen.size(), 1u);
        EXPECT_FALSE(reset_ran());
        EXPECT_TRUE(loads.empty());
    }
    vec_apt.clear();
    add_edwards(7);
    prg.mag_var = -13.0f;
    const struct {
        int how;
        float miles, x_nm, psi, alt_ft, speed_fps;
        const char *briefing;
    } rows[] = {{3208, 591.0f, 30.0f, 86.0f, 167270.0f, 14000.0f,
                 "This will start you off 591 miles downrange at 167,000 feet, Mach 10!"},
                {3207, 5340.0f, -30.0f, 52.0f, 450000.0f, 25750.0f,
                 "This will start you off 5,340 miles downrange at 450,000 feet and 15,400 mph!"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        alerts.seen.clear();
        loads.clear();
        init_flt(r.how, 0);
        EXPECT_EQ(notices(r.briefing), 1);
        EXPECT_EQ(loads, std::vector<int>{0});
        EXPECT_EQ(msc.lcl_rwy_ram, 6);
        EXPECT_EQ(nav.gps_apt_index, 0);
        EXPECT_NEAR(nav.OBS_mag[1], 226.0f - 13.0f, 1e-3);
        EXPECT_EQ(env.lat_sou, 34);
        int lon = intround(-117.9f - r.miles / 48.0f - 1.5f);
        while (lon < -180) lon += 360;
        EXPECT_EQ(env.lon_wes, lon);
        EXPECT_NEAR(flt[0].x, r.x_nm * con.nmtomtrs, 1.0f);
        EXPECT_NEAR(flt[0].psi, r.psi, 1e-3);
        EXPECT_NEAR(flt[0].y, r.alt_ft * con.fttomtrs, 1.0f);
        EXPECT_NEAR(flt[0].V_msc, r.speed_fps * con.fttomtrs, 0.1f);
        EXPECT_FLOAT_EQ(flt[0].m_fixed, 1000.0f);
    }
    EXPECT_NEAR(flt[0].vy, -561.7f * con.fttomtrs, 1e-3);
}

}  // namespace

}  // namespace start_kinds_test
