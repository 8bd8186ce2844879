/*
 * Builds the numbered ball sprite and runs its merge, vanishing and wild-ball changes. The two
 * timed changes are action sequences whose last step writes `state`, which GameLayer::update reads
 * to decide what happens to the ball next. Creation, growth and resizing share initWidthIndex, so
 * picture, size and label stay in step with `index`. The ball keeps no pointer to its body: the
 * board passes the body in for a merge, and it has to live until the grow step has run.
 */
#include "game/board/Bullet.h"

#include <box2d/box2d.h>

#include <new>

#include "engine/2d/Label.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "game/app/Global.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPhysics.h"
#include "game/board/BoardServices.h"
#include "game/data/LevelRules.h"
#include "game/data/UserData.h"

using namespace engine;

Bullet* Bullet::create() {
    auto* ball = new (std::nothrow) Bullet();
    if (ball && ball->Sprite::init()) {
        ball->autorelease();
        return ball;
    }
    delete ball;
    return nullptr;
}

Bullet::~Bullet() = default;

bool Bullet::initWidthIndex(int newIndex, Size size) {
    if (!Sprite::init()) return false;
    index = newIndex;
    setSpriteFrame(Global::getBallImage(newIndex));
    // Set after the picture, so the requested diameter stands whatever the frame's own size, and
    // before the label, which is centred by it.
    setContentSize(size);
    removeChildByTag(TAG_BALL_LABEL, true);
    createLabel();
    return true;
}

void Bullet::createLabel() {
    const std::string text = Global::getLabel(index);
    const int aimIndex = UserData::getInstance()->getLevelAimIndex();
    Label* label = Label::createWithBMFont("fonts/ball.fnt", text, TextHAlignment::CENTER);
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
    label->setTag(TAG_BALL_LABEL);
    label->setBMFontSize(ballFontSize(index, aimIndex));
    addChild(label);
}

void Bullet::addPhysics(b2World* world, Vec2 position) {
    if (!world) return;
    // The body carries this raw pointer, so the body must not be used once the sprite is gone.
    createShotBody(*world, reinterpret_cast<uintptr_t>(this), position, getContentSize().width,
                   index);
}

int Bullet::onMerge(b2Body* body, int baseDiameter, int minIndex, int combo) {
    const int i = index;
    if (i >= MAX_BALL_INDEX) return i + 1;
    UserData* data = UserData::getInstance();
    // With nothing stored, merging balls of index 9 records 10, while a merge of index 8 records
    // nothing.
    if (i >= data->getEvent(KEY_BEST_BALL, 9)) data->setEvent(KEY_BEST_BALL, i + 1);

    const int n = i + 1;
    // `index` stays old until the grow step 0.2 s later; settledIndex reports this value
    // meanwhile, so a save gets the merge's result.
    _growingTo = n;
    auto* growStep = CallFunc::create(
        [this, body, n, baseDiameter, minIndex] { grow(body, n, baseDiameter, minIndex); });
    // Pulse 0.2 s, burst, 0.1 s of spin with the growth at its start, 0.1 s of rest, then idle.
    // The burst comes before the growth, so it takes its colour from the old index.
    runAction(Sequence::create(
        ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f),
        CallFunc::create([this, combo] { showMergeParticle(combo); }),
        Spawn::create(EaseExponentialInOut::create(RotateBy::create(0.1f, 720.0f)), growStep),
        DelayTime::create(0.1f), CallFunc::create([this] { state = BALL_IDLE; })));
    return n;
}

void Bullet::grow(b2Body* body, int n, int baseDiameter, int minIndex) {
    const float d = ballDiameter(n, minIndex, baseDiameter);
    initWidthIndex(n, Size(d, d));
    const float kick = Random::realRange(1.0f, 3.0f);
    if (body) growBody(body, getContentSize().width, n, kick);
}

int Bullet::settledIndex() const {
    switch (state) {
        case BALL_IDLE:
            return index;
        case BALL_MERGING:
            return index < MAX_BALL_INDEX ? index + 1 : 0;
        case BALL_GROWING:
            return _growingTo > 0 ? _growingTo : index;
        default:
            return 0;
    }
}

void Bullet::showMergeParticle(int combo) {
    const std::string name = combo > 2 ? Global::getParticleTitle(index) : "boom_yanwu";
    Node* effect = board::createEffect(name);
    if (!effect) return;
    effect->setAnchorPoint(Vec2(0.5f, 0.5f));
    effect->setIgnoreAnchorPointForPosition(false);
    effect->setPosition(Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
    addChild(effect, 0);
}

// The caller sets BALL_VANISHING first. The body stays in the world during the fade and goes only
// when the board meets BALL_DEAD.
void Bullet::destorying() {
    runAction(Sequence::create(Spawn::create(ScaleTo::create(0.1f, 0.0f), FadeOut::create(0.1f)),
                               CallFunc::create([this] { state = BALL_DEAD; })));
}

void Bullet::onMagnum(int baseDiameter) {
    magnum = true;
    // Kept so that the wild picture cannot change the ball's size; `index` is unchanged too.
    const Size s = getContentSize();
    setSpriteFrame("img/ic_item_wild.png");
    setContentSize(s);
    removeChildByTag(TAG_BALL_LABEL, true);
    Node* effect = board::createEffect("2048_wnq");
    if (!effect) return;
    effect->setTag(TAG_WILD_EFFECT);
    effect->setAnchorPoint(Vec2(0, 0));
    effect->setIgnoreAnchorPointForPosition(false);
    effect->setPosition(Vec2(s.width * 0.5f, s.height * 0.5f));
    // The effect is sized for a ball of the base diameter: a ball 50 wide with a base of 100 shows
    // it at 0.5.
    effect->setScale(s.width / static_cast<float>(baseDiameter));
    addChild(effect, 1000);
}

void Bullet::removeMagnumParticle() {
    removeChildByTag(TAG_WILD_EFFECT, true);
}
