// The overview windows' pictures: the whole region as a fogged 3-D model (window 16) and
// the planet as a globe with its airports, the track and the aircraft (window 17).
#include <GL/gl.h>

#include <cmath>

#include "HL_ACF_TEX.H"
#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "IO_PRF.H"

namespace {

// Radians per degree. Multiplying turns degrees into radians; dividing, as the glRotatef calls for
// the terrain do, goes back.
constexpr float DEG = 0.017453292519943f;

// The callers pass a fourth component of 0, which makes dir a direction instead of a place. GL
// transforms it by the modelview matrix current at the call, so moving a call to before or after
// the camera setup changes what the light is fixed to.
void light0(const float amb, const float dif, const float dir[4])
{
    const float a[4] = {amb, amb, amb, 1.0f}, d[4] = {dif, dif, dif, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, a);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, d);
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
}

void fog(const float rgb[3], float start, float end)
{
    const float c[4] = {rgb[0] * rgb_gload, rgb[1] * rgb_gload, rgb[2] * rgb_gload, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, c);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
}

// A slot with net_time at or below 0.01 counts as unused, and both track loops skip it.
bool ring_filled(const snap_struct &s) { return s.net_time > 0.01f; }


}  // namespace

void map_sky_rgb(float rgb[3])
{
    // The first colour of the planet's sky colour set: 0 on Earth, 8 on Mars.
    const float *c = ren.raw_sky_color[prg.planet == 1 ? 8 : 0][0];
    rgb[0] = c[0], rgb[1] = c[1], rgb[2] = c[2];
}

// Blends the view from the region's centre at k = 1 to the aircraft at k = 0. With a north-south
// extent of 100000, k = 1 gives a distance of 75000, and k = 0.5 looks at the midpoint from 37500.
// The clamp keeps the target between the two points even if k strays outside 0 to 1, but the
// distance is not clamped.
void terrain_3d_look_at(float k, float at[3], float *dist)
{
    const float c[3] = {(ren.lox + ren.hix) * 0.5f, regn_xyz[0][0][1] + 4000.0f, (ren.loz + ren.hiz) * 0.5f};
    const float q[3] = {flt[0].x, flt[0].y, flt[0].z};
    for (int a = 0; a < 3; ++a) {
        const float v = c[a] + (q[a] - c[a]) * (1.0f - k);
        at[a] = fltlim(v, fltmin2(c[a], q[a]), fltmax2(c[a], q[a]));
    }
    *dist = (ren.hiz - ren.loz) * 0.75f * k;
}

// Both angles are in radians here, while globe_picture takes degrees.
void terrain_3d_picture(float the, float psi, float k)
{
    const float X1 = 20.0f, Y1 = 20.0f, X2 = wnd.win_dx - 20.0f, Y2 = wnd.win_dy - 38.0f;
    float sky[3];
    map_sky_rgb(sky);
    const float g2 = rgb_gload * rgb_gload;
    map_first_unit_only();
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glColor4f(sky[0] * g2, sky[1] * g2, sky[2] * g2, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(X1, Y1);
    glVertex2f(X1, Y2);
    glVertex2f(X2, Y2);
    glVertex2f(X2, Y1);
    glEnd();
    // The negated comparisons also catch NaN bounds. The sky rectangle is already painted, so the
    // window still gets a background.
    if (!(ren.hix > ren.lox) || !(ren.hiz > ren.loz)) return;  // no region loaded yet

    float at[3], d;
    terrain_3d_look_at(k, at, &d);
    const float dz = ren.hiz - ren.loz, dx = ren.hix - ren.lox;
    // 1.75 times the region's diagonal: a square of 100000 a side gives about 247500. Fog is
    // complete at this same distance.
    const float far = 1.75f * std::sqrt(dz * dz + dx * dx);
    OGL_viewport(3, -1, -1, 1, 1, X1, Y1, X2, Y2, 1000.0f, far, far, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL applies these to a vertex from last to first: the target moves to the origin, the model
    // turns by psi, tilts by the, then is pushed back by d.
    glTranslatef(0.0f, 0.0f, -d);
    glRotatef(-the / DEG, -1.0f, 0.0f, 0.0f);
    glRotatef(psi / DEG, 0.0f, 1.0f, 0.0f);
    glTranslatef(-at[0], -at[1], -at[2]);

    fog(sky, 0.2f * far, far);
    const float dir[4] = {-0.55f, 0.55f, -0.55f, 0.0f};
    light0(0.5f, 0.5f, dir);

    // glClear obeys the depth mask, and the state set for the sky rectangle turned depth writes
    // off. Without this line the old depths would survive and could hide terrain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const int P = regn_planet();
    // The plot range is shared state in ren, so it is saved here and put back once the whole mesh
    // is drawn.
    const int keep[4] = {ren.i1_plot, ren.j1_plot, ren.i2_plot, ren.j2_plot};
    // Cells 0 .. last - 1: the drawer reaches one node past its last cell.
    ren.i1_plot = 0, ren.j1_plot = 0, ren.i2_plot = regn_imax[P] - 1, ren.j2_plot = regn_jmax[P] - 1;
    // The scene's own region mesh (water moving with the waves), every cell of it drawn.
    terrain_draw_mesh(region_terrain_mesh(), 3, 1, 0);
    ren.i1_plot = keep[0], ren.j1_plot = keep[1], ren.i2_plot = keep[2], ren.j2_plot = keep[3];
    map_first_unit_only();

    const snap_struct *ring = scn_services.replay_ring;
    const int n = scn_services.replay_ring_size;
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    glBegin(GL_LINES);
    // Segments join neighbouring slots only, so an unused slot leaves a gap and the last slot is
    // never joined to the first. Segments 0, 3, 6 and so on take colour 70.
    for (int r = 0; ring && r + 1 < n; ++r) {
        if (!ring_filled(ring[r]) || !ring_filled(ring[r + 1])) continue;
        const float *c = col_rgb[r % 3 == 0 ? 70 : 65];
        glColor4f(c[0] * rgb_gload, c[1] * rgb_gload, c[2] * rgb_gload, 1.0f);
        glVertex3fv(ring[r].pln_loc);
        glVertex3fv(ring[r + 1].pln_loc);
    }
    glEnd();

    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    OGL_string(48, 60, 76, lng.text[288], 9999.0f, 105);
}

// Maps degrees to a sphere of radius 1 with the north pole at +y. Latitude 0, longitude 0 gives
// (1, 0, 0), and longitude 90 on the equator gives (0, 0, -1).
void globe_point(float lat, float lon, float p[3])
{
    const float a = (lat + 90.0f) * DEG, b = (lon + 180.0f) * DEG;
    p[0] = -std::cos(b) * std::sin(a);
    p[1] = -std::cos(a);
    p[2] = std::sin(b) * std::sin(a);
}

// Depth testing is off in each pass, so drawing order alone decides what covers what: globe,
// airports, track, aircraft, then the cross.
void globe_picture(float psi, float the, float zoom, float mouse_lat, float mouse_lon)
{
    OGL_viewport(3, -1, -1, 1, 1, wnd.win_x, wnd.win_y, wnd.win_x + wnd.win_dx, wnd.win_y + wnd.win_dy - 20.0f, 1, 10,
                 10, 6);
    OGL_scissors(46, 58, wnd.win_dx - 94, wnd.win_dy - 131);
    float sky[3];
    map_sky_rgb(sky);
    // At zoom 1 the globe's centre is 10 away, so fog runs from its nearest point to its farthest.
    // The range does not follow zoom.
    fog(sky, 9.0f, 11.0f);
    const float dir[4] = {0.707f, 0.0f, 0.707f, 0.0f};
    light0(0.25f, 0.75f, dir);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -10.0f * zoom);
    glRotatef(the, 1.0f, 0.0f, 0.0f);
    glRotatef(psi, 0.0f, 1.0f, 0.0f);

    OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glColor4f(rgb_gload, rgb_gload, rgb_gload, 1.0f);
    if (const unsigned list = globe_list_unit_current()) glCallList(list);

    const map_gload_palette dim;  // the dots, the track, the marker and the cross
    OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(49, 0.25f);
    glBegin(GL_POINTS);
    for (const vec_apt_struct &a : vec_apt) {
        // The first runway's position stands for the airport, so one without runways cannot be
        // placed.
        if (a.rwy.empty()) continue;
        float p[3];
        globe_point(a.rwy[0].lat, a.rwy[0].lon, p);
        glVertex3fv(p);
    }
    glEnd();

    const snap_struct *ring = scn_services.replay_ring;
    const double R = local_frame_radius();
    glBegin(GL_POINTS);
    for (int r = 0; ring && r < scn_services.replay_ring_size; ++r) {
        if (!ring_filled(ring[r])) continue;
        OGL_setcolorINDEX(r % 2 ? 9 : 10, 0.5f);
        float lat, lon, el, p[3];
        latlonel_with_xyz(&lat, &lon, &el, ring[r].pln_loc[0], ring[r].pln_loc[1], ring[r].pln_loc[2]);
        globe_point(lat, lon, p);
        // Lifts the point off the unit sphere in proportion to height: an el of one hundredth of R
        // gives 1.01.
        const float s = static_cast<float>((el + R) / R);
        glVertex3f(p[0] * s, p[1] * s, p[2] * s);
    }
    glEnd();

    float p[3];
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glPushMatrix();
    globe_point(flt[0].lat, flt[0].lon, p);
    glTranslatef(p[0], p[1], p[2]);
    // Undoes the view's two turns in reverse order so the square faces the viewer; the heading
    // then turns it clockwise on screen.
    glRotatef(-psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-the, 1.0f, 0.0f, 0.0f);
    glRotatef(-flt[0].psi, 0.0f, 0.0f, 1.0f);
    OGL_bind(shadow_slot(0), 0);
    OGL_setcolorINDEX(87, 0.25f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-0.02f, -0.02f, 0.0f);
    glTexCoord2f(0, 1), glVertex3f(-0.02f, 0.02f, 0.0f);
    glTexCoord2f(1, 1), glVertex3f(0.02f, 0.02f, 0.0f);
    glTexCoord2f(1, 0), glVertex3f(0.02f, -0.02f, 0.0f);
    glEnd();
    glPopMatrix();

    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    glPushMatrix();
    globe_point(mouse_lat, mouse_lon, p);
    glTranslatef(p[0], p[1], p[2]);
    glRotatef(-psi, 0.0f, 1.0f, 0.0f);
    glRotatef(-the, 1.0f, 0.0f, 0.0f);
    OGL_setcolorINDEX(59, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(-0.02f, 0.0f, 0.0f), glVertex3f(0.02f, 0.0f, 0.0f);
    glVertex3f(0.0f, -0.02f, 0.0f), glVertex3f(0.0f, 0.02f, 0.0f);
    glEnd();
    glPopMatrix();

    OGL_scissors_end();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Rows run from y = 60 down to 20; the last two share their heights with the mouse latitude
    // and longitude below.
    for (int t = 0; t < 5; ++t) OGL_string(48, 20, 60.0f - 10.0f * t, lng.text[250 + t], 9999.0f, 105);
    OGL_number(48, 200, 30, mouse_lat, 2, 0, 1, 105);
    OGL_number(48, 200, 20, mouse_lon, 3, 0, 1, 105);
}
