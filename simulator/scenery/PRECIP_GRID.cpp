// The region's precipitation grid: each scenery cell's block grown by midpoint
// displacement from the random table, so the same cell and weather seed always rain alike.
#include <cmath>
#include <cstdlib>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SCENERY.H"

namespace {

// The value at x on the line through (x1, y1) and (x2, y2); their mean when x1 = x2.
float line_at(int x1, float y1, int x2, float y2, int x)
{
    if (x1 == x2) return 0.5f * (y1 + y2);
    return y1 + (y2 - y1) * static_cast<float>(x - x1) / static_cast<float>(x2 - x1);
}

// A table index from a seed and an offset: worked in 64 bits and kept non-negative, so a
// negative or huge seed from a file or a peer still reads inside the table.
int table_index(int seed, long long offset)
{
    const long long k = (static_cast<long long>(seed) + offset) % 10000;
    return static_cast<int>(k < 0 ? k + 10000 : k);
}

}  // namespace

void fractal_fill_block(int i0, int j0, int i1, int j1, float *grid, int stride, float lo, float hi, int level_first,
                        int level_last, int seed)
{
    auto at = [&](int i, int j) -> float & { return grid[static_cast<std::size_t>(i) * stride + j]; };
    for (int L = level_first; L <= level_last; ++L) {
        const int n = intround(std::pow(2.0f, static_cast<float>(L)));
        if (n <= 0) continue;
        const float amp = 1.0f / static_cast<float>(n);
        const float w = L == 0 ? 0.5f * amp : amp;
        const int di = static_cast<int>(static_cast<float>(i1 - i0) * amp);
        const int dj = static_cast<int>(static_cast<float>(j1 - j0) * amp);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                const int ia = i0 + a * di, ib = ia + di, im = (ia + ib) / 2;
                const int ja = j0 + b * dj, jb = ja + dj, jm = (ja + jb) / 2;
                at(im, jm) += ((hi - lo) * randrat[table_index(seed, static_cast<long long>(b) * n + a)] + lo) * w;
                for (int i = ia + 1; i < ib; ++i) {
                    if (i == im) continue;
                    at(i, jm) = i < im ? line_at(ia, at(ia, jm), im, at(im, jm), i) : line_at(im, at(im, jm), ib, at(ib, jm), i);
                }
                for (int j = ja + 1; j < jb; ++j) {
                    if (j == jm) continue;
                    at(im, j) = j < jm ? line_at(ja, at(im, ja), jm, at(im, jm), j) : line_at(jm, at(im, jm), jb, at(im, jb), j);
                }
                for (int i = ia + 1; i < ib; ++i) {
                    if (i == im) continue;
                    for (int j = ja + 1; j < jb; ++j) {
                        if (j == jm) continue;
                        const float v1 = i < im ? line_at(ia, at(ia, j), im, at(im, j), i) : line_at(im, at(im, j), ib, at(ib, j), i);
                        const float v2 = j < jm ? line_at(ja, at(i, ja), jm, at(i, jm), j) : line_at(jm, at(i, jm), jb, at(i, jb), j);
                        float v = 0.5f * (v1 + v2);
                        if (L == 0)
                            v *= (1.0f - std::fabs(static_cast<float>(i - im)) / static_cast<float>(ib - ia)) *
                                 (1.0f - std::fabs(static_cast<float>(j - jm)) / static_cast<float>(jb - ja));
                        at(i, j) = v;
                    }
                }
            }
    }
}

void reset_terrain_block(int c, int r)
{
    const int P = regn_planet();
    if (c < 0 || c >= lon_secs[P] || r < 0 || r >= lat_secs[P]) return;
    const int i0 = c * 256 / lon_secs[P], i1 = intmin2((c + 1) * 256 / lon_secs[P], 255);
    const int j0 = r * 256 / lat_secs[P], j1 = intmin2((r + 1) * 256 / lat_secs[P], 255);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) precip_grid[i][j] = 0.0f;
    // The seed's sum in 64 bits, its remainder in the table's range: seeds 0-1000 are unchanged.
    const long long wide = 90LL * std::abs(c) + std::abs(r) + static_cast<long long>(atm.weather_seed);
    const int seed = static_cast<int>(((wide % 10000) + 10000) % 10000);
    fractal_fill_block(i0, j0, i1, j1, &precip_grid[0][0], 256, -2.0f, 3.0f, 1, 4, seed);
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j) precip_grid[i][j] = fltlim(precip_grid[i][j], 0.0f, 1.0f);
}

void precip_grid_regenerate()
{
    const int P = regn_planet();
    for (int r = 0; r < lat_secs[P]; ++r)
        for (int c = 0; c < lon_secs[P]; ++c) reset_terrain_block(c, r);
    if (scn_services.build_radar_texture) scn_services.build_radar_texture();
}

void precip_grid_restore(const float (*kept)[256], int lat_sou, int lon_wes)
{
    const int P = regn_planet();
    // Whole cells apart, as the one-degree shift slides the grid; the dateline wraps.
    int dlon = (env.lon_wes - lon_wes) % 360, dlat = env.lat_sou - lat_sou;
    if (dlon > 180) dlon -= 360;
    if (dlon < -180) dlon += 360;
    const int di = dlon * (256 / lon_secs[P]), dj = dlat * (256 / lat_secs[P]);
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j) {
            const int ki = i + di, kj = j + dj;
            if (ki < 0 || ki > 255 || kj < 0 || kj > 255) continue;
            const float v = kept[ki][kj];
            precip_grid[i][j] = std::isfinite(v) ? fltlim(v, 0.0f, 1.0f) : 0.0f;
        }
    if (scn_services.build_radar_texture) scn_services.build_radar_texture();
}
