// Where the autoplay bot shoots. The shots it sees for the waiting ball, best first: a
// reachable ball of the same number (what the guide line's own cast straight up from the ball
// meets first), nearest the launch line first, else the spots where the pile leaves the most
// room. A bot of a given skill picks from them: the best, one of the three best with a shaky
// hand, or anywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "desktop/host/HostOptions.h"

class GameLayer;

namespace desktop {

// The aims (x in the board's space) worth shooting at, best first; empty without a waiting
// ball. The first is what chooseAim gives.
std::vector<float> rankedAims(GameLayer* board);
// The best aim: false without a waiting ball.
bool chooseAim(GameLayer* board, float& x);
// Whether the pile has come near the launch line: even the freest spot has less room than
// `share` of the way to the top wall (by default a third).
bool pileIsHigh(GameLayer* board, float share = 0.33f);

// The hand of a bot of one skill; its own random numbers (seeded by the run's seed) leave
// the game's generators alone, so the game's draws are the same whatever the skill.
class BotAim {
  public:
    BotAim(BotSkill skill, uint32_t seed);
    // The aim for the waiting ball of `board`; false without one.
    bool choose(GameLayer* board, float& x);

    // The weak bot's hand: its aim strays by this share of the ball's width (a standard
    // deviation), and it picks among this many of the best shots.
    static constexpr float kShake = 0.5f;
    static constexpr int kChoices = 3;

  private:
    // Uniform in [0, 1), from a generator whose sequence is fixed by the standard.
    double uniform();
    // About normal, mean 0, deviation 1 (the sum of twelve uniforms, less six).
    double shake();

    BotSkill _skill;
    uint64_t _state;
};

}  // namespace desktop
