// The frame's picture only reads the flight: Vantrel started on its installation, flying
// close behind a tanker with a network master followed, draws the same frame a second time
// and every record of the flight is as the first drawing left it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "SHELL.H"
#include "sim_window.H"
#include "started_vantrel.H"
#include "udp_peer.H"
#include "HL_CLOCK.H"
#include "HL_WINDOWS.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace shell_frame_draw_test {

namespace {

// The records a drawing could wrongly move, each kept as its bytes.
struct record {
    const char *name;
    const void *at;
    size_t size, each;  // each: the size of one of its entries
};
std::vector<record> flight_records()
{
    return {{"the planes' flight (fuel, position, traffic) of plane", flt, sizeof flt, sizeof flt[0]},
            {"the view", &ren, sizeof ren, sizeof ren},
            {"the look-up view's ease", &wnd.lookup_rat_act, sizeof wnd.lookup_rat_act, sizeof wnd.lookup_rat_act},
            {"the peers", &net, sizeof net, sizeof net},
            {"the network's counts", &udp_count, sizeof udp_count, sizeof udp_count},
            {"the environment", &env, sizeof env, sizeof env},
            {"the weather", &atm, sizeof atm, sizeof atm},
            {"the flight's settings", &set, sizeof set, sizeof set},
            {"the flight's log and places", &msc, sizeof msc, sizeof msc}};
}
std::vector<std::string> kept(const std::vector<record> &records)
{
    std::vector<std::string> bytes;
    for (const record &r : records) bytes.emplace_back(static_cast<const char *>(r.at), r.size);
    return bytes;
}

class FrameDraw : public kvtest::StartedVantrel {
protected:
    void TearDown() override
    {
        StartedVantrel::TearDown();
        std::memset(&net, 0, sizeof net);
    }
};

TEST_F(FrameDraw, DrawingTheSameFrameTwiceLeavesTheFlightAsItWas)
{
    ASSERT_EQ(wnd.top_win, WIN_MAIN);
    // A tanker in slot 1 whose probe meets the user's, the user's tanks half full.
    set.draw_aircrafts = 2;
    load_traffic_plane(1);
    ASSERT_NE(pln[1].name[0], 0);
    init_plane_slot(1, flt[0].the, flt[0].psi, flt[0].phi, flt[0].x, flt[0].y, flt[0].z, 0.0f);
    pln[0].has_refuel = pln[1].has_refuel = 1;
    pln[1].refuel_X = pln[0].refuel_X, pln[1].refuel_Y = pln[0].refuel_Y, pln[1].refuel_Z = pln[0].refuel_Z;
    for (int t = 0; t < 3; ++t) flt[0].m_fuel[t] = 0.5f * pln[0].m_fuel_tot * pln[0].tank_rat[t];
    // The copy follows a master (a peer in slots 6-9) that sends it keys.
    udp_peer::point_slot(6, 49001);
    UDP_close();
    UDP_set_port(0);
    UDP_init();
    ren.view_type = CMD_VIEW_FORWARD;
    for (int k = 0; k < 3; ++k) kvtest::scripted_frame();

    const std::vector<record> records = flight_records();
    SIM_frame_picture();
    // A datagram arrives while the frame is drawn: the next frame's update takes it.
    const char key = 'p';
    ASSERT_EQ(udp_peer::feed(udp_peer::datagram("CHAR", 0, &key, 1)), 1);
    const long handled = udp_count.processed;
    const std::vector<std::string> first = kept(records);
    SIM_frame_picture();
    const std::vector<std::string> second = kept(records);
    for (size_t k = 0; k < records.size(); ++k) {
        size_t at = 0;
        while (at < first[k].size() && first[k][at] == second[k][at]) ++at;
        EXPECT_TRUE(first[k] == second[k]) << records[k].name << " " << at / records[k].each << " changed at byte "
                                           << at % records[k].each;
    }

    kvtest::scripted_frame();
    EXPECT_EQ(udp_count.processed, handled + 1);
}

}  // namespace

}  // namespace shell_frame_draw_test
