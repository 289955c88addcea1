// The framebuffer-object entry points, which this OpenGL reaches only by name (the core names,
// else the EXT ones: the same values), and the enums drawn with them.
#pragma once

#include <GL/gl.h>

constexpr GLenum FRAMEBUFFER = 0x8D40, COLOR_ATTACHMENT0 = 0x8CE0, FRAMEBUFFER_COMPLETE = 0x8CD5,
                 FRAMEBUFFER_BINDING = 0x8CA6;

// An entry point looked up through `proc` by its first name, else its second; null without `proc`.
inline void *gl_proc_either(void *(*proc)(const char *name), const char *first, const char *second)
{
    if (!proc) return nullptr;
    void *p = proc(first);
    return p ? p : proc(second);
}

struct gl_framebuffer_procs {
    void (*gen)(GLsizei, GLuint *) = nullptr;
    void (*bind)(GLenum, GLuint) = nullptr;
    void (*attach_tex)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum (*status)(GLenum) = nullptr;

    // The four looked up through `proc`; true when all were found.
    bool find(void *(*proc)(const char *name))
    {
        auto look = [proc](const char *core, const char *ext) { return gl_proc_either(proc, core, ext); };
        gen = reinterpret_cast<decltype(gen)>(look("glGenFramebuffers", "glGenFramebuffersEXT"));
        bind = reinterpret_cast<decltype(bind)>(look("glBindFramebuffer", "glBindFramebufferEXT"));
        attach_tex = reinterpret_cast<decltype(attach_tex)>(look("glFramebufferTexture2D", "glFramebufferTexture2DEXT"));
        status = reinterpret_cast<decltype(status)>(look("glCheckFramebufferStatus", "glCheckFramebufferStatusEXT"));
        return gen && bind && attach_tex && status;
    }
};
