// Path motion: a PathData record becomes one engine action (a sequence of eased steps, each a
// straight move or a Bezier curve with optional rotation, scale, skew and step events), run on
// an effect node once, a number of times or forever, replaying one random draw or drawing anew.
#include <algorithm>
#include <sstream>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/particle/ParticleNode.h"
#include "game/particle/ParticleSystemExtend.h"

namespace {

// v drawn with variance w: v + w * (2r - 1), r uniform in [0, 1).
float draw(float v, float w) {
    // One random number is taken even when w is 0, where the result is v itself. With v = 10, w =
    // 4 and r = 0.25 the result is 10 + 4 * (-0.5) = 8.
    return v + w * (2.f * engine::Random::realRange(0.f, 1.f) - 1.f);
}

// Each component gets its own random number, so the result lies anywhere in a box around v, not on
// a line through it. The separate statements fix the order x, y, z in which the numbers are taken.
engine::Vec3 draw(const engine::Vec3& v, const engine::Vec3& w) {
    float x = draw(v.x, w.x);
    float y = draw(v.y, w.y);
    float z = draw(v.z, w.z);
    return {x, y, z};
}

// Fires one step event: position and owner only for a node of an effect and a type other than
// sound, in the space of the owner's parent.
void fireStepEvent(ExtendParticleDataManager& manager, const EventData& event, engine::Node* node) {
    const int type = static_cast<int>(event.type);
    auto handler = manager.eventHandlers.find(type);
    // An entry may hold an empty function, as makeDefaultParticleEventHandler returns for a type
    // it does not know, and calling an empty std::function throws.
    if (handler == manager.eventHandlers.end() || !handler->second) return;
    float x = 0, y = 0;
    engine::Node* owner = nullptr;
    // A plain scene node, or an effect node without a group, still fires the event, but with a
    // null owner and (0, 0).
    auto* effectNode = dynamic_cast<ParticleNode*>(node);
    if (effectNode && type != PARTICLE_EVENT_SOUND && effectNode->owner) {
        owner = effectNode->owner;
        // The node's own origin goes through world space into the space of the group's parent,
        // because that is where the spawn handler adds the new group. If the group has no parent,
        // the world coordinates are passed as they are.
        engine::Vec2 world = node->convertToWorldSpace(engine::Vec2());
        engine::Node* space = owner->getParent();
        engine::Vec2 local = space ? space->convertToNodeSpace(world) : world;
        x = local.x;
        y = local.y;
    }
    handler->second(type, event.text, event.intValue, event.floatValue, event.text2, node, owner, x,
                    y);
}

}  // namespace

engine::ActionInterval* ExtendParticleDataManager::createEaseAction(
    EaseType type, engine::ActionInterval* action) {
    // Easing numbers arrive as unchecked casts from data, so the range is tested before the cast
    // to EaseCurve below, which relies on both enums using the same numbering. Null means "no such
    // action", and callers have to test for it.
    if (!action || type < EASE_NONE || type > EASE_SINE_OUT) return nullptr;
    if (type == EASE_NONE) return action;
    return engine::ActionEase::create(static_cast<engine::EaseCurve>(type), action);
}

// Builds one pass of the path. Every random value is drawn here, while building, so replaying the
// returned action repeats the same motion and only another call gives a new one. The action keeps
// pointers to this manager, the node and the path's events, so all three must stay in place while
// it can still run.
engine::ActionInterval* ExtendParticleDataManager::getPathAction(const std::string& name,
                                                                 engine::Node* node) {
    if (!node) return nullptr;
    auto found = paths.find(name);
    if (found == paths.end() || found->second.points.empty()) return nullptr;
    const PathData& path = found->second;

    std::vector<engine::FiniteTimeAction*> steps;
    for (const PathPointData& point : path.points) {
        // The variance can push a short duration below zero: 0.2 with variance 0.5 reaches down to
        // -0.3, which becomes 0. All timed parts of the step share this one d.
        const float d = std::max(0.f, draw(point.duration, point.durationVar));
        engine::ActionInterval* motion = nullptr;
        if (point.kind == 0) {
            // The position is a displacement from wherever the previous step ended. A straight
            // move uses its z too, while the curve below reads only x and y.
            motion = engine::MoveBy::create(d, draw(point.position, point.positionVar));
        } else if (point.kind == 1) {
            engine::BezierConfig curve;
            float ex = draw(point.position.x, point.positionVar.x);
            float ey = draw(point.position.y, point.positionVar.y);
            float c1x = draw(point.control1.x, point.control1Var.x);
            float c1y = draw(point.control1.y, point.control1Var.y);
            float c2x = draw(point.control2.x, point.control2Var.x);
            float c2y = draw(point.control2.y, point.control2Var.y);
            curve.endPosition = {ex, ey};
            curve.controlPoint1 = {c1x, c1y};
            curve.controlPoint2 = {c2x, c2y};
            motion = engine::BezierBy::create(d, curve);
        }
        // An unknown kind or easing leaves the step without its main motion.
        motion = createEaseAction(point.easeType, motion);

        // A step with nothing but its main motion goes into the sequence directly, without a Spawn
        // around it. If that motion is missing as well, the step vanishes with its duration and
        // the next one starts earlier.
        const bool extras =
            !point.events.empty() || point.rotateEnabled || point.scaleEnabled || point.skewEnabled;
        if (!extras) {
            if (motion) steps.push_back(motion);
            continue;
        }
        std::vector<engine::FiniteTimeAction*> parts;
        if (motion) parts.push_back(motion);
        if (point.rotateEnabled) {
            engine::Vec3 angles = draw(point.rotateValue, point.rotateValueVar);
            engine::ActionInterval* rotate =
                point.rotateRelative
                    ? static_cast<engine::ActionInterval*>(engine::RotateBy::create(d, angles))
                    : engine::RotateTo::create(d, angles);
            // An unknown easing drops only the rotation; the other parts of the step still run.
            // Scale and skew behave the same way.
            if (auto* eased = createEaseAction(point.rotateEaseType, rotate))
                parts.push_back(eased);
        }
        if (point.scaleEnabled) {
            engine::Vec3 s = draw(point.scaleValue, point.scaleValueVar);
            engine::ActionInterval* scale = point.scaleRelative
                                                ? static_cast<engine::ActionInterval*>(
                                                      engine::ScaleBy::create(d, s.x, s.y, s.z))
                                                : engine::ScaleTo::create(d, s.x, s.y, s.z);
            if (auto* eased = createEaseAction(point.scaleEaseType, scale)) parts.push_back(eased);
        }
        if (point.skewEnabled) {
            // skewValues holds x and y first, then their variances in the same order.
            float sx = draw(point.skewValues[0], point.skewValues[2]);
            float sy = draw(point.skewValues[1], point.skewValues[3]);
            engine::ActionInterval* skew =
                point.skewRelative
                    ? static_cast<engine::ActionInterval*>(engine::SkewBy::create(d, sx, sy))
                    : engine::SkewTo::create(d, sx, sy);
            if (auto* eased = createEaseAction(point.skewEaseType, skew)) parts.push_back(eased);
        }
        for (const EventData& event : point.events) {
            // This points at the element in the path's own vector, not at a copy, so refilling
            // `points` while the action is alive would leave it dangling.
            const EventData* e = &event;
            parts.push_back(
                engine::CallFunc::create([this, e, node] { fireStepEvent(*this, *e, node); }));
        }
        // Empty when each enabled extra had an unknown easing and there is neither a main motion
        // nor an event.
        if (!parts.empty()) steps.push_back(engine::Spawn::create(parts));
    }
    if (steps.empty()) return nullptr;
    // The path's easing bends the time of the whole pass, on top of the easing each step already
    // has.
    return createEaseAction(path.easeType, engine::Sequence::create(steps));
}

// Places the node at its start and runs the path on it. An earlier path action on the node is not
// stopped here, so a caller that restarts a path has to stop the old one first.
void ExtendParticleDataManager::runPathToNode(const std::string& name, ParticleNode* node) {
    if (!node || name.empty()) return;
    auto found = paths.find(name);
    if (found == paths.end()) return;
    PathData& path = found->second;
    // The start is taken from origin, not from the current position, so repeated calls do not
    // drift. It is set before the path is known to give an action, so a path without usable steps
    // still moves the node here.
    node->setPosition3D(node->origin + draw(path.offset, path.offsetVar));

    engine::Action* action = nullptr;
    if (path.repeatForever) {
        engine::ActionInterval* pass = getPathAction(name, node);
        if (!pass) return;
        if (path.redrawEachPass) {
            // Each loop starts over: a new start position and new values.
            action = engine::Sequence::create({pass, engine::CallFunc::create([this, name, node] {
                                                   runPathToNode(name, node);
                                               })});
        } else {
            // The start position is not set again between passes: relative moves that add up to
            // (10, 0) carry the node 10 further each time.
            action = engine::RepeatForever::create(pass);
        }
    } else if (path.repeatCount >= 1) {
        if (path.redrawEachPass) {
            // All passes are built up front, each with its own actions, so the cap bounds the work
            // and memory a large count can ask for.
            const int count = std::min(path.repeatCount, kMaxRedrawnPathPasses);
            // The flag lives in the path record, so the message appears once per path, however
            // many nodes run it.
            if (count < path.repeatCount && !path.passCapLogged) {
                engine::log(
                    "particle: path \"%s\" draws new values for each of %d passes; the first %d "
                    "run",
                    path.name.c_str(), path.repeatCount, count);
                path.passCapLogged = true;
            }
            std::vector<engine::FiniteTimeAction*> passes;
            for (int i = 0; i < count; ++i) {
                engine::ActionInterval* pass = getPathAction(name, node);
                if (!pass) return;
                passes.push_back(pass);
            }
            // Each pass already carries the path's easing from getPathAction; here it also spans
            // the whole run. The passes follow on from each other without a new start position.
            action = createEaseAction(path.easeType, engine::Sequence::create(passes));
        } else {
            engine::ActionInterval* pass = getPathAction(name, node);
            if (!pass) return;
            action = engine::Repeat::create(pass, static_cast<unsigned int>(path.repeatCount));
        }
    }
    // Still null for a path that is not endless and has a count below 1: the node stays at its
    // start position.
    if (!action) return;
    action->setTag(kParticlePathActionTag);
    node->runAction(action);
}

// --- The text form ---------------------------------------------------------------------------

namespace {

// Always gives one piece more than there are separators: "a||b" gives "a", "" and "b", and an
// empty text gives one empty piece. Fields are found by position, so dropping empty ones would
// shift all that follow.
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// A piece read the way an input stream reads a number: leading blanks skipped, the longest
// prefix that fits, 0 when none does.
template <typename T>
T readNumber(const std::string& piece) {
    std::istringstream in(piece);
    // The zero matters for an empty piece: the stream then fails before it reads a number and
    // leaves the variable untouched.
    T value{};
    in >> value;
    return value;
}

}  // namespace

// Replaces all points with those in the text: steps are separated by '|', the fields of a step by
// '&', and the parts of its events by '#'.
void PathData::parseStringToPathPointData(const std::string& text) {
    points.clear();
    for (const std::string& stepText : splitKeepingEmpty(text, '|')) {
        std::vector<std::string> f = splitKeepingEmpty(stepText, '&');
        // 47 values and one event field. A step with any other number of fields is skipped while
        // the rest still load, so an empty text gives no points.
        if (f.size() != 48) continue;
        size_t at = 0;
        // The readers share `at` and each moves it on, so the order of the assignments below is
        // the text format itself; swapping two of them misreads the fields.
        auto integer = [&] { return readNumber<int>(f[at++]); };
        auto number = [&] { return readNumber<float>(f[at++]); };
        // Only 1 counts as true; 2 or -1 reads as false.
        auto flag = [&] { return readNumber<int>(f[at++]) == 1; };
        auto ease = [&] { return static_cast<EaseType>(integer()); };
        auto vec3 = [&] {
            // Read into locals because the evaluation order of constructor arguments is
            // unspecified, which could swap the components.
            float x = number();
            float y = number();
            float z = number();
            return engine::Vec3(x, y, z);
        };
        PathPointData point;
        point.kind = integer();
        point.duration = number();
        point.durationVar = number();
        point.easeType = ease();
        point.position = vec3();
        point.positionVar = vec3();
        point.control1 = vec3();
        point.control1Var = vec3();
        point.control2 = vec3();
        point.control2Var = vec3();
        point.rotateRelative = flag();
        point.rotateEnabled = flag();
        point.rotateEaseType = ease();
        point.rotateValue = vec3();
        point.rotateValueVar = vec3();
        point.scaleRelative = flag();
        point.scaleEnabled = flag();
        point.scaleEaseType = ease();
        point.scaleValue = vec3();
        point.scaleValueVar = vec3();
        point.skewRelative = flag();
        point.skewEnabled = flag();
        point.skewEaseType = ease();
        for (float& v : point.skewValues) v = number();
        std::vector<std::string> e = splitKeepingEmpty(f[at], '#');
        // Five pieces make one event, so ten make two. An empty field splits into one empty piece
        // and gives none. Any other count that is not a multiple of five drops all events of the
        // step but keeps the step.
        if (e.size() % 5 == 0)
            for (size_t k = 0; k < e.size(); k += 5)
                point.events.emplace_back(static_cast<float>(readNumber<int>(e[k])), 0.f, e[k + 1],
                                          readNumber<int>(e[k + 2]), readNumber<float>(e[k + 3]),
                                          e[k + 4]);
        points.push_back(std::move(point));
    }
}
