// Where calls come from, for the timed tools' --callers: the innermost return addresses of
// each call, counted, and printed busiest first as object file and offset (for
// addr2line -f -C -e FILE OFFSET). Noting a site allocates; what it allocates is not noted.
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

struct site {
    void *pc[12] = {};
    bool operator<(const site &o) const { return std::memcmp(pc, o.pc, sizeof pc) < 0; }
};
using table = std::map<site, long>;

// Set while a site is being noted: the allocations it makes are the tool's own.
inline thread_local bool in_tracking = false;

// Counts the caller `skip` frames up from here in `sites` (nothing when sites is null).
__attribute__((noinline)) inline void note(table *sites, int skip)
{
    if (!sites || in_tracking) return;
    in_tracking = true;
    void *frames[14] = {};
    const int n = backtrace(frames, 14);
    site s;
    for (int i = skip; i < n && i - skip < 12; ++i) s.pc[i - skip] = frames[i];
    ++(*sites)[s];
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

inline void print(const char *what, const table &sites, double frames)
{
    std::vector<std::pair<long, site>> order;
    for (const auto &e : sites) order.push_back({e.second, e.first});
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("%s by caller (per frame):\n", what);
    for (size_t k = 0; k < order.size() && k < 40; ++k) {
        std::printf("%8.1f", order[k].first / frames);
        for (void *pc : order[k].second.pc) {
            if (!pc) break;
            Dl_info info{};
            if (dladdr(pc, &info) && info.dli_fname) {
                const char *slash = std::strrchr(info.dli_fname, '/');
                std::printf("  %s+0x%lx", slash ? slash + 1 : info.dli_fname,
                            (unsigned long)((char *)pc - (char *)info.dli_fbase - 1));
            } else {
                char name[256];
                unsigned long offset = 0;
                if (mapped_file(pc, name, sizeof name, &offset)) std::printf("  %s+0x%lx", name, offset);
                else std::printf("  %p", pc);
            }
        }
        std::printf("\n");
    }
}

}  // namespace call_sites
