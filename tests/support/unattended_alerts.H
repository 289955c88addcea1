// A program run with no one at the screen (a benchmark, a timed tool) never opens an alert
// or a question and waits for a click: each is printed and ends the run with status 1, so
// a run that met a problem neither hangs nor passes its figures off as good ones. The
// first start's language chooser and the About box report no problem: they pass unseen.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "HL_REPORT.H"
#include "HL_WINDOWS.H"

inline const char *&unattended_program()
{
    static const char *name = "benchmark";
    return name;
}

inline void unattended_alerts(const char *program)
{
    if (program && *program) unattended_program() = program;
    alert_test_hook = [](int type, const char *const lines[4]) {
        if (type == ALERT_LANGUAGE || type == ALERT_ABOUT) return;
        std::fprintf(stderr, "%s: alert: %s | %s | %s | %s\n", unattended_program(), lines[0], lines[1], lines[2],
                     lines[3]);
        std::fflush(stderr);
        std::exit(1);
    };
    question_test_hook = [](const char *line, int) -> int {
        std::fprintf(stderr, "%s: question: %s\n", unattended_program(), line ? line : "");
        std::fflush(stderr);
        std::exit(1);
    };
}

// Google Benchmark's own main, with the alerts above in place before the first benchmark.
#define KESTOVAR_BENCHMARK_MAIN()                                         \
    int main(int argc, char **argv)                                       \
    {                                                                     \
        unattended_alerts(argv[0]);                                       \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
