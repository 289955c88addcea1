// Two overlays of the ground layer, drawn over the terrain without the depth test: the
// craters of the user aircraft's weapons and the taxiway centre lines around the eye.
#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "FLIGHT_MODEL.H"
#include "HL_GRAPH.H"
#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "HL_CLOCK.H"

// Draws crater quads and taxiway strips as flat, blended overlays, and feeds smoke to the craters
// on a timer. Both drawing functions set their own GL state and a polygon offset, which they put
// back to 0 at the end. The craters come from the weapon slots of the user aircraft, the lines
// from taxiline_cells, a replaceable source called per cell; taxiline_strips holds the strips
// closed in the last pass that drew.
const std::vector<vec_lin_struct> &(*taxiline_cells)(int i, int j, int kind) = regn_cell_lines;
int taxiline_strips;

namespace {
constexpr int CRATER_SLOTS = 24;  // slot 24 is the weapon editor's
// Roughly the cube root of the mass: 1000 gives about 9.8, a crater some 19.6 across. A negative
// mass is raised to 0 first, as pow would return NaN for it.
float crater_half_size(const wpn_struct &w) { return std::pow(fltmax2(w.fuel_warhead_mass_max, 0.0f), 0.33f); }
}  // namespace

void crater_smoke_update()
{
    if (!clk.puff02) return;
    for (int n = 0; n < CRATER_SLOTS; ++n) {
        const wpn_struct &w = pln[0].wpn[n];
        if (!w.impacted) continue;
        const float s = crater_half_size(w);
        // A life below a second adds nothing: a weapon without mass leaves no smoke.
        if (50.0f * s < 1.0f) continue;
        // The life grows with the crater: a mass of 1000 smokes for about 489 seconds a puff.
        add_puff(w.impact_xyz[0], w.impact_xyz[1], w.impact_xyz[2], 0, 0, 0, 0, 0.25f * s, 0.25f, 50.0f * s, 33, 1.0f, 0);
    }
}

void draw_weapon_craters()
{
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_poly_offset(3);
    OGL_bind(TEX_WIND_DAMAGE.lo, 0);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glNormal3f(0, 1, 0);
    for (int n = 0; n < CRATER_SLOTS; ++n) {
        const wpn_struct &w = pln[0].wpn[n];
        if (!w.impacted) continue;
        const float s = crater_half_size(w);
        glPushMatrix();
        glTranslatef(w.impact_xyz[0], w.impact_xyz[1], w.impact_xyz[2]);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex3f(-s, 0, s);
        glTexCoord2f(0, 1), glVertex3f(-s, 0, -s);
        glTexCoord2f(1, 1), glVertex3f(s, 0, -s);
        glTexCoord2f(1, 0), glVertex3f(s, 0, s);
        glEnd();
        glPopMatrix();
    }
    OGL_poly_offset(0);
}

void draw_taxilines()
{
    if (!set.show_taxilines) return;
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_poly_offset(3);
    OGL_bind(TEX_TAXI_LINE, 0);
    glColor4f(r_manual_lighting * rgb_gload, g_manual_lighting * rgb_gload, b_manual_lighting * rgb_gload, 0.4f);
    glNormal3f(0, 1, 0);
    const float vx = ren.view_xyz[0], vz = ren.view_xyz[2];
    int i_lo = 0, j_lo = 0, i_hi = 0, j_hi = 0;
    // Column i grows with x but row j grows as z falls, so the low corner is at -x, +z and the
    // high one at +x, -z.
    terrain_height_at(vx - 4000.0f, vz + 4000.0f, nullptr, nullptr, nullptr, &i_lo, &j_lo, 0, "taxilines 1");
    terrain_height_at(vx + 4000.0f, vz - 4000.0f, nullptr, nullptr, nullptr, &i_hi, &j_hi, 0, "taxilines 2");
    const int P = regn_planet();
    i_lo = intmax2(i_lo, 0), j_lo = intmax2(j_lo, 0);
    i_hi = intmin2(i_hi, regn_imax[P] - 1), j_hi = intmin2(j_hi, regn_jmax[P] - 1);
    float t = 0.0f;
    bool open = true;
    taxiline_strips = 0;
    glBegin(GL_QUAD_STRIP);
    for (int i = i_lo; i <= i_hi; ++i)
        for (int j = j_lo; j <= j_hi; ++j) {
            if (!regn_inrange[i][j]) continue;
            for (const vec_lin_struct &p : taxiline_cells(i, j, 4)) {
                if (!open) {
                    glBegin(GL_QUAD_STRIP);
                    open = true;
                }
                // The two edges of the line at this point, s = 0 and s = 1. data[7] is added after
                // them, so it sets the texture's advance to the next point; t runs on across
                // strips.
                glTexCoord2f(0, t), glVertex3f(p.data[3], p.data[4], p.data[5]);
                glTexCoord2f(1, t), glVertex3f(p.data[0], p.data[1], p.data[2]);
                t += p.data[7];
                // Only this mark ends a strip, not the end of a cell. The next one is opened when
                // another point turns up, so a final mark leaves no empty strip behind.
                if (p.data[8] == -999.0f) {
                    glEnd();
                    ++taxiline_strips;
                    open = false;
                }
            }
        }
    // Closes a strip whose last point had no end mark, so that each glBegin has its glEnd.
    if (open) {
        glEnd();
        ++taxiline_strips;
    }
    OGL_poly_offset(0);
}
