// The effect emitter: a node with a fixed pool of particles that it emits from a zone (rectangle,
// ellipse, outline or point cloud), moves in gravity or radius mode and hands to its renderer.
// Every setting follows a time line of the emitter's record; emitters loop a number of times and
// then report that they are done; particles may carry their own child emitters and fire events.
// ParticleSystemQuadExtend is the concrete class that draws.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "game/particle/ExtendParticleData.h"
#include "game/particle/ParticleDataExtend.h"
#include "game/particle/ParticleNode.h"
#include "game/particle/ParticleRandom.h"
#include "game/particle/ParticleRuntime.h"
#include "game/particle/ParticleSharedData.h"

namespace engine {
class Renderer;
class SpriteFrame;
class Texture2D;
struct PlistValue;
}  // namespace engine

class ExtendParticleDataManager;

// The action tag of the path motion that every effect node runs.
constexpr int kParticlePathActionTag = 345;

class ParticleSystemExtend : public ParticleNode {
  public:
    using TimeLineChecker = ExtendParticleData::TimeLineChecker;
    enum PositionType { POSITION_FREE = 0, POSITION_RELATIVE = 1, POSITION_GROUPED = 2 };
    enum EmitterMode { MODE_GRAVITY = 0, MODE_RADIUS = 1 };
    // Pools are addressed with 16-bit indices: at most this many quads per emitter.
    static constexpr int kMaxCapacity = 16384;
    // Child emitters are made one per slot of their parent, each with its own pool, so nested
    // records multiply: one emitter and all the child emitters below it hold at most this many
    // slots. Child emitters beyond it are not made.
    static constexpr int kMaxSlotsWithChildEmitters = 65536;
    // What a child emitter counts at least: its node and cache-line padded arrays cost about as
    // much as that many slots even when its pool is smaller.
    static constexpr int kMinSlotsPerChildEmitter = 16;
    // What each child emitter of `record` (null: none) counts against kMaxSlotsWithChildEmitters.
    static int slotsCountedPerChildEmitter(const ExtendParticleData* record);
    // How many child emitters of `slotsEach` an emitter of `parentTotal` slots gets, when its root
    // emitter holds `rootSlots` and its child emitters `childSlots` so far.
    static int childEmittersThatFit(int rootSlots, int childSlots, int slotsEach, int parentTotal);

    explicit ParticleSystemExtend(ExtendParticleDataManager* manager);
    ~ParticleSystemExtend() override;

    // --- Set-up ----------------------------------------------------------------------------
    // Binds the record stored under `namePath`; false (and no record) when there is none.
    bool initWithExtendParticalDataNamePath(const std::string& namePath);
    // Re-applies the record: mode, blending, capacity, cycle, texture; then resets.
    void refreshBaseOptionsFromExtendParticleData();
    // The same for the per-particle child emitters named by `path` (nested name first).
    void refreshBaseOptionsFromExtendParticleData(std::vector<std::string>& path);
    // Creates one child emitter per particle slot for the nested emitter `path` (to any depth),
    // as far as kMaxSlotsWithChildEmitters allows; the first shortfall is logged once.
    void addParticleSystem(std::vector<std::string>& path, int zOrder);
    // The slots this emitter and every child emitter below it have allocated.
    int allocatedParticlesWithChildren() const;
    bool init() override;
    virtual bool initWithTotalParticles(int count);
    // Property-list configuration (an emitter description with a texture file or inline data).
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const engine::PlistValue& dictionary, const std::string& dirname = "");

    // --- Control ---------------------------------------------------------------------------
    // Empties the pool and starts emitting from the beginning of the first cycle.
    void resetSystem();
    // Ends emission at once; alive particles play out.
    void stopSystem();
    virtual void start() { resetSystem(); }
    virtual void stop() { stopSystem(); }
    virtual bool isPaused() const { return paused; }
    virtual void pauseEmissions() { paused = true; }
    virtual void resumeEmissions() { paused = false; }
    virtual bool isActive() const { return active; }
    bool isFull() const { return particleCount == totalParticles; }
    // Emits `count` particles into the free slots (nothing while paused).
    void addParticles(int count);

    // Every emitter in a running scene, each retained once (the current ParticleRuntime's).
    static std::vector<ParticleSystemExtend*>& getAllParticleSystems() {
        return ParticleRuntime::current().__allInstances;
    }
    static void setTotalParticleCountFactor(float factor) {
        ParticleRuntime::current().__totalParticleCountFactor = factor;
    }

    // --- Scene hooks and the frame ---------------------------------------------------------
    // The emitter draws after its children (Node::setDrawAfterChildren): its own particles go
    // on top of the child emitters and death groups below it, whatever their z order.
    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    virtual void updateParticleQuads() {}

    // --- Accessors -------------------------------------------------------------------------
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setRotation(float degrees) override;
    void setOpacityModifyRGB(bool value) override { opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB; }
    virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish = value; }
    virtual const engine::Vec2& getGravity() const { return gravity; }
    virtual void setGravity(const engine::Vec2& value) { gravity = value; }
    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float value) { speed = value; }
    virtual float getSpeedVar() const { return speedVar; }
    virtual void setSpeedVar(float value) { speedVar = value; }
    virtual float getTangentialAccel() const { return tangentialAccel; }
    virtual void setTangentialAccel(float value) { tangentialAccel = value; }
    virtual float getTangentialAccelVar() const { return tangentialAccelVar; }
    virtual void setTangentialAccelVar(float value) { tangentialAccelVar = value; }
    virtual float getRadialAccel() const { return radialAccel; }
    virtual void setRadialAccel(float value) { radialAccel = value; }
    virtual float getRadialAccelVar() const { return radialAccelVar; }
    virtual void setRadialAccelVar(float value) { radialAccelVar = value; }
    // The gravity-mode flag in gravity mode, the radius-mode flag otherwise.
    virtual bool getRotationIsDir() const;
    virtual void setRotationIsDir(bool value);
    virtual float getStartRadius() const { return startRadius; }
    virtual void setStartRadius(float value) { startRadius = value; }
    virtual float getStartRadiusVar() const { return startRadiusVar; }
    virtual void setStartRadiusVar(float value) { startRadiusVar = value; }
    virtual float getEndRadius() const { return endRadius; }
    virtual void setEndRadius(float value) { endRadius = value; }
    virtual float getEndRadiusVar() const { return endRadiusVar; }
    virtual void setEndRadiusVar(float value) { endRadiusVar = value; }
    virtual float getRotatePerSecond() const { return rotatePerSecond; }
    virtual void setRotatePerSecond(float value) { rotatePerSecond = value; }
    virtual float getRotatePerSecondVar() const { return rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float value) { rotatePerSecondVar = value; }
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    virtual int getTotalParticles() const { return totalParticles; }
    virtual void setTotalParticles(int count);
    virtual engine::Texture2D* getTexture() const { return texture; }
    // Retains the new texture, releases the old one and adapts the blending.
    virtual void setTexture(engine::Texture2D* newTexture);
    virtual void setTextureWithRect(engine::Texture2D* newTexture, const engine::Rect& rect);
    virtual void setBlendFunc(const engine::BlendFunc& value);
    virtual const engine::BlendFunc& getBlendFunc() const { return blendFunc; }
    virtual void updateBlendFunc();

    // --- Links -----------------------------------------------------------------------------
    ExtendParticleDataManager* manager = nullptr;
    std::string namePath;
    ExtendParticleData* extendData = nullptr;
    std::string editorPath;
    TimeLineChecker checkers[ExtendParticleData::kTimeLineTypeCount];

    // --- Callbacks (set by the layer that owns the emitter) --------------------------------
    std::function<void()> onFinished;
    std::function<void()> onRemoved;

    // --- Per-particle child emitters: nested-emitter name -> one emitter per slot ----------
    std::unordered_map<std::string, std::vector<ParticleSystemExtend*>> childEmitters;

    // --- Inheritance from the carrier particle (as a child emitter) ------------------------
    bool inheritAngle = false, inheritSpeed = false, inheritColor = false;
    float inheritedAngle = 0;  // radians
    float inheritedSpeed = 0;
    float inheritedColor[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // start R, G, B, A, then their changes

    // --- Textures ---------------------------------------------------------------------------
    engine::Texture2D* texture = nullptr;
    const std::vector<engine::Rect>* frameRects = nullptr;

    // --- Gravity mode ---------------------------------------------------------------------
    engine::Vec2 gravity;
    float speed = 0, speedVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    bool rotationIsDir = false;

    // --- Radius mode ----------------------------------------------------------------------
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    bool rotationIsDirRadius = false;

    // --- Particles --------------------------------------------------------------------------
    ParticleDataExtend particleData;
    int particleCount = 0;
    int allocatedParticles = 0;
    int totalParticles = 0;

    // --- Cycle ------------------------------------------------------------------------------
    float elapsed = 0, prevElapsed = 0;
    float duration = 0;
    bool loopForever = true;
    int loopCount = 1;
    int loopCounter = 0;
    bool active = true;
    bool paused = false;
    float emitCounter = 0;
    bool continuousEmission = true;
    float burstTimer = 0;
    float emissionRate = 0;

    // --- Settings ----------------------------------------------------------------------------
    engine::Vec2 posVar;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;  // degrees
    int emitterMode = MODE_GRAVITY;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    bool separateSizeXY = false;
    engine::Color4F startColor, startColorVar, endColor, endColorVar;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees

    // --- Drawing ------------------------------------------------------------------------------
    engine::BlendFunc blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    bool opacityModifyRGB = false;
    int yCoordFlipped = 1;
    int positionType = POSITION_FREE;
    bool transformSystemDirty = false;
    bool autoRemoveOnFinish = false;

    // --- Property-list configuration ----------------------------------------------------------
    std::string plistFile;
    std::string configName;

  protected:
    // The value of a time line on the emitter's clock.
    float emitterValue(int type) { return checkers[type].getTimeLineValue(elapsed, duration); }
    // The value of a particle-clock time line for particle i.
    float particleValue(int type, int i);
    // Whether a particle-clock line gives the same value at every age (then `value` holds it).
    bool particleLineIsConstant(int type, float& value) const;

    // Dispatches the events of `events` due between p0 and p1 percent at (px, py).
    void dispatchEvents(const std::vector<EventData>& events, float p0, float p1, float px,
                        float py);
    void spawnDeathGroup(int i);
    // Pauses the child emitters of slot i.
    void pauseChildrenOf(int i);
    // Loads a texture file below the manager's root path; null (logged by the cache) if missing.
    engine::Texture2D* loadTexture(const std::string& file) const;
    // The frame of that name in the sprite-frame cache when it is the whole picture, or null.
    static const engine::SpriteFrame* sheetFrame(const std::string& file);
    // The record's frame animation, or null when it has none or no frame.
    const ParticleDynamicTextrueData* frameAnimation() const;
    // Grows the particle arrays to `count` (kept as they are on failure); false on failure.
    bool reallocateParticles(int count);

    // Steps of the frame (ParticleSystemExtendUpdate.cpp).
    void emitAndCycle(float dt);
    void ageAndFireEvents(float dt);
    void removeDeadParticles();
    // The dead without death groups or child emitters, in bulk; false (nothing changed) when a
    // life is NaN.
    bool closeUpDeadParticles();
    void removeDeadParticlesOneByOne();
    bool finishIfDone();
    void moveRadiusMode(float dt);
    void moveGravityMode(float dt);
    void evolveColorSizeSpin(float dt);

    // Emission steps (ParticleSystemExtendEmit.cpp).
    // The next `count` draws of `random`, in a shared buffer valid until the next call.
    static const float* drawRandom(ParticleRandom& random, int count);
    void emitZone(int start, int end, ParticleRandom& random);
    void emitColors(int start, int end, ParticleRandom& random);
    void emitSizes(int start, int end, ParticleRandom& random);
    void emitDirections(int start, int end, ParticleRandom& random);

    // Where due events take place: the emitter's world transform and the inverse of the world
    // transform of its owner's parent, the same for every event of a frame. Worked out at the
    // frame's first event that needs them.
    void prepareEventTransforms();
    engine::Mat4 eventNodeToWorld, eventWorldToOwnerSpace;
    bool eventOwnerHasParent = false;
    bool eventTransformsReady = false;  // cleared at the start of every frame

    bool deathGroupMissingLogged = false;
    // On the emitter that is no other emitter's child: the slots of all child emitters below it.
    int childEmitterSlots = 0;
    bool childEmitterLimitLogged = false;
};
