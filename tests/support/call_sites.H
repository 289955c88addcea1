// Where calls come from, for the timed tools' --callers: the return addresses of each call,
// counted, and printed busiest first as object file and offset (for
// addr2line -f -C -e FILE OFFSET): the innermost few, then the first few of the program's own
// code, so a call made deep inside a library still names the program's caller. Noting a site
// allocates; what it allocates is not noted.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace call_sites {

constexpr int kDepth = 40;
struct site {
    void *pc[kDepth] = {};
    bool operator<(const site &o) const { return std::memcmp(pc, o.pc, sizeof pc) < 0; }
};
using table = std::map<site, long>;

// Set while a site is being noted: the allocations it makes are the tool's own.
inline thread_local bool in_tracking = false;

// The calls on the stack from the caller `skip` frames up from here (0: the one that called this).
__attribute__((noinline)) inline site caller(int skip)
{
    void *frames[kDepth + 4] = {};
    const int n = backtrace(frames, kDepth + 4);
    site s;
    for (int i = skip + 1; i < n && i - skip - 1 < kDepth; ++i) s.pc[i - skip - 1] = frames[i];
    return s;
}

// Counts the caller `skip` frames up from here in `sites` (nothing when sites is null).
__attribute__((noinline)) inline void note(table *sites, int skip)
{
    if (!sites || in_tracking) return;
    in_tracking = true;
    ++(*sites)[caller(skip)];
    in_tracking = false;
}

// Its first call loads the unwinder; a tool makes it before it counts anything.
inline void warm_up()
{
    void *warm[2];
    backtrace(warm, 2);
}

// The mapped file holding pc and pc's offset in it, from the process's own map (for code
// dladdr does not know, such as a driver's).
inline bool mapped_file(void *pc, char *name, std::size_t size, unsigned long *offset)
{
    FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    char line[1024];
    bool found = false;
    const unsigned long at = reinterpret_cast<unsigned long>(pc);
    while (!found && std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0, off = 0;
        char path[768] = {};
        if (std::sscanf(line, "%lx-%lx %*s %lx %*s %*s %767s", &lo, &hi, &off, path) < 3) continue;
        if (at < lo || at >= hi || !path[0]) continue;
        const char *slash = std::strrchr(path, '/');
        std::snprintf(name, size, "%s", slash ? slash + 1 : path);
        *offset = at - lo + off - 1;
        found = true;
    }
    std::fclose(maps);
    return found;
}

// pc in the program's own executable (not in a shared library)?
inline bool in_program(void *pc)
{
    Dl_info info{};
    if (!dladdr(pc, &info) || !info.dli_fname) return false;
    Dl_info self{};
    return dladdr(reinterpret_cast<void *>(&in_program), &self) && self.dli_fname &&
           std::strcmp(info.dli_fname, self.dli_fname) == 0;
}

// The object file of pc, without its folder ("?" when unknown).
inline void file_of(void *pc, char *name, std::size_t size, unsigned long *offset)
{
    Dl_info info{};
    if (dladdr(pc, &info) && info.dli_fname) {
        const char *slash = std::strrchr(info.dli_fname, '/');
        std::snprintf(name, size, "%s", slash ? slash + 1 : info.dli_fname);
        *offset = (unsigned long)((char *)pc - (char *)info.dli_fbase - 1);
        return;
    }
    if (!mapped_file(pc, name, size, offset)) std::snprintf(name, size, "?"), *offset = 0;
}

// Whose call the site is: the program's own (its innermost frame past the C and C++ runtime is
// the program's) or a library's (the graphics driver's, the window system's ...), which the
// program only asked for work that the library chose to allocate for.
inline bool made_by_program(const site &s)
{
    for (void *pc : s.pc) {
        if (!pc) break;
        if (in_program(pc)) return true;
        char name[256];
        unsigned long offset = 0;
        file_of(pc, name, sizeof name, &offset);
        if (std::strncmp(name, "libc.so", 7) == 0 || std::strncmp(name, "libstdc++", 9) == 0 ||
            std::strncmp(name, "libgcc_s", 8) == 0)
            continue;
        return false;
    }
    return false;
}

// The count of a table's calls that the program made itself.
inline long program_count(const table &sites)
{
    long n = 0;
    for (const auto &e : sites)
        if (made_by_program(e.first)) n += e.second;
    return n;
}

// The busiest 40 sites (with only_program, of the program's own calls alone).
inline void print(const char *what, const table &sites, double frames, bool only_program = false)
{
    std::vector<std::pair<long, site>> order;
    for (const auto &e : sites)
        if (!only_program || made_by_program(e.first)) order.push_back({e.second, e.first});
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("%s by caller (per frame; the innermost frames, then \"..\" and the program's first):\n", what);
    for (size_t k = 0; k < order.size() && k < 40; ++k) {
        std::printf("%8.1f %s", order[k].first / frames, made_by_program(order[k].second) ? "ours  " : "driver");
        int shown = 0, own = 0;
        bool skipped = false;
        for (void *pc : order[k].second.pc) {
            if (!pc || own == 3) break;
            const bool mine = in_program(pc);
            if (shown >= 4 && !mine && own == 0) {
                skipped = true;
                continue;
            }
            if (skipped) std::printf("  ..");
            skipped = false;
            char name[256];
            unsigned long offset = 0;
            file_of(pc, name, sizeof name, &offset);
            std::printf("  %s+0x%lx", name, offset);
            ++shown;
            own += mine;
        }
        std::printf("\n");
    }
}

}  // namespace call_sites
