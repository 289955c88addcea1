// The aircraft the installation ships: each reads back as the simulator reads it (checks
// fatal) and passes the editor's own checks without a word, its record holds the type's
// published figures, and drawn, each looks like its type (pictures left beside the build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ACF_BUILD.H"
#include "ACF_CHECK.H"
#include "HL_CLOCK.H"
#include "HL_DEFLECT.H"
#include "HL_DRPLANE.H"
#include "HL_PARTS.H"
#include "IO_ACF.H"
#include "IO_AFL.H"
#include "draw_test.H"
#include "io_temp_dir.H"
#include "screen_shot.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_acf_shipped_test {

namespace fs = std::filesystem;

namespace {

// A jet's kind sets how its thrust falls with speed and height: the wide-bodies' turbofans are
// high-bypass, the bomber's turbojets low (no) bypass.
enum engine_kind { NONE, PISTON, TURBOSHAFT, LOW_BYPASS_JET, HIGH_BYPASS_JET };

// The published figures of each type: span (the rotor's diameter for the helicopter), wing
// area, maximum mass (the orbiter's landing mass), engines and their kind.
struct shipped {
    const char *path;
    float span_m, area_m2, max_kg;
    int engines;
    engine_kind kind;
    float carried_m2;  // drag area the body carries outside its parts: bare legs, cooling air, rotor hub
};
const shipped fleet[] = {
    {"Aircraft:Heavy Metal:B747-400 United:United-Air.acf", 64.4f, 525.0f, 396900.0f, 4, HIGH_BYPASS_JET, 0.0f},
    {"Aircraft:Heavy Metal:KC-10:KC-10.acf", 50.4f, 367.7f, 267600.0f, 3, HIGH_BYPASS_JET, 0.0f},
    {"Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", 56.4f, 371.6f, 221400.0f, 8, LOW_BYPASS_JET, 0.0f},
    {"Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", 11.0f, 13.1f, 1633.0f, 1, PISTON, 0.4f * 0.05f},
    {"Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf", 23.8f, 249.9f, 104000.0f, 0, NONE, 0.0f},
    {"Aircraft:General Aviation:Trainer:Trainer.acf", 11.0f, 16.2f, 1157.0f, 1, PISTON, 1.1f * 0.05f * 2.25f + 0.4f * 0.08f},
    {"Aircraft:Helicopters:Helicopter:Helicopter.acf", 10.2f, 0.0f, 1451.0f, 1, TURBOSHAFT,
     1.1f * 0.076f * 3.2f + 0.8f * 0.17f + 1.1f * 0.1f * 0.55f},
    {"Aircraft:Gliders:Glider:Glider.acf", 17.0f, 17.95f, 600.0f, 0, NONE, 0.0f},
};

const float m_per_ft = 0.3048f, kg_per_lb = 0.45359237f;

std::string install() { return std::string(KESTOVAR_INSTALL_DIR) + "/"; }

// Reads a shipped aircraft into slot p as the simulator does, its checks fatal.
void read_as_simulator(int p, const shipped &s)
{
    std::memset(&pln[p], 0, sizeof pln[p]);
    C_to_C((install() + s.path).c_str(), pln[p].path);
    const char *name = std::strrchr(s.path, ':') + 1;
    C_to_C(name, pln[p].name);
    app_id = APP_VANTREL;
    ASSERT_EQ(IO_acf(0, p, 1), 1) << s.path;
}

void use_installation()
{
    C_to_C(install().c_str(), app_path);
    C_to_C((install() + "Airfoils:").c_str(), afl_path);
    C_to_C((install() + "Aircraft:").c_str(), acf_path);
    VEZEZU_set_constants();
}

engine_kind kind_of(int p)
{
    if (pln[p].num_engines == 0) return NONE;
    if (en_is_jet(p, 0)) return pln[p].engn_type[0] == ENGN_TYPE_JET_HIGH_BYPASS ? HIGH_BYPASS_JET : LOW_BYPASS_JET;
    if (en_is_recip(p, 0)) return PISTON;
    if (en_is_turbo(p, 0)) return TURBOSHAFT;
    return NONE;
}

}  // namespace

TEST(ShippedAircraft, ReadCleanlyPassEveryCheckAndHoldTheirTypesFigures)
{
    use_installation();
    alert_recorder alerts;
    for (const shipped &s : fleet) {
        SCOPED_TRACE(s.path);
        read_as_simulator(0, s);
        EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];

        // The editor opens it without a notice either (its own panel checks included).
        app_id = APP_HULLWRIGHT;
        ACF_check(0, 1);
        EXPECT_TRUE(alerts.seen.empty()) << alerts.seen[0].lines[0];
        app_id = APP_VANTREL;

        const pln_struct &a = pln[0];
        float span = 0, area = 0;
        for (int part = PART_WING0; part < PART_HSTAB_L; ++part) {
            if (!have_this_part(0, part, 6)) continue;
            const float sw = a.sweep1[part] * acf_degtorad, di = a.dihed1[part] * acf_degtorad;
            span = std::fmax(span, 2 * std::fabs(a.Xarm[part] + a.lat_sign[part] * a.semilen_SEG[part] * std::cos(sw) *
                                                                    std::cos(di)));
            for (int e = 0; e < acf_elements(a, part); ++e) area += a.s[part][e] * std::cos(di);
        }
        if (s.area_m2 == 0) span = 2 * a.semilen_SEG[0];  // the rotor
        EXPECT_NEAR(span * m_per_ft, s.span_m, 0.01f * s.span_m);
        EXPECT_NEAR(area * m_per_ft * m_per_ft, s.area_m2, 0.01f * s.area_m2);
        EXPECT_NEAR(a.m_max * kg_per_lb, s.max_kg, 0.01f * s.max_kg);
        EXPECT_EQ(a.num_engines, s.engines);
        EXPECT_EQ(kind_of(0), s.kind);
        // Level flight's 1 g lies inside both load limits (a negative Gneg put it past the
        // negative one, so the over-g warning broke the airframe of a level flight).
        EXPECT_GT(a.Gpos, 1.0f);
        EXPECT_GE(a.Gneg, 1.0f);

        // It stands level on its gear, the centre of gravity between its wheels.
        float fore = 9e9f, aft = -9e9f;
        for (int leg = PART_GEAR0; leg < ACF_PARTS; ++leg)
            if (have_this_part(0, leg, 6)) fore = std::fmin(fore, ret_gear_znodef(0, leg)), aft = std::fmax(aft, ret_gear_znodef(0, leg));
        EXPECT_LT(fore, a.cgZ);
        EXPECT_GT(aft, a.cgZ);
        EXPECT_NEAR(a.the_eqlbm, 0.0f, 3.0f);
        EXPECT_EQ(a.is_taildragger, 0);

        // Only the wheels touch: resting on them, every body (fuselage, pods, the tanker's boom)
        // is clear of the ground (the boom hung through the runway and held the tanker there).
        const float th = a.the_eqlbm * acf_degtorad;
        float lowest = 9e9f;
        int lowest_part = -1;
        for (int c = PART_FUSELAGE; c < PART_SMALL_BODY0; ++c) {
            if (!have_this_part(0, c, 0)) continue;
            for (int o = 0; o < 12; ++o)
                for (int k = 0; k < 18; ++k) {
                    const float dy = a.Yarm[c] + a.body_Y[c][o][k] - a.cgY, dz = a.Zarm[c] + a.body_Z[c][o][k] - a.cgZ;
                    const float h = a.h_eqlbm + dy * std::cos(th) - dz * std::sin(th);
                    if (h < lowest) lowest = h, lowest_part = c;
                }
        }
        EXPECT_GT(lowest, 0.5f) << "part " << lowest_part;  // feet
    }
}

// A fuselage's drag coefficient (on its frontal area), less what the body carries (bare
// legs, cooling air, a rotor's hub and mast), is a streamlined body's where it ends in a point, and carries its
// base's drag where it ends blunt: the orbiter's engines and body flap. The dead air behind a base draws 0.1-0.2 of the base's own area, several times what a
// streamlined body of the orbiter's fineness draws on it (about 0.05).
TEST(ShippedAircraft, OnlyABluntFuselageCarriesBaseDrag)
{
    use_installation();
    alert_recorder alerts;
    for (const shipped &s : fleet) {
        SCOPED_TRACE(s.path);
        read_as_simulator(0, s);
        const pln_struct &a = pln[0];
        float widest = 0.0f, last = 0.0f;
        for (int o = 0; o < 12; ++o) {
            float w = 0.0f, lo = 9e9f, hi = -9e9f;
            for (int k = 0; k < 18; ++k) {
                w = std::fmax(w, std::fabs(a.body_X[PART_FUSELAGE][o][k]));
                lo = std::fmin(lo, a.body_Y[PART_FUSELAGE][o][k]), hi = std::fmax(hi, a.body_Y[PART_FUSELAGE][o][k]);
            }
            last = w * 0.5f * (hi - lo);
            widest = std::fmax(widest, last);
        }
        ASSERT_GT(widest, 0.0f);
        const float base = last / widest;
        // The sections are ellipses of these half-widths and half-heights, in feet.
        const float own = a.fuse_cd - s.carried_m2 / (3.14159265f * widest * m_per_ft * m_per_ft);
        if (base < 0.05f) {
            EXPECT_GT(own, 0.03f);
            EXPECT_LT(own, 0.09f);
        } else {
            EXPECT_GT(own / base, 0.1f) << "base " << base;
            EXPECT_LT(own / base, 0.3f) << "base " << base;
        }
    }
}

TEST(ShippedAircraft, EachHasItsSpecialFeatures)
{
    use_installation();
    alert_recorder alerts;
    auto load = [](const char *path) {
        for (const shipped &s : fleet)
            if (std::strcmp(s.path, path) == 0) read_as_simulator(0, s);
        return &pln[0];
    };
    const pln_struct *a = load(fleet[0].path);
    EXPECT_EQ(a->num_engines, 4);
    a = load(fleet[1].path);  // the tanker's boom and the point a receiver takes fuel at
    EXPECT_EQ(a->has_refuel, 1);
    EXPECT_EQ(a->part_eq[46], 1);
    EXPECT_GT(a->refuel_Z, a->cgZ);
    EXPECT_LT(a->refuel_Y, 0.0f);
    a = load(fleet[2].path);  // the mothership carries the user's aircraft under its right wing
    EXPECT_EQ(a->jett_is_acf, 1);
    EXPECT_GT(a->jett_X, 5.0f);
    EXPECT_LT(a->jett_Y, a->Yarm[9]);
    a = load(fleet[3].path);  // the tow plane's hook is at its tail
    EXPECT_GT(a->tow_hook_Z, 0.9f * a->body_Z[44][11][0]);
    a = load(fleet[4].path);  // the orbiter glides on reaction controls
    EXPECT_EQ(a->num_engines, 0);
    EXPECT_EQ(a->m_jettison, 0.0f);
    EXPECT_GT(a->puffX, 0.0f);
    EXPECT_GT(a->puffY, 0.0f);
    EXPECT_GT(a->puffZ, 0.0f);
    a = load(fleet[6].path);  // the helicopter: a main rotor, a tail rotor, skids
    EXPECT_EQ(a->num_thrustpoints, 2);
    EXPECT_EQ(a->prop_type[0], 3);
    EXPECT_EQ(a->is_skid_gear, 1);
    // Its blades fly the section as a blade in service has it, from its own airfoil folder, well
    // above the smooth wind-tunnel section's drag; its gearboxes and accessories take their share.
    for (int p : {0, 1}) {
        SCOPED_TRACE(p);
        EXPECT_STREQ(a->Rafl0[p], "NACA 0012 (rotor blade in service).afl");
        EXPECT_NEAR(ret_cd(0.0f, 0, p, 0, 0), 0.0087f, 0.0005f);
        EXPECT_GT(ret_cd(10.0f, 0, p, 0, 0), 0.016f);
    }
    EXPECT_NEAR(a->trans_loss, 0.04f, 1e-6f);
    a = load(fleet[7].path);  // the glider: no engine, hooks for the tow and the winch
    EXPECT_EQ(a->num_engines, 0);
    EXPECT_GT(a->win_hook_Z, a->tow_hook_Z);
    for (const shipped &s : fleet) {
        a = load(s.path);
        EXPECT_GT(a->h_eqlbm, 0.01f) << s.path;
        EXPECT_STRNE(a->tailnum, "") << s.path;
        // Every engine has its own dials: each engine gauge on the panel stands once an engine.
        std::map<int, int> dials;
        for (int i = 0; i < 200; ++i)
            if ((a->ins_type[i] >= 294 && a->ins_type[i] <= 321) || (a->ins_type[i] >= 324 && a->ins_type[i] <= 328))
                ++dials[a->ins_type[i]];
        for (const auto &d : dials) EXPECT_EQ(d.second, s.engines) << s.path << " gauge " << d.first;
        // Its plain paint beside it.
        std::string disk = install() + s.path;
        for (char &c : disk)
            if (c == ':') c = '/';
        EXPECT_TRUE(fs::exists(disk.substr(0, disk.size() - 4) + "_paint.bmp")) << s.path;
    }
    EXPECT_TRUE(alerts.seen.empty());
}

// Each flapped type carries its own kind of flap, and the lift, drag and moment of its full
// flap are the editor's for that kind and chord: the triple-slotted 747 gains most, then the
// double-slotted tanker, then the single-slotted flaps of the others.
// A riveted metal wing and tails, and every propeller's blades, fly their sections as in
// service, from the aircraft's own folder: as much over the smooth tunnel section as a rotor
// blade's in service. The composite tow plane keeps the smooth wing, not its propeller.
TEST(ShippedAircraft, RivetedSkinsAndPropellersFlyTheirSectionsInService)
{
    use_installation();
    read_as_simulator(0, fleet[3]);  // the Columbia: composite
    EXPECT_STREQ(pln[0].Rafl0[9], "NACA 2412 (popular).afl");
    EXPECT_STREQ(pln[0].Rafl0[0], "Clark-Y (propeller in service).afl");
    const float smooth[2] = {ret_cd(0.0f, 0, 9, 0, 0), ret_cd(10.0f, 0, 9, 0, 0)};
    read_as_simulator(0, fleet[5]);  // the trainer: all metal
    EXPECT_STREQ(pln[0].Rafl0[9], "NACA 2412 (riveted wing in service).afl");
    EXPECT_STREQ(pln[0].Rafl0[17], "NACA 0012 (rotor blade in service).afl");
    EXPECT_STREQ(pln[0].Rafl0[0], "Clark-Y (propeller in service).afl");
    EXPECT_NEAR(ret_cd(0.0f, 0, 9, 0, 0) - smooth[0], 0.0087f - 0.0056f, 0.0005f);
    EXPECT_GT(ret_cd(10.0f, 0, 9, 0, 0) - smooth[1], 0.0031f);
}

TEST(ShippedAircraft, EachFlapLiftsAsItsKind)
{
    use_installation();
    const struct {
        int fleet_index, kind;
    } flaps[] = {{0, 4}, {1, 3}, {2, 2}, {3, 2}, {5, 2}};
    float last = 9.9f;
    for (const auto &c : flaps) {
        const shipped &s = fleet[c.fleet_index];
        SCOPED_TRACE(s.path);
        read_as_simulator(0, s);
        pln_struct &a = pln[0];
        EXPECT_EQ(a.flap_type, c.kind);
        const float cl = a.flap_cl, cd = a.flap_cd, cm = a.flap_cm;
        acf_flap_increments(a);
        EXPECT_FLOAT_EQ(cl, a.flap_cl);
        EXPECT_FLOAT_EQ(cd, a.flap_cd);
        EXPECT_FLOAT_EQ(cm, a.flap_cm);
        if (c.fleet_index < 2) {
            EXPECT_LT(cl, last);
            last = cl;
        }
    }
    EXPECT_GT(last, 1.3f);  // even the tanker's double slots add more than 1.3 to a section's lift
}

// What the editor derives each frame (the resting height and pitch on the gear, the legs'
// compression, the blades) has come to rest in every shipped aircraft: a frame leaves the
// saved part of the record as it is, so a file saved after any number of frames is the same.
// Set down off that rest, each comes back to it and stays there to the last bit. The gear
// balance once swung the airliner across its rest frame by frame for ever.
TEST(ShippedAircraft, TheEditorsFramesBringWhatIsSavedToRestAndLeaveItThere)
{
    use_installation();
    alert_recorder alerts;
    const float prd = clk.prd;
    clk.prd = 0.05f;
    auto editor_frame = [] {
        flt[0].swdi_rat = 0.0f;
        update_def_angles(0);
        update_plane_specs(0);
    };
    // The first byte of the saved body a frame changes, or ACF_BODY_BYTES.
    static pln_struct before;
    auto frame_changes = [&] {
        before = pln[0];
        editor_frame();
        const auto *b = reinterpret_cast<const unsigned char *>(&before);
        const auto *a = reinterpret_cast<const unsigned char *>(&pln[0]);
        return std::mismatch(b, b + ACF_BODY_BYTES, a).first - b;
    };
    static pln_struct rest;
    const struct {
        float dthe, dh;  // degrees, feet
    } starts[] = {{0.5f, 0.0f}, {-0.3f, 0.2f}, {0.0f, -0.3f}};
    for (const shipped &s : fleet) {
        SCOPED_TRACE(s.path);
        read_as_simulator(0, s);
        app_id = APP_HULLWRIGHT;
        editor_frame();  // the deflections of its controls at rest, which the file need not hold
        for (int frame = 1; frame <= 4; ++frame)
            EXPECT_EQ(frame_changes(), ACF_BODY_BYTES) << "frame " << frame << " changed a saved byte";
        rest = pln[0];
        for (const auto &start : starts) {
            SCOPED_TRACE(testing::Message() << start.dthe << " deg, " << start.dh << " ft off");
            pln[0].the_eqlbm = rest.the_eqlbm + start.dthe;
            pln[0].h_eqlbm = rest.h_eqlbm + start.dh;
            int frames = 1;
            while (frames < 500 && frame_changes() != ACF_BODY_BYTES) ++frames;
            EXPECT_LT(frames, 500) << "never at rest";
            EXPECT_NEAR(pln[0].the_eqlbm, rest.the_eqlbm, 1e-3f);
            EXPECT_NEAR(pln[0].h_eqlbm, rest.h_eqlbm, 1e-3f);
            EXPECT_EQ(frame_changes(), ACF_BODY_BYTES);
            pln[0] = rest;
        }
        app_id = APP_VANTREL;
    }
    clk.prd = prd;
    EXPECT_TRUE(alerts.seen.empty());
}

// Each aircraft drawn in its paint as the editor previews it: one picture per aircraft and a
// contact sheet of all eight.
class ShippedAircraftPictures : public draw_test::DrawTest {};

TEST_F(ShippedAircraftPictures, EachLooksLikeItsType)
{
    NEED_GL();
    use_installation();
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
    app_id = APP_HULLWRIGHT;
    acf_draw_links = {};
    ren.zoom_act = 2.2f;
    const float light[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glFogi(GL_FOG_MODE, GL_LINEAR);

    auto draw = [](const shipped &s, float x1, float y1, float x2, float y2) {
        read_as_simulator(0, s);
        app_id = APP_HULLWRIGHT;
        std::memset(&flt[0], 0, sizeof flt[0]);
        update_def_angles(0);  // the wings' current sweep and dihedral, as the editor's frame has them
        load_plane_geo(1, 0, 0, 0);
        flt[0].psi = 215.0f, flt[0].the = -20.0f;
        plot_plane_2D(x1, y1, x2, y2);
    };
    auto sky = [] {
        glClearColor(0.55f, 0.70f, 0.88f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    for (const shipped &s : fleet) {
        sky();
        draw(s, 0, 0, 1024, 768);
        std::string name = std::strrchr(s.path, ':') + 1;
        name = "aircraft_" + name.substr(0, name.size() - 4) + ".png";
        for (char &c : name)
            if (c == ' ') c = '_';
        const auto shot = draw_test::shoot(name.c_str());
        int covered = 0;
        for (size_t i = 0; i < shot.size(); i += 3)
            covered += std::abs(shot[i] - 140) > 6 || std::abs(shot[i + 1] - 179) > 6 || std::abs(shot[i + 2] - 224) > 6;
        EXPECT_GT(covered, 1024 * 768 / 20) << s.path;
    }
    // The contact sheet: three across, three down.
    sky();
    for (int i = 0; i < 8; ++i) {
        const float w = 1024.0f / 3, h = 256.0f, x = (i % 3) * w, y = (2 - i / 3) * h;
        draw(fleet[i], x + 2, y + 2, x + w - 2, y + h - 2);
    }
    draw_test::shoot("aircraft_sheet.png");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

// The dark registration letters of a shipped paint's fuselage side whose rows start at `base`
// (rows count from the image bottom): a mask over the columns 0..772 and the letters' rows.
std::vector<bool> registration(const std::vector<unsigned char> &bmp, int base)
{
    std::vector<bool> dark(773 * 60);
    const size_t off = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | static_cast<size_t>(bmp[13]) << 24;
    for (int r = 0; r < 60; ++r)
        for (int x = 0; x <= 772; ++x) {
            const size_t i = off + (static_cast<size_t>(base + 145 + r) * 1024 + static_cast<size_t>(x)) * 3;
            dark[static_cast<size_t>(r) * 773 + static_cast<size_t>(x)] = bmp[i] + bmp[i + 1] + bmp[i + 2] < 120;
        }
    return dark;
}

}  // namespace

// The registration reads on both sides of the fuselage: the side whose paint runs from tail to
// nose (rows 774 up) carries the other side's letters mirrored whole, each letter as well as
// their order, so seen from outside it reads as the other.
TEST(ShippedAircraft, RegistrationOnTheRightSideIsTheLeftSideMirrored)
{
    for (const shipped &s : fleet) {
        SCOPED_TRACE(s.path);
        std::string disk = install() + s.path;
        for (char &c : disk)
            if (c == ':') c = '/';
        std::FILE *f = std::fopen((disk.substr(0, disk.size() - 4) + "_paint.bmp").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<unsigned char> bmp(54 + 1024 * 1024 * 3 + 64);
        bmp.resize(std::fread(bmp.data(), 1, bmp.size(), f));
        std::fclose(f);
        ASSERT_GE(bmp.size(), 54u + 1024u * 1024u * 3u);
        const std::vector<bool> left = registration(bmp, 522), right = registration(bmp, 774);
        // The columns the letters span on a side, and how many pixels they darken.
        auto span = [](const std::vector<bool> &side, int &lo, int &hi) {
            int n = 0;
            lo = 773, hi = -1;
            for (int r = 0; r < 60; ++r)
                for (int x = 0; x <= 772; ++x)
                    if (side[static_cast<size_t>(r) * 773 + static_cast<size_t>(x)]) lo = std::min(lo, x), hi = std::max(hi, x), ++n;
            return n;
        };
        int lo, hi, right_lo, right_hi;
        const int letters = span(left, lo, hi);
        ASSERT_GT(letters, 100) << "the registration on the left side";
        ASSERT_EQ(span(right, right_lo, right_hi), letters);
        ASSERT_EQ(right_hi - right_lo, hi - lo);
        int differ = 0;
        for (int r = 0; r < 60; ++r)
            for (int x = lo; x <= hi; ++x)
                differ += left[static_cast<size_t>(r) * 773 + static_cast<size_t>(x)] !=
                          right[static_cast<size_t>(r) * 773 + static_cast<size_t>(lo + right_hi - x)];
        EXPECT_EQ(differ, 0) << "of " << letters << " letter pixels";
    }
}

}  // namespace rurirez_acf_shipped_test
