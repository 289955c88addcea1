// Arbitrary bytes through the BMP and PNG decoders of the image loaders. The
// first byte picks the decoder, the load mode, the channels and the place.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "STANDINS.H"

// The fuzzer links only the decoders: alerts throw instead of ending the process.
int app_id = APP_VANTREL;
std::FILE *xer = nullptr;
std::function<void(int type, const char *const lines[4])> alert_test_hook;
void VEZEZU_alert(int, const char *, const char *, const char *, const char *, int type)
{
    if (type == ALERT_FATAL) throw fatal_alert{type};
}
menu_struct mnw;
render_struct ren;
alignas(16) static unsigned char scratch_buffer[SCRATCH_BYTES];
unsigned char *scratch_array = scratch_buffer;
char app_path[500], wrk_path[500], bmp_path[500];
int tex_clamp_avail = 1;
void VEZEZU_showinit(const char *) {}
draw_links_struct draw_links = {nullptr, nullptr, nullptr, nullptr};
void OGL_setstate(int, int, int, int, int, int) {}
void OGL_bind(int, int) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) return 0;
    uint8_t pick = data[0];
    static const int modes[4] = {LOAD_SCRATCH, LOAD_PANEL, LOAD_SCRATCH, LOAD_PANEL_MUST};
    static const int filters[4] = {FILTER_RGB, FILTER_MAGENTA, FILTER_GREY_ALPHA, FILTER_MAGENTA_MIP};
    int mode = modes[(pick >> 1) & 3];
    int filter = filters[(pick >> 3) & 3];
    int channels = (pick & 0x20) ? 3 : 4;
    int x0 = (pick & 0x40) ? 1000 : 0, y0 = (pick & 0x80) ? -7 : 0;
    int id = (pick & 0x10) ? 163 : 0;  // one of the soft-edged slots
    int w = 0, h = 0, stride = 0;
    try {
        if (pick & 1)
            decode_png_into_scratch(data + 1, size - 1, "fuzz.png", id, mode, channels, &w, &h, x0, y0, &stride);
        else
            decode_bmp_into_scratch(data + 1, size - 1, "fuzz.bmp", id, mode, channels, filter, &w, &h, x0, y0, &stride);
    } catch (const fatal_alert &) {
    }
    return 0;
}
