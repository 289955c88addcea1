#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "PLAT.H"
#include "PLAT_internal.H"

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

namespace {

// A link in the place of a file the program writes (a symbolic one, or a second name of another
// file) is removed, so that what is written there is a file of its own, never the link's target.
void unlink_link(const char *path)
{
    struct stat st {};
    if (path && lstat(path, &st) == 0 && (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1))) unlink(path);
}

}  // namespace

int plat_open_to_write(const char *path, int flags)
{
    if (!path || !path[0]) {
        errno = ENOENT;
        return -1;
    }
    // A new file only: a link of that name is a name that exists, left as it is.
    if (!(flags & O_EXCL)) unlink_link(path);
    // Not blocking: a pipe of that name with no reader is refused at once, never waited on.
    const int fd = open(path, (flags & ~O_TRUNC) | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    int err = fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
    // Emptied only once it is known to be a plain file of its own.
    if (!err && (flags & O_TRUNC) && ftruncate(fd, 0) != 0) err = errno;
    if (!err && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
    if (err) {
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

std::FILE *PLAT_write_open(const char *path, const char *mode)
{
    const std::string m = mode ? mode : "";
    const bool append = m.find('a') != std::string::npos, both = m.find('+') != std::string::npos;
    if (!append && m.find('w') == std::string::npos) {
        errno = EINVAL;
        return nullptr;
    }
    int flags = both ? O_RDWR : O_WRONLY;
    flags |= append ? O_APPEND : O_TRUNC;
    if (m.find('x') != std::string::npos) flags |= O_EXCL;
    const int fd = plat_open_to_write(path, flags);
    if (fd < 0) return nullptr;
    std::FILE *f = fdopen(fd, append ? (both ? "a+" : "a") : (both ? "w+" : "w"));
    if (!f) {
        const int err = errno;
        close(fd);
        errno = err;
    }
    return f;
}

std::FILE *PLAT_log_open(const char *path, int *shared)
{
    if (shared) *shared = 0;
    const int fd = plat_open_to_write(path, O_WRONLY | O_APPEND);
    if (fd < 0) return nullptr;
    // Each process keeps a shared lock on its log for as long as it writes it; the one that gets
    // it alone first empties it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (ftruncate(fd, 0) != 0) {
            close(fd);
            return nullptr;
        }
        flock(fd, LOCK_SH);
    } else {
        if (shared) *shared = 1;
        flock(fd, LOCK_SH);
    }
    std::FILE *f = fdopen(fd, "a");
    if (!f) close(fd);
    return f;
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

namespace {

struct note_file {
    int fd = -1;
    int size = 0;
};
// A plain array: a library's handle may be dropped by its static destructors at the end.
note_file notes[8];
constexpr int note_count = static_cast<int>(sizeof notes / sizeof notes[0]);

// The system's reason, as a notice shows it.
void note_reason(char *error, int error_size, int err)
{
    if (error && error_size > 0) std::snprintf(error, static_cast<size_t>(error_size), "%s", std::strerror(err));
}

void copy_text(const std::string &text, char *out, int out_size)
{
    if (!out || out_size <= 0) return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(out_size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// A note's bytes are "<process id> <text>", the rest zeros. One without an id (an older note)
// reads as the text of a process that has ended.
void read_record(int fd, int size, long &pid, std::string &text)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t n = pread(fd, &bytes[0], bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    bytes.resize(std::strlen(bytes.c_str()));
    pid = 0;
    text = bytes;
    std::size_t digits = 0;
    while (digits < bytes.size() && digits < 12 && bytes[digits] >= '0' && bytes[digits] <= '9') ++digits;
    if (digits > 0 && digits < bytes.size() && bytes[digits] == ' ') {
        pid = std::strtol(bytes.c_str(), nullptr, 10);
        text = bytes.substr(digits + 1);
    }
}

bool write_record(const note_file &note, const char *text, int &err)
{
    std::string record = std::to_string(static_cast<long>(getpid())) + " " + (text ? text : "");
    record.resize(static_cast<std::size_t>(note.size) - 1);  // cut, or padded with zeros
    record.push_back('\0');
    const ssize_t n = pwrite(note.fd, record.data(), record.size(), 0);
    if (n == static_cast<ssize_t>(record.size())) return true;
    err = n < 0 ? errno : ENOSPC;  // a short write: the disk took only part of it
    return false;
}

}  // namespace

int PLAT_note_keep(const char *path, int size, char *was, int was_size, int *held_elsewhere, char *error,
                   int error_size)
{
    copy_text("", was, was_size);
    copy_text("", error, error_size);
    if (held_elsewhere) *held_elsewhere = 0;
    if (!path || size < 32) {
        note_reason(error, error_size, EINVAL);
        return -1;
    }
    note_file note;
    note.size = size;
    note.fd = plat_open_to_write(path, O_RDWR);
    if (note.fd < 0) {
        note_reason(error, error_size, errno);
        return -1;
    }
    auto fail = [&](int err) {
        note_reason(error, error_size, err);
        close(note.fd);
        return -1;
    };
    long pid = 0;
    std::string text;
    read_record(note.fd, size, pid, text);
    if (flock(note.fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK) return fail(err);
        // Kept by this process through another handle (the host's, for its plug-in manager).
        if (pid != static_cast<long>(getpid())) {
            if (held_elsewhere) *held_elsewhere = 1;
            return fail(err);
        }
        copy_text(text, was, was_size);
    } else {
        // The last keeper has ended: what it left is the caller's to read, then the note is
        // this process's, its id in it before any library's code runs.
        copy_text(text, was, was_size);
        int err = 0;
        if (!write_record(note, "", err)) return fail(err);
    }
    for (int i = 0; i < note_count; ++i)
        if (notes[i].fd < 0) {
            notes[i] = note;
            return i;
        }
    return fail(EMFILE);
}

int PLAT_note_write(int note, const char *text, char *error, int error_size)
{
    if (note < 0 || note >= note_count || notes[note].fd < 0) return 0;
    int err = 0;
    if (write_record(notes[note], text, err)) return 1;
    note_reason(error, error_size, err);
    return 0;
}

void PLAT_note_read(int note, char *text, int size)
{
    copy_text("", text, size);
    if (note < 0 || note >= note_count || notes[note].fd < 0) return;
    long pid = 0;
    std::string now;
    read_record(notes[note].fd, notes[note].size, pid, now);
    copy_text(now, text, size);
}

void PLAT_note_drop(int note)
{
    if (note < 0 || note >= note_count || notes[note].fd < 0) return;
    close(notes[note].fd);
    notes[note] = note_file{};
}
