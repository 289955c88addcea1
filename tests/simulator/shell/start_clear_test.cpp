// The start-up's first step: what an earlier start left in the simulator's records and in
// the tables the scenery and the weather fill later is gone before anything reads them.
#include <gtest/gtest.h>

#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "SIM_MAIN.H"
#include "CAMERA.H"
#include "RENDERING.H"
#include "kv_install.H"

namespace {

vec_lin_struct some_line() { return vec_lin_struct{}; }

// Leaves something in every record and table the start-up clears.
void leave_an_earlier_start()
{
    set.draw_aircrafts = 7;
    std::strcpy(pln[4].name, "left over.acf");
    flt[2].smoking = 1;
    replay_ring[8999].net_time = 12.5f;
    replay_ring_index = 17;
    replay_ring_last = 3;
    regn_xyz[450][400][1] = 812.0f;
    regn_landuse[3][5] = 14;
    precip_grid[255][255] = 0.7f;
    apt_lcl_to_wrl[199] = 42;
    vor_lcl_to_wrl[0] = 5;
    ndb_lcl_to_wrl[7] = 9;
    apt_lcl_max = 199;
    vor_lcl_max = 3;
    ndb_lcl_max = 7;
    for (auto *lines : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river})
        lines->assign(3, some_line());
}

template <class T, std::size_t N>
bool all_zero(const T (&a)[N])
{
    const unsigned char *b = reinterpret_cast<const unsigned char *>(a);
    for (std::size_t i = 0; i < sizeof a; ++i)
        if (b[i]) return false;
    return true;
}

void expect_nothing_left(const char *when)
{
    EXPECT_EQ(set.draw_aircrafts, 0) << when;
    EXPECT_EQ(pln[4].name[0], 0) << when;
    EXPECT_EQ(flt[2].smoking, 0) << when;
    EXPECT_EQ(replay_ring[8999].net_time, 0.0f) << when;
    EXPECT_EQ(replay_ring_index, 0) << when;
    EXPECT_EQ(replay_ring_last, 0) << when;
    EXPECT_TRUE(all_zero(regn_xyz)) << when;
    EXPECT_TRUE(all_zero(regn_landuse)) << when;
    EXPECT_TRUE(all_zero(precip_grid)) << when;
    EXPECT_TRUE(all_zero(apt_lcl_to_wrl)) << when;
    EXPECT_TRUE(all_zero(vor_lcl_to_wrl)) << when;
    EXPECT_TRUE(all_zero(ndb_lcl_to_wrl)) << when;
    EXPECT_EQ(apt_lcl_max, -1) << when;  // empty lists, not one entry each
    EXPECT_EQ(vor_lcl_max, -1) << when;
    EXPECT_EQ(ndb_lcl_max, -1) << when;
    for (auto *lines : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river})
        EXPECT_TRUE(lines->empty()) << when;
}

// A whole start in a test installation, quitting after `frames` frames.
void run_a_start(int frames, void (*before)() = nullptr)
{
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    PLAT_use_scripted_backend();
    PLAT_override_exe_folder(dir.str().c_str());
    PLAT_quit_after_frames(frames);
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    static int instance;
    if (before) before();
    EXPECT_EQ(WinMain(&instance, nullptr, nullptr, 1), 0);
    alert_test_hook = nullptr;
    PLAT_override_exe_folder(nullptr);
    PLAT_use_system_backend();
    program_hooks = program_hooks_struct{};
}

TEST(StartClear, TheFirstStepLeavesNothingOfAnEarlierStart)
{
    // The first start of a process finds the zeros of static storage and clears nothing; a
    // later one clears what the one before left.
    run_a_start(1);
    leave_an_earlier_start();
    program_hooks_struct hooks = SIM_program_hooks();
    ASSERT_NE(hooks.clear_records, nullptr);
    hooks.clear_records();
    expect_nothing_left("after the clearing step");
}

TEST(StartClear, TheCameraStartsAsAtTheFirstStart)
{
    // An orbit view's smoothed distance and angles and the followed weapon of an earlier start:
    // a later one's chase view swung in from the earlier view, as far out as it was.
    circ_dist_now = 350.0f;
    circ_psi_now = 0.8f;
    circ_the_now = 0.12f;
    tracked_wpn_slot = 3;
    SIM_program_hooks().clear_records();
    EXPECT_EQ(circ_dist_now, 0.0f);
    EXPECT_EQ(circ_psi_now, 0.0f);
    EXPECT_EQ(circ_the_now, 0.0f);
    EXPECT_EQ(tracked_wpn_slot, -1);
}

TEST(StartClear, ASecondStartFindsNoLinesOfTheFirst)
{
    // A whole start in a test installation: its region has no tile lines, so whatever is
    // left of an earlier start would show.
    run_a_start(3, leave_an_earlier_start);
    for (auto *lines : {&vec_roads, &vec_trail, &vec_rails, &vec_power, &vec_taxis, &vec_river})
        EXPECT_TRUE(lines->empty());
    EXPECT_EQ(replay_ring[8999].net_time, 0.0f);
}

}  // namespace
