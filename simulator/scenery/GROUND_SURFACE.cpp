// What lies under each aircraft, once a frame: a runway or taxiway of a near airport, from the
// runways' built geometry, or a hard quad (deck, helipad) of a placed object. Data only: the
// simulator's frame, the headless flights and the tests find the ground through here alike.
#include <cmath>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "SCENERY.H"

ground_surface plane_surface[PLANE_SLOTS];

void runway_geo_corners(const vec_rwy_geo_struct &g, const float *c[4])
{
    c[0] = g.vec_rwy_pol.back().xyz[0];
    c[1] = g.vec_rwy_pol.back().xyz[1];
    c[2] = g.vec_rwy_pol.front().xyz[1];
    c[3] = g.vec_rwy_pol.front().xyz[0];
}

bool inside_corners(const float *const c[4], float x, float z)
{
    for (int k = 0; k < 4; ++k) {
        const float *a = c[k], *b = c[(k + 1) % 4];
        if (!inside_cw_reg(a[0], a[2], b[0], b[2], x, z, 0.0f)) return false;
    }
    return true;
}

float pavement_y(float x, float y, float z, float apt_h)
{
    float lat, lon, el, px, py, pz;
    latlonel_with_xyz(&lat, &lon, &el, x, y, z);
    xyz_with_latlonel(&px, &py, &pz, lat, lon, apt_h);
    return py;
}

int obj_hard_surface_contact(int mod, int lod, int index, float x, float y, float z, float psi, float px, float pz,
                             float *top)
{
    if (mod < 0 || mod >= static_cast<int>(vec_MOD.size()) || lod < 0 ||
        lod >= static_cast<int>(vec_MOD[mod].vec_LOD.size()))
        return 0;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[lod].vec_CMD;
    if (index < 0 || index + 5 >= static_cast<int>(c.size())) return 0;
    // The point in the model's frame: turned back by the heading the quad is drawn with.
    const float cp = std::cos(psi * con.degtorad), sp = std::sin(psi * con.degtorad);
    const float dx = px - x, dz = pz - z;
    const float mx = dx * cp + dz * sp, mz = dz * cp - dx * sp;
    for (int k = 0; k < 4; ++k) {
        const float *a = c[index + 2 + k].dat, *b = c[index + 2 + (k + 1) % 4].dat;
        if (!inside_cw_reg(a[0], a[2], b[0], b[2], mx, mz, 0.0f)) return 0;
    }
    *top = y + c[index + 2].dat[1];
    return 1;
}

int obj_surface_at(float px, float pz, float *top)
{
    int found = 0;
    for (const vec_ins_struct &ins : vec_INS) {
        if (ins.mod < 0 || ins.mod >= static_cast<int>(vec_MOD.size())) continue;
        const float dx = px - ins.xyzpsi[0], dz = pz - ins.xyzpsi[2];
        if (dx * dx + dz * dz > 500.0f * 500.0f) continue;
        const vec_mod_struct &m = vec_MOD[ins.mod];
        if (m.vec_LOD.empty()) continue;
        // The nearest level holds the hard quads as they are drawn up close.
        const std::vector<vec_cmd_struct> &c = m.vec_LOD[0].vec_CMD;
        for (int k = 0; k < static_cast<int>(c.size()); ++k) {
            if (c[k].cmd != 5) continue;
            float y = 0.0f;
            if (obj_hard_surface_contact(ins.mod, 0, k, ins.xyzpsi[0], ins.xyzpsi[1], ins.xyzpsi[2], ins.xyzpsi[3], px,
                                         pz, &y) &&
                (!found || y > *top)) {
                *top = y;
                found = 1;
            }
        }
    }
    return found;
}

int obj_hard_top(int mod, float *top)
{
    if (mod < 0 || mod >= static_cast<int>(vec_MOD.size()) || vec_MOD[mod].vec_LOD.empty()) return 0;
    const std::vector<vec_cmd_struct> &c = vec_MOD[mod].vec_LOD[0].vec_CMD;
    int found = 0;
    // A hard quad's corners follow its command and the face's.
    for (int k = 0; k + 5 < static_cast<int>(c.size()); ++k)
        if (c[k].cmd == 5 && (!found || c[k + 2].dat[1] > *top)) *top = c[k + 2].dat[1], found = 1;
    return found;
}

void airport_surface_at(int p, ground_surface *out)
{
    *out = ground_surface{};
    if (p < 0 || p >= PLANE_SLOTS) return;
    const flt_struct &f = flt[p];
    const float x = static_cast<float>(f.x), z = static_cast<float>(f.z);
    for (int k = 0; k <= apt_lcl_max && k < APT_LCL_SLOTS; ++k) {
        const int a = apt_lcl_to_wrl[k];
        if (a < 0 || a >= static_cast<int>(vec_apt.size())) continue;
        const vec_apt_struct &apt = vec_apt[a];
        for (int r = static_cast<int>(apt.rwy.size()) - 1; r >= 0; --r) {
            const vec_rwy_struct &rw = apt.rwy[r];
            if (rw.surf_tex == TEX_RWY_WATER) continue;
            const vec_rwy_geo_struct *g = runway_geo(rw);
            if (!g) continue;
            const float *c[4];
            runway_geo_corners(*g, c);
            if (!inside_corners(c, x, z)) continue;
            out->over_obs = 1;
            out->obj_y_top = pavement_y(x, static_cast<float>(f.y), z, apt.h);
            out->surf_tex = rw.surf_tex;
            out->roughness = rw.roughness;
            out->rwy_wrl_over = r;
            out->apt_wrl_over = a;
            out->runway = rw.numstr[0] != 'x';  // not a taxiway
        }
    }
    // Off the runways: the hard quads (decks, helipads) of the placed objects.
    float top = 0.0f;
    if (!out->over_obs && obj_surface_at(x, z, &top)) {
        out->over_obs = 1;
        out->obj_y_top = top;
        out->surf_tex = TEX_RWY_PAVEMENT;
    }
}

void ground_surface_update()
{
    env.rwy_wrl_over = -999;
    env.surf_tex = SURFACE_TERRAIN;
    env.roughness = 0.0f;
    env.over_carr = env.over_frig = env.over_obs = 0;
    const int handled = scn_services.planes_to_handle ? scn_services.planes_to_handle(set.draw_aircrafts, 0)
                                                      : set.draw_aircrafts;
    for (int p = 0; p < PLANE_SLOTS; ++p) {
        if (p > 0 && p >= handled) {
            plane_surface[p] = ground_surface{};
            continue;
        }
        airport_surface_at(p, &plane_surface[p]);
    }
    const ground_surface &s = plane_surface[0];
    if (s.over_obs && s.rwy_wrl_over < 0) {
        env.over_obs = 1;
        env.obj_y_top = s.obj_y_top;
        env.surf_tex = s.surf_tex;
    }
    if (s.rwy_wrl_over >= 0) {
        env.over_obs = 1;
        env.obj_y_top = s.obj_y_top;
        env.surf_tex = s.surf_tex;
        env.roughness = s.roughness;
        env.rwy_wrl_over = s.rwy_wrl_over;
        // Mars runways have no brakes worth the name: the hook takes a wire there.
        const flt_struct &f = flt[0];
        if (s.runway && prg.planet == 1 && set.arresting_gear && f.onground_any && !set.wire_caught &&
            std::fabs(f.beta) < 90.0f && f.V_msc > 10.0f) {
            set.wire_caught = 1;
            set.arrest_decel = 5.0f;
        }
    }
}
