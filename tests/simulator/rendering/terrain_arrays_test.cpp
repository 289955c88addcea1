// The region's terrain keeps its drawing arrays between frames: a frame over an unchanged
// region builds no cell again, and each way the region or its textures change has the next
// frame build the cells it draws anew.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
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

}  // namespace
