// The game-thread function queue: any thread may queue a function; the scheduler runs the
// queued functions at the start of its next tick, on the game thread, in queue order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class FunctionQueue {
  public:
    // The process-wide queue that the director's scheduler drains every frame.
    static FunctionQueue& gameThread();

    // Safe from any thread.
    void push(std::function<void()> function);
    // Runs what was queued before the call; functions queued while draining wait for the next
    // drain.
    void drain();
    size_t pending() const;
    // Drops what is queued without running it (a fresh process state, for tests).
    void clear();

  private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queued;
};

}  // namespace engine
