// The paused flight's kept picture: put back, it shows the frame it was taken from pixel for
// pixel over whatever was drawn since; none is put while none is held, after the flight went
// on, or once the window's size changed.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "RENDERING.H"
#include "draw_test.H"

namespace {

class PausedPicture : public draw_test::DrawTest {
protected:
    void TearDown() override
    {
        paused_picture_drop();
        draw_test::layout(1024, 768);
        DrawTest::TearDown();
    }
    static void fill(float r, float g, float b)
    {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A red square on blue at the window's lower left, so the picture has a place to check.
    static void frame_drawn()
    {
        fill(0.0f, 0.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 10, 40, 40);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

TEST_F(PausedPicture, PutBackAsTakenUntilDroppedOrResized)
{
    NEED_GL();
    paused_picture_drop();
    fill(0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(paused_picture_put()) << "none held";

    frame_drawn();
    paused_picture_take();
    fill(0.0f, 1.0f, 0.0f);
    const unsigned long puts = paused_picture_puts();
    ASSERT_TRUE(paused_picture_put());
    EXPECT_EQ(paused_picture_puts(), puts + 1);
    EXPECT_EQ(pixel(20, 20), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{0, 0, 255}));

    const struct {
        const char *change;
        void (*make)();
    } changes[] = {
        {"the flight went on", [] { paused_picture_drop(); }},
        {"the window's size changed", [] { draw_test::layout(800, 600); }},
    };
    for (const auto &c : changes) {
        draw_test::layout(1024, 768);
        frame_drawn();
        paused_picture_take();
        c.make();
        fill(0.0f, 1.0f, 0.0f);
        EXPECT_FALSE(paused_picture_put()) << c.change;
        EXPECT_EQ(pixel(20, 20), (std::vector<int>{0, 255, 0})) << c.change;
    }
}

}  // namespace
