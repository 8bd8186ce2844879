/*
 * Binds an emitter to its record, builds the tree of child emitters below it and restarts or stops
 * that tree. Binding attaches the time lines and then applies the base options, which size the
 * pool, pick blending and texture and end in a reset. Child emitters are made afterwards, one
 * level of the name path at a time, against a slot budget counted on the root emitter. Resets and
 * stops pass down through childEmitters.
 */
#include "game/particle/ParticleSystemExtend.h"

#include <algorithm>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleSystemQuadExtend.h"

ParticleSystemExtend::ParticleSystemExtend(ExtendParticleDataManager* manager) : manager(manager) {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setDrawAfterChildren(true);
}

// Gives back the texture reference taken in setTexture and the extra reference addParticleSystem
// took on each child.
ParticleSystemExtend::~ParticleSystemExtend() {
    if (texture) texture->release();
    for (auto& entry : childEmitters)
        for (ParticleSystemExtend* child : entry.second) child->release();
}

bool ParticleSystemExtend::init() {
    // One slot is enough to begin with, since applying a record grows the pool through
    // setTotalParticles.
    return initWithTotalParticles(1);
}

bool ParticleSystemExtend::initWithTotalParticles(int count) {
    // A count of -5 becomes 0 and 20000 becomes 16384.
    count = std::clamp(count, 0, kMaxCapacity);
    totalParticles = count;
    if (!particleData.init(count)) return false;
    allocatedParticles = count;
    active = true;
    blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    positionType = POSITION_FREE;
    emitterMode = MODE_GRAVITY;
    autoRemoveOnFinish = false;
    transformSystemDirty = false;
    return true;
}

// --- Set-up from the record ----------------------------------------------------------------

bool ParticleSystemExtend::initWithExtendParticalDataNamePath(const std::string& path) {
    namePath = path;
    extendData = manager ? manager->getParticleDataByNamePath(path) : nullptr;
    // Without a record the checkers, options and life stay as they were, while namePath keeps the
    // name that was asked for.
    if (!extendData) return false;
    positionType = POSITION_FREE;
    for (int type = 0; type < ExtendParticleData::kTimeLineTypeCount; ++type)
        checkers[type] = TimeLineChecker(
            -1, extendData->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(type)));
    refreshBaseOptionsFromExtendParticleData();
    // Must follow the refresh, which sets the duration passed here; time 0 gives the life at the
    // start of the cycle.
    life = checkers[ExtendParticleData::Life].getTimeLineValue(0, duration);
    return true;
}

engine::Texture2D* ParticleSystemExtend::loadTexture(const std::string& file) const {
    if (file.empty()) return nullptr;
    // The two parts are joined without a separator, so one of them has to supply it.
    return engine::TextureCache::getInstance()->addImage(manager->rootPath + file);
}

// A picture trimmed from 64 to 60 pixels in width has a rectangle that differs from its original
// size and gives null, which sends the caller on to loading the file itself.
const engine::SpriteFrame* ParticleSystemExtend::sheetFrame(const std::string& file) {
    if (file.empty()) return nullptr;
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
    // Only a frame that holds the whole picture as it is: not turned, not trimmed.
    if (!frame || !frame->getTexture() || frame->isRotated() ||
        frame->getOffset() != engine::Vec2() ||
        frame->getOriginalSize().width != frame->getRect().size.width ||
        frame->getOriginalSize().height != frame->getRect().size.height)
        return nullptr;
    return frame;
}

// A non-null result has at least one frame and points into the manager's table, so it is valid
// only while that entry exists.
const ParticleDynamicTextrueData* ParticleSystemExtend::frameAnimation() const {
    if (!extendData || extendData->dynamicTextureName.empty() || !manager) return nullptr;
    auto it = manager->dynamicTextures.find(extendData->dynamicTextureName);
    if (it == manager->dynamicTextures.end() || it->second.frames.empty()) return nullptr;
    return &it->second;
}

void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData() {
    if (!extendData) return;
    const ExtendParticleData& d = *extendData;
    // Has to come before setRotationIsDir below, which picks the gravity or the radius flag by
    // this mode.
    emitterMode = d.emitterMode;
    // With no texture yet this only stores the value; setTexture runs updateBlendFunc later to
    // match it to the texture's alpha.
    setBlendFunc(d.blendFunc);
    setTotalParticles(d.totalParticles);
    duration = d.duration;
    loopForever = d.loopForever;
    loopCount = d.loopCount;
    separateSizeXY = d.separateSizeXY;
    setRotationIsDir(d.rotationIsDir);
    continuousEmission = d.continuousEmission;
    positionType = d.positionType;

    // The animation and its grid, when the record names both.
    const ParticleDynamicTextrueData* animation = nullptr;
    const ParticleClipTextureData* grid = nullptr;
    if (!d.dynamicTextureName.empty()) {
        auto a = manager->dynamicTextures.find(d.dynamicTextureName);
        if (a != manager->dynamicTextures.end()) {
            animation = &a->second;
            auto g = manager->clipTextures.find(animation->clipName);
            if (g != manager->clipTextures.end()) grid = &g->second;
        }
    }
    engine::Texture2D* chosen = nullptr;
    // The pack name alone decides the source: a record that names a pack uses neither the sprite
    // sheet nor a loose file, even when the pack is missing.
    bool packed = !d.packName.empty();
    if (packed) {
        PackedInfo* pack = manager->getPackedData(d.packName);
        if (pack) {
            chosen = loadTexture(pack->file);
            if (chosen && !d.dynamicTextureName.empty()) {
                setTexture(chosen);
                // For an animation the whole pack texture is bound, and the grid's textureName
                // selects the list of cell rectangles. frameRects points into the pack, so the
                // pack must outlive its use here.
                if (animation && grid) {
                    auto list = pack->frames.find(grid->textureName);
                    if (list != pack->frames.end()) frameRects = &list->second;
                }
            } else if (chosen) {
                auto list = pack->frames.find(d.textureName);
                if (list != pack->frames.end() && !list->second.empty())
                    setTextureWithRect(chosen, list->second.front());
                else
                    setTexture(chosen);
            }
        }
    } else if (const engine::SpriteFrame* frame = !grid ? sheetFrame(d.textureName) : nullptr) {
        // The same picture as a frame of a loaded sprite sheet: drawn from the sheet, the
        // effect batches with the sprites around it.
        setTextureWithRect(frame->getTexture(), frame->getRect());
    } else {
        // The grid's picture comes first; the record's own is tried when there is no grid or its
        // file gives no texture.
        if (grid) chosen = loadTexture(grid->textureName);
        if (!chosen) chosen = loadTexture(d.textureName);
        if (chosen) setTexture(chosen);
    }
    // A picture that cannot be loaded (the cache has logged it) leaves the particles visible as
    // plain tinted squares rather than not drawing them at all.
    if (!texture) setTexture(engine::Renderer::getWhiteTexture());
    resetSystem();
}

void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData(
    std::vector<std::string>& path) {
    // An empty path or an unknown name does nothing. The path a, b refreshes the b emitters below
    // every a emitter, but not the a emitters.
    if (path.empty()) return;
    auto it = childEmitters.find(path.front());
    if (it == childEmitters.end()) return;
    if (path.size() == 1) {
        for (ParticleSystemExtend* child : it->second)
            child->refreshBaseOptionsFromExtendParticleData();
        return;
    }
    std::vector<std::string> rest(path.begin() + 1, path.end());
    for (ParticleSystemExtend* child : it->second) {
        std::vector<std::string> copy = rest;
        child->refreshBaseOptionsFromExtendParticleData(copy);
    }
}

namespace {

// The emitter that is no other emitter's child: the one that counts the slots below it.
ParticleSystemExtend* rootEmitterOf(ParticleSystemExtend* emitter) {
    // The cast gives null for a missing parent as well as for a parent of another type, and either
    // one ends the climb.
    while (auto* parent = dynamic_cast<ParticleSystemExtend*>(emitter->getParent()))
        emitter = parent;
    return emitter;
}

}  // namespace

int ParticleSystemExtend::slotsCountedPerChildEmitter(const ExtendParticleData* record) {
    // A record of 5 slots counts 16, one of 100 counts 100, and no record counts 16. The result is
    // never zero, so it can be divided by.
    return std::clamp(record ? record->totalParticles : 1, kMinSlotsPerChildEmitter, kMaxCapacity);
}

int ParticleSystemExtend::childEmittersThatFit(int rootSlots, int childSlots, int slotsEach,
                                               int parentTotal) {
    // With 100 root slots, no child slots so far and 1000 slots each, the room is 65436 and 65
    // children fit, even if the parent has 100 slots. Once the budget is overdrawn the room is
    // negative and the clamp gives 0.
    const int room = kMaxSlotsWithChildEmitters - std::max(rootSlots, 1) - childSlots;
    return std::clamp(room / slotsEach, 0, parentTotal);
}

// Adds up real pool sizes, so a child with 5 slots adds 5 here although it counts 16 in
// childEmitterSlots.
int ParticleSystemExtend::allocatedParticlesWithChildren() const {
    int slots = allocatedParticles;
    for (const auto& entry : childEmitters)
        for (const ParticleSystemExtend* child : entry.second)
            slots += child->allocatedParticlesWithChildren();
    return slots;
}

void ParticleSystemExtend::addParticleSystem(std::vector<std::string>& path, int zOrder) {
    if (path.empty()) return;
    const std::string name = path.front();
    // Records are looked up by full path, so editorPath must be set before this call: an emitter
    // at a with the nested name b looks for a\b.
    const std::string childPath = editorPath + "\\" + name;
    auto createChildren = [&] {
        // This creates the map entry even if no child fits, and from then on the name counts as
        // built.
        auto& list = childEmitters[name];
        // Each child takes its record's capacity, counted at least kMinSlotsPerChildEmitter;
        // the root emitter counts what the whole tree holds.
        const ExtendParticleData* record =
            manager ? manager->getParticleDataByNamePath(childPath) : nullptr;
        const int slotsEach = slotsCountedPerChildEmitter(record);
        ParticleSystemExtend* root = rootEmitterOf(this);
        const int count = childEmittersThatFit(root->allocatedParticles, root->childEmitterSlots,
                                               slotsEach, totalParticles);
        if (count < totalParticles && !root->childEmitterLimitLogged) {
            engine::log(
                "particle: emitter %s: %d of %d child emitters %s (%d slots each) not made: an "
                "emitter and its child emitters hold at most %d particle slots",
                root->editorPath.c_str(), totalParticles - count, totalParticles, childPath.c_str(),
                slotsEach, kMaxSlotsWithChildEmitters);
            root->childEmitterLimitLogged = true;
        }
        list.reserve(static_cast<size_t>(count));
        // The position in the list is the particle slot the child belongs to. A budget shortfall
        // or a failed create therefore leaves the last slots without a child.
        for (int i = 0; i < count; ++i) {
            ParticleSystemQuadExtend* child = ParticleSystemQuadExtend::create(manager);
            if (!child) break;
            child->setName(name);
            child->editorPath = childPath;
            child->setLocalZOrder(zOrder);
            child->initWithExtendParticalDataNamePath(childPath);
            // Has to come after the record is bound, because the reset at the end of that step
            // clears the pause.
            child->pauseEmissions();
            addChild(child, zOrder);
            // Held here too: a child that removes itself from this emitter stays valid in
            // its slot.
            child->retain();
            list.push_back(child);
            // Counts at least the figure that childEmittersThatFit divided by, so the running
            // total stays in line with the number of children granted.
            root->childEmitterSlots += std::max(child->allocatedParticles, slotsEach);
        }
    };
    if (path.size() == 1) {
        // Adding the same name twice keeps the existing children instead of making a second set.
        if (childEmitters.count(name)) return;
        if (!manager || !manager->getParticleDataByNamePath(childPath)) return;
        createChildren();
        return;
    }
    // A level in between is created even without a record of its own, so that the deeper names
    // have emitters to hang from. Only the last name in the path must have a record.
    if (!childEmitters.count(name)) createChildren();
    std::vector<std::string> rest(path.begin() + 1, path.end());
    for (ParticleSystemExtend* child : childEmitters[name]) {
        std::vector<std::string> copy = rest;
        child->addParticleSystem(copy, zOrder);
    }
}

// --- Control ---------------------------------------------------------------------------------

void ParticleSystemExtend::resetSystem() {
    scheduleUpdateWithPriority(1);
    // Ends the path motion of the previous run before a new one starts, so that repeated resets do
    // not stack motions on the node.
    stopActionByTag(kParticlePathActionTag);
    if (extendData && !extendData->pathName.empty() && manager)
        manager->runPathToNode(extendData->pathName, this);
    burstTimer = 0;
    // A reset also lifts a pause, here and in the child emitters reached below, so whoever wants a
    // paused emitter has to pause it after the reset.
    paused = false;
    loopCounter = 0;
    active = true;
    emitCounter = 0;
    elapsed = prevElapsed = 0;
    // Drops the alive particles at once by forgetting them; the pool itself stays allocated.
    particleCount = 0;
    for (auto& entry : childEmitters)
        for (ParticleSystemExtend* child : entry.second) child->resetSystem();
}

void ParticleSystemExtend::stopSystem() {
    active = false;
    paused = true;
    // The clock and the loop counter go to their end values, so the cycle counts as finished.
    // Unlike in resetSystem, particleCount is left alone.
    elapsed = duration;
    loopCounter = loopCount;
    emitCounter = 0;
    for (auto& entry : childEmitters)
        for (ParticleSystemExtend* child : entry.second) child->stopSystem();
}

// --- Accessors -------------------------------------------------------------------------------

void ParticleSystemExtend::setScaleX(float scaleX) {
    transformSystemDirty = true;
    Node::setScaleX(scaleX);
}

void ParticleSystemExtend::setScaleY(float scaleY) {
    transformSystemDirty = true;
    Node::setScaleY(scaleY);
}

void ParticleSystemExtend::setScale(float scale) {
    transformSystemDirty = true;
    Node::setScale(scale);
}

void ParticleSystemExtend::setScale(float scaleX, float scaleY) {
    transformSystemDirty = true;
    Node::setScale(scaleX, scaleY);
}

void ParticleSystemExtend::setRotation(float degrees) {
    transformSystemDirty = true;
    Node::setRotation(degrees);
}

bool ParticleSystemExtend::getRotationIsDir() const {
    return emitterMode == MODE_GRAVITY ? rotationIsDir : rotationIsDirRadius;
}

void ParticleSystemExtend::setRotationIsDir(bool value) {
    // Only the flag of the current mode changes, so a value set before a mode switch stays with
    // the old mode.
    if (emitterMode == MODE_GRAVITY)
        rotationIsDir = value;
    else
        rotationIsDirRadius = value;
}

bool ParticleSystemExtend::isBlendAdditive() const {
    // Only this pair of factors counts as additive; a blend of ONE and ONE gives false.
    return blendFunc.src == engine::blend::SRC_ALPHA && blendFunc.dst == engine::blend::ONE;
}

void ParticleSystemExtend::setBlendAdditive(bool additive) {
    if (additive) {
        blendFunc = engine::BlendFunc::ADDITIVE;
    } else if (texture && !texture->hasPremultipliedAlpha()) {
        blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        // Also the choice while there is no texture; setTexture corrects it if the texture turns
        // out not to be premultiplied.
        blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

bool ParticleSystemExtend::reallocateParticles(int count) {
    if (!particleData.init(count)) return false;
    // Written only after init succeeds, so that a failure leaves both counts matching the old
    // pool.
    allocatedParticles = totalParticles = count;
    return true;
}

void ParticleSystemExtend::setTotalParticles(int count) {
    count = std::clamp(count, 0, kMaxCapacity);
    // The pool never shrinks: going from 100 to 40 lowers only the limit, going back to 80
    // allocates nothing, and 200 reallocates. If that fails, the limit, the rate and the running
    // particles stay as they were.
    if (count <= allocatedParticles)
        totalParticles = count;
    else if (!reallocateParticles(count))
        return;
    // The rate that fills the pool once per particle life: 100 slots and a life of 2 give 50 per
    // second. A life of zero gives 0 instead of a division by zero.
    emissionRate = life > 0 ? static_cast<float>(totalParticles) / life : 0.f;
    // Needed after lowering the limit, since more particles could be alive than the new total
    // allows.
    resetSystem();
}

void ParticleSystemExtend::setTexture(engine::Texture2D* newTexture) {
    if (texture != newTexture) {
        // The new texture is retained before the old one is released, so nothing the new one
        // shares with the old is freed in between.
        if (newTexture) newTexture->retain();
        if (texture) texture->release();
        texture = newTexture;
    }
    updateBlendFunc();
}

// The rectangle is not used at this level; the method is virtual, so a drawing subclass can apply
// it.
void ParticleSystemExtend::setTextureWithRect(engine::Texture2D* newTexture, const engine::Rect&) {
    setTexture(newTexture);
}

void ParticleSystemExtend::setBlendFunc(const engine::BlendFunc& value) {
    if (blendFunc == value) return;
    blendFunc = value;
    updateBlendFunc();
}

void ParticleSystemExtend::updateBlendFunc() {
    if (!texture) return;
    bool premultiplied = texture->hasPremultipliedAlpha();
    opacityModifyRGB = false;
    if (blendFunc == engine::BlendFunc::ALPHA_PREMULTIPLIED) {
        // Premultiplied pixels carry their alpha in the color, so fading has to scale RGB too. A
        // texture with straight alpha gets the matching blend pair instead, as the premultiplied
        // one would add its full color even where it is translucent.
        if (premultiplied)
            opacityModifyRGB = true;
        else
            blendFunc = engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}
