// Numbers placed into a language text by our own format: the text says where and with how
// many decimals, never what is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "HL_MENUS.H"

TEST(TextWithNumbers, NumbersGoWhereTheTextSaysWithItsDecimals)
{
    const double two[2] = {1.234567, -0.5};
    const struct {
        const char *text;
        int count;
        const char *want;
    } cases[] = {
        {"resting pitch %.2f deg, height %.2f m", 2, "resting pitch 1.23 deg, height -0.50 m"},
        {"%f and %d", 2, "1.234567 and -0"},
        {"%5.1f%% done", 1, "1.2% done"},
        {"no numbers", 2, "no numbers"},
        {"%.1f %.1f %.1f", 2, "1.2 -0.5 "},            // more conversions than numbers
        {"%s then %n then %.3f", 2, " then  then 1.235"},  // kinds that are not numbers are left out
        {"trailing %", 2, "trailing "},
    };
    char out[500];
    for (const auto &c : cases) {
        text_with_numbers(c.text, two, c.count, out, sizeof out);
        EXPECT_EQ(std::string(out), c.want) << c.text;
    }
    // Decimals are limited to 20.
    char twenty[64];
    std::snprintf(twenty, sizeof twenty, "%.20f", two[0]);
    text_with_numbers("%.99999f", two, 1, out, sizeof out);
    EXPECT_STREQ(out, twenty);
    const double odd[1] = {std::nan("")};
    text_with_numbers("%.2f", odd, 1, out, sizeof out);
    EXPECT_STREQ(out, "0.00");
    // A small buffer is never overrun.
    char small[8];
    text_with_numbers("height %.2f m", two, 1, small, sizeof small);
    EXPECT_STREQ(small, "height ");
}
