// Every way the programs write a file: a link in the file's place (a symbolic one, one leading
// nowhere, a second name of another file) is replaced by a plain file of its own and what it
// led to stays as it was; a new file is never made over a name already there, and a name that
// is no plain file is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "PLAT.H"
#include "io_temp_dir.H"

namespace plat_write_test {

namespace {

namespace fs = std::filesystem;

enum class link_kind { symbolic, dangling, hard };

const char *kind_name(link_kind k)
{
    return k == link_kind::symbolic ? "symbolic" : k == link_kind::dangling ? "leading nowhere" : "second name";
}

// `at` made a link of the kind to `precious` (or, leading nowhere, to a name beside it).
void make_link(link_kind kind, const fs::path &precious, const fs::path &at)
{
    if (kind == link_kind::symbolic) fs::create_symlink(precious, at);
    if (kind == link_kind::dangling) fs::create_symlink(precious.parent_path() / "none.txt", at);
    if (kind == link_kind::hard) fs::create_hard_link(precious, at);
}

// "written" put in a file just opened, and the file closed.
bool written_into(std::FILE *f)
{
    if (!f) return false;
    std::fputs("written", f);
    return std::fclose(f) == 0;
}

bool write_text(const std::string &path, const char *mode) { return written_into(PLAT_write_open(path.c_str(), mode)); }

TEST(PlatWrite, EveryWriterReplacesALinkNeverWritesThrough)
{
    const struct {
        const char *what;
        std::function<bool(const std::string &)> write;
        const char *holds;  // the whole file then, where the writer's bytes are plain text
    } writers[] = {
        {"emptying", [](const std::string &p) { return write_text(p, "wb"); }, "written"},
        {"adding", [](const std::string &p) { return write_text(p, "a"); }, "written"},
        {"reading too", [](const std::string &p) { return write_text(p, "w+"); }, "written"},
        {"a picture",
         [](const std::string &p) {
             const unsigned char rgb[3] = {1, 2, 3};
             return PLAT_png_write_rgb(p.c_str(), rgb, 1, 1) == 1;
         },
         nullptr},
        {"the frame log",
         [](const std::string &p) {
             PLAT_use_scripted_backend();
             PLAT_log_frames(p.c_str());
             PLAT_swap_current();
             PLAT_log_frames(nullptr);
             PLAT_use_system_backend();
             return true;
         },
         nullptr},
        {"a program's log", [](const std::string &p) { return written_into(PLAT_log_open(p.c_str(), nullptr)); },
         "written"},
    };
    for (const auto &w : writers)
        for (const link_kind kind : {link_kind::symbolic, link_kind::dangling, link_kind::hard}) {
            SCOPED_TRACE(std::string(w.what) + ", " + kind_name(kind));
            kvtest::temp_dir dir, elsewhere;
            const fs::path precious = elsewhere.path() / "precious.txt", at = dir.path() / "written.out";
            const std::string bytes(14000, 'k');
            kvtest::write_file(precious, bytes);
            make_link(kind, precious, at);
            EXPECT_TRUE(w.write(at.string()));
            EXPECT_TRUE(kvtest::read_file(precious) == bytes);
            EXPECT_FALSE(fs::exists(elsewhere.path() / "none.txt"));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
            EXPECT_EQ(fs::hard_link_count(at), 1u);
            EXPECT_GT(fs::file_size(at), 0u);
            if (w.holds) {
                EXPECT_EQ(kvtest::read_file(at), w.holds);
            }
        }
}

// "x" makes a new file only: any name already there is left as it is, a link too. A folder or a
// pipe nobody reads is refused at once, never waited on.
TEST(PlatWrite, ANewFileOrAPlainOneOnly)
{
    kvtest::temp_dir dir, elsewhere;
    const fs::path precious = elsewhere.path() / "precious.txt";
    kvtest::write_file(precious, "kept");
    for (const link_kind kind : {link_kind::symbolic, link_kind::dangling, link_kind::hard}) {
        SCOPED_TRACE(kind_name(kind));
        const fs::path at = dir.path() / (std::string("new ") + kind_name(kind));
        make_link(kind, precious, at);
        errno = 0;
        EXPECT_EQ(PLAT_write_open(at.c_str(), "wbx"), nullptr);
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(fs::symlink_status(at).type(), kind == link_kind::hard ? fs::file_type::regular : fs::file_type::symlink);
    }
    EXPECT_EQ(kvtest::read_file(precious), "kept");
    EXPECT_FALSE(fs::exists(elsewhere.path() / "none.txt"));
    EXPECT_TRUE(write_text((dir.path() / "fresh").string(), "wbx"));
    EXPECT_EQ(kvtest::read_file(dir.path() / "fresh"), "written");

    const fs::path pipe = dir.path() / "pipe", folder = dir.path() / "folder";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(folder);
    for (const fs::path &p : {pipe, folder})
        for (const char *mode : {"w", "a", "w+"}) {
            SCOPED_TRACE(p.filename().string() + " " + mode);
            EXPECT_EQ(PLAT_write_open(p.c_str(), mode), nullptr);
        }
    EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace

}  // namespace plat_write_test
