// Timed tool: starts each program of the installation under the current display, lets it
// settle, then measures for N seconds the processor time it uses (all its threads) and
// the frames it presents, and ends it as a closed window would.
//
//   frame_load [--settle S] [seconds] [program ...]
//                       (default: 3 seconds to settle, 10 to measure, all five programs)
//
// The installation is build/Kestovar (or KESTOVAR_INSTALL in the environment); the programs
// run on a scratch copy of it (tests/support/scratch_install.H), so each starts from the
// shipped settings and the installation keeps its own. The frames come from the log the
// platform writes when KESTOVAR_FRAME_LOG names a file.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_install.H"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0)
{
    return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// User plus system processor seconds of the process so far, -1 when it is gone.
double cpu_seconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    // Fields after the name: state is field 3, utime 14, stime 15.
    for (int k = 3; k <= 15 && fields >> f; ++k) {
        if (k == 14) utime = std::strtoull(f.c_str(), nullptr, 10);
        if (k == 15) stime = std::strtoull(f.c_str(), nullptr, 10);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

struct frame_mark {
    double t;
    long frames;
};

// The last mark of the log at or before program time t (none: frames -1).
frame_mark mark_at(const std::vector<frame_mark> &log, double t)
{
    frame_mark m{0.0, -1};
    for (const frame_mark &e : log)
        if (e.t <= t) m = e;
    return m;
}

std::vector<frame_mark> read_log(const std::string &path)
{
    std::vector<frame_mark> log;
    std::ifstream in(path);
    frame_mark m;
    while (in >> m.t >> m.frames) log.push_back(m);
    return log;
}

bool ended(pid_t pid, double within)
{
    const auto t0 = clock_type::now();
    while (seconds_since(t0) < within) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void measure(const kvtest::scratch_install &install, const std::string &program, double settle, double seconds)
{
    if (!install.copy_program(program)) {
        std::printf("%-12s is not in the installation\n", program.c_str());
        return;
    }
    const std::string log_path = "/tmp/frame_load_" + std::to_string(getpid()) + "_" + program + ".txt";
    std::remove(log_path.c_str());
    const auto launched = clock_type::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return;
    }
    if (pid == 0) {
        if (chdir(install.str().c_str()) != 0) _exit(127);
        setenv("KESTOVAR_FRAME_LOG", log_path.c_str(), 1);
        const std::string exe = "./" + program;
        execl(exe.c_str(), exe.c_str(), (char *)nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double t0 = seconds_since(launched), c0 = cpu_seconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double t1 = seconds_since(launched), c1 = cpu_seconds(pid);
    kill(pid, SIGTERM);
    if (!ended(pid, 10.0)) {
        kill(pid, SIGKILL);
        ended(pid, 5.0);
    }
    if (c0 < 0.0 || c1 < 0.0) {
        std::printf("%-12s ended before the measure was over\n", program.c_str());
        return;
    }
    const std::vector<frame_mark> log = read_log(log_path);
    std::remove(log_path.c_str());
    const frame_mark a = mark_at(log, t0), b = mark_at(log, t1);
    double rate = 0.0;
    if (a.frames >= 0 && b.t > a.t) rate = (double)(b.frames - a.frames) / (b.t - a.t);
    std::printf("%-12s %6.1f%% of a core   %7.1f frames a second   (%.0f s after %.0f s to settle)\n",
                program.c_str(), 100.0 * (c1 - c0) / (t1 - t0), rate, t1 - t0, settle);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    double seconds = 10.0, settle = 3.0;
    int first = 1;
    // A longer settling time leaves room to bring the program into the state to measure
    // (the recipe in docs/benchmarks.md pauses the simulator with a key sent from outside).
    if (argc > first + 1 && std::strcmp(argv[first], "--settle") == 0) {
        settle = std::strtod(argv[first + 1], nullptr);
        if (!(settle >= 0.0)) settle = 3.0;
        first += 2;
    }
    if (argc > first && std::strtod(argv[first], nullptr) > 0.0) {
        seconds = std::strtod(argv[first], nullptr);
        ++first;
    }
    std::vector<std::string> programs;
    for (int i = first; i < argc; ++i) programs.push_back(argv[i]);
    if (programs.empty()) programs = {"Vantrel", "Hullwright", "Terrashaper", "Wingsmith", "Skyteller"};
    const char *env = std::getenv("KESTOVAR_INSTALL");
    const std::string install = env && env[0] ? env : KESTOVAR_INSTALL_DIR;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "frame_load: no display (run it under X or xvfb-run)\n");
        return 2;
    }
    const kvtest::scratch_install copy(install);
    for (const std::string &p : programs) measure(copy, p, settle, seconds);
    return 0;
}
