// The particle runtime's process-wide state in one place: the controls that every emitter reads
// each frame and the registry of the emitters in a running scene. The game owns the instance its
// emitters use and installs it at start-up; until one is installed (the effect tools, the
// runtime's own tests) a built-in instance serves. Main thread only and unguarded, like the
// emitters themselves.
#pragma once

#include <vector>

class ParticleSystemExtend;

struct ParticleRuntime {
    float globleTimeScale_ = 1.0f;            // multiplies every emitter's frame time
    float __totalParticleCountFactor = 1.0f;  // multiplies every emitter's MaxCount
    bool allPause_ = false;                   // pauses every emitter ...
    int pauseStepTime_ = 0;                   // ... unless this is 1 or more
    // Every emitter in a running scene, each retained once (ParticleSystemExtend::onEnter).
    std::vector<ParticleSystemExtend*> __allInstances;

    // The state the emitters read: the installed instance, else the built-in one.
    static ParticleRuntime& current();
    // Makes `runtime` (null: the built-in instance) the current one; its controls apply from
    // the next frame on. The emitters already in a running scene move over to its registry, so
    // each is still taken out and released once when it leaves. `runtime` must outlive its
    // time as the current one.
    static void install(ParticleRuntime* runtime);
};
