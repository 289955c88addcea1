// A plug-in (or the plug-in manager itself) that ends Vantrel: a crash in its constructor, in
// its start or in a hook, or an exit() of its own. The log names each library before its code
// runs, and the next start renames the one that ended the run aside, says which and how to put
// it back, and loads the rest; a damaged manager is named like any other bad library. The note
// that names the running library is the run's own: a full disk is a notice, a link in its place
// (or in the log's) is replaced, and a second copy of Vantrel leaves the first one's alone. A plug-in that never
// returns is told of, and a termination signal still ends the program. The project's manager
// loads stand-in plug-ins the tests build (tests/plugin_standins).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "LINKS.H"
#include "PLAT.H"
#include "PLUGIN_INTERNAL.H"
#include "io_temp_dir.H"
#include "kv_install.H"
#include "wait_until.H"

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
        kvtest::install_plugin_manager(dir.path());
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
    // How many times the line is in the log.
    int times_logged(const std::string &line) const
    {
        const std::string log = log_text();
        int n = 0;
        for (std::size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1)) ++n;
        return n;
    }
    std::string note_text() const { return kvtest::read_file(plugins() / "running.txt"); }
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
    const std::string ended = "The plug-in " + std::string(e.named) + " ended Vantrel the last time it ran.";
    EXPECT_EQ(alerts.seen[0].lines[0], ended);
    EXPECT_EQ(times_logged(ended), 1) << "the notice is the log's line\n" << log_text();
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

// A full disk on a fresh installation, where no note is yet: the note cannot be written, which
// is a notice; the plug-ins load all the same and nothing ends the program. The process's file
// size limit of 0 is the full disk: a write fails as on one, and the program's start has set a
// failed write to be heard, never a signal.
TEST_F(PluginEnding, ANoteAFullDiskCannotTakeIsANoticeNeverASignal)
{
    install("ends_in_nowhere.so", "modules/B.so");
    EXPECT_EXIT(
        {
            PLAT_catch_termination(+[] { std::_Exit(9); });  // as every program's start does
            rlimit full{};  // no byte more in any file
            setrlimit(RLIMIT_FSIZE, &full);
            start();
            const bool told = alerts.seen.size() == 1 &&
                              alerts.seen[0].lines[0].rfind("I could not write the plug-ins' note! ", 0) == 0 &&
                              alerts.seen[0].lines[1] == (plugins() / "running.txt").string();
            std::_Exit(told && plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE) == 1 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// A link in the note's place (a symbolic one, or a second name of a file) is replaced by the
// note: the file it leads to, outside the installation, is never written.
// A link in the place of the note, or of the log the manager adds its lines to.
TEST_F(PluginEnding, ALinkInTheNotesOrTheLogsPlaceIsReplacedNeverWrittenThrough)
{
    install("ends_in_nowhere.so", "modules/B.so");
    const struct {
        const char *file;     // below the installation
        const char *written;  // what this run puts in it
    } places[] = {
        {"Resources/plugins/running.txt", ""},
        {"Vantrel Error.out", "Loading plug-in B.so.\n"},
    };
    for (const auto &place : places)
        for (const bool symbolic : {true, false}) {
            SCOPED_TRACE(std::string(place.file) + (symbolic ? ", symbolic" : ", hard"));
            plugin_host_reset();
            kvtest::temp_dir elsewhere;
            const fs::path precious = elsewhere.path() / "precious.txt", at = dir.path() / place.file;
            const std::string bytes(14000, 'k');
            kvtest::write_file(precious, bytes);
            fs::remove(at);
            if (symbolic) fs::create_symlink(precious, at);
            else fs::create_hard_link(precious, at);
            start();
            plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE);
            plugin_host_reset();
            EXPECT_TRUE(kvtest::read_file(precious) == bytes);
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at)));
            EXPECT_EQ(fs::hard_link_count(at), 1u);
            EXPECT_NE(kvtest::read_file(at).find(place.written), std::string::npos);
        }
    EXPECT_TRUE(alerts.seen.empty());
}

// A second copy of Vantrel started from the same folder while the first runs a plug-in's code:
// the note is the first copy's, so nothing is put aside and the log says why. Once the first
// copy has ended inside the plug-in, the next start puts it aside.
TEST_F(PluginEnding, ASecondCopyLeavesTheFirstCopysNoteAlone)
{
    install("hangs_in_draw.so", "modules/A.so");
    const pid_t first = fork();
    if (first == 0) {
        start();
        plugin_draw_hook(KV_PHASE_BACKGROUND_BEFORE);  // never returns
        std::_Exit(0);
    }
    ASSERT_GT(first, 0);
    const bool inside = kvtest::wait_until([this] { return note_text().find("modules/A.so") != std::string::npos; });
    start();
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(inside) << note_text();
    EXPECT_TRUE(alerts.seen.empty());
    EXPECT_TRUE(fs::exists(plugins() / "modules/A.so"));
    EXPECT_TRUE(logged("Another copy of Vantrel runs from this folder and keeps its plug-ins' note: a plug-in that "
                       "ends this copy is not put aside at the next start."))
        << log_text();

    plugin_host_reset();
    start();
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "The plug-in modules/A.so ended Vantrel the last time it ran.");
}

// A plug-in whose start never returns: the log says so once it has run long, and a termination
// signal still ends the program through its way out (which saves what the start has read). The
// next start puts the plug-in aside.
TEST_F(PluginEnding, AStartThatNeverReturnsIsToldAndASignalStillEndsTheProgram)
{
    install("hangs_in_start.so", "modules/A.so");
    const std::string told = "The plug-in modules/A.so has run for ";
    EXPECT_EXIT(
        {
            plugin_slow_seconds = 0.05;
            plugin_stuck_seconds = 0.05;
            PLAT_catch_termination(+[] { std::_Exit(7); });  // the program's way out
            alarm(120);  // only a guard: a signal that ends nothing leaves the alarm to end it
            std::thread([&] {
                if (kvtest::wait_until([&] { return log_text().find(told) != std::string::npos; })) kill(getpid(), SIGTERM);
            }).detach();
            start();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_NE(log_text().find(told), std::string::npos) << log_text();
    EXPECT_NE(log_text().find(" seconds without returning. If Vantrel goes no further, end it: the plug-in is put aside "
                              "at the next start.\n"),
              std::string::npos);

    start();
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].lines[0], "The plug-in modules/A.so ended Vantrel the last time it ran.");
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
