// Movies through the module kestovar_movie.so (platform/movie/), loaded at the first call:
// beside the program, else where this build put it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "PLAT.H"
#include "PLAT_internal.H"
#include "movie/PLAT_movie_calls.H"

namespace {

// Movie writing and decoding are passed on to a table of function pointers taken from a shared
// library, so the program can run without it. The calls that open, write, close or decode a movie
// reach that table through movie_calls(), which searches once and keeps the result. When there is
// no table, load_failure holds the reason, and opening, decoding and the missing check hand it to
// the caller.
std::string load_failure;

// The first place that yields a table ends the search; a thread that calls meanwhile waits in
// call_once. The library is never closed, so the table's functions stay loaded.
const plat_movie_calls *movie_calls()
{
    static const plat_movie_calls *calls = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::string places[2] = {ec ? std::string() : (exe.parent_path() / "kestovar_movie.so").string(),
                                 KESTOVAR_MOVIE_MODULE};
        for (const std::string &p : places) {
            if (p.empty() || !std::filesystem::exists(p, ec)) continue;
            void *lib = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!lib) {
                const char *e = dlerror();
                // Kept while the search goes on: if the second place holds no file, this reason is
                // reported instead of the general "missing" text below.
                load_failure = "The movie library " + p + " does not load: " + (e ? e : "no reason given") + ".";
                continue;
            }
            auto table = reinterpret_cast<const plat_movie_calls *(*)()>(dlsym(lib, "kestovar_movie_calls"));
            if (table) {
                calls = table();
                return;
            }
            load_failure = "The movie library " + p + " is not this program's.";
        }
        if (load_failure.empty())
            load_failure = "The movie library kestovar_movie.so is missing beside the program, so movies cannot be written.";
    });
    return calls;
}

}  // namespace

const char *PLAT_movie_missing()
{
    const plat_movie_calls *c = movie_calls();
    return c ? c->missing() : load_failure.c_str();
}

plat_movie *PLAT_movie_open(const char *path, int dx, int dy, int fps, std::string &why)
{
    // Checked before the file is made, so without the module an existing file at path is not
    // truncated.
    const plat_movie_calls *c = movie_calls();
    if (!c) {
        why = load_failure;
        return nullptr;
    }
    // The encoder's own opening follows links: the file is made here first, a plain one.
    const int fd = plat_open_to_write(path, O_WRONLY | O_TRUNC);
    if (fd < 0) {
        why = std::string("the file: ") + std::strerror(errno);
        return nullptr;
    }
    close(fd);
    return c->open(path, dx, dy, fps, why);
}

bool PLAT_movie_frame(plat_movie *m, const unsigned char *rgba, int src_w, int src_h, long long t600, std::string &why)
{
    // A movie exists only when the module opened it.
    return movie_calls()->frame(m, rgba, src_w, src_h, t600, why);
}

bool PLAT_movie_close(plat_movie *m, std::string &why) { return movie_calls()->close(m, why); }

bool PLAT_movie_decode(const char *path, plat_movie_info &info, std::vector<std::vector<unsigned char>> *rgb_frames,
                       int keep_frames, std::string &why)
{
    const plat_movie_calls *c = movie_calls();
    if (!c) {
        // Cleared so that the caller finds no values from an earlier decode; rgb_frames is left
        // untouched.
        info = plat_movie_info{};
        why = load_failure;
        return false;
    }
    return c->decode(path, info, rgb_frames, keep_frames, why);
}

void PLAT_limit_file_size(long long bytes)
{
    // Past the limit a write fails with an error instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    // The hard limit drops too, so an unprivileged process cannot raise it again. It covers every
    // file the process writes, not only movies.
    lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

