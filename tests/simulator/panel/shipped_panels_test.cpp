// Every aircraft the installation ships, its panel drawn as the aircraft lays it out (the slot
// sizes of the 1024 x 768 panels, the smallest any shipped panel uses): no two of the generated
// scales' numerals overlap (the four-engine gauges' "20 80" once ran over "40 60") nor touch a
// tick, and every
// sprite a slot's type draws from the atlas has a picture in its cell, and nothing of an instrument
// lies under the menu bar when it shows.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_MENUS.H"
#include "HL_TYPES_INS.H"
#include "Hl_MNW.H"
#include "IO_ACF.H"
#include "face_bitmap.H"
#include "panel_fixture.H"
#include "shipped_aircraft.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace panel_shipped_panels_test {

namespace {

// A numeral of a generated scale: its digits' run on the panel, in panel units.
struct numeral {
    float x, y;
    int digits;
    std::string text;
};

// The scales' numerals among the recorded glyphs: digits of the scale fonts, each run of them
// 5 units apart on one row of one slot one numeral.
std::vector<numeral> scale_numerals()
{
    std::vector<numeral> out;
    const panel_recorder::call *last = nullptr;
    for (const auto &c : panel_recorder::calls) {
        const bool digit = c.what == panel_recorder::GLYPH && c.character >= '0' && c.character <= '9' &&
                           (c.font == 't' || c.font == 'u');
        if (!digit) continue;
        const float x = c.win_x + c.v[0], y = c.win_y + c.v[1];
        if (last && !out.empty() && last->win_x == c.win_x && last->win_y == c.win_y && last->v[1] == c.v[1] &&
            c.v[0] - last->v[0] == 5.0f) {
            out.back().digits += 1;
            out.back().text += char(c.character);
        } else {
            out.push_back({x, y, 1, std::string(1, char(c.character))});
        }
        last = &c;
    }
    return out;
}

// A generated scale's tick: the corners of its quad on the panel, panel units. The ticks are
// the quads drawn from the atlas's two tick cells (s 330-341, t 98-108 texels).
struct tick {
    float x[4], y[4];
};
std::vector<tick> scale_ticks()
{
    std::vector<tick> out;
    for (const auto &c : panel_recorder::calls) {
        if (c.what != panel_recorder::QUAD) continue;
        bool from_cell = true;
        for (int k = 0; k < 4; ++k) {
            const float s = c.v[4 * k + 2] * 512.0f, t = c.v[4 * k + 3] * 512.0f;
            from_cell = from_cell && s > 329.5f && s < 341.5f && t > 97.5f && t < 108.5f;
        }
        if (!from_cell) continue;
        tick k{};
        for (int i = 0; i < 4; ++i) k.x[i] = c.win_x + c.v[4 * i], k.y[i] = c.win_y + c.v[4 * i + 1];
        out.push_back(k);
    }
    return out;
}

// Whether a convex quad and a box (x0..x1, y0..y1) share any area: no axis of the box's or the
// quad's edges separates them.
bool quad_meets_box(const tick &q, float x0, float y0, float x1, float y1)
{
    const float bx[4] = {x0, x1, x1, x0}, by[4] = {y0, y0, y1, y1};
    std::vector<std::pair<float, float>> axes = {{1, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) axes.push_back({q.y[(i + 1) % 4] - q.y[i], q.x[i] - q.x[(i + 1) % 4]});
    for (const auto &a : axes) {
        float qlo = 1e9f, qhi = -1e9f, blo = 1e9f, bhi = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const float pq = a.first * q.x[i] + a.second * q.y[i], pb = a.first * bx[i] + a.second * by[i];
            qlo = std::min(qlo, pq), qhi = std::max(qhi, pq), blo = std::min(blo, pb), bhi = std::max(bhi, pb);
        }
        if (qhi <= blo || bhi <= qlo) return false;
    }
    return true;
}

class ShippedPanels : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        VEZEZU_set_constants();  // the shipped panels drawn with the constants a running program has
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/").c_str(), app_path);
    }
    // The aircraft read into slot 0, its panel ready to draw.
    static bool load(const std::string &acf)
    {
        C_plus_C(app_path, acf.c_str(), pln[0].path);
        if (IO_acf(0, 0, 0) != 1) return false;
        power(true);
        return true;
    }
    // Each shipped aircraft read into slot 0 in turn, with each of its slots that holds an
    // instrument: f(slot, type).
    template <class F>
    static void each_shipped_slot(F &&f)
    {
        for (const std::string &acf : kvtest::shipped_aircraft_files()) {
            SCOPED_TRACE(acf);
            ASSERT_TRUE(load(acf));
            for (int i = 0; i < 200; ++i) {
                const int t = pln[0].ins_type[i];
                if (t >= 0 && t < INS_CODES) f(i, t);
            }
        }
    }
};

TEST_F(ShippedPanels, NoTwoScaleNumeralsOverlap)
{
    const std::vector<std::string> planes = kvtest::shipped_aircraft_files();
    ASSERT_GE(planes.size(), 3u) << "the installation ships its aircraft";
    int with_scales = 0;
    for (const std::string &acf : planes) {
        SCOPED_TRACE(acf);
        ASSERT_TRUE(load(acf));
        frame();
        const std::vector<numeral> n = scale_numerals();
        with_scales += !n.empty();
        for (size_t i = 0; i < n.size(); ++i)
            for (size_t j = i + 1; j < n.size(); ++j) {
                // A numeral's ink: 5 units a digit less the last column, 8 rows from its base.
                // Side by side two keep more than a digit's own gap apart, or they read as one.
                const numeral &a = n[i], &b = n[j];
                const float wa = 5.0f * float(a.digits) - 1.0f, wb = 5.0f * float(b.digits) - 1.0f, gap = 2.0f;
                const bool overlap =
                    a.x < b.x + wb + gap && b.x < a.x + wa + gap && a.y < b.y + 8.0f && b.y < a.y + 8.0f;
                EXPECT_FALSE(overlap) << "\"" << a.text << "\" at " << a.x << ", " << a.y << " and \"" << b.text
                                      << "\" at " << b.x << ", " << b.y;
            }
    }
    EXPECT_GT(with_scales, 0) << "some shipped panel draws a generated scale";
}

// Nor does a numeral touch a tick of its scale: the glyphs keep their size while a small dial's
// radius shrinks, and at 1024 x 768 the four-engine gauges' ticks ran into their numerals.
TEST_F(ShippedPanels, NoScaleNumeralTouchesATick)
{
    int checked = 0;
    for (const std::string &acf : kvtest::shipped_aircraft_files()) {
        SCOPED_TRACE(acf);
        ASSERT_TRUE(load(acf));
        frame();
        const std::vector<numeral> n = scale_numerals();
        const std::vector<tick> ticks = scale_ticks();
        for (const numeral &a : n) {
            // The numeral's ink, as above, with half a unit of clear space about it.
            const float x0 = a.x - 0.5f, y0 = a.y - 0.5f, x1 = a.x + 5.0f * float(a.digits) - 0.5f, y1 = a.y + 8.5f;
            for (const tick &k : ticks) {
                EXPECT_FALSE(quad_meets_box(k, x0, y0, x1, y1))
                    << "\"" << a.text << "\" at " << a.x << ", " << a.y << " touches the tick from " << k.x[0] << ", "
                    << k.y[0] << " to " << k.x[2] << ", " << k.y[2];
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "some shipped panel draws a generated scale's numerals and ticks";
}

// Every state of every type the shipped panels put in a slot: the atlas cell it draws holds
// ink; the levers' and flap handles' grips and the indicators' pointers have a cell at all (they
// were plain rectangles drawn in their place).
TEST_F(ShippedPanels, EverySlotsSpriteHasAPicture)
{
    const std::string dir = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/bitmaps/";
    const face_bitmap::picture near = face_bitmap::read_bmp(dir + "panel_test_nearest.bmp");
    const face_bitmap::picture lin = face_bitmap::read_bmp(dir + "panel_test_linear.bmp");
    ASSERT_EQ(near.w, 512);
    ASSERT_EQ(lin.w, 512);
    int cells = 0;
    each_shipped_slot([&](int, int t) {
        sprite_cell c;
        if (ins_panel_moves_handle(t)) {
            EXPECT_TRUE(panel_sprite_cell(t, 0, &c)) << "type " << t << " has no grip";
        }
        for (int state = 0; state < 16; ++state) {
            if (!panel_sprite_cell(t, state, &c)) continue;
            const face_bitmap::picture &atlas = c.linear ? lin : near;
            int ink = 0;
            for (int y = int(c.cy - c.hh); y < int(c.cy + c.hh); ++y)
                for (int x = int(c.cx - c.hw); x < int(c.cx + c.hw); ++x) {
                    if (x < 0 || y < 0 || x >= 512 || y >= 512) continue;
                    const std::uint8_t *p = atlas.at(x, y);
                    ink += !(p[0] == 255 && p[1] == 0 && p[2] == 255);
                }
            EXPECT_GT(ink, 0) << "type " << t << " state " << state << " draws an empty cell";
            ++cells;
        }
    });
    EXPECT_GT(cells, 20);
}

// The highest point of a recorded drawing call's shapes (quads, lines, rectangles) and text
// (8 rows of ink over its base), panel units; -1e9 for calls that draw nothing.
float call_top(const panel_recorder::call &c)
{
    using namespace panel_recorder;
    switch (c.what) {
    case QUAD: return c.win_y + std::max(std::max(c.v[1], c.v[5]), std::max(c.v[9], c.v[13]));
    case LINE: return c.win_y + std::max(c.v[1], c.v[3]);
    case FILLRECT:
    case FRAMERECT: return c.win_y + c.v[1] + std::max(c.v[3], 0.0f);
    case STRING:
    case NUMBER:
    case GLYPH: return c.win_y + c.v[1] + 8.0f;
    default: return -1e9f;
    }
}

TEST_F(ShippedPanels, EveryPanelShowsTheParkingBrakeLitWhileItIsSet)
{
    // The brakes button (type 19): its lamp drawn while the parking brake is set, not after it
    // is released; a flight on the ground starts with it set.
    const auto lamp_drawn = [] {
        sprite_cell lit;
        if (!panel_sprite_cell(19, 0, &lit)) return false;
        for (const auto &c : panel_recorder::of(panel_recorder::QUAD))
            if (std::fabs(0.5f * (c.v[3] + c.v[7]) * 512.0f - lit.cy) < 0.01f &&
                std::fabs(0.5f * (c.v[2] + c.v[10]) * 512.0f - lit.cx) < 0.01f)
                return true;
        return false;
    };
    for (const std::string &acf : kvtest::shipped_aircraft_files()) {
        SCOPED_TRACE(acf);
        ASSERT_TRUE(load(acf));
        int found = 0;
        for (int i = 0; i < 200; ++i) found += pln[0].ins_type[i] == 19;
        EXPECT_EQ(found, 1);
        flt[0].l_brake_add = flt[0].r_brake_add = 0.0f;
        for (float brake : {1.0f, 0.0f}) {
            flt[0].parkbrake = brake;
            frame();
            EXPECT_EQ(lamp_drawn(), brake > 0.0f) << "parking brake " << brake;
        }
    }
}

// The menu bar shows over the panel views while the mouse is at the top of the screen; the
// instruments' slots and everything they draw stay below its lower edge, in a window of the
// layout's own shape (where the bar lies over the panel's top) and in a taller one, with the
// EFIS displays showing the map (its heading box) or the compass card.
TEST_F(ShippedPanels, NoInstrumentLiesUnderTheMenuBar)
{
    const int sizes[][2] = {{1024, 768}, {1280, 1024}, {1280, 960}, {1600, 1024}};
    const int keep_x = dsp.x_res_now, keep_y = dsp.y_res_now;
    const float keep_scale = wnd.xy_scale, keep_xoff = wnd.xoff, keep_yoff = wnd.yoff;
    for (const auto &wh : sizes) {
        dsp.x_res_now = wh[0], dsp.y_res_now = wh[1];
        VEZEZU_set_layout_scale();
        const float edge = menu_bar_lower_edge();
        SCOPED_TRACE(std::to_string(wh[0]) + " x " + std::to_string(wh[1]));
        each_shipped_slot([&](int i, int t) {
            const float top = pln[0].ins_y[i] + 0.5f * pln[0].ins_dely[i] * pln[0].ins_size[i];
            EXPECT_LE(top, edge) << "slot " << i << " (type " << t << ") reaches " << top;
        });
        // Everything the panels draw, each aircraft's pass recorded once its slots are read.
        for (const std::string &acf : kvtest::shipped_aircraft_files())
            for (int map_mode : {0, 1}) {
                SCOPED_TRACE(acf + (map_mode ? ", the EFIS map" : ", the EFIS compass card"));
                ASSERT_TRUE(load(acf));
                set.EFIS_map_mode = map_mode;
                frame();
                for (const auto &c : panel_recorder::calls)
                    EXPECT_LE(call_top(c), edge) << "a call of kind " << c.what << " at the slot origin " << c.win_x
                                                 << ", " << c.win_y;
            }
    }
    dsp.x_res_now = keep_x, dsp.y_res_now = keep_y;
    wnd.xy_scale = keep_scale, wnd.xoff = keep_xoff, wnd.yoff = keep_yoff;
}

}  // namespace

}  // namespace panel_shipped_panels_test
