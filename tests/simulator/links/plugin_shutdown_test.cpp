// Vantrel ended from outside with a plug-in that crashes while it stops: what an end from
// outside keeps (the preferences, the pilot file, the logbook entry) is written before the
// plug-ins stop, so the crash loses none of it, and the next start puts the plug-in aside.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HL_WINDOWS.H"
#include "LINKS.H"
#include "PLAT.H"
#include "WORLD_TEXTURES.H"
#include "kv_program_run.H"
#include "scene_run.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace links_plugin_shutdown_test {

namespace {

namespace fs = std::filesystem;

TEST(PluginShutdown, APlugInThatCrashesWhileStoppingLosesNothingTheEndKeeps)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    const fs::path plugins = kvtest::install_plugin_manager(dir.path());
    fs::copy_file(fs::path(KESTOVAR_ENDING_PLUGINS) / "ends_in_stop.so", plugins / "modules/A.so");
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    world_textures_forget();
    scene_run::hooks h;
    h.before_draw = [](long n) {
        if (n == 10) std::raise(SIGTERM);
    };
    EXPECT_EXIT(
        {
            scene_run::run(dir.str(), 40, h);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    alert_test_hook = nullptr;

    kvtest::expect_vantrel_kept_the_flight(dir.path());
    EXPECT_NE(kvtest::read_file(plugins / "running.txt").find("modules/A.so"), std::string::npos)
        << "the note names the plug-in that ended the run";
}

}  // namespace

}  // namespace links_plugin_shutdown_test
