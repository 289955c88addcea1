// Skyteller starts in an installation, draws frames and ends when its window is closed.
#include "kv_program_run.H"

TEST(SkytellerRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Skyteller", false); }
