// Hullwright starts in an installation, draws frames and ends when its window is closed, or
// when another X client destroys its window or has its connection closed.
#include "kv_program_run.H"

TEST(HullwrightRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Hullwright", false); }

class HullwrightEndedFromX : public ::testing::TestWithParam<kvtest::x_end> {};

TEST_P(HullwrightEndedFromX, KeepsItsSettings) { kvtest::expect_editor_ended_from_x_keeps_settings("Hullwright", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Ways, HullwrightEndedFromX,
                         ::testing::Values(kvtest::x_end::destroy_window, kvtest::x_end::kill_client),
                         [](const auto &info) { return std::string(kvtest::x_end_name(info.param)); });
