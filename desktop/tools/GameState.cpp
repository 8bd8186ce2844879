#include "desktop/tools/GameState.h"

namespace desktop {

rapidjson::Value windowState(rapidjson::Document::AllocatorType& a) {
    rapidjson::Value out(rapidjson::kObjectType);
    out.AddMember("open", 0, a);
    out.AddMember("stack", rapidjson::Value(rapidjson::kArrayType), a);
    out.AddMember("targetUpPending", false, a);
    out.AddMember("restartPending", false, a);
    return out;
}

}  // namespace desktop
