/*
 * Delivers the inputs of a headless run to the engine's view, the application or the ad queue and,
 * while a writer is set, stores them with their frame. Touches, keys and background changes are
 * written just before they are delivered. Ad results and closings write nothing when sent: the
 * observer that recordTo installs writes them once they are handled. replay sends stored inputs
 * through the same methods, except that ad events skip the Java route.
 */
#include "desktop/host/HostInput.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/events/EventKeyboard.h"
#include "engine/jni/JniCall.h"
#include "game/platform/GameSDKNatives.h"

namespace desktop {

namespace {

constexpr const char* kSimulatedAds = "com/zorvane/game/platform/SimulatedAds";

}  // namespace

// The viewport's origin is added before the flip, as both count from the bottom. With scale 1.5,
// origin (0, 0) and a frame 1920 high, world (100, 200) becomes x = 150 and y = 1920 - 300 = 1620.
engine::Vec2 worldToFramePoint(engine::GLView* view, const engine::Vec2& world) {
    const engine::Rect& port = view->getViewPortRect();
    const float x = world.x * view->getScaleX() + port.origin.x;
    const float y = view->getFrameSize().height - (world.y * view->getScaleY() + port.origin.y);
    return {x, y};
}

HostInput::~HostInput() {
    // The observer captures this object, so it must be removed before the object goes; without a
    // writer none is installed here.
    if (_writer) setAdEventObserver(nullptr);
}

void HostInput::recordTo(RecordWriter* writer) {
    _writer = writer;
    if (!writer) {
        setAdEventObserver(nullptr);
        return;
    }
    // Ad events are kept at the frame on which the game thread handles them: that is when
    // they change the game, whichever thread sent them and however late.
    setAdEventObserver([this](const AdEvent& event) {
        RecordedInput in;
        in.kind = event.kind == AdEvent::REWARD_RESULT ? RecordedInput::REWARD
                                                       : RecordedInput::AD_CLOSED;
        in.success = event.success;
        in.value = event.value;
        in.text = event.text;
        write(in);
    });
}

void HostInput::write(RecordedInput input) {
    if (!_writer) return;
    input.frame = _frame();
    _writer->add(input);
}

void HostInput::touch(engine::TouchPhase phase, int id, const engine::Vec2& world) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view the touch is neither written nor sent, so the record holds no touch that had
    // nowhere to go.
    if (!view) return;
    RecordedInput in;
    in.kind = RecordedInput::TOUCH;
    in.phase = phase;
    in.id = id;
    in.x = world.x;
    in.y = world.y;
    // Design coordinates are stored, not frame pixels, so a replay converts them again with its
    // own view's scale.
    write(in);
    view->handleTouch(phase, id, worldToFramePoint(view, world));
}

void HostInput::key(const std::string& name) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    RecordedInput in;
    in.kind = RecordedInput::KEY;
    in.text = name;
    write(in);
    // Any name other than "home" means the back key.
    const auto code = name == "home" ? engine::EventKeyboard::KeyCode::KEY_HOME
                                     : engine::EventKeyboard::KeyCode::KEY_BACK;
    view->handleKey(code, true);
    view->handleKey(code, false);
}

void HostInput::reward(bool success, int tag) {
    // Nothing is written here: the observer does it when the event is handled, and a write now
    // would store it twice.
    if (_java)
        engine::callStaticVoidMethod(kSimulatedAds, "deliverReward", "(ZI)V", success, tag);
    else
        queueRewardAdResult(success, tag);
}

void HostInput::adClosed(int kind, const std::string& text) {
    if (_java)
        engine::callStaticVoidMethod(kSimulatedAds, "deliverAdClosed", "(ILjava/lang/String;)V",
                                     kind, text.c_str());
    else
        queueAdClosed(kind, text);
}

void HostInput::background() {
    // A repeated call does nothing, so trips out and back alternate both in the app and in the
    // record.
    if (_background) return;
    _background = true;
    RecordedInput in;
    in.kind = RecordedInput::BACKGROUND;
    write(in);
    _app.enterBackground();
}

void HostInput::foreground() {
    if (!_background) return;
    _background = false;
    RecordedInput in;
    in.kind = RecordedInput::FOREGROUND;
    write(in);
    _app.enterForeground();
}

void HostInput::note(const std::string& text) {
    RecordedInput in;
    in.kind = RecordedInput::NOTE;
    in.text = text;
    write(in);
}

void HostInput::replay(const RecordedInput& in) {
    switch (in.kind) {
        case RecordedInput::TOUCH: touch(in.phase, in.id, {in.x, in.y}); break;
        case RecordedInput::KEY: key(in.text); break;
        // Straight to the queue: handled at the start of this frame, as when recorded.
        case RecordedInput::REWARD: queueRewardAdResult(in.success, in.value); break;
        case RecordedInput::AD_CLOSED: queueAdClosed(in.value, in.text); break;
        case RecordedInput::BACKGROUND: background(); break;
        case RecordedInput::FOREGROUND: foreground(); break;
        case RecordedInput::NOTE: break;
    }
}

}  // namespace desktop
