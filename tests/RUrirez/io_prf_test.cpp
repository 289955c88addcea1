#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "HL_TYPES.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"
#include "io_temp_dir.H"
#include "HL_CLOCK.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_io_prf_test {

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

namespace {

// Runs of fields and the checked runs, read and written either as runs or field by field.
struct runs {
    int i[5] = {1, 2, 3, 4, 5};
    float f[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    int in[4] = {0, 0, 0, 0};
    float fin[3] = {0.0f, 0.0f, 0.0f};
    int after = 0;
};

void io_runs(runs &v, int use, bool as_runs, int apply = 1)
{
    if (as_runs) {
        xints_io(apply, v.i, use);
        xflts_io(apply, v.f, use);
        xints_io_in(apply, v.in, use, 0, 6);
        xflts_io_finite(apply, v.fin, use);
    } else {
        for (int &x : v.i) xint_io(apply, &x, use);
        for (float &x : v.f) xflt_io(apply, &x, use);
        for (int &x : v.in) xint_io_in(apply, &x, use, 0, 6);
        for (float &x : v.fin) xflt_io_finite(apply, &x, use);
    }
    xint_io(1, &v.after, use);
}

// Values out of range for the checked runs; a text file holds numbers only.
runs stored_runs(bool binary)
{
    runs v;
    for (int k = 0; k < 5; k++) v.i[k] = -1000 * k - 7;
    for (int k = 0; k < 4; k++) v.f[k] = 0.1f * static_cast<float>(k) - 3.0f;
    const int in[] = {-1, 3, 7, 6};
    std::copy(std::begin(in), std::end(in), v.in);
    const float fin[] = {0.25f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    std::copy(std::begin(fin), std::end(fin), v.fin);
    if (!binary) v.fin[1] = v.fin[2] = -2.0f;
    v.after = 99;
    return v;
}

runs defaults_runs()
{
    runs v;
    std::fill(std::begin(v.in), std::end(v.in), 2);
    std::fill(std::begin(v.fin), std::end(v.fin), 8.0f);
    v.after = -5;
    return v;
}

}  // namespace

// A run is the same bytes as its fields one by one, and reads back the same from a whole
// or a cut file, from disk or from memory: whole fields before the end, the rest as they were.
TEST_F(Prefs, ARunOfFieldsReadsAndWritesAsItsSingleFields)
{
    for (int ftype : {19, 0}) {
        const runs v = stored_runs(ftype != 0);
        const int version = ftype ? 710 : 1;
        std::string written[2];
        for (bool as_runs : {false, true}) {
            auto p = tmp.path("r.prf");
            ASSERT_EQ(ouf_open(p.data(), ftype, version), 1);
            runs w = v;
            io_runs(w, PRF_WRITE, as_runs);
            ouf.close();
            written[as_runs] = tmp.read("r.prf");
        }
        ASSERT_EQ(written[0], written[1]) << ftype;
        const std::string whole = written[0];
        for (size_t cut = 0; cut <= whole.size(); cut += (ftype ? 1 : 3)) {
            for (bool from_memory : {false, true}) {
                const std::string bytes = whole.substr(0, cut);
                tmp.write("cut.prf", bytes);
                auto p = tmp.path("cut.prf");
                if (from_memory) IO_memory_file(p.data(), bytes.data(), bytes.size());
                runs got[2] = {defaults_runs(), defaults_runs()};
                bool failed[2], threw[2] = {false, false};
                int opened[2];
                for (bool as_runs : {false, true}) {
                    opened[as_runs] = inf_open(p.data(), ftype, version, 0);
                    try {
                        if (opened[as_runs]) io_runs(got[as_runs], PRF_READ, as_runs);
                    } catch (const fatal_alert &) {
                        threw[as_runs] = true;  // text cut inside a number is the scanner's error
                    }
                    failed[as_runs] = inf[0].fail();
                    inf[0].close();
                    inf[0].clear();
                }
                if (from_memory) IO_memory_files_clear();
                const std::string at = std::to_string(ftype) + " cut " + std::to_string(cut) + (from_memory ? " memory" : " disk");
                EXPECT_EQ(opened[0], opened[1]) << at;
                EXPECT_EQ(failed[0], failed[1]) << at;
                EXPECT_EQ(threw[0], threw[1]) << at;
                if (cut == whole.size()) {
                    EXPECT_FALSE(threw[1]) << at;
                }
                EXPECT_EQ(std::memcmp(&got[0], &got[1], sizeof(runs)), 0) << at;
                if (cut == whole.size()) {
                    EXPECT_EQ(got[1].i[4], v.i[4]) << at;
                    EXPECT_EQ(got[1].f[3], v.f[3]) << at;
                    EXPECT_EQ(got[1].in[0], 2) << at;
                    EXPECT_EQ(got[1].in[1], 3) << at;
                    EXPECT_EQ(got[1].in[2], 2) << at;
                    EXPECT_EQ(got[1].in[3], 6) << at;
                    EXPECT_EQ(got[1].fin[0], 0.25f) << at;
                    EXPECT_EQ(got[1].fin[1], ftype ? 8.0f : -2.0f) << at;
                    EXPECT_EQ(got[1].fin[2], ftype ? 8.0f : -2.0f) << at;
                    EXPECT_EQ(got[1].after, 99) << at;
                }
            }
        }
        // Read past with apply 0: nothing changes, and the field after the runs is found.
        tmp.write("all.prf", whole);
        auto p = tmp.path("all.prf");
        ASSERT_EQ(inf_open(p.data(), ftype, version, 0), 1);
        runs skip = defaults_runs();
        io_runs(skip, PRF_READ, true, 0);
        runs expect = defaults_runs();
        expect.after = 99;
        EXPECT_EQ(std::memcmp(&skip, &expect, sizeof(runs)), 0) << ftype;
        inf[0].close();
    }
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

namespace {

// Runs a test as one of the programs, with the start-up defaults of the resolution fields.
class PrefFrame : public Prefs {
protected:
    void SetUp() override
    {
        saved_app = app_id;
        saved = {dsp.x_res_now, dsp.y_res_now, dsp.col_res_now, dsp.set_res_now,
                 dsp.x_res_req, dsp.y_res_req, dsp.col_res_req, dsp.set_res_req, lng.lang};
        saved_prd = clk.prd;
        defaults();
    }
    void TearDown() override
    {
        app_id = saved_app;
        int *f[] = {&dsp.x_res_now, &dsp.y_res_now, &dsp.col_res_now, &dsp.set_res_now,
                    &dsp.x_res_req, &dsp.y_res_req, &dsp.col_res_req, &dsp.set_res_req, &lng.lang};
        for (int i = 0; i < 9; i++) *f[i] = saved[i];
        clk.prd = saved_prd;
        Prefs::TearDown();
    }
    static void defaults()
    {
        dsp.x_res_now = dsp.x_res_req = 1024;
        dsp.y_res_now = dsp.y_res_req = 768;
        dsp.col_res_now = dsp.col_res_req = 16;
        dsp.set_res_now = dsp.set_res_req = 1;
        lng.lang = -1;
        clk.prd = 0.02f;
    }
    void write_res(const char *name, int x, int y, int col, int set, int lang)
    {
        std::string body = "i";
        for (int v : {3, x, y, col, set, lang}) body += std::string(reinterpret_cast<const char *>(&v), 4);
        tmp.write(name, body);
    }
    int res(int use, const char *name)
    {
        auto p = tmp.path(name);
        return PRF_frame(1, use, p.data(), nullptr);
    }
    int saved_app = 0;
    std::array<int, 9> saved{};
    float saved_prd = 0.0f;
};

struct tool_settings {
    int full_range;
    char file[20];
    float zoom;
};
tool_settings tool_set;
float tool_extra;

void tool_fields(int kind, int use)
{
    if (kind != 0 && kind != 6) return;
    xblk_io(1, &tool_set, use, sizeof tool_set);
    xflt_io(1, &tool_extra, use);
}

}  // namespace

TEST_F(PrefFrame, ResolutionFileRoundTripAndClamps)
{
    app_id = APP_VANTREL;
    dsp.x_res_req = 1280;
    dsp.y_res_req = 1024;
    dsp.col_res_req = 32;
    dsp.set_res_req = 0;
    lng.lang = 3;
    ASSERT_EQ(res(PRF_WRITE, "r.prf"), 1);
    EXPECT_EQ(tmp.read("r.prf").size(), 25u);
    defaults();
    ASSERT_EQ(res(PRF_READ, "r.prf"), 1);
    EXPECT_EQ(dsp.x_res_req, 1280);
    EXPECT_EQ(dsp.x_res_now, 1280);  // the simulator runs at what it asked for
    EXPECT_EQ(dsp.y_res_now, 1024);
    EXPECT_EQ(dsp.col_res_now, 32);
    EXPECT_EQ(dsp.set_res_now, 0);
    EXPECT_EQ(lng.lang, 3);

    // Any field out of its range: the whole file is ignored with one notice, defaults kept.
    struct {
        int x, y, col, set, lang;
    } damaged[] = {
        {800, 768, 16, 1, 0},   {12000, 768, 16, 1, 0}, {1024, 600, 16, 1, 0}, {1024, 10000, 16, 1, 0},
        {1024, 768, 15, 1, 0},  {1024, 768, 16, 2, 0},  {1024, 768, 16, -1, 0}, {1024, 768, 16, 1, 7},
        {1024, 768, 16, 1, -2}, {-5, 99999, -16, 9, -2},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y) + " col " + std::to_string(c.col) + " set " +
                     std::to_string(c.set) + " lang " + std::to_string(c.lang));
        defaults();
        lng.lang = 2;
        alerts.seen.clear();
        write_res("c.prf", c.x, c.y, c.col, c.set, c.lang);
        EXPECT_EQ(res(PRF_READ, "c.prf"), 0);
        EXPECT_EQ(dsp.x_res_req, 1024);
        EXPECT_EQ(dsp.y_res_req, 768);
        EXPECT_EQ(dsp.x_res_now, 1024);
        EXPECT_EQ(dsp.col_res_req, 16);
        EXPECT_EQ(dsp.set_res_req, 1);
        EXPECT_EQ(lng.lang, 2);
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
        EXPECT_EQ(alerts.seen[0].lines[0], "This preference file is damaged, so I have ignored it:");
        EXPECT_NE(alerts.seen[0].lines[1].find("/c.prf"), std::string::npos);
    }
    // The largest sizes the range allows are taken as they are.
    defaults();
    alerts.seen.clear();
    write_res("c.prf", 9999, 9999, 24, 0, 6);
    ASSERT_EQ(res(PRF_READ, "c.prf"), 1);
    EXPECT_EQ(dsp.x_res_req, 9999);
    EXPECT_EQ(dsp.col_res_req, 24);
    EXPECT_EQ(lng.lang, 6);
    EXPECT_TRUE(alerts.seen.empty());

    // The file left when the display could not be set up is passed over, without a word.
    defaults();
    alerts.seen.clear();
    auto p = tmp.path("r.prf");
    ASSERT_EQ(ouf_open(p.data(), 19, -999), 1);
    ouf.close();
    dsp.x_res_now = 777;
    EXPECT_EQ(res(PRF_READ, "r.prf"), 0);
    EXPECT_EQ(dsp.x_res_req, 1024);
    EXPECT_EQ(dsp.x_res_now, 777);
    EXPECT_EQ(lng.lang, -1);
    EXPECT_TRUE(alerts.seen.empty());

    // A file of the wrong size, cut or with bytes after the fields, is ignored whole.
    for (const std::string &body : {tmp.read("c.prf").substr(0, 13), tmp.read("c.prf") + "x"}) {
        defaults();
        alerts.seen.clear();
        tmp.write("d.prf", body);
        EXPECT_EQ(res(PRF_READ, "d.prf"), 0);
        EXPECT_EQ(dsp.x_res_req, 1024);
        EXPECT_EQ(lng.lang, -1);
        EXPECT_EQ(alerts.seen.size(), 1u);
    }
}

// A preference file of each kind that is there but of no version we read is one notice
// naming it; the read changes nothing on disk. A missing file is no notice.
TEST_F(PrefFrame, AnUnreadablePreferenceFileIsANoticeNamingIt)
{
    std::string noise = kvtest::noise_bytes(64);
    struct damage {
        const char *kind;
        std::string bytes;
    };
    const damage kinds[] = {{"zero bytes", ""},
                            {"random bytes", noise},
                            {"unknown text version", "I\n9999 version\n"},
                            {"unknown binary version", std::string("i\x0f\x27\0\0", 5) + noise}};
    for (const int app : {APP_VANTREL, APP_WINGSMITH}) {
        app_id = app;
        for (const int kind : {0, 1, 2, 3}) {
            for (const damage &d : kinds) {
                SCOPED_TRACE(std::string(d.kind) + ", kind " + std::to_string(kind) + ", program " + std::to_string(app));
                alerts.seen.clear();
                tmp.write("bad.prf", d.bytes);
                auto p = tmp.path("bad.prf");
                EXPECT_EQ(PRF_frame(kind, PRF_READ, p.data(), tool_fields), 0);
                ASSERT_EQ(alerts.seen.size(), 1u);
                EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
                EXPECT_EQ(alerts.seen[0].lines[0], "This preference file is damaged, so I have ignored it:");
                EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("bad.prf"));
                EXPECT_EQ(tmp.read("bad.prf"), d.bytes);
            }
        }
    }
    alerts.seen.clear();
    auto none = tmp.path("none.prf");
    EXPECT_EQ(PRF_frame(0, PRF_READ, none.data(), tool_fields), 0);
    EXPECT_TRUE(alerts.seen.empty());
}

// The tools open at the size the resolution file asks for, as the simulator does (Hullwright
// ignored a 1280 x 1024 there); without a file they keep the size they start with.
TEST_F(PrefFrame, ToolsRunAtTheSizeTheyAsk)
{
    for (int app : {APP_HULLWRIGHT, APP_TERRASHAPER, APP_WINGSMITH, APP_SKYTELLER}) {
        SCOPED_TRACE(app);
        app_id = app;
        write_res("r.prf", 1280, 1024, 32, 1, 0);
        ASSERT_EQ(res(PRF_READ, "r.prf"), 1);
        EXPECT_EQ(dsp.x_res_req, 1280);
        EXPECT_EQ(dsp.x_res_now, 1280);
        EXPECT_EQ(dsp.y_res_now, 1024);
        dsp.x_res_now = 1024;
        dsp.y_res_now = 768;
        EXPECT_EQ(res(PRF_READ, "missing.prf"), 0);
        EXPECT_EQ(dsp.x_res_now, 1024);
        EXPECT_EQ(dsp.y_res_now, 768);
        ASSERT_EQ(res(PRF_WRITE, "w.prf"), 1);  // the request is written back unchanged
        EXPECT_EQ(tmp.read("w.prf").substr(5, 4), std::string("\x00\x05\x00\x00", 4));
    }
}

TEST_F(PrefFrame, ProgramFieldsBadArgumentsAndTheFramePeriod)
{
    app_id = APP_WINGSMITH;
    tool_set = {1, "NACA 0012.afl", 2.5f};
    tool_extra = 0.75f;
    auto p = tmp.path("Kestovar 7 Wingsmith.prf");
    ASSERT_EQ(PRF_frame(0, PRF_WRITE, p.data(), tool_fields), 1);
    EXPECT_EQ(tmp.read("Kestovar 7 Wingsmith.prf").substr(0, 5), "i" + std::string("\xc6\x02\x00\x00", 4));
    tool_set = {};
    tool_extra = 0;
    ASSERT_EQ(PRF_frame(0, PRF_READ, p.data(), tool_fields), 1);
    EXPECT_EQ(tool_set.full_range, 1);
    EXPECT_STREQ(tool_set.file, "NACA 0012.afl");
    EXPECT_EQ(tool_extra, 0.75f);

    // Terrashaper's own version refuses the other tools' files.
    app_id = APP_TERRASHAPER;
    tool_set = {};
    EXPECT_EQ(PRF_frame(0, PRF_READ, p.data(), tool_fields), 0);
    EXPECT_EQ(tool_set.full_range, 0);
    EXPECT_EQ(alerts.seen.size(), 1u);  // to Terrashaper a file of another version is damaged
    alerts.seen.clear();

    // Kind 6 is the same list in a text file.
    app_id = APP_WINGSMITH;
    auto t = tmp.path("six.txt");
    tool_extra = 0.5f;
    ASSERT_EQ(PRF_frame(6, PRF_WRITE, t.data(), tool_fields), 1);
    tool_extra = 0;
    ASSERT_EQ(PRF_frame(6, PRF_READ, t.data(), tool_fields), 1);
    EXPECT_EQ(tool_extra, 0.5f);
    EXPECT_EQ(tmp.read("six.txt").substr(0, 12), "I\n1 version\n");

    auto none = tmp.path("none.txt");
    for (float prd : {5.0f, 0.0f, -1.0f, 0.05f}) {
        clk.prd = prd;
        PRF_frame(2, PRF_READ, none.data(), nullptr);
        EXPECT_EQ(clk.prd, prd > 0.08f ? 0.08f : prd < 0.001f ? 0.001f : prd) << prd;
    }
    EXPECT_TRUE(alerts.seen.empty());

    EXPECT_THROW(PRF_frame(7, PRF_READ, p.data(), tool_fields), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Bad pref arg!");
    EXPECT_THROW(PRF_frame(0, 9, p.data(), tool_fields), fatal_alert);
    EXPECT_THROW(PRF_frame(-1, PRF_WRITE, p.data(), tool_fields), fatal_alert);
}

// Paths in the preference files: below the installation folder kept relative to it, so that an
// installation copied or moved whole finds its own files; elsewhere kept whole. A whole path an
// older file kept into an installation since moved is read as the same place below this one
// when a file is there, and as it is otherwise.
TEST(PrefPaths, BelowTheInstallationTheyAreKeptRelative)
{
    io_temp_dir tmp;
    char was[500];
    C_to_C(app_path, was);
    const std::string app = tmp.dir().string() + "/";
    C_to_C(app.c_str(), app_path);
    tmp.write("Aircraft/Mine/Mine.acf", "a");
    const struct {
        const char *what;
        std::string path, stored, read;
    } cases[] = {
        {"below the installation", app + "Aircraft:Mine:Mine.acf", "Aircraft:Mine:Mine.acf", app + "Aircraft:Mine:Mine.acf"},
        {"below it, '/' between folders", app + "Aircraft/Mine/Mine.acf", "Aircraft/Mine/Mine.acf", app + "Aircraft/Mine/Mine.acf"},
        {"elsewhere", "/elsewhere/Mine.acf", "/elsewhere/Mine.acf", "/elsewhere/Mine.acf"},
        {"an older file's, into a moved installation", "/old/Kestovar/Aircraft:Mine:Mine.acf",
         "/old/Kestovar/Aircraft:Mine:Mine.acf", app + "Aircraft:Mine:Mine.acf"},
        {"an older file's, nothing here", "/old/Kestovar/Aircraft:Gone:Gone.acf", "/old/Kestovar/Aircraft:Gone:Gone.acf",
         "/old/Kestovar/Aircraft:Gone:Gone.acf"},
        {"none", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char stored[500], read[500];
        PRF_path_to_store(c.path.c_str(), stored);
        EXPECT_EQ(std::string(stored), c.stored);
        EXPECT_EQ(PRF_path_from_store(stored, read), 1);
        EXPECT_EQ(std::string(read), c.read);
    }
    // Too long for the field once this folder is put before it: refused, the field left empty.
    char read[500];
    EXPECT_EQ(PRF_path_from_store(std::string(499 - app.size() + 1, 'x').c_str(), read), 0);
    EXPECT_STREQ(read, "");
    C_to_C(was, app_path);
}

}  // namespace rurirez_io_prf_test
