// The proportional font's glyph boxes against the fonts they are drawn from: a box wider than
// the glyph leaves a gap after it in every text that uses it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HL_FONT_TABLE.H"

#if defined(KESTOVAR_MAKE_IMAGES)
TEST(FontWidths, EveryGlyphBoxFitsTheFont)
{
    const std::string cmd = std::string("'") + KESTOVAR_MAKE_IMAGES + "' --check-widths '" + KESTOVAR_FONT_DIR + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "make_images names the glyphs above";
}
#endif

// Text that joins words with a hyphen is as wide as its letters: the hyphen is no wider than
// a narrow letter, so "Re-save" does not read "Re- save".
TEST(FontWidths, HyphenIsANarrowGlyph)
{
    using font_table::prop_width;
    EXPECT_LE(prop_width('-'), prop_width('r'));
    EXPECT_LT(prop_width('-'), prop_width('e'));
}

// The same for the slash: "Aircraft/Gliders" reads without a gap after it.
TEST(FontWidths, SlashIsANarrowGlyph)
{
    using font_table::prop_width;
    EXPECT_LE(prop_width('/'), prop_width('r'));
}
