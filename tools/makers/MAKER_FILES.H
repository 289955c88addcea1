// File output shared by the data makers: whole files written or the maker stops.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A colour component 0..1 as a byte.
inline uint8_t maker_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline void maker_put_le(std::vector<uint8_t> &b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) b.push_back(uint8_t(v >> (8 * i)));
}

// Writes the bytes as the whole file; a maker that cannot write its data stops the build.
inline void maker_write_file(const char *maker, const std::filesystem::path &path, const void *data, size_t size)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", maker, path.c_str());
        std::exit(1);
    }
}

// A 24-bit BMP, rows bottom-up (row 0 of the image first) and padded to four bytes.
// pixel(x, y, rgb) fills the three components 0..1 of one pixel.
template <class Pixel>
void maker_write_bmp24(const char *maker, const std::filesystem::path &path, int w, int h, Pixel pixel)
{
    const int pad = (4 - (w * 3) % 4) % 4;
    const uint32_t data = uint32_t((w * 3 + pad) * h);
    std::vector<uint8_t> b = {'B', 'M'};
    maker_put_le(b, 54 + data, 4);
    maker_put_le(b, 0, 4);
    maker_put_le(b, 54, 4);
    maker_put_le(b, 40, 4);
    maker_put_le(b, uint32_t(w), 4);
    maker_put_le(b, uint32_t(h), 4);
    maker_put_le(b, 1, 2);
    maker_put_le(b, 24, 2);
    maker_put_le(b, 0, 4);
    maker_put_le(b, data, 4);
    maker_put_le(b, 2835, 4);
    maker_put_le(b, 2835, 4);
    maker_put_le(b, 0, 4);
    maker_put_le(b, 0, 4);
    float rgb[3];
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            pixel(x, y, rgb);
            b.push_back(maker_byte(rgb[2]));
            b.push_back(maker_byte(rgb[1]));
            b.push_back(maker_byte(rgb[0]));
        }
        for (int i = 0; i < pad; i++) b.push_back(0);
    }
    maker_write_file(maker, path, b.data(), b.size());
}
