// The game's side of the particle runtime, set up once at start-up: the game's own runtime state
// (time scale, global pause, the registry of running emitters) becomes the current one, and
// effect events play their sounds through the runtime's sound facade SoundManager. Shared by the
// game's delegate and the desktop demos, so an effect plays the same in both.
#pragma once

struct ParticleRuntime;

// The particle runtime state that the game owns; current once setUpGameParticles has run.
ParticleRuntime& gameParticleRuntime();
// Installs gameParticleRuntime() and connects the runtime's event services to the game.
// Calling it again changes nothing.
void setUpGameParticles();
