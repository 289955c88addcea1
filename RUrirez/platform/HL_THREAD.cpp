#include "HL_THREAD.H"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "HL_REPORT.H"

int gCPUCount = 0;

namespace {

// One queued call: id, function, argument. A null function is the stop order for one worker.
struct triple {
    std::intptr_t one;
    int (*two)(int);
    int three;
};

const std::size_t queue_max = 100000;

// Everything the workers touch lives here, shared between the pool and each worker, so a
// worker left running at shut-down keeps it alive until it ends.
struct pool_state {
    // The call queue.
    std::mutex queue_lock;
    std::condition_variable queue_ready;
    std::deque<triple> items;

    // Results by call id, and the signal that a call finished.
    std::mutex gLock;
    std::condition_variable gDone;
    std::unordered_map<int, int> gFinished;
    std::unordered_map<int, int> gResults;

    // Workers that have ended, by start index.
    std::vector<char> exited;
};

std::shared_ptr<pool_state> gPool;  // the running pool (main thread only)
int gCallCounter = 0;               // the next call id, for the whole run

// The workers in start order. Never destroyed: a program that ends without stopping its pool
// (a fatal alert) must not trip over running thread objects on its way out.
std::vector<std::thread> &gWorkerThreads()
{
    static auto *threads = new std::vector<std::thread>;
    return *threads;
}

std::shared_ptr<pool_state> pool()
{
    if (!gPool) gPool = std::make_shared<pool_state>();  // calls made without a pool run inline
    return gPool;
}

int MPNotifyQueue(pool_state &q, const triple &t)
{
    {
        std::lock_guard<std::mutex> lock(q.queue_lock);
        if (q.items.size() >= queue_max) return -1;
        q.items.push_back(t);
    }
    q.queue_ready.notify_one();
    return 0;
}

triple MPWaitOnQueue(pool_state &q)
{
    std::unique_lock<std::mutex> lock(q.queue_lock);
    q.queue_ready.wait(lock, [&] { return !q.items.empty(); });
    const triple t = q.items.front();
    q.items.pop_front();
    return t;
}

void RunOneCall(pool_state &p, int id, int (*fn)(int), int arg)
{
    const int result = fn ? fn(arg) : 0;
    {
        std::lock_guard<std::mutex> lock(p.gLock);
        p.gFinished[id] = 1;
        p.gResults[id] = result;
    }
    p.gDone.notify_all();
}

void XTaskProc(std::shared_ptr<pool_state> p, int index)
{
    report_on_worker_thread();  // a worker's reports wait for the main thread
    for (;;) {
        const triple t = MPWaitOnQueue(*p);
        if (!t.two) break;
        RunOneCall(*p, static_cast<int>(t.one), t.two, t.three);
    }
    std::lock_guard<std::mutex> lock(p->gLock);
    p->exited[index] = 1;
    p->gDone.notify_all();
}

}  // namespace

void THREAD_Init() { THREAD_Init(static_cast<int>(std::thread::hardware_concurrency())); }

void THREAD_Init(int worker_count)
{
    THREAD_Cleanup();
    try {
        gPool = std::make_shared<pool_state>();
    } catch (const std::system_error &) {
        report_alert(0, "MPCreateQueue failed.", "", "", "", ALERT_FATAL);
        return;
    }
    if (worker_count < 0) worker_count = 0;
    gPool->exited.assign(worker_count, 0);
    for (int i = 0; i < worker_count; ++i) {
        try {
            gWorkerThreads().emplace_back(XTaskProc, gPool, i);
        } catch (const std::system_error &) {
            report_alert(0, "CreateThread failed.", "", "", "", ALERT_FATAL);
            return;
        }
        ++gCPUCount;
    }
}

int THREAD_RunAsync(int (*fn)(int), int arg, int force)
{
    const std::shared_ptr<pool_state> p = pool();
    int id;
    {
        std::lock_guard<std::mutex> lock(p->gLock);
        id = gCallCounter++;
        p->gFinished[id] = 0;
        p->gResults[id] = 0;
    }
    if (!fn || gCPUCount == 0 || (gCPUCount == 1 && !force)) {
        RunOneCall(*p, id, fn, arg);
    } else if (MPNotifyQueue(*p, triple{id, fn, arg}) != 0) {
        report_alert(0, "enqueue failed for async dispatch.", "", "", "", ALERT_FATAL);
    }
    return id;
}

int THREAD_IsDone(int id, float timeout_s)
{
    if (!(timeout_s > 0.0f)) return 0;
    const std::shared_ptr<pool_state> p = pool();
    // A monotonic deadline; beyond a year is as good as forever.
    const double limit = timeout_s > 3.0e7f ? 3.0e7 : static_cast<double>(timeout_s);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limit));
    std::unique_lock<std::mutex> lock(p->gLock);
    const bool done = p->gDone.wait_until(lock, end, [&] {
        const auto it = p->gFinished.find(id);
        return it != p->gFinished.end() && it->second != 0;
    });
    return done ? 1 : 0;
}

int THREAD_DoneValue(int id)
{
    const std::shared_ptr<pool_state> p = pool();
    std::lock_guard<std::mutex> lock(p->gLock);
    const auto it = p->gResults.find(id);
    return it == p->gResults.end() ? 0 : it->second;
}

namespace {

// The job THREAD_Bands runs, under its lock. Any call of band_worker helps whatever job is
// running: one that starts once its own job is over (the pool was busy) finds no band left.
std::mutex band_lock;
struct {
    int next = 0, count = 0, finished = 0;
    void (*work)(int) = nullptr;
} band_job;
std::vector<int> band_calls;  // the calls not yet forgotten

int band_worker(int)
{
    for (;;) {
        int band;
        void (*work)(int);
        {
            std::lock_guard<std::mutex> lock(band_lock);
            if (band_job.next >= band_job.count) return 0;
            band = band_job.next++;
            work = band_job.work;
        }
        work(band);
        std::lock_guard<std::mutex> lock(band_lock);
        band_job.finished++;
    }
}

}  // namespace

void THREAD_Bands(int bands, void (*work)(int band))
{
    if (bands <= 0 || !work) return;
    // The calls of earlier jobs that have ended are forgotten.
    std::size_t kept = 0;
    for (const int id : band_calls) {
        if (THREAD_IsDone(id, 1e-6f)) THREAD_Cleanup(id);
        else band_calls[kept++] = id;
    }
    band_calls.resize(kept);
    {
        std::lock_guard<std::mutex> lock(band_lock);
        band_job.next = band_job.finished = 0;
        band_job.count = bands;
        band_job.work = work;
    }
    const int helpers = bands - 1 < gCPUCount ? bands - 1 : gCPUCount;
    for (int k = 0; k < helpers; ++k) band_calls.push_back(THREAD_RunAsync(band_worker, 0, 1));
    band_worker(0);
    // Only bands already taken are left: each ends soon.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(band_lock);
            if (band_job.finished >= band_job.count) return;
        }
        std::this_thread::yield();
    }
}

void THREAD_Cleanup(int id)
{
    const std::shared_ptr<pool_state> p = pool();
    std::lock_guard<std::mutex> lock(p->gLock);
    p->gFinished.erase(id);
    p->gResults.erase(id);
}

void THREAD_Cleanup()
{
    const std::shared_ptr<pool_state> p = gPool;
    const int workers = static_cast<int>(gWorkerThreads().size());
    gPool.reset();
    gCPUCount = 0;
    if (!p) return;
    for (int i = 0; i < workers; ++i) MPNotifyQueue(*p, triple{0, nullptr, 0});
    // Each worker gets up to one second to take its stop order; one still busy is abandoned
    // (it holds its own share of the pool's state until it ends).
    std::vector<std::thread> &threads = gWorkerThreads();
    for (std::size_t i = 0; i < threads.size(); ++i) {
        bool ended;
        {
            std::unique_lock<std::mutex> lock(p->gLock);
            ended = p->gDone.wait_for(lock, std::chrono::seconds(1), [&] { return p->exited[i] != 0; });
        }
        if (ended)
            threads[i].join();
        else
            threads[i].detach();
    }
    threads.clear();
}
