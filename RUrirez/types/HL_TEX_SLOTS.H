// The texture slot plan: every numbered range of texture slots, which programs hold
// textures there, and a compile-time check that no two ranges one program holds
// overlap. Slot numbers are also the OpenGL texture names; plug-in textures take
// names above the plan.
#pragma once

// Programs by bit: which of them load textures into a range.
enum : unsigned {
    TEX_IN_VANTREL = 1u,
    TEX_IN_HULLWRIGHT = 2u,
    TEX_IN_TERRASHAPER = 4u,
    TEX_IN_WINGSMITH = 8u,
    TEX_IN_SKYTELLER = 16u,
    TEX_IN_ALL = 31u
};

struct tex_slot_range {
    int lo, hi;           // first and last slot, both included
    unsigned programs;    // TEX_IN_... bits
};

constexpr bool in_slot_range(int id, tex_slot_range r) { return id >= r.lo && id <= r.hi; }

// The number of planned slots (ren.vram has one entry per slot).
constexpr int TEX_SLOT_COUNT = 20000;
// The first texture name a plug-in may take.
constexpr int TEX_FIRST_PLUGIN = TEX_SLOT_COUNT;

constexpr tex_slot_range TEX_LAND_USE{0, 48, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};
constexpr tex_slot_range TEX_RUNWAYS{152, 175, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};
constexpr tex_slot_range TEX_WORLD_BUILDINGS{188, 191, TEX_IN_VANTREL};
// The simulator's world pictures: runway markings, cars, person, hits, chute, clouds, fire,
// overlays, moon phases, the movie screen, roads, trees, the planet's two hemispheres.
constexpr tex_slot_range TEX_RUNWAY_MARKINGS{50, 151, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WORLD_PICTURES{192, 205, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WORLD_OVERLAYS{207, 211, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WORLD_MOON{213, 237, TEX_IN_VANTREL};  // ice and scratches, then moon phases
constexpr tex_slot_range TEX_WORLD_MOVIE{254, 254, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WORLD_ROADS{255, 262, TEX_IN_VANTREL};  // roads, taxi line, land-use border
constexpr tex_slot_range TEX_WORLD_TREES{267, 273, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_PLANET{274, 275, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WIND_DAMAGE{305, 305, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_LIGHT_SPOT{206, 206, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_LANDING_LIGHT{212, 212, TEX_IN_VANTREL};  // the lamp's beam
// The landing light's pool on the ground, made from the beam whenever the light is placed.
constexpr tex_slot_range TEX_LANDING_POOL{315, 315, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WATER_FRAMES{238, 253, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_MOVIE_FRAME{310, 310, TEX_IN_ALL};
// The clouds' pictures made while flying: the shadow being drawn, the shadow, the cirrus
// shadow, and the puff layer's smaller picture.
constexpr tex_slot_range TEX_CLOUD_PICTURES{311, 314, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_AIRCRAFT_PAINT{400, 443, TEX_IN_VANTREL | TEX_IN_HULLWRIGHT};
constexpr tex_slot_range TEX_INTERFACE{444, 449, TEX_IN_ALL};  // symbols, the two-byte font, instrument fonts
// The simulator's panel pictures beside the instrument atlas: the attitude face, the compass
// and HSI roses, the aircraft's custom panel picture, and the weather-radar picture.
constexpr tex_slot_range TEX_PANEL_BLEND{450, 450, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_PANEL_ROSES{451, 452, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_PANEL_CUSTOM{453, 453, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_RADAR{454, 454, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_NONE_MARK{455, 455, TEX_IN_ALL};  // never holds a texture: "none"
constexpr tex_slot_range TEX_BACKGROUND{456, 467, TEX_IN_ALL};
// The scenery editor's overlay picture, drawn half transparent over the map.
constexpr tex_slot_range TEX_MAP_OVERLAY{499, 499, TEX_IN_TERRASHAPER};
// Instrument images of the aircraft editor's panel and object textures share
// 500-999: no program holds both.
constexpr tex_slot_range TEX_INSTRUMENTS{500, 1002, TEX_IN_HULLWRIGHT};
constexpr tex_slot_range TEX_OBJECTS{500, 999, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};
constexpr tex_slot_range TEX_BORDER_MASKS{4000, 4685, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};
constexpr tex_slot_range TEX_WEAPONS{4701, 4701 + 24 * 10 - 1, TEX_IN_VANTREL | TEX_IN_HULLWRIGHT};
// Custom terrain texture k of a tile (land use 1000 + k) lives in slot 5000 + k.
constexpr tex_slot_range TEX_CUSTOM_TERRAIN{5000, 19999, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};

// Land use 1000 + k names custom terrain texture k (k 0..14999); land use of a border
// cell between two land uses.
constexpr int LANDUSE_CUSTOM_FIRST = 1000;
constexpr int custom_terrain_slot(int k) { return TEX_CUSTOM_TERRAIN.lo + k; }
constexpr bool is_custom_terrain_slot(int id) { return in_slot_range(id, TEX_CUSTOM_TERRAIN); }
constexpr bool is_border_mask_slot(int id) { return in_slot_range(id, TEX_BORDER_MASKS); }

namespace tex_plan_check {
constexpr tex_slot_range all[] = {TEX_RUNWAY_MARKINGS, TEX_WORLD_PICTURES, TEX_WORLD_OVERLAYS, TEX_WORLD_MOON,
                                  TEX_WORLD_MOVIE,   TEX_WORLD_ROADS, TEX_WORLD_TREES,     TEX_PLANET,
                                  TEX_WIND_DAMAGE,
                                  TEX_LAND_USE,      TEX_RUNWAYS,     TEX_WORLD_BUILDINGS, TEX_LIGHT_SPOT,
                                  TEX_LANDING_LIGHT, TEX_WATER_FRAMES, TEX_MOVIE_FRAME,    TEX_AIRCRAFT_PAINT,
                                  TEX_INTERFACE,     TEX_PANEL_BLEND, TEX_PANEL_ROSES,     TEX_PANEL_CUSTOM,
                                  TEX_RADAR,         TEX_NONE_MARK,   TEX_BACKGROUND,      TEX_INSTRUMENTS,
                                  TEX_OBJECTS,       TEX_BORDER_MASKS, TEX_WEAPONS,        TEX_CUSTOM_TERRAIN,
                                  TEX_MAP_OVERLAY,   TEX_CLOUD_PICTURES, TEX_LANDING_POOL};
constexpr int count = sizeof all / sizeof all[0];

constexpr bool sound()
{
    for (int a = 0; a < count; ++a) {
        if (all[a].lo < 0 || all[a].hi < all[a].lo || all[a].hi >= TEX_SLOT_COUNT) return false;
        for (int b = a + 1; b < count; ++b)
            if ((all[a].programs & all[b].programs) && all[a].lo <= all[b].hi && all[b].lo <= all[a].hi) return false;
    }
    return true;
}
static_assert(sound(), "two texture slot ranges of one program overlap, or a range leaves the plan");
}  // namespace tex_plan_check
