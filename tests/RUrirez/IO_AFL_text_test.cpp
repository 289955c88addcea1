/*
 * Exercises the text form of an airfoil in both directions. The helpers build a record with known
 * parameters, turn it into text with afl_body_700 or by hand in an older layout, and hand that
 * text to afl_parse with a second record to fill. The tests then compare status, single members or
 * the whole record with memcmp, which works because the records start out zeroed. Covered are the
 * version 700 layout, the four older versions, refused and damaged input, line ends, number
 * notation, random edits and parameters that are no numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <memory>
#include <string>

#include "IO_AFL.H"
#include "afl_fixture.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_afl_text_test {

namespace {

std::unique_ptr<airfoil_struct> zeroed() { return kvtest::zeroed_airfoil(); }

// An airfoil whose parameters differ from each other, so a field read into the wrong
// member shows.
std::unique_ptr<airfoil_struct> sample(int rt, int re)
{
    auto a = zeroed();
    a->re_num[rt][re] = 3.25f;
    a->t_rat[rt] = 0.12f;
    a->mach_div[rt] = 0.72f;
    a->clM[rt][re] = 0.105f;
    a->clB[rt][re] = 0.21f;
    a->almin[rt][re] = -14.5f;
    a->almax[rt][re] = 16.25f;
    a->Llinrange = 9.5f;
    a->Lpow = 1.55f;
    a->Lstall = 1.67f;
    a->Ldrop1 = 0.07f;
    a->Lpowstl = 1.3f;
    a->Ldrop2 = 0.6f;
    a->Dmin = 0.006f;
    a->DminCL = 0.18f;
    a->Dal10 = 0.0121f;
    a->Dpow = 2.2f;
    a->Bloc = 0.3f;
    a->Bwidth = 0.25f;
    a->Bdepth = 0.0015f;
    a->Bpower = 2.5f;
    a->cmal2 = -11.0f;
    a->cmal3 = 15.5f;
    a->cm1 = 0.04f;
    a->cm2 = -0.047f;
    a->cm3 = -0.03f;
    a->cm4 = -0.09f;
    // The tables are derived from the parameters, so this comes last; a parameter changed
    // afterwards needs another fill, as the 613 and 363 test does.
    afl_fill_tables(*a, rt, re);
    return a;
}

// The body starts with the device code line, so only the letter and the version line are put in
// front of it.
std::string file_700(const airfoil_struct &a, int rt, int re) { return "I\n700 version\n" + afl_body_700(a, rt, re); }

afl_parse_result parse(const std::string &text, airfoil_struct &a, int rt = 0, int re = 0)
{
    return afl_parse(text.data(), text.size(), a, rt, re);
}

// The parameter block of an older file: 650 order, with an optional integer after mach_div.
std::string old_params(bool with_int)
{
    // This order has no Llinrange, and almin and almax close the second line. The 0.5 0.5 2.0
    // after Dmin stand where version 700 has its first copies of DminCL, Dal10 and Dpow; the 0.18
    // 0.0121 2.2 that follow are the values that count.
    return std::string("3.250000 0.120000 0.720000 ") + (with_int ? "7 " : "") +
           "0.105 0.21 1.55 1.67 0.07 1.3 0.6 0.006 0.5 0.5 2.0 0.18 0.0121 2.2 0.3 0.25 0.0015 2.5\n"
           "-11 15.5 0.04 -0.047 -0.03 -0.09 -14.5 16.25\n";
}

std::string old_table(const airfoil_struct &a)
{
    // Cuts the heading and rows out of a version 700 body. It prints set 0, 0, so the airfoil
    // passed in must have been sampled for that set; if the heading were not found, substr would
    // throw.
    const std::string body = afl_body_700(a, 0, 0);
    return body.substr(body.find("alpha cl cd cm:"));
}

}  // namespace

TEST(AirfoilText, Version700WrittenAndReadBackIsByteIdentical)
{
    for (int rt = 0; rt < 2; rt++) {
        for (int re = 0; re < 2; re++) {
            auto a = sample(rt, re);
            const std::string text = file_700(*a, rt, re);
            auto b = zeroed();
            const afl_parse_result r = parse(text, *b, rt, re);
            ASSERT_EQ(r.status, AFL_READ);
            EXPECT_EQ(r.version, 700);
            // Compared as text because a table value is printed in eight characters: the record
            // read back holds rounded values, but printing those again must give the same digits.
            EXPECT_EQ(file_700(*b, rt, re), text);
            EXPECT_EQ(b->Llinrange, 9.5f);
            EXPECT_EQ(b->almax[rt][re], 16.25f);
            EXPECT_EQ(b->mach_div[rt], 0.72f);
        }
    }
}

TEST(AirfoilText, Version700LayoutIsFixed)
{
    auto a = sample(0, 0);
    const std::string text = file_700(*a, 0, 0);
    // The three header lines take 2 + 12 + 22 = 36 characters, which is why the parameters are
    // looked for at offset 36.
    EXPECT_EQ(text.substr(0, 36), "I\n700 version\n1234 device type code\n");
    const std::string params =
        "3.250000 0.120000 0.720000 0.105000 0.210000 -14.500000 16.250000 9.500000 1.550000 1.670000 "
        "0.070000 1.300000 0.600000 0.006000 0.180000 0.012100 2.200000 0.180000 0.012100 2.200000 "
        "0.300000 0.250000 0.001500 2.500000 -11.000000 15.500000 0.040000 -0.047000 -0.030000 -0.090000\n"
        "alpha cl cd cm:\n";
    EXPECT_EQ(text.substr(36, params.size()), params);
    const std::string rows = text.substr(36 + params.size());
    // A row is 34 characters: a six-wide angle, three eight-wide values, three spaces and the line
    // end. The values are copied from the row itself, so this checks the angle and the separators,
    // not the numbers.
    EXPECT_EQ(rows.substr(0, 34), "-180.0 " + rows.substr(7, 8) + " " + rows.substr(16, 8) + " " +
                                      rows.substr(25, 8) + "\n");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), AFL_ROWS);
    // Angles are padded on the left to six characters, so -20.0 gets one space and -0.1 gets two.
    // The leading line end ties the match to the start of a row.
    EXPECT_NE(rows.find("\n -20.0 "), std::string::npos);
    EXPECT_NE(rows.find("\n  -0.1 "), std::string::npos);
    EXPECT_NE(rows.find("\n 180.0 "), std::string::npos);
    EXPECT_EQ(rows.size(), std::size_t(AFL_ROWS) * 34);
}

TEST(AirfoilText, SecondCopiesOfTheDragParametersWin)
{
    auto a = sample(0, 0);
    std::string text = file_700(*a, 0, 0);
    // The search text runs on into the second DminCL, which pins the match to the first copies.
    // The replacement has the same length and spoils just those three numbers, leaving the second
    // copies as written.
    const std::string first = "0.006000 0.180000 0.012100 2.200000 0.180000";
    const std::size_t at = text.find(first);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, first.size(), "0.006000 0.999000 0.777000 9.900000 0.180000");
    auto b = zeroed();
    ASSERT_EQ(parse(text, *b).status, AFL_READ);
    EXPECT_EQ(b->DminCL, 0.18f);
    EXPECT_EQ(b->Dal10, 0.0121f);
    EXPECT_EQ(b->Dpow, 2.2f);
}

TEST(AirfoilText, Versions650And641ReadAlikeWithTheirOwnLinearRange)
{
    auto table = sample(0, 0);
    const std::string t650 = "I\n650 version\n1234 device type code\n" + old_params(false) + old_table(*table);
    const std::string t641 = "I\n641 version\n1234 device type code\n" + old_params(true) + old_table(*table);
    auto a = zeroed();
    auto b = zeroed();
    // Neither layout holds a linear range. Starting from 3 shows that the reader sets 10 itself
    // and does not leave the old value standing.
    a->Llinrange = b->Llinrange = 3.0f;
    ASSERT_EQ(parse(t650, *a, 1, 1).status, AFL_READ);
    ASSERT_EQ(parse(t641, *b, 1, 1).status, AFL_READ);
    // The 641 text differs from the 650 text by its version and the integer 7 after mach_div, so
    // equal records show that the integer is skipped and nothing after it shifts.
    EXPECT_EQ(0, std::memcmp(a.get(), b.get(), sizeof *a));
    EXPECT_EQ(a->Llinrange, 10.0f);
    EXPECT_EQ(a->almin[1][1], -14.5f);
    EXPECT_EQ(a->almax[1][1], 16.25f);
    EXPECT_EQ(a->clM[1][1], 0.105f);
    EXPECT_EQ(a->DminCL, 0.18f);
    EXPECT_EQ(a->Bpower, 2.5f);
    EXPECT_EQ(a->cm4, -0.09f);
    // The table was printed from set 0, 0 and read into set 1, 1; the tolerance covers the
    // rounding in print. Row 400 is 4 degrees and row 700 is 160 degrees.
    EXPECT_NEAR(a->cl[1][1][400], table->cl[0][0][400], 1e-5);
    EXPECT_NEAR(a->cd[1][1][700], table->cd[0][0][700], 1e-5);
}

TEST(AirfoilText, Versions613And363GenerateTheirTables)
{
    // These versions start with a name and have their own order: thickness before re_num, clB
    // before clM, Ldrop2 before Lpowstl, DminCL before Dmin and Bloc last. Words after the last
    // number are ignored. 613 adds a line with mach_div, while 363 has none and gets 0.75.
    const std::string params =
        "oldfoil 0.12 3.25 -14.5 16.25 0.21 0.105 1.55 1.67 0.07 0.6 1.3 0.18 0.006 0.0121 2.2\n"
        "-11 15.5 0.04 -0.047 -0.03 -0.09 0.25 0.0015 2.5 0.3 and the rest of the line\n";
    auto a = zeroed();
    auto b = zeroed();
    ASSERT_EQ(parse("I\n363 version\n1234 device type code\n" + params, *a, 0, 1).status, AFL_READ);
    ASSERT_EQ(parse("I\n613 version\n1234 device type code\n" + params + "0.68\n", *b, 0, 1).status, AFL_READ);
    EXPECT_EQ(a->mach_div[0], 0.75f);
    EXPECT_EQ(b->mach_div[0], 0.68f);
    EXPECT_EQ(a->Llinrange, 10.0f);

    // Every parameter in its place: the same airfoil built by hand gives the same tables.
    auto c = sample(0, 1);
    // The old layouts fix the linear range at 10, so the hand-built airfoil must take it over from
    // its 9.5 and have its tables filled again before the records can match.
    c->Llinrange = 10.0f;
    c->mach_div[0] = 0.75f;
    afl_fill_tables(*c, 0, 1);
    EXPECT_EQ(0, std::memcmp(a.get(), c.get(), sizeof *a));
    EXPECT_NEAR(a->cl[0][1][630], 0.0f, 1e-6);
}

TEST(AirfoilText, OnlyTheFiveVersionsOfATypedTextFileAreRead)
{
    auto a = sample(0, 0);
    const std::string body = afl_body_700(*a, 0, 0);
    // In turn: empty, the letter alone, a wrong letter, an unknown version, the words swapped, and
    // another unknown version. Each must be refused before anything is stored in the record.
    for (const std::string &text : {std::string(), std::string("I"), "X\n700 version\n" + body,
                                   "I\n701 version\n" + body, "I\nversion 700\n" + body, "I\n600 version\n" + body}) {
        auto b = zeroed();
        EXPECT_EQ(parse(text, *b).status, AFL_NO_VERSION) << text.substr(0, 20);
        auto z = zeroed();
        EXPECT_EQ(0, std::memcmp(b.get(), z.get(), sizeof *b));
    }
    // The letter "A" reads like "I".
    auto b = zeroed();
    EXPECT_EQ(parse("A\n700 version\n" + body, *b).status, AFL_READ);
}

TEST(AirfoilText, ADeviceCodeOtherThan1234IsNotAnAirfoil)
{
    auto a = sample(0, 0);
    std::string text = file_700(*a, 0, 0);
    // A wrong number and a word in place of the code both count as another kind of file, not as a
    // damaged airfoil.
    text.replace(text.find("1234"), 4, "1233");
    auto b = zeroed();
    EXPECT_EQ(parse(text, *b).status, AFL_NOT_AIRFOIL);
    text.replace(text.find("1233"), 4, "word");
    EXPECT_EQ(parse(text, *b).status, AFL_NOT_AIRFOIL);
    auto z = zeroed();
    EXPECT_EQ(0, std::memcmp(b.get(), z.get(), sizeof *b));
}

TEST(AirfoilText, AFileCutShortOrGarbledIsDamagedAndLeavesTheRecordAlone)
{
    auto a = sample(0, 0);
    const std::string text = file_700(*a, 0, 0);
    // The name and 15 numbers make up the whole first parameter line, so the text ends where the
    // second line should begin.
    const std::string t363 = "I\n363 version\n1234 device type code\nw 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
    // The records start as set 1, 0 while parse fills set 0, 0, which is still zero there. A
    // partial store before the damage is noticed would therefore show in the comparison.
    auto keep = sample(1, 0);
    // Cutting 20 characters off the end leaves 14 of the last 34-character row, which stops inside
    // its lift value. A finite number too large for a float, 1e99, is damage, unlike a written
    // inf, which is replaced.
    const struct {
        std::string text;
        const char *what;
    } cases[] = {
        {text.substr(0, 14), "header only"},
        {text.substr(0, 200), "inside the parameters"},
        {text.substr(0, text.find("alpha")), "no table"},
        {text.substr(0, text.size() - 20), "last row cut"},
        {text.substr(0, text.size() / 2), "half the table"},
        {std::string(text).replace(text.find("-179.0"), 6, "-179,0"), "comma decimal"},
        {std::string(text).replace(text.find(" 0.105000 "), 10, " 0.1O5000 "), "letter in a number"},
        {std::string(text).replace(text.find("1.670000"), 8, "1e99    "), "beyond float"},
        {t363, "363 cut short"},
        {"I\n641 version\n1234 device type code\n" + old_params(false).substr(0, 40), "641 cut short"},
    };
    for (const auto &c : cases) {
        auto b = sample(1, 0);
        EXPECT_EQ(parse(c.text, *b).status, AFL_DAMAGED) << c.what;
        EXPECT_EQ(0, std::memcmp(b.get(), keep.get(), sizeof *b)) << c.what;
    }
}

TEST(AirfoilText, WindowsLineEndsReadTheSame)
{
    auto a = sample(0, 0);
    const std::string text = file_700(*a, 0, 0);
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    auto b = zeroed();
    auto c = zeroed();
    ASSERT_EQ(parse(text, *b).status, AFL_READ);
    ASSERT_EQ(parse(crlf, *c).status, AFL_READ);
    EXPECT_EQ(0, std::memcmp(b.get(), c.get(), sizeof *b));
}

namespace {
struct comma_decimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 asks for groups of three digits, so 1234 would print as 1.234
    // through a stream that follows this locale.
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(AirfoilText, NumbersStayInTheCNotationUnderAnotherLocale)
{
    auto a = sample(0, 0);
    const std::string before = file_700(*a, 0, 0);
    // The new locale owns the facet and deletes it, so there is no delete here.
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new comma_decimal));
    const std::string during = file_700(*a, 0, 0);
    auto b = zeroed();
    const int status = parse(before, *b).status;
    // The old locale is restored before the checks, so a failure cannot leave the comma in force
    // for later tests.
    std::locale::global(old);
    EXPECT_EQ(during, before);
    EXPECT_EQ(status, AFL_READ);
    EXPECT_EQ(b->Lstall, 1.67f);
}

TEST(AirfoilText, ReadersAcceptAnyDecimalNotation)
{
    auto a = sample(0, 0);
    std::string text = file_700(*a, 0, 0);
    // A plus sign, an exponent and a shorter width must all be accepted, so fields are found by
    // their separators and not by column.
    text.replace(text.find("3.250000"), 8, "+3.25e0");
    text.replace(text.find(" 9.500000 "), 10, " 9.5 ");
    auto b = zeroed();
    ASSERT_EQ(parse(text, *b).status, AFL_READ);
    EXPECT_EQ(b->re_num[0][0], 3.25f);
    EXPECT_EQ(b->Llinrange, 9.5f);
}

TEST(AirfoilText, MangledFilesNeverGiveUnusableGeneratedValues)
{
    // Cut, overwritten and spliced copies of real files of each kind.
    auto a = sample(0, 0);
    const std::string seeds[] = {
        file_700(*a, 0, 0),
        "I\n650 version\n1234 device type code\n" + old_params(false) + old_table(*a),
        "I\n363 version\n1234 device type code\nw 0.12 3.25 -14.5 16.25 0.21 0.105 1.55 1.67 0.07 0.6 1.3 0.18 "
        "0.006 0.0121 2.2\n-11 15.5 0.04 -0.047 -0.03 -0.09 0.25 0.0015 2.5 0.3\n",
    };
    const char junk[] = "0123456789.-+eE \n\r\tIA,x";
    // A fixed start gives the same 600 texts in each run, so a failure can be repeated.
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short cycles, so they are dropped before
        // the remainder is taken.
        return (state >> 8) % n;
    };
    for (int i = 0; i < 600; i++) {
        std::string text = seeds[i % 3];
        for (int k = 1 + next(6); k > 0; k--) {
            // The place may be the end of the text, where an insert appends and an overwrite is
            // skipped. The added 1 also keeps the divisor above zero once the text has been cut to
            // nothing.
            const std::size_t at = next(unsigned(text.size()) + 1);
            switch (next(3)) {
            case 0: text.resize(at); break;
            case 1: if (at < text.size()) text[at] = junk[next(sizeof junk - 1)]; break;
            default: text.insert(at, 1, junk[next(sizeof junk - 1)]); break;
            }
        }
        auto b = zeroed();
        const afl_parse_result r = parse(text, *b, 1, 1);
        ASSERT_TRUE(r.status >= AFL_NO_VERSION && r.status <= AFL_NOT_AIRFOIL);
        // These two versions have their tables computed from the parameters, so even odd
        // parameters must give finite values. The others carry their tables in the file.
        if (r.status == AFL_READ && (r.version == 613 || r.version == 363)) {
            for (int row = 0; row < AFL_ROWS; row++)
                ASSERT_TRUE(std::isfinite(b->cl[1][1][row]) && std::isfinite(b->cd[1][1][row]) &&
                            std::isfinite(b->cm[1][1][row]));
        }
    }
}

// A parameter of the file that is no number ("nan", "inf") takes the plain airfoil's value and
// is counted for the reader's notice; every other number and the tables stay as the file has
// them. The second copy of a doubled parameter is the one that counts.
TEST(AirfoilText, AParameterThatIsNoNumberTakesThePlainValueAndTheRestStays)
{
    const auto plain = zeroed();
    kvtest::plain_section(*plain, 1, 0, 0.25f);
    kvtest::plain_shape(*plain);
    const struct {
        int token;  // place in the parameter line
        const char *text;
        // Returning a reference lets the same entry read the member for the check and overwrite it
        // in the expected record.
        float &(*member)(airfoil_struct &);
    } rows[] = {
        {0, "nan", [](airfoil_struct &a) -> float & { return a.re_num[1][0]; }},
        {3, "nan", [](airfoil_struct &a) -> float & { return a.clM[1][0]; }},
        {4, "-inf", [](airfoil_struct &a) -> float & { return a.clB[1][0]; }},
        {19, "inf", [](airfoil_struct &a) -> float & { return a.Dpow; }},
        {29, "NAN", [](airfoil_struct &a) -> float & { return a.cm4; }},
    };
    const auto a = sample(1, 0);
    const std::string text = file_700(*a, 1, 0);
    const std::size_t line = text.find("code\n") + 5;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text + std::string(" at ") + std::to_string(r.token));
        std::size_t from = line;
        // Numbers are parted by single spaces, so skipping r.token of them lands on the wanted
        // one: three skips from re_num reach clM, and 19 reach the second Dpow.
        for (int k = 0; k < r.token; ++k) from = text.find(' ', from) + 1;
        const std::size_t to = text.find_first_of(" \n", from);
        const std::string spoilt = text.substr(0, from) + r.text + text.substr(to);
        auto b = zeroed();
        const afl_parse_result res = parse(spoilt, *b, 1, 0);
        ASSERT_EQ(res.status, AFL_READ);
        EXPECT_EQ(res.bad_numbers, 1);
        EXPECT_EQ(r.member(*b), r.member(*plain));
        auto expected = zeroed();
        ASSERT_EQ(parse(text, *expected, 1, 0).status, AFL_READ);
        // The expected record is a clean read with just this member swapped. A full match shows
        // that the tables were kept from the file and not computed again from the replaced value.
        r.member(*expected) = r.member(*b);
        EXPECT_EQ(0, std::memcmp(b.get(), expected.get(), sizeof *b));
    }
}

}  // namespace rurirez_io_afl_text_test
