// The common base of every effect node (groups, layers, emitters): a scene node that remembers
// its editor position (`origin`, which path motion moves relative to) and the effect group it
// belongs to (`owner`: a group is its own owner, per-particle child emitters have none).
#pragma once

#include <utility>

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

class ParticleGroup;

// Creation mixin: `T::create(args...)` constructs, runs init() and autoreleases, or returns null.
template <typename T, typename Base>
class CreateT : public Base {
  public:
    template <typename... Args>
    static T* create(Args&&... args) {
        T* node = new T(std::forward<Args>(args)...);
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

  protected:
    using Base::Base;
};

// The same mixin for classes that are created only through it.
template <typename T, typename Base>
class CreateSimpleT : public CreateT<T, Base> {
  protected:
    using CreateT<T, Base>::CreateT;
};

class ParticleNode : public CreateT<ParticleNode, engine::Node> {
  public:
    engine::Vec3 origin;             // editor position, z = 0
    ParticleGroup* owner = nullptr;  // not owned

    ParticleNode() = default;
};
