// Timed tool (not a test): Vantrel started on an installation draws its default scene at
// 1024 x 768 (or --size) under the current display, the camera circling the aircraft, and this prints
// the drawing time of the frames after a warm-up (median, 95th percentile, worst), the
// time of the scene's stages with the fragments each shades (the fill cost, which the machine's
// load does not change) and the CPU time each takes on the main thread and on all threads
// (which the load moves little), per frame the GL calls made by our code and the heap allocations of
// the whole process (driver included), and what the airports drew.
//
//   build/tools/scene_timing [--weather [--cloud-scales]] [--puffs] [--roads] [--sample] [--record WxH] [--callers]
//                            [--size WxH] [frames] [installation] [picture.ppm]
//   build/tools/scene_timing --landuse [frames] [installation]
//   build/tools/scene_timing [--map] [--paused] [--callers] [frames] [installation]
//   build/tools/scene_timing --budget [--runs N] [--size WxH] [frames] [installation]
//   build/tools/scene_timing --case NAME [--size WxH] [--one-box] [--whole-puffs] [--calls-of STAGE] [--callers] [--fill] [frames]
//                            [installation] [picture.ppm]
//
// With --budget each case of the frame budget (the default start as shipped; puff clouds
// under an overcast in rain; land use at level 5; the basin's roads and cars; local midnight;
// a night final into KLAX over the basin; ten aircraft; the forward view with the panel; all of
// these but the roads and the nights together; the view circling the aircraft under puff clouds
// and an overcast at noon) runs in a process of its own (--case NAME) at 1280 x 1024 and at
// 1920 x 1080 (or only at the --size given; the display must offer it) for `frames` frames (300
// unless given), N times (3), glxgears timed in a window of the same size just before each run,
// and the medians are printed: a frame's busy time (from the message pump to the drawing
// finished, the wait for the display left out), the main thread's CPU time, the GL calls (and,
// from the stage pass, by stage), the terrain cells built, our code's allocations in the steady
// frames, the ratio to glxgears' frame time, the start (wall and CPU time from the run's start
// to its first flight frame), and the fragments the stages before the panel shade a visible
// pixel of the scene, each the median of the runs that measured. A run that measured nothing
// (its window not at the size asked for, or no frame drawn: --case ends with status 3) is tried
// again, up to three tries, and one that never measured is reported, never a figure. It ends
// with status 1 when a run never measured or our code allocated in a steady frame (a failed
// run's output is kept in the temp folder). --case runs one case at 1280 x 1024 (or --size).
//
// With --one-box a window wider than the layout draws its scene behind the panel under one box
// round the regions the panel leaves visible, not in them apart (the same picture, to compare).
// With --whole-puffs every puff of a cloud layer is drawn whole, none cut to what shows past the
// nearer ones (the picture within a step, to compare).
//
// Every run ends with a frame whose scene paints its box in a key colour and calls no drawer:
// the key's pixels left after the panel are the scene's visible pixels, against which the
// stages' fragments are counted.
//
// With --map the local map window is opened over the flight (as its menu item opens it) at its
// fourth frame, and its frames are measured in place of the 3-D scene's (its first frame apart,
// timed from the opening: wall, main-thread CPU and page faults); with --paused the simulation is paused
// and the camera held (a warm-up of 600 frames lets it ease into place), so the frames measured
// are those the paused loop rests between (an unattended run does not wait, so they come at the
// frame rate). Both can be given together.
//
// With --callers the measured frames' heap allocations are also listed by where they come
// from (object file and offset, for addr2line -f -C -e FILE OFFSET), the busiest first, and so
// are the array draws and glBegin pairs of the stage whose GL calls are listed by function: the
// rest (the panel and what lies over the scene) unless --calls-of names another ("airports").
//
// With --fill the listed stage's draws each count the fragments they shade, listed by the
// texture bound and by caller, with each draw's time from an idle driver to its glFinish (a
// query and two finishes a draw, so the stage pass's times are not the plain ones, and a draw's
// time holds the driver's half millisecond or so of waking its threads).
//
// With --sample the sample plug-in's readout is shown from the first frame (the built
// installation carries the plug-in manager and the sample; without it the sample stays hidden).
//
// With --landuse the aircraft is held 150 m over the place of the region with the most
// land-use items at autogen level 5 (tests/support/landuse_view.H; looked for again halfway
// through the warm-up), in the evening, and the frames (600 unless given) are timed at every
// autogen level 0 to 5 in turn, with the time of the land-use stage and of the cars' stage,
// the heap allocations and the instances, lights, trees, forest quads and cars drawn and the
// object display lists replayed a frame.
//
// With --record the second half of the measured frames records a movie of W x H at 20 frames
// a second into the temp folder: the frame figures of both halves, the main thread's cost of
// each recorded frame (the capture and the hand-over to the encoder) and the frames dropped
// because the encoder fell behind.
//
// With --puffs 3,000 smoke puffs are kept alive around the aircraft, and their drawing and
// their once-a-frame update are timed as stages of their own.
// With --weather the sky holds a full layer of puff clouds under an overcast, and a frame is
// timed from its start (the clouds' lighting step included); halfway the cloud amount moves,
// so the clouds are built again, and the worst frame of the hundred after it is printed too.
// The overcast is timed as a stage of its own, apart from the other cloud layers.
// With --cloud-scales as well, the frames take turns drawing the puffs and the overcast
// straight onto the screen and into pictures of a half, a quarter and a fifth of its size, and
// the figures of each are printed: the four are compared under the same load.
//
// With --roads the aircraft is held 1,500 ft over the Los Angeles basin above a highway
// (tests/support/basin_view.H) with the roads, railways, power lines and cars drawn, the
// camera circling it from above, and the road strips, wires and cars of a frame are printed.
//
// With a picture named, the first measured frame is also written there (binary PPM), the
// simulation's clock and frame period held fixed and the frame loop's clock stepped, so that
// two builds draw the same frame; with --case, the case's last frame before the key colour's, at
// the case's size, as the case draws it.
// Each stage is timed up to a glFinish after it, so stage times add up to more than a
// frame without them; the frame figures are taken without per-stage finishes.
// Ten frames after the stages' count the terrain's draws apart: the pixels it covers, its far
// blocks drawn as one quad, the corners its other cells use, and for the ground (unblended) and the overlays blended over it
// the draws, triangles, samples written and fragments shaded.
#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <filesystem>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MAP_PLOT.H"
#include "HL_MATH_FUN.H"
#include "HL_MOVIE.H"
#include "HL_PUFFS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "RENDERING.H"
#include "SCENE.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "WEATHER.H"
#include "basin_view.H"
#include "landuse_view.H"
#include "night_final.H"
#include "call_sites.H"
#include "scene_fill.H"
#include "scene_run.H"
#include "unattended_alerts.H"

// ---- Heap allocations of the whole process, the driver's too ---------------------------------
static std::atomic<long> heap_allocations{0};
// With --callers, where the measured frames' allocations come from.
static call_sites::table *allocation_sites;
static bool noting_sites;
// The last frames' allocations, always noted: our code must make none in a steady frame.
static call_sites::table *check_sites;
static bool checking;
static thread_local bool main_thread;  // the sites' table is the main thread's alone
__attribute__((noinline)) static void count_allocation()
{
    if (call_sites::in_tracking) return;
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    if (noting_sites && main_thread) call_sites::note(allocation_sites, 3);
    if (checking && main_thread) call_sites::note(check_sites, 3);
}
#include "heap_count.H"
#include "HL_CLOCK.H"
#include "HL_WINDOWS.H"
#include "FRAME_BUDGET.H"

// ---- GL calls of our code: the calls that cost most, counted on their way to the driver ------
namespace {
long gl_begin, gl_vertex, gl_attrib, gl_draw, gl_array_vertex, gl_bind, gl_query, gl_list, gl_state;
// Every call of the frame's GL functions below (the ones a frame makes by the thousand, and the
// state, matrix and array calls around them), as a call trace would count them.
long gl_calls;
// And each function's own count, to see which calls a frame is made of.
struct function_calls {
    const char *name;
    long n, at_start;
    long listed;  // the stage pass's calls in the stage listed by function (--calls-of)
};
// The stage whose calls are listed by function (index into stages[], the rest unless
// --calls-of names another), and whether the stage pass is drawing it now.
int listed_stage = -1;
bool counting_listed;
// With --callers, where the listed stage's array draws and glBegin pairs come from.
call_sites::table *listed_draw_sites = new call_sites::table;
// With --fill, the fragments each of the listed stage's draws shades, by the texture bound on
// the first unit and where the draw comes from (counted one draw at a time, so the stage pass's
// times are not the plain ones).
bool fill_listed;
struct fill_count {
    double fragments = 0.0, draws = 0.0, ms = 0.0;  // ms: from the driver's idle to the draw filled
};
std::map<std::pair<GLuint, call_sites::site>, fill_count> fill_of;
GLuint fill_query;
bool fill_open;
call_sites::site fill_site;
GLuint fill_texture;
std::chrono::steady_clock::time_point fill_start;
function_calls gl_functions[96];
int gl_function_count;
function_calls &count_of(const char *name)
{
    if (gl_function_count == 96) return gl_functions[95];
    gl_functions[gl_function_count].name = name;
    return gl_functions[gl_function_count++];
}
#define COUNT_CALL(name)                                                   \
    do {                                                                   \
        static function_calls &calls_of_this = count_of(name);             \
        ++calls_of_this.n, ++gl_calls;                                     \
        if (counting_listed) ++calls_of_this.listed;                       \
    } while (0)
template <class F>
F real(const char *name)
{
    return reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte *>(name)));
}
}  // namespace

// ---- The terrain's draws apart: the ground (drawn unblended) and the overlays blended over it ----
namespace {
// In a few frames after the timed ones each of the terrain stage's draws counts the samples it
// writes, so the fill of the ground and of its border and custom overlays show apart, against
// the pixels the terrain covers.
struct terrain_part {
    double draws = 0.0, triangles = 0.0, samples = 0.0, shaded = 0.0;
};
terrain_part terrain_parts[2];  // the ground, the overlays
double terrain_covered;         // pixels whose depth the terrain stage changed, a frame
double terrain_blocks;          // far blocks of 2 x 2 cells drawn as one quad
double terrain_corners;         // corners the cells' triangles use (shared along rows)
bool terrain_splitting;
int terrain_split_part = -1;
GLuint terrain_samples_id, terrain_shaded_id;
constexpr GLenum SAMPLES_PASSED = 0x8914, SHADER_INVOCATIONS = 0x82F4, QUERY_RESULT = 0x8866;
bool invocations_counted;  // the driver counts fragment-shader invocations (the stages found out)

void terrain_split_begin(GLsizei vertices)
{
    if (!terrain_splitting) return;
    static auto is_enabled = real<GLboolean (*)(GLenum)>("glIsEnabled");
    static auto gen = real<void (*)(GLsizei, GLuint *)>("glGenQueries");
    static auto begin = real<void (*)(GLenum, GLuint)>("glBeginQuery");
    if (!gen || !begin || !is_enabled) return;
    if (!terrain_samples_id) gen(1, &terrain_samples_id), gen(1, &terrain_shaded_id);
    terrain_split_part = is_enabled(GL_BLEND) ? 1 : 0;
    terrain_parts[terrain_split_part].draws += 1.0;
    terrain_parts[terrain_split_part].triangles += vertices / 3;
    begin(SAMPLES_PASSED, terrain_samples_id);
    if (invocations_counted) begin(SHADER_INVOCATIONS, terrain_shaded_id);
}

void terrain_split_end()
{
    if (terrain_split_part < 0) return;
    static auto end = real<void (*)(GLenum)>("glEndQuery");
    static auto result = real<void (*)(GLuint, GLenum, GLuint64 *)>("glGetQueryObjectui64v");
    end(SAMPLES_PASSED);
    GLuint64 n = 0;
    result(terrain_samples_id, QUERY_RESULT, &n);
    terrain_parts[terrain_split_part].samples += static_cast<double>(n);
    if (invocations_counted) {
        end(SHADER_INVOCATIONS);
        result(terrain_shaded_id, QUERY_RESULT, &n);
        terrain_parts[terrain_split_part].shaded += static_cast<double>(n);
    }
    terrain_split_part = -1;
}
}  // namespace

namespace {
void fill_begin();
void fill_end();
}  // namespace

extern "C" {
void glBegin(GLenum m)
{
    static auto f = real<void (*)(GLenum)>("glBegin");
    COUNT_CALL("glBegin");
    ++gl_begin;
    if (counting_listed && allocation_sites) call_sites::note(listed_draw_sites, 2);
    fill_begin();
    f(m);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    static auto f = real<void (*)(GLfloat, GLfloat, GLfloat)>("glVertex3f");
    COUNT_CALL("glVertex3f");
    ++gl_vertex;
    f(x, y, z);
}
void glVertex3fv(const GLfloat *v)
{
    static auto f = real<void (*)(const GLfloat *)>("glVertex3fv");
    COUNT_CALL("glVertex3fv");
    ++gl_vertex;
    f(v);
}
void glVertex2f(GLfloat x, GLfloat y)
{
    static auto f = real<void (*)(GLfloat, GLfloat)>("glVertex2f");
    COUNT_CALL("glVertex2f");
    ++gl_vertex;
    f(x, y);
}
void glNormal3fv(const GLfloat *v)
{
    static auto f = real<void (*)(const GLfloat *)>("glNormal3fv");
    COUNT_CALL("glNormal3fv");
    ++gl_attrib;
    f(v);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    static auto f = real<void (*)(GLfloat, GLfloat, GLfloat)>("glNormal3f");
    COUNT_CALL("glNormal3f");
    ++gl_attrib;
    f(x, y, z);
}
void glMultiTexCoord2f(GLenum u, GLfloat s, GLfloat t)
{
    static auto f = real<void (*)(GLenum, GLfloat, GLfloat)>("glMultiTexCoord2f");
    COUNT_CALL("glMultiTexCoord2f");
    ++gl_attrib;
    f(u, s, t);
}
void glTexCoord2f(GLfloat s, GLfloat t)
{
    static auto f = real<void (*)(GLfloat, GLfloat)>("glTexCoord2f");
    COUNT_CALL("glTexCoord2f");
    ++gl_attrib;
    f(s, t);
}
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    static auto f = real<void (*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glColor4f");
    COUNT_CALL("glColor4f");
    ++gl_attrib;
    f(r, g, b, a);
}
void glDrawArrays(GLenum m, GLint first, GLsizei n)
{
    static auto f = real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    COUNT_CALL("glDrawArrays");
    if (counting_listed && allocation_sites) call_sites::note(listed_draw_sites, 2);
    ++gl_draw;
    gl_array_vertex += n;
    terrain_split_begin(n);
    fill_begin();
    f(m, first, n);
    fill_end();
    terrain_split_end();
}
void glDrawElements(GLenum m, GLsizei n, GLenum t, const void *i)
{
    static auto f = real<void (*)(GLenum, GLsizei, GLenum, const void *)>("glDrawElements");
    COUNT_CALL("glDrawElements");
    ++gl_draw;
    gl_array_vertex += n;
    terrain_split_begin(n);
    fill_begin();
    f(m, n, t, i);
    fill_end();
    terrain_split_end();
}
void glBindTexture(GLenum t, GLuint id)
{
    static auto f = real<void (*)(GLenum, GLuint)>("glBindTexture");
    COUNT_CALL("glBindTexture");
    ++gl_bind;
    f(t, id);
}
GLboolean glIsEnabled(GLenum cap)
{
    static auto f = real<GLboolean (*)(GLenum)>("glIsEnabled");
    COUNT_CALL("glIsEnabled");
    ++gl_query;
    return f(cap);
}
void glGetIntegerv(GLenum p, GLint *v)
{
    static auto f = real<void (*)(GLenum, GLint *)>("glGetIntegerv");
    COUNT_CALL("glGetIntegerv");
    ++gl_query;
    f(p, v);
}
void glGetFloatv(GLenum p, GLfloat *v)
{
    static auto f = real<void (*)(GLenum, GLfloat *)>("glGetFloatv");
    COUNT_CALL("glGetFloatv");
    ++gl_query;
    f(p, v);
}
void glCallList(GLuint l)
{
    static auto f = real<void (*)(GLuint)>("glCallList");
    COUNT_CALL("glCallList");
    ++gl_list;
    f(l);
}
void glEnable(GLenum c)
{
    static auto f = real<void (*)(GLenum)>("glEnable");
    COUNT_CALL("glEnable");
    ++gl_state;
    f(c);
}
void glDisable(GLenum c)
{
    static auto f = real<void (*)(GLenum)>("glDisable");
    COUNT_CALL("glDisable");
    ++gl_state;
    f(c);
}
// The rest of the calls a frame makes, each counted and passed on.
#define COUNTED(ret, name, params, args)                                   \
    ret name params                                                        \
    {                                                                      \
        static auto real_f = real<ret(*) params>(#name);                   \
        COUNT_CALL(#name);                                                 \
        return real_f args;                                                \
    }
void glEnd()
{
    static auto f = real<void (*)()>("glEnd");
    COUNT_CALL("glEnd");
    f();
    fill_end();
}
COUNTED(void, glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z))
COUNTED(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
COUNTED(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
COUNTED(void, glPushMatrix, (), ())
COUNTED(void, glPopMatrix, (), ())
COUNTED(void, glMatrixMode, (GLenum m), (m))
COUNTED(void, glLoadIdentity, (), ())
COUNTED(void, glLoadMatrixf, (const GLfloat *m), (m))
COUNTED(void, glMultMatrixf, (const GLfloat *m), (m))
COUNTED(void, glOrtho, (GLdouble a, GLdouble b, GLdouble c, GLdouble d, GLdouble e, GLdouble g), (a, b, c, d, e, g))
COUNTED(void, glFrustum, (GLdouble a, GLdouble b, GLdouble c, GLdouble d, GLdouble e, GLdouble g), (a, b, c, d, e, g))
COUNTED(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))
COUNTED(void, glColor4fv, (const GLfloat *v), (v))
COUNTED(void, glColor4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))
COUNTED(void, glTexCoord2fv, (const GLfloat *v), (v))
COUNTED(void, glMultiTexCoord2fv, (GLenum u, const GLfloat *v), (u, v))
COUNTED(void, glVertex2fv, (const GLfloat *v), (v))
COUNTED(void, glEnableClientState, (GLenum a), (a))
COUNTED(void, glDisableClientState, (GLenum a), (a))
COUNTED(void, glVertexPointer, (GLint n, GLenum t, GLsizei s, const void *p), (n, t, s, p))
COUNTED(void, glNormalPointer, (GLenum t, GLsizei s, const void *p), (t, s, p))
COUNTED(void, glColorPointer, (GLint n, GLenum t, GLsizei s, const void *p), (n, t, s, p))
COUNTED(void, glTexCoordPointer, (GLint n, GLenum t, GLsizei s, const void *p), (n, t, s, p))
COUNTED(void, glInterleavedArrays, (GLenum f, GLsizei s, const void *p), (f, s, p))
COUNTED(void, glClientActiveTexture, (GLenum u), (u))
COUNTED(void, glActiveTexture, (GLenum u), (u))
COUNTED(void, glTexEnvi, (GLenum a, GLenum b, GLint c), (a, b, c))
COUNTED(void, glTexEnvf, (GLenum a, GLenum b, GLfloat c), (a, b, c))
COUNTED(void, glTexEnvfv, (GLenum a, GLenum b, const GLfloat *c), (a, b, c))
COUNTED(void, glTexParameteri, (GLenum a, GLenum b, GLint c), (a, b, c))
COUNTED(void, glTexParameterf, (GLenum a, GLenum b, GLfloat c), (a, b, c))
COUNTED(void, glLightfv, (GLenum a, GLenum b, const GLfloat *c), (a, b, c))
COUNTED(void, glLightf, (GLenum a, GLenum b, GLfloat c), (a, b, c))
COUNTED(void, glLightModelfv, (GLenum a, const GLfloat *b), (a, b))
COUNTED(void, glMaterialfv, (GLenum a, GLenum b, const GLfloat *c), (a, b, c))
COUNTED(void, glMaterialf, (GLenum a, GLenum b, GLfloat c), (a, b, c))
COUNTED(void, glColorMaterial, (GLenum a, GLenum b), (a, b))
COUNTED(void, glFogf, (GLenum a, GLfloat b), (a, b))
COUNTED(void, glFogi, (GLenum a, GLint b), (a, b))
COUNTED(void, glFogfv, (GLenum a, const GLfloat *b), (a, b))
COUNTED(void, glDepthMask, (GLboolean a), (a))
COUNTED(void, glDepthFunc, (GLenum a), (a))
COUNTED(void, glBlendFunc, (GLenum a, GLenum b), (a, b))
COUNTED(void, glAlphaFunc, (GLenum a, GLclampf b), (a, b))
COUNTED(void, glShadeModel, (GLenum a), (a))
COUNTED(void, glCullFace, (GLenum a), (a))
COUNTED(void, glFrontFace, (GLenum a), (a))
COUNTED(void, glPolygonOffset, (GLfloat a, GLfloat b), (a, b))
COUNTED(void, glPolygonMode, (GLenum a, GLenum b), (a, b))
COUNTED(void, glPointSize, (GLfloat a), (a))
COUNTED(void, glLineWidth, (GLfloat a), (a))
COUNTED(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
COUNTED(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
COUNTED(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
COUNTED(void, glClear, (GLbitfield m), (m))
COUNTED(void, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))
COUNTED(void, glPushAttrib, (GLbitfield m), (m))
COUNTED(void, glPopAttrib, (), ())
COUNTED(void, glHint, (GLenum a, GLenum b), (a, b))
COUNTED(void, glTexImage2D, (GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint g, GLenum h, GLenum i, const void *j),
        (a, b, c, d, e, g, h, i, j))
COUNTED(void, glCopyTexSubImage2D, (GLenum a, GLint b, GLint c, GLint d, GLint e, GLint g, GLsizei h, GLsizei i),
        (a, b, c, d, e, g, h, i))
COUNTED(GLboolean, glIsTexture, (GLuint a), (a))
COUNTED(void, glGetTexEnviv, (GLenum a, GLenum b, GLint *c), (a, b, c))
#undef COUNTED
}

namespace {

using clock_type = std::chrono::steady_clock;
double ms_since(clock_type::time_point t)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

// CPU time in ms: the main thread's, or the whole process's (the rasteriser's threads too).
// Unlike the wall clock it hardly moves with the machine's load.
double cpu_ms(clockid_t which)
{
    timespec t{};
    clock_gettime(which, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

long warm_up = 120, measured = 600;
int screen_w = 1024, screen_h = 768;  // the window's size (1280 x 1024 for the budget's cases)
int opened_w = 0, opened_h = 0;       // the size the program opened its window at (its first frame)
int size_w, size_h;                   // --size: the window's size asked for
// Steady frames after the measured ones whose allocations are told apart by who made them.
const long check_frames = 10;
const long stage_frames = 100;
// Frames after the stages' whose terrain draws are counted apart.
const long split_frames = 10;
// Last, frames whose fragments are counted whole: the rest's are the whole's less the stages'.
const long whole_frames = 10;
double whole_fragments;
bool whole_frame(long n)
{
    const long first = warm_up + measured + check_frames + stage_frames + split_frames;
    return n >= first && n < first + whole_frames;
}
// The very last frame draws the scene's box in one key colour and nothing else of the scene:
// the pixels of that colour left after the panel are the scene's visible pixels, against
// which the stages' fragments are counted.
long visible_frame() { return warm_up + measured + check_frames + stage_frames + split_frames + whole_frames; }
double visible_pixels = -1.0;
long total_frames() { return visible_frame() + 1; }
// The case's last frame drawn as the case draws it: the one before the key colour's.
long last_frame() { return visible_frame() - 1; }
// Of the check frames' allocations, per frame: made by our code, made inside a library.
double check_ours = -1.0, check_libraries = 0.0;
std::string picture;
bool weather;
long rebuild_at = -1;
double rebuild_worst;
int rebuild_frames_taken = -1;  // frames until the new clouds were swapped in
int puff_sprites;               // sprites of the puff layer in the last measured frame
int puffs_unseen;               // and of it, those left out as outside the view
int puffs_hidden, puff_quads;    // of those drawn, the ones left out behind nearer puffs; the quads the rest took
int carpet_sprites, carpet_unseen;  // the same for the overcast carpet
double cloud_pictures, laid_back_pixels;  // the clouds' pictures laid back, summed over the measured frames
// --cloud-scales: the puff layer's picture scale of each frame in turn, and their frames.
bool cloud_scales;
constexpr int SCALES = 4;
const int scale_turns[SCALES] = {1, 2, 4, 5};
std::vector<double> scale_ms[SCALES];
std::vector<double> frame_ms;
clock_type::time_point frame_start, draw_start;
// --weather: what each measured frame did, so the worst ones can be told apart: the time up to
// its drawing (messages and the clouds' step) and of its drawing (the flight's step and the
// scene), and the lighting step, rebuilds and allocations it met.
struct frame_note {
    long n;
    double ms, update_ms, draw_ms;
    int relight_frame, relit, rebuilt, building, sprites;
    long carpet_builds, terrain_cells, allocations;
};
std::vector<frame_note> frame_notes;
long carpet_builds_before;
std::uint64_t terrain_cells_before;
long allocations_before;
// --record: the movie's size, the frames with the recording on, the main thread's cost of
// each recorded frame, and the counts at the end.
int record_w, record_h;
std::vector<double> recorded_frame_ms, capture_ms;
movie_counts record_counts{};
std::string movie_file;
constexpr int COUNTERS = 11;
long counts_at_start[COUNTERS];
double counts_sum[COUNTERS];

long *counters[COUNTERS] = {&gl_begin, &gl_vertex, &gl_attrib, &gl_draw,  &gl_array_vertex, &gl_bind,
                            &gl_query, &gl_list,   &gl_state,  &gl_calls, nullptr};
const char *counter_names[COUNTERS] = {"glBegin/glEnd pairs", "immediate vertices", "immediate attributes",
                                       "array draws",         "array vertices",     "texture binds",
                                       "state queries",       "display lists",      "enable/disable",
                                       "GL calls",            "heap allocations"};
constexpr int GL_CALLS = 9;
long counter(int k) { return counters[k] ? *counters[k] : heap_allocations.load(); }
// Terrain cells whose arrays were built: the whole view once, then only after a change.
std::uint64_t cells_at_warm_up, cells_at_end, renewed_at_warm_up, renewed_at_end;
// What the airports drew in the last measured frame.
airport_draw_counts airports_drawn{};

// --roads: the place over the basin, and the road strips, wires and cars summed over the
// measured frames.
bool roads, roads_started;
double road_strips_sum, road_wires_sum, cars_sum;

void roads_frame_start()
{
    if (roads_started) basin_view::hold();
}

// The flight moves to the place at the first frame drawn, when the program is set up.
void roads_before(long n)
{
    if (!roads) return;
    if (n == 0) {
        roads_started = basin_view::start();
        if (!roads_started) std::fprintf(stderr, "scene_timing: no KLAX in the installation\n");
        basin_view::hold();
        APPLICATION_handlemenu(CMD_VIEW_CIRCLING);  // the new flight starts in the cockpit: circle again
    }
    ren.circ_the_rad = 0.45f;  // from above, the ground around the aircraft in view
}

void roads_after(long n)
{
    if (!roads || n < warm_up || n >= warm_up + measured) return;
    road_strips_sum += road_strips;
    road_wires_sum += road_wires;
    cars_sum += cars_in_use;
}

// Stage timing: each stage of the pass wrapped, with a finish after it.
struct stage {
    const char *name;
    double ms = 0.0;
    double pairs = 0.0, vertices = 0.0, allocations = 0.0;  // glBegin/glEnd pairs, immediate vertices, heap
    double calls = 0.0;  // GL calls
    double array_vertices = 0.0;  // vertices handed to the driver from arrays
    double fragments = 0.0;  // pixels shaded: the fill cost, whatever the machine's load
    double main_cpu = 0.0, all_cpu = 0.0;  // CPU ms of the main thread, of all threads
};

// The fragments a stage shades, counted by the driver.
scene_fill::fragment_query fragments;

void fill_begin()
{
    if (!fill_listed || !counting_listed || fill_open || !fragments.id) return;
    if (!fill_query) fragments.gen(1, &fill_query);
    // The driver's own entry points: the tool's asking is not the frame's calls.
    static auto get_integer = real<void (*)(GLenum, GLint *)>("glGetIntegerv");
    static auto is_enabled = real<GLboolean (*)(GLenum)>("glIsEnabled");
    GLint bound = 0;
    get_integer(GL_TEXTURE_BINDING_2D, &bound);
    fill_texture = is_enabled(GL_TEXTURE_2D) ? GLuint(bound) : 0;
    fill_site = call_sites::caller(3);
    glFinish();
    fill_start = std::chrono::steady_clock::now();
    fragments.begin(fragments.target, fill_query);
    fill_open = true;
}

void fill_end()
{
    if (!fill_open) return;
    fill_open = false;
    fragments.end(fragments.target);
    GLuint64 n = 0;
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fill_start).count();
    fragments.result(fill_query, 0x8866, &n);
    fill_count &e = fill_of[{fill_texture, fill_site}];
    e.fragments += double(n), e.draws += 1.0, e.ms += ms;
}

void fragments_setup()
{
    fragments.ready();
    invocations_counted = fragments.counts_shading();
}
stage stages[] = {{"sky step"}, {"view set-up"}, {"terrain"},  {"airports"}, {"aircraft"},      {"cloud layers"},
                  {"puffs"},    {"puff update"}, {"roads"},    {"land use"}, {"cars"},          {"overcast"},
                  {"lay-back"}, {"rain/snow"},  {"own craft"}, {"rest"}};
constexpr int REST = 15;
bool puffs;
bool sample_shown;
// --map, --paused, and of the steady frames checked, those a paused loop would have rested after.
bool map_mode, paused_mode;
// --map: the window opens at this frame, after the flight has drawn its own first frames (the
// start's loading is not the map's), and its first frame is timed from the opening, wall and CPU.
constexpr long map_open_frame = 3;
clock_type::time_point map_opened;
double map_opened_cpu;
long map_opened_faults;  // the main thread's page faults at the opening: fresh memory is what a first frame pays for

long thread_page_faults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}
long check_resting;
unsigned long puts_at_warm_up, puts_at_end;  // paused frames shown again from the kept picture
scene_calls timed, plain;
bool stage_pass;
long stage_calls_at;  // the GL calls at the start of a stage-pass frame
long stage_arrays_at;  // and the array vertices
std::string renderer;

template <int K, class... A>
void timed_call(void (*f)(A...), A... a)
{
    glFinish();
    const long pairs = counter(0), vertices = counter(1), allocations = counter(COUNTERS - 1), calls = counter(GL_CALLS);
    const long arrays = gl_array_vertex;
    if (!fragments.tried) fragments_setup();
    // A stage timed inside another leaves the count to the outer one: queries do not nest.
    static int depth;
    const bool count = fragments.id && depth == 0;
    const bool listed_was = counting_listed;
    counting_listed = K == listed_stage;
    ++depth;
    const double main0 = cpu_ms(CLOCK_THREAD_CPUTIME_ID), all0 = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    const clock_type::time_point t = clock_type::now();
    if (count) fragments.begin(fragments.target, fragments.id);
    f(a...);
    if (count) fragments.end(fragments.target);
    --depth;
    counting_listed = listed_was;
    glFinish();
    stages[K].ms += ms_since(t);
    stages[K].main_cpu += cpu_ms(CLOCK_THREAD_CPUTIME_ID) - main0;
    stages[K].all_cpu += cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - all0;
    if (count) {
        GLuint64 n = 0;
        fragments.result(fragments.id, 0x8866, &n);  // the query's result
        stages[K].fragments += static_cast<double>(n);
    }
    stages[K].pairs += static_cast<double>(counter(0) - pairs);
    stages[K].vertices += static_cast<double>(counter(1) - vertices);
    stages[K].allocations += static_cast<double>(counter(COUNTERS - 1) - allocations);
    stages[K].calls += static_cast<double>(counter(GL_CALLS) - calls);
    stages[K].array_vertices += static_cast<double>(gl_array_vertex - arrays);
}

// The terrain drawn with each draw's samples counted, and the pixels whose depth it changed.
void terrain_split_t()
{
    static std::vector<float> before(std::size_t(screen_w) * screen_h), after(std::size_t(screen_w) * screen_h);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen_w, screen_h, GL_DEPTH_COMPONENT, GL_FLOAT, before.data());
    terrain_splitting = true;
    plain.draw_terrain();
    terrain_splitting = false;
    terrain_blocks += terrain_coarse_blocks();
    terrain_corners += terrain_cell_corners();
    glReadPixels(0, 0, screen_w, screen_h, GL_DEPTH_COMPONENT, GL_FLOAT, after.data());
    for (std::size_t k = 0; k < before.size(); ++k)
        if (before[k] != after[k]) terrain_covered += 1.0;
}

void sky_t() { timed_call<0>(plain.sky_update_colors); }
void view_t(float a, float b, float c, float d, float e) { timed_call<1>(plain.sky_setup_view, a, b, c, d, e); }
void terrain_t() { timed_call<2>(plain.draw_terrain); }
void airports_t() { timed_call<3>(plain.draw_airports); }
void planes_t(int a, int b) { timed_call<4>(plain.draw_other_planes, a, b); }
// The overcast carpet apart from the other layers, so each shows its own cost.
void clouds_t(int layer)
{
    if (layer >= 0 && layer < 2 && atm.cld_type[layer] == 4) timed_call<11>(plain.draw_cloud_layer, layer);
    else timed_call<5>(plain.draw_cloud_layer, layer);
}
// The clouds' picture laid back over the scene once both layers are in it.
void hold_t(int on)
{
    if (on) plain.hold_cloud_picture(on);
    else timed_call<12>(plain.hold_cloud_picture, on);
}
void puffs_t() { timed_call<6>(plain.draw_puffs); }
void roads_t() { timed_call<8>(plain.draw_water_roads); }
void landuse_t() { timed_call<9>(plain.landuse_draw_visible); }
void cars_t() { timed_call<10>(plain.draw_cars); }
void precipitation_t(const float values[13], int build) { timed_call<13>(plain.sky_draw_precipitation, values, build); }
void own_aircraft_t() { timed_call<14>(plain.draw_own_aircraft); }


// 3,000 live puffs of a metre around the aircraft, as trails of engine and tyre smoke leave
// them, topped up as they die.
void keep_puffs()
{
    int live = 0;
    for (const vec_puf_struct &p : vec_puf) live += p.in_play;
    for (; live < 3000; ++live) {
        const float a = 0.0021f * static_cast<float>(live), r = 50.0f + 0.2f * static_cast<float>(live % 1000);
        add_puff(flt[0].x + r * std::cos(a), flt[0].y + 5.0f, flt[0].z + r * std::sin(a), 1, 2, 1, flt[0].y - 5.0f, 0.5f,
                 0.0f, 30.0f, live % 3 ? 0 : 33, 0.8f, 0);
    }
}


// ---- --landuse: the densest land-use place, each autogen level in turn ----------------------
// Odd frames time the land-use stage up to a finish; even frames time the whole frame
// without one, so the stage's finishes do not slow the frames reported.
bool landuse_mode;
long landuse_frames = 600;
landuse_view::place landuse_place;
int landuse_at = -1;  // the level being timed
std::vector<double> landuse_ms[6], landuse_stage_ms[6], landuse_cars_ms[6];
double landuse_items[6][6], landuse_allocations[6];
long landuse_allocations_at;
double landuse_stage_last, landuse_cars_last;

// A stage's time up to a finish after it.
double finished_ms(void (*f)())
{
    glFinish();
    const clock_type::time_point t = clock_type::now();
    f();
    glFinish();
    return ms_since(t);
}
void landuse_stage_t() { landuse_stage_last += finished_ms(plain.landuse_draw_visible); }
// The cars the land use parks and drives are drawn by the cars' own stage.
void landuse_cars_t() { landuse_cars_last += finished_ms(plain.draw_cars); }

void landuse_frame_start(long)
{
    if (landuse_mode && landuse_place.i >= 0) landuse_view::hold(landuse_place, 150.0f);
}

void landuse_before(long n)
{
    // Looked for from the first frame with the descriptions read, and again halfway through
    // the warm-up (a part of the region may be missing at first), the denser kept; the
    // region shifts round the place after.
    if (landuse_place.i < 0 || n == warm_up / 2) {
        const landuse_view::place p = landuse_view::densest(set.autogen_distance);
        if (p.i >= 0 && p.items > landuse_place.items) {
            landuse_place = p;
            std::printf("densest land-use place: cell %d, %d at %.4f, %.4f (%.0f items expected within %d cells at "
                        "level 5)\n",
                        p.i, p.j, p.lat, p.lon, p.items, std::max(1, set.autogen_distance));
        }
        if (landuse_place.i < 0) return;
    }
    landuse_at = n < warm_up ? 5 : static_cast<int>(std::min(5L, (n - warm_up) / landuse_frames));
    set.autogen_level = landuse_at;
    set.warn_framerate_low = 0;
    msc.use_sys_time = 0;
    msc.zulu_time = (20.5f - static_cast<float>(flt[0].lon) / 15.0f) * 3600.0f;
    while (msc.zulu_time < 0.0f) msc.zulu_time += 86400.0f;
    landuse_view::hold(landuse_place, 150.0f);
    landuse_stage_last = landuse_cars_last = 0.0;
    landuse_allocations_at = heap_allocations.load();
}

void landuse_after(long n, double ms)
{
    if (landuse_place.i < 0 || n < warm_up || n >= warm_up + 6 * landuse_frames) return;
    if (n % 2) {
        landuse_stage_ms[landuse_at].push_back(landuse_stage_last);
        landuse_cars_ms[landuse_at].push_back(landuse_cars_last);
    } else {
        landuse_ms[landuse_at].push_back(ms);
    }
    landuse_allocations[landuse_at] += static_cast<double>(heap_allocations.load() - landuse_allocations_at);
    const double items[6] = {double(landuse_counts.instances), double(landuse_counts.lights + obj_counts.lights),
                             double(landuse_counts.trees), double(landuse_counts.forest_quads),
                             double(landuse_counts.cars), double(obj_counts.lists)};
    obj_counts = obj_draw_counts{0, 0, 0};
    for (int k = 0; k < 6; ++k) landuse_items[landuse_at][k] += items[k];
}

int landuse_report()
{
    if (landuse_place.i < 0) {
        std::fprintf(stderr, "scene_timing: no land-use items anywhere in the region\n");
        return 1;
    }
    std::printf("land-use scenery at 1024 x 768, %s, %ld frames a level (frames and stage on alternate frames):\n",
                renderer.c_str(), landuse_frames);
    std::printf("  level  frame: median ms  95th ms  worst ms   stage: median ms  95th ms   cars: median ms"
                "   allocations  instances  lights   trees  forest quads   cars  lists\n");
    auto at = [](const std::vector<double> &s, double q) {
        return s.empty() ? 0.0 : s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))];
    };
    for (int l = 0; l < 6; ++l) {
        std::vector<double> s = landuse_ms[l], g = landuse_stage_ms[l], c = landuse_cars_ms[l];
        if (s.empty()) continue;
        std::sort(s.begin(), s.end());
        std::sort(g.begin(), g.end());
        std::sort(c.begin(), c.end());
        const double k = static_cast<double>(s.size() + g.size());
        std::printf("  %5d %17.2f %8.2f %9.2f %18.2f %8.2f %17.2f %13.1f %10.0f %7.0f %7.0f %13.0f %6.0f %6.0f\n", l,
                    at(s, 0.5), at(s, 0.95), s.back(), at(g, 0.5), at(g, 0.95), at(c, 0.5), landuse_allocations[l] / k, landuse_items[l][0] / k,
                    landuse_items[l][1] / k, landuse_items[l][2] / k, landuse_items[l][3] / k, landuse_items[l][4] / k,
                    landuse_items[l][5] / k);
    }
    return 0;
}

// ---- --case and --budget: the frame budget ----------------------------------------------------
// A case flies the default start (the shipped time of day, weather, aircraft and view) with one
// scene option on, at 1280 x 1024, and its frames are timed whole, from the message pump to
// the drawing finished (the wait for the display's refresh left out).
enum {
    CASE_DEFAULT,
    CASE_CLOUDS,
    CASE_LANDUSE,
    CASE_ROADS,
    CASE_NIGHT,
    CASE_NIGHT_FINAL,
    CASE_AIRCRAFT,
    CASE_PANEL,
    CASE_ALL,
    CASE_WEATHER,
    CASES
};
struct budget_case {
    const char *name, *what;
};
const budget_case cases[CASES] = {
    {"default", "the default start as shipped"},
    {"clouds", "puff clouds under an overcast, in rain"},
    {"landuse5", "land use at level 5"},
    {"roads", "over the basin's roads and cars"},
    {"night", "at local midnight"},
    {"night_final", "a 10 nm final into KLAX over the basin at 22:00, looking ahead without the panel"},
    {"aircraft10", "ten aircraft, where the start puts the other nine"},
    {"panel", "the forward view with the panel"},
    {"all", "the panel, clouds and rain, land use 5, ten aircraft"},
    {"weather", "circling the aircraft under puff clouds and an overcast at noon"},
};
// The window sizes the budget runs every case at: the layout's own shape and a wide screen's.
struct window_size {
    int w, h;
};
const window_size budget_sizes[] = {{1280, 1024}, {1920, 1080}};
int case_on = -1;
int budget_runs;  // --budget: the runs of each case
bool case_has(int c)
{
    return case_on == c ||
           (case_on == CASE_ALL && (c == CASE_CLOUDS || c == CASE_LANDUSE || c == CASE_AIRCRAFT || c == CASE_PANEL));
}
double frame_cpu_start;
bool final_started;  // night_final: the final started, the aircraft held on it
clock_type::time_point run_start;  // the tool's start: the case's start is timed up to its first frame
double start_ms = -1.0, start_cpu_ms;
std::vector<double> frame_cpu;  // the main thread's CPU ms of each measured frame

void case_step(const char *step)
{
    // The other aircraft are loaded with the first: their slots are asked for before it.
    if (case_has(CASE_AIRCRAFT) && std::strcmp(step, "Will load textures.") == 0) set.draw_aircrafts = PLANE_SLOTS;
}

void case_before(long n)
{
    if (n == 0) {
        start_ms = ms_since(run_start);
        start_cpu_ms = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
        std::printf("case %s: %s; the start's view %d\n", cases[case_on].name, cases[case_on].what, ren.view_type);
        if (case_has(CASE_PANEL)) APPLICATION_handlemenu(CMD_VIEW_FORWARD);
        if (case_has(CASE_LANDUSE)) set.autogen_level = 5;
    }
    set.warn_framerate_low = 0;
    if (case_has(CASE_NIGHT)) {
        msc.use_sys_time = 0;
        msc.zulu_time = scene_run::zulu_for(0.0f, flt[0].lon);
    }
    if (case_has(CASE_NIGHT_FINAL)) {
        if (n == 0) APPLICATION_handlemenu(CMD_VIEW_AHEAD);
        night_final::night();
        if (final_started) night_final::hold();
    }
    if (case_has(CASE_CLOUDS)) {
        atm.use_realwxr = 0;
        const float ground = flt[0].y - flt[0].y_agl;
        atm.cld_type[0] = 3, atm.base_h_MSL[0] = ground + 900.0f, atm.tops_h_MSL[0] = ground + 2500.0f;
        atm.cld_type[1] = 4, atm.base_h_MSL[1] = ground + 4000.0f, atm.tops_h_MSL[1] = ground + 5000.0f;
        atm.rain_set = 0.5f;
        if (n == 0) ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
    }
}

void before(long n)
{
    if (case_on >= 0) case_before(n);
    if (landuse_mode) landuse_before(n);
    const bool landuse_stage_timed = landuse_mode && n % 2;
    if (map_mode && n == map_open_frame) {
        map_opened = clock_type::now();
        map_opened_cpu = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        map_opened_faults = thread_page_faults();
        APPLICATION_handlemenu(CMD_LOCAL_MAP);  // the local map window, as its menu item opens it
    }
    if (n == 0) {
        const GLubyte *r = glGetString(GL_RENDERER);
        renderer = r ? reinterpret_cast<const char *>(r) : "?";
        if (case_on < 0 || weather) APPLICATION_handlemenu(CMD_VIEW_CIRCLING);  // circle around the aircraft
        if (paused_mode) prg.paused = 1;             // as the pause key sets it
        ren.circ_dist = 120.0f;
        ren.circ_the_rad = 0.15f;
        msc.use_sys_time = 0;
        msc.zulu_time = 20.0f * 3600.0f;
        plain = scene_call;
        timed = plain;
        timed.sky_update_colors = sky_t;
        timed.sky_setup_view = view_t;
        timed.draw_terrain = terrain_t;
        timed.draw_airports = airports_t;
        timed.draw_other_planes = planes_t;
        timed.draw_cloud_layer = clouds_t;
        timed.hold_cloud_picture = hold_t;
        timed.draw_puffs = puffs_t;
        timed.draw_water_roads = roads_t;
        timed.landuse_draw_visible = landuse_t;
        timed.draw_cars = cars_t;
        timed.sky_draw_precipitation = precipitation_t;
        timed.draw_own_aircraft = own_aircraft_t;
    }
    if (puffs) {
        set.warn_framerate_low = 0;  // no notice over a slow frame in its way
        keep_puffs();
        // The update runs again here, timed, on a copy it is put back from: the frame's own run
        // is the one that counts.
        if (n >= warm_up + measured) {
            const std::vector<vec_puf_struct> kept = vec_puf;
            const clock_type::time_point t = clock_type::now();
            smoke_frame_update();
            stages[7].ms += ms_since(t);
            vec_puf = kept;
        }
    }
    if (sample_shown && n == 0) {
        // The sample's one item, chosen as the menus choose it.
        for (int m = PLUGIN_MENU_FIRST; m <= PLUGIN_MENU_LAST; ++m)
            if (std::strcmp(mnu.menu_name[m], "Sample") == 0) plugin_menu_hook(mnu.item_code[m][0]);
    }
    // Paused, the camera stays put: a moving view keeps the paused loop drawing every frame.
    if (case_on < 0 || roads || weather) ren.circ_psi_rad = paused_mode ? 0.0f : 6.2831853f * static_cast<float>(n) / static_cast<float>(measured);
    roads_before(n);
    // A clear noon sky in every run that sets no weather of its own: the installation's kept
    // weather would otherwise decide the clouds, the visibility and the airport's lights.
    if (!weather && !landuse_mode && case_on < 0) scene_run::clear_sky_at(12.0f, flt[0].lon);
    if (weather) {
        // A full layer of puff clouds under an overcast, at noon.
        atm.use_realwxr = 0;
        msc.zulu_time = 12.0f * 3600.0f - static_cast<float>(flt[0].lon) / 15.0f * 3600.0f;
        const float ground = flt[0].y - flt[0].y_agl;
        atm.cld_type[0] = 3, atm.base_h_MSL[0] = ground + 900.0f, atm.tops_h_MSL[0] = ground + 2500.0f;
        atm.cld_type[1] = 4, atm.base_h_MSL[1] = ground + 4000.0f, atm.tops_h_MSL[1] = ground + 5000.0f;
        atm.vis_rep = 40000.0f;
        atm.rain_set = atm.tstm_set = 0.0f;  // dry, so the frame's weather limits keep both layers
        // The full visibility in every frame, and no notice over a slow frame in its way.
        atm.vis_frmult = 1.0f;
        set.warn_framerate_low = 0;
        if (n == 0) ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f, ren.sel_plot_shadow = 1;
    }
    if (!picture.empty()) {
        // The circling view's picture at 20:00 UTC; the cases and the weather keep their own hour.
        if (case_on < 0 && !weather) msc.zulu_time = 20.0f * 3600.0f;
        clk.prd = 1.0f / 60.0f;
    }
    // Frames after the measured and checked ones run again with each stage timed.
    checking = n >= warm_up + measured && n < warm_up + measured + check_frames;
    stage_pass = n >= warm_up + measured + check_frames && n < warm_up + measured + check_frames + stage_frames;
    scene_call = stage_pass ? timed : plain;
    if (n >= warm_up + measured + check_frames + stage_frames && n < visible_frame() && !whole_frame(n))
        scene_call.draw_terrain = terrain_split_t;
    if (n == visible_frame()) scene_call = scene_fill::key_calls(plain);
    if (landuse_stage_timed) {
        scene_call.landuse_draw_visible = landuse_stage_t;
        scene_call.draw_cars = landuse_cars_t;
    }
    if (n == warm_up) {
        noting_sites = allocation_sites != nullptr;
        for (int k = 0; k < COUNTERS; ++k) counts_at_start[k] = counter(k);
        for (int k = 0; k < gl_function_count; ++k) gl_functions[k].at_start = gl_functions[k].n;
        cells_at_warm_up = terrain_cells_built();
        renewed_at_warm_up = terrain_arrays_renewed();
        puts_at_warm_up = paused_picture_puts();
    }
    if (stage_pass) stage_calls_at = counter(GL_CALLS), stage_arrays_at = gl_array_vertex;
    counting_listed = stage_pass && listed_stage == REST;
    if (!weather && case_on < 0) frame_start = clock_type::now();
    if (weather) {
        carpet_builds_before = carpet_builds();
        terrain_cells_before = terrain_cells_built();
        draw_start = clock_type::now();
    }
}

// With the weather a frame is timed from its start, so the clouds' step counts.
void frame_begins(long n)
{
    if (whole_frame(n) && fragments.id) fragments.begin(fragments.target, fragments.id);
    roads_frame_start();
    landuse_frame_start(n);
    if (case_on >= 0) {
        // The final starts as its menu item starts it, before the first frame's messages.
        if (case_has(CASE_NIGHT_FINAL) && n == 0) {
            final_started = night_final::start();
            if (!final_started) std::fprintf(stderr, "scene_timing: no KLAX in the installation\n");
        }
        if (final_started) night_final::hold();
        frame_start = clock_type::now();
        frame_cpu_start = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
        return;
    }
    if (!weather) return;
    if (n == warm_up) frame_notes.reserve(static_cast<std::size_t>(measured));
    allocations_before = heap_allocations.load();
    if (n == warm_up + measured / 2) {
        ren.sel_cld_num_rat = 0.98f;  // a rebuild
        rebuild_at = n;
    }
    if (cloud_scales) clouds_picture_scale = scale_turns[n % SCALES];
    frame_start = clock_type::now();
}

// The back buffer as a binary PPM of w x h.
void write_picture(const std::string &path, int w, int h)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "scene_timing: cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int y = h - 1; y >= 0; --y) std::fwrite(&px[static_cast<size_t>(y) * w * 3], 1, static_cast<size_t>(w) * 3, f);
    std::fclose(f);
}

void after(long n)
{
    if (n == 0) opened_w = dsp.x_res_now, opened_h = dsp.y_res_now;
    if (whole_frame(n) && fragments.id) {
        fragments.end(fragments.target);
        GLuint64 shaded = 0;
        fragments.result(fragments.id, 0x8866, &shaded);
        whole_fragments += static_cast<double>(shaded);
    }
    glFinish();
    const double ms = ms_since(frame_start);
    if (n == visible_frame()) visible_pixels = scene_fill::key_pixels(screen_w, screen_h);
    if (map_mode && n == 0) std::printf("the flight's first frame, before the map opens: %.1f ms to its drawing finished\n", ms);
    if (map_mode && n == map_open_frame)
        std::printf("the map window's first frame: %.1f ms (%.1f ms of the main thread's CPU, %ld page faults) from its "
                    "opening to its drawing finished\n",
                    ms_since(map_opened), cpu_ms(CLOCK_THREAD_CPUTIME_ID) - map_opened_cpu,
                    thread_page_faults() - map_opened_faults);
    if (case_on >= 0 && n >= warm_up && n < warm_up + measured)
        frame_cpu.push_back(cpu_ms(CLOCK_THREAD_CPUTIME_ID) - frame_cpu_start);
    counting_listed = false;
    if (stage_pass) {
        stages[REST].calls += static_cast<double>(counter(GL_CALLS) - stage_calls_at);
        stages[REST].array_vertices += static_cast<double>(gl_array_vertex - stage_arrays_at);
    }
    roads_after(n);
    if (!picture.empty() && n == (case_on >= 0 ? last_frame() : warm_up)) write_picture(picture, screen_w, screen_h);
    if (record_w > 0 && n >= warm_up && n < warm_up + measured) {
        const long half = warm_up + measured / 2;
        if (n == half) {
            mvi.movie_dx = record_w;
            mvi.movie_dy = record_h;
            mvi.movie_framerate = 20.0f;
            mvi.movie_take = 0;
            const std::string base = (std::filesystem::temp_directory_path() / "scene_timing.webm").string();
            C_to_C(base.c_str(), mvi.movie_entered_path);
            MOV_startrecord();
            movie_file = mvi.movie_actual_path;
            // The recorder is called here, timed, instead of by the frame loop.
            mvi.movie_in_prog = 0;
        }
        if (n > half) {
            const int before = movie_recording_counts().captured;
            const clock_type::time_point t = clock_type::now();
            MOV_addframe();
            const double cost = ms_since(t);
            if (movie_recording_counts().captured != before) capture_ms.push_back(cost);
            recorded_frame_ms.push_back(ms + cost);
            if (n == warm_up + measured - 1) {
                record_counts = movie_recording_counts();
                mvi.movie_in_prog = 1;
                MOV_stoprecord();
            }
            return;
        }
    }
    if (landuse_mode) landuse_after(n, ms);
    if (n >= warm_up && n < warm_up + measured) {
        frame_ms.push_back(ms);
        if (n == warm_up + measured - 1) {
            noting_sites = false;
            // Listed now, while the driver's libraries are still loaded.
            if (allocation_sites)
                call_sites::print("heap allocations", *allocation_sites, static_cast<double>(frame_ms.size()));
            for (int k = 0; k < COUNTERS; ++k) counts_sum[k] = static_cast<double>(counter(k) - counts_at_start[k]);
            for (int k = 0; k < gl_function_count; ++k) gl_functions[k].at_start = gl_functions[k].n - gl_functions[k].at_start;
            cells_at_end = terrain_cells_built();
            renewed_at_end = terrain_arrays_renewed();
            puts_at_end = paused_picture_puts();
            airports_drawn = apt_draw_counts;
        }
    }
    if (stage_pass) stages[REST].ms += ms;
    if (checking && !clk.frame_animates) ++check_resting;
    if (checking && n == warm_up + measured + check_frames - 1) {
        checking = false;
        long all = 0;
        for (const auto &e : *check_sites) all += e.second;
        const long ours = call_sites::program_count(*check_sites);
        check_ours = static_cast<double>(ours) / check_frames;
        check_libraries = static_cast<double>(all - ours) / check_frames;
        if (ours > 0) call_sites::print("our code's allocations in steady frames", *check_sites, check_frames, true);
    }
    if (rebuild_at >= 0 && n >= rebuild_at && n < rebuild_at + 100) {
        rebuild_worst = std::max(rebuild_worst, ms);
        if (rebuild_frames_taken < 0 && !clouds_last.building) rebuild_frames_taken = static_cast<int>(n - rebuild_at);
    }
    if (weather && n == warm_up + measured - 1) {
        puff_sprites = clouds_last.sprites, puffs_unseen = clouds_last.unseen;
        puffs_hidden = clouds_last.hidden, puff_quads = clouds_last.quads;
        carpet_sprites = clouds_last.carpet_sprites, carpet_unseen = clouds_last.carpet_unseen;
    }
    if (weather && n >= warm_up && n < warm_up + measured) {
        const clouds_decision &d = clouds_last;
        cloud_pictures += d.pictures, laid_back_pixels += static_cast<double>(d.laid_back_pixels);
        frame_notes.push_back({n, ms, std::chrono::duration<double, std::milli>(draw_start - frame_start).count(),
                               ms_since(draw_start), d.relight_frame, d.relit, d.rebuilt, d.building, d.sprites,
                               carpet_builds() - carpet_builds_before,
                               static_cast<long>(terrain_cells_built() - terrain_cells_before),
                               heap_allocations.load() - allocations_before});
    }
    if (cloud_scales && n >= warm_up && n < warm_up + measured) scale_ms[n % SCALES].push_back(ms);
}

}  // namespace

// The run fails when our code allocated in the last steady frames (what the graphics driver
// allocates inside our draws is its own, and shown with --callers).
int steady_check(int status)
{
    if (check_ours < 0.0) {
        std::fprintf(stderr, "scene_timing: the steady frames after the timed ones were not drawn\n");
        return 1;
    }
    std::printf("heap allocations in %ld steady frames, per frame: %.1f by our code, %.1f inside the graphics "
                "driver and window system\n",
                check_frames, check_ours, check_libraries);
    if (paused_mode) {
        std::printf("paused: %ld of the %ld steady frames kept the view still (the loop rests after such a frame); "
                    "%lu of the %zu measured frames showed the kept picture again instead of drawing the scene\n",
                    check_resting, check_frames, puts_at_end - puts_at_warm_up, frame_ms.size());
        if (check_resting == 0) {
            std::fprintf(stderr, "scene_timing: no paused frame kept the view still, so none of a resting loop was measured\n");
            return 1;
        }
    }
    if (check_ours > 0.0) {
        std::fprintf(stderr, "scene_timing: our code allocates in a steady frame (sites listed above)\n");
        return 1;
    }
    return status;
}

// ---- --budget: each case run in a process of its own, beside glxgears ------------------------

// What one case's run printed last (its "budget-case" line), and its exit status.
struct case_result {
    double busy = 0, cpu = 0, calls = 0, cells = 0, ours = 0, start = 0, start_cpu = 0;
    double fill = 0;  // the fragments the stages before the panel shade a visible pixel of the scene
    bool measured = false;  // the line was printed: the run drew its frames at the size asked for
    int status = -1;
    std::string stages;  // the GL calls of each stage
};

// glxgears' frame time in ms over its first five seconds on this display in a window of the
// cases' size, so that it fills as many pixels (0 when it did not run).
double glxgears_ms(const window_size &z)
{
    const std::string command =
        "vblank_mode=0 timeout 12 glxgears -geometry " + std::to_string(z.w) + "x" + std::to_string(z.h) + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) return 0.0;
    char line[256];
    double ms = 0.0;
    while (std::fgets(line, sizeof line, p)) {
        long frames = 0;
        double seconds = 0.0, fps = 0.0;
        if (ms == 0.0 && std::sscanf(line, "%ld frames in %lf seconds = %lf FPS", &frames, &seconds, &fps) == 3 &&
            fps > 0.0)
            ms = 1000.0 / fps;
    }
    pclose(p);
    return ms;
}

case_result run_case(const std::string &self, int c, const window_size &z, long frames, const std::string &install)
{
    case_result r;
    const std::string command = "'" + self + "' --case " + cases[c].name + " --size " + std::to_string(z.w) + "x" +
                                std::to_string(z.h) + " " + std::to_string(frames) + " '" + install + "' 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) return r;
    char line[4096];
    bool seen = false;
    std::string all;
    while (std::fgets(line, sizeof line, p)) {
        all += line;
        if (std::sscanf(line,
                        "budget-case busy %lf cpu %lf calls %lf cells %lf ours %lf start %lf startcpu %lf fragments %lf",
                        &r.busy, &r.cpu, &r.calls, &r.cells, &r.ours, &r.start, &r.start_cpu, &r.fill) == 8)
            seen = true;
        else if (std::strncmp(line, "budget-stages", 13) == 0)
            r.stages = line + 13;
        else if (std::strstr(line, "scene_timing:"))
            std::fputs(line, stderr);
    }
    const int status = pclose(p);
    r.measured = seen;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (r.status == 0 && !seen) r.status = 1;
    if (r.status != 0) {
        // The whole of a failed run's output, its allocation sites among it, kept to read.
        const std::string kept = (std::filesystem::temp_directory_path() /
                                  ("scene_timing-" + std::string(cases[c].name) + "-" + std::to_string(z.w) + "x" +
                                   std::to_string(z.h) + "-failed.txt"))
                                     .string();
        if (FILE *f = std::fopen(kept.c_str(), "w")) {
            std::fputs(all.c_str(), f);
            std::fclose(f);
            std::fprintf(stderr, "scene_timing: the %s run failed (status %d); its output is in %s\n", cases[c].name,
                         r.status, kept.c_str());
        }
    }
    return r;
}

// The columns of a case's figures, as frame_budget::run holds them.
enum budget_column { BUSY, CPU, CALLS, CELLS, OURS, GEARS, RATIO, START, START_CPU, FILL, BUDGET_COLUMNS };

// One run of a case, tried again while it measures nothing (its window not at the size asked
// for, or no frame drawn): such a try gives no figure.
frame_budget::run budget_run(const std::string &self, int c, const window_size &z, long frames,
                             const std::string &install, std::string *stages)
{
    frame_budget::run r;
    for (int tries = 1;; ++tries) {
        const double g = glxgears_ms(z);
        const case_result got = run_case(self, c, z, frames, install);
        r.measured = got.measured;
        r.status = got.status;
        r.figures.assign(BUDGET_COLUMNS, 0.0);
        r.figures[BUSY] = got.busy, r.figures[CPU] = got.cpu, r.figures[CALLS] = got.calls;
        r.figures[CELLS] = got.cells, r.figures[OURS] = got.ours, r.figures[GEARS] = g;
        r.figures[RATIO] = g > 0.0 ? got.busy / g : 0.0;
        r.figures[START] = got.start, r.figures[START_CPU] = got.start_cpu, r.figures[FILL] = got.fill;
        if (got.measured) *stages = got.stages;
        if (!frame_budget::try_again(r, tries)) return r;
        std::fprintf(stderr, "scene_timing: the %s run at %d x %d measured nothing; trying it again\n", cases[c].name,
                     z.w, z.h);
    }
}

// Runs every case `runs` times at each window size (the one asked for, else the budget's),
// glxgears before each run, and prints the medians of the runs that measured. Fails when a run
// measured nothing in all its tries or our code allocated in one of its steady frames.
int budget(const std::string &self, long frames, int runs, const std::string &install)
{
    std::vector<window_size> sizes(std::begin(budget_sizes), std::end(budget_sizes));
    if (size_w > 0) sizes.assign(1, window_size{size_w, size_h});
    int unmeasured = 0, allocated = 0;
    for (const window_size &z : sizes) {
        std::printf("the frame budget at %d x %d, %ld frames a case after %ld warm-up frames, the median of %d runs; "
                    "glxgears in a window of the same size timed just before each run\n",
                    z.w, z.h, frames, warm_up, runs);
        std::printf("  %-11s %8s %8s %8s %8s %6s %9s %6s %9s %9s %9s\n", "case", "busy ms", "main CPU", "GL calls",
                    "cells", "ours", "glxgears", "ratio", "start ms", "start CPU", "frag/px");
        for (int c = 0; c < CASES; ++c) {
            std::vector<frame_budget::run> done;
            std::string stages;
            for (int k = 0; k < runs; ++k) done.push_back(budget_run(self, c, z, frames, install, &stages));
            const frame_budget::verdict v = frame_budget::judge(done);
            unmeasured += v.unmeasured, allocated += v.failed;
            if (v.measured == 0) {
                std::printf("  %-11s not measured: none of its %d runs drew at %d x %d in %d tries\n", cases[c].name,
                            runs, z.w, z.h, frame_budget::TRIES);
                std::fflush(stdout);
                continue;
            }
            const std::vector<double> &m = v.median;
            std::string notes;
            if (v.unmeasured) notes += "  (" + std::to_string(v.unmeasured) + " of its runs measured nothing)";
            if (v.failed) notes += "  (our code allocated in " + std::to_string(v.failed) + " runs)";
            std::printf("  %-11s %8.2f %8.2f %8.0f %8.1f %6.1f %9.2f %6.1f %9.0f %9.0f %9.2f%s\n", cases[c].name,
                        m[BUSY], m[CPU], m[CALLS], m[CELLS], v.most[OURS], m[GEARS], m[RATIO], m[START], m[START_CPU],
                        m[FILL], notes.c_str());
            std::printf("              GL calls by stage:%s", stages.empty() ? "\n" : stages.c_str());
            std::fflush(stdout);
        }
    }
    if (unmeasured)
        std::fprintf(stderr, "scene_timing: %d runs measured nothing in %d tries each: the budget is not whole\n",
                     unmeasured, frame_budget::TRIES);
    if (allocated) std::fprintf(stderr, "scene_timing: our code allocated in a steady frame in %d runs\n", allocated);
    return unmeasured || allocated ? 1 : 0;
}

int main(int argc, char **argv)
{
    run_start = clock_type::now();
    main_thread = true;
    unattended_alerts("scene_timing");
    // An alert ends the run unmeasured; which window system it had tells a display that failed.
    alert_test_hook = [ends = alert_test_hook](int type, const char *const lines[4]) {
        if (type != ALERT_LANGUAGE && type != ALERT_ABOUT)
            std::fprintf(stderr, "scene_timing: video driver %s\n", PLAT_video_driver().c_str());
        ends(type, lines);
    };
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without sound is no problem of the scene's
    std::vector<std::string> args;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--weather") == 0) weather = true;
        else if (std::strcmp(argv[k], "--cloud-scales") == 0) cloud_scales = true;
        else if (std::strcmp(argv[k], "--puffs") == 0) puffs = true;
        else if (std::strcmp(argv[k], "--landuse") == 0) landuse_mode = true;
        else if (std::strcmp(argv[k], "--roads") == 0) roads = true;
        else if (std::strcmp(argv[k], "--callers") == 0) allocation_sites = new call_sites::table;
        else if (std::strcmp(argv[k], "--fill") == 0) fill_listed = true;
        else if (std::strcmp(argv[k], "--sample") == 0) sample_shown = true;
        else if (std::strcmp(argv[k], "--map") == 0) map_mode = true;
        else if (std::strcmp(argv[k], "--paused") == 0) paused_mode = true;
        else if (std::strcmp(argv[k], "--calls-of") == 0 && k + 1 < argc) {
            ++k;
            for (int t = 0; t <= REST; ++t)
                if (std::strcmp(argv[k], stages[t].name) == 0) listed_stage = t;
            if (listed_stage < 0) {
                std::fprintf(stderr, "scene_timing: no stage %s\n", argv[k]);
                return 2;
            }
        }
        else if (std::strcmp(argv[k], "--budget") == 0) budget_runs = 3;
        else if (std::strcmp(argv[k], "--runs") == 0 && k + 1 < argc) budget_runs = std::max(1, std::atoi(argv[++k]));
        else if (std::strcmp(argv[k], "--case") == 0 && k + 1 < argc) {
            ++k;
            for (int c = 0; c < CASES; ++c)
                if (std::strcmp(argv[k], cases[c].name) == 0) case_on = c;
            if (case_on < 0) {
                std::fprintf(stderr, "scene_timing: no case %s\n", argv[k]);
                return 2;
            }
        }
        else if (std::strcmp(argv[k], "--one-box") == 0) OGL_background_regions_apart = false;
        else if (std::strcmp(argv[k], "--whole-puffs") == 0) clouds_cut_hidden = false;
        else if (std::strcmp(argv[k], "--size") == 0 && k + 1 < argc) {
            if (std::sscanf(argv[++k], "%dx%d", &size_w, &size_h) != 2 || size_w < 320 || size_h < 240) {
                std::fprintf(stderr, "scene_timing: --size wants a window size such as 1920x1080\n");
                return 2;
            }
        }
        else if (std::strcmp(argv[k], "--record") == 0 && k + 1 < argc) {
            if (std::sscanf(argv[++k], "%dx%d", &record_w, &record_h) != 2 || record_w < 160 || record_h < 160) {
                std::fprintf(stderr, "scene_timing: --record wants a size such as 320x240\n");
                return 2;
            }
        } else args.push_back(argv[k]);
    }
    // The map window hides the 3-D scene whose options these are; a paused flight holds the
    // camera the land-use and basin views move.
    if ((map_mode && (weather || puffs || roads || landuse_mode || record_w > 0)) ||
        (paused_mode && (landuse_mode || roads || record_w > 0))) {
        std::fprintf(stderr, "scene_timing: --map goes with no scene option and --paused with none of --landuse, "
                             "--roads and --record\n");
        return 2;
    }
    if (listed_stage < 0) listed_stage = REST;
    if (args.size() > 0) measured = std::max(10L, std::atol(args[0].c_str()));
    if (budget_runs > 0) {
        std::error_code ec;
        const std::string self = std::filesystem::canonical("/proc/self/exe", ec).string();
        return budget(self, args.size() > 0 ? measured : 300, budget_runs,
                      args.size() > 1 ? args[1] : std::string(KESTOVAR_INSTALL_DIR));
    }
    if (case_on >= 0) {
        screen_w = 1280, screen_h = 1024;
        roads = case_on == CASE_ROADS;
        weather = case_on == CASE_WEATHER;
    }
    if (size_w > 0) screen_w = size_w, screen_h = size_h;
    // Paused, the warm-up lasts until the camera has eased into its circle (about 8 s from the
    // start), so that the frames measured are still ones.
    if (paused_mode) warm_up = 600;
    if (landuse_mode) {
        landuse_frames = args.size() > 0 ? measured : 600;
        measured = 6 * landuse_frames;
    }
    const std::string install = args.size() > 1 ? args[1] : KESTOVAR_INSTALL_DIR;
    if (args.size() > 2) picture = args[2];
    scene_run::hooks h;
    h.frame_start = frame_begins;
    h.before_draw = before;
    h.after_draw = after;
    // Timed on the wall, as the program runs; a run that writes its picture steps the clock,
    // so that two builds draw the same frame.
    h.stepped_clock = !picture.empty();
    if (case_on >= 0) setup_step_hook = case_step;
    if (allocation_sites) call_sites::warm_up();
    check_sites = new call_sites::table;
    call_sites::warm_up();
    const int status =
        scene_run::run_on_copy_of(install, total_frames(), h, screen_w, screen_h);
    if (frame_ms.empty()) {
        std::fprintf(stderr, "scene_timing: no frames were drawn (status %d, %ld frames; video driver %s)\n", status,
                     scene_run::frame_count(), PLAT_video_driver().c_str());
        return 3;
    }
    // A display that could not give the size asked for leaves the program at another: what it
    // drew measures nothing asked for.
    if (opened_w != screen_w || opened_h != screen_h) {
        std::fprintf(stderr, "scene_timing: the window opened at %d x %d, not %d x %d (video driver %s): nothing "
                             "measured\n",
                     opened_w, opened_h, screen_w, screen_h, PLAT_video_driver().c_str());
        return 3;
    }
    if (landuse_mode) return steady_check(landuse_report() + status);
    std::vector<double> s = frame_ms;
    std::sort(s.begin(), s.end());
    const auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<size_t>(q * s.size()))]; };
    std::printf("scene drawing of %zu frames at %d x %d (after %ld warm-up frames), %s\n", s.size(), screen_w,
                screen_h, warm_up, renderer.c_str());
    if (weather)
        std::printf("with the weather: a full layer of puff clouds under an overcast, whole frames timed; in the last "
                    "measured frame %d puff sprites drawn (%d more outside the view left out; of them %d hidden behind "
                    "nearer ones left out, the rest cut to what shows in %d quads), %d of the overcast (%d more left out)\n",
                    puff_sprites, puffs_unseen, puffs_hidden, puff_quads, carpet_sprites, carpet_unseen);
    if (weather)
        std::printf("the clouds' pictures laid back over the scene a frame: %.2f, %.0f window pixels\n",
                    cloud_pictures / static_cast<double>(s.size()), laid_back_pixels / static_cast<double>(s.size()));
    if (puffs) std::printf("with 3,000 smoke puffs around the aircraft\n");
    if (roads) std::printf("1,500 ft over the Los Angeles basin with the roads and cars drawn\n");
    if (map_mode) std::printf("with the local map window open over the flight (tab %d): no 3-D scene drawn\n", set.mapW_tab);
    if (paused_mode) std::printf("paused, the camera held\n");
    std::printf("  median %.2f ms   95th %.2f ms   worst %.2f ms\n", at(0.5), at(0.95), s.back());
    if (record_w > 0) {
        auto quantiles = [](std::vector<double> v, double *median, double *p95) {
            std::sort(v.begin(), v.end());
            *median = v.empty() ? 0.0 : v[v.size() / 2];
            *p95 = v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(0.95 * v.size()))];
        };
        double m = 0.0, p = 0.0;
        quantiles(recorded_frame_ms, &m, &p);
        std::printf("recording a %d x %d movie at 20 frames a second (the frames above without it):\n", record_w,
                    record_h);
        std::printf("  frames while recording: median %.2f ms   95th %.2f ms\n", m, p);
        quantiles(capture_ms, &m, &p);
        std::printf("  main thread per recorded frame: median %.2f ms   95th %.2f ms\n", m, p);
        std::printf("  frames read %d, encoded %d, dropped %d (%s)\n", record_counts.captured, record_counts.recorded,
                    record_counts.dropped, movie_file.c_str());
        std::error_code ec;
        std::filesystem::remove(movie_file, ec);
    }
    if (cloud_scales)
        for (int k = 0; k < SCALES; ++k) {
            std::vector<double> v = scale_ms[k];
            if (v.empty()) continue;
            std::sort(v.begin(), v.end());
            static const char *const names[SCALES] = {"on the screen   ", "at half size    ", "at quarter size ",
                                                      "at a fifth      "};
            std::printf("  cloud layers %s: median %.2f ms   95th %.2f ms   worst %.2f ms (%zu frames)\n", names[k],
                        v[v.size() / 2],
                        v[std::min(v.size() - 1, static_cast<size_t>(0.95 * v.size()))], v.back(), v.size());
        }
    if (rebuild_at >= 0)
        std::printf("  the clouds built again: worst of the 100 frames after %.2f ms, new clouds in after %d frames\n",
                    rebuild_worst, rebuild_frames_taken);
    if (weather && !frame_notes.empty()) {
        std::vector<frame_note> worst = frame_notes;
        const std::size_t shown = std::min<std::size_t>(5, worst.size());
        std::partial_sort(worst.begin(), worst.begin() + static_cast<long>(shown), worst.end(),
                          [](const frame_note &a, const frame_note &b) { return a.ms > b.ms; });
        std::printf("  the worst frames (frame after the warm-up: ms = up to the drawing + drawing; the clouds' lighting "
                    "frame, relit, rebuild started, building; puff sprites; carpets made; terrain cells built; heap "
                    "allocations):\n");
        for (std::size_t k = 0; k < shown; ++k) {
            const frame_note &f = worst[k];
            std::printf("    %4ld: %7.2f = %6.2f + %7.2f   light %2d%s%s%s   %5d sprites   %ld carpets   %ld cells   "
                        "%ld allocations\n",
                        f.n - warm_up, f.ms, f.update_ms, f.draw_ms, f.relight_frame, f.relit ? " relit" : "",
                        f.rebuilt ? " rebuild" : "", f.building ? " building" : "", f.sprites, f.carpet_builds,
                        f.terrain_cells, f.allocations);
        }
    }
    std::printf("per frame:\n");
    for (int k = 0; k < COUNTERS; ++k)
        std::printf("  %-22s %10.1f\n", counter_names[k], counts_sum[k] / static_cast<double>(s.size()));
    // The measured frames' calls by function (at_start holds their sum now), the most first.
    std::sort(gl_functions, gl_functions + gl_function_count,
              [](const function_calls &a, const function_calls &b) { return a.at_start > b.at_start; });
    std::printf("  GL calls by function:");
    for (int k = 0; k < gl_function_count && k < 16; ++k)
        if (gl_functions[k].at_start > 0)
            std::printf(" %s %.0f", gl_functions[k].name, static_cast<double>(gl_functions[k].at_start) / double(s.size()));
    std::printf("\n");
    if (roads)
        std::printf("  %-22s %10.1f\n  %-22s %10.1f\n  %-22s %10.1f\n", "road_strips", road_strips_sum / double(s.size()),
                    "road_wires", road_wires_sum / double(s.size()), "cars_in_use", cars_sum / double(s.size()));
    // Over the map window the scene's stages, terrain and airports are not drawn.
    if (map_mode) return steady_check(status);
    // Renewed 0 times: each cell built in the measured frames was built at its first drawing.
    std::printf("terrain cells built: %llu by the warm-up, %llu over the measured frames, their arrays started "
                "again %llu times\n",
                static_cast<unsigned long long>(cells_at_warm_up),
                static_cast<unsigned long long>(cells_at_end - cells_at_warm_up),
                static_cast<unsigned long long>(renewed_at_end - renewed_at_warm_up));
    std::printf("airports in the last measured frame: %d lights, %d beacon lamps, %d windsocks, %d signs, %d "
                "pavement strips in %d draws, %d runways left out wholly in the fog\n",
                airports_drawn.lights, airports_drawn.beacons, airports_drawn.windsocks, airports_drawn.signs,
                airports_drawn.strips, airports_drawn.pavement_draws, airports_drawn.past_fog);
    double staged = 0.0;
    for (int k = 0; k < REST; ++k) staged += stages[k].ms;
    stages[REST].ms -= staged;
    double staged_calls = 0.0;
    for (int k = 0; k < REST; ++k) staged_calls += stages[k].calls;
    stages[REST].calls -= staged_calls;
    for (int k = 0; k < REST; ++k) stages[REST].array_vertices -= stages[k].array_vertices;
    std::printf("stages over %ld frames, each finished, a frame: ms, GL calls, glBegin/glEnd pairs, immediate "
                "vertices, heap allocations, thousands of %s, CPU ms of the main thread and of all threads, array vertices\n",
                stage_frames, fragments.id ? fragments.what : "fragments (not counted)");
    for (int k = 0; k < REST; ++k)
        std::printf("  %-12s %8.2f %8.0f %8.0f %8.0f %8.0f %8.0f %8.2f %8.2f %8.0f\n", stages[k].name,
                    stages[k].ms / stage_frames, stages[k].calls / stage_frames, stages[k].pairs / stage_frames,
                    stages[k].vertices / stage_frames, stages[k].allocations / stage_frames,
                    stages[k].fragments / stage_frames / 1000.0, stages[k].main_cpu / stage_frames,
                    stages[k].all_cpu / stage_frames, stages[k].array_vertices / stage_frames);
    double staged_fragments = 0.0;
    for (int k = 0; k < REST; ++k) staged_fragments += stages[k].fragments / stage_frames;
    std::printf("  %-12s %8.2f %8.0f (the panel, the windshield and the rest of the frame; %.0f array vertices, %.0f "
                "thousand %s of the frame's %.0f)\n",
                stages[REST].name, stages[REST].ms / stage_frames, stages[REST].calls / stage_frames,
                stages[REST].array_vertices / stage_frames, (whole_fragments / whole_frames - staged_fragments) / 1000.0,
                fragments.what, whole_fragments / whole_frames / 1000.0);
    // Fragments a visible pixel: what the scene's fill costs for the picture it leaves on the screen.
    const double per_visible = visible_pixels > 0.0 ? staged_fragments / visible_pixels : 0.0;
    if (visible_pixels >= 0.0 && fragments.id)
        std::printf("the scene's visible pixels (its box less what the panel covers): %.0f thousand of the window's "
                    "%.0f; the stages before the panel shade %.0f thousand %s, %.2f a visible pixel\n",
                    visible_pixels / 1000.0, double(screen_w) * screen_h / 1000.0, staged_fragments / 1000.0,
                    fragments.what, per_visible);
    std::sort(gl_functions, gl_functions + gl_function_count,
              [](const function_calls &a, const function_calls &b) { return a.listed > b.listed; });
    std::printf("  GL calls of the stage %s by function:", stages[listed_stage].name);
    for (int k = 0; k < gl_function_count; ++k)
        if (gl_functions[k].listed >= stage_frames / 2)
            std::printf(" %s %.0f", gl_functions[k].name, static_cast<double>(gl_functions[k].listed) / stage_frames);
    std::printf("\n");
    if (allocation_sites)
        call_sites::print("the listed stage's array draws and glBegin pairs", *listed_draw_sites, double(stage_frames));
    if (fill_listed) {
        // Each texture's fill and, under it, its callers' by the program's first frames.
        std::map<GLuint, fill_count> by_texture;
        for (const auto &e : fill_of) {
            fill_count &t = by_texture[e.first.first];
            t.fragments += e.second.fragments, t.draws += e.second.draws, t.ms += e.second.ms;
        }
        const double f = double(stage_frames);
        std::printf("the listed stage's fill by texture bound (a frame: thousands of %s, draws, ms each draw took "
                    "from an idle driver to its glFinish):\n",
                    fragments.what);
        for (const auto &t : by_texture)
            std::printf("  texture %8u %8.1f %6.1f %7.3f\n", t.first, t.second.fragments / f / 1000.0, t.second.draws / f,
                        t.second.ms / f);
        std::vector<std::pair<double, std::pair<GLuint, call_sites::site>>> order;
        for (const auto &e : fill_of) order.push_back({e.second.fragments, e.first});
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("and by texture and caller (the same figures, then the program's frames of the caller, for addr2line):\n");
        for (size_t k = 0; k < order.size() && k < 40; ++k) {
            const fill_count &e = fill_of[order[k].second];
            std::printf("%8.1f %6.1f %7.3f tex %u:", e.fragments / f / 1000.0, e.draws / f, e.ms / f, order[k].second.first);
            int shown = 0;
            for (void *pc : order[k].second.second.pc) {
                if (!pc || shown == 8) break;
                if (!call_sites::in_program(pc)) continue;
                char name[256];
                unsigned long offset = 0;
                call_sites::file_of(pc, name, sizeof name, &offset);
                std::printf(" %lx", offset);
                ++shown;
            }
            std::printf("\n");
        }
    }
    if (terrain_covered > 0.0) {
        std::printf("terrain over %ld frames, a frame: %.0f thousand pixels covered, %.0f far blocks drawn as "
                    "one quad, %.0f corners of the cells drawn on their own\n",
                    split_frames, terrain_covered / split_frames / 1000.0, terrain_blocks / split_frames,
                    terrain_corners / split_frames);
        const char *part_names[2] = {"ground", "overlays"};
        for (int k = 0; k < 2; ++k)
            std::printf("  %-9s %6.0f draws %8.0f triangles, thousands of samples written %6.0f (%.2f a covered "
                        "pixel) and of %s %6.0f (%.2f)\n",
                        part_names[k], terrain_parts[k].draws / split_frames, terrain_parts[k].triangles / split_frames,
                        terrain_parts[k].samples / split_frames / 1000.0, terrain_parts[k].samples / terrain_covered,
                        fragments.what, terrain_parts[k].shaded / split_frames / 1000.0,
                        terrain_parts[k].shaded / terrain_covered);
    }
    if (case_on >= 0) {
        const double n = static_cast<double>(s.size());
        std::vector<double> cpu = frame_cpu;
        std::sort(cpu.begin(), cpu.end());
        std::printf("budget-case busy %.3f cpu %.3f calls %.1f cells %.2f ours %.2f start %.0f startcpu %.0f "
                    "fragments %.3f\n",
                    at(0.5), cpu.empty() ? 0.0 : cpu[cpu.size() / 2], counts_sum[GL_CALLS] / n,
                    static_cast<double>(cells_at_end - cells_at_warm_up) / n, check_ours, start_ms, start_cpu_ms,
                    per_visible);
        std::printf("budget-stages");
        for (int k = 0; k <= REST; ++k)
            if (stages[k].calls / stage_frames >= 0.5)
                std::printf(" %s %.0f,", stages[k].name, stages[k].calls / stage_frames);
        std::printf("\n");
    }
    return steady_check(status);
}
