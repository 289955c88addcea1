// Read-only file mapping over POSIX open/mmap.
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PLAT.H"

namespace {

// A file handle is the descriptor plus one, so that descriptor 0 is not null.
int fd_of(void *file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file) - 1); }

struct mapping_rec {
    int fd;
    int size;
};

}  // namespace

void *PLAT_map_open_file(const char *path)
{
    if (!path) return nullptr;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return reinterpret_cast<void *>(static_cast<std::intptr_t>(fd) + 1);
}

void *PLAT_map_create(void *file)
{
    if (!file) return nullptr;
    struct stat st;
    if (::fstat(fd_of(file), &st) != 0) return nullptr;
    // Sizes are 32-bit counts; larger files are outside the design and are refused.
    if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > INT_MAX) return nullptr;
    return new mapping_rec{fd_of(file), static_cast<int>(st.st_size)};
}

unsigned char *PLAT_map_view(void *mapping)
{
    if (!mapping) return nullptr;
    const mapping_rec *m = static_cast<mapping_rec *>(mapping);
    void *p = ::mmap(nullptr, static_cast<size_t>(m->size), PROT_READ, MAP_PRIVATE, m->fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char *>(p);
}

int PLAT_map_size(void *mapping) { return mapping ? static_cast<mapping_rec *>(mapping)->size : 0; }

void PLAT_map_unview(unsigned char *view, int size)
{
    if (view && size > 0) ::munmap(view, static_cast<size_t>(size));
}

void PLAT_map_close_file(void *file)
{
    if (file) ::close(fd_of(file));
}

void PLAT_map_close_mapping(void *mapping) { delete static_cast<mapping_rec *>(mapping); }
