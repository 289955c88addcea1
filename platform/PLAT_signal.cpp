// The termination signals (SIGTERM, SIGINT, SIGHUP): the frame loop hears them as a close
// message of their own, and a watcher thread ends the program from a blocking system
// message box, which no frame loop can interrupt. A lost display ends it the same way.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "PLAT.H"
#include "PLAT_internal.H"

namespace {

// A closed terminal (SIGHUP) ends the program as SIGTERM does: with what a quit saves.
const int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t term_raised = 0;
int wake_pipe[2] = {-1, -1};
std::atomic<int> term_pending{0};
std::atomic<int> box_up{0};
std::atomic<int> ending{0};
std::atomic<void (*)()> on_term_in_box{nullptr};

void on_signal(int)
{
    const int saved = errno;
    term_raised = 1;
    if (wake_pipe[1] >= 0) {
        const char c = 1;
        const ssize_t r = write(wake_pipe[1], &c, 1);
        (void)r;
    }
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

void watch()
{
    for (;;) {
        char c;
        const ssize_t r = read(wake_pipe[0], &c, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        term_pending.store(1);
        if (box_up.load()) end_from_box();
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
    // not a signal that ends the program before anything is saved.
    signal(SIGPIPE, SIG_IGN);
    if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) std::thread(watch).detach();
    on_term_in_box.store(end_while_blocked);
    ending.store(0);
    term_raised = 0;
    term_pending.store(0);
    sa.sa_handler = on_signal;
    for (int sig : ending_signals) sigaction(sig, &sa, nullptr);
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
