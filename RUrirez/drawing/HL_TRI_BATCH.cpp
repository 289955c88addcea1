// Triangles gathered on the processor and drawn in one glDrawElements.
#include "HL_TRI_BATCH.H"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HL_GRAPH.H"

void tri_batch::load_identity()
{
    depth_ = 0;
    std::memset(stack_[0].m, 0, sizeof stack_[0].m);
    stack_[0].m[0] = stack_[0].m[5] = stack_[0].m[10] = stack_[0].m[15] = 1.0f;
}

void tri_batch::push()
{
    // A stack run over keeps drawing in the top frame rather than writing past the stack.
    if (depth_ + 1 >= kStack) return;
    stack_[depth_ + 1] = stack_[depth_];
    ++depth_;
}

void tri_batch::pop()
{
    if (depth_ > 0) --depth_;
}

void tri_batch::translate(float x, float y, float z)
{
    float *m = stack_[depth_].m;
    for (int r = 0; r < 4; ++r) m[12 + r] += m[r] * x + m[4 + r] * y + m[8 + r] * z;
}

void tri_batch::rotate(float deg, float x, float y, float z)
{
    const float len = std::sqrt(x * x + y * y + z * z);
    if (len < 1.0e-4f) return;
    x /= len, y /= len, z /= len;
    const float a = deg * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a), C = 1.0f - c;
    // The rotation's columns.
    const float R[3][3] = {{x * x * C + c, y * x * C + z * s, x * z * C - y * s},
                           {x * y * C - z * s, y * y * C + c, y * z * C + x * s},
                           {x * z * C + y * s, y * z * C - x * s, z * z * C + c}};
    float *m = stack_[depth_].m;
    float out[12];
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 4; ++r) out[4 * col + r] = m[r] * R[col][0] + m[4 + r] * R[col][1] + m[8 + r] * R[col][2];
    std::memcpy(m, out, sizeof out);
}

void tri_batch::begin(GLenum mode)
{
    mode_ = mode;
    open_ = true;
    count_ = 0;
}

void tri_batch::vertex(float x, float y, float z)
{
    if (!open_ || count_ >= kPrimMax) return;
    const float *m = stack_[depth_].m;
    float *v = prim_[count_++];
    v[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    v[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    v[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
    // Rotations and moves only: the normal turns with the upper 3 x 3.
    v[3] = m[0] * n_[0] + m[4] * n_[1] + m[8] * n_[2];
    v[4] = m[1] * n_[0] + m[5] * n_[1] + m[9] * n_[2];
    v[5] = m[2] * n_[0] + m[6] * n_[1] + m[10] * n_[2];
    v[6] = st_[0], v[7] = st_[1];
}

// One triangle of the open primitive, wound clockwise for a front face.
void tri_batch::emit(int a, int b, int c)
{
    if (ccw_) {
        const int t = b;
        b = c, c = t;
    }
    for (int i : {a, b, c}) {
        const GLuint at = GLuint(xyz_.size() / 3);
        if (first_[i] < 0) first_[i] = int(at);
        idx_.push_back(GLuint(first_[i]));
        const float *v = prim_[i];
        xyz_.insert(xyz_.end(), v, v + 3);
        nrm_.insert(nrm_.end(), v + 3, v + 6);
        tex_.insert(tex_.end(), v + 6, v + 8);
    }
}

void tri_batch::flush_prim()
{
    const int n = count_;
    std::fill(first_, first_ + n, -1);
    switch (mode_) {
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3) emit(i, i + 1, i + 2);
        break;
    case GL_TRIANGLE_STRIP:
        // Every other triangle of a strip runs the other way round.
        for (int i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) emit(i, i + 1, i + 2);
            else emit(i + 1, i, i + 2);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (int i = 1; i + 1 < n; ++i) emit(0, i, i + 1);
        break;
    case GL_QUADS:
        // Split across the same diagonal as the driver splits a quad.
        for (int i = 0; i + 3 < n; i += 4) emit(i, i + 1, i + 3), emit(i + 1, i + 2, i + 3);
        break;
    case GL_QUAD_STRIP:
        for (int i = 0; i + 3 < n; i += 2) emit(i, i + 1, i + 3), emit(i, i + 3, i + 2);
        break;
    default:
        break;
    }
}

void tri_batch::end()
{
    if (!open_) return;
    flush_prim();
    open_ = false;
    count_ = 0;
}

void tri_batch::append(const tri_batch &kept, int from)
{
    const float *m = stack_[depth_].m;
    const size_t first = std::min(kept.xyz_.size() / 3, 3 * size_t(std::max(from, 0)));
    const size_t n = kept.xyz_.size() / 3 - first;
    const size_t at = xyz_.size();
    xyz_.resize(at + 3 * n);
    nrm_.resize(at + 3 * n);
    float *p = xyz_.data() + at, *q = nrm_.data() + at;
    const float *a = kept.xyz_.data() + 3 * first, *b = kept.nrm_.data() + 3 * first;
    for (size_t k = 0; k < n; ++k, p += 3, q += 3, a += 3, b += 3) {
        p[0] = m[0] * a[0] + m[4] * a[1] + m[8] * a[2] + m[12];
        p[1] = m[1] * a[0] + m[5] * a[1] + m[9] * a[2] + m[13];
        p[2] = m[2] * a[0] + m[6] * a[1] + m[10] * a[2] + m[14];
        q[0] = m[0] * b[0] + m[4] * b[1] + m[8] * b[2];
        q[1] = m[1] * b[0] + m[5] * b[1] + m[9] * b[2];
        q[2] = m[2] * b[0] + m[6] * b[1] + m[10] * b[2];
    }
    tex_.insert(tex_.end(), kept.tex_.begin() + std::ptrdiff_t(2 * first), kept.tex_.end());
    // A corner named by a vertex before the first one taken stands for itself: its copy is here.
    for (size_t k = 0; k < n; ++k) {
        const GLuint j = kept.idx_[first + k];
        idx_.push_back(GLuint(at / 3 + (j >= first ? j - first : k)));
    }
}

void tri_batch::clear()
{
    xyz_.clear();
    nrm_.clear();
    tex_.clear();
    idx_.clear();
    open_ = false;
    count_ = 0;
    ccw_ = false;
    load_identity();
}

void tri_batch::draw(int texture_units)
{
    tri_batch_run run(texture_units);
    run.draw(*this);
}

void tri_batch_run::start()
{
    started_ = true;
    // A 2-D batch open around this (an editor's frame) draws what it gathered first and
    // switches its own arrays off, so none of them feeds these triangles.
    OGL_flush_2d();
    glGetIntegerv(GL_FRONT_FACE, &faces_);
    glFrontFace(GL_CW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int u = 0; u < units_; ++u) {
        glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void tri_batch_run::draw(tri_batch &b)
{
    const int verts = b.triangles() * 3;
    if (verts > 0) {
        if (!started_) start();
        glVertexPointer(3, GL_FLOAT, 0, b.points().data());
        glNormalPointer(GL_FLOAT, 0, b.normals().data());
        // The last unit first, so that the first is the client's active unit after them.
        for (int u = units_ - 1; u >= 0; --u) {
            if (units_ > 1) glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
            glTexCoordPointer(2, GL_FLOAT, 0, b.paint().data());
        }
        glDrawElements(GL_TRIANGLES, verts, GL_UNSIGNED_INT, b.corners().data());
    }
    b.empty();
}

tri_batch_run::~tri_batch_run()
{
    if (!started_) return;
    for (int u = units_ - 1; u >= 0; --u) {
        glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFrontFace(static_cast<GLenum>(faces_));
}
