// Arbitrary bytes through the BMP and PNG decoders of the image loaders: they must
// never crash or touch memory outside the input and the scratch image. The first
// byte picks the decoder, the load mode, the filter, the channels and the place.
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
    std::uint8_t pick = data[0];
    static const int modes[4] = {LOAD_SCRATCH, LOAD_PANEL, LOAD_TEXTURE, LOAD_PANEL_MUST};
    static const int filters[4] = {FILTER_RGB, FILTER_MAGENTA, FILTER_GREY_ALPHA, FILTER_MAGENTA_MIP};
    int mode = modes[(pick >> 1) & 3];
    int filter = filters[(pick >> 3) & 3];
    int channels = (pick & 0x20) ? 3 : 4;
    int x0 = (pick & 0x40) ? 1000 : 0, y0 = (pick & 0x80) ? -7 : 0;
    int id = (pick & 0x10) ? 163 : 0;  // one of the soft-edged slots
    // Texture loads scale at a reduced texture resolution (a quarter for 163); in a tool a
    // panel instrument slot gets a power-of-two stride.
    wnd.tex_res = 3;
    app_id = APP_VANTREL;
    if (mode == LOAD_TEXTURE && id == 0) {
        id = 512;
        app_id = APP_HULLWRIGHT;
    }
    int w = 0, h = 0, stride = 0;
    try {
        if (pick & 1)
            decode_png_into_scratch(data + 1, size - 1, "fuzz.png", id, mode, channels, &w, &h, x0, y0, &stride);
        else
            decode_bmp_into_scratch(data + 1, size - 1, "fuzz.bmp", id, mode, channels, filter, &w, &h, x0, y0,
                                    &stride);
    } catch (const fatal_alert &) {
    }
    return 0;
}
