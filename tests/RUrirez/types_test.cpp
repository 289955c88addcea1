/*
 * Reads app_id without setting it, so a changed value left behind fails.
 */
#include <gtest/gtest.h>

#include "HL_TYPES.H"

TEST(Types, ProgramIdentityDefaultsToTheSimulator) { EXPECT_EQ(app_id, APP_VANTREL); }
