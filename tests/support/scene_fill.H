// The fill of the scene, counted by the driver: the fragments a stretch of drawing shades, and
// the scene's pixels the panel leaves on the screen (a frame whose scene paints only its box in
// a key colour and calls no drawer). The scene's timed tool and the scene fill test count so.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

#include "PLAT.H"
#include "SCENE.H"

namespace scene_fill {

// The driver's count of fragments shaded (its fragment shader's runs; where it does not count
// those, the samples that passed the depth test). The entry points are the driver's own, so a
// tool that counts the frame's GL calls does not count these.
struct fragment_query {
    void (*gen)(GLsizei, GLuint *) = nullptr;
    void (*begin)(GLenum, GLuint) = nullptr;
    void (*end)(GLenum) = nullptr;
    void (*result)(GLuint, GLenum, GLuint64 *) = nullptr;
    GLuint id = 0;
    GLenum target = 0;
    const char *what = "";
    bool tried = false;
    void *(*lookup)(const char *) = PLAT_gl_proc_address;  // the drawing tests' context has its own

    static constexpr GLenum SHADER_INVOCATIONS = 0x82F4, SAMPLES_PASSED = 0x8914, RESULT = 0x8866;

    // Looked up in the current GL context, once: false when the driver counts nothing.
    bool ready()
    {
        if (tried) return id != 0;
        tried = true;
        gen = reinterpret_cast<void (*)(GLsizei, GLuint *)>(lookup("glGenQueries"));
        begin = reinterpret_cast<void (*)(GLenum, GLuint)>(lookup("glBeginQuery"));
        end = reinterpret_cast<void (*)(GLenum)>(lookup("glEndQuery"));
        result = reinterpret_cast<void (*)(GLuint, GLenum, GLuint64 *)>(lookup("glGetQueryObjectui64v"));
        if (!gen || !begin || !end || !result) return false;
        gen(1, &id);
        while (glGetError() != GL_NO_ERROR) {
        }
        begin(SHADER_INVOCATIONS, id);
        const bool counted = glGetError() == GL_NO_ERROR;
        if (counted) end(SHADER_INVOCATIONS);
        target = counted ? SHADER_INVOCATIONS : SAMPLES_PASSED;
        what = counted ? "fragments shaded" : "samples passed";
        return id != 0;
    }
    bool counts_shading() const { return target == SHADER_INVOCATIONS; }
    void start() { begin(target, id); }
    // Ends the count started last and gives it.
    double stop()
    {
        end(target);
        GLuint64 n = 0;
        result(id, RESULT, &n);
        return static_cast<double>(n);
    }
};

// The key frame's scene: the real calls but the view set up as ever, then its box (the scissor's
// while the panel cuts the scene) cleared to the key colour, and no drawer called.
inline scene_calls &key_plain()
{
    static scene_calls plain;
    return plain;
}
inline void key_view(float a, float b, float c, float d, float e)
{
    key_plain().sky_setup_view(a, b, c, d, e);
    GLfloat kept[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, kept);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(kept[0], kept[1], kept[2], kept[3]);
}
inline scene_calls key_calls(const scene_calls &plain)
{
    key_plain() = plain;
    scene_calls k = plain;
    k.sky_setup_view = key_view;
    k.draw_stars_sun_moon = [](const float *, float, float, float, float) {};
    k.draw_globe = k.draw_terrain = k.draw_water_roads = k.draw_airports = k.draw_weapon_craters = [] {};
    k.draw_taxilines = k.draw_thermal_puffs = k.landuse_draw_visible = k.draw_ships = k.draw_cars = [] {};
    k.draw_fires = k.sky_draw_lightning = k.draw_puffs = k.draw_exhaust_trails = k.draw_airport_fences = [] {};
    k.draw_ordnance = k.draw_own_aircraft = [] {};
    k.draw_cloud_layer = k.hold_cloud_picture = [](int) {};
    k.draw_other_planes = [](int, int) {};
    k.sky_draw_precipitation = [](const float *, int) {};
    k.sky_draw_windshield = [](int, const float *, int) {};
    return k;
}

// The key colour's pixels of the w x h frame drawn (not yet shown): the scene's pixels that
// nothing drawn after it covers.
inline double key_pixels(int w, int h)
{
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    double n = 0.0;
    for (std::size_t i = 0; i + 2 < px.size(); i += 3) n += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
    return n;
}

}  // namespace scene_fill
