/* A stand-in plug-in that ends the program where ENDS_IN says, or never returns from there:
 * nowhere, its constructor, its start, an exit(3) in its start, its drawing hook, an abort()
 * in its stop, or a loop without end in its start or its drawing hook. Built once per place. */
#include <stdlib.h>
#include <unistd.h>

#include "kestovar_plugin.h"

#define EXPORT __attribute__((visibility("default")))

/* The places, as the build numbers them (the preprocessor compares them). */
#define NOWHERE 0
#define IN_CONSTRUCTOR 1
#define IN_START 2
#define EXIT_IN_START 3
#define IN_DRAW 4
#define ABORT_IN_STOP 5
#define HANG_IN_START 6
#define HANG_IN_DRAW 7

/* A write through a null pointer the compiler cannot see is null: a segmentation fault. */
__attribute__((unused)) static void fault(void)
{
    volatile int *volatile nowhere = 0;
    *nowhere = 1;
}

/* Waits for ever, as a plug-in stuck in a loop does (without spinning a processor). */
__attribute__((unused)) static void hang(void)
{
    for (;;) pause();
}

#if ENDS_IN == IN_CONSTRUCTOR
__attribute__((constructor)) static void on_load(void) { fault(); }
#endif

EXPORT int kv_plugin_start(const kv_plugin_api *api)
{
    (void)api;
#if ENDS_IN == IN_START
    fault();
#elif ENDS_IN == EXIT_IN_START
    exit(3);
#elif ENDS_IN == HANG_IN_START
    hang();
#endif
    return 1;
}

EXPORT void kv_plugin_stop(void)
{
#if ENDS_IN == ABORT_IN_STOP
    abort();
#endif
}
EXPORT void kv_plugin_enable(void) {}
EXPORT void kv_plugin_disable(void) {}

EXPORT int kv_plugin_draw(int phase)
{
#if ENDS_IN == IN_DRAW
    fault();
#elif ENDS_IN == HANG_IN_DRAW
    hang();
#endif
    return phase >= 0;
}
