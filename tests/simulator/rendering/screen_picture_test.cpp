// The paused flight's kept picture: put back, it shows the frame it was taken from pixel for
// pixel over whatever was drawn since; none is put while none is held, after the flight went
// on, or once the window's size changed. A picture of a box of the screen (the map's) comes
// back whole, every row of it where it was.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "RENDERING.H"
#include "SCREEN_PICTURE.H"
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

// Bands of colour three rows high, each row its own green: a row copied to the wrong place
// or left out shows.
std::vector<unsigned char> box_pixels(const int box[4])
{
    std::vector<unsigned char> px(std::size_t(box[2]) * box[3] * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(box[0], box[1], box[2], box[3], GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

TEST_F(PausedPicture, ABoxOfTheScreenComesBackRowForRow)
{
    NEED_GL();
    // Wide and tall enough to be read in several parts, its edges off the window's.
    const int box[4] = {13, 7, 999, 701};
    fill(0.0f, 0.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < 768; ++y) {
        glScissor(0, y, 1024, 1);
        glClearColor(float(y / 3 % 2), float(y % 256) / 255.0f, float(y % 7) / 6.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    const std::vector<unsigned char> drawn = box_pixels(box);
    GLuint tex = 0;
    int w = 0, h = 0;
    screen_to_texture(&tex, &w, &h, box);
    EXPECT_EQ(w, box[2]);
    EXPECT_EQ(h, box[3]);
    fill(0.0f, 1.0f, 0.0f);
    OGL_setstate(FOG_OFF, 1, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    pixel_quad(tex, box[0], box[1], w, h, box);
    EXPECT_TRUE(box_pixels(box) == drawn) << "the box's pixels as they were drawn";
    EXPECT_EQ(pixel(box[0] - 1, 300), (std::vector<int>{0, 255, 0})) << "nothing outside the box";
    glDeleteTextures(1, &tex);
    OGL_forget_bindings();
}

}  // namespace
