// Hullwright starts in an installation, draws frames and ends when its window is closed.
#include "kv_program_run.H"

TEST(HullwrightRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Hullwright", false); }
