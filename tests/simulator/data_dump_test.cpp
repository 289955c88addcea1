// "Dump data to Vantrel.out" (Special menu, or the `"` key) on the built installation: its
// notice, then one sub-step of the flight model in full in "Vantrel.out", there to read at
// once while the flight goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "kv_install.H"
#include "scene_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace data_dump_test {

namespace {

constexpr long DUMP_AT = 30;
std::vector<std::string> notices;
long cycout_cleared_at = -1;
std::string install, while_running;

void before(long n)
{
    if (n == DUMP_AT) APPLICATION_handlemenu(1203);
}

void after(long n)
{
    if (n > DUMP_AT && cycout_cleared_at < 0 && !prg.cycout) cycout_cleared_at = n;
    if (n == DUMP_AT + 10) while_running = kvtest::read_file(std::filesystem::path(install) / "Vantrel.out");
}

TEST(DataDump, TheMenuCommandWritesOneSubStepToVantrelOut)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    scene_run::mark_welcome_seen(dir.str());
    notices.clear();
    cycout_cleared_at = -1;
    install = dir.str(), while_running.clear();
    alert_test_hook = [](int type, const char *const *l) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
        notices.push_back(std::string(l[0]) + "|" + l[1] + "|" + l[2] + "|" + l[3]);
    };
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run(dir.str(), DUMP_AT + 20, h), 0);
    alert_test_hook = nullptr;
    bool told = false;
    for (const std::string &n : notices)
        if (n.rfind("I will dump all the data for the next cycle of Vantrel to the file 'Vantrel.out'.", 0) == 0) {
            told = true;
            EXPECT_NE(n.find("|Quit Vantrel and open the file 'Vantrel.out' with a word processor"), std::string::npos)
                << n;
        }
    EXPECT_TRUE(told);
    EXPECT_GT(cycout_cleared_at, DUMP_AT) << "the flight model took the request";
    for (const std::string &out : {while_running, kvtest::read_file(dir.path() / "Vantrel.out")}) {
        EXPECT_NE(out.find("RUNNING AERODYNAMIC FORCE AND TOTAL MOMENT TOTALS"), std::string::npos)
            << out.size() << " bytes";
        EXPECT_NE(out.find("RUNNING GEAR FORCE AND TOTAL MOMENT TOTALS"), std::string::npos) << out.size() << " bytes";
    }
}

}  // namespace

}  // namespace data_dump_test
