// Opening a situation (273 KB) and a movie (2 MB with its replay ring), as the user does
// from the file menu; the files are held in memory so the disk is not timed.
#include <benchmark/benchmark.h>

#include <cstring>

#include "HL_MATH_FUN.H"
#include "IO_UTILS.H"
#include "SHELL.H"
#include "memory_situation.H"
#include "unattended_alerts.H"

namespace {

struct memory_files {
    char path[500] = {};
    memory_files()
    {
        kvtest::memory_situation("/kv_memory/situation_bench/");
    }
    ~memory_files()
    {
        IO_memory_files_clear();
        IO_memory_files_only(false);
    }
    char *file(int kind)
    {
        C_plus_C(app_path, kind == 4 ? "b.sit" : "b.mov", path);
        return path;
    }
};

void BM_Open(benchmark::State &state)
{
    memory_files m;
    const int kind = static_cast<int>(state.range(0));
    handle_prefs(kind, 8, m.file(kind));
    for (auto _ : state) benchmark::DoNotOptimize(handle_prefs(kind, 7, m.file(kind)));
    if (!handle_prefs(kind, 7, m.file(kind))) state.SkipWithError("the file written did not read back");
}
BENCHMARK(BM_Open)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

KESTOVAR_BENCHMARK_MAIN()
