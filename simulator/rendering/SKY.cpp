// The sky step and the view set-up of the scene pass: sky, light and fog colours from the
// sky-colour table, the view footprint every culling drawer shares, the GL camera, the sky
// band behind everything, the sun light and the fog.
#include "SKY.H"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_UTILS.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "WEATHER.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"

sky_cloud_bands sky_bands;
sky_view_values sky_view;
bool scene_scissor_covered;
int scene_box[4], scene_box_pieces, scene_box_piece[SCENE_BOX_PIECES][4];

void scene_box_piece_scissor(int k)
{
    const int *p = scene_box_piece[k];
    glScissor(p[0], p[1], p[2], p[3]);
}

void scene_box_scissor() { glScissor(scene_box[0], scene_box[1], scene_box[2], scene_box[3]); }
float sun_decl, moon_decl, sun_hour_deg, moon_hour_deg, sun_elev_deg, moon_elev_deg, moon_phase;
float sun_azim_deg, moon_azim_deg;
float dark_ratio;
float view_corner_x[4], view_corner_z[4];
float view_box_margin, view_box_lox, view_box_hix, view_box_loz, view_box_hiz;
float redout_level;

namespace {

const double D2R = 3.14159265358979323846 / 180.0;
const double R2D = 180.0 / 3.14159265358979323846;

// Per planet: the height where space begins and where the sky has gone (metres).
const float space_height[2] = {15000.0f, 20000.0f};
const float space_vis_height[2] = {60000.0f, 30000.0f};

// The fog-distance extension's names (not in every gl.h).
const GLenum FOG_DISTANCE_MODE = 0x855A, EYE_RADIAL = 0x855B;

int planet() { return prg.planet == 1 ? 1 : 0; }

float wrap_range(float v, float lo, float hi)
{
    if (!std::isfinite(v)) return lo;
    const float span = hi - lo;
    v = std::fmod(v - lo, span);
    if (v < 0.0f) v += span;
    return v + lo;
}

int bus_powered() { return ren_services.bus_has_power ? ren_services.bus_has_power() : 1; }

// C + a (target - C) for one colour.
void blend_toward(float *c, float a, float r, float g, float b)
{
    c[0] += a * (r - c[0]);
    c[1] += a * (g - c[1]);
    c[2] += a * (b - c[2]);
}

// The field of view where its half-angle's tangent is taken: a degenerate or folded lens
// would give an infinite or negative tangent.
float lens_fov() { return fltlim(ren.FOV, 1.0f, 170.0f); }

// A 3 x 3 rotation as glRotatef builds it: angle degrees about the axis (x, y, z), unit.
struct mat3 {
    double m[3][3];
};
mat3 rot(double deg, double x, double y, double z)
{
    const double a = deg * D2R, c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
             {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
             {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}
mat3 mul(const mat3 &a, const mat3 &b)
{
    mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}
// World axes of an eye-space vector: the transpose of the world-to-eye rotation.
void eye_to_world(const mat3 &v, const double *e, double *w)
{
    for (int i = 0; i < 3; ++i) w[i] = v.m[0][i] * e[0] + v.m[1][i] * e[1] + v.m[2][i] * e[2];
}

// The camera's world-to-eye rotation, in the order the GL matrix is built (the lens shifts
// added to the look offsets, the picture's quarter turns left out).
mat3 view_rotation(float heading_shift_deg, float pitch_shift_deg)
{
    camera_turn t[CAMERA_TURNS_MAX];
    const int n = camera_turns(t, false, true, heading_shift_deg, pitch_shift_deg);
    mat3 v = rot(t[0].deg, t[0].x, t[0].y, t[0].z);
    for (int k = 1; k < n; ++k) v = mul(v, rot(t[k].deg, t[k].x, t[k].y, t[k].z));
    return v;
}

// Step 5 of the view set-up: the final view angles from the turned forward and up vectors.
void final_angles(float heading_shift_rad, float pitch_shift_rad)
{
    const mat3 v = view_rotation(static_cast<float>(heading_shift_rad * R2D), static_cast<float>(pitch_shift_rad * R2D));
    const double fe[3] = {0, 0, -1}, ue[3] = {0, 1, 0};
    double f[3], u[3];
    eye_to_world(v, fe, f);
    eye_to_world(v, ue, u);
    const double horiz = std::sqrt(f[0] * f[0] + f[2] * f[2]);
    double psi, phi = 0.0;
    if (horiz > 1e-6) {
        psi = std::atan2(f[0], -f[2]) * R2D;
        // The roll: the up vector against the unrolled up and right of this forward.
        const double u0[3] = {-f[0] * f[1] / horiz, horiz, -f[2] * f[1] / horiz};
        const double r0[3] = {f[1] * u0[2] - f[2] * u0[1], f[2] * u0[0] - f[0] * u0[2], f[0] * u0[1] - f[1] * u0[0]};
        phi = std::atan2(u[0] * r0[0] + u[1] * r0[1] + u[2] * r0[2], u[0] * u0[0] + u[1] * u0[1] + u[2] * u0[2]) * R2D;
    } else {
        // Straight down the up vector points along the heading, straight up against it.
        psi = f[1] < 0.0 ? std::atan2(u[0], -u[2]) * R2D : std::atan2(-u[0], u[2]) * R2D;
    }
    ren.final_psi = wrap_range(static_cast<float>(psi), 0.0f, 360.0f);
    ren.final_the = static_cast<float>(std::atan2(f[1], horiz) * R2D);
    ren.final_phi = static_cast<float>(phi);
    ren.sin_final_the = std::sin(ren.final_the * static_cast<float>(D2R));
    ren.cos_final_the = std::cos(ren.final_the * static_cast<float>(D2R));
    ren.sin_final_psi = std::sin(ren.final_psi * static_cast<float>(D2R));
    ren.cos_final_psi = std::cos(ren.final_psi * static_cast<float>(D2R));
    ren.sin_final_phi = std::sin(ren.final_phi * static_cast<float>(D2R));
    ren.cos_final_phi = std::cos(ren.final_phi * static_cast<float>(D2R));
}

// Step 7: the footprint of the view on the ground.
void footprint(float F, float W, float Hs, float vis_terr, float dn)
{
    const float h = 0.5f * F;
    const float psiL = static_cast<float>((ren.final_psi - h) * D2R), psiR = static_cast<float>((ren.final_psi + h) * D2R);
    const float hr = static_cast<float>(h * D2R);
    const float D = vis_terr / std::cos(hr);
    const float Wn = std::tan(hr) * dn * W / Hs, Hn = std::tan(hr) * dn;
    const float c = std::cos(fltlim(ren.final_the, -90.0f, 0.0f) * static_cast<float>(D2R));
    const float s = std::sin(fltlim(-ren.final_the, 0.0f, 90.0f) * static_cast<float>(D2R));
    const float fp = static_cast<float>(ren.final_psi * D2R);
    const float fx = std::sin(fp), fz = -std::cos(fp), rx = std::cos(fp), rz = std::sin(fp);
    const float wedge[4][2] = {{c * std::sin(psiL), -c * std::cos(psiL)},
                               {D * c * std::sin(psiL), -D * c * std::cos(psiL)},
                               {D * c * std::sin(psiR), -D * c * std::cos(psiR)},
                               {c * std::sin(psiR), -c * std::cos(psiR)}};
    const float along[4] = {-Hn, Hn, Hn, -Hn}, across[4] = {-Wn, -Wn, Wn, Wn};
    for (int k = 0; k < 4; ++k) {
        const float nx = s * (along[k] * fx + across[k] * rx), nz = s * (along[k] * fz + across[k] * rz);
        view_corner_x[k] = ren.view_xyz[0] + (std::fabs(wedge[k][0]) > std::fabs(nx) ? wedge[k][0] : nx);
        view_corner_z[k] = ren.view_xyz[2] + (std::fabs(wedge[k][1]) > std::fabs(nz) ? wedge[k][1] : nz);
    }
}

// Step 8: the visible terrain window from the footprint's south-west and north-east
// corners, each kept 0.1 degree inside the region.
void terrain_window()
{
    const int P = planet();
    const double R = con.planet_rad;
    const double lat0 = env.lat_sou + lat_secs_os[P], lon0 = env.lon_wes + lon_secs_os[P];
    const float xs[2] = {fltmin4(view_corner_x[0], view_corner_x[1], view_corner_x[2], view_corner_x[3]),
                         fltmax4(view_corner_x[0], view_corner_x[1], view_corner_x[2], view_corner_x[3])};
    const float zs[2] = {fltmax4(view_corner_z[0], view_corner_z[1], view_corner_z[2], view_corner_z[3]),
                         fltmin4(view_corner_z[0], view_corner_z[1], view_corner_z[2], view_corner_z[3])};
    int *const ic[2] = {&ren.i1_plot, &ren.i2_plot}, *const jc[2] = {&ren.j1_plot, &ren.j2_plot};
    const char *const tag[2] = {"viewpoint extremes 1", "viewpoint extremes 2"};
    for (int k = 0; k < 2; ++k) {
        double lat, lon, el;
        latlonel_with_xyz_at(R, lat0, lon0, &lat, &lon, &el, xs[k], 0.0, zs[k]);
        lat = std::isfinite(lat) ? lat : lat0;
        lon = std::isfinite(lon) ? lon : lon0;
        lat = fltlim(static_cast<float>(lat), env.lat_sou + 0.1f, env.lat_sou + lat_secs[P] - 0.1f);
        lon = fltlim(static_cast<float>(lon), env.lon_wes + 0.1f, env.lon_wes + lon_secs[P] - 0.1f);
        double x, y, z;
        xyz_with_latlonel_at(R, lat0, lon0, &x, &y, &z, lat, lon, 0.0);
        float vx, vy, vz;
        terrain_height_at(static_cast<float>(x), static_cast<float>(z), &vx, &vy, &vz, ic[k], jc[k], 0, tag[k]);
    }
    const int imax = regn_imax[P], jmax = regn_jmax[P];
    ren.i1_plot = intlim(intmin2(ren.i1_plot, ren.ic_plot) - 1, 0, imax - 1);
    ren.i2_plot = intlim(intmax2(ren.i2_plot, ren.ic_plot), 0, imax - 1);
    ren.j1_plot = intlim(intmin2(ren.j1_plot, ren.jc_plot) - 1, 0, jmax - 1);
    ren.j2_plot = intlim(intmax2(ren.j2_plot, ren.jc_plot), 0, jmax - 1);
}

// Below its horizon row the band is one colour, the fog's. When the fog ends nearer than any
// visible point of that part, whatever the band hid behind it is fully fogged, that same
// colour, so clearing the view to it gives the same picture without shading the half of the
// view the ground paints over.
bool below_horizon_by_clear(float sky_radius, float a_h)
{
    float p[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    if (!(p[0] > 0.0f) || !(p[5] > 0.0f) || p[11] != -1.0f) return false;  // a perspective lens only
    // The widest corner of the lens, as a tangent off its axis.
    const float tx = fltmax2(std::fabs((p[8] - 1.0f) / p[0]), std::fabs((p[8] + 1.0f) / p[0]));
    const float ty = fltmax2(std::fabs((p[9] - 1.0f) / p[5]), std::fabs((p[9] + 1.0f) / p[5]));
    // The part's rows are 45 degrees apart, the last gap reaching up to the horizon row: its
    // flat quads come no nearer than the cosine of half the widest gap.
    const float half_gap = fltmax2(22.5f, 0.5f * (a_h + 45.0f)) * static_cast<float>(D2R);
    const float nearest = sky_radius * std::cos(half_gap) / std::sqrt(1.0f + tx * tx + ty * ty);
    return std::isfinite(nearest) && std::isfinite(ren.fog_far) && ren.fog_far <= nearest;
}

// The view (its viewport, under any scissor already set but the scene's covered one) cleared
// to the far depth and, with `colour`, to the horizon colour.
void clear_to_horizon(const float *rgba, bool colour)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    if (scene_scissor_covered) glDisable(GL_SCISSOR_TEST);
    if (!glIsEnabled(GL_SCISSOR_TEST)) {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        glScissor(vp[0], vp[1], vp[2], vp[3]);
        glEnable(GL_SCISSOR_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClearDepth(1.0);
    glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

// Step 10: the band of sky colours behind everything, 17 rows from straight behind over
// the horizon band to straight behind again.
void sky_band(float sky_radius)
{
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glDisable(GL_CULL_FACE);  // seen from inside, against the program's clockwise front faces
    glDepthFunc(GL_ALWAYS);
    const float a_h = sky_horizon_deg();
    const int first_row = below_horizon_by_clear(sky_radius, a_h) ? 4 : 0;
    float rows[17] = {-180.0f, -135.0f, -90.0f, -45.0f};
    for (int k = 0; k < 10; ++k) rows[4 + k] = a_h + 5.0f * static_cast<float>(k);
    rows[14] = 90.0f, rows[15] = 135.0f, rows[16] = 180.0f;
    const float Wb = 2.0f * std::tan(0.5f * lens_fov() * static_cast<float>(D2R)) * sky_radius;
    const float fx = ren.sin_final_psi, fz = -ren.cos_final_psi, rx = ren.cos_final_psi, rz = ren.sin_final_psi;
    // It turns with the view every frame, so it is filled anew and sent in one draw.
    static float pos[34][3], col[34][4];
    for (int k = 0; k < 17; ++k) {
        const float *c = ren.rgb_sky[intlim(k - 4, 0, 9)];
        const float rgba[4] = {c[0] * rgb_gload, c[1] * rgb_gload, c[2] * rgb_gload, 1.0f};
        const float a = rows[k] * static_cast<float>(D2R);
        const float y = sky_radius * std::sin(a), f = sky_radius * std::cos(a);
        const float l[3] = {f * fx - Wb * rx, y, f * fz - Wb * rz}, r[3] = {f * fx + Wb * rx, y, f * fz + Wb * rz};
        std::memcpy(pos[2 * k], l, sizeof l);
        std::memcpy(pos[2 * k + 1], r, sizeof r);
        std::memcpy(col[2 * k], rgba, sizeof rgba);
        std::memcpy(col[2 * k + 1], rgba, sizeof rgba);
    }
    // Under the panel's cut only the box shows the scene: there the rows below the horizon
    // paint the horizon colour, flat so that each pixel takes the clear's very value, over the
    // far depth cleared: filling the whole window's colour cost llvmpipe more than that.
    const bool rows_below = first_row > 0 && scene_scissor_covered;
    if (first_row > 0) clear_to_horizon(col[0], !rows_below);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pos);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, col);
    // Under the box's pieces the background's solid parts are left out: it covers them whole.
    const int pieces = scene_scissor_covered ? scene_box_pieces : 0;
    const auto in_pieces = [&](GLint first, GLsizei count) {
        for (int k = 0; k < (pieces > 0 ? pieces : 1); ++k) {
            if (pieces > 0) scene_box_piece_scissor(k);
            glDrawArrays(GL_QUAD_STRIP, first, count);
        }
        if (pieces > 0) scene_box_scissor();
    };
    if (rows_below) {
        glDepthMask(GL_FALSE);
        glShadeModel(GL_FLAT);
        in_pieces(0, 2 * first_row + 2);
        glShadeModel(GL_SMOOTH);
        glDepthMask(GL_TRUE);
    }
    in_pieces(2 * first_row, 34 - 2 * first_row);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4fv(col[33]);  // the colour the band's top row leaves current
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
}

}  // namespace

float sky_horizon_deg()
{
    return fltlim(static_cast<float>(-std::atan(ren.view_ele / (150.0f * con.nmtomtrs)) * R2D), -30.0f, 30.0f);
}

// ---- The sky colours ----------------------------------------------------------------------

void load_sky_colors(const char *name)
{
    const std::string bmp = std::string(bmp_path) + (name ? name : "");
    std::string png = bmp;
    if (png.size() > 4) png.replace(png.size() - 4, 4, ".png");
    // A missing picture is this step's own fatal alert, before the loader would raise its
    // own; a picture too small for the table counts as unreadable too.
    int w = 0, h = 0;
    if (!(IO_can_read(bmp.c_str()) || IO_can_read(png.c_str())) ||
        !OGL_texbmp(LOAD_SCRATCH, 0, FILTER_RGB, name, &w, &h) || w < 140 || h < 254 || w > 1024) {
        report_alert(0, "Could not open sky colors bitmap!", "", "", "", ALERT_FATAL);
        return;
    }
    auto px = [](int x, int y, float *rgb) {
        const unsigned char *p = scratch_array + (static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)) * 4;
        for (int k = 0; k < 3; ++k) rgb[k] = p[k] / 255.0f;
    };
    for (int c = 0; c < 10; ++c) {
        for (int b = 0; b < 10; ++b) px(14 * c + 7, intlim(static_cast<int>(33.0 + 24.555555 * b), 33, 254), ren.raw_sky_color[c][b]);
        px(14 * c + 7, 12, ren.raw_wat_color[c]);
        px(14 * c + 4, 19, ren.raw_lit_color[c][0]);
        px(14 * c + 10, 19, ren.raw_lit_color[c][1]);
    }
}

void sky_state_pair(float e, int planet_index, int overcast, int *c1, int *c2, float *w)
{
    if (planet_index == 1) {
        if (e >= 9.0f) *c1 = *c2 = 8, *w = 1.0f;
        else if (e >= -6.0f) *c1 = 8, *c2 = 9, *w = interp(9, 1, -6, 0, e);
        else *c1 = *c2 = 9, *w = 1.0f;
        return;
    }
    const int b = overcast ? 4 : 0;
    if (e >= 9.0f) *c1 = *c2 = b, *w = 1.0f;
    else if (e >= 4.0f) *c1 = b, *c2 = b + 1, *w = interp(9, 1, 4, 0, e);
    else if (e >= -1.0f) *c1 = b + 1, *c2 = b + 2, *w = interp(4, 1, -1, 0, e);
    else if (e >= -6.0f) *c1 = b + 2, *c2 = b + 3, *w = interp(-1, 1, -6, 0, e);
    else *c1 = *c2 = b + 3, *w = 1.0f;
}

void light_slant(float lat, float azi, float dec, float *along_x, float *along_z)
{
    // The light's turns of the sky step: the declination, the hour angle, then the latitude.
    const double A = azi * D2R, D = dec * D2R, P = lat * D2R;
    const double x = -std::cos(D) * std::sin(A), y0 = std::cos(D) * std::cos(A), z0 = std::sin(D);
    const double y = y0 * std::cos(P) - z0 * std::sin(P), z = y0 * std::sin(P) + z0 * std::cos(P);
    if (!(y > 0.01)) {
        *along_x = *along_z = 1000.0f;  // the light at or under the horizon: far past any shadow's slant
        return;
    }
    *along_x = static_cast<float>(-x / y);
    *along_z = static_cast<float>(z / y);
}

float sky_dusk_weight(float e) { return e >= -1.0f ? interp(4, 0, -1, 1, e) : interp(-1, 1, -6, 0, e); }

// ---- Once a frame ----------------------------------------------------------------------------

void sky_frame_update()
{
    if (!set.dim_gload) return;
    const float k = fltlim(clk.prd / 2.0f, 0.0f, 1.0f);
    redout_level = (1.0f - k) * redout_level + k * interp(-2.5f, 0.0f, -3.5f, 1.0f, flt[0].g_nrml);
}

float azimuth_deg(float hour_deg, float decl_deg, double lat_deg)
{
    const double h = hour_deg * D2R, d = decl_deg * D2R, lat = lat_deg * D2R;
    // Measured from the south toward the west, then turned to the compass.
    const double from_south = std::atan2(std::sin(h), std::cos(h) * std::sin(lat) - std::tan(d) * std::cos(lat));
    return wrap_range(static_cast<float>(from_south / D2R) + 180.0f, 0.0f, 360.0f);
}

float moon_age_fraction(int day, float solar_hour)
{
    // A synodic month; the year's first day is a new moon.
    const double month = 29.530589;
    const double days = static_cast<double>(day) + static_cast<double>(solar_hour) / 24.0;
    double age = std::fmod(days, month) / month;
    if (!(age >= 0.0)) age = age < 0.0 ? age + 1.0 : 0.0;
    return static_cast<float>(age >= 1.0 ? 0.0 : age);
}

// ---- The sky step ----------------------------------------------------------------------------

void sky_update_colors()
{
    const int P = planet();
    const float A = space_height[P], B = space_vis_height[P];
    const float ele = ren.view_ele;

    // 1. Sun and moon.
    const sun_place at = sun_position(msc.zulu_time, msc.locl_date_jan1, flt[0].lat, flt[0].lon);
    const float H = at.solar_hour;
    sun_decl = moon_decl = at.decl_deg;
    sun_hour_deg = wrap_range((H - 12.0f) * 15.0f, -180.0f, 180.0f);
    // The moon trails the sun by its age's share of a turn: new beside the sun, full opposite
    // it; its picture's phase is the same age.
    moon_phase = moon_age_fraction(msc.locl_date_jan1, H);
    moon_hour_deg = wrap_range(sun_hour_deg - 360.0f * moon_phase, -180.0f, 180.0f);
    float m = wrap_range((H - 6.0f) * 15.0f - 360.0f * moon_phase, -180.0f, 180.0f);
    if (m > 90.0f) m = 180.0f - m;
    if (m < -90.0f) m = -180.0f - m;
    const float lat = static_cast<float>(flt[0].lat * D2R);
    sun_elev_deg = at.elev_deg;
    moon_elev_deg = fltlim(m * std::cos(lat) + sun_decl * std::sin(lat), -90.0f, 90.0f);
    sun_azim_deg = azimuth_deg(sun_hour_deg, sun_decl, flt[0].lat);
    moon_azim_deg = azimuth_deg(moon_hour_deg, moon_decl, flt[0].lat);

    // 2. Flashes.
    float lightning = 0.0f, glow = 0.0f, strobe = 0.0f;
    if (!sky_bands.sky_clear && atm.lightning_flashing) lightning = interp(30, 0, 0, 0.3f, atm.strike_distance);
    if (!ren.view_is_external) glow = fltlim(con.lcl_sig * 2000.0f * (flt[0].V_msc - 4000.0f) / 4000.0f, 0.0f, 1.0f);
    if (set.dim_gload) glow = fltlim(glow + redout_level, 0.0f, 1.0f);
    if (flt[0].str_lite && intround(static_cast<float>(clk.net_time * 10.0)) % 10 == 0 && bus_powered())
        strobe = 1.0f - atm.vis_flight / 370.4f;

    // 3. Sky states and weights.
    int c1, c2, oc1 = 0, oc2 = 0;
    float w, w2 = 1.0f;
    sky_state_pair(sun_elev_deg, P, 0, &c1, &c2, &w);
    float d = 0.0f;
    // Mars has no overcast column of its own: its under and over colours come from its pair.
    if (P == 1) oc1 = c1, oc2 = c2, w2 = w;
    if (P == 0) {
        sky_state_pair(sun_elev_deg, 0, 1, &oc1, &oc2, &w2);
        d = sky_dusk_weight(sun_elev_deg);
        for (int i = 0; i < 2; ++i)
            if (atm.cld_type[i] == 4 && sky_bands.d_mid[i] < 0.0f) c1 = oc1, c2 = oc2, w = w2;
    }

    // 4. This frame's colours.
    float amb[3], dif[3], q[3], qa[3], qb[3];
    for (int ch = 0; ch < 3; ++ch) {
        for (int k = 0; k < 10; ++k)
            ren.rgb_sky[k][ch] = w * ren.raw_sky_color[c1][k][ch] + (1.0f - w) * ren.raw_sky_color[c2][k][ch];
        ren.rgb_water[ch] = w * ren.raw_wat_color[c1][ch] + (1.0f - w) * ren.raw_wat_color[c2][ch];
        amb[ch] = w * ren.raw_lit_color[c1][0][ch] + (1.0f - w) * ren.raw_lit_color[c2][0][ch];
        dif[ch] = w * ren.raw_lit_color[c1][1][ch] + (1.0f - w) * ren.raw_lit_color[c2][1][ch];
        q[ch] = w2 * ren.raw_sky_color[oc1][5][ch] + (1.0f - w2) * ren.raw_sky_color[oc2][5][ch];
        qa[ch] = 0.65f * q[ch];
        qb[ch] = fltlim(1.3f * q[ch], 0.0f, 1.0f);
    }

    // 5. Thin air darkens the upper bands first, and the sky is black in space.
    const float ratio = con.sl_r_met > 0.0f ? density_at_altitude(P, ele) / con.sl_r_met : 1.0f;
    const float rho = std::sqrt(fltmax2(ratio, 0.0f));
    sky_view.density_root = rho;
    const float space_fade = interp(B, 1.0f, 2.0f * B, 0.0f, ele);
    for (int k = 0; k < 10; ++k) {
        const float f = k == 0 ? 1.0f : k < 4 ? 0.25f * k * rho + (1.0f - 0.25f * k) : rho;
        for (int ch = 0; ch < 3; ++ch) ren.rgb_sky[k][ch] *= f * space_fade;
    }

    // 6. Haze: from 7 nm down to 0.1 nm the upper bands become the horizon colour.
    for (int k = 1; k < 10; ++k)
        for (int ch = 0; ch < 3; ++ch)
            ren.rgb_sky[k][ch] = interp(12964.0f, ren.rgb_sky[k][ch], 185.2f, ren.rgb_sky[0][ch], atm.vis_flight);

    // 7. Overcast layers: under the base the cloud-under colour, over the tops the cloud-over.
    for (int i = 0; i < 2; ++i) {
        if (atm.cld_type[i] != 4) continue;
        const float lo = sky_bands.base_lo[i], hi = sky_bands.base_hi[i], tlo = sky_bands.tops_lo[i],
                    top = sky_bands.tops[i];
        for (int k = 0; k < 10; ++k)
            for (int ch = 0; ch < 3; ++ch) {
                float &c = ren.rgb_sky[k][ch];
                if (ele < hi) c = interp(lo, c, hi, qa[ch], ele);
                else if (ele <= tlo) c = interp(hi, qa[ch], tlo, qb[ch], ele);
                else c = interp(top, c, tlo, qb[ch], ele);
            }
    }

    // 8. Flashes: the glow toward red, lightning and the strobe toward white.
    auto flash = [&](float a, float r, float g, float b) {
        for (auto &band : ren.rgb_sky) blend_toward(band, a, r, g, b);
        blend_toward(ren.rgb_water, a, r, g, b);
        blend_toward(amb, a, r, g, b);
        blend_toward(dif, a, r, g, b);
    };
    flash(glow, 1, 0, 0);
    flash(lightning, 1, 1, 1);
    if (strobe > 0.0f) flash(strobe, 1, 1, 1);

    // 9. Lights: the tint of every colour call, the clouds, darkness and the cockpit lights.
    r_manual_lighting = 0.5f * (amb[0] + dif[0]);
    g_manual_lighting = 0.5f * (amb[1] + dif[1]);
    b_manual_lighting = 0.5f * (amb[2] + dif[2]);
    const float tint[3] = {r_manual_lighting, g_manual_lighting, b_manual_lighting};
    for (int ch = 0; ch < 3; ++ch) {
        ren.rgb_cloud_flat[ch] = tint[ch];
        ren.rgb_cloud_amb[ch] = 0.4f * amb[ch];
        ren.rgb_cloud_dif[ch] = 0.6f * dif[ch];
    }
    dark_ratio = interp(0.5f, 0.0f, 0.4f, 1.0f, 0.33f * (tint[0] + tint[1] + tint[2]));
    if (!atm.lightning_flashing)
        set.cockpit_lights_on = dark_ratio > 0.25f && !kind_failed(flt[0], FAIL_COCKPIT_LIGHTS) &&
                                !kind_failed(flt[0], FAIL_ELECTRICAL_BUS) && bus_powered();
    OGL_assigncolor(108, 1.0f, 1.0f - 0.5f * d, 1.0f - 0.75f * d);

    // 10. Light strength and direction: the moon lights the night, the sun lights space.
    const float af = rgb_gload * interp(0, 0, 1, 0.4f, rho), df = rgb_gload * interp(1, 0.6f, 0, 1, rho);
    for (int ch = 0; ch < 3; ++ch) {
        ren.lgt_amb[ch] = amb[ch] * af;
        ren.lgt_dif[ch] = dif[ch] * df;
    }
    ren.lgt_amb[3] = ren.lgt_dif[3] = 1.0f;
    const float t = interp(-5, 1, -10, 0, sun_elev_deg), sun = interp(1, t, 0, 1, rho);
    ren.lgt_lat = flt[0].lat;
    ren.lgt_azi = sun * sun_hour_deg + (1.0f - sun) * moon_hour_deg;
    ren.lgt_dec = -sun * sun_decl + (1.0f - sun) * moon_decl;

    // 11. Fog.
    ren.fog_far = interp(A, atm.vis_terr, B, 2.0f * atm.vis_flight, ele);
    const float near0 = (0.75f - 0.5f * rho) * ren.fog_far * interp(1000, 0, 10000, 1, ren.fog_far);
    const float near1 = interp(A, near0, B, ele, ele);
    ren.fog_near = fltlim(near1, 0.1f * ren.fog_far, 0.9f * ren.fog_far);

    // 12. Near plane: as far out as the nearest aircraft and a tracked weapon allow.
    const float eye_agl = ren.view_xyz[1] - env.local_y_vp;
    float nearest = ele > 30000.0f ? ele : 0.25f * eye_agl;
    const int count = ren_services.planes_to_handle ? ren_services.planes_to_handle(set.draw_aircrafts, 0)
                                                    : set.draw_aircrafts;
    for (int p = ren.view_is_external ? 0 : 1; p < intmin2(count, PLANE_SLOTS); ++p) {
        const float dx = flt[p].x - ren.view_xyz[0], dy = flt[p].y - ren.view_xyz[1], dz = flt[p].z - ren.view_xyz[2];
        nearest = fltmin2(nearest, std::sqrt(dx * dx + dy * dy + dz * dz) -
                                       1.25f * std::sqrt(pln[p].size_x * pln[p].size_x + pln[p].size_z * pln[p].size_z));
    }
    if (tracked_wpn_slot >= 0 && tracked_wpn_slot < 24) {
        const wpn_struct &wp = pln[0].wpn[tracked_wpn_slot];
        const float dx = wp.x - ren.view_xyz[0], dy = wp.y - ren.view_xyz[1], dz = wp.z - ren.view_xyz[2];
        nearest = fltmin2(nearest, std::sqrt(dx * dx + dy * dy + dz * dz) - 10.0f);
    }
    float near_plane = fltmax2(2.0f, fltmin2(nearest, interp(A, 100, B, 1000, ele)));
    if (net.use_ip[1] && pln[0].has_collective) near_plane /= 10.0f;
    sky_view.near_plane = near_plane;

    // 13. Projection.
    const float fov = lens_fov(), half = 0.5f * fov * static_cast<float>(D2R);
    sky_view.sky_radius = fltmax2(1655.0f, 1.25f * std::sqrt(2.0f) * atm.vis_flight);
    sky_view.heading_shift_rad = std::atan(std::tan(half) * ren.off_lat_rat);
    sky_view.pitch_shift_rad = std::atan(std::tan(half) * ren.off_vrt_rat);
    sky_view.far_plane = 1.15f * sky_view.sky_radius * (1.0f + std::sin(half) * std::sin(sky_view.heading_shift_rad));
    const int v = ren.view_type;
    const bool hud_view = (v >= CMD_VIEW_FORWARD && v <= CMD_VIEW_BACK) || v == CMD_VIEW_CIRCLING_PANEL;
    const float y_top = wnd.yoff + 768.0f, y_mid = hud_view ? pln[0].HUD_cntry : wnd.yoff / 2.0f + 384.0f;
    const float unit = fov / 90.0f;
    sky_view.left = (ren.off_lat_rat - 1.0f) * unit;
    sky_view.right = (ren.off_lat_rat + 1.0f) * unit;
    sky_view.bottom = (2.0f * (0.0f - y_mid) / y_top + ren.off_vrt_rat) * unit;
    sky_view.top = (2.0f * (y_top - y_mid) / y_top + ren.off_vrt_rat) * unit;
    if (hud_view) {
        sky_view.hud_x1 = pln[0].HUD_cntrx - pln[0].HUD_delx, sky_view.hud_x2 = pln[0].HUD_cntrx + pln[0].HUD_delx;
        sky_view.hud_y1 = pln[0].HUD_cntry - pln[0].HUD_dely, sky_view.hud_y2 = pln[0].HUD_cntry + pln[0].HUD_dely;
    } else {
        sky_view.hud_x1 = 200.0f, sky_view.hud_x2 = 824.0f;
        sky_view.hud_y1 = wnd.yoff / 2.0f + 50.0f, sky_view.hud_y2 = wnd.yoff / 2.0f + 718.0f;
    }
    if (ren.elum_renders == 0)
        OGL_viewport(3, sky_view.left, sky_view.bottom, sky_view.right, sky_view.top, -wnd.xoff, 0.0f,
                     wnd.xoff + 1024.0f, wnd.yoff + 768.0f, near_plane, ren.fog_far, sky_view.far_plane, ren.zoom_act);
    else
        OGL_viewport(3, -unit, -unit, unit, unit, 0.0f, 0.0f, ren.elum_dx / wnd.xy_scale, ren.elum_dy / wnd.xy_scale,
                     near_plane, ren.fog_far, sky_view.far_plane, ren.zoom_act);
}

// ---- The view set-up -------------------------------------------------------------------------

void sky_setup_view(float sky_radius, float heading_shift_rad, float pitch_shift_rad, float vis_terr,
                    float eye_height_agl)
{
    // 1.
    if (prg.planet < 0 || prg.planet > 1) {
        report_alert(0, "Planet out of range!", "Must be Earth or Mars!", "", "", ALERT_FATAL);
        return;
    }
    // 2-3. Near-footprint depth; the field of view across the screen's diagonal.
    const float dn = vis_terr < 0.0f ? 0.0f : fltmax2(0.0f, fltmin2(vis_terr, eye_height_agl + 100.0f));
    const float W = 1024.0f + 2.0f * wnd.xoff, Hs = 768.0f + wnd.yoff;
    const float F = fltlim(std::sqrt(W * W + Hs * Hs) / W * ren.FOV, 0.0f, 160.0f) + 5.0f;
    // 4.
    const float b_the = static_cast<float>(ren.basic_the * D2R), b_psi = static_cast<float>(ren.basic_psi * D2R),
                b_phi = static_cast<float>(ren.basic_phi * D2R);
    ren.sin_basic_the = std::sin(b_the), ren.cos_basic_the = std::cos(b_the);
    ren.sin_basic_psi = std::sin(b_psi), ren.cos_basic_psi = std::cos(b_psi);
    ren.sin_basic_phi = std::sin(b_phi), ren.cos_basic_phi = std::cos(b_phi);
    // 5-6.
    final_angles(heading_shift_rad, pitch_shift_rad);
    ren.view_oct = intlim(1 + static_cast<int>(ren.final_psi / 45.0f), 1, 8);
    // 7-8.
    footprint(F, W, Hs, vis_terr, dn);
    terrain_window();
    // 9. The camera.
    camera_rotate(true);
    // 10-11.
    sky_band(sky_radius);
    glTranslatef(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
    // 12. The sun light, directional from overhead before the turns.
    glPushMatrix();
    glRotatef(ren.lgt_lat, 1, 0, 0);
    glRotatef(ren.lgt_azi, 0, 0, 1);
    glRotatef(ren.lgt_dec, 1, 0, 0);
    const float up[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ren.lgt_amb);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, ren.lgt_dif);
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    glPopMatrix();
    light_slant(ren.lgt_lat, ren.lgt_azi, ren.lgt_dec, &ren.tan_azi, &ren.tan_dec);
    // 13. Fog in the horizon colour.
    const float fog[4] = {ren.rgb_sky[0][0] * rgb_gload, ren.rgb_sky[0][1] * rgb_gload, ren.rgb_sky[0][2] * rgb_gload,
                          1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fog);
    glFogf(GL_FOG_START, ren.fog_near);
    glFogf(GL_FOG_END, ren.fog_far);
    if (dis_fog_avail) glFogi(FOG_DISTANCE_MODE, static_cast<GLint>(EYE_RADIAL));
}

// ---- The footprint test ----------------------------------------------------------------------

void view_box_setup(float margin)
{
    view_box_margin = margin;
    view_box_lox = fltlim(fltmin4(view_corner_x[0], view_corner_x[1], view_corner_x[2], view_corner_x[3]) - margin,
                          ren.lox, ren.hix);
    view_box_hix = fltlim(fltmax4(view_corner_x[0], view_corner_x[1], view_corner_x[2], view_corner_x[3]) + margin,
                          ren.lox, ren.hix);
    view_box_loz = fltlim(fltmin4(view_corner_z[0], view_corner_z[1], view_corner_z[2], view_corner_z[3]) - margin,
                          ren.loz, ren.hiz);
    view_box_hiz = fltlim(fltmax4(view_corner_z[0], view_corner_z[1], view_corner_z[2], view_corner_z[3]) + margin,
                          ren.loz, ren.hiz);
}

int in_view_footprint(float x, float z)
{
    if (x < view_box_lox || x > view_box_hix || z < view_box_loz || z > view_box_hiz) return 0;
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        if (!inside_cw_reg(view_corner_x[k], view_corner_z[k], view_corner_x[n], view_corner_z[n], x, z, view_box_margin))
            return 0;
    }
    return 1;
}
