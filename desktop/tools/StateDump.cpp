/*
 * Builds a JSON picture of the running game and looks values up in it. buildState fills one
 * document from the scene, the player's data, the HUD and the audio, a helper for each part;
 * stateJson prints it for a file, and findStatePath follows a dotted path into it for `expect`.
 * The helpers share the document's allocator, because the values they return are moved into that
 * document. Parts that depend on the scene, such as the board and the HUD, become null when they
 * are not there.
 */
#include "desktop/tools/StateDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/tools/GameState.h"
#include "desktop/tools/SceneAccess.h"
#include "game/audio/AudioHelper.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "ui/objects/Component.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"

namespace desktop {

namespace {

using rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// Positions to a hundredth of a pixel: enough to follow a ball, and stable text.
double rounded(float value) {
    // 12.3456 becomes 1234.56, rounds to 1235 and gives 12.35. Widening to double first keeps the
    // result from being cut back to float precision.
    return std::round(static_cast<double>(value) * 100) / 100;
}

// Passing the allocator makes RapidJSON copy the characters, which is needed because many callers
// give a temporary string. The explicit size keeps any zero bytes inside the text.
Value text(const std::string& s, Allocator& a) {
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

Value ballEntry(Bullet* ball, bool withState, Allocator& a) {
    Value entry(rapidjson::kObjectType);
    entry.AddMember("index", ball->index, a);
    entry.AddMember("x", rounded(ball->getPositionX()), a);
    entry.AddMember("y", rounded(ball->getPositionY()), a);
    if (withState) entry.AddMember("state", static_cast<int>(ball->state), a);
    entry.AddMember("magnum", ball->magnum, a);
    return entry;
}

Value boardState(Allocator& a) {
    GameLayer* board = runningBoard();
    // With a null board a path such as board.minIndex is missing, while `expect board == null`
    // still works.
    if (!board) return Value(rapidjson::kNullType);
    Value out(rapidjson::kObjectType);
    out.AddMember("playStatus", static_cast<int>(board->playStatus), a);
    out.AddMember("minIndex", board->minIndex, a);
    out.AddMember("comboCount", board->comboCount, a);
    // The member is there either way, as null without a waiting ball, so a script can test for its
    // absence with == null.
    if (Bullet* waiting = waitingBall(board))
        out.AddMember("waiting", ballEntry(waiting, false, a), a);
    else
        out.AddMember("waiting", Value(rapidjson::kNullType), a);
    // Filled before it is added: AddMember moves the array into `out` and leaves this variable
    // null.
    Value balls(rapidjson::kArrayType);
    for (Bullet* ball : board->boardBalls()) balls.PushBack(ballEntry(ball, true, a), a);
    out.AddMember("balls", balls, a);
    return out;
}

Value playerState(Allocator& a) {
    UserData* data = UserData::getInstance();
    Value out(rapidjson::kObjectType);
    out.AddMember("gold", data->getGold(), a);
    out.AddMember("levelId", data->getLevelId(), a);
    out.AddMember("levelAim", data->getLevelAim(), a);
    out.AddMember("levelAimIndex", data->getLevelAimIndex(), a);
    out.AddMember("levelProgress", rounded(data->getLevelProgress()), a);
    out.AddMember("round", data->getRound(), a);
    out.AddMember("newUser", data->isNewUser(), a);
    Value events(rapidjson::kObjectType);
    // JSON keys are texts, so the number becomes one: event 3 is found at player.events.3. An
    // event the player's data does not list is a missing path, not 0.
    for (const auto& entry : data->getEvents())
        events.AddMember(text(std::to_string(entry.first), a), Value(entry.second), a);
    out.AddMember("events", events, a);
    out.AddMember("backup", text(data->getBackup(), a), a);
    return out;
}

// A missing parent, a missing child and a child that is no text field all give "", so the dump
// does not tell them apart from an empty field.
std::string textOf(ui::Component* parent, const char* name) {
    ui::Object* child = parent ? parent->getChild(name) : nullptr;
    ui::TextField* field = child ? child->asTextField() : nullptr;
    return field ? field->getText() : "";
}

Value hudState(Allocator& a) {
    ui::Component* hud = runningHud();
    if (!hud) return Value(rapidjson::kNullType);
    Value out(rapidjson::kObjectType);
    ui::Object* counter = hud->getChild("n20");
    out.AddMember("gold", text(textOf(counter ? counter->asCom() : nullptr, "n5"), a), a);
    out.AddMember("target", text(textOf(hud, "n21"), a), a);
    out.AddMember("level", text(textOf(hud, "n7"), a), a);
    ui::Object* bar = hud->getChild("n3");
    ui::ProgressBar* progress = bar ? bar->asProgress() : nullptr;
    out.AddMember("progress", progress ? rounded(progress->getValue()) : 0.0, a);
    return out;
}

Value audioState(Allocator& a) {
    AudioHelper* audio = AudioHelper::getInstance();
    Value out(rapidjson::kObjectType);
    out.AddMember("music", text(audio->getMusicPath(), a), a);
    out.AddMember("musicOn", audio->isMusicCanPlay(), a);
    out.AddMember("soundOn", audio->isSoundCanPlay(), a);
    return out;
}

bool isIndex(const std::string& part) {
    // Nine digits reach at most 999999999, which fits RapidJSON's 32-bit size type, so the
    // conversion in findStatePath cannot overflow.
    if (part.empty() || part.size() > 9) return false;
    for (char c : part)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void buildState(rapidjson::Document& state, int frame) {
    // Drops whatever the document held before, so the members below are not added twice.
    state.SetObject();
    Allocator& a = state.GetAllocator();
    state.AddMember("frame", frame, a);
    state.AddMember("scene", text(runningSceneName(), a), a);
    state.AddMember("board", boardState(a), a);
    state.AddMember("windows", windowState(a), a);
    state.AddMember("player", playerState(a), a);
    state.AddMember("hud", hudState(a), a);
    state.AddMember("audio", audioState(a), a);
}

std::string toJson(const rapidjson::Value& value, bool pretty) {
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 2);
        value.Accept(writer);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string stateJson(int frame) {
    rapidjson::Document state;
    buildState(state, frame);
    return toJson(state, true) + "\n";
}

const rapidjson::Value* findStatePath(const rapidjson::Value& state, const std::string& path,
                                      rapidjson::Value& scratch) {
    // For board.balls.0.x this steps through two objects, the array element 0 and its member x.
    // The result points into `state` or at `scratch`, so it is valid only as long as they are.
    const rapidjson::Value* at = &state;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        const bool last = dot == std::string::npos;
        if (at->IsObject()) {
            auto member = at->FindMember(part.c_str());
            if (member != at->MemberEnd()) {
                // A real member called length wins over the count. The count is offered only as
                // the last part: player.events.length gives the number of events.
                at = &member->value;
            } else if (part == "length" && last) {
                scratch.SetInt(static_cast<int>(at->MemberCount()));
                return &scratch;
            } else {
                return nullptr;
            }
        } else if (at->IsArray()) {
            if (part == "length" && last) {
                scratch.SetInt(static_cast<int>(at->Size()));
                return &scratch;
            }
            if (!isIndex(part)) return nullptr;
            const unsigned long index = std::strtoul(part.c_str(), nullptr, 10);
            // An index past the end counts as missing, just like an unknown name.
            if (index >= at->Size()) return nullptr;
            at = &(*at)[static_cast<rapidjson::SizeType>(index)];
        } else {
            return nullptr;
        }
        if (last) return at;
        start = dot + 1;
    }
    return nullptr;
}

bool writeTextFile(const std::string& path, const std::string& text) {
    // The text goes to a side file that takes the final name only when complete, so a reader of
    // `path` does not meet half a state and a failed write leaves an earlier file as it was.
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed on every route, and because buffered bytes may
    // fail to reach a full disk only at this point. The rename runs only after both write and
    // close succeeded.
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace desktop
