// Serial ports over termios, the pseudo-terminals the tests drive them through, and named
// shared memory over shm_open.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "PLAT.H"
#include "PLAT_internal.H"

namespace {

void reason(char *error, int size, const char *what)
{
    if (error && size > 0) std::snprintf(error, static_cast<size_t>(size), "%s: %s", what, std::strerror(errno));
}

}  // namespace

void PLAT_serial_close(int fd)
{
    if (fd < 0) return;
    // The device is left open to others again, whatever the system does at the last close.
    ioctl(fd, TIOCNXCL);
    ::close(fd);
}

int PLAT_serial_open(const char *path, char *error, int error_size)
{
    if (error && error_size > 0) error[0] = 0;
    if (!path || !path[0]) {
        if (error && error_size > 0) std::snprintf(error, static_cast<size_t>(error_size), "no device path");
        return -1;
    }
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason(error, error_size, "open");
        return -1;
    }
    termios t{};
    const char *step = nullptr;
    if (ioctl(fd, TIOCEXCL) != 0) step = "exclusive use";
    else if (tcgetattr(fd, &t) != 0) step = "read settings";
    if (!step) {
        cfmakeraw(&t);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
        t.c_cflag |= CS8 | CLOCAL | CREAD;
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (cfsetispeed(&t, B9600) != 0 || cfsetospeed(&t, B9600) != 0) step = "set speed";
        else if (tcsetattr(fd, TCSANOW, &t) != 0) step = "set 9600 8N1";
        else if (tcflush(fd, TCIOFLUSH) != 0) step = "flush";
    }
    if (step) {
        reason(error, error_size, step);
        PLAT_serial_close(fd);
        return -1;
    }
    return fd;
}

int PLAT_serial_write(int fd, const void *data, int len, char *error, int error_size)
{
    if (len <= 0) return 0;
    const ssize_t n = ::write(fd, data, static_cast<size_t>(len));
    if (n >= 0) return static_cast<int>(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    reason(error, error_size, "write");
    return -1;
}

int PLAT_serial_read(int fd, void *buf, int size, char *error, int error_size)
{
    if (size <= 0) return 0;
    const ssize_t n = ::read(fd, buf, static_cast<size_t>(size));
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    if (n == 0) {
        // A terminal in raw mode with nothing waiting reads 0; a hung-up one too, so ask.
        termios t{};
        if (tcgetattr(fd, &t) == 0) return 0;
    }
    reason(error, error_size, "read");
    return -1;
}

int PLAT_serial_waiting(int fd)
{
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}


int PLAT_serial_list(char (*names)[64], int max)
{
    std::vector<std::string> found;
    if (DIR *d = opendir("/dev")) {
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            for (const char *prefix : {"ttyS", "ttyUSB", "ttyACM"})
                if (n.compare(0, std::strlen(prefix), prefix) == 0 && n.size() > std::strlen(prefix) &&
                    n.size() < 58)
                    found.push_back("/dev/" + n);
        }
        closedir(d);
    }
    // ttyS2 before ttyS10: by prefix, then by length, then by text.
    std::sort(found.begin(), found.end(), [](const std::string &a, const std::string &b) {
        const size_t pa = a.find_first_of("0123456789"), pb = b.find_first_of("0123456789");
        const std::string ka = a.substr(0, pa), kb = b.substr(0, pb);
        if (ka != kb) return ka < kb;
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    int n = 0;
    for (const std::string &s : found) {
        if (n >= max) break;
        std::snprintf(names[n++], 64, "%s", s.c_str());
    }
    return n;
}

int PLAT_pty_open(char *slave_path, int size)
{
    const int m = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m < 0) return -1;
    char name[128];
    if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
        ::close(m);
        return -1;
    }
    termios t{};
    if (tcgetattr(m, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(m, TCSANOW, &t);
    }
    std::snprintf(slave_path, static_cast<size_t>(size), "%s", name);
    return m;
}

// ---- Named shared blocks -------------------------------------------------------------------
// Written with pwrite, never through a mapping: a block another program shrinks under us is
// written whole again instead of faulting on its missing pages. The writer holds a lock on it
// for as long as it writes, so a second copy knows the block is taken and a copy that ended
// (its lock gone with it) leaves its block to the next. The copy that writes a block, made or
// taken over, removes its name when it ends, however it ends short of SIGKILL: a close, an
// exit, PLAT_exit_now or a crash.

namespace {

struct shared_block {
    int fd = -1;
    std::string name;
    bool made = false;  // this process made it (else it took over one left by a copy that ended)
    dev_t dev = 0;
    ino_t ino = 0;
};
std::vector<shared_block> shared_blocks;

// The names to remove at the end, kept where a signal handler can read them: plain data only.
struct owned_name {
    char path[96];  // the block's file, "/dev/shm/<name>"
    dev_t dev;
    ino_t ino;
    volatile sig_atomic_t live;
};
owned_name owned[8];

// Removes the block's name while it still leads to that block; safe in a signal handler.
void remove_owned(owned_name &o)
{
    if (!o.live) return;
    o.live = 0;
    const int fd = ::open(o.path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    const bool same = fstat(fd, &st) == 0 && st.st_dev == o.dev && st.st_ino == o.ino;
    ::close(fd);
    if (same) unlink(o.path);
}

void remove_all_owned()
{
    for (owned_name &o : owned) remove_owned(o);
}

const int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};
struct sigaction crash_was[sizeof crash_signals / sizeof crash_signals[0]];

void on_crash(int sig, siginfo_t *info, void *)
{
    remove_all_owned();
    for (std::size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
        if (crash_signals[i] == sig) sigaction(sig, &crash_was[i], nullptr);
    // A fault the processor raised happens again on return, now to what was there before;
    // one sent by a program is sent again.
    if (!info || info->si_code <= 0) raise(sig);
}

// The first owned block sets up its removal at every end.
void remove_at_every_end()
{
    static bool set_up = false;
    if (set_up) return;
    set_up = true;
    std::atexit(remove_all_owned);
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_sigaction = on_crash;
    sa.sa_flags = SA_SIGINFO;
    for (std::size_t i = 0; i < sizeof crash_signals / sizeof crash_signals[0]; ++i)
        sigaction(crash_signals[i], &sa, &crash_was[i]);
}

bool own(const shared_block &b)
{
    const std::string path = "/dev/shm" + b.name;
    for (owned_name &o : owned) {
        if (o.live) continue;
        if (path.size() >= sizeof o.path) return false;
        std::memcpy(o.path, path.c_str(), path.size() + 1);
        o.dev = b.dev;
        o.ino = b.ino;
        remove_at_every_end();
        o.live = 1;
        return true;
    }
    return false;
}

void disown(const shared_block &b, bool remove)
{
    const std::string path = "/dev/shm" + b.name;
    for (owned_name &o : owned)
        if (o.live && o.dev == b.dev && o.ino == b.ino && path == o.path) {
            if (remove) remove_owned(o);
            o.live = 0;
        }
}

// The block the name leads to now is still the one this handle writes.
bool still_named(const shared_block &b)
{
    const int fd = shm_open(b.name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st {};
    const bool same = fstat(fd, &st) == 0 && st.st_dev == b.dev && st.st_ino == b.ino;
    ::close(fd);
    return same;
}

}  // namespace

void plat_remove_owned_blocks() { remove_all_owned(); }

int PLAT_shm_open(const char *name, int size, int *held_elsewhere, char *error, int error_size)
{
    if (error && error_size > 0) error[0] = 0;
    if (held_elsewhere) *held_elsewhere = 0;
    shared_block b;
    b.name = name ? name : "";
    b.fd = shm_open(b.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    b.made = b.fd >= 0;
    if (b.fd < 0 && errno == EEXIST) b.fd = shm_open(b.name.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (b.fd < 0) {
        reason(error, error_size, "shm_open");
        return -1;
    }
    auto fail = [&](const char *step) {
        reason(error, error_size, step);
        ::close(b.fd);
        if (b.made) shm_unlink(b.name.c_str());
        return -1;
    };
    if (flock(b.fd, LOCK_EX | LOCK_NB) != 0) {
        // Another running copy writes it: left to that copy.
        if (errno == EWOULDBLOCK && held_elsewhere) *held_elsewhere = 1;
        return fail("flock");
    }
    struct stat st {};
    if (fstat(b.fd, &st) != 0) return fail("fstat");
    if (!b.made && st.st_uid != geteuid()) {
        // Another user's block: not this process's to write.
        errno = EPERM;
        return fail("owner");
    }
    // Readers read it whatever the umask; a block left by a copy that ended is made readable too.
    if (fchmod(b.fd, 0644) != 0) return fail("fchmod");
    if (b.made && ftruncate(b.fd, size) != 0) return fail("ftruncate");
    b.dev = st.st_dev;
    b.ino = st.st_ino;
    if (!own(b)) {
        errno = EMFILE;
        return fail("owned blocks");
    }
    for (std::size_t i = 0; i < shared_blocks.size(); ++i)
        if (shared_blocks[i].fd < 0) {
            shared_blocks[i] = b;
            return static_cast<int>(i);
        }
    shared_blocks.push_back(b);
    return static_cast<int>(shared_blocks.size() - 1);
}

int PLAT_shm_write(int block, const void *data, int size)
{
    if (block < 0 || block >= static_cast<int>(shared_blocks.size()) || shared_blocks[block].fd < 0) return PLAT_SHM_GONE;
    shared_block &b = shared_blocks[block];
    if (!still_named(b)) return PLAT_SHM_GONE;
    struct stat st {};
    const bool shrunk = fstat(b.fd, &st) == 0 && st.st_size < size;
    const ssize_t n = pwrite(b.fd, data, static_cast<size_t>(size), 0);
    if (n != size) return PLAT_SHM_GONE;
    return shrunk ? PLAT_SHM_RESTORED : PLAT_SHM_WRITTEN;
}

void PLAT_shm_close(int block)
{
    if (block < 0 || block >= static_cast<int>(shared_blocks.size()) || shared_blocks[block].fd < 0) return;
    shared_block &b = shared_blocks[block];
    // Only while the name still leads to this block: one another program put in its place stays.
    disown(b, true);
    ::close(b.fd);
    b = shared_block{};
}
