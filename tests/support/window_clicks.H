// One frame of an immediate-mode window on the plain background, the mouse clicking or
// dragging at a point of the layout during one frame, and how many pixels two screens differ.
#pragma once

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"

namespace window_clicks {

inline void frame(void (*window)())
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    OGL_plot_background();
    window();
}

inline void click(void (*window)(), float x, float y)
{
    inp.mx = x, inp.my = y;
    inp.mouse_clicked = 1;
    frame(window);
    inp.mouse_clicked = 0;
    inp.mx = inp.my = -100.0f;
}

inline void drag(void (*window)(), float x, float y)
{
    inp.mx = x, inp.my = y;
    inp.now_dragging = 1;
    frame(window);
    inp.now_dragging = 0;
    inp.mx = inp.my = -100.0f;
}

// Pixels (RGB) in which two pictures differ.
inline int differing(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
    int n = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
    return n;
}

}  // namespace window_clicks
