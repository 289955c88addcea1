#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "PLAT.H"

static std::string exe_folder_override;

void PLAT_override_exe_folder(const char *folder) { exe_folder_override = folder ? folder : ""; }

int PLAT_exe_path(char *out, int size)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    std::string path;
    if (!exe_folder_override.empty()) {
        path = exe_folder_override;
        if (path.back() != '/') path += '/';
        path += "program";
    } else {
        char buf[4096];
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return 0;
        buf[n] = 0;
        path = buf;
    }
    if ((int)path.size() >= size) return 0;  // a cut path would name another folder
    std::memcpy(out, path.c_str(), path.size() + 1);
    return (int)path.size();
}

int PLAT_list_dir(const char *path, std::vector<PLAT_dir_entry> &entries)
{
    entries.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec), end;
    if (ec) return 0;
    for (; it != end; it.increment(ec)) {
        if (ec) return 0;
        std::error_code ec2;
        entries.push_back({it->path().filename().string(), it->is_directory(ec2) ? 1 : 0});
    }
    std::sort(entries.begin(), entries.end(),
              [](const PLAT_dir_entry &a, const PLAT_dir_entry &b) { return a.name < b.name; });
    return 1;
}

void *PLAT_module_load(const char *path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void *PLAT_module_symbol(void *module, const char *name)
{
    return module && name ? dlsym(module, name) : nullptr;
}

void PLAT_module_free(void *module)
{
    if (module) dlclose(module);
}

void *PLAT_note_keep(const char *path, int size)
{
    if (!path || size <= 0) return nullptr;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    void *view = ftruncate(fd, size) == 0 ? mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                                          : MAP_FAILED;
    close(fd);
    return view == MAP_FAILED ? nullptr : view;
}

void PLAT_note_drop(void *view, int size)
{
    if (view) munmap(view, static_cast<size_t>(size));
}
