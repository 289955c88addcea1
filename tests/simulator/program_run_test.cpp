// Vantrel starts in an installation, draws frames and ends when its window is closed, or
// when another X client destroys its window.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "kv_program_run.H"

TEST(VantrelRun, StartsDrawsAndQuitsCleanly) { kvtest::expect_program_runs("Vantrel", true); }

namespace {

// Vantrel run for ten frames with OpenAL Soft limited to the named drivers; this process's
// own setting is put back after.
int run_with_sound_drivers(const kvtest::temp_dir &dir, const char *drivers)
{
    const char *was = std::getenv("ALSOFT_DRIVERS");
    const std::string keep = was ? was : "";
    setenv("ALSOFT_DRIVERS", drivers, 1);
    const int status = kvtest::run_program(dir.path(), "Vantrel", 10);
    if (was)
        setenv("ALSOFT_DRIVERS", keep.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    return status;
}

}  // namespace

// On a machine without sound Vantrel says so once and flies on silent.
TEST(VantrelRun, StartsSilentWithoutASoundDevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    // No driver of that name: OpenAL Soft finds no device. (This process's own sound
    // started long ago; only the program run sees the change.)
    const int status = run_with_sound_drivers(dir, "no-such-driver");
    EXPECT_EQ(status, 0) << kvtest::read_file(dir.path() / "stderr.txt");
    const std::string log = kvtest::read_file(dir.path() / "Vantrel Error.out");
    EXPECT_NE(log.find("No sound device: Vantrel runs silent."), std::string::npos) << log;
    EXPECT_EQ(log.find("OpenGL"), std::string::npos) << log;
    EXPECT_EQ(kvtest::read_file(dir.path() / "Vantrel.out").rfind("OpenGL Situation:", 0), 0u);
}

// Another X client destroying Vantrel's window ends it as SIGTERM does: a clean exit with its
// preferences, the pilot file and the logbook entry written. The destroying client is a few
// lines of Python over the system's Xlib; the waits are bounded polls for the run's own files.
TEST(VantrelRun, ItsWindowDestroyedByAnotherClientEndsItSaving)
{
    namespace fs = std::filesystem;
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    if (std::system("python3 -c 'import ctypes; ctypes.cdll.LoadLibrary(\"libX11.so.6\")' 2>/dev/null") != 0)
        GTEST_SKIP() << "no python3 with Xlib";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    fs::copy_file(fs::path(KESTOVAR_INSTALL_DIR) / "Vantrel", dir.path() / "Vantrel");
    const std::string at = "cd '" + dir.str() + "' && ";
    // The program's own process id, so that only its window is destroyed: other tests draw on
    // the same display at the same time.
    // The limits (the run's and the polls') only stop a hang: a loaded machine may take minutes.
    ASSERT_EQ(std::system((at + "(KESTOVAR_FRAME_LOG=frames.txt timeout 600 sh -c 'echo $$ >pid.txt; exec ./Vantrel' "
                                ">stdout.txt 2>stderr.txt; echo $? >status.txt) &")
                              .c_str()),
              0);
    // Drawing: the frame log has counted 30 presented frames.
    auto frames = [&] {
        const std::string log = kvtest::read_file(dir.path() / "frames.txt");
        const std::size_t last = log.rfind(' ');
        return last == std::string::npos ? 0L : std::atol(log.c_str() + last + 1);
    };
    for (int k = 0; k < 6000 && frames() < 30; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(frames(), 30) << kvtest::read_file(dir.path() / "stderr.txt");
    const char *destroy =
        "import ctypes, sys\n"
        "x = ctypes.cdll.LoadLibrary('libX11.so.6')\n"
        "P, W = ctypes.c_void_p, ctypes.c_ulong\n"
        "x.XOpenDisplay.restype = P; x.XOpenDisplay.argtypes = [ctypes.c_char_p]\n"
        "x.XDefaultRootWindow.restype = W; x.XDefaultRootWindow.argtypes = [P]\n"
        "x.XQueryTree.argtypes = [P, W, ctypes.POINTER(W), ctypes.POINTER(W), ctypes.POINTER(ctypes.POINTER(W)),"
        " ctypes.POINTER(ctypes.c_uint)]\n"
        "x.XFetchName.argtypes = [P, W, ctypes.POINTER(ctypes.c_char_p)]\n"
        "x.XDestroyWindow.argtypes = [P, W]; x.XSync.argtypes = [P, ctypes.c_int]\n"
        "d = x.XOpenDisplay(None)\n"
        "# Other tests' windows may go between the listing and the look: no error ends the script.\n"
        "on_error = ctypes.CFUNCTYPE(ctypes.c_int, P, P)(lambda display, event: 0)\n"
        "x.XSetErrorHandler(on_error)\n"
        "r, p, n, kids = W(), W(), ctypes.c_uint(), ctypes.POINTER(W)()\n"
        "x.XQueryTree(d, x.XDefaultRootWindow(d), ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))\n"
        "x.XInternAtom.restype = W; x.XInternAtom.argtypes = [P, ctypes.c_char_p, ctypes.c_int]\n"
        "x.XGetWindowProperty.argtypes = [P, W, W, ctypes.c_long, ctypes.c_long, ctypes.c_int, W,"
        " ctypes.POINTER(W), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),"
        " ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong))]\n"
        "pid_atom = x.XInternAtom(d, b'_NET_WM_PID', 0)\n"
        "want = int(open('pid.txt').read())\n"
        "def pid_of(w):\n"
        "    t, f, k, after, data = W(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)()\n"
        "    if x.XGetWindowProperty(d, w, pid_atom, 0, 1, 0, 6, ctypes.byref(t), ctypes.byref(f), ctypes.byref(k),"
        " ctypes.byref(after), ctypes.byref(data)) != 0 or k.value != 1: return -1\n"
        "    return data[0]\n"
        "found = 0\n"
        "for i in range(n.value):\n"
        "    name = ctypes.c_char_p()\n"
        "    if x.XFetchName(d, kids[i], ctypes.byref(name)) and name.value == b'Kestovar' and pid_of(kids[i]) == want:\n"
        "        x.XDestroyWindow(d, kids[i]); found += 1\n"
        "x.XSync(d, 0)\n"
        "sys.exit(0 if found == 1 else 1)\n";
    kvtest::write_file(dir.path() / "destroy.py", destroy);
    EXPECT_EQ(std::system((at + "python3 destroy.py").c_str()), 0);
    for (int k = 0; k < 6000 && kvtest::read_file(dir.path() / "status.txt").empty(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(kvtest::read_file(dir.path() / "status.txt"), "0\n") << kvtest::read_file(dir.path() / "stderr.txt");
    const fs::path prefs = dir.path() / "Resources" / "Preferences";
    EXPECT_TRUE(fs::exists(prefs / "Kestovar 7 Pilot.prf"));
    int others = 0;
    for (const auto &e : fs::directory_iterator(prefs)) others += e.path().filename() != "Kestovar 7 Resolution.prf";
    EXPECT_GE(others, 2) << "the general preferences and the pilot file";
    int entries = 0;
    for (const auto &e : fs::recursive_directory_iterator(dir.path() / "Output" / "logbooks")) entries += e.is_regular_file();
    EXPECT_GE(entries, 1) << "the logbook";
}

// The sound libraries' own complaints while they look for a device stay out of the output: on
// a machine without a sound card ALSA's library printed a screenful at every start.
TEST(VantrelRun, TheSoundLibrariesPrintNothingWhileLookingForADevice)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), false, true);
    const int status = run_with_sound_drivers(dir, "alsa");
    const std::string err = kvtest::read_file(dir.path() / "stderr.txt");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("AL lib:"), std::string::npos) << err;
    const std::string out = kvtest::read_file(dir.path() / "stdout.txt");
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
}
