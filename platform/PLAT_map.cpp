// Read-only file views over POSIX open/read/mmap.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "PLAT.H"

namespace {

// A file handle is the descriptor plus one, so that descriptor 0 is not null.
int fd_of(void *file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file) - 1); }

struct mapping_rec {
    int fd;
    int size;
};

// A view of a file up to this size is the file read into a kept buffer, not a mapping:
// unmapping stops every thread of the process for a TLB flush (the GL driver's too), which
// cost a start more than all its reading. The buffers are kept for the next views, so their
// pages are touched once; larger files are mapped.
const size_t KEPT_VIEW_MAX = size_t(16) << 20;

struct kept_buffer {
    unsigned char *data;
    size_t capacity;
    bool in_use;
};
std::mutex kept_mutex;
// Guarded by kept_mutex. Never destroyed: a view may be given back while the process exits,
// and the buffers stay reachable to the end rather than read as leaked.
std::vector<kept_buffer> &kept = *new std::vector<kept_buffer>;

unsigned char *kept_take(size_t size)
{
    std::lock_guard<std::mutex> lock(kept_mutex);
    kept_buffer *best = nullptr;
    for (kept_buffer &b : kept)
        if (!b.in_use && b.capacity >= size && (!best || b.capacity < best->capacity)) best = &b;
    if (!best) {
        size_t capacity = size_t(1) << 20;
        while (capacity < size) capacity *= 2;
        for (kept_buffer &b : kept)
            if (!b.in_use && (!best || b.capacity < best->capacity)) best = &b;
        // Kept buffers too small are grown; the number of buffers is the most views open at once.
        if (best) {
            std::free(best->data);
            best->data = nullptr;
        } else {
            kept.push_back({nullptr, 0, false});
            best = &kept.back();
        }
        best->data = static_cast<unsigned char *>(std::malloc(capacity));
        best->capacity = best->data ? capacity : 0;
        if (!best->data) return nullptr;
    }
    best->in_use = true;
    return best->data;
}

bool kept_give_back(const unsigned char *view)
{
    std::lock_guard<std::mutex> lock(kept_mutex);
    for (kept_buffer &b : kept)
        if (b.in_use && b.data == view) {
            b.in_use = false;
            return true;
        }
    return false;
}

// The whole file at fd into buf; false on a short or failed read.
bool read_whole(int fd, unsigned char *buf, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buf + done, size - done, static_cast<off_t>(done));
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    if (static_cast<size_t>(m->size) <= KEPT_VIEW_MAX) {
        if (unsigned char *buf = kept_take(static_cast<size_t>(m->size))) {
            if (read_whole(m->fd, buf, static_cast<size_t>(m->size))) return buf;
            kept_give_back(buf);  // a read that fails is tried as a mapping
        }
    }
    void *p = ::mmap(nullptr, static_cast<size_t>(m->size), PROT_READ, MAP_PRIVATE, m->fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char *>(p);
}

int PLAT_map_size(void *mapping) { return mapping ? static_cast<mapping_rec *>(mapping)->size : 0; }

void PLAT_map_unview(unsigned char *view, int size)
{
    if (view && size > 0 && !kept_give_back(view)) ::munmap(view, static_cast<size_t>(size));
}

void PLAT_map_close_file(void *file)
{
    if (file) ::close(fd_of(file));
}

void PLAT_map_close_mapping(void *mapping) { delete static_cast<mapping_rec *>(mapping); }
