// The board: an engine layer that owns a Box2D world with four walls and carries every ball as
// a sprite child following its circle body. Gravity points up, so balls shot from the launch
// line pile up under the top wall. Each frame it steps the world, turns the merges marked during
// the step into animations, removes finished balls, keeps the sprites on their bodies and draws
// the guide line. It reaches the game scene only through its five callbacks.
//
// Units: the world uses metres, the layer pixels (PTM_RATIO pixels per metre). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/board/BoardTypes.h"

class b2Body;
class b2Contact;
class b2World;
class B2ContractListener;
class B2RayCastListener;
class Bullet;

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class GameLayer : public engine::Layer {
  public:
    // Autoreleased; null when init() fails.
    static GameLayer* create();
    ~GameLayer() override;
    bool init() override;

    // --- World and frame (GameLayer.cpp) ----------------------------------------------------
    // Builds the world, restores the saved balls and makes the first waiting ball; call once,
    // after the content size is set and the layer is in the node tree.
    void updatePhysicsWord();
    void update(float dt) override;
    // Freeze and release every ball body (the walls are left alone).
    void sleepAllBody();
    void wakeupAllBody();

    // --- Aiming and shooting (GameLayerAim.cpp) ---------------------------------------------
    void setPlayStatus(PlayStatus status);
    void initTouchEvent();
    virtual bool onTouchBegin(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // Moves the waiting ball horizontally to position.x (clamped to the board) in `duration`
    // seconds, then calls `done`; without a waiting ball nothing happens.
    void moveBullet(engine::Vec2 position, float duration, const std::function<void()>& done);
    void createBullet();
    void drawGuideLine();
    bool isWaitbulletMagnum();
    // What the guide line meets going straight up from the waiting ball moved to x (board
    // space): the nearest fixture as a share of the ray to the top wall, and its ball (null
    // for a wall). No hit without a waiting ball or when the ray has no length. The guide
    // line measures with it, and so may a player deciding where to aim.
    struct UpwardHit {
        bool hit = false;
        float fraction = 1;
        Bullet* ball = nullptr;
    };
    UpwardHit nearestHitAbove(float x);

    // --- The launch line (GameLayerLaunch.cpp) ----------------------------------------------
    // The free room, in pixels, from the guide line's start above the waiting ball (moved to
    // x) up to the pile: 0 when a ball of the pile lies on the waiting ball's place or over
    // the ray's start. Shots still rising are not the pile. The layer's height without a
    // waiting ball.
    float launchRoom(float x);
    // The pile blocks the launch line at x: no room, or no more than the overflow threshold
    // of the guide line's height (OverflowDetector.h). A shot is refused there.
    bool launchBlocked(float x);
    // Places the dashed launch line at the height where the pile starts the overflow count,
    // quiet, or warning while the count runs. Called after the guide line each frame.
    void drawLaunchLine();

    // --- Merges (GameLayerMerge.cpp) --------------------------------------------------------
    // The pairing rule, called for every touching contact inside the world step.
    void onContact(b2Contact* contact);
    // Bookkeeping after a merge into `newIndex`; `ball` is null when the survivor left.
    void postMerge(int newIndex, Bullet* ball);
    void playMergeSound();
    // The 4 s target-up animation of the ball tagged TAG_TARGET_BALL; false (nothing started)
    // when there is no such ball, for example after a new round retagged every ball.
    bool runTargetUpAim();

    // --- Power-ups (GameLayerPowerUps.cpp) --------------------------------------------------
    void onMagnumBullet(const std::function<void(bool)>& done);
    void onHammer(engine::Vec2 worldPosition, const std::function<void(bool)>& done);
    // The largest group of equal idle balls on the board, lowest index on a tie.
    void getReviveData(std::vector<Bullet*>& out);
    // One lightning bolt from (origin.x, origin.y + offsetY) to each idle victim still on the
    // board; `done` gets the bolts' tags. The third argument has no effect.
    void onHammerAim(std::vector<Bullet*> victims, engine::Vec2 origin, float ignored,
                     float offsetY, const std::function<void(std::vector<int>)>& done);

    // --- End of a round (GameLayerRound.cpp) ------------------------------------------------
    void setGameEnd();
    void revive();
    void reset(bool clearBoard);

    // --- Saved game (GameLayerBackup.cpp) ---------------------------------------------------
    // Writes every ball to the player's backup as the ball it settles at (a merge under way as
    // its result, a released shot as that shot); with destroyBodies every body goes too.
    void backupGameData(bool destroyBodies);
    // Called every frame: saves the board once it has come to rest after a shot, so a game
    // killed later (a closed tab, a process ended) keeps every ball that had landed.
    void backupWhenAtRest();
    // True when every ball is idle and all but still.
    bool boardAtRest() const;
    void restoreBackupData();
    void createRestoreBullet(const std::vector<std::string>& fields);

    // --- Callbacks to the scene (each optional) ----------------------------------------------
    std::function<void(float)> levelProgressCallback;  // progress added by a merge
    std::function<void(bool)> targetChangedCallback;   // true: target reached; false: new round
    std::function<void()> gameEndCallback;             // the board overflowed
    std::function<void(int)> comboCallback;            // comboCount after each merge
    std::function<void()> levelCheckCallback;          // progress has reached 100

    // --- State (read by the scene and by tests) -----------------------------------------------
    int levelAim = 9;
    int minIndex = 1;
    int levelAimIndex = 1;
    engine::Rect boardRect;
    b2World* world = nullptr;
    int baseDiameter = 100;
    engine::Vec2 launchPos;
    int comboCount = 0;
    int framesSinceMerge = 0;
    B2RayCastListener* rayListener = nullptr;
    engine::Sprite* aimSprite = nullptr;
    engine::Sprite* launchLine = nullptr;  // made on the first frame; null without its picture
    int blockedFrames = 0;
    PlayStatus playStatus = PLAY_READY;
    bool touchLock = false;
    long long lastVoiceTime = 0;
    int touchLockFrames = 0;
    int framesSinceShot = -1;  // -1: the board was saved after the last shot
    int framesAtRest = 0;      // frames in a row the board has been at rest since the shot
    bool touchReleased = true;
    B2ContractListener* contactListener = nullptr;

    // The balls that have a body, in body-list order.
    std::vector<Bullet*> boardBalls() const;

  protected:
    GameLayer();

  private:
    // Victims of a hammer or revive, held alive until its finish step.
    using Victims = std::shared_ptr<std::vector<Bullet*>>;

    void recomputeMinIndex();
    void removeBall(b2Body* body, Bullet* ball);
    void shoot();
    void onGuideLineReport(float fraction);
    engine::Vec2 visibleCentreInLayer() const;
    engine::Sprite* createHammerSprite();
    // The hammer's and the revive's shared steps: bolts to the victims, then (1.5 s later)
    // `finish`, with the tags of the bolts drawn.
    void strikeVictims(const Victims& victims, engine::Vec2 origin, float offsetY,
                       const std::function<void(std::vector<int>)>& finish);
    // Consumes the victims that are still on this board and idle; a victim that left the
    // board (or was consumed by something else) in between is not touched.
    // Returns how many it consumed.
    int consumeVictims(const Victims& victims);
    // Removes the bolts and the hammer and releases the board.
    void releaseLightning(engine::Node* hammer, const std::vector<int>& boltTags);
    void celebrateTarget(Bullet* ball, engine::Vec2 centre);
    void finishTargetUp(Bullet* ball);

    // The geometry of the guide-line cast in progress: the free length from the ray start to
    // the top wall and the height of the guide-line picture, both in pixels.
    float _guideLength = 0;
    float _guideHeight = 0;
    // The nearest report of the cast in progress (its fraction), or none yet.
    bool _guideHit = false;
    float _guideFraction = 1;
    Bullet* _guideBall = nullptr;
    // Whether the merge voice has played once (its first check always passes).
    bool _voicedOnce = false;
};
