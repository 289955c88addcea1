// A timed tool, not a test: how many heap allocations (the driver's included) each way of
// drawing the same triangles costs in the current GL driver, so the drawing code picks the
// ways that make none. Run it under a display (e.g. xvfb-run -a -s "-screen 0 1280x1024x24").
//   build/benchmarks/gl_draw_allocations [repeats]
// Each row draws one batch of triangles `repeats` times and prints the allocations per draw.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PLAT.H"

namespace {
long mallocs = 0;
// True only around the measured draws, which keeps set-up, warm-up and printing out of the count.
bool counting = false;
}  // namespace

// Defined ahead of heap_count.H, whose allocation hooks call it. It must not allocate, or it would
// call itself again.
static void count_allocation()
{
    if (counting) ++mallocs;
}
#include "heap_count.H"

namespace {

// The largest batch main asks for. It must stay a multiple of 3 for whole triangles and within
// 65536 for the 16-bit indices.
constexpr int kMaxVerts = 3000;
float xyz[kMaxVerts][3], nrm[kMaxVerts][3], st[kMaxVerts][2];
unsigned short index_list[kMaxVerts];

// Thin triangles across the view (or, scaled down, in a few pixels), as many vertices as asked.
void fill(int n, float scale)
{
    // Each triangle has its first corner at the bottom centre and the other two near the top. For
    // n = 3 and scale 1 they are (0, -0.9), (-0.33, 0.9) and (0.33, 0.8). At scale 0.02 the batch
    // is about five pixels wide in the 256-pixel window.
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        xyz[i][0] = (i % 3 == 0) ? 0.0f : 2.0f * t - 1.0f;
        xyz[i][1] = (i % 3 == 0) ? -0.9f : ((i % 3 == 1) ? 0.9f : 0.8f);
        xyz[i][0] *= scale, xyz[i][1] *= scale;
        xyz[i][2] = 0.0f;
        nrm[i][0] = nrm[i][1] = 0.0f, nrm[i][2] = 1.0f;
        st[i][0] = t, st[i][1] = 1.0f - t;
        index_list[i] = static_cast<unsigned short>(i);
    }
}

using gen_buffers_fn = void (*)(GLsizei, GLuint *);
using bind_buffer_fn = void (*)(GLenum, GLuint);
using buffer_data_fn = void (*)(GLenum, long, const void *, GLenum);
// Looked up at run time once a window is open. The buffer way is used only if all three are found.
gen_buffers_fn gen_buffers;
bind_buffer_fn bind_buffer;
buffer_data_fn buffer_data;
constexpr GLenum kArrayBuffer = 0x8892, kStaticDraw = 0x88E4;
GLuint vbo = 0, list = 0;

void arrays_on(const void *at_xyz, const void *at_nrm, const void *at_st)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // A stride of 0 means tightly packed. The pointers are memory addresses when no buffer is
    // bound, and byte offsets into the buffer when one is.
    glVertexPointer(3, GL_FLOAT, 0, at_xyz);
    glNormalPointer(GL_FLOAT, 0, at_nrm);
    glTexCoordPointer(2, GL_FLOAT, 0, at_st);
}
void arrays_off()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void immediate(int n)
{
    // Also used by main to record the display list, so the list holds the same triangles.
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < n; ++i) glNormal3fv(nrm[i]), glTexCoord2fv(st[i]), glVertex3fv(xyz[i]);
    glEnd();
}
void client_arrays(int n)
{
    arrays_on(xyz, nrm, st);
    glDrawArrays(GL_TRIANGLES, 0, n);
    arrays_off();
}
void client_elements(int n)
{
    arrays_on(xyz, nrm, st);
    glDrawElements(GL_TRIANGLES, n, GL_UNSIGNED_SHORT, index_list);
    arrays_off();
}
void buffer_arrays(int n)
{
    bind_buffer(kArrayBuffer, vbo);
    const char *base = nullptr;
    // Offsets into the buffer main fills: positions at 0, normals at 36000 and texture coordinates
    // at 72000 bytes. Doubling sizeof xyz works because normals take as much room as positions.
    arrays_on(base, base + sizeof xyz, base + 2 * sizeof xyz);
    glDrawArrays(GL_TRIANGLES, 0, n);
    arrays_off();
    // Without this the client-array ways would have their addresses read as buffer offsets.
    bind_buffer(kArrayBuffer, 0);
}
// The count is ignored, since the list was compiled for the current batch size.
void call_list(int) { glCallList(list); }

struct way {
    const char *name;
    void (*draw)(int);
};

}  // namespace

int main(int argc, char **argv)
{
    // Text that isn't a number gives 0 from atoi and is raised to 1, so the division by repeats
    // below is always defined.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // The window comes first because the lookups and GL calls below need a current context.
    if (PLAT_gltest_open(256, 256) != 1) {
        std::fprintf(stderr, "gl_draw_allocations: no display for a GL window\n");
        return 1;
    }
    gen_buffers = reinterpret_cast<gen_buffers_fn>(PLAT_gltest_proc_address("glGenBuffers"));
    bind_buffer = reinterpret_cast<bind_buffer_fn>(PLAT_gltest_proc_address("glBindBuffer"));
    buffer_data = reinterpret_cast<buffer_data_fn>(PLAT_gltest_proc_address("glBufferData"));
    std::printf("GL %s, %s\n", reinterpret_cast<const char *>(glGetString(GL_VERSION)),
                reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    glMatrixMode(GL_PROJECTION), glLoadIdentity();
    glMatrixMode(GL_MODELVIEW), glLoadIdentity();
    glEnable(GL_LIGHTING), glEnable(GL_LIGHT0), glEnable(GL_DEPTH_TEST);

    std::vector<way> ways = {{"glBegin/glEnd", immediate},
                             {"glDrawArrays, client arrays", client_arrays},
                             {"glDrawElements, client arrays", client_elements}};
    if (gen_buffers && bind_buffer && buffer_data) ways.push_back({"glDrawArrays, vertex buffer", buffer_arrays});
    ways.push_back({"glCallList", call_list});

    for (float scale : {1.0f, 0.02f}) {
    std::printf("%s\n%-32s %10s %10s %10s\n", scale == 1.0f ? "triangles across the view:" : "the same in a few pixels:",
                "allocations per draw of", "3 verts", "300 verts", "3000 verts");
    for (const way &w : ways) {
        std::printf("%-32s", w.name);
        for (int n : {3, 300, 3000}) {
            // Must come before the upload and the list, as both take a copy of the vertices at
            // that moment.
            fill(n, scale);
            if (gen_buffers && bind_buffer && buffer_data) {
                if (!vbo) gen_buffers(1, &vbo);
                bind_buffer(kArrayBuffer, vbo);
                // All 3000 vertices are uploaded whatever n is, 8 floats each, so the offsets in
                // buffer_arrays stay the same for every batch size.
                std::vector<float> all(static_cast<std::size_t>(8) * kMaxVerts);
                std::memcpy(all.data(), xyz, sizeof xyz);
                std::memcpy(all.data() + 3 * kMaxVerts, nrm, sizeof nrm);
                std::memcpy(all.data() + 6 * kMaxVerts, st, sizeof st);
                buffer_data(kArrayBuffer, static_cast<long>(all.size() * sizeof(float)), all.data(), kStaticDraw);
                bind_buffer(kArrayBuffer, 0);
            }
            // The list is recorded again for each size and scale, and the old one is freed first
            // so that lists don't pile up.
            if (list) glDeleteLists(list, 1);
            list = glGenLists(1);
            glNewList(list, GL_COMPILE);
            immediate(n);
            glEndList();
            for (int warm = 0; warm < 20; ++warm) w.draw(n);  // caches and buffers in place
            // Finishes the warm-up work before counting starts, so it can't spill into the
            // figures.
            glFinish();
            mallocs = 0;
            counting = true;
            for (int r = 0; r < repeats; ++r) w.draw(n);
            // Still inside the count, so allocations the driver puts off until the work is
            // finished are charged to these draws.
            glFinish();
            counting = false;
            // An average, so it can be a fraction: 50 allocations over 200 repeats print as 0.25.
            std::printf(" %10.2f", static_cast<double>(mallocs) / repeats);
        }
        std::printf("\n");
    }
    }
    return 0;
}
