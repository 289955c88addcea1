// Vantrel on the built installation in the cockpit view with two data rows on the screen and
// a peer's needle, knob and text over the panel. The picture is left beside the build
// (flight_screen_data.png) for a person to look at; the test finds the grey data boxes and
// the needle picture's white where they were put.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "cockpit_run.H"
#include "scene_run.H"
#include "udp_peer.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_flight_screen_picture_test {

namespace {

constexpr int W = 1024, H = 768;
constexpr long SHOT = 40;
std::vector<unsigned char> shot;

// What a peer sends every frame: the long white needle at 35 degrees, the knob, one line.
void peer_sends(long)
{
    const cust_struct needle{0, 1, 840.0f, 150.0f, 35.0f, 0.0f, 0.0f, 32.0f, 256.0f};
    const cust_struct knob{1, 2, 960.0f, 70.0f, 0.0f, 128.0f, 0.0f, 256.0f, 128.0f};
    text_struct t{};
    t.font = 'k', t.color = 59, t.x = 760.0f, t.y = 20.0f;
    std::strcpy(t.text, "PEER: FUEL 1234 LB");
    udp_peer::feed(udp_peer::datagram("CUST", 0, &needle, sizeof needle));
    udp_peer::feed(udp_peer::datagram("CUST", 0, &knob, sizeof knob));
    udp_peer::feed(udp_peer::datagram("TEXT", 0, &t, sizeof t));
}

void before(long n)
{
    cockpit_run::noon_in_cockpit(n);
    std::memset(set.data_to_screen, 0, sizeof set.data_to_screen);
    set.data_to_screen[3] = set.data_to_screen[17] = 1;
}

void after(long n)
{
    if (n != SHOT) return;
    shot = scene_run::read_screen(W, H);
    PLAT_png_write_rgb((std::string(KESTOVAR_INSTALL_DIR) + "/../flight_screen_data.png").c_str(), shot.data(), W, H);
}

// Pixels of (x0..x1, y0..y1) that are light grey or white (the needle, tinted by colour 0).
int white_in(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const unsigned char *p = &shot[(size_t(y) * W + x) * 3];
            if (p[0] > 150 && p[1] > 150 && p[2] > 150) ++n;
        }
    return n;
}

// Pixels of (x0..x1, y0..y1) in the data values' yellow (colour 48) over the box's grey.
int value_ink_in(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const unsigned char *p = &shot[(size_t(y) * W + x) * 3];
            if (p[0] > 140 && p[1] > 130 && p[2] + 40 < p[0]) ++n;
        }
    return n;
}

TEST(FlightScreenPicture, DataBoxesAndAPeersNeedleAndText)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    scene_run::hooks h;
    h.frame_start = peer_sends;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(cockpit_run::run(SHOT + 1, h), 0);
    ASSERT_EQ(shot.size(), size_t(W * H * 3));
    // The needle's shaft, turned 35 degrees clockwise about (840, 150): its upper half lies up
    // and to the right of the pivot.
    EXPECT_GT(white_in(845, 160, 910, 250), 100);
    EXPECT_EQ(white_in(700, 160, 790, 250), 0) << "turned the other way";
    // The two data boxes: grey over the sky at the top left, one below the other.
    const unsigned char *box = &shot[(size_t(725) * W + 200) * 3], *sky = &shot[(size_t(725) * W + 400) * 3];
    EXPECT_LT(int(box[0]) + box[1] + box[2], int(sky[0]) + sky[1] + sky[2] - 60);
    // Each value keeps to its column: the last cell before the next column's value (36 units on)
    // is blank in both boxes' value lines, so two values never run together.
    for (int row = 0; row < 2; ++row) {
        const int X = 3, Y = 725 - 38 * row;
        EXPECT_GT(value_ink_in(X, Y - 1, X + 36 * 8, Y + 8), 100) << "box " << row << " shows its values";
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(value_ink_in(X + 36 * k - 5, Y - 1, X + 36 * k - 1, Y + 8), 0) << "box " << row << ", column " << k;
    }
}

}  // namespace

}  // namespace links_flight_screen_picture_test
