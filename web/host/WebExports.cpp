// The functions the page's script calls (Module._zv_*, kept by EMSCRIPTEN_KEEPALIVE): resizes,
// pointers and keys, background and foreground, the Java side's native callbacks, and what the
// tests read (frames, frame time, stored values).
#include <emscripten.h>

#include <string>

#include "desktop/tools/StateDump.h"
#include "engine/base/Log.h"
#include "engine/events/EventKeyboard.h"
#include "engine/storage/UserDefault.h"
#include "web/host/GLViewWeb.h"
#include "web/host/WebHost.h"
#include "web/jni/PageJavaVM.h"

namespace {

engine::TouchPhase phaseOf(int phase) {
    switch (phase) {
        case 0:
            return engine::TouchPhase::BEGAN;
        case 1:
            return engine::TouchPhase::MOVED;
        case 2:
            return engine::TouchPhase::ENDED;
        default:
            return engine::TouchPhase::CANCELLED;
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void zv_resize(int width, int height) {
    web::WebHost::instance().resize(width, height);
}

// phase: 0 down, 1 move, 2 up, 3 cancel; x, y in canvas pixels from the top left.
EMSCRIPTEN_KEEPALIVE void zv_touch(int phase, int id, float x, float y) {
    if (web::GLViewWeb* view = web::WebHost::instance().view())
        view->handleTouch(phaseOf(phase), id, engine::Vec2(x, y));
}

// The back key (Escape on the page).
EMSCRIPTEN_KEEPALIVE void zv_back(int pressed) {
    if (web::GLViewWeb* view = web::WebHost::instance().view())
        view->handleKey(engine::EventKeyboard::KeyCode::KEY_BACK, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE void zv_background() {
    web::WebHost::instance().enterBackground();
}

EMSCRIPTEN_KEEPALIVE void zv_foreground() {
    web::WebHost::instance().enterForeground();
}

EMSCRIPTEN_KEEPALIVE int zv_frames() {
    return web::WebHost::instance().frames();
}

// A value of the player's data store as text ("" when absent), for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* zv_stored(const char* key) {
    static std::string value;
    value = engine::UserDefault::getInstance()->getStringForKey(key, "");
    return value.c_str();
}

// The state of the game as the headless host's `state` command writes it.
EMSCRIPTEN_KEEPALIVE const char* zv_state() {
    static std::string json;
    json = desktop::stateJson(web::WebHost::instance().frames());
    return json.c_str();
}

// Starts a script of the headless host's language; zv_script_code() is -1 while it runs, then
// the headless host's exit code, with zv_script_message() saying why.
EMSCRIPTEN_KEEPALIVE void zv_run_script(const char* name, const char* text) {
    web::WebHost::instance().runScript(name, text);
}

EMSCRIPTEN_KEEPALIVE int zv_script_code() {
    return web::WebHost::instance().scriptCode();
}

EMSCRIPTEN_KEEPALIVE const char* zv_script_message() {
    static std::string message;
    message = web::WebHost::instance().scriptMessage();
    return message.c_str();
}

EMSCRIPTEN_KEEPALIVE double zv_last_frame_ms() {
    return web::WebHost::instance().lastFrameMs();
}

EMSCRIPTEN_KEEPALIVE double zv_total_frame_ms() {
    return web::WebHost::instance().totalFrameMs();
}

// A native method of the Java side's classes, called by the page: 1 when it ran.
EMSCRIPTEN_KEEPALIVE int zv_page_native(const char* className, const char* name,
                                        const char* argsJson) {
    std::string problem;
    if (web::callRegisteredNative(className, name, argsJson, problem)) return 1;
    engine::log("web host: %s", problem.c_str());
    return 0;
}

}  // extern "C"
