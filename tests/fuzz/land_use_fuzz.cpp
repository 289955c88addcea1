// Arbitrary bytes as the land-use table: a table it cannot use is its fatal alert naming the
// file (thrown here), never a crash, and the textures it fills stay inside their table.
#include <cstdint>
#include <cstring>

#include "FUZZ_SUPPORT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IO_LANDUSE.H"
#include "IO_UTILS.H"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_fresh_memory();
    C_to_C("/kv_memory/land_use_fuzz/bitmaps/", bmp_path);
    IO_memory_file("/kv_memory/land_use_fuzz/bitmaps/terrain:land_use.txt", data, size);
    try {
        VEZEZU_read_land_use();
    } catch (const fatal_alert &) {
    }
    fuzz_check(ren.num_land_texes >= 0 && ren.num_land_texes <= LAND_TEXES);
    for (int n = 0; n < ren.num_land_texes; ++n)
        fuzz_check(std::memchr(ren.tex_path[n], 0, sizeof ren.tex_path[n]) != nullptr);
    return 0;
}
