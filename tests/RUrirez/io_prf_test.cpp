#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "io_temp_dir.H"

namespace {

struct fields {
    int i = 0;
    float f = 0.0f;
    char s[20] = {};
    int j = 0;
    char raw[8] = {};
};

// One field list for both directions, as every program's preference block is.
void io_fields(fields &v, int use, int apply = 1)
{
    xint_io(apply, &v.i, use);
    xflt_io(apply, &v.f, use);
    xstr_io(apply, v.s, use, sizeof v.s);
    xint_io(apply, &v.j, use);
    xblk_io(apply, v.raw, use, sizeof v.raw);
}

fields sample()
{
    fields v;
    v.i = -123456;
    v.f = 0.1f;
    std::strcpy(v.s, "Cessna");
    std::memcpy(v.s + 10, "stale", 5);  // bytes after the terminator are kept too in binary
    v.j = 42;
    std::memcpy(v.raw, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    return v;
}

class Prefs : public ::testing::Test {
protected:
    void TearDown() override
    {
        inf[0].close();
        inf[0].clear();
        inf_use = 0;
        ouf.discard();
        ouf.clear();
    }
    int write(const char *name, int ftype, int version, fields v)
    {
        auto p = tmp.path(name);
        if (!ouf_open(p.data(), ftype, version)) return 0;
        io_fields(v, PRF_WRITE);
        ouf.close();
        return 1;
    }
    int open(const char *name, int ftype, int version)
    {
        auto p = tmp.path(name);
        return inf_open(p.data(), ftype, version, 0);
    }
    io_temp_dir tmp;
    alert_recorder alerts;
};

}  // namespace

TEST_F(Prefs, BinaryBlockRoundTripsBitForBit)
{
    const fields v = sample();
    ASSERT_EQ(write("b.prf", 19, 710, v), 1);
    EXPECT_EQ(tmp.read("b.prf").size(), 5u + 4 + 4 + 20 + 4 + 8);
    fields r;
    ASSERT_EQ(open("b.prf", 19, 710), 1);
    io_fields(r, PRF_READ);
    EXPECT_EQ(std::memcmp(&r, &v, sizeof r), 0);

    // With apply 0 every field is read past and nothing changes.
    fields keep;
    keep.i = 7;
    ASSERT_EQ(open("b.prf", 19, 710), 1);
    io_fields(keep, PRF_READ, 0);
    EXPECT_EQ(keep.i, 7);
    EXPECT_EQ(keep.s[0], 0);
    EXPECT_EQ(inf[0].peek(), std::char_traits<char>::eof());

    // Written in the other byte order: the header is understood, but the fields
    // come back as stored, swapped.
    std::string bytes = tmp.read("b.prf");
    bytes[0] = 'a';
    std::reverse(bytes.begin() + 1, bytes.begin() + 5);
    std::reverse(bytes.begin() + 5, bytes.begin() + 9);
    tmp.write("a.prf", bytes);
    ASSERT_EQ(open("a.prf", 19, 710), 1);
    fields s;
    io_fields(s, PRF_READ);
    EXPECT_EQ(s.i, static_cast<int>(__builtin_bswap32(static_cast<unsigned>(v.i))));
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(Prefs, TextFieldsAreAlignedWithoutSeparators)
{
    fields v;
    v.i = 42;
    v.f = 0.5f;
    std::strcpy(v.s, "Cessna");
    v.j = 1234567;
    ASSERT_EQ(write("t.prf", 0, 1, v), 1);
    std::string text = tmp.read("t.prf");
    EXPECT_EQ(text.substr(0, 12), "I\n1 version\n");
    EXPECT_EQ(text.substr(12, 6 + 12 + 6 + 7), "    42         0.5Cessna1234567");

    fields r;
    ASSERT_EQ(open("t.prf", 0, 1), 1);
    xint_io(1, &r.i, PRF_READ);
    xflt_io(1, &r.f, PRF_READ);
    EXPECT_EQ(r.i, 42);
    EXPECT_FLOAT_EQ(r.f, 0.5f);

    // A blank ends a text; a long one is cut to the field length less one.
    fields w;
    std::strcpy(w.s, "two words");
    ASSERT_EQ(write("w.prf", 0, 1, w), 1);
    ASSERT_EQ(open("w.prf", 0, 1), 1);
    fields rw;
    xint_io(1, &rw.i, PRF_READ);
    xflt_io(1, &rw.f, PRF_READ);
    xstr_io(1, rw.s, PRF_READ, sizeof rw.s);
    EXPECT_STREQ(rw.s, "two");
    inf[0].close();
    tmp.write("long.prf", "I\n1 version\nabcdefghijklmnopqrstuvwxyz 5");
    ASSERT_EQ(open("long.prf", 0, 1), 1);
    char s[8];
    int after = 0;
    xstr_io(1, s, PRF_READ, sizeof s);
    xint_io(1, &after, PRF_READ);
    EXPECT_STREQ(s, "abcdefg");
    EXPECT_EQ(after, 5);
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(Prefs, AShortFileKeepsTheDefaultsOfMissingFields)
{
    const fields v = sample();
    ASSERT_EQ(write("b.prf", 19, 710, v), 1);
    const std::string whole = tmp.read("b.prf");
    for (size_t cut : {5u, 9u, 11u, 20u, 35u, 37u, 42u}) {
        tmp.write("cut.prf", whole.substr(0, cut));
        fields r;
        r.i = 1;
        r.f = 2.0f;
        std::strcpy(r.s, "default");
        r.j = 3;
        ASSERT_EQ(open("cut.prf", 19, 710), 1) << cut;
        io_fields(r, PRF_READ);
        EXPECT_EQ(r.i, cut >= 9 ? v.i : 1) << cut;
        EXPECT_EQ(r.f, cut >= 13 ? v.f : 2.0f) << cut;
        EXPECT_STREQ(r.s, cut >= 33 ? "Cessna" : "default") << cut;
        EXPECT_EQ(r.j, cut >= 37 ? v.j : 3) << cut;
        EXPECT_EQ(r.raw[0], 0) << cut;
    }
    tmp.write("cut.txt", "I\n1 version\n    42   ");
    fields r;
    r.f = 2.0f;
    ASSERT_EQ(open("cut.txt", 0, 1), 1);
    io_fields(r, PRF_READ);
    EXPECT_EQ(r.i, 42);
    EXPECT_EQ(r.f, 2.0f);
    EXPECT_TRUE(alerts.seen.empty());

    // Text that is there but is no number is still the scanning error.
    tmp.write("bad.txt", "I\n1 version\n  forty-two");
    ASSERT_EQ(open("bad.txt", 0, 1), 1);
    EXPECT_THROW(xint_io(1, &r.i, PRF_READ), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[3], "io");
}

TEST(PrefsTime, SecondsToHoursAndMinutes)
{
    struct {
        float sec;
        int h, m;
    } cases[] = {{0, 0, 0}, {59.9f, 0, 0}, {3599.9f, 0, 59}, {3600, 1, 0}, {7322.5f, 2, 2},
                 {-3661, -1, -1}, {1e30f, 0, 0}, {0.0f / 0.0f, 0, 0}};
    for (const auto &c : cases) {
        int h = -9, m = -9;
        sec_to_hrs_min(c.sec, &h, &m);
        EXPECT_EQ(h, c.h) << c.sec;
        EXPECT_EQ(m, c.m) << c.sec;
    }
}
