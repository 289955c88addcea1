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
constexpr tex_slot_range TEX_LIGHT_SPOT{206, 206, TEX_IN_VANTREL | TEX_IN_HULLWRIGHT};
constexpr tex_slot_range TEX_LANDING_LIGHT{212, 212, TEX_IN_VANTREL};  // the lamp's beam
// The landing light's pool on the ground, made from the beam whenever the light is placed.
constexpr tex_slot_range TEX_LANDING_POOL{315, 315, TEX_IN_VANTREL};
constexpr tex_slot_range TEX_WATER_FRAMES{238, 253, TEX_IN_VANTREL | TEX_IN_TERRASHAPER};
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

// The plane shadows, plane p's at lo + p (one per plane slot).
constexpr tex_slot_range TEX_PLANE_SHADOWS{178, 187, TEX_IN_VANTREL};

// Single slots inside the ranges above, named by the picture they hold.
// The runway pictures: the asphalt one at the named slot, the concrete one at + 1.
constexpr int TEX_RWY_BLAST = 50;               // rway_blas.bmp
constexpr int TEX_RWY_DISPLACED_1 = 52;         // rway_dis1.bmp
constexpr int TEX_RWY_DISPLACED_2 = 54;         // rway_dis2.bmp
constexpr int TEX_RWY_DISPLACED_3 = 56;         // rway_dis3.bmp
constexpr int TEX_RWY_THRESHOLD_1 = 58;         // rway_thr1.bmp
constexpr int TEX_RWY_THRESHOLD_2 = 60;         // rway_thr2.bmp
constexpr int TEX_RWY_LETTER_L = 62;            // rway_L.bmp
constexpr int TEX_RWY_LETTER_C = 64;            // rway_C.bmp
constexpr int TEX_RWY_LETTER_R = 66;            // rway_R.bmp
constexpr int TEX_RWY_NUMBERS = 68;             // rway_space.bmp, then number n (1..36) at + 2n
constexpr int TEX_RWY_NUMBERS_LAST = 141;       // the concrete 36
constexpr int TEX_RWY_SEMI = 142;               // rway_semi.bmp
constexpr int TEX_RWY_FIXED_DISTANCE = 144;     // rway_fdmk.bmp
constexpr int TEX_RWY_TOUCHDOWN_1 = 146;        // rway_tdz1.bmp
constexpr int TEX_RWY_TOUCHDOWN_2 = 148;        // rway_tdz2.bmp
constexpr int TEX_RWY_TOUCHDOWN_3 = 150;        // rway_tdz3.bmp
constexpr int TEX_RWY_TURN = 152;               // rway_turn.bmp
constexpr int TEX_RWY_PAVEMENT = 154;           // rway_pave.bmp
constexpr int TEX_RWY_SHOULDER_LEFT = 156;      // rway_Lat_L_Blast.bmp
constexpr int TEX_RWY_SHOULDER_RIGHT = 158;     // rway_Lat_R_Blast.bmp
constexpr int TEX_RWY_LINE = 160;               // rway_line.bmp
// The unpaved runways' line pictures, one slot each.
constexpr int TEX_RWY_GRASS = 162;              // runways:grass:rway_line.bmp
constexpr int TEX_RWY_DIRT = 163;               // runways:dirt:rway_line.bmp
constexpr int TEX_RWY_GRAVEL = 164;             // runways:grav:rway_line.bmp
constexpr int TEX_RWY_LAKEBED = 165;            // runways:lakebed:rway_line.bmp
constexpr int TEX_HELIPAD = 166;                // helipad.bmp (asphalt, concrete at + 1)
constexpr int TEX_HELIPAD_GRASS = 168;          // runways:grass:helipad.bmp
constexpr int TEX_HELIPAD_DIRT = 169;           // runways:dirt:helipad.bmp
constexpr int TEX_RWY_THRESHOLD_UNPAVED = 170;  // grass, dirt, gravel, lakebed rway_thr1.bmp, in that order
constexpr int TEX_RUNWAY_SKIDS = 174;           // runways:skids.bmp
constexpr int TEX_RWY_WATER = 175;              // a water runway: no picture of its own
constexpr int TEX_BUILDINGS = 188;              // world:buildings:buildings.bmp
constexpr int TEX_BUILDINGS_LIT = 189;          // its night picture
constexpr int TEX_DECK = 190;                   // world:buildings:deck.bmp
constexpr int TEX_SURFACES = 191;               // world:buildings:surfaces.bmp
constexpr int TEX_CARS = 192;                   // world:roads:cars.bmp
constexpr int TEX_PERSON = 193;                 // world:person.bmp
constexpr int TEX_HITS = 194;                   // world:HITS1.bmp, then HITS2 in the next slot
constexpr int TEX_CHUTE = 196;                  // world:chute.bmp
constexpr int TEX_CIRRUS = 197;                 // one of the four cirrus pictures
constexpr int TEX_CUMULUS = 198;                // world:clouds:cld_cumulus.bmp
constexpr int TEX_FIRE = 199;                   // world:fire:fire.bmp, twelve frames stacked
constexpr int TEX_FLAME_BURNER_FAST = 200;      // world:fire:flame_burner_fast.bmp
constexpr int TEX_FLAME_BURNER_SLOW = 201;      // world:fire:flame_burner_slow.bmp
constexpr int TEX_FLAME_ROCKET = 202;           // world:fire:flame_rocket_liq.bmp
constexpr int TEX_BLOWING_SNOW = 204;           // world:overlays:bsnow.bmp
constexpr int TEX_FENCE = 205;                  // world:overlays:fence.bmp
constexpr int TEX_LIGHTS = TEX_LIGHT_SPOT.lo;   // world:overlays:lights.bmp
constexpr int TEX_PROP_DISC = 207;              // world:overlays:prop_disc.bmp
constexpr int TEX_SMOKE = 208;                  // world:overlays:smoke.bmp
constexpr int TEX_WAKE = 210;                   // world:overlays:wake.bmp
constexpr int TEX_CLOUD_PUFF = 211;             // world:clouds:cloud.bmp
constexpr int TEX_ICE = 213;                    // world:overlays:ice.bmp
constexpr int TEX_SCRATCHES = 214;              // world:overlays:scratches.bmp
constexpr int TEX_MOON_PHASES = 215;            // moon phase k (0..22) at + k
constexpr int TEX_ROADS = TEX_WORLD_ROADS.lo;   // road kind k at + 2k, its bridge at + 2k + 1
constexpr int TEX_TAXI_LINE = 261;              // runways:taxiline.bmp
constexpr int TEX_BORDER_EDGE = 262;            // the riverbank, the land-use borders' mask
constexpr int TEX_TREES = TEX_WORLD_TREES.lo;   // the trees' side picture, the tree frames after it
constexpr int TEX_PLANET_WEST = 274;            // the planet's western hemisphere
constexpr int TEX_PLANET_EAST = 275;            // and its eastern one
constexpr int TEX_CLOUD_SHADOW_BUILD = 311;     // the cloud shadow being drawn
constexpr int TEX_CLOUD_SHADOW = 312;           // the cloud shadow the ground shows
constexpr int TEX_CIRRUS_SHADOW = 313;          // the cirrus layer's shadow
constexpr int TEX_PUFF_PICTURE = 314;           // the puff layer's smaller picture
constexpr int TEX_INTERFACE_ATLAS = 444;        // interface.png: buttons, symbols, the font
constexpr int TEX_TWO_BYTE_FONT = 445;          // the two-byte language's glyphs
constexpr int TEX_FONT_NEAREST = 446;           // panel_test_nearest.bmp
constexpr int TEX_FONT_NEAREST_LIT = 447;       // panel_test_nearest_LIT.bmp
constexpr int TEX_FONT_LINEAR = 448;            // panel_test_linear.bmp
constexpr int TEX_FONT_LINEAR_LIT = 449;        // panel_test_linear_LIT.bmp
constexpr int TEX_COMPASS_ROSE = TEX_PANEL_ROSES.lo;  // panel_compass_rose.bmp
constexpr int TEX_HSI_ROSE = TEX_PANEL_ROSES.hi;      // panel_HSI_rose.bmp
constexpr int TEX_NONE = TEX_NONE_MARK.lo;      // a model part without a texture
constexpr int TEX_REFERENCE = TEX_INSTRUMENTS.hi;  // the aircraft editor's reference picture

// A runway's surface is kept as the slot of its picture (TEX_RWY_LINE asphalt, + 1 concrete,
// TEX_RWY_GRASS ... TEX_RWY_WATER); the ground under a wheel off every runway is below them all.
constexpr int SURFACE_TERRAIN = TEX_RUNWAY_MARKINGS.lo - 1;
constexpr bool unpaved_runway(int surface)
{
    return (surface >= TEX_RWY_GRASS && surface <= TEX_RWY_LAKEBED) || surface == TEX_HELIPAD_GRASS ||
           surface == TEX_HELIPAD_DIRT;
}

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
                                  TEX_MAP_OVERLAY,   TEX_CLOUD_PICTURES, TEX_LANDING_POOL, TEX_PLANE_SHADOWS};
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

constexpr int singles[] = {TEX_RWY_BLAST, TEX_RWY_DISPLACED_1, TEX_RWY_DISPLACED_2, TEX_RWY_DISPLACED_3 + 1,
                           TEX_RWY_THRESHOLD_1, TEX_RWY_THRESHOLD_2, TEX_RWY_LETTER_L, TEX_RWY_LETTER_C,
                           TEX_RWY_LETTER_R, TEX_RWY_NUMBERS, TEX_RWY_NUMBERS_LAST, TEX_RWY_SEMI,
                           TEX_RWY_FIXED_DISTANCE, TEX_RWY_TOUCHDOWN_1, TEX_RWY_TOUCHDOWN_2, TEX_RWY_TOUCHDOWN_3,
                           TEX_RWY_TURN, TEX_RWY_PAVEMENT, TEX_RWY_SHOULDER_LEFT, TEX_RWY_SHOULDER_RIGHT,
                           TEX_RWY_LINE + 1, TEX_RWY_GRASS, TEX_RWY_DIRT, TEX_RWY_GRAVEL, TEX_RWY_LAKEBED,
                           TEX_HELIPAD, TEX_HELIPAD_GRASS, TEX_HELIPAD_DIRT, TEX_RWY_THRESHOLD_UNPAVED + 3,
                           TEX_RWY_WATER, TEX_RUNWAY_SKIDS, TEX_BUILDINGS, TEX_BUILDINGS_LIT, TEX_DECK, TEX_SURFACES, TEX_CARS,
                           TEX_PERSON, TEX_HITS, TEX_HITS + 1, TEX_CHUTE, TEX_CIRRUS, TEX_CUMULUS, TEX_FIRE,
                           TEX_FLAME_BURNER_FAST, TEX_FLAME_BURNER_SLOW, TEX_FLAME_ROCKET, TEX_FLAME_ROCKET + 1,
                           TEX_BLOWING_SNOW, TEX_FENCE, TEX_LIGHTS, TEX_PROP_DISC, TEX_SMOKE, TEX_WAKE,
                           TEX_CLOUD_PUFF, TEX_ICE, TEX_SCRATCHES, TEX_MOON_PHASES, TEX_MOON_PHASES + 22,
                           TEX_ROADS, TEX_TAXI_LINE, TEX_BORDER_EDGE, TEX_TREES, TEX_PLANET_WEST,
                           TEX_PLANET_EAST, TEX_CLOUD_SHADOW_BUILD, TEX_CLOUD_SHADOW, TEX_CIRRUS_SHADOW,
                           TEX_PUFF_PICTURE, TEX_INTERFACE_ATLAS, TEX_TWO_BYTE_FONT, TEX_FONT_NEAREST,
                           TEX_FONT_NEAREST_LIT, TEX_FONT_LINEAR, TEX_FONT_LINEAR_LIT, TEX_COMPASS_ROSE,
                           TEX_HSI_ROSE, TEX_NONE, TEX_REFERENCE};

constexpr bool planned(int id)
{
    for (const tex_slot_range &r : all)
        if (in_slot_range(id, r)) return true;
    return false;
}

constexpr bool singles_planned()
{
    for (int id : singles)
        if (!planned(id)) return false;
    return true;
}
static_assert(singles_planned(), "a named texture slot lies outside every range of the plan");
}  // namespace tex_plan_check
