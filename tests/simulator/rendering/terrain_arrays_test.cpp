// The region's terrain keeps its drawing arrays between frames: a frame over an unchanged
// region builds no cell again, and each way the region or its textures change has the next
// frame build the cells it draws anew.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <GL/gl.h>

#include "HL_BITMAP.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "FLIGHT_MODEL.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "flat_terrain.H"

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
    // Cells built by one frame of the region's terrain (every cell of the window in range).
    std::uint64_t frame()
    {
        const std::uint64_t before = terrain_cells_built();
        terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0);
        return terrain_cells_built() - before;
    }
};

TEST_F(RegionTerrain, BuiltOnceThenAgainAfterEachChange)
{
    NEED_GL();
    const std::uint64_t cells = 41 * 41;
    EXPECT_EQ(frame(), cells);
    // Water moves every frame, but through its texture coordinates only.
    EXPECT_EQ(frame(), 0u);

    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"ground laid anew", [] { flat_terrain(12.0f); }},
        {"the loader's mark", [] { regn_mesh_changed(); }},
        {"a land texture of another shape", [] { ren.tex_tiles[0] = 1.5f; }},
        {"the viewer a cell further on", [] { ++ren.ic_plot; }},
        {"water become land", [] { ren.tex_is_water[1] = 0, ren.vram[1] = 1024; }},
    };
    for (const auto &c : changes) {
        c.make();
        EXPECT_EQ(frame(), cells) << c.change;
        EXPECT_EQ(frame(), 0u) << c.change;
    }
    // A wider window builds only the cells it adds.
    ren.i2_plot = 241;
    EXPECT_EQ(frame(), 41u);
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
    solid(312, true);
    flt[0].lan_lite = flt[0].tax_lite = 0;
    // The shadow texture spans x -2000..2000 (s 0..1) at the layer's base, 1000 m up.
    ren.shadow_final_tex = 312;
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
        glClearColor(0, 0, 1, 1);
        glDepthMask(GL_TRUE);  // whatever the last drawing left, the depth is cleared too
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OGL_forget_state();
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, 1.0e5f);
        glFogf(GL_FOG_END, 1.0e6f);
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

}  // namespace
