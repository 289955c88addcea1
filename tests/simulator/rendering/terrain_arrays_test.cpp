// The region's terrain keeps its drawing arrays between frames: a frame over an unchanged
// region builds no cell again, and each way the region or its textures change has the next
// frame build the cells it draws anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include "HL_BITMAP.H"
#include "HL_MAP_PLOT.H"
#include "HL_MAP_TEX.H"
#include "HL_TYPES.H"
#include "FLIGHT_MODEL.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "flat_terrain.H"
#include "screen_shot.H"
#include "HL_CLOCK.H"

namespace {

class RegionTerrain : public draw_test::DrawTest {
protected:
    region_kept kept_region;
    std::vector<int> kept_tex{std::vector<int>(&regn_planetex[0][0], &regn_planetex[0][0] + REGN_I * REGN_J)};
    void SetUp() override
    {
        DrawTest::SetUp();
        level_dry_ground();
        std::memset(regn_planetex, 0, sizeof regn_planetex);
        for (auto &row : regn_normal)
            for (auto &n : row) n[0] = 0.0f, n[1] = 1.0f, n[2] = 0.0f;
        ren.num_land_texes = 2;
        ren.tex_is_water[0] = 0, ren.tex_is_water[1] = 1;
        ren.tex_tiles[0] = ren.tex_tiles[1] = 1.0f;
        ren.vram[0] = 1024;
        ren.shadow_final_tex = 0, ren.plot_lan_lite = 0;
        ren.i1_plot = 200, ren.i2_plot = 240, ren.j1_plot = 180, ren.j2_plot = 220, ren.ic_plot = 220;
        for (int i = 0; i < 10; ++i) regn_planetex[210 + i][200] = 1;  // a strip of water
        regn_mesh_changed();
    }
    void TearDown() override
    {
        std::memcpy(regn_planetex, kept_tex.data(), sizeof regn_planetex);
        regn_mesh_changed();
        DrawTest::TearDown();
    }
    // Cells built by one frame of the region's terrain (every cell of the window in range);
    // `renewed` whether its kept arrays were started again.
    std::uint64_t renewed = 0;
    std::uint64_t frame()
    {
        const std::uint64_t before = terrain_cells_built(), renewed_before = terrain_arrays_renewed();
        terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0);
        renewed = terrain_arrays_renewed() - renewed_before;
        return terrain_cells_built() - before;
    }
    // The window cleared to a colour and the far depth (whatever the last drawing left, the depth
    // too), the drawing state forgotten and the fog far off.
    static void clear_view(float r, float g, float b)
    {
        glClearColor(r, g, b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_forget_state();
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 1.0e5f);
        glFogf(GL_FOG_END, 1.0e6f);
    }
    // A view that holds every cell: the projection puts every point at the view's middle.
    static void whole_view()
    {
        const float middle[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(middle);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(RegionTerrain, BuiltOnceThenAgainAfterEachChange)
{
    NEED_GL();
    whole_view();
    const std::uint64_t cells = 41 * 41;
    EXPECT_EQ(frame(), cells);
    // Water moves every frame, but through its texture coordinates only.
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(renewed, 0u);

    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"ground laid anew", [] { flat_terrain(12.0f); }},
        {"the loader's mark", [] { regn_mesh_changed(); }},
        {"a land texture of another shape", [] { ren.tex_tiles[0] = 1.5f; }},
        {"the viewer past the step its textures' origin keeps", [] { ren.ic_plot += 65; }},
        {"water become land", [] { ren.tex_is_water[1] = 0, ren.vram[1] = 1024; }},
    };
    for (const auto &c : changes) {
        c.make();
        EXPECT_EQ(frame(), cells) << c.change;
        EXPECT_EQ(renewed, 1u) << c.change;
        EXPECT_EQ(frame(), 0u) << c.change;
        EXPECT_EQ(renewed, 0u) << c.change;
    }
    // A viewer moving over the ground a few cells at a time builds nothing again: the textures'
    // origin stays put until the viewer is a whole step of 64 cells from it.
    for (int k = 0; k < 8; ++k) {
        ++ren.ic_plot;
        EXPECT_EQ(frame(), 0u) << "the viewer " << k + 1 << " cells further on";
        EXPECT_EQ(renewed, 0u) << "the viewer " << k + 1 << " cells further on";
    }
    // A wider window builds only the cells it adds.
    ren.i2_plot = 241;
    EXPECT_EQ(frame(), 41u);
    EXPECT_EQ(renewed, 0u) << "a wider window";
}

// A changed mesh builds every cell again with its textures' origin nearest the viewer, not
// the one an earlier mesh or flight left: a viewer then a step on builds again.
TEST_F(RegionTerrain, AChangedMeshTakesItsTexturesOriginFromTheViewer)
{
    NEED_GL();
    whole_view();
    const std::uint64_t cells = 41 * 41;
    ren.ic_plot = 1000;  // the origin at column 1024
    EXPECT_EQ(frame(), cells);
    regn_mesh_changed();
    ren.ic_plot = 962;  // within a step of 1024, but nearest 960
    EXPECT_EQ(frame(), cells);
    ren.ic_plot = 1027;  // within a step of 1024, past one from 960
    EXPECT_EQ(frame(), cells) << "the origin of the changed mesh is the viewer's";
}

// Cells wholly outside the view or its scissor box are neither built nor drawn, and what the
// box shows is the picture the whole view draws there.
TEST_F(RegionTerrain, CellsOutsideTheScissorBoxAreLeftOutWithTheSamePixelsInside)
{
    NEED_GL();
    auto draw = [&](const int *box) {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 1.0e5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(20.0f, 1, 0, 0);  // looking down on the window's ground from above its middle
        const float *c = regn_xyz[220][200];
        glTranslatef(-c[0], -c[1] - 1500.0f, -c[2]);
        clear_view(0.0f, 0.0f, 1.0f);
        if (box) glEnable(GL_SCISSOR_TEST), glScissor(box[0], box[1], box[2], box[3]);
        regn_mesh_changed();
        const std::uint64_t built = frame();
        glDisable(GL_SCISSOR_TEST);
        std::vector<unsigned char> px(1024 * 768 * 4);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return std::make_pair(built, px);
    };
    const auto whole = draw(nullptr);
    const int boxes[][4] = {{0, 500, 1024, 268}, {300, 0, 200, 768}, {700, 100, 300, 200}};
    for (const auto &b : boxes) {
        const auto cut = draw(b);
        EXPECT_LT(cut.first, whole.first) << b[0] << "," << b[1];
        int differ = 0;
        for (int y = b[1]; y < b[1] + b[3]; ++y)
            for (int x = b[0]; x < b[0] + b[2]; ++x)
                differ += std::memcmp(&whole.second[4 * (y * 1024 + x)], &cut.second[4 * (y * 1024 + x)], 4) != 0;
        EXPECT_EQ(differ, 0) << b[0] << "," << b[1];
    }
    // The ground does reach the boxes: not all of the whole picture is the clear colour.
    int ground = 0;
    for (std::size_t k = 0; k < whole.second.size(); k += 4)
        ground += whole.second[k] != 0 || whole.second[k + 1] != 0 || whole.second[k + 2] != 255;
    EXPECT_GT(ground, 1024 * 768 / 4);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The ground takes the clouds' shadow texture, cast along the sun from the layer's base: seen
// from straight above, the dark half of the shadow lies where the sun puts it and moves with
// the sun, though the ground's kept arrays are not built again.
TEST_F(RegionTerrain, TheCloudShadowFallsWhereTheSunCastsIt)
{
    NEED_GL();
    auto solid = [](int slot, bool half_dark) {
        std::vector<unsigned char> px(16 * 16 * 4, 255);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8 && half_dark; ++x)
                for (int c = 0; c < 3; ++c) px[static_cast<std::size_t>(y * 16 + x) * 4 + c] = 40;
        OGL_load_tex("test", slot, 0, GL_RGBA, 16, 16, px.data());
    };
    solid(0, false);
    solid(TEX_CLOUD_SHADOW, true);
    flt[0].lan_lite = flt[0].tax_lite = 0;
    // The shadow texture spans x -2000..2000 (s 0..1) at the layer's base, 1000 m up.
    ren.shadow_final_tex = TEX_CLOUD_SHADOW;
    ren.shad_x1 = -2000.0f, ren.shad_dspm = 1.0f / 4000.0f;
    ren.shad_z1 = 2000.0f, ren.shad_dtpm = -1.0f / 4000.0f;
    ren.shad_yc = 1000.0f;
    auto seen_from_above = [&] {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2000, 2000, -1500, 1500, -5000, 5000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1, 0, 0);  // y up becomes toward the viewer
        clear_view(0.0f, 0.0f, 1.0f);
        frame();
    };
    // The pixel of a ground x along z = -1000, clear of the fixture's strip of water.
    auto at = [](float x) { return pixel(static_cast<int>((x + 2000.0f) / 4000.0f * 1024.0f), 640); };
    auto dark = [&](float x) {
        const std::vector<int> c = at(x);
        return c[0] + c[1] + c[2];
    };

    struct sun_case {
        float tan_azi, tan_dec;
        float shaded_x, lit_x;  // a ground point in the shadow's dark half, one in its light half
    };
    const sun_case suns[] = {
        {0.0f, 0.0f, -1000.0f, 500.0f},  // overhead: the boundary right under x = 0
        {1.0f, 0.0f, 500.0f, 1500.0f},   // 45 degrees: cast 1000 m along x
        {0.0f, 0.7f, -1000.0f, 500.0f},  // slanting along z does not move it in x
    };
    for (const sun_case &c : suns) {
        ren.tan_azi = c.tan_azi, ren.tan_dec = c.tan_dec;
        seen_from_above();
        EXPECT_EQ(ren.cloud_or_lanlite, 1);
        EXPECT_EQ(ren.plot_lan_lite, 0);
        const int shaded = dark(c.shaded_x), lit = dark(c.lit_x);
        EXPECT_GT(lit, 3 * 100) << c.tan_azi << " the lit ground is lit";
        EXPECT_LT(shaded * 2, lit) << c.tan_azi << " " << shaded << " against " << lit;
    }
    // Without a shadow texture the same ground is lit all over.
    ren.shadow_final_tex = 0;
    ren.tan_azi = ren.tan_dec = 0.0f;
    seen_from_above();
    EXPECT_EQ(ren.cloud_or_lanlite, 0);
    EXPECT_GT(dark(-1000.0f) * 10, dark(500.0f) * 9);
}

// The far blocks: a square block of one land texture goes out as one quad past the rings
// given (2 x 2 cells; 4 x 4 past twice as many), where the nodes it leaves out lie within the
// tolerance of it. In the window of 41 x 41 cells about (220, 200), 400 blocks of 2 x 2 start
// at even cells; past ten rings lie 279 of them, and no block of 4 x 4 lies past twenty.
class FarBlocks : public RegionTerrain {
protected:
    void SetUp() override
    {
        RegionTerrain::SetUp();
        flat_terrain(0.0f);
        std::memset(regn_planetex, 0, sizeof regn_planetex);
        ren.jc_plot = 200;
        clk.prd = 0.0f;  // the water stands still between pictures
        atm.wave_speed = 0.0f;
    }
    terrain_mesh mesh(int rings, float tolerance, float eye_y = 1000.0f)
    {
        terrain_mesh m = region_terrain_mesh();
        m.coarse_rings = rings, m.coarse_tolerance = tolerance;
        m.eye[0] = regn_xyz[203][183][0], m.eye[1] = eye_y, m.eye[2] = regn_xyz[203][183][2];
        return m;
    }
    int blocks(const terrain_mesh &m)
    {
        terrain_draw_mesh(m, 3, 1, 0);
        return terrain_coarse_blocks();
    }
    // Two land textures (0, 2) and water (1) of 4 x 4 checks each.
    static void three_textures()
    {
        auto checks = [](int slot, unsigned char r, unsigned char g, unsigned char b) {
            std::vector<unsigned char> px(16 * 16 * 4, 255);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    unsigned char *q = &px[static_cast<std::size_t>(y * 16 + x) * 4];
                    const bool dark = ((x / 4) + (y / 4)) % 2 != 0;
                    q[0] = dark ? r / 2 : r, q[1] = dark ? g / 2 : g, q[2] = dark ? b / 2 : b;
                }
            OGL_load_tex("test", slot, 0, GL_RGBA, 16, 16, px.data());
        };
        checks(0, 200, 230, 120);
        checks(2, 230, 120, 200);
        for (int f = TEX_WATER_FRAMES.lo; f <= TEX_WATER_FRAMES.hi; ++f) checks(f, 60, 120, 230);
        ren.num_land_texes = 3;
        ren.tex_is_water[2] = 0, ren.tex_tiles[2] = 1.0f, ren.vram[2] = 1024;
    }
    // Those three on bumpy ground.
    static void bumpy_three_textures()
    {
        three_textures();
        for (int i = 0; i < REGN_I; ++i)
            for (int j = 0; j < REGN_J; ++j) {
                regn_xyz[i][j][1] = 40.0f * std::sin(1.3f * float(i)) * std::cos(0.7f * float(j));
                regn_planetex[i][j] = (7 * i + 3 * j) % 11 == 0 ? 2 : (5 * i + j) % 13 == 0 ? 1 : 0;
            }
        regn_mesh_changed();
    }
    // What `draw` draws seen from a slant, on black.
    static std::vector<unsigned char> slant_picture(const std::function<void()> &draw)
    {
        glViewport(0, 0, 1024, 768);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2700, 1700, -1900, 1900, -1.0e4, 1.0e4);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(55.0f, 1, 0, 0);
        clear_view(0.0f, 0.0f, 0.0f);
        draw();
        return draw_test::screen_rgb();
    }
    static long differing(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
    {
        long n = 0;
        for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) n += a[k] != b[k];
        return n;
    }
};

TEST_F(FarBlocks, OnlyBlocksOfOneTextureFarOffWhoseLeftOutNodesLieOnTheQuad)
{
    NEED_GL();
    const struct {
        const char *what;
        std::function<void()> make;
        int rings;
        float tolerance, eye_y;
        int blocks;
    } cases[] = {
        {"level ground", [] {}, 10, 0.0f, 1000.0f, 279},
        {"no rings", [] {}, 0, 1.0f, 1000.0f, 0},
        {"every block within the rings", [] {}, 25, 1.0f, 1000.0f, 0},
        {"a raised edge node: the blocks on both sides keep their cells", [] { regn_xyz[203][182][1] = 5.0f; }, 10,
         0.0f, 1000.0f, 277},
        {"a raised middle node", [] { regn_xyz[203][183][1] = 5.0f; }, 10, 0.0f, 1000.0f, 278},
        {"a raised corner bends the edges of the four blocks about it", [] { regn_xyz[204][184][1] = 5.0f; }, 10,
         0.0f, 1000.0f, 275},
        {"a sloping plane",
         [] {
             for (int i = 0; i < REGN_I; ++i)
                 for (int j = 0; j < REGN_J; ++j) regn_xyz[i][j][1] = float(3 * i + 2 * j);
         },
         10, 0.0f, 1000.0f, 279},
        {"a raised middle node within the tolerance seen from afar", [] { regn_xyz[203][183][1] = 5.0f; }, 10, 0.01f,
         1000.0f, 279},
        {"the same seen from near", [] { regn_xyz[203][183][1] = 5.0f; }, 10, 0.01f, 100.0f, 278},
        {"one cell of another texture", [] { regn_planetex[203][183] = 1; }, 10, 0.0f, 1000.0f, 278},
        {"a border cell", [] { regn_planetex[203][183] = BORDER_CELL; }, 10, 0.0f, 1000.0f, 278},
    };
    for (const auto &c : cases) {
        flat_terrain(0.0f);
        std::memset(regn_planetex, 0, sizeof regn_planetex);
        c.make();
        regn_mesh_changed();
        EXPECT_EQ(blocks(mesh(c.rings, c.tolerance, c.eye_y)), c.blocks) << c.what;
        EXPECT_EQ(terrain_coarse_blocks(2), c.blocks) << c.what;
    }
    // A cell left out of the view leaves its block to the cells around it.
    flat_terrain(0.0f);
    std::memset(regn_planetex, 0, sizeof regn_planetex);
    terrain_mesh m = mesh(10, 0.0f);
    terrain_draw_mesh(m, 3, 1, 0);
    regn_inrange[203][183] = 0;
    terrain_draw_mesh(m, 3, 0, 0);
    EXPECT_EQ(terrain_coarse_blocks(), 278);
    // Past twice the rings a block of 4 x 4 takes the place of four.
    const int with_bigger = blocks(mesh(5, 0.0f));
    EXPECT_GT(terrain_coarse_blocks(4), 0);
    EXPECT_EQ(terrain_coarse_blocks(2) + terrain_coarse_blocks(4) + terrain_coarse_blocks(8), with_bigger);
    // Drawn flat on the editor's map, every cell goes out on its own.
    terrain_draw_mesh(m, 2, 1, 0);
    EXPECT_EQ(terrain_coarse_blocks(), 0);
}

// Along a row a cell shares its western corners with the cell before it when both have one
// texture: four corners start each run of a texture in a row, two more each cell after. Drawn
// a column at a time (no cell has a western neighbour in the call) the picture is the same.
TEST_F(FarBlocks, ACellSharesTheCornersOfTheCellBeforeItOfItsTexture)
{
    NEED_GL();
    whole_view();
    // The fixture's window: 41 rows of 41 cells, one row with a run of water in it.
    const int other_rows = 40 * (4 + 40 * 2);
    const struct {
        const char *what;
        std::function<void()> make;
        int corners;
    } cases[] = {
        {"one texture", [] {}, 41 * (4 + 40 * 2)},
        {"a run of water splits its row in three", [] { for (int i = 210; i < 220; ++i) regn_planetex[i][200] = 1; },
         other_rows + 3 * 4 + 38 * 2},
        {"every other cell of a row water", [] { for (int i = 200; i <= 240; i += 2) regn_planetex[i][190] = 1; },
         other_rows + 41 * 4},
        {"a cell out of range breaks its row", [] { regn_inrange[220][205] = 0; }, other_rows + 2 * 4 + 38 * 2},
    };
    for (const auto &c : cases) {
        flat_terrain(0.0f);
        std::memset(regn_planetex, 0, sizeof regn_planetex);
        regn_mesh_changed();
        terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0);  // every cell of the window in range
        c.make();
        terrain_draw_mesh(region_terrain_mesh(), 3, 0, 0);
        EXPECT_EQ(terrain_cell_corners(), c.corners) << c.what;
    }

    // Bumpy ground of two land textures and water, from a slant.
    bumpy_three_textures();
    const auto rows = slant_picture([] { terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0); });
    EXPECT_LT(terrain_cell_corners(), 3 * 41 * 41) << "the rows share corners";
    const auto columns = slant_picture([] {
        const int i1 = ren.i1_plot, i2 = ren.i2_plot;
        for (int i = i1; i <= i2; ++i) {
            ren.i1_plot = ren.i2_plot = i;
            terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0);
            EXPECT_EQ(terrain_cell_corners(), 4 * 41) << i;
        }
        ren.i1_plot = i1, ren.i2_plot = i2;
    });
    long ground = 0;
    for (const unsigned char c : columns) ground += c != 0;
    ASSERT_GT(ground, 500000);
    EXPECT_EQ(differing(rows, columns), 0);
}

// The far blocks' corners never land on corners a cell keeps: a window that shrinks, draws its
// blocks and grows back draws what a window built afresh draws.
TEST_F(FarBlocks, AWindowGrownBackDrawsItsKeptCellsAsBuilt)
{
    NEED_GL();
    bumpy_three_textures();
    const terrain_mesh m = mesh(2, 1.0f);
    const auto fresh = slant_picture([&] { terrain_draw_mesh(m, 3, 1, 0); });
    EXPECT_GT(terrain_coarse_blocks(), 0);
    const struct {
        const char *what;
        int i2, j2;
    } shrinks[] = {{"fewer columns", 220, 220}, {"fewer rows", 240, 200}, {"both", 215, 205}};
    for (const auto &c : shrinks) {
        const int i2 = ren.i2_plot, j2 = ren.j2_plot;
        ren.i2_plot = c.i2, ren.j2_plot = c.j2;
        terrain_draw_mesh(m, 3, 1, 0);
        EXPECT_GT(terrain_coarse_blocks(), 0) << c.what;
        ren.i2_plot = i2, ren.j2_plot = j2;
        const auto again = slant_picture([&] { terrain_draw_mesh(m, 3, 1, 0); });
        EXPECT_EQ(differing(fresh, again), 0) << c.what;
    }
}

// Border overlays go out one draw per texture and mask, and more only where cells lay the same
// two in both orders: each cell's layers still blend in their order, so the picture is the one
// of every cell drawn alone.
TEST_F(FarBlocks, BorderLayersShareDrawsAndKeepEachCellsOrder)
{
    NEED_GL();
    auto solid = [](int slot, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
        std::vector<unsigned char> px(8 * 8 * 4);
        for (std::size_t k = 0; k < px.size(); k += 4) px[k] = r, px[k + 1] = g, px[k + 2] = b, px[k + 3] = a;
        OGL_load_tex("test", slot, 0, GL_RGBA, 8, 8, px.data());
    };
    solid(0, 40, 90, 40, 255);
    const int A = 2, B = 3, C = 4, MASK = 20, FAINT = 21;
    solid(A, 250, 40, 40, 255), solid(B, 40, 40, 250, 255), solid(C, 250, 250, 40, 255);
    solid(MASK, 255, 255, 255, 128), solid(FAINT, 255, 255, 255, 70);
    using layers = std::vector<std::pair<int, int>>;  // texture and mask, lowest first
    const struct {
        const char *what;
        layers even, odd;  // the layers of the cells whose i + j is even, odd
        int draws;
    } cases[] = {
        {"two layers alike everywhere", {{A, MASK}, {B, MASK}}, {{A, MASK}, {B, MASK}}, 2},
        {"a pair under and over the other pair", {{A, MASK}, {B, FAINT}}, {{B, FAINT}, {C, MASK}}, 3},
        {"the same two in both orders", {{A, MASK}, {B, MASK}}, {{B, MASK}, {A, MASK}}, 3},
        {"three layers, the lowest again on top", {{A, MASK}, {B, FAINT}, {A, MASK}}, {{A, MASK}}, 3},
    };
    for (const auto &c : cases) {
        for (int i = 0; i < REGN_I; ++i)
            for (int j = 0; j < REGN_J; ++j) {
                const layers &l = (i + j) % 2 == 0 ? c.even : c.odd;
                regn_planetex[i][j] = BORDER_CELL;
                regn_bord_tex[i][j][0] = 0;
                for (int k = 1; k <= 3; ++k) {
                    const bool has = std::size_t(k) <= l.size();
                    regn_bord_tex[i][j][k] = has ? l[std::size_t(k - 1)].first : NO_BORDER_TEX;
                    regn_bord_alpha[i][j][k] = has ? l[std::size_t(k - 1)].second : MASK;
                }
            }
        regn_mesh_changed();
        const auto together = slant_picture([] { terrain_draw_mesh(region_terrain_mesh(), 3, 1, 1); });
        EXPECT_EQ(terrain_border_draws(), c.draws) << c.what;
        const auto alone = slant_picture([] {
            const int i1 = ren.i1_plot, i2 = ren.i2_plot, j1 = ren.j1_plot, j2 = ren.j2_plot;
            for (int i = i1; i <= i2; ++i)
                for (int j = j1; j <= j2; ++j) {
                    ren.i1_plot = ren.i2_plot = i, ren.j1_plot = ren.j2_plot = j;
                    terrain_draw_mesh(region_terrain_mesh(), 3, 1, 1);
                }
            ren.i1_plot = i1, ren.i2_plot = i2, ren.j1_plot = j1, ren.j2_plot = j2;
        });
        long lit = 0;
        for (std::size_t k = 0; k + 2 < alone.size(); k += 3) lit += alone[k] > 100 || alone[k + 2] > 100;
        ASSERT_GT(lit, 100000) << c.what << ": the layers show";
        EXPECT_EQ(differing(together, alone), 0) << c.what;
    }
}

// Seen at a slant, the blocks draw the ground their cells drew: on level ground with water
// the same picture to within a few levels, and on bumpy ground scattered with cells of another
// texture, where blocks meet cells drawn on their own, no crack shows the background.
TEST_F(FarBlocks, TheBlocksDrawTheGroundOfTheirCellsWithoutCracks)
{
    NEED_GL();
    three_textures();
    auto picture = [&](const terrain_mesh &m) { return slant_picture([&] { terrain_draw_mesh(m, 3, 1, 0); }); };

    // Level ground with a pool of water two rows deep.
    for (int i = 226; i < 236; ++i) regn_planetex[i][206] = regn_planetex[i][207] = 1;
    regn_mesh_changed();
    const auto cells = picture(mesh(0, 0.0f));
    const auto level = picture(mesh(2, 0.0f));
    for (const int size : {2, 4, 8}) EXPECT_GT(terrain_coarse_blocks(size), 0) << size;
    int worst = 0;
    long differing = 0, drawn = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int d = std::abs(int(cells[k]) - int(level[k]));
        worst = std::max(worst, d);
        differing += d > 2;
        drawn += cells[k] != 0;
    }
    ASSERT_GT(drawn, 500000) << "the ground fills most of the picture";
    EXPECT_LE(differing, drawn / 1000) << "worst " << worst;

    // Bumps up to 40 m on cells of 100 m, the corners of 2 x 2 blocks that lie inside the edges
    // of 4 x 4 blocks 60 m higher still, and a scatter of the other texture's cells: each edge
    // where blocks meet cells or blocks of another size bends at a node one side leaves out.
    for (int i = 0; i < REGN_I; ++i)
        for (int j = 0; j < REGN_J; ++j) {
            const bool small_corner = i % 2 == 0 && j % 2 == 0 && (i % 4 != 0 || j % 4 != 0);
            regn_xyz[i][j][1] =
                40.0f * std::sin(1.3f * float(i)) * std::cos(0.7f * float(j)) + (small_corner ? 60.0f : 0.0f);
            regn_planetex[i][j] = (7 * i + 3 * j) % 23 == 0 ? 2 : 0;
        }
    regn_mesh_changed();
    const auto bumpy_cells = picture(mesh(0, 0.0f));
    const auto bumpy = picture(mesh(2, 1.0f));
    const int merged = terrain_coarse_blocks();
    EXPECT_GT(merged, 100);
    EXPECT_GT(terrain_coarse_blocks(2), 0) << "some blocks meet cells drawn on their own and larger blocks";
    EXPECT_GT(terrain_coarse_blocks(4), 0);
    long cracks = 0, ground = 0, moved = 0;
    for (std::size_t p = 0; p + 2 < bumpy.size(); p += 3) {
        const bool was = bumpy_cells[p] || bumpy_cells[p + 1] || bumpy_cells[p + 2];
        const bool is = bumpy[p] || bumpy[p + 1] || bumpy[p + 2];
        ground += was;
        cracks += was && !is;
        for (int c = 0; c < 3; ++c) moved += bumpy[p + c] != bumpy_cells[p + c];
    }
    ASSERT_GT(ground, 500000);
    EXPECT_GT(moved, 1000) << "the bumps left out change the picture, so the blocks were drawn";
    EXPECT_EQ(cracks, 0);
}

}  // namespace
