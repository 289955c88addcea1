#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "TXT_ROWS.H"
#include "io_temp_dir.H"

namespace {

std::string le32(int v)
{
    std::string s(4, '\0');
    std::memcpy(&s[0], &v, 4);
    return s;
}
std::string be32(int v)
{
    std::string s = le32(v);
    return std::string(s.rbegin(), s.rend());
}
std::string le32f(float f)
{
    int v;
    std::memcpy(&v, &f, 4);
    return le32(v);
}
std::string be32f(float f)
{
    int v;
    std::memcpy(&v, &f, 4);
    return be32(v);
}

class IoFiles : public ::testing::Test {
protected:
    void TearDown() override
    {
        inf[0].close();
        inf[1].close();
        inf[0].clear();
        inf[1].clear();
        inf_use = 0;
        ouf.discard();
        ouf.clear();
        rev_inf_bin = 0;
    }
    io_temp_dir tmp;
    alert_recorder alerts;
};

}  // namespace

TEST(IoPaths, TypesExtensionsAndSeparators)
{
    for (int t = -1; t < FTYPE_COUNT + 1; t++) {
        const bool bin = t == 3 || t == 4 || t == 12 || t == 13 || t == 16 || t == 17 || t == 19;
        EXPECT_EQ(ftype_is_bin(t), bin) << t;
    }
    struct {
        const char *in;
        int type;
        const char *out;
    } cases[] = {
        {"abc.sit", 7, "abc.MOV"}, {"ab.c", 7, "ab.c.MOV"}, {"plane", 4, "plane.ACF"},
        {"abc.sit", 19, "abc"},    {"x.acf", 2, "x.AFL"},
    };
    for (const auto &c : cases) {
        char name[500] = {};
        std::strcpy(name, c.in);
        set_ext(name, c.type);
        EXPECT_STREQ(name, c.out) << c.in;
    }
    char longname[500];
    std::memset(longname, 'n', 499);
    longname[499] = 0;
    set_ext(longname, 4);
    EXPECT_EQ(std::strlen(longname), 499u);
    EXPECT_STREQ(longname + 495, ".ACF");

    char p[500] = "/k/Aircraft:General Aviation:plane.acf";
    EXPECT_EQ(set_dir_chars(p), 38);
    EXPECT_STREQ(p, "/k/Aircraft/General Aviation/plane.acf");

    for (const char *up : {"..", "../x", "a:..", "a/../b", "a:..:b", "/.."}) EXPECT_TRUE(path_climbs(up)) << up;
    for (const char *level : {"", "a..b", "..a", "a..:b", "a:...:b", ".", "a/./b"})
        EXPECT_FALSE(path_climbs(level)) << level;
}

// A recovery file lies beside its document, its name marked before the extension, and is
// never the document itself.
TEST(IoPaths, RecoveryFilesLieBesideTheirDocuments)
{
    struct {
        const char *document, *kept;
    } cases[] = {
        {"/k/Airfoils:NACA 2412.afl", "/k/Airfoils:NACA 2412 (recovered).afl"},
        {"/k/Aircraft/Test/Start.acf", "/k/Aircraft/Test/Start (recovered).acf"},
        {"/k/My.folder/plain", "/k/My.folder/plain (recovered)"},
        {"/k/w:.hidden", "/k/w: (recovered).hidden"},
        {"", " (recovered)"},
    };
    for (const auto &c : cases) {
        char kept[500];
        IO_recovery_path(c.document, kept);
        EXPECT_STREQ(kept, c.kept) << c.document;
    }
    // A path too long for the mark loses the end of its name, never its extension.
    std::string longest(495, 'n');
    longest += ".afl";
    char kept[500];
    IO_recovery_path(longest.c_str(), kept);
    EXPECT_EQ(std::strlen(kept), 499u);
    EXPECT_STREQ(kept + 499 - std::strlen(" (recovered).afl"), " (recovered).afl");
}

TEST_F(IoFiles, BothByteOrdersReadToTheSameValues)
{
    // Same content, once in the writer's order and once in the other one.
    tmp.write("i.acf", "i" + le32(700) + le32(-123456) + le32f(2.5f) + "\x01\x02" + le32(77));
    tmp.write("a.acf", "a" + be32(700) + be32(-123456) + be32f(2.5f) + "\x01\x02" + be32(77));
    for (const char *name : {"i.acf", "a.acf"}) {
        auto p = tmp.path(name);
        ASSERT_EQ(inf_open(p.data(), 4, 700, 1), 1) << name;
        EXPECT_EQ(int_scan("t"), -123456) << name;
        EXPECT_FLOAT_EQ(flt_scan("t"), 2.5f) << name;
        char two[2];
        str_scan(two, 2);  // raw bytes: never reversed
        EXPECT_EQ(two[0], 1);
        EXPECT_EQ(two[1], 2);
        EXPECT_EQ(int_scan("t"), 77) << name;
        inf[0].close();
    }
    // The mapped reader agrees, and 2-byte values are never reversed.
    for (const char *name : {"i.acf", "a.acf"}) {
        unsigned char *buf = nullptr;
        XMappedFile mf(tmp.str(name).c_str(), buf);
        int pos = -1, len = -1;
        ASSERT_EQ(MAP_check_file(4, &mf, buf, &pos, &len, "700"), 1) << name;
        EXPECT_EQ(pos, 5);
        EXPECT_EQ(BIN_MAP_int_scan(buf, pos, len), -123456);
        pos += 4;
        EXPECT_EQ(BIN_MAP_shr_scan(buf, pos, len), 0x0201);
        EXPECT_EQ(BIN_MAP_int_scan(buf, pos, len), 77);
        EXPECT_EQ(pos, len);
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(IoFiles, VersionProbingIsSilentUnlessStrict)
{
    tmp.write("old.acf", "i" + le32(626) + le32(1));
    auto p = tmp.path("old.acf");
    EXPECT_EQ(inf_open(p.data(), 4, 700, 0), 0);
    EXPECT_EQ(inf_open(p.data(), 4, 626, 0), 1);
    EXPECT_EQ(int_scan("t"), 1);
    tmp.write("short.acf", "i\x02");  // header cut short: unreadable, not a scanning error
    auto s = tmp.path("short.acf");
    EXPECT_EQ(inf_open(s.data(), 4, 700, 1), 0);
    auto missing = tmp.path("nothing.acf");
    EXPECT_EQ(inf_open(missing.data(), 4, 700, 1), 0);
    tmp.write("letter.acf", "x" + le32(700));
    auto l = tmp.path("letter.acf");
    EXPECT_EQ(inf_open(l.data(), 4, 700, 1), 0);
    EXPECT_TRUE(alerts.seen.empty());

    tmp.write("menu.txt", "I\n2 version\n");
    auto m = tmp.path("menu.txt");
    EXPECT_THROW(inf_open(m.data(), 0, 1, 1), fatal_alert);
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "The following file is the wrong version for this version of Vantrel:");
    EXPECT_EQ(alerts.seen[0].lines[1], m.data());

    inf_use = 2;
    EXPECT_THROW(inf_open(m.data(), 0, 1, 0), fatal_alert);
    EXPECT_EQ(alerts.seen.back().lines[0], "Bad file-use index!");
}

TEST_F(IoFiles, TextFilesReadAlikeWithAnyLineEnd)
{
    const std::string body = "A|7 version|   hello world|  AB CDEF|  42 -3.25 Z|word2 x|last";
    for (const char *eol : {"\n", "\r\n", "\r"}) {
        std::string text;
        for (char c : body) text += c == '|' ? std::string(eol) : std::string(1, c);
        tmp.write("t.txt", text);
        auto p = tmp.path("t.txt");
        ASSERT_EQ(inf_open(p.data(), 0, 7, 1), 1);
        EXPECT_EQ(x_eln, '\n');
        EXPECT_STREQ(C_s, "version");
        char out[500];
        str_scan(out, 10);
        EXPECT_STREQ(out, "hello wo");
        wrd_scan(out, 5, 1);
        EXPECT_STREQ(out, "AB C");
        wrd_scan(out, 500, 0);
        EXPECT_STREQ(out, "EF");
        EXPECT_EQ(int_scan("t"), 42);
        EXPECT_FLOAT_EQ(flt_scan("t"), -3.25f);
        EXPECT_EQ(chr_scan("t"), 'Z');
        lin_scan("t");
        wrd_scan(out, 3, 0);  // longer word: the rest is read and dropped
        EXPECT_STREQ(out, "wo");
        lin_scan("t");
        str_scan(out, 500);  // the last line needs no line end
        EXPECT_STREQ(out, "last");
        EXPECT_EQ(check_scan("t"), 1);
        inf[0].close();
    }
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(IoFiles, TextIntegersSaturate)
{
    tmp.write("n.txt", "I\n99999999999 -99999999999 2147483647 -2147483648\n");
    auto p = tmp.path("n.txt");
    ASSERT_EQ(inf_open(p.data(), 0, 0, 0), 1);
    EXPECT_EQ(int_scan("t"), INT_MAX);
    EXPECT_EQ(int_scan("t"), INT_MIN);
    EXPECT_EQ(int_scan("t"), INT_MAX);
    EXPECT_EQ(int_scan("t"), INT_MIN);
}

TEST_F(IoFiles, ScanningPastTheEndFailsCleanly)
{
    // Binary: 2 bytes left for a 4-byte value.
    tmp.write("cut.wpn", "i" + le32(1) + "\x05\x06");
    auto p = tmp.path("cut.wpn");
    void (*const scans[])() = {[] { int_scan("weapon"); }, [] { flt_scan("weapon"); },
                               [] { chr_scan("weapon"); chr_scan("weapon"); chr_scan("weapon"); }};
    for (auto scan : scans) {
        ASSERT_EQ(inf_open(p.data(), 3, 1, 1), 1);
        EXPECT_THROW(scan(), fatal_alert);
        EXPECT_EQ(alerts.seen.back().lines[0], "File-scanning error!");
        EXPECT_EQ(alerts.seen.back().lines[3], "weapon");
    }
    ASSERT_EQ(inf_open(p.data(), 3, 1, 1), 1);
    char raw[8] = "-------";
    str_scan(raw, 4);  // raw bytes: only what is there
    EXPECT_EQ(std::string(raw, 3), std::string("\x05\x06-", 3));
    EXPECT_EQ(check_scan("prefs"), 0);

    // The preference labels close the stream quietly, and later reads fail quietly too.
    const size_t before = alerts.seen.size();
    ASSERT_EQ(inf_open(p.data(), 3, 1, 1), 1);
    int_scan("prefs");
    EXPECT_FALSE(inf[0].is_open());
    flt_scan("prefs");
    EXPECT_EQ(check_scan("checklist"), 0);
    EXPECT_EQ(alerts.seen.size(), before);

    tmp.write("cut.txt", "I\n1 version\n12 x");
    auto t = tmp.path("cut.txt");
    ASSERT_EQ(inf_open(t.data(), 0, 1, 1), 1);
    EXPECT_EQ(int_scan("t"), 12);
    EXPECT_THROW(int_scan("menus"), fatal_alert);
}

TEST_F(IoFiles, WritingHeadersAndLowerCaseExtensions)
{
    auto p = tmp.path("Test.FMS");
    ASSERT_EQ(ouf_open(p.data(), 9, 3), 1);
    EXPECT_STREQ(p.data(), tmp.str("Test.fms").c_str());
    ouf << 1.5f << "\n";
    ouf.close();
    EXPECT_EQ(tmp.read("Test.fms"), "I\n3 version\n1.500000\n");

    auto b = tmp.path("x.PRF");
    ASSERT_EQ(ouf_open(b.data(), 19, -999), 1);
    ouf.close();
    EXPECT_EQ(tmp.read("x.prf"), "i" + le32(-999));

    std::strcpy(copyright_apt, "1000 Made here.");
    auto a = tmp.path("apt.dat");
    ASSERT_EQ(ouf_open(a.data(), 20, 715), 1);
    ouf.close();
    EXPECT_EQ(tmp.read("apt.dat"), "I\n715 1000 Made here.\n");
    copyright_apt[0] = 0;
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(IoFiles, AFailedWriteKeepsThePreviousFile)
{
    tmp.write("keep.txt", "old contents");
    auto p = tmp.path("keep.txt");
    ASSERT_EQ(ouf_open(p.data(), 0, 1), 1);
    ouf << "half of the new";
    EXPECT_EQ(tmp.read("keep.txt"), "old contents");  // nothing replaced while writing
    ouf.setstate(std::ios::badbit);                    // the disk gave up
    ouf.close();
    EXPECT_EQ(tmp.read("keep.txt"), "old contents");
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir()), {}), 1);

    auto missing = tmp.path("no such folder/new.txt");
    EXPECT_EQ(ouf_open(missing.data(), 0, 1), 0);
    ASSERT_EQ(alerts.seen.size(), 2u);
    EXPECT_EQ(alerts.seen[1].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[1].lines[1], missing.data());
}

TEST_F(IoFiles, AFullDiskIsNamedAndThePreviousFileKept)
{
    tmp.write("keep.prf", "old contents");
    auto p = tmp.path("keep.prf");
    ASSERT_EQ(ouf_open(p.data(), 19, 710), 1);
    ouf << std::string(100000, 'n');  // more than the buffer holds: the disk is written to
    ouf_test_write_error = ENOSPC;
    ouf << std::string(100000, 'n');
    ouf.close();
    ouf_test_write_error = 0;
    EXPECT_EQ(tmp.read("keep.prf"), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.dir()), {}), 1);  // no temporary file left
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    EXPECT_EQ(alerts.seen[0].lines[0], std::string("I could not save the file! ") + std::strerror(ENOSPC) + ".");
    EXPECT_EQ(alerts.seen[0].lines[1], tmp.str("keep.prf"));
    EXPECT_EQ(alerts.seen[0].lines[2], "The file that was there before is left as it was.");

    // A disk that fills while the last bytes are flushed at the close is the same.
    ASSERT_EQ(ouf_open(p.data(), 19, 710), 1);
    ouf << "short";
    ouf_test_write_error = ENOSPC;
    ouf.close();
    ouf_test_write_error = 0;
    EXPECT_EQ(tmp.read("keep.prf"), "old contents");
    ASSERT_EQ(alerts.seen.size(), 2u);
    EXPECT_EQ(alerts.seen[1].lines[0], std::string("I could not save the file! ") + std::strerror(ENOSPC) + ".");

    // A missing folder keeps the notice that speaks of missing folders.
    auto missing = tmp.path("no such folder/new.prf");
    EXPECT_EQ(ouf_open(missing.data(), 19, 710), 0);
    ASSERT_EQ(alerts.seen.size(), 3u);
    EXPECT_EQ(alerts.seen[2].lines[0].rfind("I could not save the file! Could the directory", 0), 0u);
}

// Names and paths from the disk are shown with every byte that is no part of a UTF-8
// character escaped: a name in another encoding, a cut or overlong sequence, a surrogate.
TEST(ShownNames, BytesThatAreNoUtf8AreEscaped)
{
    const struct {
        const char *on_disk, *shown;
    } cases[] = {
        {"plain.afl", "plain.afl"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9.acf", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xA9.acf"},
        {"caf\xE9.acf", "caf\\xE9.acf"},                    // Latin-1
        {"cut\xC3", "cut\\xC3"},                              // a sequence cut short at the end
        {"\xC3(x", "\\xC3(x"},                                 // and in the middle
        {"\xC0\xAF", "\\xC0\\xAF"},                           // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // beyond U+10FFFF
        {"\xFF\xFE", "\\xFF\\xFE"},
    };
    for (const auto &c : cases) EXPECT_EQ(IO_shown_name(c.on_disk), c.shown) << c.shown;
    EXPECT_EQ(IO_shown_path("/inst/Aircraft:x\xFF.acf"), "/inst/Aircraft/x\\xFF.acf");
    EXPECT_EQ(IO_shown_name(nullptr), "");
}

// A file that cannot be written (read-only, locked against changes, on a read-only disk) is
// named with what keeps it from being written, and the notice speaks of nothing else; the old
// file stays as it was.
TEST_F(IoFiles, AFileThatCannotBeWrittenIsNamedAsSuch)
{
    const struct {
        const char *what;
        int injected;  // the error the disk gives, or 0 for the file's own read-only mode
        const char *cause;
    } cases[] = {
        {"a read-only file", 0, "It, or the folder it sits in, is read-only."},
        {"a file locked against changes", EPERM, "It is locked against changes (immutable), or the folder it sits in is."},
        {"a read-only disk", EROFS, "It is on a disk that is mounted read-only."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        alerts.seen.clear();
        tmp.write("kept.prf", "old contents");
        auto p = tmp.path("kept.prf");
        namespace fs = std::filesystem;
        if (!c.injected) fs::permissions(tmp.dir() / "kept.prf", fs::perms::owner_write, fs::perm_options::remove);
        if (ouf_open(p.data(), 19, 710)) {
            ouf << "new";
            ouf_test_write_error = c.injected;
            ouf.close();
            ouf_test_write_error = 0;
        }
        fs::permissions(tmp.dir() / "kept.prf", fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(tmp.read("kept.prf"), "old contents");
        ASSERT_EQ(alerts.seen.size(), 1u);
        const auto &told = alerts.seen[0];
        EXPECT_EQ(told.lines[0], "I could not save the file: it cannot be written.");
        EXPECT_EQ(told.lines[1], tmp.str("kept.prf"));
        EXPECT_EQ(told.lines[2], "The file that was there before is left as it was.");
        EXPECT_EQ(told.lines[3], c.cause);
        for (const std::string &line : told.lines)
            for (const char *word : {"Windows", "CD"}) EXPECT_EQ(line.find(word), std::string::npos) << line;
    }
}

// Two writers of one file at once (two programs saving it) each write their own temporary
// file: whichever closes last leaves its whole contents, never a mix of both.
TEST_F(IoFiles, TwoWritersOfOneFileNeverShareATemporaryFile)
{
    namespace fs = std::filesystem;
    tmp.write("shared.txt", "old contents");
    const std::string target = tmp.str("shared.txt");
    out_file_stream first, second;
    ASSERT_TRUE(first.begin(target, false));
    first << std::string(100000, 'a');
    ASSERT_TRUE(second.begin(target, false));
    second << "second writer";
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir()), {}), 3);  // the file and two temporaries
    first << "end of the first";
    first.close();
    EXPECT_EQ(tmp.read("shared.txt"), std::string(100000, 'a') + "end of the first");
    second.close();
    EXPECT_EQ(tmp.read("shared.txt"), "second writer");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir()), {}), 1);
    EXPECT_TRUE(alerts.seen.empty());
}

// A save over a symbolic link replaces the link's own entry with the file; where the link led
// (outside the installation, or through a chain of links) stays as it was.
TEST_F(IoFiles, SavingOverASymbolicLinkReplacesTheLinkNotItsTarget)
{
    namespace fs = std::filesystem;
    tmp.write("outside/target.prf", "old");
    fs::create_directories(tmp.dir() / "install");
    fs::create_symlink("../outside/target.prf", tmp.dir() / "install" / "first.prf");
    fs::create_symlink(tmp.dir() / "install" / "first.prf", tmp.dir() / "install" / "second.prf");  // a chain
    fs::create_symlink(tmp.dir() / "outside" / "none.prf", tmp.dir() / "install" / "dangling.prf");
    for (const char *name : {"install/second.prf", "install/first.prf", "install/dangling.prf"}) {
        SCOPED_TRACE(name);
        auto p = tmp.path(name);
        ASSERT_EQ(ouf_open(p.data(), 0, 1), 1);
        ouf << "new through " << name;
        ouf.close();
        EXPECT_FALSE(ouf.fail());
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(tmp.dir() / name)));
        EXPECT_EQ(tmp.read(name), std::string("I\n1 version\nnew through ") + name);
        EXPECT_EQ(tmp.read("outside/target.prf"), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir() / "outside"), {}), 1) << "nothing made beside the target";
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir() / "install"), {}), 3) << "no temporary file left";
    EXPECT_TRUE(alerts.seen.empty());
}

// A copy makes a new file only: a name already at the copy's place, a link too (even one that
// leads nowhere), is told of and left as it is, and nothing is made where a link leads.
TEST_F(IoFiles, ACopyIsNeverMadeOverALinkOrThroughIt)
{
    namespace fs = std::filesystem;
    tmp.write("from.bmp", "picture");
    tmp.write("outside/target.bmp", "old");
    fs::create_directories(tmp.dir() / "install");
    fs::create_symlink(tmp.dir() / "outside" / "target.bmp", tmp.dir() / "install" / "to.bmp");
    fs::create_symlink(tmp.dir() / "outside" / "none.bmp", tmp.dir() / "install" / "dangling.bmp");
    for (const char *name : {"install/to.bmp", "install/dangling.bmp"}) {
        SCOPED_TRACE(name);
        alerts.seen.clear();
        EXPECT_EQ(IO_copy_new_file(tmp.str("from.bmp").c_str(), tmp.str(name).c_str()), 0);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(tmp.dir() / name)));
        ASSERT_EQ(alerts.seen.size(), 1u);
        EXPECT_EQ(alerts.seen[0].lines[0], "There is a file of that name already; I left it as it was:");
    }
    EXPECT_EQ(tmp.read("outside/target.bmp"), "old");
    EXPECT_FALSE(fs::exists(tmp.dir() / "outside" / "none.bmp"));
    alerts.seen.clear();
    EXPECT_EQ(IO_copy_new_file(tmp.str("from.bmp").c_str(), tmp.str("install/new/copy.bmp").c_str()), 1);
    EXPECT_EQ(tmp.read("install/new/copy.bmp"), "picture");
    EXPECT_TRUE(alerts.seen.empty());
}

TEST_F(IoFiles, NamesAreFoundWhateverTheirCase)
{
    tmp.write("Aircraft/General/Plane.ACF", "i" + le32(700) + le32(5));
    std::string colon = tmp.str("aircraft:GENERAL:plane.acf");
    std::vector<char> p(colon.begin(), colon.end());
    p.resize(500, 0);
    ASSERT_EQ(inf_open(p.data(), 4, 700, 1), 1);
    EXPECT_EQ(int_scan("t"), 5);

    unsigned char *buf = nullptr;
    XMappedFile mf(tmp.str("AIRCRAFT/general/plane.Acf").c_str(), buf);
    EXPECT_TRUE(mf.ok());
    EXPECT_EQ(mf.size(), 9);
    XMappedFile by_colons(colon.c_str(), buf);  // ':' paths map as they open
    EXPECT_EQ(by_colons.size(), 9);

    // Writing over a file known under another case replaces that file.
    auto w = tmp.path("aircraft/general/PLANE.ACF");
    ASSERT_EQ(ouf_open(w.data(), 4, 700), 1);
    ouf.close();
    EXPECT_EQ(tmp.read("Aircraft/General/Plane.ACF"), "i" + le32(700));
    EXPECT_EQ(IO_real_path(tmp.str("aircraft/none/x.acf").c_str()), tmp.str("Aircraft/none/x.acf"));
}

TEST_F(IoFiles, MappedFileStates)
{
    unsigned char *buf = reinterpret_cast<unsigned char *>(1);
    XMappedFile mf(tmp.str("missing.env").c_str(), buf);
    EXPECT_EQ(buf, nullptr);
    EXPECT_FALSE(mf.ok());
    tmp.write("empty.env", "");
    EXPECT_EQ(mf.retry(tmp.str("empty.env").c_str()), nullptr);
    EXPECT_FALSE(mf.ok());
    tmp.write("one.env", std::string(1234, 'x'));
    tmp.write("two.env", "ab");
    ASSERT_NE(mf.retry(tmp.str("one.env").c_str()), nullptr);
    EXPECT_EQ(mf.size(), 1234);
    EXPECT_EQ(mf.end() - mf.begin(), 1234);
    EXPECT_EQ(mf.retry(tmp.str("nope.env").c_str()), nullptr);
    EXPECT_FALSE(mf.ok());
    ASSERT_NE(mf.retry(tmp.str("two.env").c_str()), nullptr);
    EXPECT_EQ(mf.size(), 2);
    EXPECT_EQ(std::memcmp(mf.begin(), "ab", 2), 0);
    EXPECT_FALSE(XMappedFile(tmp.dir().c_str(), buf).ok());  // a folder is no file
    EXPECT_TRUE(alerts.seen.empty());
}

// A view is read into a buffer kept for the next one, never unmapped: two views one after the
// other share the buffer, two open at once each have their own, and each holds its file.
TEST_F(IoFiles, ViewsReuseTheirKeptBuffers)
{
    tmp.write("a.env", std::string(70000, 'a'));
    tmp.write("b.env", std::string(5000, 'b'));
    unsigned char *first = nullptr, *second = nullptr, *held = nullptr;
    {
        XMappedFile a(tmp.str("a.env").c_str(), first);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(first), a.size()), std::string(70000, 'a'));
    }
    XMappedFile b(tmp.str("b.env").c_str(), second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(second), b.size()), std::string(5000, 'b'));
    XMappedFile a(tmp.str("a.env").c_str(), held);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, second);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(held), a.size()), std::string(70000, 'a'));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(second), b.size()), std::string(5000, 'b'));
}

TEST_F(IoFiles, MappedHeaderCheck)
{
    struct {
        const char *bytes;
        int ftype;
        const char *vers;
        int ok;
        const char *rest;  // what follows the header
    } cases[] = {
        {"I\n715 Copyright text\nbody", 20, "715", 1, "body"},
        {"A\r\n7150 version\r\nbody", 0, "715", 1, "body"},  // 3 characters compared
        {"I\n703 version\nbody", 20, "715", 0, ""},
        {"X\n715 version\nbody", 20, "715", 0, ""},
        {"I\n715\nbody", 20, "715", 1, "body"},  // no text after the number
        {"I\n71", 20, "715", 0, ""},
        {"anything", 0, "NOT KESTOVAR", 1, "anything"},
    };
    for (const auto &c : cases) {
        tmp.write("f", c.bytes);
        unsigned char *buf = nullptr;
        XMappedFile mf(tmp.str("f").c_str(), buf);
        int pos = -1, len = -1;
        EXPECT_EQ(MAP_check_file(c.ftype, &mf, buf, &pos, &len, c.vers), c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(std::string(reinterpret_cast<char *>(buf) + pos, len - pos), c.rest) << c.bytes;
        }
    }
    tmp.write("f", "I\n715 Copyright text\nbody");
    unsigned char *buf = nullptr;
    XMappedFile mf(tmp.str("f").c_str(), buf);
    int pos, len;
    ASSERT_EQ(MAP_check_file(20, &mf, buf, &pos, &len, "715"), 1);
    EXPECT_STREQ(copyright_apt, "Copyright text");
    copyright_apt[0] = 0;

    XMappedFile none(tmp.str("missing").c_str(), buf);
    EXPECT_EQ(MAP_check_file(0, &none, buf, &pos, &len, "NOT KESTOVAR"), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(len, 0);
    for (const std::string &cut : {std::string("i"), std::string("i\x02\x00", 3)}) {  // headers cut short
        tmp.write("b", cut);
        XMappedFile b(tmp.str("b").c_str(), buf);
        EXPECT_EQ(MAP_check_file(17, &b, buf, &pos, &len, "0"), 0);
    }
}

TEST(MappedScanners, TextNumbersAndLineEnds)
{
    struct {
        const char *text;
        int value;
        int pos_after;
    } ints[] = {
        {"  +42 ", 42, 6},  {"-7\r\n", -7, 3},    {"123", 123, 3},
        {"1a", 59, 2},      {"99999999999 ", INT_MAX, 12}, {"-99999999999\n", INT_MIN, 13},
        {"", 0, 0},
    };
    for (const auto &c : ints) {
        const auto *b = reinterpret_cast<const unsigned char *>(c.text);
        int pos = 0;
        EXPECT_EQ(TXT_MAP_int_scan(b, pos, static_cast<int>(std::strlen(c.text))), c.value) << c.text;
        EXPECT_EQ(pos, c.pos_after) << c.text;
    }
    struct {
        const char *text;
        float value;
    } flts[] = {{"12.50", 12.5f}, {"1.2.5", 1.25f}, {" -0.5\n", -0.5f}, {"3-", -3.0f}, {"+.25", 0.25f}};
    for (const auto &c : flts) {
        int pos = 0;
        EXPECT_FLOAT_EQ(TXT_MAP_flt_scan(reinterpret_cast<const unsigned char *>(c.text), pos,
                                         static_cast<int>(std::strlen(c.text))),
                        c.value)
            << c.text;
    }
    // Digits past what a float can hold never make the value infinite or NaN: the
    // value keeps its size, and one beyond the float range stays at its largest.
    struct {
        std::string text;
        float value;
    } longs[] = {
        {std::string(30, '7') + "." + std::string(45, '3'), 7.7777777e29f},
        {"-" + std::string(50, '8') + "." + std::string(50, '0'), -FLT_MAX},
        {std::string(60, '9'), FLT_MAX},
        {"0." + std::string(120, '0') + "5", 0.0f},
    };
    for (const auto &c : longs) {
        int pos = 0;
        const float v = TXT_MAP_flt_scan(reinterpret_cast<const unsigned char *>(c.text.c_str()), pos,
                                         static_cast<int>(c.text.size()));
        EXPECT_TRUE(std::isfinite(v)) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
        EXPECT_EQ(pos, static_cast<int>(c.text.size()));
    }
    struct {
        const char *text;
        bool more;
    } ends[] = {{"99\r\n", false}, {"99\n", false}, {"990\n", true}, {"99", true}, {"", false}, {"1 x\n", true}};
    for (const auto &c : ends)
        EXPECT_EQ(TXT_MAP_continue(reinterpret_cast<const unsigned char *>(c.text), 0,
                                   static_cast<int>(std::strlen(c.text))),
                  c.more)
            << c.text;

    const char *lines = "  KSEA  Seattle Tacoma\r\n\r\n\nnext";
    const auto *b = reinterpret_cast<const unsigned char *>(lines);
    const int len = static_cast<int>(std::strlen(lines));
    int pos = 0;
    char word[5], rest[8];
    TXT_MAP_str_scan_space(b, pos, len, word, 4);
    EXPECT_STREQ(word, "KSEA");
    TXT_MAP_str_scan_eoln(b, pos, len, rest, 7);
    EXPECT_STREQ(rest, "Seattle");
    EXPECT_EQ(std::string(lines + pos), "next");
    TXT_MAP_str_scan_eoln(b, pos, len, rest, 7);
    EXPECT_STREQ(rest, "next");
    EXPECT_EQ(pos, len);
    EXPECT_TRUE(TXT_MAP_eoln(b, pos, len));
}

TEST(MappedScanners, ValuesThatDoNotFitFailAtTheEnd)
{
    const unsigned char bytes[3] = {1, 2, 3};
    for (int len = 0; len <= 3; len++) {
        int pos = 0;
        EXPECT_EQ(BIN_MAP_int_scan(bytes, pos, len), 0) << len;
        EXPECT_EQ(pos, len);
        pos = 0;
        EXPECT_EQ(BIN_MAP_lon_scan(bytes, pos, len), 0) << len;
        EXPECT_EQ(pos, len);
    }
    int pos = 0;
    EXPECT_EQ(BIN_MAP_shr_scan(bytes, pos, 1), 0);
    EXPECT_EQ(pos, 1);
    pos = 3;
    EXPECT_EQ(BIN_MAP_chr_scan(bytes, pos, 3), 0);
    EXPECT_EQ(pos, 3);
    pos = -4;
    EXPECT_EQ(BIN_MAP_chr_scan(bytes, pos, 3), 0);
    EXPECT_EQ(pos, 3);
    pos = -1;
    EXPECT_EQ(TXT_MAP_int_scan(bytes, pos, 3), 0);
    EXPECT_EQ(pos, 3);
    // Text scans stop at the end as well; the word is cut to what is there.
    const unsigned char word[3] = {'a', 'b', 'c'};
    char out[8];
    pos = 0;
    TXT_MAP_str_scan_space(word, pos, 3, out, 7);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(pos, 3);
    pos = 1;
    TXT_MAP_str_scan_eoln(word, pos, 3, out, 7);
    EXPECT_STREQ(out, "bc");
    EXPECT_EQ(pos, 3);
}

// The row reader takes the rest of a row as the line scanner does, from every start, kept
// or dropped, whatever the line ends, blanks and NUL bytes in it.
TEST(MappedScanners, RowRestReadsAsTheLineScanner)
{
    const std::string cases[] = {
        "  name here\nnext", "abc\r\n\r\nx", std::string("ab\0cd\nx", 7), "no end", "   ", "\n\nx", "x\ry",
        "abcdefghij klmnop\n",
    };
    for (const std::string &c : cases) {
        const auto *buf = reinterpret_cast<const unsigned char *>(c.data());
        const int len = static_cast<int>(c.size());
        for (int start = -1; start <= len; start++) {
            for (int max : {0, 4, 39}) {
                SCOPED_TRACE(c + " from " + std::to_string(start) + " max " + std::to_string(max));
                char want[40], got[40];
                int p = start;
                TXT_MAP_str_scan_eoln(buf, p, len, want, max);
                txt_row_reader row(buf, start, len);
                row.ended = false;
                row.rest_field(got, max);
                EXPECT_STREQ(got, want);
                EXPECT_EQ(row.pos, p);
                EXPECT_TRUE(row.ended);
                txt_row_reader skip(buf, start, len);
                skip.ended = false;
                skip.end_row();
                EXPECT_EQ(skip.pos, p);
            }
        }
    }
}

// A buffer standing for a file reads as the same bytes on disk do, through the input
// slots, the mapped file and IO_can_read, and memory-only reading closes the disk.
TEST_F(IoFiles, BuffersInMemoryReadAsFiles)
{
    struct clear_after {
        ~clear_after() { IO_memory_files_clear(); }
    } clear;
    const std::string bin = "a" + be32(700) + be32(-5) + be32f(2.5f);
    const std::string text = "I\r700 mem text\r 42 -1.5\rlast";
    const std::string dir = tmp.dir().string();
    IO_memory_file((dir + ":mem.acf").c_str(), bin.data(), bin.size());  // found by either separator
    IO_memory_file((dir + "/mem.txt").c_str(), text.data(), text.size());
    IO_memory_file((dir + "/empty.env").c_str(), "", 0);

    std::string p = dir + "/mem.acf";
    ASSERT_EQ(inf_open(p.data(), 4, 700, 1), 1);
    EXPECT_EQ(int_scan("t"), -5);
    EXPECT_FLOAT_EQ(flt_scan("t"), 2.5f);
    int_scan("prefs");  // past the end: the quiet close
    EXPECT_EQ(check_scan("prefs"), 0);
    std::string t = dir + ":mem.txt";
    ASSERT_EQ(inf_open(t.data(), 0, 700, 1), 1);
    EXPECT_STREQ(C_s, "mem text");
    EXPECT_EQ(int_scan("t"), 42);
    EXPECT_FLOAT_EQ(flt_scan("t"), -1.5f);
    lin_scan("t");
    char out[500];
    str_scan(out, 500);
    EXPECT_STREQ(out, "last");
    inf[0].close();

    unsigned char *buf = nullptr;
    XMappedFile mf((dir + "/mem.acf").c_str(), buf);
    ASSERT_TRUE(mf.ok());
    EXPECT_EQ(buf, reinterpret_cast<const unsigned char *>(bin.data()));  // the buffer itself, not a copy
    int pos, len;
    ASSERT_EQ(MAP_check_file(4, &mf, buf, &pos, &len, "700"), 1);
    EXPECT_EQ(BIN_MAP_int_scan(buf, pos, len), -5);
    EXPECT_EQ(mf.retry((dir + "/empty.env").c_str()), nullptr);  // as an empty file on disk

    // The disk still answers for names without a buffer, until memory-only reading.
    tmp.write("disk.txt", "I\n1 version\n7\n");
    std::string d = tmp.str("disk.txt");
    EXPECT_EQ(IO_can_read(d.c_str()), 1);
    IO_memory_files_only(true);
    EXPECT_EQ(IO_can_read(d.c_str()), 0);
    EXPECT_EQ(inf_open(d.data(), 0, 1, 1), 0);
    EXPECT_FALSE(XMappedFile(d.c_str(), buf).ok());
    EXPECT_EQ(IO_can_read((dir + "/mem.txt").c_str()), 1);
    IO_memory_files_clear();
    EXPECT_EQ(inf_open(p.data(), 4, 700, 1), 0);  // the buffers are gone, the disk is back
    EXPECT_EQ(inf_open(d.data(), 0, 1, 1), 1);
    EXPECT_EQ(int_scan("t"), 7);
    EXPECT_TRUE(alerts.seen.empty());
}

// In memory-only reading the output stream writes the bytes the disk form writes into a
// buffer under the target's path: the disk is left alone, and a later read finds them.
TEST_F(IoFiles, WritesInMemoryOnlyReadingStayInMemory)
{
    namespace fs = std::filesystem;
    struct clear_after {
        ~clear_after() { IO_memory_files_clear(); }
    } clear;
    std::strcpy(copyright_nav, "1100 Made here.");
    struct {
        const char *name;
        int ftype, version;
        void (*body)();
    } cases[] = {
        {"nav.dat", 21, 600, [] { ouf << 1.5f << " " << -7 << ' ' << std::string(10000, 'n') << "\n99\n"; }},
        {"x.PRF", 19, 710, [] {
             const std::int32_t v = 42;
             for (int i = 0; i < 3000; i++) ouf.write(reinterpret_cast<const char *>(&v), 4);
         }},
        {"empty.txt", 0, 1, [] {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = tmp.path(std::string("disk_") + c.name);
        ASSERT_EQ(ouf_open(disk.data(), c.ftype, c.version), 1);
        c.body();
        ouf.close();
        const std::string want = kvtest::read_file(disk.data());

        tmp.write(std::string("mem_") + c.name, "old");
        auto mem = tmp.path(std::string("mem_") + c.name);
        std::string colons = mem.data();
        for (char &ch : colons)
            if (ch == '/') ch = ':';
        IO_memory_files_only(true);
        ASSERT_EQ(ouf_open(colons.data(), c.ftype, c.version), 1);
        c.body();
        ouf.close();
        ASSERT_FALSE(ouf.fail());
        const unsigned char *data;
        std::size_t size;
        ASSERT_EQ(IO_memory_lookup(colons.c_str(), &data, &size), 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(data), size), want);
        IO_memory_files_only(false);  // the buffers stay, the disk shows again
        EXPECT_EQ(tmp.read(std::string("mem_") + c.name), "old");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.dir()), {}), 6);  // no file added on disk

    // A second write replaces the buffer; the readers see the new bytes, and a mapping
    // made before keeps the old ones.
    IO_memory_files_only(true);
    auto p = tmp.path("mem_empty.txt");
    unsigned char *before = nullptr;
    XMappedFile old_view(p.data(), before);
    ASSERT_EQ(ouf_open(p.data(), 0, 1), 1);
    ouf << "17 new\n";
    ouf.close();
    ASSERT_EQ(inf_open(p.data(), 0, 1, 1), 1);
    EXPECT_EQ(int_scan("t"), 17);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(before), old_view.size()), "I\n1 version\n");

    // A failed write keeps the buffer that was there and tells the user.
    ASSERT_EQ(ouf_open(p.data(), 0, 1), 1);
    ouf << "lost";
    ouf.setstate(std::ios::badbit);
    ouf.close();
    EXPECT_TRUE(ouf.fail());
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].type, ALERT_NOTICE);
    unsigned char *after = nullptr;
    XMappedFile view(p.data(), after);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(after), view.size()), "I\n1 version\n17 new\n");
    copyright_nav[0] = 0;
}
