// The sea models, made here in code: the carrier, the frigate, the oil rig and the oil
// platform, as quads, line segments and lights in the boat's frame (x starboard, y up from
// the water line, z aft, metres). Only the outlines, deck heights and light layout matter to
// the rest of the simulator; the hulls, superstructures and lattices give them their look.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "RENDERING.H"
#include "SHIPS.H"

sea_mesh carrier_mesh, frigate_mesh, rig_mesh, platform_mesh;
float carrier_lights[70][3];

namespace {

const float BOOM_LENGTH = 106.0f;
const float SIDES[2] = {0.0f, 0.25f}, RAILS[2] = {0.25f, 0.5f}, PANELS[2] = {0.5f, 0.75f}, DECKS[2] = {0.75f, 1.0f};

void quad(std::vector<sea_quad> &out, const float *a, const float *b, const float *c, const float *d, const float *cell)
{
    sea_quad q{};
    const float *p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) q.v[i][k] = p[i][k];
    q.s0 = cell[0], q.s1 = cell[1];
    out.push_back(q);
}

// A box's four walls and its top.
void box(std::vector<sea_quad> &out, float x1, float x2, float y1, float y2, float z1, float z2, const float *cell)
{
    const float c[8][3] = {{x1, y1, z1}, {x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2},
                           {x1, y2, z1}, {x2, y2, z1}, {x2, y2, z2}, {x1, y2, z2}};
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        quad(out, c[k], c[n], c[n + 4], c[k + 4], cell);
    }
    quad(out, c[4], c[5], c[6], c[7], DECKS);
}

void line(sea_mesh &m, float x1, float y1, float z1, float x2, float y2, float z2, float r, float g, float b)
{
    m.lines.push_back({{x1, y1, z1}, {x2, y2, z2}, {r, g, b}});
}

void light(sea_mesh &m, float x, float y, float z, float r, float g, float b, float size, int kind, float pulse = -1.0f)
{
    m.lights.push_back({{x, y, z}, {r, g, b}, size, kind, pulse});
}

// A point of a tower's own frame (legs in x and z, height up its axis) with the axis turned
// about z by tilt degrees, placed at base.
void tower_point(const float *base, float tilt_deg, float x, float y, float z, float *out)
{
    const float a = tilt_deg * 0.017453292f, c = std::cos(a), s = std::sin(a);
    out[0] = base[0] + x * c - y * s;
    out[1] = base[1] + x * s + y * c;
    out[2] = base[2] + z;
}

// A lattice tower: stacked triangles of half-size w (tapering by dw a section) on the axis
// from base, each section h tall, the axis leaning by tilt degrees about z; colour from col(k, rgb).
template <class Colour>
void tower(sea_mesh &m, const float *base, int sections, float h, float w, float dw, Colour col, float tilt_deg = 0.0f)
{
    for (int k = 0; k < sections; ++k) {
        const float s = w - dw * k, y0 = h * k, y1 = y0 + h;
        const float leg[3][2] = {{0.0f, 5.0f * s}, {-4.33f * s, -2.5f * s}, {4.33f * s, -2.5f * s}};
        float rgb[3];
        col(k, rgb);
        for (int i = 0; i < 3; ++i) {
            const int n = (i + 1) % 3;
            float a0[3], a1[3], b1[3];
            tower_point(base, tilt_deg, leg[i][0], y0, leg[i][1], a0);
            tower_point(base, tilt_deg, leg[i][0], y1, leg[i][1], a1);
            tower_point(base, tilt_deg, leg[n][0], y1, leg[n][1], b1);
            line(m, a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], rgb[0], rgb[1], rgb[2]);
            line(m, a1[0], a1[1], a1[2], b1[0], b1[1], b1[2], rgb[0], rgb[1], rgb[2]);
            line(m, a0[0], a0[1], a0[2], b1[0], b1[1], b1[2], rgb[0], rgb[1], rgb[2]);
        }
    }
}

void build_carrier()
{
    sea_mesh &m = carrier_mesh;
    m = sea_mesh{};
    m.deck_y = 21.0f;
    // The deck's outline (the three deck polygons together), walked round from the bow.
    const float edge[12][2] = {{-15, -154}, {15, -154}, {20, -62}, {36, -39}, {36, 98}, {19, 98},
                               {20, 154},   {-19, 160}, {-19, 112}, {-35, 80}, {-35, -51}, {-19, -56}};
    // Below the overhanging flight deck the hull narrows: 17 m either side at the water line,
    // drawn in to a sharp stem over the forward 90 m and cut square at the stern; the keel at
    // y -10 is narrower still and its forefoot raked aft.
    auto water = [](const float *e, float y, float *p) {
        const bool keel = y < 0.0f;
        const float z = std::fmax(keel ? -140.0f : -150.0f, std::fmin(keel ? 145.0f : 152.0f, e[1]));
        const float bow = std::sqrt(std::fmax(0.0f, std::fmin(1.0f, (z + (keel ? 140.0f : 150.0f)) / 90.0f)));
        const float half = (keel ? 11.0f : 17.0f) * bow;
        p[0] = std::fmax(-half, std::fmin(half, e[0]));
        p[1] = y;
        p[2] = z;
    };
    for (int k = 0; k < 12; ++k) {
        const float *e0 = edge[k], *e1 = edge[(k + 1) % 12];
        const float d0[3] = {e0[0], 21.0f, e0[1]}, d1[3] = {e1[0], 21.0f, e1[1]};
        float w0[3], w1[3], k0[3], k1[3];
        water(e0, 0.0f, w0), water(e1, 0.0f, w1), water(e0, -10.0f, k0), water(e1, -10.0f, k1);
        quad(m.hull, d0, d1, w1, w0, k % 3 == 0 ? RAILS : SIDES);
        quad(m.hull, w0, w1, k1, k0, SIDES);
    }
    box(m.hull, 22.0f, 32.0f, 21.0f, 45.0f, -20.0f, 30.0f, PANELS);  // the island
    box(m.hull, 24.0f, 31.0f, 45.0f, 51.0f, -10.0f, 20.0f, PANELS);  // its bridge
    // The flight deck: the main deck in two, the angled deck and the island's sponson.
    const float A[6][3] = {{-19, 21, 160}, {-19, 21, -56}, {-15, 21, -154}, {15, 21, -154}, {20, 21, -62}, {20, 21, 154}};
    const float B[4][3] = {{-19, 21, 112}, {-35, 21, 80}, {-35, 21, -51}, {-19, 21, -56}};
    const float C[4][3] = {{20, 21, -62}, {36, 21, -39}, {36, 21, 98}, {19, 21, 98}};
    const float whole[2] = {0.0f, 1.0f};
    quad(m.deck, A[0], A[1], A[4], A[5], whole);
    quad(m.deck, A[1], A[2], A[3], A[4], whole);
    quad(m.deck, B[0], B[1], B[2], B[3], whole);
    quad(m.deck, C[0], C[1], C[2], C[3], whole);
    // The mast above the island, centred on x 28, z 11.
    const float g = 0.25f;
    const float X = 28.0f, Z = 11.0f;
    line(m, X, 51, Z, X, 60, Z, g, g, g);
    line(m, X - 3, 55, Z, X + 3, 55, Z, g, g, g);
    line(m, X - 10, 51, Z, X + 10, 51, Z, g, g, g);
    line(m, X - 8, 50, Z, X + 8, 50, Z, g, g, g);
    line(m, X, 55, Z - 3, X, 55, Z + 3, g, g, g);
    line(m, X, 45, Z - 10, X, 45, Z + 10, g, g, g);
    line(m, X, 44, Z - 8, X, 44, Z + 8, g, g, g);
    line(m, X - 4, 46, Z, X, 51, Z, g, g, g);
    line(m, X + 4, 46, Z, X, 51, Z, g, g, g);
    line(m, X, 40, Z - 6, X, 45, Z, g, g, g);
    line(m, X, 40, Z + 6, X, 45, Z, g, g, g);
    // Deck lights: both edges of the main deck and the angled deck's centre line.
    int n = 0;
    for (int k = 0; k < 21; ++k, ++n) carrier_lights[n][0] = -19.0f, carrier_lights[n][2] = 150.0f - 15.0f * k;
    for (int k = 0; k < 21; ++k, ++n) carrier_lights[n][0] = 20.0f, carrier_lights[n][2] = 150.0f - 15.0f * k;
    for (int k = 0; k < 21; ++k, ++n) carrier_lights[n][0] = -8.0f - 1.1f * k, carrier_lights[n][2] = 150.0f - 9.5f * k;
    for (int k = 0; k < 63; ++k) carrier_lights[k][1] = 21.2f;
    // The landing aid's datum row across the approach, port side, centred on its ball (66).
    for (int k = 0; k < 7; ++k, ++n) {
        carrier_lights[n][0] = carrier_landing_aid[0] + 1.5f * static_cast<float>(k - 3);
        carrier_lights[n][1] = carrier_landing_aid[1];
        carrier_lights[n][2] = carrier_landing_aid[2];
    }
}

void build_frigate()
{
    sea_mesh &m = frigate_mesh;
    m = sea_mesh{};
    m.deck_y = 7.0f;
    m.pad[0] = -15, m.pad[1] = 15, m.pad[2] = 40, m.pad[3] = 70;
    // Hull: a pointed bow, straight sides, a square stern; deck edge at y 8, keel at y -8.
    const float edge[6][2] = {{0, -100}, {12, -60}, {15, -20}, {15, 84}, {-15, 84}, {-15, -20}};
    const float last[2] = {-12, -60};
    const float *ring[7] = {edge[0], edge[1], edge[2], edge[3], edge[4], edge[5], last};
    for (int k = 0; k < 7; ++k) {
        const float *e0 = ring[k], *e1 = ring[(k + 1) % 7];
        const float d0[3] = {e0[0], 8.0f, e0[1]}, d1[3] = {e1[0], 8.0f, e1[1]};
        const float k0[3] = {0.6f * e0[0], -8.0f, 0.95f * e0[1]}, k1[3] = {0.6f * e1[0], -8.0f, 0.95f * e1[1]};
        quad(m.hull, d0, d1, k1, k0, k == 2 || k == 5 ? RAILS : SIDES);
    }
    box(m.hull, -9.0f, 9.0f, 8.0f, 21.0f, -40.0f, 38.0f, PANELS);  // superstructure: 5 quads
    box(m.hull, -5.0f, 5.0f, 21.0f, 30.0f, -30.0f, -10.0f, PANELS);  // the bridge: 5 quads
    // The fore deck and the deck around the superstructure: 6 quads, 23 in all.
    const float fd[6][3] = {{0, 8, -100}, {12, 8, -60}, {15, 8, -40}, {-15, 8, -40}, {-12, 8, -60}, {15, 8, 40}};
    quad(m.hull, fd[0], fd[1], fd[4], fd[0], DECKS);
    quad(m.hull, fd[4], fd[1], fd[2], fd[3], DECKS);
    const float sd[4][3] = {{9, 8, -40}, {15, 8, -40}, {15, 8, 40}, {9, 8, 40}};
    quad(m.hull, sd[0], sd[1], sd[2], sd[3], DECKS);
    const float pd[4][3] = {{-15, 8, -40}, {-9, 8, -40}, {-9, 8, 40}, {-15, 8, 40}};
    quad(m.hull, pd[0], pd[1], pd[2], pd[3], DECKS);
    const float hd[4][3] = {{-15, 7, 40}, {15, 7, 40}, {15, 7, 70}, {-15, 7, 70}};
    const float whole[2] = {0.0f, 1.0f};
    quad(m.deck, hd[0], hd[1], hd[2], hd[3], whole);
    const float sd2[4][3] = {{-15, 7, 70}, {15, 7, 70}, {15, 7, 84}, {-15, 7, 84}};
    quad(m.hull, sd2[0], sd2[1], sd2[2], sd2[3], DECKS);
    const float sd3[4][3] = {{-9, 8, 38}, {9, 8, 38}, {9, 8, 40}, {-9, 8, 40}};
    quad(m.hull, sd3[0], sd3[1], sd3[2], sd3[3], DECKS);
    // Mast and yards on the centre line between z -17.7 and -28.
    const float g = 0.25f;
    line(m, 0, 50, -22, 0, 60, -22, g, g, g);
    line(m, -6, 50, -22, 6, 50, -22, g, g, g);
    line(m, -8, 38, -22, 8, 38, -22, g, g, g);
    line(m, -10, 37, -22, 10, 37, -22, g, g, g);
    line(m, 0, 44, -17.7f, 0, 44, -28, g, g, g);
    line(m, -4, 46, -22, 0, 50, -22, g, g, g);
    line(m, 4, 46, -22, 0, 50, -22, g, g, g);
    line(m, 0, 40, -28, 0, 50, -22, g, g, g);
    line(m, 0, 33, -17.7f, 0, 44, -22, g, g, g);
    line(m, 0, 30, -22, 0, 50, -22, g, g, g);
    for (int k = 0; k < 36; ++k) {
        const float a = 10.0f * k * 0.017453292f;
        light(m, 14.0f * std::sin(a), 7.0f, 55.0f + 14.0f * std::cos(a), 1.0f, 1.0f, 0.5f, 1.0f, 108);
    }
    for (int k = 0; k < 4; ++k) {
        const float a = (45.0f + 90.0f * k) * 0.017453292f;
        light(m, 16.0f * std::sin(a), 7.0f, 55.0f + 16.0f * std::cos(a), 1.0f, 1.0f, 1.0f, 2.0f, 108);
    }
}

void build_rig()
{
    sea_mesh &m = rig_mesh;
    m = sea_mesh{};
    m.deck_y = 60.0f;
    m.pad[0] = -12, m.pad[1] = 12, m.pad[2] = 53, m.pad[3] = 77;
    const float hd[4][3] = {{-12, 60, 53}, {12, 60, 53}, {12, 60, 77}, {-12, 60, 77}};
    const float whole[2] = {0.0f, 1.0f};
    quad(m.deck, hd[0], hd[1], hd[2], hd[3], whole);
    const float p1[4][3] = {{-35, 55, -45}, {35, 55, -45}, {35, 55, 10}, {-35, 55, 10}};
    const float p2[4][3] = {{-20, 55, 10}, {20, 55, 10}, {20, 55, 50}, {-20, 55, 50}};
    quad(m.plates, p1[0], p1[1], p1[2], p1[3], whole);
    quad(m.plates, p2[0], p2[1], p2[2], p2[3], whole);
    // Hull and legs: 17 quads - the deck house (5), the helideck's stand (4), two pontoons (8).
    box(m.hull, -35.0f, 35.0f, 45.0f, 55.0f, -45.0f, 10.0f, PANELS);
    const float st[4][3] = {{-12, 55, 53}, {12, 55, 53}, {12, 60, 53}, {-12, 60, 53}};
    const float sb[4][3] = {{12, 55, 53}, {12, 55, 77}, {12, 60, 77}, {12, 60, 53}};
    const float sc[4][3] = {{12, 55, 77}, {-12, 55, 77}, {-12, 60, 77}, {12, 60, 77}};
    const float sa[4][3] = {{-12, 55, 77}, {-12, 55, 53}, {-12, 60, 53}, {-12, 60, 77}};
    for (const auto *q : {st, sb, sc, sa}) quad(m.hull, q[0], q[1], q[2], q[3], RAILS);
    for (float x : {-28.0f, 28.0f}) {
        const float x1 = x - 4, x2 = x + 4, y1 = -5, y2 = 3, z1 = -50, z2 = 50;
        const float c[8][3] = {{x1, y1, z1}, {x2, y1, z1}, {x2, y1, z2}, {x1, y1, z2},
                               {x1, y2, z1}, {x2, y2, z1}, {x2, y2, z2}, {x1, y2, z2}};
        for (int k = 0; k < 4; ++k) quad(m.hull, c[k], c[(k + 1) % 4], c[(k + 1) % 4 + 4], c[k + 4], SIDES);
    }
    // Five lattice towers: three legs in bands, the derrick and a small mast.
    auto banded = [](int k, float *rgb) {
        const float c = std::fmax(0.0f, std::fmin(0.5f, 0.5f * (1.0f - 0.1f * k)));
        if (k % 2 == 0) rgb[0] = 1 - c, rgb[1] = c, rgb[2] = c;
        else rgb[0] = rgb[1] = rgb[2] = 1 - c;
    };
    auto grey = [](int, float *rgb) { rgb[0] = rgb[1] = rgb[2] = 0.6f; };
    const float b0[3] = {0, 0, 40}, b1[3] = {-28, 0, -33}, b2[3] = {28, 0, -33}, b3[3] = {0, 61, 0}, b4[3] = {0, 54, 65};
    tower(m, b0, 21, 5.0f, 1.0f, 0.0f, banded);
    tower(m, b1, 21, 5.0f, 1.0f, 0.0f, banded);
    tower(m, b2, 21, 5.0f, 1.0f, 0.0f, banded);
    tower(m, b3, 21, 5.0f, 3.0f, 0.125f, grey);
    tower(m, b4, 2, 2.5f, 1.0f, 0.0f, grey);
    for (int k = 0; k < 18; ++k) {
        const float a = 20.0f * k * 0.017453292f;
        light(m, 11.0f * std::sin(a), 60.0f, 65.0f + 11.0f * std::cos(a), 1.0f, 1.0f, 0.5f, 1.0f, 108);
    }
    for (int k = 0; k < 4; ++k) {
        const float a = (45.0f + 90.0f * k) * 0.017453292f;
        light(m, 13.0f * std::sin(a), 60.0f, 65.0f + 13.0f * std::cos(a), 1.0f, 1.0f, 1.0f, 2.0f, 106);
    }
    for (const float *b : {b0, b1, b2, b3}) {
        const bool derrick = b == b3;
        const float h = derrick ? 0.5f : 1.0f, top = b[1] + 105.0f;
        const float leg[3][2] = {{0.0f, 5.0f * h}, {-4.33f * h, -2.5f * h}, {4.33f * h, -2.5f * h}};
        for (const auto &l : leg)
            light(m, b[0] + l[0], top, b[2] + l[1], 1.0f, derrick ? 0.0f : 1.0f, derrick ? 0.0f : 1.0f, 1.0f, 106,
                  derrick ? 0.0f : -1.0f);
    }
}

void build_platform()
{
    sea_mesh &m = platform_mesh;
    m = sea_mesh{};
    m.deck_y = 97.0f;
    m.pad[0] = -15, m.pad[1] = 15, m.pad[2] = 75, m.pad[3] = 105;
    const float hd[4][3] = {{-15, 97, 75}, {15, 97, 75}, {15, 97, 105}, {-15, 97, 105}};
    const float whole[2] = {0.0f, 1.0f};
    quad(m.deck, hd[0], hd[1], hd[2], hd[3], whole);
    // Six panels: the decks at 55-65, 65-95 and 95-110 m.
    box(m.hull, -36.0f, 36.0f, 55.0f, 65.0f, -36.0f, 36.0f, PANELS);
    box(m.hull, -30.0f, 30.0f, 65.0f, 95.0f, -30.0f, 60.0f, PANELS);
    box(m.hull, -17.0f, 17.0f, 95.0f, 110.0f, -17.0f, 17.0f, PANELS);
    // Two round legs from the water to the lower deck.
    for (float x : {-25.0f, 25.0f})
        for (int k = 0; k < 8; ++k) {
            const float a0 = 45.0f * k * 0.017453292f, a1 = 45.0f * (k + 1) * 0.017453292f, r = 5.0f;
            const float q[4][3] = {{x + r * std::sin(a0), 0, r * std::cos(a0)}, {x + r * std::sin(a1), 0, r * std::cos(a1)},
                                   {x + r * std::sin(a1), 55, r * std::cos(a1)}, {x + r * std::sin(a0), 55, r * std::cos(a0)}};
            quad(m.hull, q[0], q[1], q[2], q[3], SIDES);
        }
    // Trusses at 65, 95 and 110 m.
    const float truss_y[3] = {65, 95, 110};
    const int truss_col[3] = {21, 23, 29};
    for (int t = 0; t < 3; ++t) {
        const float g = truss_col[t] == 21 ? 0.4f : truss_col[t] == 29 ? 0.1f : 0.1f;
        const float r = truss_col[t] == 23 ? 0.5f : g, y = truss_y[t];
        for (int k = 0; k < 8; ++k) line(m, -36.0f + 9.0f * k, y, -36.0f, -27.0f + 9.0f * k, y - 5.0f, -36.0f, r, g, g);
    }
    auto bands = [](int k, float *rgb) {
        if (k % 2 == 0) rgb[0] = 0.5f, rgb[1] = rgb[2] = 0.1f;
        else rgb[0] = rgb[1] = rgb[2] = 0.6f;
    };
    const float derrick[3] = {0, 110, 0};
    tower(m, derrick, 20, 3.0f, 4.0f, 0.16f, bands);
    // Three crane booms leaning out over the sea, 106 m long, a red light at each tip.
    const struct { float base[3], tilt; } booms[3] = {{{35, 117, 5}, -50}, {{35, 115, 35}, -75}, {{-35, 115, 0}, 45}};
    for (const auto &b : booms) {
        tower(m, b.base, 20, BOOM_LENGTH / 20.0f, 0.8f, 0.03f, bands, b.tilt);
        float tip[3];
        tower_point(b.base, b.tilt, 0.0f, BOOM_LENGTH, 0.0f, tip);
        light(m, tip[0], tip[1], tip[2], 1.0f, 0.0f, 0.0f, 1.0f, 106, 23.0f);
    }
    // Helideck ring and deck-edge lights, leg lights by level.
    for (int k = 0; k < 18; ++k) {
        const float a = 20.0f * k * 0.017453292f;
        light(m, 12.0f * std::sin(a), 97.0f, 90.0f + 12.0f * std::cos(a), 1.0f, 1.0f, 0.5f, 1.0f, 108);
    }
    const struct { float half, y, step; int n; } rows[] = {
        {38, 83, 14.4f, 10}, {38, 67, 14.4f, 10}, {32, 103, 12, 10}, {32, 97, 12, 10},
        {19, 128, 6.8f, 5},  {19, 112, 6.8f, 5},  {17, 118, 5.6f, 5}, {17, 113, 5.6f, 5}};
    for (const auto &r : rows)
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < r.n; ++k) {
                const float t = -r.half + r.step * k;
                const float x = side == 0 ? t : side == 1 ? r.half : side == 2 ? -t : -r.half;
                const float z = side == 0 ? -r.half : side == 1 ? t : side == 2 ? r.half : -t;
                light(m, x, r.y, z, 1.0f, 1.0f, 1.0f, 1.0f, 106);
            }
    for (int k = 0; k < 23; ++k)
        for (float x : {-30.0f, 30.0f})
            for (float z : {-5.0f, 5.0f})
                light(m, x, 2.4f * k, z, 1.0f, 1.0f, 0.5f, 1.0f, 106, k % 2 ? 2.0f * k : -1.0f);
}

}  // namespace

void build_sea_meshes()
{
    build_carrier();
    build_frigate();
    build_rig();
    build_platform();
}
