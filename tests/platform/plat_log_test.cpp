// A program's log: emptied by the copy that opens it alone; a second copy of the program running
// from the same folder adds its lines at the end instead of emptying the first one's. (A link in
// its place is replaced, never written through, as by every writer: plat_write_test.cpp.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "PLAT.H"
#include "io_temp_dir.H"

namespace plat_log_test {

namespace {

void line(std::FILE *log, const char *text)
{
    std::fputs(text, log);
    std::fflush(log);
}

TEST(PlatLog, ASecondCopyAddsToTheLogTheFirstKeeps)
{
    kvtest::temp_dir dir;
    const std::string path = (dir.path() / "Test Error.out").string();
    kvtest::write_file(path, "an earlier run's lines\n");
    int shared = -1;
    std::FILE *first = PLAT_log_open(path.c_str(), &shared);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shared, 0);
    line(first, "first 1\n");
    std::FILE *second = PLAT_log_open(path.c_str(), &shared);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(shared, 1);
    line(second, "second 1\n");
    line(first, "first 2\n");
    std::fclose(first);
    // The second copy still runs: a third one adds to the log too.
    std::FILE *third = PLAT_log_open(path.c_str(), &shared);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(shared, 1);
    line(third, "third 1\n");
    std::fclose(second);
    std::fclose(third);
    EXPECT_EQ(kvtest::read_file(path), "first 1\nsecond 1\nfirst 2\nthird 1\n");
    // None runs: the next start's log begins empty.
    std::FILE *next = PLAT_log_open(path.c_str(), &shared);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(shared, 0);
    std::fclose(next);
    EXPECT_EQ(kvtest::read_file(path), "");
}

}  // namespace

}  // namespace plat_log_test
