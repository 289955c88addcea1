// What every fuzzer needs: alerts that throw instead of ending the process, caught before
// any window or log sees them; the input handed to the readers as a file held in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES_MNW.H"
#include "HL_WINDOWS.H"
#include "IO_PRF.H"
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

// A file the target wrote into memory, as it lies there (a trap when it is not there).
inline std::string fuzz_written_file(const char *path)
{
    const unsigned char *bytes = nullptr;
    size_t n = 0;
    if (IO_memory_lookup(path, &bytes, &n) <= 0) __builtin_trap();
    return std::string(reinterpret_cast<const char *>(bytes), n);
}

// The file a target reads from n input bytes (n >= 4): the bytes themselves when whole, else
// the well-formed file `written` with the bytes after the first four copied over it at the
// offset those four give (modulo its size), so that small inputs reach deep into a valid file.
inline std::string fuzz_file_or_patch(const std::string &written, const uint8_t *bytes, size_t n, bool whole)
{
    if (whole) return std::string(reinterpret_cast<const char *>(bytes), n);
    uint32_t at = 0;
    std::memcpy(&at, bytes, 4);
    std::string file = written;
    at %= static_cast<uint32_t>(file.size());
    std::memcpy(&file[at], bytes + 4, std::min(n - 4, file.size() - at));
    return file;
}

// A program's preference file of `kind` read from `file`, held in memory as "in.prf" of the
// installation (its path left in path, 500 bytes); a fatal alert is the reader's refusal.
inline void fuzz_read_prefs(int (*handle_prefs)(int, int, char *), int kind, const std::string &file, char *path)
{
    C_plus_C(app_path, "in.prf", path, 500);
    fuzz_fresh_memory();
    IO_memory_file(path, file.data(), file.size());
    try {
        handle_prefs(kind, PRF_READ, path);
    } catch (const fatal_alert &) {
    }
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
