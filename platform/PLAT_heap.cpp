// How the C library keeps memory the process frees.
#include "PLAT.H"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool PLAT_keep_freed_memory()
{
#if defined(__GLIBC__)
    // The driver frees and takes again a megabyte or two every frame: given back to the system
    // it is faulted in anew each frame, which the adaptive limits allowed in some runs and not others.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;
    return mapped && trimmed;
#else
    return false;
#endif
}

void PLAT_heap_sizes(std::size_t *held, std::size_t *mapped)
{
    *held = *mapped = 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    *held = m.arena;
    *mapped = m.hblkhd;
#endif
}
