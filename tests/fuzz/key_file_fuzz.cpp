// The simulator's key file on arbitrary bytes, in memory: refused with a notice or read into
// the key table, never a read past the buffer. Seeded from the installation's key file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FUZZ_SUPPORT.H"
#include "HL_TYPES_SET.H"
#include "SHELL.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_fresh_memory();
    // A copy of exactly the input's size, so a read past its end is caught.
    std::vector<unsigned char> buf(data, data + size);
    try {
        key_file_parse(buf.empty() ? nullptr : buf.data(), static_cast<int>(buf.size()), "/kv_memory/keys/Vantrel.txt");
    } catch (const fatal_alert &) {
    }
    return 0;
}
