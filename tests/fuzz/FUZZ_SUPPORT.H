// What every fuzzer needs: alerts that throw instead of ending the process, caught before
// any window or log sees them; the input handed to the readers as a file held in memory
// (or, for a target that still writes files, a scratch folder of its own).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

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

// One folder per fuzzer, emptied when the fuzzer starts: libFuzzer may end the
// process without running destructors, so a fixed name keeps at most one behind.
struct scratch_folder {
    std::filesystem::path dir;
    explicit scratch_folder(const char *tag)
    {
        // Named after the build it runs from too: fuzzers of two builds run at once must not
        // empty each other's folder under a mapped file.
        const std::size_t build = std::hash<std::string>{}(std::filesystem::current_path().string());
        // In memory where the system offers it: a writer's rename into place on a disk's
        // journal cost more than the whole read before it.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        dir = base / (std::string("kv_") + tag + "_" + std::to_string(build));
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    }
};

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
