// Serial ports over termios, the pseudo-terminals the tests drive them through, and named
// shared memory over shm_open.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "PLAT.H"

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

void *PLAT_shm_map(const char *name, int size, char *error, int error_size)
{
    if (error && error_size > 0) error[0] = 0;
    const int fd = shm_open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason(error, error_size, "shm_open");
        return nullptr;
    }
    void *view = nullptr;
    if (ftruncate(fd, size) != 0) {
        reason(error, error_size, "ftruncate");
    } else {
        view = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED) {
            reason(error, error_size, "mmap");
            view = nullptr;
        }
    }
    ::close(fd);
    if (!view) shm_unlink(name);
    return view;
}

void PLAT_shm_unmap(void *view, int size, const char *name, int unlink)
{
    if (view) munmap(view, static_cast<size_t>(size));
    if (unlink && name) shm_unlink(name);
}
