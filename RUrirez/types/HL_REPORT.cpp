#include "HL_REPORT.H"

#include "HL_TYPES.H"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace {

report_shower installed = nullptr;  // main thread only

thread_local bool on_worker = false;

// A report a worker raised, waiting for the main thread.
struct queued_report {
    int return_win, type;
    std::string lines[4];
    bool shown = false;  // guarded by the queue's lock
};

// The queue and its signal are never destroyed: a fatal report ends the program with a
// worker still waiting on them.
struct report_queue {
    std::mutex lock;
    std::condition_variable shown;
    std::deque<std::shared_ptr<queued_report>> items;
};
report_queue &rq()
{
    static auto *q = new report_queue;
    return *q;
}

void show(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    if (installed) {
        installed(return_win, l1, l2, l3, l4, type);
        return;
    }
    std::fprintf(stderr, "%s\n%s\n%s\n%s\n", l1 ? l1 : "", l2 ? l2 : "", l3 ? l3 : "", l4 ? l4 : "");
    if (type == ALERT_FATAL) std::exit(1);
}

}  // namespace

// Per thread: what a step run on this thread reported, whatever other threads do meanwhile.
thread_local int reports_made = 0;

int report_count() { return reports_made; }

void report_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type)
{
    reports_made++;
    if (!on_worker) {
        show(return_win, l1, l2, l3, l4, type);
        return;
    }
    auto r = std::make_shared<queued_report>();
    r->return_win = return_win;
    r->type = type;
    const char *in[4] = {l1, l2, l3, l4};
    for (int i = 0; i < 4; i++) r->lines[i] = in[i] ? in[i] : "";
    report_queue &q = rq();
    std::unique_lock<std::mutex> lock(q.lock);
    q.items.push_back(r);
    // A fatal problem stops the worker here: the main thread shows it and ends the program.
    if (type == ALERT_FATAL) q.shown.wait(lock, [&] { return r->shown; });
}

void report_fatal(const char *l1, const char *l2, const char *l3, const char *l4)
{
    report_alert(0, l1, l2, l3, l4, ALERT_FATAL);
}

report_shower report_install(report_shower shower)
{
    report_shower before = installed;
    installed = shower;
    return before;
}

void report_on_worker_thread() { on_worker = true; }

void report_drain()
{
    // The alert of one report runs frames of its own: those leave the rest of the queue
    // for this loop, so reports come one after the other instead of dropping each other.
    static bool draining = false;
    if (draining) return;
    draining = true;
    struct leave {
        ~leave() { draining = false; }
    } guard;
    report_queue &q = rq();
    for (;;) {
        std::shared_ptr<queued_report> r;
        {
            std::lock_guard<std::mutex> lock(q.lock);
            if (q.items.empty()) return;
            r = q.items.front();
            q.items.pop_front();
        }
        // The worker goes on once the shower has returned (or thrown, in a test).
        struct release {
            report_queue &q;
            queued_report &r;
            ~release()
            {
                {
                    std::lock_guard<std::mutex> lock(q.lock);
                    r.shown = true;
                }
                q.shown.notify_all();
            }
        } done{q, *r};
        show(r->return_win, r->lines[0].c_str(), r->lines[1].c_str(), r->lines[2].c_str(), r->lines[3].c_str(),
             r->type);
    }
}

namespace {

struct program_names {
    int app;
    const char *name, *log, *out, *purpose;
};
// The simulator's last: any other id is the simulator's.
const program_names names[] = {
    {APP_HULLWRIGHT, "Hullwright", "Hullwright Error.out", "Hullwright.out", "the aircraft editor"},
    {APP_TERRASHAPER, "Terrashaper", "Terrashaper Error.out", "Terrashaper.out", "the scenery editor"},
    {APP_WINGSMITH, "Wingsmith", "Wingsmith Error.out", "Wingsmith.out", "the airfoil editor"},
    {APP_SKYTELLER, "Skyteller", "Skyteller Error.out", "Skyteller.out", "the weather briefing"},
    {APP_VANTREL, "Vantrel", "Vantrel Error.out", "Vantrel.out", "the flight simulator"}};

const program_names &running_program()
{
    for (const program_names &p : names)
        if (p.app == app_id) return p;
    return names[4];
}

}  // namespace

const char *app_name() { return running_program().name; }

const char *app_purpose() { return running_program().purpose; }

const char *error_log_name() { return running_program().log; }

const char *program_log_name() { return running_program().out; }
