/*
 * Forwards each PreSolve call to the callback, when one is set, and ignores the other events.
 */
#include "game/board/B2ContractListener.h"

void B2ContractListener::BeginContact(b2Contact*) {}

void B2ContractListener::EndContact(b2Contact*) {}

void B2ContractListener::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (callback) callback(contact);
}

void B2ContractListener::PostSolve(b2Contact*, const b2ContactImpulse*) {}
