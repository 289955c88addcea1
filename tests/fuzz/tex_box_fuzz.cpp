// The box part of a regional land texture's folder name ("-90+90 -180+180") on arbitrary
// text: read only when it is one, never reading past the text's end, and a box it reads has
// its two latitudes of two digits and its two longitudes of three.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FUZZ_SUPPORT.H"
#include "IO_LANDUSE.H"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The name as a directory listing hands it: a terminated text, exactly as long as it is.
    std::vector<char> name(data, data + size);
    name.push_back(0);
    float lat_lo = NAN, lat_hi = NAN, lon_lo = NAN, lon_hi = NAN;
    if (!read_tex_box(name.data(), &lat_lo, &lat_hi, &lon_lo, &lon_hi)) return 0;
    check(std::strlen(name.data()) >= 15 && name[6] == ' ');
    for (float v : {lat_lo, lat_hi}) check(std::fabs(v) <= 99.0f && v == std::floor(v));
    for (float v : {lon_lo, lon_hi}) check(std::fabs(v) <= 999.0f && v == std::floor(v));
    return 0;
}
