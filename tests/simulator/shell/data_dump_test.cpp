// "Dump data to Vantrel.out" on the built installation, each way a pilot asks for it: the `"`
// key (Shift and the quote key), Page Down (which presses the same command) and the Special
// menu's item. Each gives its notice, then one sub-step of the flight model in full in
// "Vantrel.out", there to read at once while the flight goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PLAT.H"
#include "PLAT_KEYS.H"
#include "SHELL.H"
#include "kv_install.H"
#include "picture_run.H"
#include "scene_run.H"
#include "HL_GRAPH.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace data_dump_test {

namespace {

const char *const NOTICE = "I will dump all the data for the next cycle of Vantrel to the file 'Vantrel.out'.";
// Lines a sub-step's dump writes, some of them more than once.
const char *const SUB_STEP = "RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS";
const char *const GEAR = "RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS";

enum way_kind { QUOTE_KEY, PAGE_DOWN, MENU };
struct way {
    way_kind kind;
    const char *name;
    long at;  // the frame it is asked in
};
const way ways[] = {{QUOTE_KEY, "the \" key", 30}, {PAGE_DOWN, "Page Down", 50}, {MENU, "the menu item", 70}};
constexpr long LAST_FRAME = 90;

struct seen_state {
    std::vector<std::string> notices;
    std::vector<long> cycout_cleared;  // the frame the flight model took each request
    std::vector<std::string> out_after;  // "Vantrel.out" ten frames after each request
} seen;
std::string install;

int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void key(int vk, long mods)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, PLAT_KEY_MODS_KNOWN | mods);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, PLAT_KEY_MODS_KNOWN | mods);
}

void frame_start(long n)
{
    for (const way &w : ways) {
        if (n != w.at) continue;
        if (w.kind == QUOTE_KEY) key(PLAT_VK_QUOTE, PLAT_KEY_SHIFT);
        if (w.kind == PAGE_DOWN) key(PLAT_VK_PAGEDOWN, 0);
        if (w.kind == MENU) APPLICATION_handlemenu(CMD_DATA_DUMP);
    }
}

void after(long n)
{
    const std::size_t asked = seen.cycout_cleared.size();
    if (asked < std::size(ways) && n > ways[asked].at && !prg.cycout) seen.cycout_cleared.push_back(n);
    for (const way &w : ways)
        if (n == w.at + 10) seen.out_after.push_back(kvtest::read_file(std::filesystem::path(install) / "Vantrel.out"));
}

TEST(DataDump, TheQuoteKeyPageDownAndTheMenuEachWriteOneSubStepToVantrelOut)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    seen = seen_state{};
    install = dir.str();
    scene_run::hooks h;
    h.frame_start = frame_start;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run_on_fresh_install(dir, LAST_FRAME, h, [](const char *const *l) { if (std::string(l[0]) == NOTICE) seen.notices.push_back(std::string(l[2])); }), 0);
    ASSERT_EQ(seen.out_after.size(), std::size(ways));
    // What one sub-step writes: the first request's whole dump.
    const int one = count_of(seen.out_after[0], SUB_STEP), gear = count_of(seen.out_after[0], GEAR);
    EXPECT_GT(one, 0) << seen.out_after[0].size() << " bytes";
    EXPECT_GT(gear, 0);
    for (std::size_t k = 0; k < std::size(ways); ++k) {
        SCOPED_TRACE(ways[k].name);
        ASSERT_GT(seen.notices.size(), k) << "no notice";
        // The file is there at once, as the notice says, with no quitting first.
        EXPECT_EQ(seen.notices[k].rfind("The file is written at once: open 'Vantrel.out' with a word processor", 0), 0u)
            << seen.notices[k];
        ASSERT_GT(seen.cycout_cleared.size(), k) << "the flight model never took the request";
        EXPECT_LT(seen.cycout_cleared[k], ways[k].at + 10);
        // One more sub-step in the file each time, there while the flight goes on.
        const int n = static_cast<int>(k) + 1;
        EXPECT_EQ(count_of(seen.out_after[k], SUB_STEP), n * one);
        EXPECT_EQ(count_of(seen.out_after[k], GEAR), n * gear);
    }
    EXPECT_EQ(count_of(kvtest::read_file(dir.path() / "Vantrel.out"), SUB_STEP), 3 * one);
}

}  // namespace

}  // namespace data_dump_test
