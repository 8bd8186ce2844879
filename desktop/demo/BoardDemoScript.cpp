#include "desktop/demo/BoardDemoScript.h"

#include "engine/director/Director.h"
#include "game/board/GameLayer.h"

namespace desktop {

namespace {

// The aims keep a ball's width from the walls, where the board clamps them anyway.
constexpr float kAimMargin = 0.08f;

}  // namespace

BoardDemoScript::BoardDemoScript(int shots, uint32_t seed)
    : _shots(shots < 0 ? 0 : shots), _random(seed) {}

void BoardDemoScript::step(GameLayer* board) {
    if (!board) return;
    if (_phase == 0) {
        if (_wait > 0) {
            --_wait;
            return;
        }
        engine::Node* ball = board->getChildByTag(TAG_WAITING_BALL);
        if (_shotsMade >= _shots || !ball || board->playStatus != PLAY_READY || board->touchLock)
            return;
        std::uniform_real_distribution<float> across(kAimMargin, 1 - kAimMargin);
        const engine::Vec2 start = board->convertToWorldSpace(ball->getPosition());
        const engine::Vec2 aim = board->convertToWorldSpace(
            engine::Vec2(across(_random) * board->getContentSize().width, ball->getPositionY()));
        _aimX = aim.x;
        _aimY = aim.y;
        sendTouch(engine::TouchPhase::BEGAN, start.x, start.y);
        ++_shotsMade;
        _phase = 1;
        return;
    }
    ++_phase;
    if (_phase == kDragFrame) sendTouch(engine::TouchPhase::MOVED, _aimX, _aimY);
    if (_phase == kReleaseFrame) {
        sendTouch(engine::TouchPhase::ENDED, _aimX, _aimY);
        _phase = 0;
        // The next shot begins kFramesPerShot frames after this one began.
        _wait = kFramesPerShot - kReleaseFrame;
    }
}

void BoardDemoScript::sendTouch(engine::TouchPhase phase, float worldX, float worldY) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // World (design pixels, y up) to the frame (device pixels, y down), as a window reports it.
    const engine::Rect& port = view->getViewPortRect();
    const float x = worldX * view->getScaleX() + port.origin.x;
    const float y = view->getFrameSize().height - (worldY * view->getScaleY() + port.origin.y);
    view->handleTouch(phase, kTouchId, engine::Vec2(x, y));
}

}  // namespace desktop
