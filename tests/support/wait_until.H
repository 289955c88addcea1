// Waiting on another thread, a device or the kernel to reach a state: poll the condition
// until it holds. The limit only keeps a broken build from hanging; it is no measurement,
// so it is far longer than any loaded machine takes.
#pragma once

#include <chrono>
#include <thread>

namespace kvtest {

template <class Condition> bool wait_until(Condition done, double limit_seconds = 120.0)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kvtest
