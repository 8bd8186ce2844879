// The autoplay bot's hand for the game's windows: it collects level rewards, takes free
// coins when offered, uses the hammer when it has the coins and the pile is high (the weak
// bot only late, the random one never), revives when an ad is offered and else gives up.
#pragma once

#include "desktop/tools/Autoplay.h"
#include "engine/math/Vec2.h"

class GameLayer;

namespace desktop {

class WindowPlayer {
  public:
    explicit WindowPlayer(AutoplaySummary& summary) : _summary(summary) {}

    // Where to click now (world point), or false when no window or button wants a click.
    bool decide(GameLayer* board, engine::Vec2& click);
    // The game is over: the bot gave up after a lost round (a scene without windows gives up
    // at its first lost round).
    bool gaveUp() const;

    // Revives a game at most (the ads of the stand-in never run out).
    static constexpr int kMaxRevives = 3;

  private:
    AutoplaySummary& _summary;
    int _kind = 0;    // the open window's kind
    int _frames = 0;  // frames it has been open
    int _revives = 0;
    int _balloonWait = 0;  // frames until the next try at the balloon
    bool _gaveUp = false;
};

}  // namespace desktop
