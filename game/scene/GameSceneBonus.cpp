// The balloon bonus and the combo feedback.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "game/board/BoardServices.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/platform/SDKConfig.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Component.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"

// Flies the balloon that leads to the free-coins window, and gives a combo its vibration, sound
// and banner. Both a target refresh and the end of a flight call playBalloon(), so flights repeat
// while the level aim stays within the configured stages. The balloon is built once and reused;
// each combo banner is new and removed after its animation.
engine::Vec2 GameScene::getRandomPosForBalloon(const engine::Size& size) {
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const float r = engine::Random::realRange(0.0f, 1.0f);
    // Starts one balloon width left of the edge and two balloon heights clear of either end: for a
    // height of 1280 and a balloon 100 high, y lies between 200 and 1080.
    return engine::Vec2(-size.width, 2 * size.height + (height - 4 * size.height) * r);
}

void GameScene::playBalloon() {
    const Balloon& window = SDKConfig::getInstance()->playerType.balloonShow;
    const int aim = UserData::getInstance()->getLevelAim();
    // Both end stages are included. Flights stop once the aim leaves the range, until a later
    // target refresh finds it inside.
    if (aim < window.beginStage || aim > window.endStage) return;
    if (!mainView) return;
    if (!balloon) {
        balloon = ui::Package::createObject(PACKAGE_NAME, "balloon");
        if (!balloon) return;
        if (ui::Object* button = balloon->getChild("n1"))
            button->addClickListener([this] { onBalloonClick(); });
        mainView->addChild(balloon);
    }
    ui::Transition* flight = balloon->getTransition("t0");
    if (!flight || flight->isPlaying()) return;
    balloon->setPosition(getRandomPosForBalloon(balloon->getSize()));
    flight->play(
        [this] {
            // playBalloon() may return at its stage check before placing the balloon, so it goes
            // back left of the edge here.
            balloon->setPosition(getRandomPosForBalloon(balloon->getSize()));
            playBalloon();
        },
        1, static_cast<float>(window.hard));
}

void GameScene::onBalloonClick() {
    addWindowStack(WINDOW_FREE_COINS, false, 0);
    board::trackEvent("balloon_click");
}

void GameScene::onCombo(int count) {
    if (UserData::getInstance()->getEvent(KEY_VIBRATION, -1) != 0)
        GameSDK::vibrate(COMBO_VIBRATION_MS);
    board::playUISound(SOUND_MERGE);
    if (count < COMBO_BANNER_FROM || !mainView) return;
    ui::Component* banner = ui::Package::createObject(PACKAGE_NAME, "combo_show");
    if (!banner) return;
    // One banner at a time: the new count replaces the one still fading, whose digits would
    // otherwise show through the new ones.
    removeComboBanner();
    comboBanner = banner;
    if (ui::Object* text = banner->getChild("n1"))
        if (ui::TextField* field = text->asTextField()) field->setText(std::to_string(count));
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    banner->setPosition((visible.width - banner->getWidth()) / 2,
                        (visible.height - banner->getHeight()) / 2);
    mainView->addChild(banner);
    ui::Transition* pop = banner->getTransition("t0");
    // Removed on the next frame, outside the transition that is calling back, unless a newer
    // banner has replaced it by then (the serial tells, without touching a banner that is gone).
    const int serial = ++_comboBannerSerial;
    auto remove = [this, serial] {
        runAction(engine::CallFunc::create([this, serial] {
            if (serial == _comboBannerSerial) removeComboBanner();
        }));
    };
    if (pop)
        pop->play(remove);
    else
        remove();
}

void GameScene::removeComboBanner() {
    ui::Component* banner = comboBanner;
    comboBanner = nullptr;
    if (!banner || !mainView || banner->getParent() != mainView) return;
    // Stopped first, so its end does not call back into a banner that is gone.
    if (ui::Transition* pop = banner->getTransition("t0")) pop->stop(false, false);
    mainView->removeChild(banner);
}
