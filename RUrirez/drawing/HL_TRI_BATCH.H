// Triangles gathered on the processor and drawn in one glDrawElements.
//
// The software driver makes heap allocations for every draw it is handed (about one for a
// short draw, a few more for thousands of vertices: build/benchmarks/gl_draw_allocations),
// and every matrix change between glBegin/glEnd pairs ends a draw. Drawing that moves its
// pieces with a matrix per piece (an aircraft's parts, a runway's pieces) records them here
// instead: the batch keeps its own matrix stack, takes the same begin / normal / st / vertex /
// end calls, turns strips, fans and quads into triangles in the model-view frame the batch
// was drawn in, and hands them over as one draw. Its arrays keep their room between frames,
// so a steady frame allocates nothing here.
#pragma once

#include <GL/gl.h>

#include <vector>

class tri_batch {
public:
    // The most vertices one primitive takes; those past it are left out.
    static constexpr int kPrimMax = 512;

    tri_batch() { load_identity(); }

    // ---- The batch's own matrix stack, multiplied like OpenGL's (column-major, applied to the
    // right); its bottom is the model-view matrix in force at draw().
    void load_identity();
    void push();
    void pop();
    void translate(float x, float y, float z);
    // Degrees about an axis of any length (a zero axis turns nothing), as glRotatef.
    void rotate(float deg, float x, float y, float z);
    const float *matrix() const { return stack_[depth_].m; }
    // Front faces of what follows wind counter-clockwise (else clockwise).
    void front_ccw(bool ccw) { ccw_ = ccw; }
    bool front_is_ccw() const { return ccw_; }

    // ---- Primitives: GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_POLYGON (as a fan),
    // GL_QUADS, GL_QUAD_STRIP.
    void begin(GLenum mode);
    void normal(float x, float y, float z) { n_[0] = x, n_[1] = y, n_[2] = z; }
    void normal(const float *n) { normal(n[0], n[1], n[2]); }
    void st(float s, float t) { st_[0] = s, st_[1] = t; }
    void st(const float *v) { st(v[0], v[1]); }
    void vertex(float x, float y, float z);
    void vertex(const float *p) { vertex(p[0], p[1], p[2]); }
    void end();

    // Triangles gathered since the last draw.
    int triangles() const { return static_cast<int>(xyz_.size() / 9); }
    // What was gathered, three values a vertex (paint coordinates two), clockwise fronts.
    const std::vector<float> &points() const { return xyz_; }
    const std::vector<float> &normals() const { return nrm_; }
    const std::vector<float> &paint() const { return tex_; }
    // Each triangle corner's vertex among those: a corner a primitive shares between its
    // triangles names the vertex it was first gathered as, so the driver transforms it once.
    const std::vector<GLuint> &corners() const { return idx_; }
    // Adds the triangles another batch gathered (a kept shape, gathered once in its own frame),
    // moved and turned by the top of this batch's stack. Fronts stay as they were gathered.
    // From triangle `from` on only, where it is given.
    void append(const tri_batch &kept, int from = 0);
    // Draws what was gathered as one glDrawElements (front faces clockwise, the paint coordinates
    // on the first `texture_units` units, at most 4), leaves the GL state as it found it and
    // empties the batch. Nothing gathered: no draw.
    void draw(int texture_units);
    // Forgets what was gathered and resets the matrix stack; the arrays keep their room.
    void clear();

private:
    friend class tri_batch_run;
    // Forgets the triangles gathered, keeping the matrix stack and the arrays' room.
    void empty()
    {
        xyz_.clear();
        nrm_.clear();
        tex_.clear();
        idx_.clear();
    }

    struct mat {
        float m[16];
    };
    static constexpr int kStack = 16;
    mat stack_[kStack] = {};
    int depth_ = 0;
    bool ccw_ = false;
    GLenum mode_ = GL_TRIANGLES;
    bool open_ = false;
    float n_[3] = {0, 0, 1}, st_[2] = {0, 0};
    // The open primitive's vertices, already in the batch's frame.
    float prim_[kPrimMax][8] = {};
    int count_ = 0;
    int first_[kPrimMax] = {};  // the open primitive's vertices: where each was first gathered, -1 not yet
    std::vector<float> xyz_, nrm_, tex_;
    std::vector<GLuint> idx_;

    void emit(int a, int b, int c);
    void flush_prim();
};

// Several batches drawn one after another with one set-up of the arrays around them (the state
// and textures may change between them): each draw() is one glDrawElements of a batch, as its
// own draw() would make it, and empties the batch. The set-up is made at the first batch with
// triangles and undone when the run ends, which leaves the GL state as it found it. Coordinates
// go to the first `texture_units` units for every batch of the run.
class tri_batch_run {
public:
    explicit tri_batch_run(int texture_units) : units_(texture_units < 0 ? 0 : texture_units > 4 ? 4 : texture_units) {}
    ~tri_batch_run();
    void draw(tri_batch &b);
    tri_batch_run(const tri_batch_run &) = delete;
    tri_batch_run &operator=(const tri_batch_run &) = delete;

private:
    int units_;
    bool started_ = false;
    GLint faces_ = GL_CW;
    void start();
};
