// The game's side of the particle runtime, set up once at start-up: effect events play their
// sounds through the runtime's sound facade SoundManager. Shared by the game's delegate and the
// desktop demos, so an effect sounds the same in both.
#pragma once

// Connects the particle runtime's event services to the game. Calling it again changes nothing.
void setUpGameParticles();
