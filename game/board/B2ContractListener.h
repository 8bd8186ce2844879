// The board world's contact listener: hands every touching contact of every step to one
// callback (the merge pairing rule) from PreSolve. Runs inside b2World::Step, so the
// callback may only mark ball states, never create or destroy bodies.
#pragma once

#include <box2d/box2d.h>

#include <functional>

class B2ContractListener : public b2ContactListener {
  public:
    ~B2ContractListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    std::function<void(b2Contact*)> callback;
};
