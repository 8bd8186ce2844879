/*
 * Resolves the current runtime through one static pointer, where null stands for the built-in
 * instance, and hands the registry over on a switch.
 */
#include "game/particle/ParticleRuntime.h"

namespace {

ParticleRuntime& builtIn() {
    static ParticleRuntime runtime;
    return runtime;
}

ParticleRuntime*& installed() {
    static ParticleRuntime* runtime = nullptr;
    return runtime;
}

}  // namespace

ParticleRuntime& ParticleRuntime::current() {
    ParticleRuntime* runtime = installed();
    return runtime ? *runtime : builtIn();
}

void ParticleRuntime::install(ParticleRuntime* runtime) {
    ParticleRuntime& from = current();
    ParticleRuntime& to = runtime ? *runtime : builtIn();
    // Installing the current instance again must stop here: the clear below would empty the
    // registry it had just filled.
    if (&from == &to) return;
    to.__allInstances.insert(to.__allInstances.end(), from.__allInstances.begin(),
                             from.__allInstances.end());
    from.__allInstances.clear();
    installed() = runtime;
}
