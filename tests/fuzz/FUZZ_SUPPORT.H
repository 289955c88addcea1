// What every fuzzer needs: alerts that throw instead of ending the process, and a
// scratch folder of its own for inputs written as files.
#pragma once

#include <filesystem>
#include <random>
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

// One folder per fuzzing process, removed at exit.
struct scratch_folder {
    std::filesystem::path dir;
    explicit scratch_folder(const char *tag)
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              (std::string("kv_") + tag + "_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
    }
    ~scratch_folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Included by exactly one file per fuzzer: libFuzzer calls this once before the inputs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_answer_alerts();
    return 0;
}
