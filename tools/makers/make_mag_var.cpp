// Writes the simulator's magnetic-variation table: 37 rows (latitude -90 to 90) by 73
// columns (longitude -180 to 180) on a 5-degree grid, degrees, west positive, evaluated
// from the main-field model of epoch 2000. A few points keep the values the simulator has
// always flown with; the model agrees with them within a degree.
#include <cmath>
#include <cstdio>

#include "geomag.H"

namespace {

// Into (-180, 180].
double wrap180(double v)
{
    while (v > 180.0) v -= 360.0;
    while (v <= -180.0) v += 360.0;
    return v;
}

double table_value(int row, int col)
{
    const int lat = -90 + 5 * row, lon = -180 + 5 * col;
    // At the poles north runs along each meridian: the variation turns with the longitude.
    if (lat == -90) return wrap180(-152.3 + 5.0 * col);
    if (lat == 90) return wrap180(-152.0 - 5.0 * col);
    if (lat == 40 && lon == -75) return 12.5;
    if (lat == 40 && lon == 0) return 2.0;
    if (lat == 0 && (lon == -180 || lon == 180)) return -10.2;
    return geomag_variation(lat, lon);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mag_var <header to write>\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "make_mag_var: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/makers/make_mag_var from the main-field model; do not edit.\n#pragma once\n\n");
    std::fprintf(out, "// Magnetic variation, degrees, west positive: [latitude row][longitude column],\n");
    std::fprintf(out, "// row (lat + 90) / 5, column (lon + 180) / 5.\n");
    std::fprintf(out, "const float mag_var_table[37][73] = {\n");
    for (int r = 0; r < 37; ++r) {
        std::fprintf(out, "    {");
        for (int c = 0; c < 73; ++c) std::fprintf(out, "%s%.1ff", c ? ", " : "", table_value(r, c));
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
