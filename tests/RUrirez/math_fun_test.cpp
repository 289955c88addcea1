/*
 * Pins down the edge behaviour of the number, character and string helpers, the random generator,
 * the clock and the profile chart. Most tests call a helper with literal input and compare the
 * whole result, so the tables double as its specification. Buffer tests check the cut text and
 * also the bytes around it. Tests that can raise an alert use a fixture whose hook turns a fatal
 * alert into an exception. The chart test changes process-wide records and the platform backend,
 * so it saves them first and puts them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "HL_CLOCK.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "HL_GRAPH.H"

namespace {

TEST(MathFun, StrToIntCountsASignAsADigit)
{
    // A sign is worth -1 or +1 in its decimal place: "-12" runs -1, then -1 * 10 + 1 = -9, then -9
    // * 10 + 2 = -88. Ten characters, a space or a letter give -1, which "-" also yields, so -1
    // alone does not prove bad input.
    const struct {
        const char *s;
        int want;
    } cases[] = {
        {"0042", 42},     {"7", 7},          {"-", -1},          {"+", 1},           {"-1", -9},
        {"-12", -88},     {"1-", 9},         {"123456789", 123456789}, {"1234567890", -1}, {"12a", -1},
        {"", -1},         {" 12", -1},       {"0", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(str_to_int(c.s), c.want) << '"' << c.s << '"';
    EXPECT_EQ(str_to_int(nullptr), -1);
    EXPECT_FALSE(str_is_int(""));
    EXPECT_TRUE(str_is_int("1+-2"));
    EXPECT_EQ(chr_to_int('x'), 0);
    EXPECT_EQ(int_to_char(0), '0');
    // Anything but a single digit falls back to '0'; 10 is not reduced or split.
    EXPECT_EQ(int_to_char(10), '0');
    EXPECT_EQ(int_to_char(7), '7');
}

TEST(MathFun, IntToStrPadsAndSigns)
{
    // The width counts digits without the sign, so -5 at width 3 takes four characters. It pads
    // but never cuts, and widths 12 and 99 stop at ten digits.
    const struct {
        int v, width;
        const char *want;
    } cases[] = {
        {-5, 3, "-005"}, {1234, 2, "1234"}, {0, 0, "0"}, {42, 5, "00042"}, {7, 99, "0000000007"},
        {-2147483647 - 1, 0, "-2147483648"}, {2147483647, 12, "2147483647"},
    };
    for (const auto &c : cases) {
        char out[500];
        int_to_str(c.v, out, c.width);
        EXPECT_STREQ(out, c.want) << c.v << " width " << c.width;
    }
    // A small destination is never overrun.
    char buf[8];
    std::memset(buf, 'g', sizeof buf);
    // Here 4 is the room and 0 the width. Three characters and the terminator fit, and the rest of
    // the 8-byte array serves as a guard.
    int_to_str(-12345, buf, 4, 0);
    EXPECT_STREQ(buf, "-12");
    EXPECT_EQ(std::string(buf + 4, 4), "gggg");
}

TEST(MathFun, CharacterWheel)
{
    EXPECT_EQ(code_to_char(0), ' ');
    EXPECT_EQ(code_to_char(1), '0');
    EXPECT_EQ(code_to_char(10), '9');
    EXPECT_EQ(code_to_char(11), 'A');
    EXPECT_EQ(code_to_char(36), 'Z');
    EXPECT_EQ(code_to_char(37), '-');
    EXPECT_EQ(code_to_char(38), '0');
    EXPECT_EQ(code_to_char(-1), '0');
    // The round trip holds only for 0 to 37. Codes outside give '0', which maps back to 1.
    for (int code = 0; code <= 37; ++code) EXPECT_EQ(char_to_code(code_to_char(code)), code);
    // Small letters are not on the wheel, so 'z' gets the code of '0' like any unknown character.
    EXPECT_EQ(char_to_code('z'), 1);
    EXPECT_EQ(char_to_code('#'), 1);
}

// A destination with guard bytes on both sides.
struct guarded {
    char before[8];
    char text[500];
    char after[8];
    guarded()
    {
        // The members are all char arrays, so they lie without padding and a write one past text
        // lands in after[0]. The fill leaves text unterminated, hence the zero that follows.
        std::memset(this, 'G', sizeof *this);
        text[0] = 0;
    }
    bool intact() const
    {
        for (int i = 0; i < 8; ++i)
            if (before[i] != 'G' || after[i] != 'G') return false;
        return true;
    }
};

TEST(MathFun, CopiesAreCutTo499CharactersAndNeverOverrun)
{
    const std::string long_text(800, 'a');
    guarded g;
    C_to_C(long_text.c_str(), g.text);
    EXPECT_EQ(std::strlen(g.text), 499u);
    EXPECT_TRUE(g.intact());

    C_to_C(nullptr, g.text);
    EXPECT_EQ(std::strlen(g.text), 499u);  // a null source leaves the destination alone
    C_to_C("", g.text);
    EXPECT_STREQ(g.text, "");

    const std::string four_hundred(400, 'b');
    // 400 + 400 characters would need 801 bytes; the second half is cut after 99.
    C_plus_C(four_hundred.c_str(), four_hundred.c_str(), g.text);
    EXPECT_EQ(std::strlen(g.text), 499u);
    EXPECT_TRUE(g.intact());

    app_C(g.text, "more");
    EXPECT_EQ(std::strlen(g.text), 499u);
    EXPECT_TRUE(g.intact());

    char small[8];
    C_to_C("Kestovar Message", small);
    // No size is passed, yet the copy stops at 7 characters plus the terminator: the limit follows
    // the declared array.
    EXPECT_STREQ(small, "Kestova");
    app_C(small, "xyz");
    EXPECT_STREQ(small, "Kestova");
    char tiny[8] = "ab";
    app_C(tiny, "cdefghij");
    EXPECT_STREQ(tiny, "abcdefg");
    C_plus_C("12", "345", small);
    EXPECT_STREQ(small, "12345");
    // The output may be one of the inputs.
    C_plus_C(small, small, small);
    EXPECT_STREQ(small, "1234512");
    // The output is the second input: "x" must not overwrite the first '1' before it is read. The
    // joined "x1234512" is then cut to 7 characters.
    C_plus_C("x", small, small);
    EXPECT_STREQ(small, "x123451");
}

TEST(MathFun, ChecklenCutsInPlace)
{
    char s[600];
    std::memset(s, 'c', sizeof s);
    s[599] = 0;
    checklen(s);
    EXPECT_EQ(std::strlen(s), 499u);
    char shorter[10] = "abc";
    checklen(shorter);
    EXPECT_STREQ(shorter, "abc");
}

// Name order: an accented letter stands with its plain letter, small and capital letters
// alike, and names alike so in byte order (accented first letters stood after Z).
TEST(MathFun, NameOrderFilesAccentedLettersWithTheirPlainOnes)
{
    // Must stay in strictly ascending order, because the loops derive the expected sign from the
    // indices alone. Comparing every pair both ways also checks that swapping the arguments flips
    // the sign.
    const char *const sorted[] = {
        "-",
        "a-b",
        "Aalborg",
        "\xC3\x81gua Branca",       // Agua
        "\xC3\x84ngelholm",          // Angelholm
        "Avalon",
        "\xC3\x89" "cole",           // Ecole
        "eden",
        "Jets",
        "\xC5\x81\xC3\xB3" "d\xC5\xBA",  // Lodz
        "\xC5\xBDilina",             // Zilina, among the Z's
        "Zulu",
        "Zurich",
        "Z\xC3\xBCrich",             // Zurich with its umlaut
        "\xCE\xA9mega",              // a Greek capital: after the Latin letters
    };
    const int n = static_cast<int>(sizeof sorted / sizeof sorted[0]);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int want = i < j ? -1 : i > j ? 1 : 0;
            const int got = name_order(sorted[i], sorted[j]);
            // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1.
            EXPECT_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, want) << sorted[i] << " / " << sorted[j];
        }
    EXPECT_EQ(name_order("abc", "ABC") > 0, true);  // alike but for case: byte order
    EXPECT_LT(name_order(nullptr, "a"), 0);
    EXPECT_GT(name_order("\xC3", "a"), 0);  // a byte that starts no character stays itself
}

TEST(MathFun, CaseHelpers)
{
    EXPECT_EQ(lo_case_strcmp("Runway", "RUNWAY"), 0);
    EXPECT_LT(lo_case_strcmp("apple", "Banana"), 0);
    EXPECT_GT(lo_case_strcmp("b", "A"), 0);
    EXPECT_LT(lo_case_strcmp("ab", "abc"), 0);
    // Only the first 499 characters count.
    const std::string a = std::string(499, 'q') + "A", b = std::string(499, 'Q') + "z";
    // Both strings are 500 long and differ only in the last character, beyond the limit.
    EXPECT_EQ(lo_case_strcmp(a.c_str(), b.c_str()), 0);
    char c = 'Q';
    xchr_to_lower(&c);
    EXPECT_EQ(c, 'q');
    xchr_to_upper(&c);
    EXPECT_EQ(c, 'Q');
    char other = '\xe9';
    xchr_to_lower(&other);
    EXPECT_EQ(other, '\xe9');
    char dash = '-';
    xchr_to_upper(&dash);
    EXPECT_EQ(dash, '-');
}

struct MathFunAlerts : ::testing::Test {
    std::string last;
    void SetUp() override
    {
        // The hook captures this fixture, so TearDown must clear it before the object goes away.
        // Throwing leaves the helper at the point of the alert.
        alert_test_hook = [this](int type, const char *const lines[4]) {
            last = lines[0];
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
    }
    void TearDown() override { alert_test_hook = nullptr; }
};

TEST_F(MathFunAlerts, KoreanLinesBecomeGlyphBytePairs)
{
    char line[500] = "1 130 45";
    char_string_to_int_string(line);
    // Each number n becomes n / 127 + 1 and n % 127 + 1: 130 gives 2 and 4. Adding 1 keeps zero
    // bytes out of the text, so 0 still ends it.
    const unsigned char want[] = {1, 2, 2, 4, 1, 46, 0};
    EXPECT_EQ(std::memcmp(line, want, sizeof want), 0);

    char grouped[500] = "1234";  // a fourth digit starts a new group: 123, 4
    char_string_to_int_string(grouped);
    const unsigned char want2[] = {1, 124, 1, 5, 0};
    EXPECT_EQ(std::memcmp(grouped, want2, sizeof want2), 0);

    // A leading '-' or '=' marks a line that is left as it is, digits included.
    char menu[500] = "-Separator 12";
    char_string_to_int_string(menu);
    EXPECT_STREQ(menu, "-Separator 12");
    char title[500] = "=12";
    char_string_to_int_string(title);
    EXPECT_STREQ(title, "=12");
    EXPECT_TRUE(last.empty());
}

TEST_F(MathFunAlerts, KoreanLineTooLongIsFatal)
{
    char line[600];
    std::memset(line, '1', 501);
    line[501] = 0;
    EXPECT_THROW(char_string_to_int_string(line), fatal_alert);
    EXPECT_EQ(last, "Too many characters in a line!");

    // Each group gives 2 bytes: 251 groups need 502, more than the array holds.
    std::string many;
    for (int i = 0; i < 251; ++i) many += "9 ";
    char out[500];
    // The copy keeps 499 of the 502 characters, so 250 groups arrive. Their 500 bytes leave no
    // room for the terminator, while the character limit is not reached.
    C_to_C(many.c_str(), out);
    EXPECT_THROW(char_string_to_int_string(out), fatal_alert);
    EXPECT_EQ(last, "Too many numbers in a line!");
}

TEST(MathFun, SimulatorAdditions)
{
    char name[500];
    strip_path_to_name(name, "Aircraft:General Aviation:Cessna.acf");
    EXPECT_STREQ(name, "Cessna.acf");
    strip_path_to_name(name, "C:\\Kestovar\\x.sit");
    EXPECT_STREQ(name, "x.sit");
    strip_path_to_name(name, "plain");
    EXPECT_STREQ(name, "plain");
    strip_path_to_name(name, "ends:");
    EXPECT_STREQ(name, "");

    // One decimal is dropped per power of ten, the sign is ignored, and an exact power belongs to
    // the larger size.
    EXPECT_EQ(sig_decimals(9.9f), 4);
    EXPECT_EQ(sig_decimals(-10.0f), 3);
    EXPECT_EQ(sig_decimals(100.0f), 2);
    EXPECT_EQ(sig_decimals(1000.0f), 1);
    EXPECT_EQ(sig_decimals(-10000.0f), 0);

    unsigned char p[300];
    C_to_P("movie", p);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(std::memcmp(p + 1, "movie", 5), 0);
    const std::string long_name(400, 'm');
    C_to_P(long_name.c_str(), p);
    EXPECT_EQ(p[0], 255);  // the length must fit its byte
    unsigned char small[4];
    C_to_P("movie", small);
    // The length byte takes one of the four bytes, leaving three for text.
    EXPECT_EQ(small[0], 3);
}

TEST(MathFun, RandomNumbers)
{
    kv_srand(7);
    int first[5];
    for (int &v : first) v = kv_rand();
    kv_srand(7);
    for (int v : first) EXPECT_EQ(kv_rand(), v);  // a seed repeats its sequence
    // Starting at the opposite ends lets the first draw replace both.
    int lo = KV_RAND_MAX, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const int r = kv_rand();
        ASSERT_TRUE(r >= 0 && r <= KV_RAND_MAX);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, KV_RAND_MAX - 100);
    for (int i = 0; i < 1000; ++i) {
        const float f = flt_rand(0.0f, 0.9999f);
        ASSERT_TRUE(f >= 0.0f && f <= 0.9999f);
    }
}

TEST(MathFun, ClockRunsForward)
{
    const float a = time_sec();
    const float b = time_sec();
    EXPECT_GE(a, 0.0f);
    EXPECT_GE(b, a);
    // The first call starts a new interval; only the second result is checked.
    del_time();
    EXPECT_GE(del_time(), 0);
}

TEST(MathFun, ProfileChartWritesPhaseNamesOnceASecondAndTicksBetween)
{
    std::FILE *keep_xer = xer;
    const int keep_top = wnd.top_win, keep_puff1 = clk.puff1, keep_track = prg.track_cpu;
    xer = std::tmpfile();
    ASSERT_NE(xer, nullptr);
    PLAT_use_scripted_backend();
    wnd.top_win = WIN_MAIN;
    clk.puff1 = 1;
    profile_chart("init", 0);
    profile_chart("end", 1);
    clk.puff1 = 0;
    // Discards the time already elapsed, so the next phase measures just the scripted advance.
    del_time();
    PLAT_script_advance_time(0.0123);  // 12,300 ticks of a microsecond
    // Ticks are charted in hundreds: 12,300 prints as 123 and the 500 of the next phase as 5.
    // Phase 1 ends the line.
    profile_chart("init", 0);
    PLAT_script_advance_time(0.0005);
    profile_chart("end", 1);
    // The frame loop's and the simulator's phases are charted only over the main screen and
    // with tracing on.
    prg.track_cpu = 1;
    wnd.top_win = 5;
    // Each of these two calls fails one condition, so neither may add to the expected text.
    frame_profile("init", 1);
    wnd.top_win = WIN_MAIN;
    prg.track_cpu = 0;
    frame_profile("init", 1);
    PLAT_use_system_backend();

    std::rewind(xer);
    char text[200] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, xer);
    text[n] = 0;
    std::fclose(xer);
    xer = keep_xer;
    wnd.top_win = keep_top;
    clk.puff1 = keep_puff1;
    prg.track_cpu = keep_track;
    EXPECT_STREQ(text, "   init     end \n    123       5 \n");
}

}  // namespace
