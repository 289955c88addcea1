// Terrashaper drawn for real at 1024 x 768: the terrain tab after painting a block of land
// use and the airport tab after adding a runway to a shipped airport, each left beside the
// build as a picture (build/terrashaper_terrain.png, build/terrashaper_airport.png); the
// painted quads and the new runway cover the pixels where the map puts them.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw_test.H"
#include "gold_header.H"
#include "resized_window.H"
#include "screen_shot.H"
#include "text_crossings.H"
#include "text_ground.H"
#include "terrashaper_harness.H"
#include "HL_GRAPH.H"
#include "IO_ENV.H"
#include "IO_PRF.H"

using draw_test::screen_rgb;

namespace terrashaper_test {

namespace {

class Pictures : public Shaper {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        Shaper::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
    // The picture after a few frames, rows from the bottom.
    static std::vector<unsigned char> shot()
    {
        frames(3);
        return screen_rgb();
    }
    static std::array<int, 3> at(const std::vector<unsigned char> &px, float x, float y)
    {
        const int xi = static_cast<int>(x), yi = static_cast<int>(y);
        const unsigned char *p = &px[3 * (1024 * yi + xi)];
        return {p[0], p[1], p[2]};
    }
    static bool differs(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, float x, float y)
    {
        const auto p = at(a, x, y), q = at(b, x, y);
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
    static void save(const std::vector<unsigned char> &px, const char *file)
    {
        const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../" + file;
        EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), px.data(), 1024, 768), 1);
    }
};

// The airports and navaids that ship, as a newcomer edits them.
class ShippedPictures : public Pictures {
protected:
    void lay_out() override
    {
        kvtest::lay_out_install(dir.path(), true);
        const fs::path tile = fs::path("Earth nav data") / "+30-120" / "+33-119.env";
        fs::create_directories((dir.path() / package / tile).parent_path());
        fs::copy_file(dir.path() / "Resources" / tile, dir.path() / package / tile, fs::copy_options::overwrite_existing);
    }
};

}  // namespace

TEST_F(Pictures, PaintedQuadsCoverTheirPlaceOnTheMap)
{
    set.show_tex = 1;
    const auto before = shot();
    set.map_mode = 6;
    set.map_tex_app = 12 - 97;  // glacier ice: white beside the cell's land
    click(392.0f, 10.0f);       // the "10x10" brush
    ASSERT_EQ(tex_app_size, 10);
    click_quad(60, 90);
    post_move(900.0f, 740.0f);
    const auto after = shot();
    save(after, "terrashaper_terrain.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Inside the block, a point a quad in from each edge; outside, a quad beyond.
    int inside = 0, outside = 0, probes = 0;
    for (int a = 1; a <= 8; ++a)
        for (int b = 1; b <= 8; ++b) {
            float x, y;
            quad_middle(60 + a, 90 + b, &x, &y);
            inside += differs(before, after, x, y);
            ++probes;
        }
    for (int k = 0; k < 10; ++k) {
        float x, y;
        quad_middle(60 + k, 87, &x, &y);
        outside += differs(before, after, x, y);
        quad_middle(57, 90 + k, &x, &y);
        outside += differs(before, after, x, y);
    }
    EXPECT_GE(inside, probes * 9 / 10);
    EXPECT_LE(outside, 4);
}

// A second runway added to Catalina (KAVX) in the start cell, crossing its own.
TEST_F(ShippedPictures, TheAddedRunwayIsDrawnWhereItLies)
{
    tab(3);
    set.apt_index = -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a)
        if (std::strncmp(vec_apt[a].id, "KAVX", 4) == 0) set.apt_index = a;
    ASSERT_GE(set.apt_index, 0);
    const auto before = shot();
    click(150.0f, 689.0f);  // new runway
    vec_rwy_struct &r = vec_apt[set.apt_index].rwy[set.rwy_index];
    std::memcpy(r.numstr, "13 ", 4);
    r.lat = 33.405f;
    r.lon = -118.416f;
    r.psi_true = 130.0f;
    r.len = 4000.0f;
    r.width = 150.0f;
    r.surf_tex = tex_with_code(2);
    post_move(1000.0f, 740.0f);
    const auto after = shot();
    save(after, "terrashaper_airport.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Points along the new runway's centre line, within its length, changed colour.
    const float deg_per_ft = 0.3048f / 111320.0f;
    int changed = 0, probes = 0;
    for (float f = -0.35f; f <= 0.36f; f += 0.1f) {
        const float along = f * r.len * deg_per_ft;
        const float lat = r.lat + along * std::cos(r.psi_true * 0.0174533f);
        const float lon = r.lon + along * std::sin(r.psi_true * 0.0174533f) / std::cos(r.lat * 0.0174533f);
        const float x = map_x(lat, lon), y = map_y(lat);
        ASSERT_GT(x, mapv.map_bound_x1);
        ASSERT_LT(y, mapv.map_bound_y2);
        changed += differs(before, after, x, y);
        ++probes;
    }
    EXPECT_GE(changed, probes - 1);
}

// The minute ticks along the map's edges stand where the position read-out gives their minute
// (the longitude ticks stood at a degree of latitude's width, "28" at 33.5 minutes, and ran
// past the cell's east edge), whole cell and zoomed in, and only over the cell.
TEST_F(Pictures, MinuteTicksAgreeWithTheReadOut)
{
    tab(0);
    for (int zoom_in = 0; zoom_in < 2; ++zoom_in) {
        SCOPED_TRACE(zoom_in);
        if (zoom_in) {
            menu(WRL_CMD_ZOOM_IN);
            menu(WRL_CMD_ZOOM_IN);
            menu(WRL_CMD_PAN_EAST);  // and a little east
        }
        frames(2);
        const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1;
        const auto g = kvtest::glyphs_of_frame([] { frame(); });
        // The labels' texts: digits of one run on the strip along the bottom or the left edge.
        struct label {
            int minute = 0;
            float x1 = 1e9f, x2 = -1e9f, y = 0;
        };
        std::vector<label> lons, lats;
        int run = -1;
        std::vector<label> *side = nullptr;
        for (const kvtest::drawn_glyph &e : g) {
            if (e.c < '0' || e.c > '9') continue;
            const float x = e.x1 - wnd.win_x, y = e.y1 - wnd.win_y;
            if (e.run != run) {
                // A label's first digit says which edge it labels.
                run = e.run;
                side = std::fabs(y - (y1 + 10.0f)) < 3.0f && x > x1 + 30.0f ? &lons
                       : x > x1 + 9.0f && x < x1 + 26.0f && y > y1 + 20.0f ? &lats
                                                                         : nullptr;
                if (side) side->push_back({});
            }
            if (!side) continue;
            label &l = side->back();
            l.minute = l.minute * 10 + (e.c - '0');
            l.x1 = std::fmin(l.x1, x);
            l.x2 = std::fmax(l.x2, e.x2 - wnd.win_x);
            l.y = y;
        }
        ASSERT_GE(lons.size(), 4u);
        ASSERT_GE(lats.size(), 4u);
        const float row = ret_lat(y1 + 5.0f);
        const float west = set.map_lon_file, south = set.map_lat_file;
        for (const label &l : lons) {
            // The read-out writes the minutes of the longitude's size: west of Greenwich they
            // count from the east edge.
            const float lon = west < 0.0f ? west + 1.0f - l.minute / 60.0f : west + l.minute / 60.0f;
            EXPECT_NEAR(0.5f * (l.x1 + l.x2), ret_x(lon, row), 4.0f) << l.minute;
            EXPECT_LT(0.5f * (l.x1 + l.x2), ret_x(west + 1.0f, row)) << l.minute;
        }
        for (const label &l : lats) {
            const float lat = south < 0.0f ? south + 1.0f - l.minute / 60.0f : south + l.minute / 60.0f;
            EXPECT_NEAR(l.y + 5.0f, ret_y(lat), 4.0f) << l.minute;
        }
    }
}

// The terrain tab names the airports and navaids at a whole cell's zoom, and a symbol that
// would land on one already drawn waits, with its name, until the zoom parts them (the tab named
// none, and a city's airports lay in one pile); no two names cross.
TEST_F(Pictures, TheTerrainTabNamesItsLandmarksWithoutPilingThem)
{
    tab(0);
    ASSERT_LT(mapv.map_zoom, 2.0f);
    // A second NDB where the first stands.
    vec_nav_struct twin = vec_nav[0];
    std::memcpy(twin.id, "ALG\0\0", 5);
    vec_nav.push_back(twin);
    frames(2);
    const auto texts = [] {
        const auto g = kvtest::glyphs_of_frame([] { frame(); });
        std::vector<std::string> t;
        for (int run = 0; !g.empty() && run <= g.back().run; ++run) t.push_back(kvtest::run_text(g, run));
        EXPECT_TRUE(kvtest::crossings(g).empty()) << kvtest::crossings(g)[0];
        return t;
    };
    const auto shown = [](const std::vector<std::string> &t, const char *name) {
        return std::find(t.begin(), t.end(), name) != t.end();
    };
    auto t = texts();
    for (const char *name : {"Alpha Field", "Bravo Field", "ALF", "BRV"}) EXPECT_TRUE(shown(t, name)) << name;
    EXPECT_FALSE(shown(t, "ALG"));
    // The airports tab keeps every symbol to choose from, and names as it did.
    tab(3);
    frames(2);
    t = texts();
    EXPECT_FALSE(shown(t, "ALF"));
}


// The lines tab's six lines of help stand under their frame's gold header: the first stood on
// the gold, the second across its lower edge.
TEST_F(Pictures, TheLinesHelpStandsUnderItsHeader)
{
    tab(2);
    frames(3);
    // The letters of the tools' column, left of the map.
    std::vector<kvtest::drawn_glyph> g;
    for (const kvtest::drawn_glyph &e : kvtest::glyphs_of_frame([] { frame(); }))
        if (e.x2 < wnd.win_x + mapv.map_bound_x1) g.push_back(e);
    const auto px = screen_rgb();
    const std::vector<bool> ink = kvtest::ink_of(px, {46}, [] { frame(); });
    bool help = false;
    for (const kvtest::drawn_glyph &e : g) help = help || kvtest::run_text(g, e.run) == lng.text[3];
    EXPECT_TRUE(help) << "the help is not drawn";
    for (const std::string &c : kvtest::texts_on_gold(g, px, ink)) ADD_FAILURE() << c;
}

// The map's texts stand whole inside it and clear of one another, wherever the view puts a
// minute tick or an airport: a latitude label under the gold header was cut by it, the two
// labels at the corner printed over one another, a longitude label at the left or right edge
// and an airport's name at an edge were cut, and a name stood over the bottom labels.
TEST_F(Pictures, TheMapsTextsStandWholeInsideItAndClearOfOneAnother)
{
    tab(3);
    frames(2);
    const float x1 = mapv.map_bound_x1, y1 = mapv.map_bound_y1, x2 = mapv.map_bound_x2, y2 = mapv.map_bound_y2;
    const float scale = mapv.map_scale;  // layout units per degree at the tab's zoom
    const vec_rwy_struct alpha = vec_apt[0].rwy[0];
    // Views by where a whole minute of latitude and of longitude, or Alpha Field, comes to lie.
    const struct {
        const char *what;
        bool airport;
        float x, y;
    } views[] = {
        {"a latitude tick just under the header", false, x1 + 300.0f, y2 - 3.0f},
        {"both ticks at the corner", false, x1 + 20.0f, y1 + 12.0f},
        {"a longitude tick at the left edge", false, x1 + 2.0f, y1 + 300.0f},
        {"a longitude tick at the right edge", false, x2 - 2.0f, y1 + 300.0f},
        {"the airport at the bottom edge", true, x1 + 300.0f, y1 + 16.0f},
        {"the airport at the right edge", true, x2 - 8.0f, y1 + 300.0f},
        {"the airport at the left edge", true, x1 + 8.0f, y1 + 300.0f},
    };
    for (const auto &v : views) {
        SCOPED_TRACE(v.what);
        const float lat = v.airport ? alpha.lat : std::round(alpha.lat * 60.0f) / 60.0f;
        const float lon = v.airport ? alpha.lon : std::round(alpha.lon * 60.0f) / 60.0f;
        mapv.map_os_z = lat - (v.y - y1) / scale;
        // Longitudes are placed along the row the bottom ticks stand on, or the airport's own.
        const float row = v.airport ? lat : ret_lat(y1 + 5.0f);
        mapv.map_os_x = lon - (v.x - x1) / (std::cos(row * 0.017453292f) * scale);
        frame();
        const auto g = kvtest::glyphs_of_frame([] { frame(); });
        // The texts the map draws: those with a letter on the map.
        const float left = wnd.win_x + x1, right = wnd.win_x + x2, bottom = wnd.win_y + y1, top = wnd.win_y + y2;
        std::vector<int> on_map;
        for (const kvtest::drawn_glyph &e : g)
            if (e.c != ' ' && e.x2 > left && e.x1 < right && e.y2 > bottom && e.y1 < top &&
                std::find(on_map.begin(), on_map.end(), e.run) == on_map.end())
                on_map.push_back(e.run);
        std::vector<kvtest::drawn_glyph> map_texts;
        for (const kvtest::drawn_glyph &e : g)
            if (std::find(on_map.begin(), on_map.end(), e.run) != on_map.end()) map_texts.push_back(e);
        ASSERT_FALSE(map_texts.empty());
        for (const std::string &c : kvtest::crossings(map_texts)) ADD_FAILURE() << c;
        // A letter's box is a little wider than its ink, as in crossings().
        std::string cut;
        int last = -1;
        for (const kvtest::drawn_glyph &e : map_texts) {
            if (e.c == ' ' || e.run == last) continue;
            if (e.x1 + 1.5f >= left && e.x2 - 1.5f <= right && e.y1 + 1.5f >= bottom && e.y2 - 1.5f <= top) continue;
            cut += "\"" + kvtest::run_text(map_texts, e.run) + "\" ";
            last = e.run;
        }
        EXPECT_EQ(cut, "");
        if (v.airport) {
            bool named = false;
            for (int run : on_map) named = named || kvtest::run_text(map_texts, run) == "Alpha Field";
            EXPECT_TRUE(named) << "the airport keeps its name";
        }
    }
}

// The map stands under its frame's gold header: its top rows were drawn under the gold.
TEST_F(Pictures, TheMapStandsUnderItsHeader)
{
    for (int mode : {0, 3}) {
        tab(mode);
        const auto px = shot();
        const int top = static_cast<int>(wnd.win_y + mapv.map_bound_y2);
        for (float f : {0.25f, 0.5f, 0.75f}) {
            const int x = static_cast<int>(wnd.win_x + mapv.map_bound_x1 + f * (mapv.map_bound_x2 - mapv.map_bound_x1));
            // Down from above the frame to the gold's lower edge.
            int y = std::min(767, top + 40);
            while (y > top - 40 && !kvtest::header_gold(px, 1024 * y + x)) --y;
            while (y > top - 40 && kvtest::header_gold(px, 1024 * y + x)) --y;
            EXPECT_GE(y + 1, top) << "tab " << mode << ", column " << x << ": gold down to row " << y + 1;
        }
    }
}

// At every size of the window, larger or smaller and wider or taller than the layout, a click at
// the centre of the menu bar's first title, as drawn, opens its menu.
TEST_F(Pictures, ClicksLandWhereTheyAreDrawnAtEverySize)
{
    kvtest::expect_clicks_land_where_drawn([] { frame(); });
}

}  // namespace terrashaper_test
