// Small BMP and PNG files built in memory for the image-loader tests. The PNG
// writer stores its data uncompressed, which every PNG reader accepts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace image_bytes {

using bytes = std::vector<unsigned char>;

inline void le(bytes &b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) b.push_back((unsigned char)(v >> (8 * i)));
}
inline void be(bytes &b, uint32_t v)
{
    for (int i = 3; i >= 0; i--) b.push_back((unsigned char)(v >> (8 * i)));
}

// A BMP whose pixel (x, y), y from the bottom, is rgb(x, y) packed as 0xRRGGBB.
inline bytes bmp(int w, int h, const std::function<uint32_t(int, int)> &rgb, int bits = 24, int offset = 54,
                 uint32_t compression = 0)
{
    int bpp = bits / 8;
    int row = (w * bpp + 3) & ~3;
    bytes b = {'B', 'M'};
    le(b, uint32_t(offset + row * h), 4);
    le(b, 0, 4);
    le(b, uint32_t(offset), 4);
    le(b, 40, 4);
    le(b, uint32_t(w), 4);
    le(b, uint32_t(h), 4);
    le(b, 1, 2);
    le(b, uint32_t(bits), 2);
    le(b, compression, 4);
    le(b, uint32_t(row * h), 4);
    le(b, 2835, 4);
    le(b, 2835, 4);
    le(b, 0, 4);
    le(b, 0, 4);
    while (int(b.size()) < offset) b.push_back(0xEE);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint32_t c = rgb(x, y);
            b.push_back((unsigned char)c);
            b.push_back((unsigned char)(c >> 8));
            b.push_back((unsigned char)(c >> 16));
            if (bpp == 4) b.push_back(255);
        }
        for (int i = w * bpp; i < row; i++) b.push_back(0);
    }
    return b;
}

inline uint32_t crc(const unsigned char *p, size_t n, uint32_t c = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c;
}

inline void chunk(bytes &out, const char *type, const bytes &data)
{
    be(out, uint32_t(data.size()));
    bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be(out, crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// An 8-bit PNG of the given colour type (0 grey, 2 RGB, 4 grey+alpha, 6 RGBA);
// rows top row first, each row of w x channels bytes.
inline bytes png(int w, int h, int colour_type, const std::vector<bytes> &rows)
{
    bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    bytes ihdr;
    be(ihdr, uint32_t(w));
    be(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, (unsigned char)colour_type, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    bytes raw;
    for (const bytes &r : rows) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), r.begin(), r.end());
    }
    bytes z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        z.push_back(pos + n == raw.size() ? 1 : 0);
        le(z, uint32_t(n), 2);
        le(z, uint32_t(~n & 0xFFFF), 2);
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    be(z, (b << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace image_bytes
