// The end of a round: the game-over banner and the revive offer.
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "game/app/Global.h"
#include "game/board/BoardServices.h"
#include "game/board/GameLayer.h"
#include "game/board/RefHold.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Component.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"
#include "ui/root/Window.h"

namespace {

// A child that is missing or is not a text field is skipped without a message, so a package
// lacking one label still gets its window.
void setText(ui::Component* com, const char* name, const std::string& text) {
    ui::Object* child = com->getChild(name);
    if (ui::TextField* field = child ? child->asTextField() : nullptr) field->setText(text);
}

}  // namespace

// Only queues the banner. The banner's own `next` step then queues the revive offer, so the two
// windows open one after the other.
void GameScene::onGameEnd() {
    addWindowStack(WINDOW_GAMEOVER, false, 0);
}

ui::Component* GameScene::getUIGameover() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "gameover");
    if (!com) return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    com->setPosition((visible.width - com->getWidth()) / 2,
                     (visible.height - com->getHeight()) / 2);
    // Closes the banner before asking for the offer, since a request waits as long as a window is
    // open. The banner's kind keeps the board stopped on closing, so no play slips in between the
    // two. With no current window the offer is not queued either.
    auto next = [this] {
        if (!currentWindow) return;
        hideCurrentWindow();
        addWindowStack(WINDOW_GAME_END, false, 0);
    };
    if (ui::Transition* banner = com->getTransition("t0"))
        banner->play(next);
    else
        // No animation to wait for. Not at once: the window is not shown yet, so the hide
        // would find nothing to close and the banner would stay for ever.
        runAction(engine::CallFunc::create(next));
    return com;
}

ui::Component* GameScene::getUIGameEnd() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "revive");
    if (!com) return nullptr;
    // The field belongs to the scene and outlives the window. An answer left from an earlier offer
    // would make every handler below return at once.
    _offerExit = OfferExit::NONE;
    UserData* data = UserData::getInstance();
    ui::Object* countdownChild = com->getChild("n18");
    auto countdown =
        holdRef<ui::TextField>(countdownChild ? countdownChild->asTextField() : nullptr);
    setText(com, "n3", std::to_string(data->getLevelId()));
    setText(com, "n4", Global::getLabel(data->getLevelAim()));
    setText(com, "n5", "Best " + Global::getLabel(data->getEvent(KEY_BEST_BALL, 9)));
    ui::Controller* page = com->getController("c1");

    // The page is chosen once, as the window is built: page 1 runs a countdown that ends in an ad,
    // page 0 waits for a tap.
    if (GameSDK::hasRewardedInterstitial()) {
        if (page) page->setSelectedIndex(1);
        if (ui::Object* button = com->getChild("n15"))
            button->addClickListener([this] {
                if (_offerExit != OfferExit::NONE) return;
                // Stops the countdown first, so that it cannot run out behind the ad and start
                // another.
                unschedule(GAME_END_KEY);
                startReviveAd(true);
                board::trackEvent("revive_click");
                hideCurrentWindow();
            });
        // Shared because the tick lambda is not mutable and could not change a float captured by
        // value; copies of the callback also count down the same number.
        auto remaining = std::make_shared<float>(AD_COUNTDOWN);
        schedule(
            [this, remaining, countdown](float dt) {
                *remaining -= dt;
                // The cast drops the fraction: from 5, a tick of 1.02 s leaves 3.98 and shows "3".
                if (countdown) countdown->setText(std::to_string(static_cast<int>(*remaining)));
                if (*remaining > 0) return;
                unschedule(GAME_END_KEY);
                if (_offerExit != OfferExit::NONE) return;
                // Running out counts as accepting the offer. Availability is asked again because
                // the ad seen when the window was built may be gone by now.
                if (GameSDK::hasRewardedInterstitial())
                    startReviveAd(true);
                else
                    GameSDK::toast(TOAST_NO_AD);
                board::trackEvent("revive_click");
                hideCurrentWindow();
            },
            AD_COUNTDOWN_TICK, GAME_END_KEY);
    } else {
        if (page) page->setSelectedIndex(0);
        if (ui::Object* button = com->getChild("n10"))
            button->addClickListener([this] {
                // Once: a second tap while the offer closes is not another answer.
                if (_offerExit != OfferExit::NONE || currentWindow->isHiding()) return;
                if (GameSDK::hasRewardAd(AD_PLACEMENT))
                    startReviveAd(false);
                else
                    GameSDK::toast(TOAST_NO_AD);  // the offer's exit starts a new round
                board::trackEvent("revive_click");
                hideCurrentWindow();
            });
    }

    auto giveUp = [this] {
        if (_offerExit != OfferExit::NONE) return;
        unschedule(GAME_END_KEY);
        board::trackEvent("giveup_click");
        board::trackEvent("round_end_all_over_day");
        hideCurrentWindow();
        // Tells the closing rule that the round is already restarted: NEW_ROUND maps to KEEP,
        // whereas NONE would reset the board a second time.
        _offerExit = OfferExit::NEW_ROUND;
        if (board) board->reset(true);
    };
    if (ui::Object* button = com->getChild("n11")) button->addClickListener(giveUp);
    if (ui::Object* button = com->getChild("n1")) button->addClickListener(giveUp);
    return com;
}
