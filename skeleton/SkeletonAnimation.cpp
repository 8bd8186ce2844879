/*
 * Plays animations on a skeleton and draws it as textured quads. Creation fetches the parsed data
 * from a cache, checks the picture against the atlas and builds the pose. Each update advances the
 * tracks' clocks and rebuilds the whole pose from the setup values, and changing a track rebuilds
 * it at once. Drawing then turns each visible slot into one quad and groups neighbouring quads of
 * equal blend mode into render commands, which refer to arrays owned by this node.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "skeleton/SkeletonDataCache.h"

namespace skeleton {

using engine::log;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    std::string error;
    std::shared_ptr<const SkeletonData> data =
        SkeletonDataCache::getInstance()->get(jsonFile, atlasFile, scale, error);
    if (!data) {
        log("skeleton: %s", error.c_str());
        return nullptr;
    }
    const Atlas& atlas = data->atlas;
    engine::Texture2D* texture =
        engine::TextureCache::getInstance()->addImage(atlas.getTexturePath());
    if (!texture) {
        log("skeleton: %s: the texture %s cannot be loaded", atlasFile.c_str(),
            atlas.getTextureName().c_str());
        return nullptr;
    }
    // Regions are pixel rectangles on a picture of the stated size, so a picture of another size
    // would show the wrong parts.
    if (texture->getPixelsWide() != atlas.getTextureWidth() ||
        texture->getPixelsHigh() != atlas.getTextureHeight()) {
        log("skeleton: %s: the texture %s is %d x %d pixels, the atlas says %d x %d",
            atlasFile.c_str(), atlas.getTextureName().c_str(), texture->getPixelsWide(),
            texture->getPixelsHigh(), atlas.getTextureWidth(), atlas.getTextureHeight());
        return nullptr;
    }
    auto* node = new SkeletonAnimation();
    node->_fileName = jsonFile;
    // Until this succeeds the node is owned here and deleted by hand; afterwards it goes to the
    // autorelease pool, and a caller who wants to keep it must retain it or add it to a parent.
    if (!node->initWithData(std::move(data), texture)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Gives back the two references taken in initWithData.
SkeletonAnimation::~SkeletonAnimation() {
    engine::safeRelease(_texture);
    engine::safeRelease(_programState);
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data,
                                     engine::Texture2D* texture) {
    if (!Node::init()) return false;
    _skeleton = std::make_unique<Skeleton>(std::move(data));
    _texture = texture;
    engine::safeRetain(_texture);
    _programState = engine::GLProgramState::getOrCreateWithGLProgram(
        engine::GLProgram::getBuiltinPositionTextureColor());
    engine::safeRetain(_programState);
    // Sized once: the renderer keeps pointers to the quads and commands until it draws.
    _quads.resize(_skeleton->getSlotCount());
    // A slot gives at most one quad, and a command holds at least one, so the slot count is enough
    // for both arrays.
    _commands.resize(_skeleton->getSlotCount());
    return true;
}

// The upper limit also bounds how far setAnimation can grow the track list.
bool SkeletonAnimation::validTrack(int trackIndex, const char* what) const {
    if (trackIndex >= 0 && trackIndex < MAX_TRACKS) return true;
    log("skeleton: %s: %s: track %d is not between 0 and %d", _fileName.c_str(), what, trackIndex,
        MAX_TRACKS - 1);
    return false;
}

bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (!validTrack(trackIndex, "setAnimation")) return false;
    const Animation* animation = _skeleton->getData().findAnimation(name);
    if (!animation) {
        log("skeleton: %s: no animation \"%s\"", _fileName.c_str(), name.c_str());
        return false;
    }
    // Setting track 2 first creates tracks 0 and 1 without an animation; updating and posing skip
    // those.
    if (_tracks.size() <= static_cast<size_t>(trackIndex)) _tracks.resize(trackIndex + 1);
    // The clock starts at 0 even if the same animation was already playing, so calling this every
    // frame would hold it at its start.
    _tracks[trackIndex] = Track{animation, 0.0, loop};
    applyTracks();
    return true;
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return;
    // The entry is emptied, not erased, so that higher tracks keep their numbers.
    _tracks[trackIndex] = Track{};
    applyTracks();
}

void SkeletonAnimation::clearTracks() {
    _tracks.clear();
    // With no tracks left this puts the skeleton back in its setup pose.
    applyTracks();
}

std::string SkeletonAnimation::getAnimationName(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return "";
    const Animation* a = _tracks[trackIndex].animation;
    return a ? a->name : "";
}

double SkeletonAnimation::getTrackTime(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return 0;
    return _tracks[trackIndex].time;
}

void SkeletonAnimation::update(float dt) {
    // A negative, infinite or NaN step counts as 0: one such value added to a clock would spoil it
    // for good.
    const double step = dt > 0 && std::isfinite(dt) ? dt : 0.0;
    for (Track& track : _tracks) {
        if (!track.animation) continue;
        track.time += step;
        // A looping track keeps its clock inside one period so that it never loses precision.
        const double period = track.animation->duration;
        // With a period of 2 s, a clock at 1.9 s and a step of 0.3 s reach 2.2 s and continue at
        // 0.2 s. A period of 0 is left out because fmod by zero gives NaN.
        if (track.loop && period > 0 && track.time >= period)
            track.time = std::fmod(track.time, period);
        // A track that does not loop stops at its end and goes on posing the last values.
        if (!track.loop) track.time = std::min(track.time, period);
    }
    applyTracks();
}

// Starts from the setup pose each time because an animation writes only the properties it has
// timelines for; otherwise values of a cleared or replaced animation would stay behind. Tracks
// apply in ascending order, so where two touch the same property the higher one wins. The world
// transforms come last, once all local values are final.
void SkeletonAnimation::applyTracks() {
    _skeleton->setToSetupPose();
    for (const Track& track : _tracks)
        if (track.animation) track.animation->apply(*_skeleton, track.time, track.loop);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The box in the parent's space. All four corners are transformed because under a rotation any of
// them can become the outermost. When nothing is shown the result is an empty box at the node's
// own origin.
engine::Rect SkeletonAnimation::getBoundingBox() const {
    const engine::Rect local = _skeleton->getBounds();
    const engine::Mat4& t = getNodeToParentTransform();
    const engine::Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                                     {local.getMaxX(), local.getMinY()},
                                     {local.getMinX(), local.getMaxY()},
                                     {local.getMaxX(), local.getMaxY()}};
    engine::Vec2 lo = t.transformPoint(corners[0]), hi = lo;
    for (const engine::Vec2& corner : corners) {
        const engine::Vec2 p = t.transformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, engine::Size(hi.x - lo.x, hi.y - lo.y)};
}

// A premultiplied texture has its colour already scaled by alpha, so the source factor must be ONE
// or alpha would count twice. draw() scales the vertex colours by the same test, and the two must
// stay in step.
engine::BlendFunc SkeletonAnimation::blendFor(BlendMode mode) const {
    const bool premultiplied = _texture->hasPremultipliedAlpha();
    if (mode == BlendMode::ADDITIVE)
        return premultiplied ? engine::BlendFunc{engine::blend::ONE, engine::blend::ONE}
                             : engine::BlendFunc::ADDITIVE;
    return premultiplied ? engine::BlendFunc::ALPHA_PREMULTIPLIED
                         : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Slots are drawn in index order, later ones on top. A run is the stretch of quads from `runStart`
// to `quadCount` that share a blend mode and go out as one command.
void SkeletonAnimation::draw(engine::Renderer* renderer, const engine::Mat4& transform,
                             uint32_t flags) {
    const SkeletonData& data = _skeleton->getData();
    const engine::Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const bool premultiplied = _texture->hasPremultipliedAlpha();
    size_t quadCount = 0, commandCount = 0, runStart = 0;
    BlendMode runBlend = BlendMode::NORMAL;

    auto closeRun = [&] {
        // Without this check a skeleton with nothing visible would send a command with no quads.
        if (quadCount == runStart) return;
        _commands[commandCount++].init(_globalZOrder, _texture, _programState, blendFor(runBlend),
                                       &_quads[runStart], quadCount - runStart, transform, flags);
        renderer->addCommand(&_commands[commandCount - 1]);
    };

    engine::Vec2 corners[4];
    for (size_t s = 0; s < _skeleton->getSlotCount(); ++s) {
        const int slot = static_cast<int>(s);
        if (!_skeleton->getAttachmentCorners(slot, corners)) continue;
        const Skeleton::Slot& pose = _skeleton->slotAt(slot);
        const float alpha = std::clamp(pose.color.a * opacity, 0.0f, 1.0f);
        // Invisible slots take no quad and do not end the current run, whatever their blend mode.
        if (alpha <= 0) continue;
        const BlendMode blend = data.slots[s].blend;
        // Slots with the modes normal, normal, additive, normal give three commands of 2, 1 and 1
        // quads. The last is not joined to the first, since that would change what lies on top.
        if (quadCount > runStart && blend != runBlend) {
            closeRun();
            runStart = quadCount;
        }
        // Set only after the old run is closed, because closeRun reads it to choose that run's
        // blend function.
        runBlend = blend;

        // With a premultiplied texture the vertex colour must carry alpha too: white at alpha 0.5
        // becomes 0.5 in all four channels. Otherwise the colour stays as it is and blending
        // applies the alpha.
        const float k = premultiplied ? alpha : 1.0f;
        const engine::Color4B colour(engine::Color4F(pose.color.r * tint.r / 255.0f * k,
                                                     pose.color.g * tint.g / 255.0f * k,
                                                     pose.color.b * tint.b / 255.0f * k, alpha));
        const RegionAttachment& region = *_skeleton->getAttachment(slot);
        // Same order as getAttachmentCorners() fills its output, so index c names the same corner
        // for position and texture coordinates.
        engine::V3F_C4B_T2F* v[4] = {&_quads[quadCount].bl, &_quads[quadCount].br,
                                     &_quads[quadCount].tl, &_quads[quadCount].tr};
        for (int c = 0; c < 4; ++c) {
            // Positions stay in skeleton space; the node's transform travels with the command.
            v[c]->vertices = {corners[c].x, corners[c].y, 0};
            v[c]->colors = colour;
            v[c]->texCoords = {region.u[c], region.v[c]};
        }
        ++quadCount;
    }
    // The loop closes a run only when the mode changes, so the last one is still open here.
    closeRun();
}

}  // namespace skeleton
