// The round faces the build draws under the panel's moving parts. A dial whose scale the panel
// draws, or whose compass card it turns, must leave that ring of its face plain, or two scales
// (two cards) show; the turn instruments mark level and standard rate where their pointer lies;
// the tick cells of the drawn atlas keep an engine dial's generated ticks apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_TYPES_INS.H"
#include "PANEL.H"
#include "ASI_DIALS.H"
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

}  // namespace

}  // namespace panel_instrument_faces_test
