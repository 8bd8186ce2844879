// One numbered ball: a sprite of the ball picture with its face value in the ball font, and,
// once shot, a circle body in the board's world whose user data points back to it. It carries
// out its own merge growth, its vanishing and its turn into a wild ball; the board decides
// when these happen.
#pragma once

#include "engine/2d/Sprite.h"
#include "game/board/BoardTypes.h"

class b2Body;
class b2World;

class Bullet : public engine::Sprite {
  public:
    // Autoreleased; null when the sprite cannot be initialised.
    static Bullet* create();
    ~Bullet() override;

    // (Re)makes the ball as a ball of `index` with content size `size`: picture, size, label.
    bool initWidthIndex(int index, engine::Size size);
    // The number label (tag TAG_BALL_LABEL), sized by the index above the target step.
    void createLabel();
    // The body of a shot, at `position` pixels, flying straight up.
    void addPhysics(b2World* world, engine::Vec2 position);
    float getDensity() const { return index * 0.05f; }
    float getRestitution() const { return 0.1f; }
    // Survivor of a merge: grows into index + 1 over 0.4 s (idle again at the end) and
    // returns the new index. At MAX_BALL_INDEX it returns index + 1 at once and leaves
    // the removal to the board.
    int onMerge(b2Body* body, int baseDiameter, int minIndex, int combo);
    // The index this ball settles at: its own while idle, the merge's result while it is chosen
    // to survive one or grows into it; 0 when it is on its way out (consumed, vanishing, dead,
    // or a merge above MAX_BALL_INDEX, which leaves no ball).
    int settledIndex() const;
    // The merge burst: smoke for the first two merges of a chain, the picture's colour after.
    void showMergeParticle(int combo);
    // Shrinks and fades in 0.1 s, then BALL_DEAD.
    void destorying();
    // Becomes a wild ball: wild picture, no number, the wild effect (tag TAG_WILD_EFFECT).
    void onMagnum(int baseDiameter);
    void removeMagnumParticle();

    int index = 0;
    BallState state = BALL_IDLE;
    bool magnum = false;

  private:
    Bullet() = default;
    // The grow step of onMerge, with the values captured when the merge began.
    void grow(b2Body* body, int newIndex, int baseDiameter, int minIndex);

    int _growingTo = 0;  // the index of the merge animation running, 0 before the first
};
