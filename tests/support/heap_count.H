// Every heap allocation of the process, the driver's too, passes through count_allocation(),
// which the one program including this defines; freeing is passed straight on.
#pragma once

#include <cstddef>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}
static void count_allocation();
extern "C" void *malloc(size_t n)
{
    count_allocation();
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t m)
{
    count_allocation();
    return __libc_calloc(n, m);
}
extern "C" void *realloc(void *p, size_t n)
{
    count_allocation();
    return __libc_realloc(p, n);
}
extern "C" void free(void *p) { __libc_free(p); }
