// What every fuzzer needs: alerts that throw instead of ending the process, caught before
// any window or log sees them; the input handed to the readers as a file held in memory.
#pragma once

#include <cstddef>

#include "HL_REPORT.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

// A fatal report throws fatal_alert; the others are dropped.
inline void fuzz_report_shower(int, const char *, const char *, const char *, const char *, int type)
{
    if (type == ALERT_FATAL) throw fatal_alert{type};
}

inline void fuzz_answer_alerts()
{
    report_install(fuzz_report_shower);
    // The windows tier's own callers (the menu and text readers) still go through the hook.
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
}

// At the start of every input: the buffers of the last input are forgotten (libFuzzer
// frees them), and nothing is read from disk, so a path not put in memory is missing.
inline void fuzz_fresh_memory()
{
    IO_memory_files_clear();
    IO_memory_files_only(true);
}

// Included by exactly one file per fuzzer: libFuzzer calls this once before the inputs.
// A target that keeps state from input to input may name a function of its own in
// FUZZ_TARGET_SETUP (defined before this file is included) that builds it here: made by the
// first input instead, it would look like that input's leak.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_answer_alerts();
#ifdef FUZZ_TARGET_SETUP
    FUZZ_TARGET_SETUP();
#endif
    return 0;
}
