// What every fuzzer needs: alerts that throw instead of ending the process, and a
// scratch folder of its own for inputs written as files.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "HL_WINDOWS.H"

// A fatal alert throws fatal_alert; the others are dropped.
inline void fuzz_answer_alerts()
{
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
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
        dir = std::filesystem::temp_directory_path() / (std::string("kv_") + tag + "_" + std::to_string(build));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    }
};

// Included by exactly one file per fuzzer: libFuzzer calls this once before the inputs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_answer_alerts();
    return 0;
}
