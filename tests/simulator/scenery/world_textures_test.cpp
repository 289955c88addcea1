// The world texture slots: what each call loads and in which order (through a recorder),
// the riverbank's alpha mask, the pictures the build lays out, and after a region and the
// world pictures are loaded, every slot holding a texture inside a named range.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/makers/sky_colors.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_LANDUSE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "WORLD_TEXTURES.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "HL_SCRATCH.H"
#include "IO_UTILS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace scenery_world_textures_test {

namespace {

std::vector<std::string> events;  // "load <slot> <path>" and the calls upward, in order
int riverbank_w = 128, riverbank_h = 128;

std::string load_event(int slot, const std::string &path) { return "load " + std::to_string(slot) + " " + path; }

int recorder(int, int slot, int, const char *path, int *w, int *h)
{
    events.push_back(load_event(slot, path));
    *w = slot == TEX_BORDER_EDGE ? riverbank_w : 64;
    *h = slot == TEX_BORDER_EDGE ? riverbank_h : 64;
    return 1;
}

// The tests below bind the slots with GL itself, which loads nothing.
void load_every_deferred_slot()
{
    for (int slot = 0; slot < TEX_SLOT_COUNT; ++slot) OGL_load_deferred(slot);
}

class WorldTextures : public draw_test::DrawTest {
protected:
    scenery_services keep = scn_services;
    void SetUp() override
    {
        DrawTest::SetUp();
        // No slot waits for its first bind, as in a process no program started in: a start
        // defers the sea's frames, among them slots these tests check the world leaves alone.
        for (int slot = 0; slot < TEX_SLOT_COUNT; ++slot) OGL_defer_texture(slot, nullptr);
        world_textures_forget();
        world_texbmp = recorder;
        events.clear();
        riverbank_w = riverbank_h = 128;
        prg.planet = 0;
        wnd.tex_res = 3;
        wnd.top_win = WIN_MAIN;
        set.draw_aircrafts = 2;
        scn_services = scenery_services{};
        scn_services.texture_resolution_changed = [] { events.push_back("resolution changed"); };
        scn_services.plugin_event = [](int e, int, int, int, int) {
            if (e == 6) events.push_back("shift");
            return 1;
        };
    }
    void TearDown() override
    {
        world_texbmp = OGL_texbmp;
        world_textures_forget();
        scn_services = keep;
        DrawTest::TearDown();
    }
    // The real loader on the build's installation's pictures.
    static void read_the_installation()
    {
        world_texbmp = OGL_texbmp;
        std::snprintf(app_path, sizeof app_path, "%s/", KESTOVAR_INSTALL_DIR);
        std::snprintf(bmp_path, sizeof bmp_path, "%s/Resources:bitmaps:", KESTOVAR_INSTALL_DIR);
    }
    std::set<int> loaded_slots() const
    {
        std::set<int> s;
        for (const std::string &e : events)
            if (e.rfind("load ", 0) == 0) s.insert(std::stoi(e.substr(5)));
        return s;
    }
};

TEST_F(WorldTextures, TheFirstCallLoadsThePlanetAndDefersEveryOtherSlotToItsFirstBind)
{
    NEED_GL();  // the riverbank mask goes to a texture
    load_world_textures();
    EXPECT_EQ(events, (std::vector<std::string>{load_event(TEX_PLANET_WEST, "earth1.bmp"),
                                                load_event(TEX_PLANET_EAST, "earth2.bmp")}));
    const int between_smoke_and_wake = TEX_SMOKE + 1;  // a slot the world leaves empty
    for (int slot = TEX_RWY_BLAST; slot <= TEX_RUNWAY_SKIDS; ++slot) EXPECT_TRUE(OGL_texture_deferred(slot)) << slot;
    for (int slot = TEX_BUILDINGS; slot <= TEX_WORLD_MOON.hi; ++slot)
        if (slot != between_smoke_and_wake && slot != TEX_CLOUD_PUFF) {
            EXPECT_TRUE(OGL_texture_deferred(slot)) << slot;
        }
    for (tex_slot_range r : {TEX_WORLD_MOVIE, TEX_WORLD_ROADS, TEX_WORLD_TREES, TEX_WIND_DAMAGE})
        for (int slot = r.lo; slot <= r.hi; ++slot) EXPECT_TRUE(OGL_texture_deferred(slot)) << slot;
    for (int slot : {TEX_RWY_WATER, between_smoke_and_wake, TEX_CLOUD_PUFF, TEX_WATER_FRAMES.lo, TEX_WATER_FRAMES.hi,
                     TEX_WORLD_ROADS.hi + 1, TEX_WORLD_TREES.lo - 1, TEX_PLANET_WEST, TEX_PLANET_EAST, TEX_PLANET.hi + 1,
                     TEX_WIND_DAMAGE.lo - 1})
        EXPECT_FALSE(OGL_texture_deferred(slot)) << slot;
    // Each loads at its first bind, once, through the library's binding and its 2-D batch.
    events.clear();
    const int runway_36 = TEX_RWY_NUMBERS + 2 * 36, last_moon = TEX_MOON_PHASES + 22;
    OGL_bind(TEX_RWY_BLAST, 0);
    OGL_bind(runway_36, 0);
    OGL_bind(TEX_RWY_BLAST, 0);
    OGL_bind(last_moon, 0);
    OGL_2dquad(TEX_CIRRUS, 49, 1.0f, 0, 0, 0, 0, 0, 8, 0, 1, 8, 8, 1, 1, 8, 0, 1, 0, 1, BLEND_ON);
    OGL_flush_2d();
    OGL_bind(0, 0);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], load_event(TEX_RWY_BLAST, "runways:asphalt:rway_blas.bmp"));
    EXPECT_EQ(events[1], load_event(runway_36, "runways:asphalt:numbers:rway_36.bmp"));
    EXPECT_EQ(events[2], load_event(last_moon, "world:moon:moon23.bmp"));
    EXPECT_EQ(events[3].rfind(load_event(TEX_CIRRUS, "world:clouds:cld_cirrus"), 0), 0u) << events[3];
    EXPECT_FALSE(OGL_texture_deferred(TEX_RWY_BLAST));
    EXPECT_TRUE(OGL_texture_deferred(TEX_RWY_BLAST + 1));
    // A picture loaded into a deferred slot by other code ends the deferral.
    int w = 0, h = 0;
    OGL_texbmp(LOAD_TEXTURE, TEX_RWY_BLAST + 1, FILTER_RGB, "no such picture.bmp", &w, &h);
    EXPECT_FALSE(OGL_texture_deferred(TEX_RWY_BLAST + 1));
    // Nothing changed: nothing more.
    events.clear();
    load_world_textures();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(OGL_texture_deferred(TEX_RWY_BLAST));
}

// A slot bound while a display list is compiled loads when the list is closed: a load then
// would have gone into the list.
TEST_F(WorldTextures, ASlotBoundInADisplayListLoadsWhenTheListCloses)
{
    NEED_GL();
    load_world_textures();
    events.clear();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    OGL_bind(TEX_BUILDINGS, 0);
    EXPECT_TRUE(events.empty());
    OGL_end_list();
    EXPECT_EQ(events, (std::vector<std::string>{load_event(TEX_BUILDINGS, "world:buildings:buildings.bmp")}));
    EXPECT_FALSE(OGL_texture_deferred(TEX_BUILDINGS));
    glDeleteLists(list, 1);
    OGL_forget_bindings();
}

TEST_F(WorldTextures, AResolutionChangeIsToldToTheShellFirst)
{
    NEED_GL();
    load_world_textures();
    events.clear();
    wnd.tex_res = 4;
    load_world_textures();
    // The shell hears of it once, before the world's textures load at the new resolution.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "resolution changed");
    EXPECT_EQ(events[1], load_event(TEX_PLANET_WEST, "earth1.bmp"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "resolution changed"), 1);
    // A slot loaded at the old resolution loads again at its next bind.
    OGL_bind(TEX_RWY_BLAST, 0);
    OGL_bind(0, 0);
    EXPECT_EQ(events.back(), load_event(TEX_RWY_BLAST, "runways:asphalt:rway_blas.bmp"));
    for (int k = 0; k < world_tex_table_size; ++k)
        EXPECT_TRUE(OGL_texture_deferred(world_tex_table[k].slot) || world_tex_table[k].slot == TEX_RWY_BLAST);
}

TEST_F(WorldTextures, EarthToMarsReloadsThePlanetAndTheTreesOnly)
{
    NEED_GL();
    load_world_textures();
    events.clear();
    for (int slot : {TEX_RWY_BLAST, TEX_TREES}) OGL_bind(slot, 0);
    OGL_bind(0, 0);
    events.clear();
    prg.planet = 1;
    load_world_textures();
    prg.planet = 0;
    EXPECT_EQ(loaded_slots(), (std::set<int>{TEX_PLANET_WEST, TEX_PLANET_EAST}));
    EXPECT_EQ(events[0], load_event(TEX_PLANET_WEST, "mars1.bmp"));
    EXPECT_EQ(events[1], load_event(TEX_PLANET_EAST, "mars2.bmp"));
    // The trees wait for their next bind again; the runways stay as they were.
    EXPECT_TRUE(OGL_texture_deferred(TEX_TREES));
    EXPECT_FALSE(OGL_texture_deferred(TEX_RWY_BLAST));
}

TEST_F(WorldTextures, TheRiverbankBecomesAnAlphaMaskOfAtMost256)
{
    NEED_GL();
    alert_test_hook = [](int type, const char *const l[4]) {
        draw_test::last_alert(0) = l[0];
        draw_test::last_alert(1) = l[1];
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    riverbank_w = riverbank_h = 256;
    load_world_textures();
    OGL_load_deferred(TEX_BORDER_EDGE);
    glBindTexture(GL_TEXTURE_2D, TEX_BORDER_EDGE);
    GLint format = 0, w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_TRUE(format == GL_ALPHA || format == GL_ALPHA8) << format;
    EXPECT_EQ(w, 256);
    GLint w8 = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 8, GL_TEXTURE_WIDTH, &w8);
    EXPECT_EQ(w8, 1) << "mipmapped down to one texel";

    world_textures_forget();
    riverbank_h = 257;
    load_world_textures();
    EXPECT_THROW(OGL_load_deferred(TEX_BORDER_EDGE), fatal_alert);
    EXPECT_EQ(draw_test::last_alert(1), "Riverbank texture cannot exceeed 256x256!");
}

// A picture deferred to its first bind loads there as a load at the start would have made it
// (every level), in the middle of a frame: the frame's scratch image, drawing state and
// binding are as they were.
TEST_F(WorldTextures, ADeferredPictureLoadsIdenticallyAtItsFirstBindAndKeepsTheFrame)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    read_the_installation();
    const int keep_ready = ogl_ready;
    ogl_ready = 1;
    wnd.tex_res = 1;
    const auto levels = [](int slot) {
        std::vector<std::vector<unsigned char>> out;
        glBindTexture(GL_TEXTURE_2D, GLuint(slot));
        for (int level = 0;; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w < 1 || h < 1) break;
            out.emplace_back(std::size_t(w) * h * 4);
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.back().data());
        }
        OGL_forget_bindings();
        return out;
    };
    // Loaded at the start, as before: the runway's blast pad and the land-use border mask.
    int w = 0, h = 0;
    ASSERT_TRUE(OGL_texbmp(LOAD_TEXTURE, TEX_RWY_BLAST, FILTER_RGB_MIP, "runways:asphalt:rway_blas.bmp", &w, &h));
    const auto at_start = levels(TEX_RWY_BLAST);
    ASSERT_GT(at_start.size(), 2u);
    const GLuint fresh[1] = {TEX_RWY_BLAST};
    glDeleteTextures(1, fresh);

    load_world_textures();
    ASSERT_TRUE(OGL_texture_deferred(TEX_RWY_BLAST));
    // The frame so far: its own image in the scratch array and a drawing state.
    for (int k = 0; k < 4096; ++k) scratch_array[k] = static_cast<unsigned char>(k * 7);
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_RWY_BLAST, 0);
    EXPECT_FALSE(OGL_texture_deferred(TEX_RWY_BLAST));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, TEX_RWY_BLAST);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    for (int k = 0; k < 4096; ++k) ASSERT_EQ(scratch_array[k], static_cast<unsigned char>(k * 7)) << k;
    EXPECT_EQ(levels(TEX_RWY_BLAST), at_start);
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_bind(0, 0);
    ogl_ready = keep_ready;
}

// The pictures the build lays out: every file the table names, power-of-two sides up to
// 1024, and the sky colours where the sky step samples them.
TEST(WorldPictures, EveryTablePictureIsThereWithLegalSides)
{
    const std::filesystem::path bm = std::filesystem::path(KESTOVAR_INSTALL_DIR) / "Resources" / "bitmaps";
    auto sides = [&](const std::string &rel, int *w, int *h) {
        std::string p = rel;
        for (char &c : p)
            if (c == ':') c = '/';
        std::ifstream f(bm / p, std::ios::binary);
        unsigned char head[26] = {};
        if (!f.read(reinterpret_cast<char *>(head), 26) || head[0] != 'B' || head[1] != 'M') return false;
        *w = head[18] | head[19] << 8;
        *h = head[22] | head[23] << 8;
        return true;
    };
    auto legal = [](int v) { return v >= 1 && v <= 1024 && (v & (v - 1)) == 0; };
    std::vector<std::string> files;
    for (int k = 0; k < world_tex_table_size; ++k) files.push_back(world_tex_table[k].path);
    for (int k = 0; k < world_tree_table_size; ++k) files.push_back(world_tree_table[k].path);
    for (auto &pl : planet_pictures)
        for (const char *p : pl) files.push_back(p);
    for (int k = 2; k <= 4; ++k) files.push_back("world:clouds:cld_cirrus" + std::to_string(k) + ".bmp");
    files.push_back("skycolors.bmp");
    for (const std::string &f : files) {
        int w = 0, h = 0;
        ASSERT_TRUE(sides(f, &w, &h)) << f;
        EXPECT_TRUE(legal(w) && legal(h)) << f << " " << w << " x " << h;
        if (f == "world:roads:riverbank.bmp") {
            EXPECT_TRUE(w <= 256 && h <= 256);
        }
    }

    // The sky colours: decoded bottom-up, as the loader stores the rows.
    std::ifstream f(bm / "skycolors.bmp", std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(b.size(), 54u);
    const int w = b[18] | b[19] << 8, stride = (w * 3 + 3) / 4 * 4;
    auto px = [&](int x, int y, int ch) { return int(b[54 + size_t(y) * stride + x * 3 + (2 - ch)]); };
    using namespace sky_colors;
    for (int c = 0; c < 10; ++c)
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_EQ(px(c * block_width + water_x, water_y, ch), states[c].water[ch]);
            EXPECT_EQ(px(c * block_width + ambient_x, light_y, ch), states[c].ambient[ch]);
            EXPECT_EQ(px(c * block_width + diffuse_x, light_y, ch), states[c].diffuse[ch]);
            for (int band = 0; band < 10; ++band) EXPECT_EQ(px(c * block_width + sky_x, sky_rows[band], ch), sky(c, band, ch));
        }
}

// The tyre marks multiply the runway's whole pavement: white wherever no wheel rolls (a dark
// ground blacked the runways out), the marks darkening it only in part, and there are marks.
TEST(WorldPictures, TheTyreMarksDarkenThePavementOnlyInTheWheelTracks)
{
    std::ifstream f(std::filesystem::path(KESTOVAR_INSTALL_DIR) / "Resources" / "bitmaps" / "runways" / "skids.bmp",
                    std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(b.size(), 54u);
    const int w = b[18] | b[19] << 8, h = b[22] | b[23] << 8, stride = (w * 3 + 3) / 4 * 4;
    ASSERT_EQ(b[28], 24);
    ASSERT_GE(b.size(), 54u + size_t(stride) * h);
    int darkest = 255, marked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *p = &b[54 + size_t(y) * stride + size_t(x) * 3];
            const int v = (p[0] + p[1] + p[2]) / 3;
            darkest = std::min(darkest, v);
            marked += v < 230;
            if (x < w / 4 || x >= w - w / 4) {
                ASSERT_GE(v, 250) << x << ", " << y << ": the runway's edges carry no tyre marks";
            }
        }
    EXPECT_GE(darkest, 100);
    EXPECT_GT(marked, w * h / 50);
}

// Slots of the simulator's plan: a texture outside them is a slot nobody owns.
bool in_a_named_range(int id)
{
    const tex_slot_range mine[] = {TEX_LAND_USE,       TEX_RUNWAY_MARKINGS, TEX_RUNWAYS,      TEX_WORLD_BUILDINGS,
                                   TEX_WORLD_PICTURES, TEX_LIGHT_SPOT,      TEX_WORLD_OVERLAYS, TEX_LANDING_LIGHT,
                                   TEX_WORLD_MOON,     TEX_WATER_FRAMES,    TEX_WORLD_MOVIE,  TEX_WORLD_ROADS,
                                   TEX_WORLD_TREES,    TEX_PLANET,          TEX_WIND_DAMAGE,  TEX_BORDER_MASKS,
                                   TEX_CUSTOM_TERRAIN};
    for (const tex_slot_range &r : mine)
        if (in_slot_range(id, r) && (r.programs & TEX_IN_VANTREL)) return true;
    return false;
}

TEST_F(WorldTextures, AfterARegionAndTheWorldEverySlotIsInANamedRange)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    read_the_installation();
    for (int &v : ren.vram) v = 0;
    const int keep_ready = ogl_ready;
    ogl_ready = 1;
    wnd.tex_res = 1;  // small textures: the test is about slots
    VEZEZU_read_land_use();
    load_world_textures();
    load_every_deferred_slot();
    env.lat_sou = 33;
    env.lon_wes = -119;
    con.planet_rad = 6378145.0f;
    con.nmtomtrs = 1852.0f;
    std::snprintf(ear_path, sizeof ear_path, "%s/Resources:Earth nav data:", KESTOVAR_INSTALL_DIR);
    cus_path[0] = 0;
    ren.vis_atmostuff = 1;
    scn_services.region_textures = prep_region_textures;  // the land textures, as the shell wires them
    shift_scenery(1);
    ogl_ready = keep_ready;
    ear_path[0] = 0;
    int held = 0;
    for (int id = 0; id < TEX_SLOT_COUNT; ++id)
        if (ren.vram[id]) {
            ++held;
            EXPECT_TRUE(in_a_named_range(id)) << "slot " << id;
        }
    EXPECT_GT(held, 200);
}

// Every runway picture, paved or not, is loaded with its whole mip chain down to one texel and
// sampled anisotropically: far runways neither shimmer nor stall a software rasteriser, which
// walks every texel under a grazing pixel when it has only one level to sample.
TEST_F(WorldTextures, EveryRunwayPictureHasAWholeMipChainAndSamplesAnisotropically)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    GLfloat offered = 1.0f;
    glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &offered);
    const float kept_iso = ren.max_iso;
    ren.max_iso = offered;
    read_the_installation();
    const int keep_ready = ogl_ready;
    ogl_ready = 1;
    const struct {
        int lo, hi;
        const char *what;
    } runway_slots[] = {{TEX_RWY_BLAST, TEX_RWY_THRESHOLD_2 + 1, "blast pads, displaced and threshold marks"},
                        {TEX_RWY_LETTER_L, TEX_RWY_SEMI + 1, "runway numbers"},
                        {TEX_RWY_FIXED_DISTANCE, TEX_RWY_LINE + 1, "paved markings and pavement"},
                        {TEX_RWY_GRASS, TEX_RWY_LAKEBED, "unpaved centre lines"},
                        {TEX_HELIPAD, TEX_HELIPAD + 1, "paved helipads"},
                        {TEX_RWY_THRESHOLD_UNPAVED, TEX_RWY_THRESHOLD_UNPAVED + 3, "unpaved thresholds"}};
    for (int res : {1, 4}) {
        world_textures_forget();  // a fresh load at this resolution, not a change of setting
        wnd.tex_res = res;
        load_world_textures();
        load_every_deferred_slot();
        for (const auto &r : runway_slots)
            for (int id = r.lo; id <= r.hi; ++id) {
                SCOPED_TRACE(std::string(r.what) + ", slot " + std::to_string(id) + ", resolution " + std::to_string(res));
                glBindTexture(GL_TEXTURE_2D, GLuint(id));
                GLint min_filter = 0, w = 0, h = 0;
                glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
                EXPECT_EQ(min_filter, GL_LINEAR_MIPMAP_LINEAR);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
                ASSERT_GT(w, 1);
                int last = 0;
                while ((w >> last) > 1 || (h >> last) > 1) ++last;
                GLint lw = 0, lh = 0;
                glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_WIDTH, &lw);
                glGetTexLevelParameteriv(GL_TEXTURE_2D, last, GL_TEXTURE_HEIGHT, &lh);
                EXPECT_EQ(lw, 1);
                EXPECT_EQ(lh, 1);
                if (offered >= 2.0f) {
                    GLfloat iso = 0.0f;
                    glGetTexParameterfv(GL_TEXTURE_2D, 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY */, &iso);
                    EXPECT_FLOAT_EQ(iso, offered);
                }
            }
    }
    ogl_ready = keep_ready;
    ren.max_iso = kept_iso;
    OGL_forget_bindings();
}

}  // namespace

namespace {

// The runway and moon pictures side by side, as loaded into their slots (world_pictures.png
// beside the build, for a person to look at).
TEST_F(WorldTextures, ContactSheetOfRunwayAndMoonPictures)
{
    NEED_GL();
    draw_test::fixed_gl_state();
    read_the_installation();
    const int keep_ready = ogl_ready;
    ogl_ready = 1;
    wnd.tex_res = 4;
    load_world_textures();
    load_every_deferred_slot();
    ogl_ready = keep_ready;
    std::vector<int> slots;
    for (int s = TEX_RWY_BLAST; s <= TEX_RWY_THRESHOLD_2 + 1; ++s) slots.push_back(s);
    for (int n : {1, 4, 9, 18, 27, 36}) slots.push_back(TEX_RWY_NUMBERS + 2 * n), slots.push_back(TEX_RWY_NUMBERS + 1 + 2 * n);
    for (int s : {TEX_RWY_LETTER_L, TEX_RWY_LETTER_C, TEX_RWY_LETTER_R, TEX_RWY_FIXED_DISTANCE, TEX_RWY_TOUCHDOWN_1,
                  TEX_RWY_TOUCHDOWN_2, TEX_RWY_TOUCHDOWN_3, TEX_RWY_TURN, TEX_RWY_SHOULDER_LEFT, TEX_RWY_LINE,
                  TEX_RWY_LINE + 1})
        slots.push_back(s);
    for (int s = TEX_RWY_GRASS; s <= TEX_RUNWAY_SKIDS; ++s) slots.push_back(s);
    slots.push_back(TEX_TAXI_LINE);
    for (int s = TEX_MOON_PHASES; s <= TEX_WORLD_MOON.hi; ++s) slots.push_back(s);
    glViewport(0, 0, 1024, 768);
    glClearColor(0.35f, 0.45f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 0, 768, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    const int per_row = 12;
    const float cell = 1024.0f / per_row;
    for (size_t k = 0; k < slots.size(); ++k) {
        const float x = (k % per_row) * cell + 4, y = 768 - (k / per_row + 1) * cell + 4, s = cell - 8;
        glBindTexture(GL_TEXTURE_2D, GLuint(slots[k]));
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(x, y);
        glTexCoord2f(1, 0), glVertex2f(x + s, y);
        glTexCoord2f(1, 1), glVertex2f(x + s, y + s);
        glTexCoord2f(0, 1), glVertex2f(x, y + s);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    auto shot = draw_test::shoot("world_pictures.png");
    // Runway 36 by day: its white digits stand on the asphalt.
    int white = 0;
    for (size_t i = 0; i < shot.size(); i += 3) white += shot[i] > 240 && shot[i + 1] > 240 && shot[i + 2] > 240;
    EXPECT_GT(white, 2000);
}

}  // namespace

}  // namespace scenery_world_textures_test
