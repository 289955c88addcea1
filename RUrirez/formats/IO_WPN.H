// The weapon file (.wpn): one weapon record and its body shape, per weapon slot of a plane.
#pragma once

#include "HL_TYPES.H"

enum {
    WPN_VERSION = 1,
    WPN_EDIT_SLOT = 24,  // the weapon being edited in Hullwright's weapon screens
    WPN_FILE_BYTES = 13885,
};

// out (500 bytes) = the aircraft's "weapons" folder + name when that holds the weapon file,
// else the common weapon folder + name. A successful probe leaves the input stream open.
void get_wpn_path(int p, const char *name, char *out);

// io 1 writes weapon slot s of pln[p] to path, io 0 reads path into it. Without path_given,
// path (500 bytes) is first filled by get_wpn_path. 1 when the file was written or read.
// A write reloads every slot of plane 0 carrying that weapon; the aircraft's geometry and
// textures are the editor's to rebuild afterwards (load_plane_geo), not the file code's.
int IO_wpn(int io, int p, int s, const char *name, char *path, int path_given);

// Hullwright points this at its weapon-changed flag (wpn_mod of its settings); a read or a
// successful write clears it. Null in the other programs.
extern int *wpn_mod_flag;

// The flight model's body-area routine, which the simulator installs: areas, centroid and the
// area-weighted sums of squared distances of a body's surface (weapon 1: the shape of weapon
// slot index), with the surface's area weight summed into area_sum.
extern void (*body_areas_hook)(int p, int index, int weapon, float dx, float dy, float dz, float *s_frn,
                               float *s_sid, float *s_top, float *x_cen, float *y_cen, float *z_cen, float *area_sum,
                               float *jxx, float *jyy, float *jzz);
