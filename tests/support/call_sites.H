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
    void *pc[6] = {};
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
    void *frames[8] = {};
    const int n = backtrace(frames, 8);
    site s;
    for (int i = skip; i < n && i - skip < 6; ++i) s.pc[i - skip] = frames[i];
    ++(*sites)[s];
    in_tracking = false;
}

// Its first call loads the unwinder; a tool makes it before it counts anything.
inline void warm_up()
{
    void *warm[2];
    backtrace(warm, 2);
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
                std::printf("  %p", pc);
            }
        }
        std::printf("\n");
    }
}

}  // namespace call_sites
