// Text pages and checklists on arbitrary bytes: never a crash or a write past their buffers,
// at most 200 checklist lines, each line and the page ending inside its buffer.
#include <cstdint>
#include <cstring>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES.H"
#include "SHELL.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    std::memset(msc.buff_text_disp, 0, sizeof msc.buff_text_disp);
    std::memset(msc.buff_checklist, 0, sizeof msc.buff_checklist);
    // The first byte picks the text page or the checklist.
    text_or_checklist_parse((data[0] & 1) ? 1208 : 1211, data + 1, static_cast<int>(size - 1));
    fuzz_check(std::memchr(msc.buff_text_disp, 0, sizeof msc.buff_text_disp) != nullptr);
    fuzz_check(msc.checklist_max >= 0 && msc.checklist_max <= 200);
    for (const auto &line : msc.buff_checklist) fuzz_check(std::memchr(line, 0, sizeof line) != nullptr);
    return 0;
}
