/*
 * Describes the running scene's windows as a JSON object whose parts are allocated from the
 * caller's allocator, so the result must not outlive it.
 */
#include "desktop/tools/GameState.h"

#include "desktop/tools/SceneAccess.h"
#include "game/scene/GameScene.h"

namespace desktop {

rapidjson::Value windowState(rapidjson::Document::AllocatorType& a) {
    GameScene* game = runningGame();
    rapidjson::Value out(rapidjson::kObjectType);
    out.AddMember("open", openWindowKind(), a);
    rapidjson::Value stack(rapidjson::kArrayType);
    if (game)
        for (const Meta& meta : game->windowStack) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("type", meta.type, a);
            entry.AddMember("flag", meta.flag, a);
            entry.AddMember("value", meta.value, a);
            stack.PushBack(entry, a);
        }
    out.AddMember("stack", stack, a);
    // Testing `game` first gives false instead of a read through null when the running scene is no
    // GameScene.
    out.AddMember("targetUpPending", game && game->targetUpPending, a);
    out.AddMember("restartPending", game && game->restartPending, a);
    return out;
}

}  // namespace desktop
