// The built-in objects of the region's airports and navaids, placed after every shift:
// hangars beside each airport's first runway, its tower, and a site at each navaid.
#include <cmath>
#include <cstring>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "SCENERY.H"

// Chooses positions for built-in scenery and hands each one to place_object, a pointer that starts
// as build_obs and can be redirected. place_default_buildings walks the local airport slots, then
// the navaids, and everything goes through place. It reads the region's bounds, the airport slots
// and both world lists, so those must be current before it runs.
int (*place_object)(float x, float z, float psi, float height, char *name, int type, int reuse_last,
                    int model_only) = build_obs;

namespace {

void place(float x, float z, float psi, float dh, const char *name, int type)
{
    // place_object takes a mutable char pointer, so the constant name is copied to a local buffer
    // that lasts just for the call.
    char path[500];
    C_to_C(name, path);
    place_object(x, z, psi, dh, path, type, 0, 0);
}

// turned makes the object take the navaid's psi_true; otherwise its heading is 0.
struct nav_site {
    int type;
    const char *name;
    int obj;
    bool turned;
};
constexpr nav_site nav_sites[] = {
    {2, "NAVAID: NDB", 9, false}, {3, "NAVAID: VOR", 10, false}, {4, "NAVAID: ILS", 11, true},
    {5, "NAVAID: LOC", 11, true}, {6, "NAVAID: SLO", 12, false}, {7, "NAVAID: MAR", 13, false},
    {8, "NAVAID: MAR", 13, false}, {9, "NAVAID: MAR", 13, false}, {12, "NAVAID: NDB", 9, false},
};

}  // namespace

void place_default_buildings()
{
    const int P = regn_planet();
    const float south = float(env.lat_sou), north = float(env.lat_sou + lat_secs[P]);
    const float west = float(env.lon_wes), east = float(env.lon_wes + lon_secs[P]);
    const float DEG = 0.017453292f;
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (a < 0 || a >= static_cast<int>(vec_apt.size())) continue;
        const vec_apt_struct &apt = vec_apt[a];
        if (apt.def_bld && !apt.rwy.empty()) {
            const vec_rwy_struct &r = apt.rwy[0];
            // A is the sideways offset, at least 80, and B the distance back along the heading.
            // With heading 0, width 30 and length 1000, A is 126 and B 350, so the hangars stand
            // at x0 + 126 and z0 + 305, 260, 215 and 170.
            const float A = fltmax2(4.2f * r.width, 80.0f), B = 0.35f * r.len;
            const float s = std::sin(r.psi_true * DEG), c = std::cos(r.psi_true * DEG);
            float x0, y0, z0;
            xyz_with_latlonel(&x0, &y0, &z0, r.lat, r.lon, 0.0);
            float x = x0 + A * c - B * s, z = z0 + A * s + B * c;
            for (int h = 0; h < 4; ++h) {
                x += 45.0f * s;
                z -= 45.0f * c;
                float lat, lon, el;
                latlonel_with_xyz(&lat, &lon, &el, x, 0.0, z);
                // The step is already taken, so a skipped hangar leaves a gap and the others keep
                // their places.
                if (lat < south + 0.01f || lat > north - 0.01f || lon < west + 0.01f || lon > east - 0.01f) continue;
                if (point_on_other_runway(a, -1, 0, x, z)) continue;
                place(x, z, 0.0f, 0.0f, "hangar", 94);
            }
        }
        // A tower counts as unplaced when both coordinates are within 0.01 of zero; one alone near
        // zero is still built.
        if (apt.twr_vis && !(std::fabs(apt.twr_lat) <= 0.01f && std::fabs(apt.twr_lon) <= 0.01f)) {
            float x, y, z;
            xyz_with_latlonel(&x, &y, &z, apt.twr_lat, apt.twr_lon, 0.0);
            place(x, z, 0.0f, apt.twr_hgt, "control tower", 1);
        }
    }
    for (int n = 4; n < static_cast<int>(vec_nav.size()); ++n) {
        const vec_nav_struct &v = vec_nav[n];
        if (!v.inreg || !(south < v.lat && v.lat < north && west < v.lon && v.lon < east)) continue;
        // A type without a row, such as 10, gets no object.
        for (const nav_site &site : nav_sites) {
            if (site.type != v.type) continue;
            float x, y, z;
            xyz_with_latlonel(&x, &y, &z, v.lat, v.lon, v.h);
            place(x, z, site.turned ? v.psi_true : 0.0f, 0.0f, site.name, site.obj);
            break;
        }
    }
}
