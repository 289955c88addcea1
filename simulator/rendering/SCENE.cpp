// The scene pass: the camera, what the weather and the eye's height let us see, the sky,
// then every world drawer in one fixed order between the plug-ins' hooks, and the effects
// that lie over the world. Each drawer relies on the state the steps before it leave.
//
// What advances with time (the airport sweep, what lies under each aircraft, snow drift and
// light steps, crater smoke) runs once a frame in scene_frame_update, which the shell's frame
// step calls before the passes: a dome set-up draws the scene several times a frame and must
// not move the simulation faster. The pass reads the flight and never writes it.
//
// Index: cloud bands and visibility; airport sweep; the pass; the overlays.
#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_CLOCK.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "kestovar_plugin.h"
#include "SCENERY.H"

char apt_lcl_visible[200];
scene_pass_values scene_values;
airport_sweep_state apt_sweep{-10, 9.9e9f, 0, 0, false};

namespace {

constexpr float DEG = 3.14159265f / 180.0f;

// Clear-air visibility, the space height and the height where the visibility becomes the
// horizon's distance, and the ceiling of the atmosphere's effects, per planet.
constexpr float vis_max_m[2] = {46300.0f, 111120.0f};
constexpr float space_height[2] = {15000.0f, 20000.0f};
constexpr float space_vis_height[2] = {60000.0f, 30000.0f};
constexpr float atmosphere_nm[2] = {25.0f, 60.0f};
constexpr float cloud_fog_m = 185.2f;  // a tenth of a nautical mile inside a cloud

int planet() { return prg.planet == 1 ? 1 : 0; }

void profile(const char *label)
{
    frame_profile(label, 0);
}

int hook(int phase) { return ren_services.plugin_draw_hook ? ren_services.plugin_draw_hook(phase) : 1; }

bool is_view(int a, int b) { return ren.view_type >= a && ren.view_type <= b; }
bool head_up_view() { return is_view(CMD_VIEW_FORWARD, CMD_VIEW_PANEL_LOWERED_MORE) || ren.view_type == CMD_VIEW_HUD; }

void draw_globe() { glCallList(globe_list_local_current()); }

void own_aircraft_over_cockpit();

// ---- Cloud bands and visibility -----------------------------------------------------------

void cloud_bands()
{
    sky_cloud_bands &b = sky_bands;
    const float ft = con.fttomtrs > 0.0f ? con.fttomtrs : 0.3048f;
    float apt_h = 0.0f;
    if (msc.loc_apt_wrl >= 0 && msc.loc_apt_wrl < static_cast<int>(vec_apt.size())) apt_h = vec_apt[msc.loc_apt_wrl].h;
    for (int i = 0; i < 2; ++i) {
        b.tops_lo[i] = atm.tops_h_MSL[i] - 121.92f;
        b.tops[i] = atm.tops_h_MSL[i];
        const float base = atm.base_h_MSL[i];
        if (prg.is_corvelle) {
            b.base_lo[i] = base - 25.0f * ft;
            b.base_hi[i] = base + 25.0f * ft;
        } else {
            b.base_lo[i] = base;
            b.base_hi[i] = base + 121.92f * fltlim(0.25f + (base - apt_h - 75.0f) * 0.0042857f, 0.25f, 1.0f);
        }
        scene_values.d_base[i] = ren.view_ele - b.base_lo[i];
        b.d_mid[i] = ren.view_ele - (b.base_lo[i] + b.tops[i]) * 0.5f;
    }
}

// Inside an overcast layer the visibility closes down to a tenth of a mile.
float inside_overcast(int i, float v)
{
    const sky_cloud_bands &b = sky_bands;
    const float h = ren.view_ele;
    if (b.base_lo[i] <= h && h <= b.base_hi[i]) v = interp(b.base_lo[i], v, b.base_hi[i], cloud_fog_m, h);
    if (b.base_hi[i] <= h && h <= b.tops_lo[i]) v = cloud_fog_m;
    if (b.tops_lo[i] <= h && h <= b.tops[i]) v = interp(b.tops[i], v, b.tops_lo[i], cloud_fog_m, h);
    return v;
}

void visibility_and_flags()
{
    const int P = planet();
    const sky_cloud_bands &b = sky_bands;
    scene_pass_values &s = scene_values;
    const float nm = con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f;

    atm.vis_terr = atm.vis_rep * atm.vis_frmult;
    ren.vis_atmostuff = ren.view_ele < nm * atmosphere_nm[P] ? 1 : 0;
    s.space = ren.view_ele > space_height[P];
    s.sky_clear = 1;
    for (int i = 0; i < 2; ++i)
        if (atm.cld_type[i] == 4 && ren.view_ele < b.tops_lo[i]) s.sky_clear = 0;
    sky_bands.sky_clear = s.sky_clear;
    s.ground_on = ren.vis_atmostuff && flt[0].y_agl < atm.vis_terr;
    for (int i = 0; i < 2; ++i)
        if (atm.cld_type[i] == 4 && ren.view_ele > b.base_hi[i]) s.ground_on = 0;
    s.fires_on = s.ground_on && fires_present != 0 && con.sl_T_cel > 0.0f && atm.rain_set == 0.0f;
    s.lightning_on = !s.sky_clear && atm.vis_flight > 1000.0f && atm.lightning_flashing;
    atm.prim_layer = atm.cld_type[1] > atm.cld_type[0] ? 1 : 0;

    const int p = atm.prim_layer;
    if (s.space) {
        const double R = con.planet_rad > 0.0f ? con.planet_rad : 6378145.0;
        const double dx = ren.view_xyz[0], dy = ren.view_xyz[1] + R, dz = ren.view_xyz[2];
        const double r = std::fmin(std::fmax(std::sqrt(dx * dx + dy * dy + dz * dz), 1.001 * R), 1000.0 * R);
        const double a = std::acos(R / r), sd = std::sqrt(r * r - R * R);
        const float hd = static_cast<float>(sd * std::sin(a));
        atm.vis_flight = atm.vis_frmult * interp(space_height[P], vis_max_m[P], space_vis_height[P], hd, ren.view_ele);
    } else {
        atm.vis_flight = atm.vis_frmult * interp(b.base_lo[p], atm.vis_rep, b.tops[p], vis_max_m[P], ren.view_ele);
    }
    for (int i = 0; i < 2; ++i)
        if (atm.cld_type[i] == 4) atm.vis_flight = inside_overcast(i, atm.vis_flight);
    for (int i = 0; i < 2; ++i)
        if (atm.cld_type[i] == 4) atm.vis_terr = inside_overcast(i, atm.vis_terr);

    s.near_layer = std::fabs(b.d_mid[0]) < std::fabs(b.d_mid[1]) ? 0 : 1;
    s.far_layer = 1 - s.near_layer;
    s.hide_far = atm.cld_type[s.near_layer] == 4 && ((b.d_mid[0] < 0.0f) == (b.d_mid[1] < 0.0f));
}

// ---- Airport sweep --------------------------------------------------------------------------

// The middle of an airport's first runway: its built pavement while there is some, else its
// reference point. False for an airport without runways.
bool first_runway_middle(int apt, float *x, float *z)
{
    if (apt < 0 || apt >= static_cast<int>(vec_apt.size()) || vec_apt[apt].rwy.empty()) return false;
    const vec_rwy_struct &r = vec_apt[apt].rwy[0];
    if (r.geo_ind >= 0 && r.geo_ind < static_cast<int>(vec_rwy_geo.size())) {
        const std::vector<vec_rwy_pol_struct> &pol = vec_rwy_geo[r.geo_ind].vec_rwy_pol;
        if (!pol.empty()) {
            *x = 0.5f * (pol.front().xyz[0][0] + pol.back().xyz[1][0]);
            *z = 0.5f * (pol.front().xyz[0][2] + pol.back().xyz[1][2]);
            return true;
        }
    }
    float y;
    xyz_with_latlonel(x, &y, z, r.lat, r.lon, 0.0);
    return true;
}

void airport_sweep()
{
    airport_sweep_state &w = apt_sweep;
    if (!w.started) {
        w.started = true;
        w.best_apt = msc.loc_apt_wrl;
        w.best_lcl = apt_lcl_current;
    }
    view_box_setup(7500.0f);
    if (apt_lcl_max < 0) return;  // no airport near: the current one stays
    w.position += 10;
    if (w.position >= apt_lcl_max) w.position = 0;
    int last = intlim(w.position + 10, 0, apt_lcl_max);
    if (clk.cntr < 2) {
        w.position = 0;
        last = apt_lcl_max;
        w.best_dist = 9.9e9f;
    }
    for (int k = w.position; k <= last && k < APT_LCL_SLOTS; ++k) {
        const int apt = apt_lcl_to_wrl[k];
        float x = 0.0f, z = 0.0f;
        if (!first_runway_middle(apt, &x, &z)) {
            apt_lcl_visible[k] = 0;
            continue;
        }
        apt_lcl_visible[k] = in_view_footprint(x, z) ? 1 : 0;
        const vec_rwy_struct &r = vec_apt[apt].rwy[0];
        const float dlat = r.lat - static_cast<float>(flt[0].lat), dlon = r.lon - static_cast<float>(flt[0].lon);
        const float d = dlat * dlat + dlon * dlon;
        if (d < w.best_dist) {
            w.best_dist = d;
            w.best_apt = apt;
            w.best_lcl = k;
        }
    }
    if (last != apt_lcl_max) return;
    // The sweep has reached the end of the list: the nearest airport becomes the current one.
    if (w.best_apt >= 0 && w.best_apt < static_cast<int>(vec_apt.size()) && !vec_apt[w.best_apt].rwy.empty()) {
        const vec_apt_struct &a = vec_apt[w.best_apt];
        msc.loc_apt_wrl = w.best_apt;
        apt_lcl_current = w.best_lcl;
        std::memcpy(msc.apt_id_str, a.id, 4);
        msc.apt_id_str[4] = 0;
        msc.ai_apt_wrl_use = w.best_apt;
        msc.ai_rwy_wrl_use = 0;
        msc.ai_directn_use = std::fabs(fltwrap(atm.set_wind_dir_true[0] - a.rwy[0].psi_true, -180.0f, 180.0f)) < 90.0f ? 1 : -1;
        if (w.best_lcl >= 0 && w.best_lcl <= apt_lcl_max && w.best_lcl < APT_LCL_SLOTS) apt_lcl_visible[w.best_lcl] = 1;
    }
    w.best_dist = 9.9e9f;
    // The next sweep starts at the top, so that it weighs every entry of the list.
    w.position = -10;
}

// ---- The pass's own geometry ------------------------------------------------------------

void flight_path()
{
    const snap_struct *ring = ren_services.replay_ring;
    if (!ring || ren_services.replay_ring_size < 2) return;
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glBegin(GL_LINES);
    for (int i = 0; i + 1 < ren_services.replay_ring_size; ++i) {
        const snap_struct &a = ring[i], &b = ring[i + 1];
        if (a.net_time <= 0.01f || b.net_time <= 0.01f) continue;
        OGL_setcolorINDEX(i % 3 == 0 ? 29 : 23, 1.0f);
        glVertex3fv(a.pln_loc);
        glVertex3fv(b.pln_loc);
    }
    glEnd();
}

void launch_and_load_lines()
{
    const bool tow = set.aerotow_on || set.towline_on || set.winch_on || set.winch_reeling;
    const bool load = pln[0].jett_is_slung && flt[0].m_jettison > 0.0f;
    if (!tow && !load) return;
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_setcolorINDEX(33, 1.0f);
    glBegin(GL_LINES);
    if (tow) {
        glVertex3fv(env.tow_line[0]);
        glVertex3fv(env.tow_line[1]);
    }
    if (load) {
        glVertex3fv(env.jet_line[0]);
        glVertex3fv(env.jet_line[1]);
    }
    glEnd();
    if (!load) return;
    // The slung load: a box on the far end of its line.
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_SURFACES, 0);
    const float h = 0.5f * flt[0].jett_size, *c = env.jet_line[1];
    float v[8][3];
    for (int k = 0; k < 8; ++k) {
        v[k][0] = c[0] + (k & 1 ? h : -h);
        v[k][1] = c[1] + (k & 2 ? h : -h);
        v[k][2] = c[2] + (k & 4 ? h : -h);
    }
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    glBegin(GL_QUADS);
    for (const auto &f : faces) OGL_3dquad_st(v[f[0]], v[f[1]], v[f[2]], v[f[3]], 0.0f, 0.25f, 0.5f, 1.0f);
    glEnd();
}

void parachute()
{
    if (pln[0].chute_area <= 0.0f || !set.parachute_on) return;
    const float pi = 3.14159265f;
    const float rc = std::sqrt(pln[0].chute_area / pi), u = set.chute_deploy_rat;
    const float L = 4.0f * rc * fltlim(2.0f * u, 0.0f, 1.0f);
    const float rr = rc * fltlim(2.0f * u - 1.0f, 0.0f, 1.0f);
    const float *d = set.chute_dir;
    const float px = static_cast<float>(flt[0].x), py = static_cast<float>(flt[0].y), pz = static_cast<float>(flt[0].z);
    float A[3], B[3];
    acf_to_wrl(0.0f, pln[0].chute_Y, pln[0].chute_Z, &A[0], &A[1], &A[2], 0);
    acf_to_wrl(L * d[0], pln[0].chute_Y + L * d[1], pln[0].chute_Z + L * d[2], &B[0], &B[1], &B[2], 0);
    A[0] += px, A[1] += py, A[2] += pz;
    B[0] += px, B[1] += py, B[2] += pz;

    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_setcolorINDEX(33, 1.0f);
    glBegin(GL_LINES);
    glVertex3fv(A);
    glVertex3fv(B);
    glEnd();

    const float speed = fltlim(flt[0].AV_msc / 2.0f, 0.0f, 1.0f);
    const float dx = B[0] - A[0], dy = B[1] - A[1], dz = B[2] - A[2];
    const float yaw = std::atan2(-dx, dz) / DEG * speed;
    const float raw = std::atan2(-dy, std::sqrt(dx * dx + dz * dz)) / DEG;
    const float pitch = fltlim(90.0f + speed * (raw - 90.0f), fltmin2(90.0f, raw), fltmax2(90.0f, raw));
    glPushMatrix();
    glTranslatef(A[0], A[1], A[2]);
    glRotatef(-yaw, 0, 1, 0);
    glRotatef(-pitch, -1, 0, 0);
    glBegin(GL_LINES);
    for (int k = 0; k <= 360; k += 30) {
        glVertex3f(0.0f, 0.0f, L);
        glVertex3f(rr * lookup_cos[k], rr * lookup_sin[k], 1.5f * L);
    }
    glEnd();

    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_bind(TEX_CHUTE, 0);
    glDisable(GL_CULL_FACE);
    for (int n = 0; n < 4; ++n) {
        const float a1 = static_cast<float>(n + 1) * 18.0f * DEG, a2 = static_cast<float>(n + 2) * 18.0f * DEG;
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k <= 360; k += 30) {
            const float sk = lookup_sin[k], ck = lookup_cos[k];
            for (int e = 0; e < 2; ++e) {
                const float a = e == 0 ? a1 : a2, sa = std::sin(a), ca = std::cos(a);
                glNormal3f(sa * sk, sa * ck, ca);
                glTexCoord2f(static_cast<float>(e), static_cast<float>(k) / 90.0f);
                glVertex3f(rr * sa * sk, rr * sa * ck, 1.5f * L + rr * ca);
            }
        }
        glEnd();
        if (n == 0) {
            const float sa = std::sin(a1), ca = std::cos(a1);
            glBegin(GL_TRIANGLE_FAN);
            glNormal3f(0, 0, 1);
            glTexCoord2f(0.5f, 0.5f);
            glVertex3f(0.0f, 0.0f, 1.5f * L + rr * ca);
            for (int k = 0; k <= 360; k += 30) {
                const float sk = lookup_sin[k], ck = lookup_cos[k];
                glNormal3f(sa * sk, sa * ck, ca);
                glTexCoord2f(0.5f + 0.5f * sk, 0.5f + 0.5f * ck);
                glVertex3f(rr * sa * sk, rr * sa * ck, 1.5f * L + rr * ca);
            }
            glEnd();
        }
    }
    glEnable(GL_CULL_FACE);
    glPopMatrix();
}

// The refuelling line; the fuel itself flows in the flight model's systems.
void refuel_line()
{
    if (!pln[0].has_refuel || !pln[1].has_refuel) return;
    float a[3], b[3];
    if (refuel_probes(a, b) >= 250.0f) return;
    OGL_setstate(FOG_ON, 0, LIGHTING_ON, BLEND_ON, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    OGL_setcolorINDEX(33, 0.25f);
    glBegin(GL_LINES);
    glVertex3fv(a);
    glVertex3fv(b);
    glEnd();
}

void own_aircraft_over_cockpit()
{
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    OGL_viewport(3, sky_view.left, sky_view.bottom, sky_view.right, sky_view.top, lookup_x(-wnd.xoff), lookup_y(0.0f),
                 lookup_x(1024.0f + wnd.xoff), lookup_y(768.0f + wnd.yoff), 0.1f, 200.0f, 200.0f, ren.zoom_act);
    // The aircraft in its own axes from the pilot's eye: the eye's turns without the base
    // frame, which in the cockpit is the aircraft's attitude.
    camera_rotate(false);
    glTranslatef(-pln[0].peX, -pln[0].peY, -pln[0].peZ);
    plot_plane_3D(0, 1);
    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    for (int slot = 0; slot < 24; ++slot)
        if (pln[0].wpn[slot].type != 0) plot_weapon(0, slot, 1);
    glPopMatrix();
}

}  // namespace

int apt_lcl_current = -1;

scene_calls scene_calls_default()
{
    scene_calls c{};
    c.sky_update_colors = sky_update_colors;
    c.camera_look_offsets = camera_look_offsets;
    c.sky_setup_view = sky_setup_view;
    c.draw_stars_sun_moon = draw_stars_sun_moon;
    c.draw_globe = draw_globe;
    c.reset_cars = reset_cars;
    c.draw_terrain = draw_terrain;
    c.draw_water_roads = draw_water_roads;
    c.draw_airports = draw_airports;
    c.draw_weapon_craters = draw_weapon_craters;
    c.draw_taxilines = draw_taxilines;
    c.draw_cloud_layer = draw_cloud_layer;
    c.hold_cloud_picture = hold_cloud_picture;
    c.draw_thermal_puffs = draw_thermal_puffs;
    c.landuse_draw_visible = landuse_draw_visible;
    c.draw_ships = draw_ships;
    c.draw_cars = draw_cars;
    c.draw_fires = draw_fires;
    c.sky_draw_lightning = sky_draw_lightning;
    c.draw_other_planes = draw_other_planes;
    c.draw_puffs = draw_puffs;
    c.draw_exhaust_trails = draw_exhaust_trails;
    c.draw_airport_fences = draw_airport_fences;
    c.draw_ordnance = draw_ordnance;
    c.sky_draw_precipitation = sky_draw_precipitation;
    c.draw_own_aircraft = own_aircraft_over_cockpit;
    c.sky_draw_windshield = sky_draw_windshield;
    return c;
}

scene_calls scene_call = scene_calls_default();

void scene_reset()
{
    apt_sweep = airport_sweep_state{-10, 9.9e9f, 0, 0, false};
    apt_lcl_current = -1;
    std::memset(apt_lcl_visible, 0, sizeof apt_lcl_visible);
}

void scene_frame_update()
{
    // The sweep belongs to the drawn scene: behind a window it would put the nearest airport
    // in place of the one the user is choosing in the airport list.
    if (wnd.top_win == WIN_MAIN) airport_sweep();
    airport_frame_update();
    landuse_frame_update();
    ship_decks_update();
    road_frame_update();
    cars_frame_update();
    crater_smoke_update();
    smoke_frame_update();
}

void scene_hud_rect(float *x1, float *y1, float *x2, float *y2)
{
    const pln_struct &a = pln[0];
    if (is_view(CMD_VIEW_FORWARD, CMD_VIEW_BACK) || ren.view_type == CMD_VIEW_CIRCLING_PANEL) {
        *x1 = a.HUD_cntrx - a.HUD_delx, *x2 = a.HUD_cntrx + a.HUD_delx;
        *y1 = a.HUD_cntry - a.HUD_dely, *y2 = a.HUD_cntry + a.HUD_dely;
    } else {
        *x1 = 200.0f, *x2 = 824.0f;
        *y1 = wnd.yoff / 2.0f + 50.0f, *y2 = wnd.yoff / 2.0f + 718.0f;
    }
}

bool scene_draws_own_aircraft()
{
    const pln_struct &a = pln[0];
    if (is_view(CMD_VIEW_FORWARD, CMD_VIEW_PANEL_LOWERED_MORE) && a.draw_geo_frnt_views) return true;
    if (is_view(CMD_VIEW_LEFT_45, CMD_VIEW_RIGHT_75) && a.draw_geo_side_views) return true;
    return !ren.view_is_external && a.draw_geo_side_views &&
           (std::fabs(ren.off_lat_deg) > 0.01f || std::fabs(ren.off_lat_rat) > 0.01f);
}

void draw_scene_3d()
{
    const scene_calls &c = scene_call;
    scene_pass_values &s = scene_values;

    cloud_bands();
    visibility_and_flags();

    profile("3scene0");
    profile("3scene1");
    c.sky_update_colors();
    c.camera_look_offsets();
    profile("3scene2");
    c.sky_setup_view(sky_view.sky_radius, sky_view.heading_shift_rad, sky_view.pitch_shift_rad, atm.vis_terr,
                     ren.view_xyz[1] - env.local_y_vp);
    profile("3scene3");

    if (s.sky_clear) {
        const float k = sky_view.density_root;
        const float rgb[3] = {ren.rgb_sky[7][0] * k, ren.rgb_sky[7][1] * k, ren.rgb_sky[7][2] * k};
        c.draw_stars_sun_moon(rgb, -wnd.xoff, 0.0f, 1024.0f + wnd.xoff, 768.0f + wnd.yoff);
    }

    if (s.space) {
        OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        c.draw_globe();
    }

    const float therm_top = atm.therm_alt_ft * con.fttomtrs + env.local_y_vp;
    if (ren.vis_atmostuff) {
        c.reset_cars();
        profile("3scene4");
        const bool lines = set.draw_vectors || set.show_taxilines;
        if (hook(KV_PHASE_GROUND_BEFORE)) {
            if (s.ground_on) c.draw_terrain();
            // Handed on now: a software rasteriser fills the sky and the ground on its threads
            // while the airports and the rest are set up (the clouds' depth copy waits for it).
            glFlush();
            if (s.ground_on && lines) c.draw_water_roads();
            if (s.ground_on) c.draw_airports();
            if (s.ground_on) c.draw_weapon_craters();
            if (s.ground_on && lines) c.draw_taxilines();
        }
        hook(KV_PHASE_GROUND_AFTER);
        profile("3scene5");
        // Two layers in a row share the clouds' picture: it is laid back once.
        c.hold_cloud_picture(1);
        if (s.d_base[s.far_layer] < 0.0f && !s.hide_far) c.draw_cloud_layer(s.far_layer);
        if (s.d_base[s.near_layer] < 0.0f) c.draw_cloud_layer(s.near_layer);
        c.hold_cloud_picture(0);
        if (ren.view_ele < therm_top) c.draw_thermal_puffs();
        if (hook(KV_PHASE_OBJECTS_BEFORE)) {
            profile("3scene6");
            if (s.ground_on) c.landuse_draw_visible();
            profile("3scene7");
            if (s.ground_on) c.draw_ships();
            if (s.ground_on) c.draw_cars();
            if (s.fires_on && set.draw_forestfires) c.draw_fires();
            if (s.ground_on) draw_crash_fire();
            if (s.lightning_on) c.sky_draw_lightning();
        }
        hook(KV_PHASE_OBJECTS_AFTER);
        profile("3scene8");
        c.hold_cloud_picture(1);
        if (s.d_base[s.far_layer] >= 0.0f && !s.hide_far) c.draw_cloud_layer(s.far_layer);
        if (s.d_base[s.near_layer] >= 0.0f) c.draw_cloud_layer(s.near_layer);
        c.hold_cloud_picture(0);
        if (ren.view_ele >= therm_top) c.draw_thermal_puffs();
    }

    // Moving things, whatever the weather.
    const int handled = ren_services.planes_to_handle ? ren_services.planes_to_handle(set.draw_aircrafts, 0)
                                                      : set.draw_aircrafts;
    c.draw_other_planes(ren.view_is_external ? 0 : 1, handled - 1);
    c.draw_puffs();
    const int display_mode = ren_services.fm_display_mode ? ren_services.fm_display_mode() : 0;
    if (display_mode == 5) c.draw_exhaust_trails();
    if (ren.vis_atmostuff && s.ground_on && prg.planet == 0) c.draw_airport_fences();
    c.draw_ordnance();

    if (set.show_path) flight_path();
    launch_and_load_lines();
    parachute();
    refuel_line();

    float x1, y1, x2, y2;
    scene_hud_rect(&x1, &y1, &x2, &y2);
    if (pln[0].HUD_type == 2 && set.HUD_on && head_up_view() && ren_services.draw_hud_3d) {
        OGL_scissors(x1, y1, x2 - x1, y2 - y1);
        ren_services.draw_hud_3d(0);
        OGL_scissors_end();
    }

    const float precip[13] = {-wnd.xoff, 0.0f, 1024.0f + wnd.xoff, 768.0f + wnd.yoff,
                              sky_view.left, sky_view.right, sky_view.bottom, sky_view.top,
                              flt[0].vx, flt[0].vy, flt[0].vz, atm.rain_rat_amb, atm.snow_rat_amb};
    c.sky_draw_precipitation(precip, 0);

    if (scene_draws_own_aircraft()) c.draw_own_aircraft();

    // Back to the flat screen for what lies on the windshield.
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    const int inside = head_up_view() || ren.view_type == CMD_VIEW_WINDSHIELD;
    const float shield[6] = {-wnd.xoff, 0.0f, 1024.0f + wnd.xoff, 768.0f + wnd.yoff, atm.hail_rat_amb,
                             flt[0].window_ice};
    c.sky_draw_windshield(inside, shield, 0);
    const bool hud_on = (pln[0].HUD_type != 0 && set.HUD_on) || ren.view_type == CMD_VIEW_HUD;
    if (head_up_view() && hud_on && ren_services.draw_hud_2d)
        ren_services.draw_hud_2d(x1, y1, x2, y2, 0);
    const bool forward = is_view(CMD_VIEW_FORWARD, CMD_VIEW_PANEL_LOWERED_MORE);
    if (flt[0].V_msc > 1.0f && pln[0].yawstringx > 0.0f && pln[0].yawstringy > 0.0f && forward)
        OGL_line(21, 1.0f, pln[0].yawstringx, pln[0].yawstringy, pln[0].yawstringx + 50.0f * flt[0].sin_beta,
                 pln[0].yawstringy + 50.0f * flt[0].cos_beta);
    profile("3scene9");
}
