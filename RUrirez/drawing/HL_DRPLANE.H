// The aircraft drawn in 3-D from its geometry (HL_ACF_GEO), and the load of that geometry with
// its textures.
#pragma once

#include "HL_ACF_GEO.H"
#include "HL_DEFLECT.H"
#include "HL_TYPES.H"

// acf_build_geometry, then the texture step as asked: writes a paint template (outline_bmp:
// the parts' outlines; surface_lines: the control-surface lines drawn onto the existing
// paint) and loads the aircraft's textures (and, in the simulator, its shadow texture).
void load_plane_geo(int load_textures, int outline_bmp, int surface_lines, int p);

// Plane slot p drawn in the current model-view frame (already at the aircraft) as its flight
// and shape stand: mode 0 lights only, 1 the solid aircraft and lights, 2 the wireframe
// aircraft without lights.
void plot_plane_3D(int p, int mode);
// Slot p's aircraft (its design, paint and parts) as a picture of it gives it: posed in
// `pose`, a flight record of the picture's own (position and attitude, turning wheels and
// blades, lights, slats and brakes), in `shape`, the picture's own (acf_shape_at). The
// drawing writes no slot, so no picture can change a flight.
void plot_plane_as(int p, int mode, const flt_struct &pose, const acf_shape &shape);
// One part of plane p as it stands, its textures already bound.
void plot_plane_part(int p, int part);
// Weapon slot of plane p on its attach point (in the simulator in_world draws a weapon in
// flight at its own position and attitude).
void plot_weapon(int p, int slot, int in_world);
// A hinged plate (speed brake, spoiler, yaw brake, slat) on the element starting at section
// `section`, hinged at the chord station (point index with a fraction), on the upper (side 1)
// or lower (side -1) surface, turned by angle degrees.
void draw_sbrk(int p, int part, int section, float chord_station, int side, float angle);
// A view of plane 0 for plot_plane_2D: the picture's offset (x, y) and distance (z, negative)
// and the aircraft's attitude in it (degrees).
struct acf_2d_view {
    float x, y, z, the, psi, phi;
};
// The view plot_plane_2D takes when asked for `asked`: at the distance the zoom (ren.zoom_act)
// gives the whole aircraft, its offset held within the aircraft's reach.
acf_2d_view plane_2D_view(const acf_2d_view &asked);
// The preview of plane 0 in a window rectangle (layout units), its controls still (the
// aircraft editor's animated), every retractable leg down; viewed as the editor's view in
// flt[0] asks, or as `view` asks. It writes nothing of plane 0.
void plot_plane_2D(float x1, float y1, float x2, float y2);
void plot_plane_2D(float x1, float y1, float x2, float y2, const acf_2d_view &view);

// What the aircraft drawing reads of a program's own settings and the simulator's own
// drawing. A program points these at its fields and routines at start-up; left null the
// settings read as 0 and the routines are not called.
struct acf_draw_links_struct {
    const int *lite_tex;    // set.lite_tex: night-lighting textures wanted
    const int *draw_wire;   // Hullwright: set.draw_wire, wireframe and markers
    const int *move_cons;   // Hullwright: set.move_cons, animate the controls
    // Simulator: the spinning disc or engine flame of an engine of plane p whose blades are
    // not drawn, in the engine's frame.
    void (*draw_spin_disc)(int p, int engine);
    // Simulator: the flight model's element force vectors of plane p, when shown.
    void (*draw_force_vectors)(int p);
};
extern acf_draw_links_struct acf_draw_links;
