// Test helper: aircraft files written where a test wants them, so the code that walks the
// installation's aircraft tree or loads an aircraft finds real files.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_INS.H"
#include "HL_WINDOWS.H"
#include "IO_ACF.H"
#include "HL_SCRATCH.H"

namespace kvtest {

// Loading an aircraft builds its textures in the scratch image: give the test one.
inline void ensure_scratch_image()
{
    alignas(16) static unsigned char image[4194304];
    if (!scratch_array) scratch_array = image;
}

// Writes a bare aircraft (no parts, no panel) to file, creating its folders. Plane slot 9
// serves as the scratch record and is left empty.
inline bool write_bare_aircraft(const std::filesystem::path &file, const char *tailnum = "N1")
{
    ensure_scratch_image();
    std::filesystem::create_directories(file.parent_path());
    std::memset(&pln[9], 0, sizeof pln[9]);
    C_to_C(file.string().c_str(), pln[9].path);
    C_to_C(tailnum, pln[9].tailnum);
    for (int &t : pln[9].ins_type) t = INS_EMPTY;
    // The writer's notices about a bare aircraft (no Vne ...) are not the test's business.
    const auto hook = alert_test_hook;
    alert_test_hook = [](int, const char *const *) {};
    const bool ok = IO_acf(1, 9, 0) == 1;
    alert_test_hook = hook;
    std::memset(&pln[9], 0, sizeof pln[9]);
    return ok;
}

}  // namespace kvtest
