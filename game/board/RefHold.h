// Holds engine objects alive for as long as a closure that copies the holder exists: the
// objects are retained when the holder is made and released when its last copy goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"

template <typename T>
std::shared_ptr<T> holdRef(T* object) {
    if (object) object->retain();
    return std::shared_ptr<T>(object, [](T* held) {
        if (held) held->release();
    });
}

template <typename T>
std::shared_ptr<std::vector<T*>> holdRefs(const std::vector<T*>& objects) {
    for (T* object : objects)
        if (object) object->retain();
    return std::shared_ptr<std::vector<T*>>(new std::vector<T*>(objects),
                                            [](std::vector<T*>* held) {
                                                for (T* object : *held)
                                                    if (object) object->release();
                                                delete held;
                                            });
}
