// One process-wide instance of T, made on first use as a function-local static (so its creation
// is thread-safe and it is destroyed at exit in reverse order of creation).
#pragma once

template <typename T>
class SingletonT {
  public:
    SingletonT() = delete;

    static T* getInstance() {
        static T instance;
        return &instance;
    }
};
