// Scripted play for the board demo: a finger that touches the waiting ball, drags it to an x
// chosen by a seeded generator and lets go, one shot every kFramesPerShot frames. The touches
// go in through the view, exactly as the window's mouse would send them, so the board's own
// touch handling (its board rectangle, the touch lock, the window query) decides what happens.
#pragma once

#include <cstdint>
#include <limits>
#include <random>

#include "engine/view/GLView.h"

class GameLayer;

namespace desktop {

class BoardDemoScript {
  public:
    // Frames from one shot's touch to the next one's.
    static constexpr int kFramesPerShot = 40;
    static constexpr int kUnlimited = std::numeric_limits<int>::max();

    // `shots` drags (kUnlimited: for as long as the frames run), aims drawn from `seed`.
    BoardDemoScript(int shots, uint32_t seed);

    // One frame of the script on `board`; call once per frame. A shot begins only when the
    // board takes touches (ready, with a waiting ball); otherwise it waits for that frame.
    void step(GameLayer* board);

    int shotsMade() const { return _shotsMade; }
    bool finished() const { return _shotsMade >= _shots && _phase == 0; }

  private:
    // The script's finger, apart from the mouse's (id 0).
    static constexpr int kTouchId = 7;
    // Frames of one shot: touch at the ball, drag to the aim, then let go.
    static constexpr int kDragFrame = 3;
    static constexpr int kReleaseFrame = 6;

    void sendTouch(engine::TouchPhase phase, float worldX, float worldY);

    int _shots;
    int _shotsMade = 0;
    int _wait = 0;   // frames until the next shot may begin
    int _phase = 0;  // frames into the current shot; 0 = no shot under way
    float _aimX = 0, _aimY = 0;
    std::minstd_rand _random;
};

}  // namespace desktop
