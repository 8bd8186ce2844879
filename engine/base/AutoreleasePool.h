// The per-frame autorelease pool: objects handed to it are released once when it is drained,
// which the director does at the end of every frame.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    // The pool in use (one per process; the game runs on one thread).
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining go to the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

  private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace engine
