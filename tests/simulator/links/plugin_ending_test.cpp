// A plug-in (or the plug-in manager itself) that ends Vantrel: a crash in its constructor, in
// its start or in a hook, or an exit() of its own. The log names each library before its code
// runs, and the next start renames the one that ended the run aside, says which and how to put
// it back, and loads the rest; a damaged manager is named like any other bad library. The
// project's manager loads stand-in plug-ins the tests build (tests/plugin_standins).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "PLUGIN_INTERNAL.H"
#include "io_temp_dir.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_plugin_ending_test {

namespace {

namespace fs = std::filesystem;

class PluginEnding : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin_host_reset();
        wnd.top_win = WIN_MAIN;
        folder = dir.str() + "/";
        fs::create_directories(plugins() / "modules");
        fs::copy_file(KESTOVAR_PLUGIN_MANAGER, plugins() / "QDRM.so");
        log = std::fopen((dir.path() / "Vantrel Error.out").c_str(), "w");
        was = xer;
        xer = log;
    }
    void TearDown() override
    {
        plugin_host_reset();
        xer = was;
        std::fclose(log);
    }
    fs::path plugins() const { return dir.path() / "Resources" / "plugins"; }
    void install(const char *standin, const fs::path &as) const
    {
        fs::copy_file(fs::path(KESTOVAR_ENDING_PLUGINS) / standin, plugins() / as, fs::copy_options::overwrite_existing);
    }
    std::string log_text() const
    {
        std::fflush(log);
        return kvtest::read_file(dir.path() / "Vantrel Error.out");
    }
    bool logged(const std::string &line) const { return log_text().find(line + "\n") != std::string::npos; }
    // A start of the plug-ins: the manager loads and starts them.
    void start() { plugin_load(folder.data()); }

    kvtest::temp_dir dir;
    std::string folder;
    std::FILE *log = nullptr, *was = nullptr;
    alert_recorder alerts;
};

struct ending {
    const char *standin;  // the library that ends the run
    const char *named;    // where it is installed, below Resources/plugins
    bool in_hook;         // it ends the run in a drawing hook, after a start that went well
};

void PrintTo(const ending &e, std::ostream *os) { *os << e.standin << " as " << e.named; }

class PluginEnds : public PluginEnding, public ::testing::WithParamInterface<ending> {};

TEST_P(PluginEnds, ItIsNamedThenPutAsideAtTheNextStart)
{
    const ending e = GetParam();
    const fs::path at = fs::path(e.named);
    const std::string file = at.filename().string();
    install(e.standin, at);
    install("ends_in_nowhere.so", "modules/B.so");  // a plug-in that works, loaded after it

    EXPECT_EXIT(
        {
            start();
            if (e.in_hook) plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE);
            std::_Exit(0);
        },
        [](int status) { return status != 0; }, "");
    // Named before any of its code ran.
    const bool manager = std::string(e.named) == "QDRM.so";
    EXPECT_TRUE(logged(manager ? "Loading the plug-in manager QDRM.so." : "Loading plug-in " + file + "."))
        << log_text();

    start();
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "The plug-in " + std::string(e.named) + " ended Vantrel the last time it ran.");
    EXPECT_EQ(alerts.seen[0].lines[2], "To try it again, rename it back to " + file + " in:");
    EXPECT_EQ(alerts.seen[0].lines[3], (plugins() / at).parent_path().string() + "/")
        << alerts.seen[0].lines[3];
    EXPECT_FALSE(fs::exists(plugins() / at));
    EXPECT_TRUE(fs::exists(plugins() / (std::string(e.named) + ".skipped")));
    if (!manager) {
        EXPECT_TRUE(logged("Loading plug-in B.so.")) << log_text();
        EXPECT_EQ(plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE), 1) << "the others run";
    }

    // Left out at every later start, with a line saying how to put it back, and no notice.
    plugin_host_reset();
    start();
    EXPECT_EQ(alerts.seen.size(), 1u);
    EXPECT_TRUE(logged(std::string(manager ? "Plug-in manager " : "Plug-in ") + file +
                       ".skipped skipped: it ended Vantrel on an earlier run; rename it back to " + file +
                       " to try it again."))
        << log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Places, PluginEnds,
    ::testing::Values(ending{"ends_in_constructor.so", "modules/A.so", false}, ending{"ends_in_start.so", "modules/A.so", false},
                      ending{"ends_in_exit.so", "modules/A.so", false}, ending{"ends_in_draw.so", "modules/A.so", true},
                      ending{"ends_in_constructor.so", "QDRM.so", false}),
    [](const auto &info) {
        return std::string(info.param.named == std::string("QDRM.so") ? "manager_" : "plugin_") +
               fs::path(info.param.standin).stem().string();
    });

// A run that ends outside any plug-in's code blames none of them.
TEST_F(PluginEnding, ARunEndedElsewhereBlamesNoPlugIn)
{
    install("ends_in_nowhere.so", "modules/B.so");
    EXPECT_EXIT(
        {
            start();
            plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE);
            std::abort();
        },
        [](int status) { return status != 0; }, "");
    start();
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_TRUE(fs::exists(plugins() / "modules/B.so"));
}

// A manager of random bytes is named in the log like any other library that does not load.
TEST_F(PluginEnding, ADamagedManagerIsNamed)
{
    std::string bytes(4096, '\0');
    std::mt19937 random(7);
    for (char &b : bytes) b = static_cast<char>(random());
    kvtest::write_file(plugins() / "QDRM.so", bytes);
    start();
    EXPECT_TRUE(logged("Plug-in manager QDRM.so skipped: it is not a library that can be loaded.")) << log_text();
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_EQ(plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE), 1);
}

}  // namespace

}  // namespace links_plugin_ending_test
