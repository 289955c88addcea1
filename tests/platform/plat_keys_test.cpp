// Key events become the virtual-key codes the key handling reads, and typed text its characters.
#include <gtest/gtest.h>

#include <vector>

#include "PLAT.H"
#include "PLAT_internal.H"

// SDL's scancode and keycode numbers, as its key events carry them.
TEST(PlatKeys, KeyEventsBecomeVirtualKeys)
{
    const int kp = 1 << 30;  // keycodes of keys without a character
    const struct {
        int scancode, keycode, vk;
    } cases[] = {
        {4, 'a', PLAT_VK_A},                 // A
        {29, 'z', 'Z'},                      // Z on a US layout
        {26, 'z', 'Z'},                      // the Z of a German layout sits where US has Y
        {30, '1', '1'},                      // digit row
        {30, '&', '1'},                      // digit row of a French layout: still the digit
        {39, '0', '0'},
        {89, kp | 89, PLAT_VK_NUMPAD0 + 1},  // keypad 1
        {96, kp | 96, PLAT_VK_NUMPAD0 + 8},  // keypad 8
        {58, kp | 58, PLAT_VK_F1},
        {69, kp | 69, PLAT_VK_F1 + 11},      // F12
        {45, '-', PLAT_VK_MINUS},
        {46, '=', PLAT_VK_EQUALS},
        {47, '[', PLAT_VK_LEFTBRACKET},
        {53, '`', PLAT_VK_GRAVE},
        {49, '\\', PLAT_VK_BACKSLASH},
        {40, '\r', PLAT_VK_RETURN},
        {43, '\t', PLAT_VK_TAB},
        {42, '\b', PLAT_VK_BACK},
        {76, 127, PLAT_VK_DELETE},
        {73, kp | 73, PLAT_VK_INSERT},
        {82, kp | 82, PLAT_VK_UP},
        {80, kp | 80, PLAT_VK_LEFT},
        {225, kp | 225, PLAT_VK_SHIFT},
        {224, kp | 224, PLAT_VK_CONTROL},
        {44, ' ', PLAT_VK_SPACE},
        {0, 0, 0},                           // unknown
    };
    for (const auto &c : cases) EXPECT_EQ(plat_vk_from_sdl(c.scancode, c.keycode), c.vk) << c.scancode;
}

// The window system's typed text (UTF-8) becomes one character message a code point: accented
// and composed letters whole, a byte that starts nothing well formed passed over.
TEST(PlatKeys, TypedTextBecomesCodePoints)
{
    const struct {
        const char *text;
        std::vector<unsigned> points;
    } cases[] = {
        {"Z\xC3\xBCr", {'Z', 0xFC, 'r'}},                 // "Zür"
        {"e\xCC\x81", {'e', 0x301}},                      // e and a combining accent
        {"\xE2\x82\xAC", {0x20AC}},                       // the euro sign
        {"\xF0\x9F\x9B\xA9", {0x1F6E9}},                  // four bytes
        {"a\xFF" "b\xC3", {'a', 'b'}},                    // no sequence, and one cut short
        {"\xC0\xAF", {}},                                 // an overlong slash
        {"\xED\xA0\x80", {}},                             // a surrogate
        {"", {}},
    };
    for (const auto &c : cases) {
        unsigned out[32];
        const int n = plat_utf8_code_points(c.text, out, 32);
        EXPECT_EQ(std::vector<unsigned>(out, out + n), c.points) << c.text;
    }
    unsigned two[2];
    EXPECT_EQ(plat_utf8_code_points("abc", two, 2), 2);  // no more than the room given
}
