// Drives widgets through the frame loop on the scripted backend: the test's drawing
// function stands in for the program's frame, the mouse is moved and clicked by window
// messages in layout units of the open window, and keys are pressed by key messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "frame_script.H"
#include "stub_program.H"
#include "HL_GRAPH.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

namespace widget_test {

// What the frame draws in place of the program's update.
inline std::function<void()> &frame_body()
{
    static std::function<void()> body;
    return body;
}

// Runs before each frame's messages are handled (inside modal loops too).
inline std::function<void()> &before_messages()
{
    static std::function<void()> hook;
    return hook;
}

// The scratch image, for window openings that build the background in it.
inline unsigned char *scratch_image()
{
    alignas(16) static unsigned char image[SCRATCH_BYTES];
    return image;
}

inline std::string &alert_line(int i)
{
    static std::string lines[4];
    return lines[i];
}

// The key that types c and whether Shift goes with it: letters, digits, the blank and the
// punctuation the tests type; '\r' is Return and '\b' Backspace.
inline void key_of(char c, int *vk, bool *shift)
{
    *shift = (c >= 'A' && c <= 'Z') || c == ':';
    if (c >= 'a' && c <= 'z') *vk = PLAT_VK_A + (c - 'a');
    else if (c >= 'A' && c <= 'Z') *vk = PLAT_VK_A + (c - 'A');
    else if (c >= '0' && c <= '9') *vk = PLAT_VK_0 + (c - '0');
    else if (c == ' ') *vk = PLAT_VK_SPACE;
    else if (c == '.') *vk = PLAT_VK_PERIOD;
    else if (c == '-') *vk = PLAT_VK_MINUS;
    else if (c == '/') *vk = PLAT_VK_SLASH;
    else if (c == ':') *vk = PLAT_VK_SEMICOLON;
    else if (c == '\r') *vk = PLAT_VK_RETURN;
    else if (c == '\b') *vk = PLAT_VK_BACK;
    else {
        ADD_FAILURE() << "no key types '" << c << "'";
        *vk = PLAT_VK_SPACE;
    }
}

class WidgetFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::scripted_frame_start(APP_HULLWRIGHT, stub_program_hooks());
        if (!scratch_array) scratch_array = scratch_image();
        mnu.entry_field = -1;
        dsp.x_res_now = 1024;
        dsp.y_res_now = 768;
        VEZEZU_set_layout_scale();
        active_popup_code = select_popup_code = popup_menu_select = 0;
        g_cs_input[0] = 0;
        for (auto &line : {0, 1, 2, 3}) alert_line(line).clear();
        alert_test_hook = [](int type, const char *const lines[4]) {
            for (int i = 0; i < 4; ++i) alert_line(i) = lines[i];
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
        frame_body() = nullptr;
        before_messages() = nullptr;
        program_hooks.frame_draw = [] {
            if (frame_body()) frame_body()();
        };
        program_hooks.frame_after_menu_slide = [] {
            if (before_messages()) before_messages()();
        };
        kvtest::create_program_window();
        PLAT_show_window(wnd.wind, 1);  // the first paint: frames run in full from now on
        frame();
    }
    void TearDown() override
    {
        alert_test_hook = nullptr;
        frame_body() = nullptr;
        before_messages() = nullptr;
        program_hooks = stub_program_hooks();
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
    }

    // One frame, 20 ms after the previous one.
    static void frame() { kvtest::scripted_frame(); }
    // Posts a mouse move to (x, y), layout units of the open window.
    static void post_move(float x, float y) { kvtest::post_mouse_move(x, y); }
    // A key goes down and up; Shift is held or not while the next frame handles it.
    static void post_key(int vk, bool shift = false)
    {
        PLAT_script_set_key(PLAT_VK_SHIFT, shift ? 1 : 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, 0);
        PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, 0);
    }
    // Posts the key that types c.
    static void post_char(char c)
    {
        int vk;
        bool shift;
        key_of(c, &vk, &shift);
        post_key(vk, shift);
    }
    // Types the text one key a frame.
    static void type(const char *text)
    {
        for (const char *p = text; *p; ++p) {
            post_char(*p);
            frame();
        }
    }
    static void post_down() { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0); }
    static void post_up() { PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0); }

    // The mouse moves to (x, y) and the button goes down there: the widgets of the frame see the click.
    static void click(float x, float y) { kvtest::scripted_click(x, y); }
    // The mouse rests at (x, y) for a frame.
    static void hover(float x, float y)
    {
        post_move(x, y);
        frame();
    }
    // The middle of item i of the open widget pop-up.
    static std::pair<float, float> popup_item(int i)
    {
        return {(mnu.itemx1[1019][i] + mnu.itemx2[1019][i]) / 2, (mnu.itemy1[1019][i] + mnu.itemy2[1019][i]) / 2};
    }
    // The button goes down at (x, y) and is held while the mouse moves to each point.
    static void drag(float x, float y, std::initializer_list<std::pair<float, float>> path)
    {
        post_move(x, y);
        post_down();
        frame();
        for (auto p : path) {
            post_move(p.first, p.second);
            frame();
        }
        post_up();
        frame();
    }
};

}  // namespace widget_test
