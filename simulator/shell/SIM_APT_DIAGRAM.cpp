// The airport diagram of the airport lists: the chosen airport's runways fitted into a
// rectangle, from the same corners the pavement is built from, so the two agree. The
// diagram keeps its own origin near the airport and leaves the loaded region alone.
#include <GL/gl.h>

#include <cmath>

#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SHELL.H"

int apt_diagram_outline(int apt, float x1, float y1, float x2, float y2, float (*quads)[4][2], int max_quads)
{
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size()) || vec_apt[apt].rwy.empty()) return 0;
    const vec_apt_struct &a = vec_apt[apt];
    const double lat0 = std::round(double(a.rwy[0].lat)), lon0 = std::round(double(a.rwy[0].lon));
    if (!std::isfinite(lat0) || !std::isfinite(lon0)) return 0;
    const double R = local_frame_radius();
    const int n = static_cast<int>(a.rwy.size()) < max_quads ? static_cast<int>(a.rwy.size()) : max_quads;
    float lox = 9.9e9f, hix = -9.9e9f, loz = 9.9e9f, hiz = -9.9e9f;
    for (int r = 0; r < n; ++r) {
        const vec_rwy_struct &w = a.rwy[r];
        float clat[4], clon[4], cel[4];
        runway_corners(R, lat0, lon0, w.lat, w.lon, a.h, w.psi_true, w.len, w.width, w.blast, clat, clon, cel);
        for (int k = 0; k < 4; ++k) {
            float x, y, z;
            xyz_with_latlonel_at(R, lat0, lon0, &x, &y, &z, clat[k], clon[k], cel[k]);
            quads[r][k][0] = x, quads[r][k][1] = z;
            if (!std::isfinite(x) || !std::isfinite(z)) continue;
            lox = fltmin2(lox, x), hix = fltmax2(hix, x), loz = fltmin2(loz, z), hiz = fltmax2(hiz, z);
        }
    }
    if (!(lox <= hix && loz <= hiz)) return 0;
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float mx = (lox + hix) * 0.5f, mz = (loz + hiz) * 0.5f;
    const float scale = 0.9f * fltmin2((x2 - x1) / fltmax2(hix - lox, 1.0f), (y2 - y1) / fltmax2(hiz - loz, 1.0f));
    // North up: the local z runs south, the screen's y up.
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < 4; ++k) {
            const float x = quads[r][k][0], z = quads[r][k][1];
            quads[r][k][0] = cx + (x - mx) * scale;
            quads[r][k][1] = cy - (z - mz) * scale;
        }
    return n;
}

void draw_apt_diagram(int apt, float x1, float y1, float x2, float y2)
{
    enum { MOST = 300 };
    static float quads[MOST][4][2];
    const int n = apt_diagram_outline(apt, x1, y1, x2, y2, quads, MOST);
    if (n <= 0) return;
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(48, 1.0f);
    // The corners are the window's; the window sits at its own place on the screen.
    glBegin(GL_QUADS);
    for (int r = 0; r < n; ++r)
        for (int k : {2, 3, 1, 0}) glVertex2f(wnd.win_x + quads[r][k][0], wnd.win_y + quads[r][k][1]);
    glEnd();
}
