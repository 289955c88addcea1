// The body windows: section fields and drags in the section views (the ring kept mirrored,
// within the radius, its ends closed), the copy arrows, the long views' drag limits, the body
// buttons, and bodies that are all zero or smaller than the last one shown; drawn, the shapes
// keep off their views' headers and the copy buttons stand apart.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw_test.H"
#include "gold_header.H"
#include "image_bytes.H"
#include "text_crossings.H"
#include "text_ground.H"
#include "window_fields.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_body_windows_test {

using hullwright_test::WindowFields;

namespace {

class BodyWindows : public WindowFields {
protected:
    // Body 44 as 12 round sections of radius `ring` (18 points), 10 ft apart, within a radius
    // of 10: its section views show 5.9 units a foot.
    void round_body(float ring = 5.0f, int part = 44, int sections = 12, int points = 18)
    {
        pln_struct &a = pln[0];
        a.body_r[part] = 10.0f;
        for (int s = 0; s < sections; ++s)
            for (int j = 0; j < points; ++j) {
                const int half = points / 2, q = j < half ? j : points - 1 - j;
                const float ang = 3.14159265f * q / (half - 1);
                a.body_X[part][s][j] = (j < half ? 1.0f : -1.0f) * ring * std::sin(ang);
                a.body_Y[part][s][j] = ring * std::cos(ang);
                a.body_Z[part][s][j] = 10.0f * s;
            }
        set.fuse_zoom = 1.0f;
        set.fuse_osx = set.fuse_osy = 0.0f;
    }
    static float x0(int s) { return 20.0f + 83.0f * s; }
    // Y0 the columns' base line; CY the section views' centre line, under their frames' header.
    static constexpr float Y0 = 237, CY = 226, K = 5.9f;
    static bool mirrored(int part, int s, int points)
    {
        const pln_struct &a = pln[0];
        for (int j = 0; j < points; ++j)
            if (a.body_X[part][s][points - 1 - j] != -a.body_X[part][s][j] ||
                a.body_Y[part][s][points - 1 - j] != a.body_Y[part][s][j] ||
                a.body_Z[part][s][points - 1 - j] != a.body_Z[part][s][j])
                return false;
        return true;
    }
    static bool all_finite(int part)
    {
        const pln_struct &a = pln[0];
        for (int s = 0; s < 20; ++s)
            for (int j = 0; j < 18; ++j)
                if (!std::isfinite(a.body_X[part][s][j]) || !std::isfinite(a.body_Y[part][s][j]) ||
                    !std::isfinite(a.body_Z[part][s][j]))
                    return false;
        return std::isfinite(a.body_r[part]);
    }
};

}  // namespace

TEST_F(BodyWindows, ATypedSectionStationMovesTheWholeRing)
{
    set.edit_type = 0;
    round_body();
    open(412);
    step(x0(3) + 7, Y0 + 98, 2);
    for (int j = 0; j < 18; ++j) EXPECT_EQ(pln[0].body_Z[44][3][j], 31.0f) << j;
    EXPECT_TRUE(mirrored(44, 3, 18));
    EXPECT_EQ(pln[0].body_Z[44][4][0], 40.0f);
}

TEST_F(BodyWindows, DragsInASectionViewKeepTheRing)
{
    const struct {
        const char *what;
        int s;
        float from_x, from_y, to_x, to_y;
        int point;
        float want_x, want_y;
        int other;  // a point whose height the drag also sets (-1 none)
        float other_y;
    } cases[] = {
        {"past the centre line", 5, 35, 0, 1, 0, 4, 0.0f, 2.0f / K, -1, 0},
        {"above the radius", 5, 35, 0, 35, 58, 4, (35.0f - 2.0f) / K, 10.0f, -1, 0},
        {"top below bottom: swapped", 5, 0, 35, 5, -50, 0, 0.0f, -5.0f, 8, -48.0f / K},
        {"first section: one point", 0, 35, 0, 30, 13, 3, 0.0f, 15.0f / K, 7, 15.0f / K},
        {"last section: one point", 11, 35, 0, 30, -13, 6, 0.0f, -11.0f / K, 0, -11.0f / K},
    };
    set.edit_type = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        round_body();
        open(412);
        const float x = x0(c.s);
        drag(x + c.from_x, CY + c.from_y, x + c.to_x, CY + c.to_y);
        const pln_struct &a = pln[0];
        EXPECT_NEAR(a.body_X[44][c.s][c.point], c.want_x, 1e-4f);
        EXPECT_NEAR(a.body_Y[44][c.s][c.point], c.want_y, 1e-4f);
        if (c.other >= 0) {
            EXPECT_NEAR(a.body_Y[44][c.s][c.other], c.other_y, 1e-4f);
        }
        EXPECT_TRUE(mirrored(44, c.s, 18));
        EXPECT_EQ(a.body_X[44][c.s][0], 0.0f);
        EXPECT_EQ(a.body_X[44][c.s][8], 0.0f);
        for (int j = 0; j < 9; ++j) {
            EXPECT_GE(a.body_X[44][c.s][j], 0.0f);
            EXPECT_LE(std::fabs(a.body_Y[44][c.s][j]), 10.0f);
        }
    }
}

TEST_F(BodyWindows, TheCopyArrowsCopyAShapeButNotItsStation)
{
    set.edit_type = 0;
    round_body();
    pln_struct &a = pln[0];
    for (int j = 0; j < 18; ++j) {
        a.body_X[44][2][j] *= 0.5f;
        a.body_Y[44][2][j] *= 0.5f;
    }
    open(412);
    std::vector<char> before(reinterpret_cast<const char *>(&a.body_X[44]),
                             reinterpret_cast<const char *>(&a.body_X[44]) + sizeof a.body_X[44]);
    // The first section's left arrow copies it onto itself.
    click(x0(0) + 15, Y0 - 82);
    EXPECT_EQ(std::memcmp(before.data(), &a.body_X[44], before.size()), 0);
    // Section 2's right arrow: section 3 takes its shape and keeps its station.
    click(x0(2) + 55, Y0 - 82);
    for (int j = 0; j < 18; ++j) {
        EXPECT_EQ(a.body_X[44][3][j], a.body_X[44][2][j]);
        EXPECT_EQ(a.body_Y[44][3][j], a.body_Y[44][2][j]);
        EXPECT_EQ(a.body_Z[44][3][j], 30.0f);
    }
    // Its left arrow: section 1.
    click(x0(2) + 15, Y0 - 82);
    EXPECT_EQ(a.body_Y[44][1][0], a.body_Y[44][2][0]);
}

TEST_F(BodyWindows, TheLongViewsHoldAPointWithinTheBodysLength)
{
    set.edit_type = 1;
    const float k = 984.0f / 110.0f;  // the 110 ft body fills the width
    const struct {
        float pan;
        float to_x;
        float want_z;
    } cases[] = {
        {-200, 1000, 110.0f},  // not beyond the tail
        {200, 25, 0.0f},       // nor ahead of the nose (nor of 0)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pan);
        round_body();
        set.fuse_osx = c.pan;
        open(412);
        // Section 6's point 13 (the side, one ring below the top of the side view) in the side view.
        const float x = 20 + c.pan + 60 * k, y = 346;
        drag(x, y, c.to_x, y);
        EXPECT_NEAR(pln[0].body_Z[44][6][13], c.want_z, 1e-3f);
        EXPECT_EQ(pln[0].body_Z[44][6][4], pln[0].body_Z[44][6][13]);
        EXPECT_EQ(pln[0].body_X[44][6][4], -pln[0].body_X[44][6][13]);
    }
}

TEST_F(BodyWindows, TheBodyButtonsCopyTheirBody)
{
    set.edit_type = 0;
    set.miscW_tab = 2;  // body 47
    pln_struct &a = pln[0];
    a.body_r[45] = 3.0f;
    a.body_Y[45][4][2] = 2.5f;
    a.part_eq[45] = 1;
    a.part_eq[47] = 0;
    open(413);
    click(360, 549);  // copy body 45
    EXPECT_EQ(a.body_r[47], 3.0f);
    EXPECT_EQ(a.body_Y[47][4][2], 2.5f);
    EXPECT_EQ(a.part_eq[47], 1);
    // The gear body has no existence box.
    const int exists = a.part_eq[61];
    open(415);
    tick(48, 519);
    EXPECT_EQ(a.part_eq[61], exists);
}

TEST_F(BodyWindows, AnAllZeroBodyStaysFiniteInEveryMode)
{
    pln_struct &a = pln[0];
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        std::memset(a.body_X[44], 0, sizeof a.body_X[44]);
        std::memset(a.body_Y[44], 0, sizeof a.body_Y[44]);
        std::memset(a.body_Z[44], 0, sizeof a.body_Z[44]);
        a.body_r[44] = 0.0f;
        set.edit_type = mode;
        set.fuse_zoom = 1.0f;
        set.fuse_osx = set.fuse_osy = 0.0f;
        open(412);
        frames(3);
        // Each mode's view of the point, and a drag out of it.
        if (mode == 0) drag(x0(5), Y0, x0(5) + 30, Y0 + 30);
        if (mode == 1) drag(20, 346, 60, 380);
        if (mode == 2) drag(20, 346, 60, 380);
        EXPECT_TRUE(all_finite(44));
        if (mode == 2) {
            EXPECT_GT(std::fabs(a.body_Y[44][0][0]) + std::fabs(a.body_X[44][0][0]), 0.0f);
        }
    }
}

TEST_F(BodyWindows, FromAnEighteenPointBodyToTheTenPointGearBody)
{
    pln_struct &a = pln[0];
    round_body();
    set.edit_type = 0;
    open(412);
    // Last points chosen on the fuselage: point 8 in each section, and the long views' last point.
    for (int s = 0; s < 12; ++s) drag(x0(s) + 1, Y0 - 34, x0(s) + 1, Y0 - 34);
    set.edit_type = 1;
    frame();
    click(20 + 984, 346);  // the tail section, 11, in the side view

    round_body(2.0f, 61, 8, 10);
    a.body_r[61] = 4.0f;
    const pln_struct before = a;
    set.edit_type = 0;
    open(415);
    // The Y field of each section edits the chosen point, now the bottom point 4 of 10.
    step(x0(0) + 7, Y0 - 175, 3);
    EXPECT_NEAR(a.body_Y[61][0][4], before.body_Y[61][0][4] + 0.1f, 1e-5f);
    EXPECT_EQ(a.body_Y[61][0][5], a.body_Y[61][0][4]);
    // The long views' button flattens the chosen section, now one of its 8.
    set.edit_type = 1;
    frames(2);
    click(680, wnd.win_dy - 92);
    drag(500, 346, 600, 360);
    set.edit_type = 2;
    frames(2);
    drag(100, 346, 120, 300);
    // Nothing beyond its 8 sections of 10 points was read into the ring or written.
    for (int s = 0; s < 20; ++s)
        for (int j = 0; j < 18; ++j) {
            if (s < 8 && j < 10) continue;
            EXPECT_EQ(a.body_X[61][s][j], before.body_X[61][s][j]) << s << " " << j;
            EXPECT_EQ(a.body_Y[61][s][j], before.body_Y[61][s][j]) << s << " " << j;
        }
    EXPECT_TRUE(all_finite(61));
    for (int s = 0; s < 8; ++s) EXPECT_TRUE(mirrored(61, s, 10)) << s;
}

TEST_F(BodyWindows, TheWeaponEditorsBodyPageEditsTheWeaponsShape)
{
    pln_struct &a = pln[0];
    set.wbldW_tab = 3;
    set.edit_type = 0;
    round_body(1.0f, WPN_EDIT_SLOT, 12, 18);
    a.body_r[WPN_EDIT_SLOT] = 2.0f;
    set.wpn_mod = set.acf_mod = 0;
    open(608);
    step(127, 469, 1);  // its radius, one foot more
    EXPECT_FLOAT_EQ(a.body_r[WPN_EDIT_SLOT], 3.0f);
    EXPECT_EQ(set.wpn_mod, 1);
    EXPECT_EQ(set.acf_mod, 0);
    // A weapon's body has no existence box and no position.
    const float z = a.Zarm[WPN_EDIT_SLOT];
    step(692, 519, 2);
    EXPECT_EQ(a.Zarm[WPN_EDIT_SLOT], z);
    // Its other pages leave the shape alone.
    set.wbldW_tab = 0;
    frame();
    step(127, 469, 1);
    EXPECT_FLOAT_EQ(a.body_r[WPN_EDIT_SLOT], 3.0f);
}

TEST_F(BodyWindows, ReferencePicturesAreChosenShownAndHiddenInTheLongViews)
{
    const auto top = image_bytes::bmp(300, 60, [](int, int) { return 0x808080u; });
    kvtest::write_file(dir.path() / "Top/top.bmp", std::string(top.begin(), top.end()));
    kvtest::write_file(dir.path() / "Side/side.bmp", std::string(top.begin(), top.end()));
    kvtest::write_file(dir.path() / "Damaged/cut.bmp", std::string(top.begin(), top.begin() + 70));
    set.edit_type = 1;
    set.has_t_pln_fuse_top = set.has_t_pln_fuse_lft = 0;
    open(412);
    // From above into texture 1000, from the side into 1001, their sizes kept.
    with_chooser(pick_in(installed("Top/")), [] { click(120, 18); });
    EXPECT_EQ(set.has_t_pln_fuse_top, 1);
    EXPECT_EQ(set.dx_use[500], 300.0f);
    with_chooser(pick_in(installed("Side/")), [] { click(520, 18); });
    EXPECT_EQ(set.has_t_pln_fuse_lft, 1);
    EXPECT_EQ(set.dy_use[501], 60.0f);
    frame();
    // Hidden one at a time.
    click(308, 18);
    EXPECT_EQ(set.has_t_pln_fuse_top, 0);
    EXPECT_EQ(set.has_t_pln_fuse_lft, 1);
    click(714, 18);
    EXPECT_EQ(set.has_t_pln_fuse_lft, 0);
    // A picture that cannot be read leaves its flag 0; a cancelled chooser changes nothing.
    with_chooser(pick_in(installed("Damaged/")), [] { click(120, 18); });
    EXPECT_EQ(set.has_t_pln_fuse_top, 0);
    with_chooser(cancel(), [] { click(520, 18); });
    EXPECT_EQ(set.has_t_pln_fuse_lft, 0);
}

namespace {

class BodyPictures : public BodyWindows {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        BodyWindows::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
};

}  // namespace

// A body as wide and tall as its radius reaches the edges of every view; none of its lines or
// points lies on a view frame's gold header (the section views drew their top points in it,
// the long and end views their top rows over it and the title).
TEST_F(BodyPictures, TheShapesStayUnderTheirViewsHeaders)
{
    const struct {
        int mode, colour;
    } modes[] = {{0, 46}, {1, 48}, {2, 48}};
    for (const auto &m : modes) {
        SCOPED_TRACE(m.mode);
        set.edit_type = m.mode;
        round_body(10.0f);
        open(412);
        frame();
        const auto shot = draw_test::screen_rgb();
        std::vector<bool> ink = kvtest::ink_of(shot, {m.colour}, [] { frame(); });
        // The headers' titles share the lines' colour.
        for (const kvtest::drawn_glyph &e : kvtest::glyphs_of_frame([] { frame(); }))
            for (int y = std::max(0, static_cast<int>(e.y1)); y < std::min(768, static_cast<int>(e.y2) + 1); ++y)
                for (int x = std::max(0, static_cast<int>(e.x1)); x < std::min(1024, static_cast<int>(e.x2) + 1); ++x)
                    ink[1024 * y + x] = false;
        // A line's pixel with header gold on its row at both sides, within a few pixels.
        int in_header = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 4; x < 1020; ++x) {
                const int p = 1024 * y + x;
                if (!ink[p]) continue;
                bool left = false, right = false;
                for (int d = 1; d <= 4; ++d) {
                    left = left || (!ink[p - d] && kvtest::header_gold(shot, p - d));
                    right = right || (!ink[p + d] && kvtest::header_gold(shot, p + d));
                }
                in_header += left && right;
            }
        EXPECT_EQ(in_header, 0);
    }
}

// The buttons that copy another body stand apart: between two of a column the area's ground
// shows, as beside them (at 20 apart each button's lower edge lay under the next).
TEST_F(BodyPictures, TheCopyButtonsStandApart)
{
    set.edit_type = 0;
    open(413);
    frame();
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    const auto shot = draw_test::screen_rgb();
    struct label {
        float cx, cy;
    };
    std::vector<label> labels;
    for (std::size_t i = 0; i < g.size(); ++i)
        if (g[i].c == 'C' && (i == 0 || g[i - 1].run != g[i].run) &&
            kvtest::run_text(g, g[i].run).rfind("Copy body ", 0) == 0) {
            float x2 = g[i].x2;
            for (std::size_t k = i; k < g.size() && g[k].run == g[i].run; ++k) x2 = g[k].x2;
            labels.push_back({(g[i].x1 + x2) * 0.5f, (g[i].y1 + g[i].y2) * 0.5f});
        }
    ASSERT_EQ(labels.size(), 8u);
    const auto rgb = [&](float x, float y) {
        const int p = 3 * (1024 * static_cast<int>(y) + static_cast<int>(x));
        return std::to_string(shot[p]) + "," + std::to_string(shot[p + 1]) + "," + std::to_string(shot[p + 2]);
    };
    int pairs = 0;
    for (const label &a : labels)
        for (const label &b : labels) {
            // b the next button below a in its column.
            if (std::fabs(a.cx - b.cx) > 2.0f || b.cy >= a.cy) continue;
            bool next = true;
            for (const label &c : labels)
                next = next && !(std::fabs(c.cx - a.cx) <= 2.0f && c.cy < a.cy && c.cy > b.cy);
            if (!next) continue;
            ++pairs;
            const float mid = (a.cy + b.cy) * 0.5f;
            EXPECT_EQ(rgb(a.cx, mid), rgb(a.cx - 60.0f, mid)) << "between buttons at " << a.cy << " and " << b.cy;
        }
    EXPECT_GT(pairs, 0);
}

}  // namespace hullwright_body_windows_test
