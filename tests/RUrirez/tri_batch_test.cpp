// The processor-side triangle batch: its matrix stack multiplies as OpenGL's does, and what
// it draws covers the same ground, facing the same way, as the primitives drawn directly.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "HL_TRI_BATCH.H"
#include "draw_test.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_tri_batch_test {

using draw_test::DrawTest;

namespace {

// Front- and back-facing area drawn, read back through feedback mode (no culling).
struct facing_area {
    float front = 0.0f, back = 0.0f;
    int polygons = 0;
};

facing_area feedback_area(const std::function<void()> &draw)
{
    draw_test::feedback_box();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    std::vector<GLfloat> buf(1 << 16);
    glFeedbackBuffer(GLsizei(buf.size()), GL_2D, buf.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // The front face in force at the end decides which winding is the front.
    GLint front = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &front);
    const GLint n = glRenderMode(GL_RENDER);
    facing_area out;
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    for (GLint i = 0; i < n;) {
        const GLenum token = GLenum(buf[i++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "not a polygon: " << token;
            break;
        }
        const int count = int(buf[i++]);
        float twice = 0.0f;  // window coordinates: counter-clockwise is positive
        for (int k = 0; k < count; ++k) {
            const float *a = &buf[i + 2 * k], *b = &buf[i + 2 * ((k + 1) % count)];
            twice += a[0] * b[1] - b[0] * a[1];
        }
        i += 2 * count;
        const bool ccw = twice > 0.0f;
        const float area = std::fabs(twice) * 0.5f;
        if (ccw == (front == GL_CCW)) out.front += area;
        else out.back += area;
        ++out.polygons;
    }
    return out;
}

// A small wavy sheet of points, so strips and fans turn both ways and overlap nowhere.
std::vector<std::array<float, 3>> sheet(int n)
{
    std::vector<std::array<float, 3>> v;
    for (int i = 0; i < n; ++i) {
        const float x = -6.0f + 1.5f * static_cast<float>(i / 2), y = (i % 2 ? 2.0f : -2.0f) + 0.3f * static_cast<float>(i % 3);
        v.push_back({x, y, 0.1f * static_cast<float>(i)});
    }
    return v;
}

std::vector<std::array<float, 3>> fan(int n)
{
    std::vector<std::array<float, 3>> v{{0, 0, 0}};
    for (int i = 0; i + 1 < n; ++i) {
        const float a = 0.4f * static_cast<float>(i);
        v.push_back({5.0f * std::cos(a), 5.0f * std::sin(a), 0.0f});
    }
    return v;
}

}  // namespace

class TriBatch : public DrawTest {};

TEST_F(TriBatch, ItsMatrixStackMultipliesAsOpenGLDoes)
{
    NEED_GL();
    struct op {
        char kind;  // 't'ranslate, 'r'otate, '(' push, ')' pop
        float a, x, y, z;
    };
    const std::vector<std::vector<op>> cases = {
        {{'t', 0, 1, 2, 3}},
        {{'r', 30, 0, 1, 0}, {'t', 4, 0, -2, 0}},
        {{'r', -72, 1, 1, 0}, {'r', 15, 0, 0, 3}, {'t', 0, 1, 1, 1}},
        {{'t', 5, 0, 0, 0}, {'(', 0, 0, 0, 0}, {'r', 90, 1, 0, 0}, {')', 0, 0, 0, 0}, {'r', 45, 0, 2, 2}},
        // A zero axis turns nothing, in both.
        {{'r', 40, 0, 0, 0}, {'t', 0, 0, 7, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        tri_batch b;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (const op &o : cases[c]) {
            if (o.kind == 't') glTranslatef(o.x, o.y, o.z), b.translate(o.x, o.y, o.z);
            if (o.kind == 'r') glRotatef(o.a, o.x, o.y, o.z), b.rotate(o.a, o.x, o.y, o.z);
            if (o.kind == '(') glPushMatrix(), b.push();
            if (o.kind == ')') glPopMatrix(), b.pop();
        }
        float gl[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, gl);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(b.matrix()[k], gl[k], 1e-5f) << "case " << c << " element " << k;
    }
    glLoadIdentity();
}

TEST_F(TriBatch, EachPrimitiveCoversWhatOpenGLDrawsFacingTheSameWay)
{
    NEED_GL();
    struct kind {
        GLenum mode;
        std::vector<std::array<float, 3>> points;
    };
    const std::vector<kind> kinds = {
        {GL_TRIANGLES, sheet(9)},      {GL_TRIANGLE_STRIP, sheet(11)}, {GL_TRIANGLE_FAN, fan(9)},
        {GL_POLYGON, fan(9)},
        {GL_QUADS, {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}, {6, 6, 0}, {6, 8, 0}, {8, 8, 0}, {8, 6, 0}}},
        {GL_QUAD_STRIP, sheet(10)},
    };
    for (const kind &k : kinds)
        for (bool ccw : {false, true}) {
            const facing_area direct = feedback_area([&] {
                glFrontFace(ccw ? GL_CCW : GL_CW);
                glBegin(k.mode);
                for (const auto &p : k.points) glVertex3fv(p.data());
                glEnd();
            });
            tri_batch b;
            b.front_ccw(ccw);
            b.begin(k.mode);
            for (const auto &p : k.points) b.vertex(p.data());
            b.end();
            const facing_area batched = feedback_area([&] {
                glFrontFace(GL_CCW);  // the batch draws with clockwise fronts and puts this back
                b.draw(0);
                glFrontFace(GL_CW);
            });
            EXPECT_GT(direct.front + direct.back, 1.0f) << k.mode;
            EXPECT_NEAR(batched.front, direct.front, 1e-2f) << k.mode << " ccw " << ccw;
            EXPECT_NEAR(batched.back, direct.back, 1e-2f) << k.mode << " ccw " << ccw;
            EXPECT_EQ(b.triangles(), 0) << "a draw empties the batch";
        }
    glFrontFace(GL_CW);
}

TEST_F(TriBatch, PointsAndNormalsTurnWithTheMatrixAndTheStateIsLeftAsFound)
{
    NEED_GL();
    tri_batch b;
    b.translate(1, 2, 3);
    b.rotate(90, 0, 0, 1);  // x to y, y to -x
    b.normal(1, 0, 0);
    b.st(0.25f, 0.75f);
    b.begin(GL_TRIANGLES);
    b.vertex(1, 0, 0), b.vertex(0, 1, 0), b.vertex(0, 0, 1);
    b.end();
    ASSERT_EQ(b.triangles(), 1);
    // Lit from above (+y) with no ambient light: only a normal turned to +y is lit.
    const float up[4] = {0, 1, 0, 0}, white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    std::vector<GLfloat> buf(256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, 1000, 1000);
    glFrontFace(GL_CW);
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glDisable(GL_COLOR_MATERIAL);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glFeedbackBuffer(GLsizei(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    b.draw(1);
    const GLint n = glRenderMode(GL_RENDER);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    ASSERT_GE(n, 2 + 3 * 7);
    EXPECT_EQ(GLenum(buf[0]), GLenum(GL_POLYGON_TOKEN));
    const float want[3][2] = {{1, 3}, {0, 2}, {1, 2}};  // (1,0,0) -> (1,3); (0,1,0) -> (0,2); (0,0,1) -> (1,2)
    for (int v = 0; v < 3; ++v) {
        const float *at = &buf[2 + 7 * v];
        const float x = at[0] / 50.0f - 10.0f, y = at[1] / 50.0f - 10.0f;
        // The normal (1, 0, 0) turned with the points now faces the light.
        EXPECT_NEAR(at[3], 1.0f, 1e-3f) << "vertex " << v;
        bool found = false;
        for (const auto &w : want) found |= std::fabs(x - w[0]) < 1e-3f && std::fabs(y - w[1]) < 1e-3f;
        EXPECT_TRUE(found) << x << " " << y;
    }
    // The arrays are off again and the front face is as it was.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLint face = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CW);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A shape gathered once and added under a matrix lands where gathering it under that matrix
// puts it, normals turned and paint kept; the first batch stays as it was.
TEST(TriBatchKept, AnAddedShapeLandsWhereGatheringItThereWould)
{
    auto shape = [](tri_batch &b) {
        b.normal(0, 0, 1);
        b.st(0.5f, 0.25f);
        b.begin(GL_QUAD_STRIP);
        for (const auto &p : sheet(6)) b.vertex(p.data());
        b.end();
        b.normal(0, 1, 0);
        b.st(0.75f, 1.0f);
        b.begin(GL_TRIANGLE_FAN);
        for (const auto &p : fan(5)) b.vertex(p.data());
        b.end();
    };
    tri_batch kept, added, direct;
    shape(kept);
    for (tri_batch *b : {&added, &direct}) {
        b->translate(100, -5, 30);
        b->rotate(-70, 0, 1, 0);
        b->rotate(0.3f, 0, 0, 1);
    }
    added.append(kept);
    shape(direct);
    ASSERT_EQ(added.triangles(), direct.triangles());
    ASSERT_GT(added.triangles(), 0);
    for (size_t k = 0; k < direct.points().size(); ++k) {
        EXPECT_NEAR(added.points()[k], direct.points()[k], 1e-4f) << k;
        EXPECT_NEAR(added.normals()[k], direct.normals()[k], 1e-6f) << k;
    }
    EXPECT_EQ(added.paint(), direct.paint());
    EXPECT_NEAR(kept.points()[0], sheet(6)[0][0], 1e-6f);

    // From a triangle on: the tail of the whole, each array; past the end, nothing.
    const int n = kept.triangles();
    for (const int from : {n - 1, 3, n, n + 2}) {
        tri_batch tail;
        tail.translate(100, -5, 30);
        tail.rotate(-70, 0, 1, 0);
        tail.rotate(0.3f, 0, 0, 1);
        tail.append(kept, from);
        const int left = from < n ? n - from : 0;
        ASSERT_EQ(tail.triangles(), left) << from;
        const size_t skip = direct.points().size() - tail.points().size();
        for (size_t k = 0; k < tail.points().size(); ++k) {
            EXPECT_FLOAT_EQ(tail.points()[k], added.points()[skip + k]) << from << " " << k;
            EXPECT_FLOAT_EQ(tail.normals()[k], added.normals()[skip + k]) << from << " " << k;
        }
        EXPECT_TRUE(std::equal(tail.paint().begin(), tail.paint().end(), added.paint().end() - tail.paint().size()))
            << from;
    }
}

// Each corner names a vertex holding its own point, normal and paint, and a primitive's
// corners shared between its triangles name one vertex: the driver gets each gathered point
// once. So do a kept shape's corners added whole or from a triangle on.
TEST(TriBatchCorners, SharedCornersNameOneVertexHoldingTheirValues)
{
    auto check = [](const tri_batch &b, size_t distinct, const char *what) {
        const std::vector<GLuint> &c = b.corners();
        ASSERT_EQ(c.size(), 3 * size_t(b.triangles())) << what;
        const std::vector<float> &p = b.points(), &n = b.normals(), &st = b.paint();
        std::vector<GLuint> named(c);
        for (size_t k = 0; k < c.size(); ++k) {
            ASSERT_LT(c[k], c.size()) << what << " corner " << k;
            const size_t v = c[k];
            for (int e = 0; e < 3; ++e) {
                EXPECT_EQ(p[3 * v + e], p[3 * k + e]) << what << " corner " << k;
                EXPECT_EQ(n[3 * v + e], n[3 * k + e]) << what << " corner " << k;
            }
            EXPECT_EQ(st[2 * v], st[2 * k]) << what << " corner " << k;
            EXPECT_EQ(st[2 * v + 1], st[2 * k + 1]) << what << " corner " << k;
        }
        std::sort(named.begin(), named.end());
        if (distinct > 0) {
            EXPECT_EQ(size_t(std::unique(named.begin(), named.end()) - named.begin()), distinct) << what;
        }
    };
    struct kind {
        GLenum mode;
        std::vector<std::array<float, 3>> points;
        const char *what;
    };
    const std::vector<kind> kinds = {
        {GL_TRIANGLES, sheet(9), "triangles"},
        {GL_TRIANGLE_STRIP, sheet(11), "strip"},
        {GL_TRIANGLE_FAN, fan(9), "fan"},
        {GL_POLYGON, fan(7), "polygon"},
        {GL_QUADS, {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}, {5, -5, 0}, {6, 6, 0}, {6, 8, 0}, {8, 8, 0}, {8, 6, 0}}, "quads"},
        {GL_QUAD_STRIP, sheet(10), "quad strip"},
    };
    tri_batch all;
    size_t gathered = 0;
    for (const kind &k : kinds)
        for (bool ccw : {false, true}) {
            tri_batch b;
            b.front_ccw(ccw);
            for (tri_batch *t : {&b, &all}) {
                t->begin(k.mode);
                // Each point its own normal and paint, so a corner naming the wrong vertex shows.
                for (size_t i = 0; i < k.points.size(); ++i) {
                    const float f = float(i);
                    t->normal(f, 1.0f, -f);
                    t->st(0.5f * f, 2.0f - f);
                    t->vertex(k.points[i].data());
                }
                t->end();
            }
            check(b, k.points.size(), k.what);
            gathered += k.points.size();
        }
    // Primitives one after another share no vertex, even where their points fall together.
    check(all, gathered, "all");

    tri_batch added;
    added.translate(3, 0, -2);
    added.rotate(40, 0, 1, 0);
    added.append(all);
    check(added, gathered, "added whole");
    // From the first strip's third triangle on (after the two lists' six): the corners first
    // gathered before the part taken stand for their own copies, the rest still share.
    tri_batch tail;
    tail.append(all, 8);
    check(tail, 0, "from a triangle on");
    std::vector<GLuint> named(tail.corners());
    std::sort(named.begin(), named.end());
    const size_t distinct = size_t(std::unique(named.begin(), named.end()) - named.begin());
    // The strip's points 2 and 3 came before: their three corners left are three vertices; its
    // points 4 to 10 are seven; every primitive after it keeps all its points.
    EXPECT_EQ(distinct, 3 + 7 + (gathered - 2 * 9 - 11));
}

// A run draws each batch with triangles as its own draw would (the same ground, the same way
// round), skips an empty one, empties them all, and at its end leaves the arrays off and the
// front face as it found them; a run that drew nothing leaves GL alone.
TEST_F(TriBatch, ARunDrawsEachBatchAsItsOwnDrawWouldAndLeavesTheStateAsFound)
{
    NEED_GL();
    auto gather = [](tri_batch &b, const std::vector<std::array<float, 3>> &v, GLenum mode) {
        b.begin(mode);
        for (const auto &p : v) b.vertex(p[0], p[1], p[2]);
        b.end();
    };
    tri_batch strip, fan_batch, empty;
    gather(strip, sheet(8), GL_TRIANGLE_STRIP);
    gather(fan_batch, fan(7), GL_TRIANGLE_FAN);
    const facing_area alone = feedback_area([&] {
        tri_batch a, b;
        gather(a, sheet(8), GL_TRIANGLE_STRIP);
        gather(b, fan(7), GL_TRIANGLE_FAN);
        a.draw(1);
        b.draw(1);
    });
    glFrontFace(GL_CCW);
    const facing_area run = feedback_area([&] {
        tri_batch_run r(2);
        r.draw(strip);
        r.draw(empty);
        r.draw(fan_batch);
    });
    EXPECT_EQ(run.polygons, alone.polygons);
    EXPECT_NEAR(run.front, alone.front, 1e-3f);
    EXPECT_NEAR(run.back, alone.back, 1e-3f);
    EXPECT_EQ(strip.triangles() + fan_batch.triangles(), 0);
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) EXPECT_FALSE(glIsEnabled(array));
    GLint face = 0, unit = 0;
    glGetIntegerv(GL_FRONT_FACE, &face);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(face, GL_CCW);
    EXPECT_EQ(unit, GL_TEXTURE0);
    {
        glFrontFace(GL_CCW);
        tri_batch_run nothing(1);
        nothing.draw(empty);
    }
    glGetIntegerv(GL_FRONT_FACE, &face);
    EXPECT_EQ(face, GL_CCW);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace rurirez_tri_batch_test
