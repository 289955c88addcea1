// The instrument pictures' captions against the room the pictures give them: a caption too long
// for its picture at the smallest size was cut at the right ("TURN COORDINATO", "FLAP IND",
// "ANN TES"); now it is squeezed across, every letter drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if defined(KESTOVAR_MAKE_INSTRUMENTS) && defined(KESTOVAR_FONT_DIR)
TEST(InstrumentCaptions, NoCaptionReachesPastItsWidth)
{
    const std::string cmd =
        std::string("'") + KESTOVAR_MAKE_INSTRUMENTS + "' --check-captions '" + KESTOVAR_FONT_DIR + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "make_instruments names the cut captions above";
}
#endif
