// PNG decoding through libpng, read side only, over bytes already in memory.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "PLAT.H"

// Turns a PNG held in memory into 8-bit rows of the channel count the caller asks for, and writes
// RGB pixels out as a PNG file. Opening reads the header and sets up the conversions, reading then
// fills the caller's rows, and closing frees the decoder. The struct carries the read position and
// the last error text between libpng's callbacks and these calls. The input bytes are not copied,
// so they must stay in place until the rows are read.
struct plat_png {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const unsigned char *data = nullptr;
    unsigned long size = 0, pos = 0;
    void (*warn)(const char *) = nullptr;
    char message[256] = {};
    int width = 0, height = 0;
};

namespace {

// Must not return to libpng, so it jumps to the setjmp of whichever call is running, which copies
// the message out.
void on_error(png_structp png, png_const_charp msg)
{
    plat_png *p = static_cast<plat_png *>(png_get_error_ptr(png));
    std::snprintf(p->message, sizeof p->message, "%s", msg ? msg : "");
    png_longjmp(png, 1);
}

void on_warning(png_structp png, png_const_charp msg)
{
    plat_png *p = static_cast<plat_png *>(png_get_error_ptr(png));
    if (p->warn) p->warn(msg ? msg : "");
}

// Reads from the bytes in memory; running past their end is libpng's error.
void on_read(png_structp png, png_bytep out, png_size_t length)
{
    plat_png *p = static_cast<plat_png *>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap. With size 100 and pos 90, a request
    // for 20 exceeds the 10 left and fails before anything is copied.
    if (length > p->size - p->pos) png_error(png, "PNG Read Error, overran end of buffer!");
    std::memcpy(out, p->data + p->pos, length);
    p->pos += length;
}

void copy_message(const plat_png *p, char *error, unsigned long error_size)
{
    if (error && error_size) std::snprintf(error, error_size, "%s", p->message);
}

}  // namespace

plat_png *PLAT_png_open(const unsigned char *data, unsigned long size, int channels, void (*warn)(const char *msg),
                        char *error, unsigned long error_size)
{
    plat_png *p = new plat_png;
    p->data = data;
    p->size = size;
    p->warn = warn;
    p->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, p, on_error, on_warning);
    if (!p->png) {
        std::snprintf(p->message, sizeof p->message, "!png_ptr");
        copy_message(p, error, error_size);
        delete p;
        return nullptr;
    }
    p->info = png_create_info_struct(p->png);
    if (!p->info) {
        std::snprintf(p->message, sizeof p->message, "!info_ptr");
        copy_message(p, error, error_size);
        PLAT_png_close(p);
        return nullptr;
    }
    // Errors from the libpng calls below land here. p is not changed after this point, so its
    // value is still good after the jump.
    if (setjmp(png_jmpbuf(p->png))) {
        copy_message(p, error, error_size);
        PLAT_png_close(p);
        return nullptr;
    }
    png_set_read_fn(p->png, p, on_read);
    png_read_info(p->png, p->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(p->png, p->info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);

    double file_gamma = 0.0;
    // A file without a gAMA chunk is treated as having this gamma, so its samples are corrected
    // too.
    if (!png_get_gAMA(p->png, p->info, &file_gamma)) file_gamma = 0.5555556;
    png_set_gamma(p->png, 2.2, file_gamma);

    bool trns = png_get_valid(p->png, p->info, PNG_INFO_tRNS) != 0;
    // Expansion turns palette entries into RGB, widens small grays to 8 bits and makes a tRNS
    // chunk a real alpha channel. That is why trns counts as alpha below even when the colour type
    // has none.
    if ((type == PNG_COLOR_TYPE_PALETTE && depth <= 8) || (type == PNG_COLOR_TYPE_GRAY && depth < 8) || trns)
        png_set_expand(p->png);
    if (depth == 16) png_set_strip_16(p->png);
    if (depth < 8) png_set_packing(p->png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(p->png);
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    if (channels == 4 && !alpha) png_set_filler(p->png, 0xff, PNG_FILLER_AFTER);
    if (channels == 3 && alpha) png_set_strip_alpha(p->png);
    // Has to precede png_read_update_info; png_read_image then runs all passes of an interlaced
    // file itself.
    png_set_interlace_handling(p->png);
    png_read_update_info(p->png, p->info);
    // Rows are filled without a size check later, so the layout must match exactly: 10 pixels at 4
    // channels must give 40 bytes. A channel count other than 3 or 4 is refused here.
    if (png_get_rowbytes(p->png, p->info) != png_size_t(w) * png_size_t(channels)) {
        std::snprintf(p->message, sizeof p->message, "unexpected row layout");
        copy_message(p, error, error_size);
        PLAT_png_close(p);
        return nullptr;
    }
    p->width = int(w);
    p->height = int(h);
    return p;
}

int PLAT_png_width(const plat_png *png) { return png->width; }
int PLAT_png_height(const plat_png *png) { return png->height; }

// rows needs one pointer per image row, each to width times channels bytes. After a failure some
// rows may be filled, and the caller still has to close the decoder.
int PLAT_png_read(plat_png *p, unsigned char *const *rows, char *error, unsigned long error_size)
{
    // The jump target set while opening died with that call, so a new one is needed here.
    if (setjmp(png_jmpbuf(p->png))) {
        copy_message(p, error, error_size);
        return 0;
    }
    png_read_image(p->png, const_cast<png_bytepp>(rows));
    return 1;
}

void PLAT_png_close(plat_png *p)
{
    if (!p) return;
    // Opening may fail before info exists, so this also takes a half-built decoder.
    if (p->png) png_destroy_read_struct(&p->png, p->info ? &p->info : nullptr, nullptr);
    delete p;
}

int PLAT_png_write_rgb(const char *path, const unsigned char *rgb, int width, int height)
{
    std::FILE *f = PLAT_write_open(path, "wb");
    if (!f) return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests come first because png_jmpbuf needs a valid png; later write errors jump back
    // into this branch.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return 0;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The buffer holds the bottom row first, while PNG stores the top one first. For width 2 and
    // height 3 the rows are taken at offsets 12, 6 and 0.
    for (int y = height - 1; y >= 0; y--) png_write_row(png, rgb + size_t(y) * size_t(width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    return std::fclose(f) == 0 ? 1 : 0;
}
