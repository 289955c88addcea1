// The termination signals (SIGTERM, SIGINT, SIGHUP): the frame loop hears them as a close
// message of their own, and a watcher thread ends the program from a blocking system
// message box, which no frame loop can interrupt, or from foreign code (a plug-in's) that
// does not return. A lost display ends it the same way. The watcher also tells of foreign
// code that has run long.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

#include "PLAT.H"
#include "PLAT_internal.H"

namespace {

// A closed terminal (SIGHUP) ends the program as SIGTERM does: with what a quit saves.
const int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

// What wakes the watcher, one byte each.
enum : char { WAKE_SIGNAL = 1, WAKE_FOREIGN = 2 };

volatile sig_atomic_t term_raised = 0;
int wake_pipe[2] = {-1, -1};
pid_t watcher_of = 0;  // the process whose watcher reads the pipe (a forked child makes its own)
std::atomic<int> term_pending{0};
std::atomic<int> box_up{0};
std::atomic<int> ending{0};
std::atomic<void (*)()> on_term_in_box{nullptr};

// Foreign code on the main thread: how deep the calls are, when and which the outermost one
// began, and whether the watcher sleeps without a time-out (the next entry then wakes it).
std::atomic<int> foreign_depth{0};
std::atomic<int64_t> foreign_since_us{0};
std::atomic<unsigned> foreign_serial{0};
std::atomic<bool> watcher_idle{false};
std::atomic<void (*)(double)> foreign_slow{nullptr};
std::atomic<double> foreign_report_after{5.0}, foreign_end_after{3.0};

int64_t now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void wake(char why)
{
    if (wake_pipe[1] < 0) return;
    const ssize_t r = write(wake_pipe[1], &why, 1);
    (void)r;
}

void on_signal(int)
{
    const int saved = errno;
    term_raised = 1;
    wake(WAKE_SIGNAL);
    errno = saved;
}

// Runs the program's way out at most once; it does not return. False when there is none.
bool end_from_box()
{
    void (*way_out)() = on_term_in_box.load();
    if (!way_out) return false;
    if (ending.exchange(1)) {
        // Another thread is on the way out: this one waits for the process to end.
        for (;;) pause();
    }
    way_out();
    return true;
}

double foreign_seconds() { return static_cast<double>(now_us() - foreign_since_us.load()) * 1e-6; }

// A termination signal came while foreign code runs: the frame loop takes it once that call
// returns; one that has not returned after the time allowed is stuck, and the program ends
// from here.
void end_unless_foreign_returns()
{
    const unsigned serial = foreign_serial.load();
    const double allowed = foreign_end_after.load();
    while (foreign_depth.load() > 0 && foreign_serial.load() == serial) {
        if (foreign_seconds() >= allowed) {
            end_from_box();
            return;
        }
        poll(nullptr, 0, 10);
    }
}

// Milliseconds until the running foreign call is due to be told of, -1 when none is.
int until_slow(unsigned told)
{
    if (foreign_depth.load() == 0 || foreign_serial.load() == told || !foreign_slow.load()) return -1;
    const double left = foreign_report_after.load() - foreign_seconds();
    return left <= 0.0 ? 0 : static_cast<int>(left * 1000.0) + 1;
}

void watch()
{
    unsigned told = 0;  // the foreign call last told of
    for (;;) {
        int timeout = until_slow(told);
        if (timeout < 0) {
            watcher_idle.store(true);
            // An entry that came before the watcher said it was idle has woken nobody.
            timeout = until_slow(told);
            if (timeout >= 0) watcher_idle.store(false);
        }
        pollfd p{wake_pipe[0], POLLIN, 0};
        const int ready = poll(&p, 1, timeout);
        watcher_idle.store(false);
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0) {
            char c;
            const ssize_t r = read(wake_pipe[0], &c, 1);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return;
            if (c == WAKE_SIGNAL) {
                term_pending.store(1);
                if (box_up.load()) end_from_box();
            }
        }
        if (term_pending.load() && foreign_depth.load() > 0) end_unless_foreign_returns();
        if (until_slow(told) == 0) {
            told = foreign_serial.load();
            if (void (*slow)(double) = foreign_slow.load()) slow(foreign_seconds());
        }
    }
}

}  // namespace

void PLAT_catch_termination(void (*end_while_blocked)())
{
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (!end_while_blocked) {
        on_term_in_box.store(nullptr);
        sa.sa_handler = SIG_DFL;
        for (int sig : ending_signals) sigaction(sig, &sa, nullptr);
        return;
    }
    // A connection the other side closed (the X server's, at a logout) is an error to hear,
    // not a signal that ends the program before anything is saved; so is a file grown past
    // the process's size limit.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    if (watcher_of != getpid()) {
        // A forked child has its parent's pipe but not its watcher: it makes its own.
        if (wake_pipe[0] >= 0) {
            close(wake_pipe[0]);
            close(wake_pipe[1]);
            wake_pipe[0] = wake_pipe[1] = -1;
        }
        if (pipe(wake_pipe) == 0) {
            watcher_of = getpid();
            std::thread(watch).detach();
        }
    }
    on_term_in_box.store(end_while_blocked);
    ending.store(0);
    term_raised = 0;
    term_pending.store(0);
    sa.sa_handler = on_signal;
    for (int sig : ending_signals) sigaction(sig, &sa, nullptr);
}

void PLAT_foreign_watch(void (*slow)(double seconds), double report_after, double end_after)
{
    foreign_slow.store(slow);
    foreign_report_after.store(report_after);
    foreign_end_after.store(end_after);
}

void PLAT_foreign_enter()
{
    if (foreign_depth.fetch_add(1) != 0) return;  // a call from within foreign code is part of it
    foreign_since_us.store(now_us());
    foreign_serial.fetch_add(1);
    // A termination the frame loop has not taken yet is heard while this call runs too.
    if (watcher_idle.exchange(false) || term_raised) wake(WAKE_FOREIGN);
}

void PLAT_foreign_leave()
{
    if (foreign_depth.load() > 0) foreign_depth.fetch_sub(1);
}

void PLAT_exit_now(int status)
{
    plat_remove_owned_blocks();
    _exit(status);
}

void plat_raise_termination() { term_raised = 1; }

int plat_take_termination()
{
    if (!term_raised) return 0;
    term_raised = 0;
    term_pending.store(0);
    return 1;
}

int plat_termination_waiting() { return term_raised ? 1 : 0; }

void plat_box_enter()
{
    box_up.store(1);
    if (term_raised || term_pending.load()) end_from_box();
}

void plat_box_leave() { box_up.store(0); }

bool plat_end_now()
{
    term_raised = 1;
    return end_from_box();
}
