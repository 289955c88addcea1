// The aircraft's images: paint, panel and weapon textures, the paint templates for the
// aircraft's painter, and the simulator's shadow texture. Run by load_plane_geo after the
// geometry, which they read.
#pragma once

#include <string>

#include "HL_TYPES.H"

// Texture slots of plane p.
constexpr int paint_slot(int p) { return TEX_AIRCRAFT_PAINT.lo + 4 * p; }       // first paint, +1 its lit version
constexpr int paint2_slot(int p) { return TEX_AIRCRAFT_PAINT.lo + 2 + 4 * p; }  // second paint, +1 its lit version
constexpr int weapon_slot_tex(int p, int slot) { return TEX_WEAPONS.lo + 24 * p + slot; }
constexpr int shadow_slot(int p) { return TEX_PLANE_SHADOWS.lo + p; }
static_assert(shadow_slot(PLANE_SLOTS - 1) == TEX_PLANE_SHADOWS.hi, "one shadow slot per plane slot");

// Writes the paint templates of plane p: with outline the parts' outlines (beside an existing
// paint, never over it), else the control-surface lines drawn onto the existing paint.
void acf_paint_template(int p, int outline);
// The file the outlines of plane p's first (pass 0) or second (pass 1) paint go to: the paint's
// own name ("<aircraft>_paint.bmp") while there is no such file, else that name with "new"
// after it, so a paint is never written over.
std::string acf_outline_file(int p, int pass);
// Loads the paint, panel (plane 0) and weapon textures of plane p; a missing paint leaves the
// grey checkerboard in its slot.
void acf_load_textures(int p);
// The simulator's shadow of plane p: its plan view, soft-edged, as an RGBA texture.
void acf_build_shadow(int p);
// The shadow's size in texels for a texture-resolution setting and the driver's largest
// texture size.
int acf_shadow_size(int tex_res, int max_texture_size);
