// The aircraft's computed geometry, built from its design data without GL: the flight model
// builds it with the aircraft (headless), the drawing and the texture step read it.
#pragma once

#include "HL_TYPES.H"

// What the shape arrays of pln_struct hold: sections and points of a part, the wing profile's
// points, a weapon's sections and points.
enum { ACF_GEO_SECTIONS = 20, ACF_GEO_POINTS = 18, ACF_WING_POINTS = 14, ACF_WPN_SECTIONS = 12, ACF_WPN_POINTS = 18 };

// Builds the computed tail of pln[p] from its design data: surface points, normals, paint
// coordinates, hinge lines and the plan-view extent (size_x, size_z, which the ground contact
// reads). Touches no GL state, so it runs without a display.
void acf_build_geometry(int p);

// The middle of plane p's wings and bodies along its height (y) and length (z): the point a
// picture of the whole aircraft is framed on (its centre of gravity may lie at one end: a new
// aircraft's does). The centre of gravity when it has neither.
void acf_middle(int p, float *y, float *z);

// Sections of a part's shape, never more than the arrays hold.
int acf_part_sections(int p, int part);

// The corners (s, k), (s + 1, k), (s + 1, k + 1), (s, k + 1) of a quad of body P of plane p in the
// aircraft's plan view: x to the right, z aft (k + 1 held to the last point).
void body_plan_quad(int p, int P, int s, int k, float x[4], float z[4]);

// The paint layout: the rectangle (a from, a to, b from, b to, pixels) of each part in its paint
// texture, and that texture's height in pixels (its width is 1024).
struct acf_paint_rect {
    float a0, a1, b0, b1;
};
acf_paint_rect paint_rect(int part);
float paint_height(int part);
