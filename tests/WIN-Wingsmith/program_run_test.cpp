// Wingsmith starts in an installation, draws frames and ends when its window is closed.
#include "kv_program_run.H"

TEST(WingsmithRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Wingsmith", false); }
