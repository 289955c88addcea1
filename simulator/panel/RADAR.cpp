// The weather-radar picture: the region's precipitation field as a 256 x 256 image in five
// colours, kept in its texture slot for the moving map, the weather window and the map.
#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "PANEL_PRIVATE.H"
#include "SCENERY.H"
#include "HL_SCRATCH.H"

namespace {

// Black (drawn clear), green, dark green, yellow, red: read once from the palette.
unsigned char radar_rgb[5][3];
bool radar_table_built = false;

void build_table()
{
    if (radar_table_built) return;
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c) radar_rgb[k][c] = static_cast<unsigned char>(col_rgb[89 + k][c] * 255.0f);
    radar_table_built = true;
}

}  // namespace

int radar_colour_index(float level, float field)
{
    const float v = level * field;
    if (!std::isfinite(v)) return -1;
    if (v >= 4.0f) return 4;  // above the table shows red
    return v < 1.0f ? 0 : static_cast<int>(v);
}

// The picture into rgba (256 rows of 256 texels, row r column c from field[c][r]).
void radar_image(unsigned char *rgba)
{
    build_table();
    const float level = (atm.rain_set + atm.tstm_set) * 0.5f * 4.99f;
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 256; ++r) {
            const int k = radar_colour_index(level, precip_grid[c][r]);
            unsigned char *p = rgba + (static_cast<size_t>(r) * 256 + c) * 4;
            const int i = k < 0 ? 0 : k;
            p[0] = radar_rgb[i][0], p[1] = radar_rgb[i][1], p[2] = radar_rgb[i][2];
            p[3] = k > 0 ? 255 : 0;
        }
}

void build_radar_texture()
{
    if (!scratch_array) return;
    radar_image(scratch_array);
    // Loading a texture the frame has drawn from waits for that frame's whole fill: the same
    // picture, still in its slot, is not loaded again.
    static std::vector<unsigned char> loaded;
    static unsigned loads_then = 0;
    const std::size_t bytes = 256 * 256 * 4;
    if (loaded.size() == bytes && std::memcmp(loaded.data(), scratch_array, bytes) == 0 &&
        OGL_texture_loads(TEX_RADAR.lo) == loads_then && glIsTexture(GLuint(TEX_RADAR.lo)))
        return;
    OGL_load_tex("radar texture", TEX_RADAR.lo, 0, GL_RGBA, 256, 256, scratch_array);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    loaded.assign(scratch_array, scratch_array + bytes);
    loads_then = OGL_texture_loads(TEX_RADAR.lo);
}
