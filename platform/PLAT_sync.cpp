/*
 * Gives a processor count, a counting semaphore and an event, the last two built on a mutex and a
 * condition variable. State changes under the mutex; release and set then wake every waiter, and
 * each rechecks the state under the lock.
 */
#include <chrono>
#include <thread>

#include "PLAT.H"

int PLAT_processor_count()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? (int)n : 1;
}

// Waits on cv until ready() holds or the time is up; timeout_s < 0 waits without limit.
template <class Ready>
static bool wait_until_ready(std::condition_variable &cv, std::unique_lock<std::mutex> &lock, double timeout_s,
                             Ready ready)
{
    if (timeout_s < 0.0) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::duration<double>(timeout_s), ready);
}

int PLAT_semaphore::release(long n)
{
    {
        std::lock_guard<std::mutex> lock(m);
        // Subtracting keeps count + n from overflowing. With count 3 and max_count 4, releasing 2
        // is refused whole (3 > 2).
        if (n < 0 || count > max_count - n) return 0;
        count += n;
    }
    cv.notify_all();
    return 1;
}

int PLAT_semaphore::wait(double timeout_s)
{
    std::unique_lock<std::mutex> lock(m);
    if (!wait_until_ready(cv, lock, timeout_s, [this] { return count > 0; })) return 0;
    --count;
    return 1;
}

void PLAT_event::set()
{
    {
        std::lock_guard<std::mutex> lock(m);
        state = true;
    }
    cv.notify_all();
}

void PLAT_event::reset()
{
    std::lock_guard<std::mutex> lock(m);
    state = false;
}

int PLAT_event::wait(double timeout_s)
{
    std::unique_lock<std::mutex> lock(m);
    if (!wait_until_ready(cv, lock, timeout_s, [this] { return state; })) return 0;
    // Without manual, the first waiter through uses the event up.
    if (!manual) state = false;
    return 1;
}
