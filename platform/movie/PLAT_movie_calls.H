// The movie module's table: what platform/PLAT_movie.cpp finds in kestovar_movie.so by the one
// name kestovar_movie_calls. Each entry does what its PLAT_movie_ namesake in PLAT.H says.
#ifndef PLAT_MOVIE_CALLS_H
#define PLAT_MOVIE_CALLS_H

#include <string>
#include <vector>

#include "PLAT.H"

struct plat_movie_calls {
    const char *(*missing)();
    plat_movie *(*open)(const char *path, int dx, int dy, int fps, std::string &why);
    bool (*frame)(plat_movie *m, const unsigned char *rgba, int src_w, int src_h, long long t600, std::string &why);
    bool (*close)(plat_movie *m, std::string &why);
    bool (*decode)(const char *path, plat_movie_info &info, std::vector<std::vector<unsigned char>> *rgb_frames,
                   int keep_frames, std::string &why);
};

#endif
