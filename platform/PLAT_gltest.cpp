// A hidden window with a legacy OpenGL context, for tests that draw.
#include <SDL.h>

#include "PLAT.H"

namespace {
SDL_Window *test_window = nullptr;
SDL_GLContext test_context = nullptr;
}  // namespace

int PLAT_gltest_open(int width, int height)
{
    // Open already: made current again, since a program window may have taken the thread since.
    if (test_window) return SDL_GL_MakeCurrent(test_window, test_context) == 0 ? 1 : 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    test_window = SDL_CreateWindow("Kestovar test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!test_window) return 0;
    test_context = SDL_GL_CreateContext(test_window);
    if (!test_context) {
        SDL_DestroyWindow(test_window);
        test_window = nullptr;
        return 0;
    }
    SDL_GL_MakeCurrent(test_window, test_context);
    return 1;
}

void *PLAT_gltest_proc_address(const char *name)
{
    return test_window && name ? SDL_GL_GetProcAddress(name) : nullptr;
}

void PLAT_gltest_close()
{
    if (test_context) SDL_GL_DeleteContext(test_context);
    if (test_window) SDL_DestroyWindow(test_window);
    test_context = nullptr;
    test_window = nullptr;
}
