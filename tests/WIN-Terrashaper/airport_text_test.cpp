// The airport tab's texts stand clear of one another: no label, unit or number of the airport,
// runway and start fields is drawn over another's letters. The same for the line tab, whose
// help lines each keep to one line of their frame, and for the navaid tab, whose labels and
// units also keep off the map's frame. A light list's box holds its widest item, so a click
// anywhere on that item opens its own list, not the neighbour beside it. Airports a few
// hundred feet apart do not print their names on the map over one another.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_GRAPH.H"

#include "draw_test.H"
#include "terrashaper_harness.H"
#include "text_crossings.H"
#include "HL_MENUS.H"
#include "IO_ENV.H"
#include "IO_PRF.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

namespace terrashaper_test {

namespace {

class AirportText : public Shaper {
protected:
    void SetUp() override
    {
        const bool gl = draw_test::gl_current();
        Shaper::SetUp();
        if (!gl) GTEST_SKIP() << "no display";
    }
};

// Three heliports a hundred feet or so apart, north-east of the test airports, with names
// as long as the shipped ones.
class CrowdedHeliports : public AirportText {
protected:
    void prepare_install() override
    {
        std::string apt(small_apt);
        apt.erase(apt.rfind("99\n"));
        const char *const names[3] = {"Kilroy Airport Center Heliport", "Pacific Bell-2300 Imperial Hwy Heliport",
                                      "Airport Imperial Bldg Helistop"};
        for (int k = 0; k < 3; ++k) {
            char rows[300];
            std::snprintf(rows, sizeof rows,
                          "\n17     80 0 0 H%03d %s\n"
                          "10   %9.6f -118.460000  H1  90.000    60    0.0000    0.0000   60   111111  1 0 3 0.25 0\n",
                          k, names[k], 33.523 + 0.0003 * k);
            apt += rows;
        }
        kvtest::write_file(dir.path() / "Resources" / "Earth nav data" / "apt.dat", apt + "99\n");
    }
    // The names drawn on the map this frame.
    static std::vector<std::string> map_names(const std::vector<kvtest::drawn_glyph> &g)
    {
        std::vector<std::string> names;
        for (const kvtest::drawn_glyph &e : g) {
            if (e.x1 < mapv.map_bound_x1 || e.y1 < mapv.map_bound_y1 || e.x1 > mapv.map_bound_x2 || e.y1 > mapv.map_bound_y2)
                continue;
            const std::string run = kvtest::run_text(g, e.run);
            if (run.find("Heli") != std::string::npos && std::find(names.begin(), names.end(), run) == names.end())
                names.push_back(run);
        }
        return names;
    }
};

}  // namespace

TEST_F(CrowdedHeliports, NearbyAirportNamesAreNotPrintedOverOneAnother)
{
    tab(3);
    ASSERT_EQ(vec_apt.size(), 5u);
    set.apt_index = 3;
    frames(2);
    // At the tab's zoom the three lie within a few units: one name, the selected airport's.
    auto g = kvtest::glyphs_of_frame([] { frame(); });
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
    EXPECT_EQ(map_names(g), std::vector<std::string>{vec_apt[3].name});
    // Zoomed in until they lie a name's height and more apart, all three are named.
    mapv.map_zoom = 400.0f;
    const float scale = (mapv.map_bound_y2 - mapv.map_bound_y1) * mapv.map_zoom;
    mapv.map_os_x = -118.46f - 0.5f * (mapv.map_bound_x2 - mapv.map_bound_x1) / scale;
    mapv.map_os_z = 33.5233f - 0.5f * (mapv.map_bound_y2 - mapv.map_bound_y1) / scale;
    frame();
    g = kvtest::glyphs_of_frame([] { frame(); });
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
    EXPECT_EQ(map_names(g).size(), 3u);
}

TEST_F(AirportText, NoTextOfTheAirportTabIsDrawnOverAnother)
{
    tab(3);
    set.apt_index = 0;
    set.rwy_index = 0;
    frames(2);
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}

TEST_F(AirportText, EachLightListOpensWhereItsItemsStand)
{
    tab(3);
    set.apt_index = 0;
    set.rwy_index = 0;
    frames(2);
    struct light_list {
        float x;
        int text;
    };
    for (const light_list &l : {light_list{760.0f, 82}, light_list{840.0f, 83}, light_list{947.0f, 84}}) {
        float widest = 0.0f;
        std::stringstream items(lng.text[l.text]);
        for (std::string item; std::getline(items, item, '-');) widest = std::max(widest, str_dx(item.c_str()));
        for (const float x : {l.x + 10.0f - widest * 0.5f + 2.0f, l.x + 10.0f + widest * 0.5f - 2.0f}) {
            active_popup_code = 0;
            prg.menu_up = -1;
            click(x, 148.0f);
            EXPECT_EQ(active_popup_code, BTN_textlist_code(l.x, 145.0f)) << lng.text[l.text] << ", clicked at x " << x;
        }
    }
    active_popup_code = 0;
    prg.menu_up = -1;
}

TEST_F(AirportText, NoTextOfTheLineTabIsDrawnOverAnother)
{
    tab(2);
    frames(2);
    const auto g = kvtest::glyphs_of_frame([] { frame(); });
    ASSERT_FALSE(g.empty());
    for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
}


// Every type's fields: the texts beside the map end short of its frame, 5 units out from it.
TEST_F(AirportText, TheNavaidTabsTextsKeepOffTheMapAndOneAnother)
{
    tab(4);
    for (const int type : {2, 3, 4, 5, 6, 7, 8, 9, 12}) {
        SCOPED_TRACE(type);
        mnu.search_type = type;
        frames(2);
        const auto g = kvtest::glyphs_of_frame([] { frame(); });
        ASSERT_FALSE(g.empty());
        for (const std::string &c : kvtest::crossings(g)) ADD_FAILURE() << c;
        // The map's own texts start inside it; a letter beside it must end short of the frame
        // (a letter's box is a little wider than its ink).
        const float frame_x = mapv.map_bound_x1 - 5.0f;
        for (const kvtest::drawn_glyph &e : g) {
            if (e.x1 >= mapv.map_bound_x1 || e.y1 >= mapv.map_bound_y2 || e.c == ' ') continue;
            EXPECT_LE(e.x2, frame_x + 1.5f) << '"' << kvtest::run_text(g, e.run) << "\" runs over the frame";
        }
    }
}

}  // namespace terrashaper_test
