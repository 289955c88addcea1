// The logbook reader after a valid header, and the flight-plan reader with or without one,
// on arbitrary bytes: never a crash, the entry count within the logbook, every text
// terminated in its field.
#include <cstdint>
#include <cstring>
#include <string>

#include "FUZZ_SUPPORT.H"
#include "SHELL.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    // The first byte picks the reader.
    const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
    if (data[0] & 1) {
        // The second bit fuzzes the plan's header too.
        const std::string file = (data[0] & 2) ? body : "I\n3 version\n" + body;
        fms_plan_parse(reinterpret_cast<const unsigned char *>(file.data()), static_cast<int>(file.size()));
        for (int i = 0; i < 100; ++i) {
            fuzz_check(memchr(nav.fms_idstr[i], 0, sizeof nav.fms_idstr[i]) != nullptr);
            fuzz_check(memchr(nav.fms_altstr[i], 0, sizeof nav.fms_altstr[i]) != nullptr);
        }
        fuzz_check(nav.fms_next_index == 0 || nav.fms_next_index == nav.fms_disp_index);
        return 0;
    }
    logbook_parse(reinterpret_cast<const unsigned char *>(body.data()), 0, static_cast<int>(body.size()));
    fuzz_check(msc.log_index >= -1 && msc.log_index < LOG_ENTRIES);
    for (int i = 0; i <= msc.log_index; ++i) {
        fuzz_check(memchr(msc.log_depa[i], 0, sizeof msc.log_depa[i]) != nullptr);
        fuzz_check(memchr(msc.log_dest[i], 0, sizeof msc.log_dest[i]) != nullptr);
        fuzz_check(memchr(msc.log_tail[i], 0, sizeof msc.log_tail[i]) != nullptr);
        fuzz_check(memchr(msc.log_acft[i], 0, sizeof msc.log_acft[i]) != nullptr);
    }
    return 0;
}
