/*
 * Passes work from pushing threads to the draining thread through one locked vector, which drain
 * takes whole before running anything.
 */
#include "engine/base/FunctionQueue.h"

namespace engine {

FunctionQueue& FunctionQueue::gameThread() {
    static FunctionQueue queue;
    return queue;
}

void FunctionQueue::push(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_mutex);
    _queued.push_back(std::move(function));
}

void FunctionQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        // Only the swap is locked. Holding this non-recursive mutex while functions run would
        // deadlock as soon as one of them pushes.
        std::lock_guard<std::mutex> lock(_mutex);
        running.swap(_queued);
    }
    for (auto& function : running) function();
}

void FunctionQueue::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _queued.clear();
}

size_t FunctionQueue::pending() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _queued.size();
}

}  // namespace engine
