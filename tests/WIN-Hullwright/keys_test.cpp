// The keys and the view commands: arrows moving the selected panel instrument, the body
// views and the preview; the letters turning the view but typing into an open file chooser;
// zoom within its limits; the function keys smoothing bodies.
#include <cmath>
#include <string>

#include "PLN_EDIT.H"
#include "hullwright_harness.H"
#include "HL_GRAPH.H"
#include "HL_BTN.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace hullwright_keys_test {

using hullwright_test::Editor;

namespace {

class Keys : public Editor {};

}  // namespace

TEST_F(Keys, ArrowsMoveThePanelsSelectedInstrumentWithinThePanel)
{
    APPLICATION_handlemenu(PLN_WIN_PANEL);
    set.ins_sel = 7;
    const struct {
        float x, y;
        int vk;
        bool shift;
        float want_x, want_y;
    } cases[] = {
        {0, 0, PLAT_VK_LEFT, false, 0, 0},          {0, 0, PLAT_VK_DOWN, false, 0, 0},
        {0, 0, PLAT_VK_RIGHT, false, 1, 0},         {0, 0, PLAT_VK_UP, false, 0, 1},
        {1024, 768, PLAT_VK_RIGHT, false, 1024, 768}, {1024, 768, PLAT_VK_UP, false, 1024, 768},
        {1024, 768, PLAT_VK_LEFT, false, 1023, 768},  {1024, 768, PLAT_VK_DOWN, false, 1024, 767},
        // Shift+arrows do nothing in the panel window.
        {500, 400, PLAT_VK_LEFT, true, 500, 400},   {500, 400, PLAT_VK_UP, true, 500, 400},
        {500, 400, PLAT_VK_RIGHT, true, 500, 400},  {500, 400, PLAT_VK_DOWN, true, 500, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.vk) + (c.shift ? " with Shift" : "") + " from " + std::to_string(c.x));
        pln[0].ins_x[7] = c.x, pln[0].ins_y[7] = c.y;
        key(c.vk, c.shift);
        EXPECT_EQ(pln[0].ins_x[7], c.want_x);
        EXPECT_EQ(pln[0].ins_y[7], c.want_y);
    }
}

TEST_F(Keys, ArrowsMoveTheBodyViewsAndPanThePreview)
{
    const struct {
        int win, vk;
        bool shift;
        float osx, osy, x, y;  // the change of the body view's offset and of the preview's pan
    } cases[] = {
        {412, PLAT_VK_LEFT, false, -10, 0, 0, 0},  {412, PLAT_VK_UP, true, 0, 1, 0, 0},
        {608, PLAT_VK_RIGHT, false, 10, 0, 0, 0},  {608, PLAT_VK_DOWN, true, 0, -1, 0, 0},
        // The preview pans by a share of its distance (z is -10): left moves it right.
        {0, PLAT_VK_LEFT, false, 0, 0, -0.05f, 0}, {0, PLAT_VK_UP, false, 0, 0, 0, 0.05f},
        {0, PLAT_VK_RIGHT, true, 0, 0, 0.005f, 0}, {0, PLAT_VK_DOWN, true, 0, 0, 0, -0.005f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.win) + " key " + std::to_string(c.vk));
        VEZEZU_startwind(c.win, "test");
        flt[0].x = flt[0].y = 0.0f;
        flt[0].z = -10.0f;
        set.fuse_osx = set.fuse_osy = 0.0f;
        key(c.vk, c.shift);
        EXPECT_FLOAT_EQ(set.fuse_osx, c.osx);
        EXPECT_FLOAT_EQ(set.fuse_osy, c.osy);
        EXPECT_NEAR(flt[0].x, c.x, 1e-6f);
        EXPECT_NEAR(flt[0].y, c.y, 1e-6f);
    }
}

// Each Pan item of the View menu moves the body view the way its name says (a step of 10, or
// of 1 when fine), and the key it shows beside it does the same. (Up and Down were named the
// other way round.)
TEST_F(Keys, EachPanItemMovesTheViewAsNamedAndItsKeyDoesTheSame)
{
    int items = 0;
    for (int code = PLN_CMD_PAN_LEFT; code <= PLN_CMD_PAN_DOWN_FINE; ++code) {
        const std::string text = menu_item_text(code);
        if (text.rfind("Pan ", 0) != 0) continue;
        SCOPED_TRACE(text);
        ++items;
        const float step = text.find("fine") != std::string::npos ? 1.0f : 10.0f;
        const struct {
            const char *word;
            float dx, dy;
        } ways[] = {{"Pan left", -1, 0}, {"Pan right", 1, 0}, {"Pan up", 0, 1}, {"Pan down", 0, -1}};
        float dx = 0.0f, dy = 0.0f;
        for (const auto &w : ways)
            if (text.rfind(w.word, 0) == 0) dx = w.dx * step, dy = w.dy * step;
        for (const bool by_key : {false, true}) {
            VEZEZU_startwind(412, "test");
            set.fuse_osx = set.fuse_osy = 0.0f;
            if (by_key) EXPECT_TRUE(press_menu_key(code)) << "no key beside it";
            else APPLICATION_handlemenu(code);
            EXPECT_FLOAT_EQ(set.fuse_osx, dx) << (by_key ? "its key" : "the item");
            EXPECT_FLOAT_EQ(set.fuse_osy, dy) << (by_key ? "its key" : "the item");
        }
    }
    EXPECT_EQ(items, 8);
}

TEST_F(Keys, LettersTurnTheViewButTypeIntoAnOpenChooser)
{
    flt[0].psi = 355.0f;
    key('A');
    EXPECT_FLOAT_EQ(flt[0].psi, 5.0f);  // wrapped into 0..360
    key('D');
    EXPECT_FLOAT_EQ(flt[0].psi, 355.0f);
    flt[0].phi = 0.0f;
    key('S');
    EXPECT_FLOAT_EQ(flt[0].phi, 350.0f);
    key('W');
    EXPECT_FLOAT_EQ(flt[0].phi, 360.0f);  // the top of 0..360
    key(PLAT_VK_SPACE);
    EXPECT_EQ(set.draw_wire, 1);

    // In the file chooser 'd' is part of a name; '=' still zooms.
    ren.zoom_act = 1.0f;
    std::string typed;
    // Each step runs in one of the chooser's frames, before its messages.
    auto post = [](int vk) {
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
    };
    menu(PLN_CMD_OPEN, {[post] {
                   g_cs_input[0] = 0;
                   post('D');
               },
               [post] { post(PLAT_VK_EQUALS); }, [&typed] { typed = g_cs_input; }, cancel()[0], cancel()[1]});
    EXPECT_EQ(typed, "d");
    EXPECT_FLOAT_EQ(flt[0].psi, 355.0f);
    EXPECT_FLOAT_EQ(ren.zoom_act, 1.05f);
}

TEST_F(Keys, ZoomStaysWithinItsLimits)
{
    const struct {
        int win;
        float start;
        int command, times;
        float want;
    } cases[] = {
        {0, 1.0f, 821, 200, 100.0f},  {0, 1.0f, 822, 200, 0.1f},   {0, 1.0f, 824, 1, 1.005f},
        {412, 1.0f, 821, 200, 100.0f}, {412, 5.0f, 822, 200, 1.0f}, {608, 1.0f, 825, 1, 1.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("window " + std::to_string(c.win) + " command " + std::to_string(c.command));
        VEZEZU_startwind(c.win, "test");
        ren.zoom_act = set.fuse_zoom = c.start;
        for (int i = 0; i < c.times; ++i) APPLICATION_handlemenu(c.command);
        EXPECT_FLOAT_EQ(c.win == 0 ? ren.zoom_act : set.fuse_zoom, c.want);
    }
}

TEST_F(Keys, FunctionKeysSmoothTheBodies)
{
    // A fuselage with a dent in one section: F1 rounds it a step, F6 evens it along the body.
    for (int vk : {112, 117}) {
        SCOPED_TRACE(vk);
        menu(PLN_CMD_NEW);
        pln_struct &a = pln[0];
        a.body_r[PART_FUSELAGE] = 10.0f;
        a.body_X[PART_FUSELAGE][5][3] = 0.5f;
        key(vk);
        EXPECT_GT(a.body_X[PART_FUSELAGE][5][3], 0.5f);
        EXPECT_LT(a.body_X[PART_FUSELAGE][5][3], 1.85f);
    }
    // Insert, the tenth key, smooths the weapon being edited.
    menu(PLN_CMD_NEW);
    pln[0].body_X[WPN_EDIT_SLOT][5][3] = 0.5f;
    key(PLAT_VK_INSERT);
    EXPECT_GT(pln[0].body_X[WPN_EDIT_SLOT][5][3], 0.5f);
}

}  // namespace hullwright_keys_test
