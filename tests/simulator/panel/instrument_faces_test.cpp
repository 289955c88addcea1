// The round faces the build draws under the panel's moving parts. A dial whose scale the panel
// draws, or whose compass card it turns, must leave that ring of its face plain, or two scales
// (two cards) show; the turn instruments mark level and standard rate where their pointer lies;
// the tick cells of the drawn atlas keep an engine dial's generated ticks apart; the attitude
// indicators' fixed bezel and glass mask cover their edges; an annunciator lit and unlit shows
// the same caption in the same place; the small dials print their scale by their needle's law;
// the radio stack's key lamps, the gear lights, the approach indexer, the map's and display pages'
// keys and the EFIS marks light over the lamps or glass their faces draw unlit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES_INS.H"
#include "PANEL.H"
#include "ASI_DIALS.H"
#include "HL_TYPES.H"
#include "SMALL_DIALS.H"
#include "VVI_DIALS.H"
#include "face_bitmap.H"
#include "panel_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_instrument_faces_test {

namespace {

using face_bitmap::brightness;
using face_bitmap::picture;
using face_bitmap::read_bmp;

const float pi = 3.14159265f;

picture face_of(int code)
{
    std::string p = ins_path_of(code);  // "cockpit:<folder>:<name>.bmp"
    for (char &ch : p)
        if (ch == ':') ch = '/';
    return read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/" + p);
}

// The face's own colour: its darkest pixel inside the bezel.
int face_level(const picture &p)
{
    const float cx = p.w / 2.0f, cy = p.h / 2.0f, r = std::min(p.w, p.h) / 2.0f * 0.85f;
    int level = 255;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) < r * 0.95f) level = std::min(level, brightness(p.at(x, y)));
    return level;
}

// Pixels of the ring between `inner` and `outer` of the face's radius that stand out from the
// face: brighter than it or coloured (a tick, a numeral, a coloured arc). `skip` leaves a point
// out (x, y about the centre, y up).
template <class Skip>
int marks_in_ring(const picture &p, float inner, float outer, Skip skip)
{
    const float cx = p.w / 2.0f, cy = p.h / 2.0f, r = std::min(p.w, p.h) / 2.0f * 0.85f;
    const int face = face_level(p);
    int marks = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy) / r;
            if (d < inner || d > outer || skip(dx, dy)) continue;
            const std::uint8_t *c = p.at(x, y);
            const int spread = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
            if (brightness(c) > face + 40 || spread > 60) ++marks;
        }
    return marks;
}
int marks_in_ring(const picture &p, float inner, float outer)
{
    return marks_in_ring(p, inner, outer, [](float, float) { return false; });
}

// Ink at the ring's angle `clockwise` (degrees from straight up).
bool mark_at(const picture &p, float clockwise)
{
    const float a = (90 - clockwise) * pi / 180, r = std::min(p.w, p.h) / 2.0f * 0.85f;
    const int face = face_level(p);
    for (float d : {0.85f, 0.9f, 0.95f}) {
        const std::uint8_t *c = p.at(int(p.w / 2.0f + r * d * std::cos(a)), int(p.h / 2.0f + r * d * std::sin(a)));
        if (brightness(c) > face + 80) return true;
    }
    return false;
}

// The ring a scale takes, outside the caption and hub.
constexpr float ring_in = 0.62f, ring_out = 0.98f;

TEST(InstrumentFaces, DialsWhoseScaleThePanelDrawsCarryNoneOfTheirOwn)
{
    int dials = 0;
    for (int code = 0; code < INS_CODES; ++code) {
        if (!ins_panel_draws_scale(code)) continue;
        SCOPED_TRACE(ins_path_of(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        EXPECT_EQ(marks_in_ring(p, ring_in, ring_out), 0);
        ++dials;
    }
    // The adaptive airspeed, Mach and vertical speed dials and the round engine dials.
    EXPECT_GT(dials, 10);
}

TEST(InstrumentFaces, DialsThatPrintTheirOwnScaleStillDo)
{
    // The preset airspeed dial, the altimeter, a fixed vertical speed dial and a clock: the panel
    // turns only needles over them.
    for (int code : {74, 94, 122, 340}) {
        SCOPED_TRACE(ins_path_of(code));
        ASSERT_FALSE(ins_panel_draws_scale(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        EXPECT_GT(marks_in_ring(p, ring_in, ring_out), 100);
    }
}

TEST(InstrumentFaces, DialsThePanelTurnsACardOverShowOnlyTheLubberLine)
{
    int dials = 0;
    for (int code = 0; code < INS_CODES; ++code) {
        if (!ins_panel_turns_card(code)) continue;
        SCOPED_TRACE(ins_path_of(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        const auto lubber = [](float dx, float dy) { return dy > 0 && std::fabs(dx) < 4; };
        EXPECT_EQ(marks_in_ring(p, 0.1f, ring_out, lubber), 0);
        EXPECT_GT(marks_in_ring(p, ring_in, 1.02f), 0) << "no lubber line";
        ++dials;
    }
    // The heading indicator, the HSIs, the course cards and the ADF and RMI dials.
    EXPECT_EQ(dials, 13 + 2 + 24);
}

TEST(InstrumentFaces, TurnInstrumentsMarkLevelAndStandardRateWithoutNumerals)
{
    // A standard-rate turn turns the pointer 3 x 0.6333 x 8.696 degrees.
    const float rate = 16.52f;
    const struct {
        int code;
        std::vector<float> marks;  // clockwise from straight up
    } cases[] = {
        {101, {90, 270, 90 + rate, 270 - rate}},  // the wings bar, level across the dial
        {102, {0, rate, -rate}},                  // the needle, upright
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(ins_path_of(tc.code));
        const picture p = face_of(tc.code);
        ASSERT_GT(p.w, 0) << "no face";
        for (float m : tc.marks) EXPECT_TRUE(mark_at(p, m)) << "no mark at " << m;
        // Nowhere else on the ring: the 0-10 scale is gone.
        for (float a = 0; a < 360; a += 7.5f) {
            bool near_mark = false;
            for (float m : tc.marks) near_mark = near_mark || std::fabs(std::remainder(a - m, 360.0f)) < 8;
            if (!near_mark) {
                EXPECT_FALSE(mark_at(p, a)) << "a mark at " << a;
            }
        }
    }
}

TEST(InstrumentFaces, AVerticalSpeedFacesScaleIsWhereItsNeedlePoints)
{
    // The needle turns from nine o'clock by the dial's own law; the face printed one scale of
    // 0-4 over each half for every dial, so the trainer's 2,000 ft/min dial read 340 ft/min as
    // 600 and the airliners' read a 1,800 ft/min descent as 3,300.
    for (const int code : {122, 123, 124, 125, 126, 127, 128, 129, 421}) {
        SCOPED_TRACE(ins_path_of(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        const vvi_dial *d = vvi_dial_of(code);
        ASSERT_NE(d, nullptr);
        for (const float fpm : {0.0f, 1000.0f, -1000.0f, 2000.0f, -2000.0f, d->full_fpm, -d->full_fpm}) {
            const float at = vvi_dial_angle(code, fpm) - 90;  // clockwise from straight up
            EXPECT_TRUE(mark_at(p, at)) << "no tick at " << fpm << " ft/min (" << at << " degrees)";
        }
        // Past the needle's stops, about three o'clock, the scale is blank.
        const float from = d->full_deg - 90 + 3, to = 270 - d->full_deg - 3;
        const auto outside_stops = [&](float dx, float dy) {
            const float a = std::atan2(dx, dy) * 180 / pi;  // clockwise from straight up
            return a < from || a > to;
        };
        EXPECT_EQ(marks_in_ring(p, 0.8f, ring_out, outside_stops), 0) << "ink beyond the stops";
    }
}

TEST(InstrumentFaces, APresetAirspeedFacesScaleIsWhereItsNeedlePoints)
{
    // The needle turns by the dial's own law from straight up; the face printed 0-10 over a
    // 270-degree arc for every dial, which no needle followed.
    for (const int code : {74, 75, 76, 77, 78, 79}) {
        SCOPED_TRACE(ins_path_of(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        const preset_law *l = preset_of(code);
        ASSERT_NE(l, nullptr);
        for (float kt = 60; kt <= l->s[2]; kt += 50)
            EXPECT_TRUE(mark_at(p, preset_angle(*l, kt))) << "no tick at " << kt << " kt";
        // Beyond the top speed, up to where the scale began, the ring is blank.
        const float from = preset_angle(*l, l->s[2]) + 3, to = 357 + l->a0;
        const auto inside = [&](float dx, float dy) {
            float a = std::atan2(dx, dy) * 180 / pi;  // clockwise from straight up
            if (a < 0) a += 360;
            return a < from || a > to;
        };
        if (from < to) {
            EXPECT_EQ(marks_in_ring(p, 0.8f, ring_out, inside), 0) << "ink beyond the top speed";
        }
    }
}

TEST(InstrumentFaces, ASmallDialsScaleAndNumeralsAreWhereItsNeedlePoints)
{
    // The g-meter, radio altimeter, variometers, suction, fuel, angle-of-attack and flap dials
    // printed ticks 27 degrees apart and no numbers, which no needle followed; each prints its
    // scale by the law the panel turns its needle with.
    int dials = 0;
    for (const small_dial &d : small_dials) {
        if (d.pivot_x != 0) continue;  // the twin fuel dial's needles pivot off the centre
        SCOPED_TRACE(ins_path_of(d.type));
        const picture p = face_of(d.type);
        ASSERT_GT(p.w, 0) << "no face";
        ASSERT_FALSE(ins_panel_draws_scale(d.type));
        int majors = 0;
        for (const dial_piece &piece : d.law) {
            if (!(piece.major > 0)) continue;
            for (float v = piece.v0; v <= piece.v1 + 1e-3f; v += piece.major, ++majors)
                EXPECT_TRUE(mark_at(p, small_dial_angle(d, v))) << "no tick at " << v;
        }
        EXPECT_GT(majors, 1);
        // Numerals (or names) inside the ticks, where the old faces printed none.
        EXPECT_GT(marks_in_ring(p, 0.35f, 0.8f), 40) << "no numerals";
        ++dials;
    }
    EXPECT_GE(dials, 8);
}

TEST(InstrumentFaces, TheCabinAltimeterPrintsTheAltimetersScale)
{
    // Its needles turn as the altimeter's: a tick at every thousand feet, ten to the turn.
    const picture p = face_of(420);
    ASSERT_GT(p.w, 0) << "no face";
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(mark_at(p, 36.0f * float(k))) << "no tick at " << k;
}

// The see-through key colour.
bool see_through(const std::uint8_t *c) { return c[0] == 255 && c[1] == 0 && c[2] == 255; }

// The radio stack's key lamps: each lit cell the panel draws lies over the face's key of the same
// size, its lit texels over the lamp the face draws unlit there (green, or warm white on the audio
// panels), so lighting a lamp changes its colours and nothing else.
TEST_F(PanelTest, RadioKeyLampsLightOverTheFacesUnlitLamps)
{
    const picture atlas = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
    ASSERT_EQ(atlas.w, 512);
    power(true);
    static const int audio_values[8] = {10, 11, 0, 1, 2, 3, 5, -1};
    static const int gps_types[4] = {1, 3, 2, 11};
    const struct {
        int type, settings;
        void (*set)(int);
    } heads[] = {
        {211, 8, [](int k) { nav.audio_out = audio_values[k] < 0 ? 99 : audio_values[k], nav.marker_out = audio_values[k] < 0; }},
        {212, 8, [](int k) { nav.audio_out = audio_values[k] < 0 ? 99 : audio_values[k], nav.marker_out = audio_values[k] < 0; }},
        {231, 6, [](int k) { radio_head_select = k; }},
        {474, 6, [](int k) { radio_head_select = k; }},
        {232, 4, [](int k) { nav.gps_type = gps_types[k]; }},
        {233, 4, [](int k) { nav.gps_type = gps_types[k]; }},
        {235, 2, [](int k) { nav.DME_mode = k + 1; }},
        {237, 2, [](int k) { nav.DME_01 = k; }},
        {454, 3, [](int k) { nav.DME_mode = k, nav.DME_01 = k % 2; }},
    };
    for (const auto &h : heads) {
        SCOPED_TRACE(ins_path_of(h.type));
        const picture face = face_of(h.type);
        ASSERT_GT(face.w, 0);
        const bool warm = h.type == 211 || h.type == 212, dme = (h.type >= 235 && h.type <= 238) || h.type == 454;
        std::vector<sprite_cell> cells;  // the key lamps' cells (a DME head's other cells mark its read-outs)
        sprite_cell c{};
        for (int k = 0; k < (dme ? 1 : 16); ++k)
            if (panel_sprite_cell(h.type, k, &c)) cells.push_back(c);
        for (int setting = 0; setting < h.settings; ++setting) {
            for (int &t : pln[0].ins_type) t = INS_EMPTY;
            slot(0, h.type, 500, 400, 1, 256, 64);
            h.set(setting);
            frame();
            int lamps = 0;
            for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) {
                if (q.texture != near_tex()) continue;
                const sprite_cell *cell = nullptr;
                for (const sprite_cell &k : cells)
                    if (std::fabs(q.v[2] * 512 - (k.cx - k.hw)) < 0.01f && std::fabs(q.v[3] * 512 - (k.cy - k.hh)) < 0.01f)
                        cell = &k;
                if (!cell) continue;
                ++lamps;
                // The drawn cell covers a key of the face as large, texel for pixel.
                EXPECT_NEAR(q.v[8] - q.v[0], 2 * cell->hw, 0.01f);
                int lit = 0, over_lamp = 0;
                for (int y = int(cell->cy - cell->hh); y < int(cell->cy + cell->hh); ++y)
                    for (int x = int(cell->cx - cell->hw); x < int(cell->cx + cell->hw); ++x) {
                        // The lamp's lit texels (an indicator's dark rim is the face's too).
                        if (see_through(atlas.at(x, y)) || brightness(atlas.at(x, y)) < 60) continue;
                        ++lit;
                        const float px = q.v[0] + (x + 0.5f - (cell->cx - cell->hw)), py = q.v[1] + (y + 0.5f - (cell->cy - cell->hh));
                        const std::uint8_t *u = face.at(int(face.w / 2.0f + px), int(face.h / 2.0f + py));
                        // Its colour's cast, which the lamp's soft edge keeps where it meets the key.
                        over_lamp += warm ? u[0] > u[2] + 4 && u[1] > u[2] + 2 : u[1] > u[0] + 6 && u[1] > u[2] + 4;
                    }
                EXPECT_GT(lit, 6) << "setting " << setting << ": an empty lamp";
                EXPECT_GT(over_lamp, lit * 8 / 10) << "setting " << setting << ": the lamp lights off the face's lamp";
            }
            EXPECT_GE(lamps, 1) << "setting " << setting << " lights no lamp";
        }
    }
}

// The other lamps and marks the panel lights from the atlas: for each setting the cell drawn is the
// one its state names, lit in its own colour (a gear leg red in transit and green down, the
// indexer's chevrons and ring, the EFIS boxes' source in its read-out's colour, the map's and the
// display pages' key lamps green), and every lit texel lies over the face's unlit lamp or dark
// glass, not over its housing or a caption.
TEST_F(PanelTest, LampsAndMarksLightOverTheirFacesUnlitPlaces)
{
    const picture atlas = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
    ASSERT_EQ(atlas.w, 512);
    enum tint { RED, GREEN, AMBER, BLUE, WHITE };
    const auto tinted = [](const std::uint8_t *u, tint t) {
        switch (t) {
        case RED: return u[0] > 200 && u[1] < 110 && u[2] < 110;
        case GREEN: return u[1] > 200 && u[0] < 130 && u[2] < 150;
        case AMBER: return u[0] > 200 && u[1] > 150 && u[2] < 100;
        case BLUE: return u[2] > 200 && u[0] < 150 && u[1] < 150;
        case WHITE: return u[0] > 200 && u[1] > 200 && u[2] > 200;
        }
        return false;
    };
    const auto gear = [](float handle, float deploy) {
        set.gear_handle_status = int(handle);
        for (int p = 67; p <= 72; ++p) pln[0].gear_deploy[p] = deploy;
    };
    const auto angle = [](float a) {
        pln[0].Vso_kts = 60, flt[0].V_ind_kts = 80, pln[0].stall_warn_aoa = 15;  // on speed at 9 degrees
        flt[0].V_msc = 40, flt[0].alpha = a;
    };
    const auto layer = [](int k) {
        int *layers[6] = {&EFIS_shows_weather, &EFIS_shows_tcas, &EFIS_shows_airports,
                          &EFIS_shows_waypoints, &EFIS_shows_VORs, &EFIS_shows_NDBs};
        for (int j = 0; j < 6; ++j) *layers[j] = j == k;
    };
    const struct {
        const char *what;
        int type, state;
        tint colour;
        std::function<void()> set;
    } cases[] = {
        {"gear leg down and locked", 22, 1, GREEN, [&] { gear(1, 1); }},
        {"gear leg in transit, handle down", 23, 0, RED, [&] { gear(1, 0.5f); }},
        {"gear leg still out, handle up", 22, 0, RED, [&] { gear(0, 0.5f); }},
        {"indexer: angle high", 437, 0, GREEN, [&] { angle(12); }},
        {"indexer: on speed", 437, 1, AMBER, [&] { angle(9); }},
        {"indexer: angle low", 437, 2, RED, [&] { angle(5); }},
        {"EFIS 1 DME box on the ADF", 176, 0, BLUE, [] { nav.EFIS_1_sel = 1; }},
        {"EFIS 2 DME box on the VOR", 177, 1, GREEN, [] { nav.EFIS_2_sel = 2; }},
        {"EFIS gear up", 184, 0, WHITE, [&] { gear(0, 0); }},
        {"EFIS gear down", 184, 1, GREEN, [&] { gear(1, 1); }},
        {"map's airport layer", 192, 0, GREEN, [&] { layer(2); }},
        {"map's NDB layer", 192, 0, GREEN, [&] { layer(5); }},
        {"display's engine page", 206, 0, GREEN, [] { set.ECAM_mode = 0; }},
        {"display's failure page", 210, 0, GREEN, [] { set.ECAM_mode = 4; }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const picture face = face_of(k.type);
        ASSERT_GT(face.w, 0);
        sprite_cell cell{};
        ASSERT_TRUE(panel_sprite_cell(k.type, k.state, &cell));
        power(true);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, k.type, 500, 400, 1, float(face.w), float(face.h));
        k.set();
        frame();
        int drawn = 0;
        for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) {
            if (q.texture != near_tex() || std::fabs(q.v[2] * 512 - (cell.cx - cell.hw)) > 0.01f ||
                std::fabs(q.v[3] * 512 - (cell.cy - cell.hh)) > 0.01f)
                continue;
            ++drawn;
            EXPECT_NEAR(q.v[8] - q.v[0], 2 * cell.hw, 0.01f);
            int lit = 0, coloured = 0, over_dark = 0;
            for (int y = int(cell.cy - cell.hh); y < int(cell.cy + cell.hh); ++y)
                for (int x = int(cell.cx - cell.hw); x < int(cell.cx + cell.hw); ++x) {
                    const std::uint8_t *a = atlas.at(x, y);
                    if (see_through(a) || brightness(a) < 60) continue;
                    ++lit;
                    coloured += tinted(a, k.colour);
                    const float px = q.v[0] + (x + 0.5f - (cell.cx - cell.hw)), py = q.v[1] + (y + 0.5f - (cell.cy - cell.hh));
                    const std::uint8_t *u = face.at(int(face.w / 2.0f + px), int(face.h / 2.0f + py));
                    over_dark += !see_through(u) && brightness(u) < 80;
                }
            EXPECT_GT(lit, 8) << "an empty cell";
            EXPECT_GT(coloured, lit / 2) << "not lit in its colour";
            EXPECT_GT(over_dark, lit * 9 / 10) << "lit off the face's unlit lamp or glass";
        }
        EXPECT_EQ(drawn, 1) << "state " << k.state << " not drawn once";
    }
}

TEST(InstrumentFaces, TheSmallEngineDialsPrintTheWindowTheirNeedleSwingsIn)
{
    // Without a scale of the aircraft's own the panel swings these needles 30 degrees either side
    // of upright from a pivot 40 units below the centre, seen through a 66 x 30 window; the faces
    // printed a round 0-10 scale over 270 degrees, so a full-hot EGT read 6 of 10 on the jets'
    // and the trainer's dials.
    for (const int code : {324, 325, 326, 327, 328, 412}) {
        SCOPED_TRACE(ins_path_of(code));
        const picture p = face_of(code);
        ASSERT_GT(p.w, 0) << "no face";
        const int face = face_level(p);
        const float k = p.w / 128.0f;
        for (const float deg : {-30.0f, 0.0f, 30.0f}) {
            const float x = p.w / 2.0f + 47 * k * std::sin(deg * pi / 180);
            const float y = p.h / 2.0f - 40 * k + 47 * k * std::cos(deg * pi / 180);
            EXPECT_GT(brightness(p.at(int(x), int(y))), face + 80) << "no tick at " << deg << " degrees";
        }
        EXPECT_EQ(marks_in_ring(p, 0.8f, ring_out), 0) << "a scale round the rim";
    }
}

// Where the recorded tick quads, textured from the drawn atlas, put ink along the circle of
// radius `r` about the dial's centre: the number of separate runs of ink from -135 to 135
// degrees, and the share of the circle inked.
struct ink_runs {
    int runs = 0;
    float share = 0;
};
ink_runs ticks_along(const picture &atlas, float r)
{
    ink_runs out;
    bool was = false;
    int inked = 0, points = 0;
    for (float deg = -135; deg <= 135; deg += 0.02f, ++points) {
        const float x = r * std::sin(deg * pi / 180), y = r * std::cos(deg * pi / 180);
        bool ink = false;
        for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) {
            // Corners 0 (inner, s1), 1 (outer, s1), 3 (inner, s2): the tick's two axes.
            const float ax = q.v[4] - q.v[0], ay = q.v[5] - q.v[1], bx = q.v[12] - q.v[0], by = q.v[13] - q.v[1];
            const float px = x - q.v[0], py = y - q.v[1];
            const float along = (px * ax + py * ay) / (ax * ax + ay * ay), across = (px * bx + py * by) / (bx * bx + by * by);
            if (along < 0 || along >= 1 || across < 0 || across >= 1) continue;
            const float s = q.v[2] + across * (q.v[14] - q.v[2]), t = q.v[3] + along * (q.v[7] - q.v[3]);
            const std::uint8_t *c = atlas.at(int(s * 512), int(t * 512));
            ink = ink || !(c[0] == 255 && c[1] == 0 && c[2] == 255);
        }
        if (ink && !was) ++out.runs;
        inked += ink;
        was = ink;
    }
    out.share = float(inked) / float(points);
    return out;
}

TEST_F(PanelTest, AnEngineDialsGeneratedTicksStayApart)
{
    const picture atlas = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
    ASSERT_EQ(atlas.w, 512);
    // An rpm dial to 3,000 over 270 degrees: a minor tick every 100 rpm, 2.4 units apart at
    // the ticks' inner end, a major one every 500.
    gauge_scale g{};
    g.lo_val = 0, g.hi_val = 3000, g.lo_pos = -135, g.hi_pos = 135, g.custom = -1, g.full_dial = 1;
    ins_size_now = 1;
    panel_recorder::calls.clear();
    draw_gauge_scale(g, 0, 0, 0);
    int ticks = 0, majors = 0;
    for (const auto &q : panel_recorder::of(panel_recorder::QUAD)) {
        ++ticks;
        majors += q.v[2] * 512 < 335;
    }
    ASSERT_EQ(ticks, 31);
    ASSERT_EQ(majors, 7);
    // Near the ticks' inner end only the major ticks show, each on its own.
    const ink_runs inner = ticks_along(atlas, 16.5f);
    EXPECT_EQ(inner.runs, majors);
    EXPECT_LT(inner.share, 0.35f);
    // At their outer end every tick shows, none run into the next.
    EXPECT_EQ(ticks_along(atlas, 24).runs, ticks);
}

// The atlas texel under the point (x, y) of an unturned quad, about the quad's slot origin.
const std::uint8_t *texel_under(const picture &atlas, const panel_recorder::call &q, float x, float y)
{
    const float s = q.v[2] + (x - q.v[0]) / (q.v[8] - q.v[0]) * (q.v[10] - q.v[2]);
    const float t = q.v[3] + (y - q.v[1]) / (q.v[9] - q.v[1]) * (q.v[11] - q.v[3]);
    return atlas.at(std::clamp(int(s * 512), 0, 511), std::clamp(int(t * 512), 0, 511));
}

// Drawn last from the point-sampled atlas over the whole instrument: the card instruments' dark
// bezel ring, clear inside where the bank marks show, with the knob where its click area is; the
// glass horizons' black corners, clear in the middle and at the bank marks.
TEST_F(PanelTest, TheAttitudeIndicatorsFixedBezelAndGlassMaskCoverTheirEdges)
{
    const picture atlas = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
    ASSERT_EQ(atlas.w, 512);
    power(true);
    struct point {
        float x, y;  // about the instrument's centre
        bool covered;
    };
    const float d = 61.5f / std::sqrt(2.0f);
    const struct {
        int type;
        std::vector<point> points;
    } kinds[] = {
        {90, {{0, 0, false}, {0, 57, false}, {-40, 40, false}, {-d, d, true}, {d, d, true}, {-d, -d, true}}},
        {460, {{0, 0, false}, {0, 57, false}, {-d, d, true}, {d, -d, true}}},
        {93, {{0, 0, false}, {0, 57, false}, {-63, -63, true}, {63, 63, true}, {-63, 63, true}, {40, -40, false}}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.type);
        for (int &t : pln[0].ins_type) t = INS_EMPTY;
        slot(0, k.type, 500, 400, 1, 128, 128);
        nav.phi[0] = nav.phi[1] = 25, nav.the[0] = nav.the[1] = 5;
        frame();
        const panel_recorder::call *over = nullptr;
        for (const auto &c : panel_recorder::calls)
            if (c.what == panel_recorder::QUAD && c.texture == near_tex() && std::fabs(c.v[10] - c.v[2]) * 512 > 127) over = &c;
        ASSERT_NE(over, nullptr) << "no cover drawn";
        for (const point &p : k.points) {
            const std::uint8_t *c = texel_under(atlas, *over, p.x, p.y);
            if (p.covered) {
                EXPECT_FALSE(see_through(c)) << "at " << p.x << ", " << p.y;
                EXPECT_LT(brightness(c), 130) << "at " << p.x << ", " << p.y;
            } else {
                EXPECT_TRUE(see_through(c)) << "at " << p.x << ", " << p.y;
            }
        }
        // The card instruments' knob lies under the click area that sets the symbol's height,
        // 50 units right of and below the slot's centre.
        if (k.type != 93) {
            EXPECT_FALSE(see_through(texel_under(atlas, *over, 550 - over->win_x, 350 - over->win_y)));
        }
    }
}

// Every annunciator the panel lights by a sprite of its own: the picture's lens unlit (dark) and
// the lit cell (bright, red for fire, the master caution and the autopilot's disconnect, green
// for the autopilot's modes, amber else), the same size, each with its caption's ink at the same
// texels, so lighting a lamp changes its colours and nothing else.
TEST(AnnunciatorLamps, LitAndUnlitShowOneCaptionInTheirOwnColours)
{
    const picture atlas = read_bmp(std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/panel_test_nearest.bmp");
    ASSERT_EQ(atlas.w, 512);
    std::vector<int> types;
    for (int t = 355; t <= 367; ++t) types.push_back(t);
    for (int t : {376, 386, 272, 273, 275, 276, 277, 278, 279, 280, 281, 402, 444, 339}) types.push_back(t);
    for (int t : types) {
        SCOPED_TRACE(ins_path_of(t));
        const picture face = face_of(t);
        ASSERT_GT(face.w, 0);
        sprite_cell cell{};
        const int state = (t >= 355 && t <= 386) || t == 339 ? 0 : 1;
        ASSERT_TRUE(panel_sprite_cell(t, state, &cell));
        const std::string path = ins_path_of(t);
        const bool red = path.find("fire") != std::string::npos || path.find("caution") != std::string::npos ||
                         path.find("discon") != std::string::npos || path.find("stall") != std::string::npos;
        const bool green = path.find("ott_ann_") != std::string::npos;
        // The caption's ink: past the middle between the lens (beside the caption's start) and
        // the darkest texel lit, the brightest unlit.
        const int cx = int(cell.cx), cy = int(cell.cy), fx = face.w / 2, fy = face.h / 2, hw = int(cell.hw), hh = int(cell.hh);
        int darkest = 255, brightest = 0;
        for (int y = -hh + 2; y < hh - 2; ++y)
            for (int x = -hw + 2; x < hw - 2; ++x) {
                darkest = std::min(darkest, brightness(atlas.at(cx + x, cy + y)));
                brightest = std::max(brightest, brightness(face.at(fx + x, fy + y)));
            }
        const int lit_cut = (brightness(atlas.at(cx - hw + 1, cy)) + darkest) / 2;
        const int dark_cut = (brightness(face.at(fx - hw + 1, fy)) + brightest) / 2;
        int lit_lens = 0, dark_lens = 0, lit_ink = 0, dark_ink = 0, both = 0, points = 0;
        for (int y = -hh + 2; y < hh - 2; ++y)
            for (int x = -hw + 2; x < hw - 2; ++x) {
                const std::uint8_t *lit = atlas.at(cx + x, cy + y), *dark = face.at(fx + x, fy + y);
                ++points;
                const bool lens = red ? lit[0] > 200 && lit[1] < 110 : green ? lit[1] > 200 && lit[0] < 120
                                                                             : lit[0] > 200 && lit[1] > 150 && lit[2] < 100;
                lit_lens += lens;
                dark_lens += brightness(dark) < 70;
                const bool ink_lit = brightness(lit) < lit_cut, ink_dark = brightness(dark) > dark_cut;
                lit_ink += ink_lit, dark_ink += ink_dark, both += ink_lit && ink_dark;
            }
        EXPECT_GT(lit_lens, points / 2);
        EXPECT_GT(dark_lens, points / 2);
        EXPECT_GT(lit_ink, 10) << "the lit lamp shows its caption";
        EXPECT_GT(both, std::max(lit_ink, dark_ink) * 8 / 10) << "the caption moves when the lamp lights";
    }
}

}  // namespace

}  // namespace panel_instrument_faces_test
