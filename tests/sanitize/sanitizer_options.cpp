// Linked into every program and test of a sanitizer build (KESTOVAR_SANITIZE), so that a
// flight or a test run by hand reports as the test command does: halt at the first finding,
// a stack with every report, and the leak and race suppressions of lsan.supp and tsan.supp
// beside this file.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" {

const char *__asan_default_options() { return "halt_on_error=1"; }

const char *__ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

const char *__lsan_default_options() { return "suppressions=" KESTOVAR_LSAN_SUPPRESSIONS; }

const char *__tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1:suppressions=" KESTOVAR_TSAN_SUPPRESSIONS;
}

#if KESTOVAR_KEEP_GL_DRIVER
// The address and thread sanitizers' runtimes intercept dlclose; this definition takes its
// name, and every library but the GL driver goes on to their interceptor.
int __interceptor_dlclose(void *handle);

// The GL driver unloads itself when the window system closes, before the leak check at exit,
// and a leak from an unloaded library is reported with no name a suppression could match. So
// the driver (Mesa's "*_dri.so") stays loaded to the exit here; every other library, our
// plug-ins among them, unloads as it does in the normal build.
int dlclose(void *handle)
{
    link_map *map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
        const char *slash = std::strrchr(map->l_name, '/');
        const char *name = slash ? slash + 1 : map->l_name;
        const size_t n = std::strlen(name);
        if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0) return 0;
    }
    return __interceptor_dlclose(handle);
}
#endif
}
