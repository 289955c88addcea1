// Arbitrary bytes as a picture file through the loaders that open it by name (the file layer,
// the name's ending, then the decoders): never a crash or a touch outside the scratch image.
// The first byte picks the kind and the load mode.
#include <cstddef>
#include <cstdint>

#include "HL_BITMAP.H"
#include "HL_TYPES.H"

#include "FUZZ_SUPPORT.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    alignas(16) static unsigned char image[SCRATCH_BYTES];
    scratch_array = image;
    if (size < 1) return 0;
    fuzz_fresh_memory();
    const std::uint8_t pick = data[0];
    const bool png = pick & 1;
    const int mode = (pick & 2) ? LOAD_PANEL : LOAD_SCRATCH;
    const int channels = (pick & 4) ? 3 : 4;
    app_id = APP_VANTREL;
    wnd.tex_res = 3;
    const char *file = png ? "/kv_memory/image_file_fuzz/picture.png" : "/kv_memory/image_file_fuzz/picture.bmp";
    IO_memory_file(file, data + 1, size - 1);
    int w = 0, h = 0, stride = 0;
    try {
        // Asked for under another ending, which the loader replaces with its own.
        if (png)
            load_png_into_scratch("/kv_memory/image_file_fuzz/picture.img", 0, mode, channels, &w, &h, 0, 0, &stride);
        else
            load_bmp_into_scratch("/kv_memory/image_file_fuzz/picture.img", 0, mode, channels, FILTER_RGB, &w, &h, 0, 0,
                                  &stride);
    } catch (const fatal_alert &) {
    }
    return 0;
}
