/*
 * Checks the conversions between the numbers stored in scenery files and the values the program
 * works with: packed terrain codes, positions, runway light codes, surface textures, runway end
 * names, tile and custom file paths, and the nearest record with a given id. Most checks walk a
 * table of inputs with expected results, and several go there and back through a pair of
 * functions. The last test works on the shared records pth and ren and on the frame origin hook,
 * so it puts back what it changes for the tests that run after it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_ENV.H"
#include "id_lookup_case.H"
#include "io_temp_dir.H"
#include "IO_UTILS.H"

namespace {

// One row of the terrain table: the code and file version that go in, then the outputs expected.
// Rotation is not an output of code_to_state; it only picks which corner coordinates to expect.
struct node_case {
    int code, vers;
    int landuse, size, x, y, custom;
    int rotation;  // 0: no texture coordinates written
};

// Corner texture coordinates of a rotation, for checking against code_to_state.
void expected_st(int rot, int x, int y, int size, float st[4][2])
{
    // The size digit is one less than the number of pieces along a side, so size 3 gives four
    // pieces of 0.25 each.
    const float f = 1.0f / (size + 1);
    float a = 0, b = 0;
    // Row 0 is an empty filler, so that rotations 1 to 4 index the table directly.
    const int order[5][4][2] = {{},
                                {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
                                {{1, 1}, {1, 0}, {0, 0}, {0, 1}},
                                {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
                                {{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    // a and b are the low corner of the piece after turning. With rotation 2, x 1, y 2 and size 3
    // they are 0.5 and 0.25; corner 0 then adds one whole piece to both, giving 0.75 and 0.5.
    if (rot == 1) { a = y * f; b = (size - x) * f; }
    if (rot == 2) { a = (size - x) * f; b = (size - y) * f; }
    if (rot == 3) { a = (size - y) * f; b = x * f; }
    if (rot == 4) { a = x * f; b = y * f; }
    for (int k = 0; k < 4; k++) {
        st[k][0] = a + order[rot][k][0] * f;
        st[k][1] = b + order[rot][k][1] * f;
    }
}

}  // namespace

TEST(SceneryCodes, TerrainNodeCodes)
{
    const node_case cases[] = {
        {123, 650, 123, 0, 0, 0, 0, 0},                // plain land use, no coordinates
        {123201005, 650, 1005, 3, 1, 2, 0, 2},         // custom texture piece, rotation 2, f = 0.25
        {132101234, 650, 1234, 2, 1, 3, 0, 1},
        {111300999, 650, 999, 0, 0, 0, 111, 3},        // standard land use keeps the custom digits
        {211402000, 650, 2000, 1, 2, 1, 0, 4},
        {240012, 6, 7, 0, 0, 0, 0, 4},                  // version 6: rotation in the 5th digit, old uses
        {2, 6, 15, 0, 0, 0, 0, 0},
        {14, 6, 1, 0, 0, 0, 0, 0},
        {6, 6, 19, 0, 0, 0, 0, 0},
        {1999, 6, 7, 0, 0, 0, 0, 0},
        {102005, 6, 1005, 0, 0, 0, 0, 0},
        {-5, 650, 0, 0, 0, 0, 0, 0},                    // never a negative land use
    };
    for (const node_case &c : cases) {
        // No row expects -1, so an output that code_to_state leaves unwritten fails its check.
        int landuse = -1, size = -1, x = -1, y = -1, custom = -1;
        float st[4][2];
        // -7 lies outside any texture coordinate expected here, so finding it afterwards shows
        // that no coordinates were written.
        for (auto &p : st) p[0] = p[1] = -7.0f;
        code_to_state(&landuse, st, &size, &x, &y, &custom, c.code, c.vers);
        EXPECT_EQ(landuse, c.landuse) << c.code;
        EXPECT_EQ(size, c.size) << c.code;
        EXPECT_EQ(x, c.x) << c.code;
        EXPECT_EQ(y, c.y) << c.code;
        EXPECT_EQ(custom, c.custom) << c.code;
        if (c.rotation == 0) {
            EXPECT_EQ(st[0][0], -7.0f) << c.code;
            continue;
        }
        // The coordinates come from the code's own digits.
        const int dx = c.code / 100000000 % 10, dy = c.code / 10000000 % 10, ds = c.code / 1000000 % 10;
        // The digits are taken from the code and not from the expected outputs, because the two
        // can differ: 111300999 reports size, x and y as 0, yet its corners are those of x 1, y 1,
        // size 1 and rotation 3.
        float want[4][2];
        expected_st(c.rotation, dx, dy, ds, want);
        for (int k = 0; k < 4; k++) {
            EXPECT_FLOAT_EQ(st[k][0], want[k][0]) << c.code << " corner " << k;
            EXPECT_FLOAT_EQ(st[k][1], want[k][1]) << c.code << " corner " << k;
        }
    }
    float st[4][2];
    // Null is allowed for the outputs a caller does not want; the coordinates are still filled.
    code_to_state(nullptr, st, nullptr, nullptr, nullptr, nullptr, 123201005, 650);
    EXPECT_FLOAT_EQ(st[0][0], 0.75f);  // rotation 2: a = (3 - 1) / 4 + f
    EXPECT_FLOAT_EQ(st[0][1], 0.5f);
}

TEST(SceneryCodes, PositionsLightsSurfacesAndNames)
{
    // Offsets within the degree are clamped to 0 and 1 before packing: 1.2 becomes 9999 and -0.1
    // becomes 0.
    EXPECT_EQ(lat_lon_to_code(47 + 1.2, -123 - 0.1, 47, -123), 99990000);
    // The upper digits hold latitude and the lower four longitude, each rounded to the nearest of
    // 9999 steps: 0.5 is 4999.5, so 5000, and 0.75 is 7499.25, so 7499.
    EXPECT_EQ(lat_lon_to_code(47.5, -122.25, 47, -123), 5000 * 10000 + 7499);
    // A latitude that is not a number packs as 0, and a huge longitude as the last step.
    EXPECT_EQ(lat_lon_to_code(0.0 / 0.0, 1e30, 0, 0), 9999);
    float lat, lon;
    // A negative code has 10000 added once before it is split: -5 becomes 9995, which is latitude
    // step 0 and longitude step 9995.
    code_to_lat_lon(-5, &lat, &lon, 10.0f, 20.0f);
    EXPECT_FLOAT_EQ(lat, 10.0f);
    EXPECT_FLOAT_EQ(lon, 20.0f + 9995.0f / 9999.0f);
    code_to_lat_lon(lat_lon_to_code(47.5, -122.25, 47, -123), &lat, &lon, 47.0f, -123.0f);
    EXPECT_NEAR(lat, 47.5f, 1e-4f);
    EXPECT_NEAR(lon, -122.25f, 1e-4f);

    // Every latitude step a code can hold, each beside some longitude step, reads as the
    // steps divided by 9999 in float.
    int wrong = 0;
    long long first_wrong = 0;
    for (long long q = -214749; q <= 214749; q++) {
        // Multiplying by 7919 scatters the longitude steps over the latitudes; adding 10000 before
        // the second remainder keeps the step from 0 to 9999 when q is negative. The outermost q
        // can leave the range of int, hence the skip below.
        const long long code = q * 10000 + (q * 7919 % 10000 + 10000) % 10000;
        if (code < INT_MIN || code > INT_MAX) continue;
        // Only one 10000 is added, so lower codes stay negative and both parts truncate toward
        // zero: -15838 becomes -5838, latitude step 0 and longitude step -5838.
        const int c = static_cast<int>(code), shifted = c < 0 ? c + 10000 : c;
        code_to_lat_lon(c, &lat, &lon, 10.0f, 20.0f);
        // The comparison is exact on purpose, so the division must be done in float as here.
        // Failures are counted and only the first is named, to keep the output short.
        if (lat != 10.0f + static_cast<float>(shifted / 10000) / 9999.0f ||
            lon != 20.0f + static_cast<float>(shifted % 10000) / 9999.0f)
            if (wrong++ == 0) first_wrong = code;
    }
    EXPECT_EQ(wrong, 0) << "first at code " << first_wrong;

    const int a[2] = {0, 3}, b[2] = {1, 4}, c[2] = {2, 5};
    // Each digit is a value plus one, first the a, b and c of one end, then those of the other: 0,
    // 1, 2 and 3, 4, 5 become 123456.
    EXPECT_EQ(lgts_to_code(a, b, c), 123456);
    int ra[2], rb[2], rc[2];
    code_to_lgts(ra, rb, rc, 123456);
    EXPECT_EQ(ra[0], 0); EXPECT_EQ(rb[0], 1); EXPECT_EQ(rc[0], 2);
    EXPECT_EQ(ra[1], 3); EXPECT_EQ(rb[1], 4); EXPECT_EQ(rc[1], 5);
    for (int code : {0, 999999, -123456, 1999999999}) {  // defaults, and never out of range
        code_to_lgts(ra, rb, rc, code);
        for (int e = 0; e < 2; e++) {
            EXPECT_TRUE(ra[e] >= 0 && ra[e] <= 3 && rb[e] >= 0 && rb[e] <= 5 && rc[e] >= 0 && rc[e] <= 7) << code;
            if (code <= 0) {
                EXPECT_TRUE(ra[e] == 1 && rb[e] == 1 && rc[e] == 1) << code;
            }
        }
    }
    // Values outside their range are packed as digit 0. Without that, 9 plus one would be 10 and
    // spill into the next digit.
    const int bad[2] = {9, -1};
    EXPECT_EQ(lgts_to_code(bad, bad, bad), 0);

    for (int s = 1; s <= 13; s++) EXPECT_EQ(code_with_tex(tex_with_code(s)), s);
    EXPECT_EQ(tex_with_code(6), TEX_HELIPAD);
    EXPECT_EQ(tex_with_code(13), TEX_RWY_WATER);
    // An unknown code falls back to the line texture, while a texture that has no code gives 0.
    EXPECT_EQ(tex_with_code(99), TEX_RWY_LINE);
    EXPECT_EQ(code_with_tex(TEX_RWY_THRESHOLD_UNPAVED), 0);

    // The far end is 18 away with L and R exchanged, while C and W stay. Names starting with H get
    // a direction instead, and a third character is kept only if it is a digit. Text that is
    // neither comes back unchanged for both ends.
    struct {
        const char *numstr, *end1, *end2;
    } rw[] = {{"09L", "09L", "27R"}, {"36", "36", "18"},       {"18C", "18C", "36C"}, {"27R", "27R", "09L"},
              {"xAB", "xAB", "xAB"}, {"H1x", "H1to North", "H1to South"}, {"01W", "01W", "19W"},
              {"H1", "H1to North", "H1to South"}, {"H12", "H12to North", "H12to South"}};
    for (const auto &r : rw) {
        // Twelve bytes is an exact fit for the longest result here, "H12to South" with its ending
        // zero.
        char e1[12], e2[12];
        rway_end_names(r.numstr, e1, e2);
        EXPECT_STREQ(e1, r.end1) << r.numstr;
        EXPECT_STREQ(e2, r.end2) << r.numstr;
    }

    // The folder is the corner of the ten-degree block, rounded down, so -1 falls in -10. Latitude
    // is clamped to -90 and 89, while longitude wraps: 181 becomes -179, and 2147483647 leaves 127
    // after whole turns.
    struct {
        int lat, lon;
        const char *path;
    } tiles[] = {{47, -123, "+40-130/+47-123.env"}, {-1, 0, "-10+000/-01+000.env"},
                 {-90, -180, "-90-180/-90-180.env"}, {89, 179, "+80+170/+89+179.env"},
                 {5000, 181, "+80-180/+89-179.env"}, {-2147483647, 2147483647, "-90+120/-90+127.env"}, {0, -2147483647, "+00-130/+00-127.env"}};
    for (const auto &t : tiles) {
        char out[20];
        return_latlon_str_ENV(t.lat, t.lon, out);
        EXPECT_STREQ(out, t.path) << t.lat << " " << t.lon;
    }
}

TEST(SceneryCodes, CustomFilePathsAndNormals)
{
    char name[150] = "houses", path[500] = {};
    // A last argument of 1 builds the path from the name; 0 takes the name back out of the path.
    custom_file_path("/k/Custom Scenery:", 5, name, path, 1);
    EXPECT_STREQ(path, "/k/Custom Scenery:custom objects:houses.obj");
    char back[150];
    custom_file_path("/k/Custom Scenery:", 5, back, path, 0);
    EXPECT_STREQ(back, "houses");
    // A name of 300 letters has to be cut to the 149 that fit the caller's buffer with an ending
    // zero.
    std::strcpy(path, std::string("/k/Custom Scenery:custom terrain textures:" + std::string(300, 'n') + ".bmp").c_str());
    custom_file_path("/k/Custom Scenery:", 18, back, path, 0);
    EXPECT_EQ(std::strlen(back), 149u);
    {
        alert_recorder alerts;
        EXPECT_THROW(custom_file_path("", 4, name, path, 1), fatal_alert);
        EXPECT_EQ(alerts.seen.back().lines[0], "Bad get_custom_file type!");
    }
    const float x[3] = {2, 0, 0}, z[3] = {0, 0, 3};
    float n[3];
    // The normal is the first vector crossed with the second, scaled to length one: z by x points
    // up, and the other order points down.
    find_normal_vects(z, x, n);
    EXPECT_FLOAT_EQ(n[0], 0.0f);
    EXPECT_FLOAT_EQ(n[1], 1.0f);
    EXPECT_FLOAT_EQ(n[2], 0.0f);
    find_normal_vects(x, z, n);
    EXPECT_FLOAT_EQ(n[1], -1.0f);
    // Parallel vectors have a cross product of zero length, which cannot be scaled; the result is
    // then straight up.
    find_normal_vects(x, x, n);
    EXPECT_FLOAT_EQ(n[1], 1.0f);
}

namespace {
struct t_rwy {
    float lat, lon;
};
struct t_apt {
    char id[5];
    // An airport has no position of its own, so the distance is measured to a runway, and one
    // without runways is passed over.
    std::vector<t_rwy> rwy;
};
struct t_nav {
    int type;
    float lat, lon;
    char id[5];
};
struct t_fix {
    float lat, lon;
    char name[6];
};
}  // namespace

TEST(SceneryCodes, NearestRecordById)
{
    const std::vector<t_apt> apts = {{"KSEA", {{47.4f, -122.3f}}}, {"KSEA", {{10.0f, 10.0f}}}, {"KBFI", {}},
                                     {"KSEA", {{10.0f, 10.0f}}},   {"KBFI", {{47.5f, -122.3f}}}};
    const std::vector<t_nav> navs = {{3, 47.0f, -122.0f, "SEA"}, {2, 47.0f, -122.0f, "SEA"},
                                     {3, 1000.0f, 0.0f, "FAR"}, {3, 11.0f, 11.0f, "SEA"}};
    const std::vector<t_fix> fixes = {{45.0f, -120.0f, "ALPHA"}, {46.0f, -121.0f, "ALPHA"}};
    // Type 1 searches airports, 2 and 3 navaids of that type, and 11 fixes; 13 is found at index 0
    // whatever the id. The navaid at latitude 1000 is too far off to be found at all.
    const kvtest::id_lookup_case cases[] = {
        {"KSEA", 1, 47.0f, -122.0f, 1, 0}, {"KSEA", 1, 10.0f, 10.0f, 1, 1},  // first of equals wins
        {"KBFI", 1, 0.0f, 0.0f, 1, 4},     {"KXXX", 1, 0.0f, 0.0f, 0, -1},
        {"SEA ", 3, 12.0f, 12.0f, 1, 3},   {"SEA", 2, 12.0f, 12.0f, 1, 1},   // 4th character blank: cut
        {"FAR", 3, 0.0f, 0.0f, 0, -1},     {"ALPHA", 11, 46.1f, -121.0f, 1, 1},
        {"ANY", 13, 0.0f, 0.0f, 1, 0},
    };
    for (const auto &c : cases) {
        int index = -1;
        EXPECT_EQ(find_index_from_id(apts, navs, &fixes, c.id, c.type, &index, c.lat, c.lon), c.found) << c.id;
        EXPECT_EQ(index, c.index) << c.id << " " << c.type;
    }
    int index = -1;
    // Without a fix list a fix is simply not found. The cast gives the null pointer a type to
    // deduce the record from.
    EXPECT_EQ(find_index_from_id(apts, navs, static_cast<const std::vector<t_fix> *>(nullptr), "ALPHA", 11, &index,
                                 0.0f, 0.0f),
              0);
}

TEST(SceneryCodes, LookupsOverTheSharedRecords)
{
    char keep_path[sizeof pth.custom_scene_path];
    std::memcpy(keep_path, pth.custom_scene_path, sizeof keep_path);
    std::strcpy(pth.custom_scene_path, "/k/Custom Scenery:");
    char name[150] = "tower", path[500];
    rel_abs_custom_file_path(18, name, path, 1);
    EXPECT_STREQ(path, "/k/Custom Scenery:custom terrain textures:tower.bmp");
    std::memcpy(pth.custom_scene_path, keep_path, sizeof keep_path);

    const int keep_tex[3] = {ren.tex_of_use[0], ren.tex_of_use[14], ren.tex_of_use[96]};
    ren.tex_of_use[0] = 5;
    ren.tex_of_use[14] = 1;
    ren.tex_of_use[96] = 40;
    // Uses up to 96 go through the table and 97 comes back as itself. From 1000 on, 4000 is added,
    // and a negative use takes the texture of use 0.
    EXPECT_EQ(landuse_to_tex(14), 1);
    EXPECT_EQ(landuse_to_tex(96), 40);
    EXPECT_EQ(landuse_to_tex(97), 97);
    EXPECT_EQ(landuse_to_tex(1005), 5005);
    EXPECT_EQ(landuse_to_tex(1000 + 14999), 19999);
    EXPECT_EQ(landuse_to_tex(-3), 5);
    ren.tex_of_use[0] = keep_tex[0];
    ren.tex_of_use[14] = keep_tex[1];
    ren.tex_of_use[96] = keep_tex[2];

    // Fixes the origin of the local frame, so that the expected angles do not depend on where
    // another test left it.
    local_frame_origin_hook = [](double *lat0, double *lon0) {
        *lat0 = 48.0;
        *lon0 = -121.5;
    };
    EXPECT_NEAR(z_north_os(30.0f, -122.5f), 0.5f, 1e-5f);  // sin 30 x 1 degree
    EXPECT_NEAR(z_north_os(0.0f, -100.0f), 0.0f, 1e-6f);
    local_frame_origin_hook = nullptr;
}
