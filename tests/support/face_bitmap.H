// The instrument faces as the build writes them (24-bit uncompressed BMP files), read back
// for tests that check what lies under a display's read-outs and keys.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace face_bitmap {

struct picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;  // row 0 at the bottom
    const std::uint8_t *at(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

// A 24-bit uncompressed BMP, as the instrument maker writes them.
inline picture read_bmp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picture p;
    if (d.size() < 54) return p;
    auto u32 = [&d](size_t o) { return std::uint32_t(d[o] | d[o + 1] << 8 | d[o + 2] << 16 | std::uint32_t(d[o + 3]) << 24); };
    const std::uint32_t off = u32(10), w = u32(18), h = u32(22), bpp = d[28] | d[29] << 8;
    if (bpp != 24 || w == 0 || h == 0 || w > 4096 || h > 4096) return p;
    const size_t row = (size_t(w) * 3 + 3) / 4 * 4;
    if (off + row * h > d.size()) return p;
    p.w = int(w), p.h = int(h);
    p.rgb.resize(size_t(w) * h * 3);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) p.rgb[(y * w + x) * 3 + size_t(c)] = d[off + y * row + x * 3 + size_t(2 - c)];
    return p;
}

inline int brightness(const std::uint8_t *c) { return (c[0] + c[1] + c[2]) / 3; }

}  // namespace face_bitmap
