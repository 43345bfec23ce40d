// Running one piece of work on a small pool of threads.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace dos {

// Runs `work` on `threads` threads, the caller's own among them, and
// returns once every one has returned. `work` takes its pieces from state
// the threads share, so a thread that cannot start only leaves more to the
// others. `work` must not throw: an exception leaving a pool thread ends the
// program.
template <typename Work>
void RunOnThreads(unsigned threads, const Work& work) {
    std::vector<std::thread> pool;
    try {
        pool.reserve(threads > 1 ? threads - 1 : 0);
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than hoped.
    } catch (const std::bad_alloc&) {
        // The same when a thread's own state finds no memory.
    }
    work();
    for (std::thread& thread : pool) thread.join();
}

}  // namespace dos
