// Coins: the gold counter, the coin award, the shop and the free-coins window.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/LayerColor.h"
#include "game/board/BoardServices.h"
#include "game/board/RefHold.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/scene/Economy.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Component.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"
#include "ui/tween/Tween.h"

using namespace engine;

// The lookup is cached only once it succeeds: while the main view, "n20" or its "n5" is missing
// the result is null, and the next call searches again.
ui::TextField* GameScene::goldText() {
    if (!_goldText && mainView) {
        ui::Object* counter = mainView->getChild("n20");
        ui::Component* com = counter ? counter->asCom() : nullptr;
        ui::Object* text = com ? com->getChild("n5") : nullptr;
        _goldText = text ? text->asTextField() : nullptr;
    }
    return _goldText;
}

// Brings the counter in line with the stored balance; it changes no coins itself. Callers credit
// first and call this afterwards.
void GameScene::initGold(bool animated) {
    ui::TextField* text = goldText();
    if (!text) return;
    const int gold = UserData::getInstance()->getGold();
    if (!animated) {
        text->setText(std::to_string(gold));
        return;
    }
    // The count starts from the number on screen, not from the previous balance. If a count from
    // 100 to 150 is cut off at 130 and the balance is now 200, it runs on from 130 to 200.
    const int shown = std::atoi(text->getText().c_str());
    // A counter still counting to an older balance gives way to this one.
    ui::Tween::kill(text);
    // The text field is set as the tween's target so that the kill above can find this tween on
    // the next call.
    ui::Tween::to(static_cast<float>(shown), static_cast<float>(gold), GOLD_COUNTER_TWEEN)
        ->setTarget(text)
        ->onUpdate([text](ui::Tweener* tween) {
            text->setText(std::to_string(static_cast<int>(tween->getValue())));
        });
}

// Works on the caller's own `paid`, which makes a repeated call harmless: 50 with 20 paid credits
// 30 and sets `paid` to 50, and a second call credits nothing.
void GameScene::payCoinAward(int amount, int& paid) {
    if (amount > paid) UserData::getInstance()->addGold(amount - paid);
    paid = std::max(paid, amount);
}

// Needs an existing main view. The payment hangs on the last coin's action, while `done` runs on a
// timer of the scene itself, so neither waits for the other.
void GameScene::addGold(int amount, const std::function<void()>& done, int alreadyPaid) {
    Node* view = mainView->getDisplayObject();
    const Size size = getContentSize();
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    LayerColor* overlay =
        LayerColor::create(Color4B(0, 0, 0, AWARD_OVERLAY_ALPHA), size.width, size.height);
    // With the anchor point in force, the position set below is the overlay's middle rather than
    // its corner.
    overlay->setIgnoreAnchorPointForPosition(false);
    overlay->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The overlay is a child of the main view's node, so the scene's centre goes through world
    // space into that node's coordinates.
    overlay->setPosition(view->convertToNodeSpace(convertToWorldSpace(centre)));
    overlay->setTag(AWARD_OVERLAY_TAG);
    view->addChild(overlay, 1000);

    // Without the counter's icon the coins gather at the centre again, and the award is still
    // paid.
    Vec2 target = centre;
    ui::Object* counter = mainView->getChild("n20");
    ui::Component* counterCom = counter ? counter->asCom() : nullptr;
    if (ui::Object* icon = counterCom ? counterCom->getChild("n4") : nullptr) {
        const Vec2 iconCentre(icon->getWidth() * 0.5f, icon->getHeight() * 0.5f);
        target =
            overlay->convertToNodeSpace(icon->getDisplayObject()->convertToWorldSpace(iconCentre));
    }

    // Shared between the list and the coins' callbacks: what is credited through the list
    // meanwhile shows up in `paid` when the last coin lands.
    auto award = std::make_shared<CoinAward>();
    award->amount = amount;
    // Capped so that the record does not claim more than the award: 80 paid of 50 is kept as 50.
    award->paid = std::min(alreadyPaid, amount);
    _awards.push_back(award);
    for (int i = 0; i < AWARD_COINS; ++i) {
        Sprite* coin = Sprite::createWithSpriteFrameName(COIN_FLY_FRAME);
        // An empty sprite stands in for a missing frame, because the action that pays needs a node
        // to run on.
        if (!coin) coin = Sprite::create();
        coin->setPosition(centre);
        overlay->addChild(coin);
        const int dx = Random::intRange(-AWARD_SCATTER_X, AWARD_SCATTER_X);
        const int dy = Random::intRange(AWARD_SCATTER_Y_MIN, AWARD_SCATTER_Y_MAX);
        // `dy` is subtracted, so a positive value drops the coin below the centre before it flies
        // off.
        const Vec2 scatter(centre.x + dx, centre.y - dy);
        const bool last = i == AWARD_COINS - 1;
        coin->runAction(Sequence::create(
            {DelayTime::create(AWARD_COIN_WAIT),
             EaseSineOut::create(MoveTo::create(AWARD_COIN_SCATTER, scatter)),
             DelayTime::create(AWARD_COIN_PAUSE),
             EaseSineOut::create(MoveTo::create(AWARD_COIN_FLIGHT, target)),
             CallFunc::create([this, coin, last, award] {
                 coin->removeFromParentAndCleanup(true);
                 if (!last) return;
                 // The twelfth coin pays what is not paid yet (a trip to the background or
                 // the button that took a level pass may have credited it already), and the
                 // counter counts up either way.
                 payCoinAward(award->amount, award->paid);
                 // Compares pointers, not amounts, so another award of the same size stays in the
                 // list.
                 _awards.erase(std::remove(_awards.begin(), _awards.end(), award), _awards.end());
                 initGold(true);
                 mainView->getDisplayObject()->removeChildByTag(AWARD_OVERLAY_TAG, true);
             })}));
    }
    // Copied, because the caller's function object may be gone by the time the delay ends. An
    // empty one is accepted.
    std::function<void()> then = done;
    runAction(Sequence::create({DelayTime::create(AWARD_CALLBACK_DELAY), CallFunc::create([then] {
                                    if (then) then();
                                })}));
}

// Both buttons push the same window type and differ only in the flag. The shop is hidden first,
// since a request is not shown while a window is open.
ui::Component* GameScene::getUIShop() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "shop");
    if (!com) return nullptr;
    if (ui::Object* button = com->getChild("n24"))
        button->addClickListener([this] {
            hideCurrentWindow();
            addWindowStack(WINDOW_FREE_COINS, true, 0);
        });
    if (ui::Object* button = com->getChild("n27"))
        button->addClickListener([this] {
            hideCurrentWindow();
            addWindowStack(WINDOW_FREE_COINS, false, 0);
        });
    return com;
}

// The variant decides the ad's tag, the page and whether the balloon event is reported. If a
// rewarded interstitial is ready when the window is built, a countdown starts it without a tap;
// otherwise only the watch button leads to an ad.
ui::Component* GameScene::getUIFreeCoins(bool shopVariant) {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "free_coins");
    if (!com) return nullptr;
    ui::Object* countdownChild = com->getChild("n15");
    auto countdown =
        holdRef<ui::TextField>(countdownChild ? countdownChild->asTextField() : nullptr);
    const int tag = shopVariant ? REWARD_SHOP_COINS : REWARD_FREE_COINS;
    ui::Controller* page = com->getController("c1");

    if (GameSDK::hasRewardedInterstitial()) {
        if (page) page->setSelectedIndex(shopVariant ? 3 : 1);
        // On the heap, so that the time left survives from tick to tick and is shared by copies of
        // the callback.
        auto remaining = std::make_shared<float>(AD_COUNTDOWN);
        schedule(
            [this, remaining, countdown, shopVariant, tag](float dt) {
                *remaining -= dt;
                // The cast drops the fraction: 2.9 s left reads 2, and the last second reads 0.
                if (countdown) countdown->setText(std::to_string(static_cast<int>(*remaining)));
                if (*remaining > 0) return;
                // Stopped before anything else, so that a further tick cannot start the ad twice.
                unschedule(FREE_COINS_KEY);
                if (!shopVariant) board::trackEvent("balloon_video_click");
                // Asked again because the ad may have gone during the countdown. Unlike the watch
                // button, this path does not fall back to a reward ad.
                if (GameSDK::hasRewardedInterstitial()) {
                    restartPending = false;
                    GameSDK::showRewardedInterstitial(tag, AD_PLACEMENT);
                } else {
                    GameSDK::toast(TOAST_NO_AD);
                }
                board::trackEvent("freecoin_video_click");
                hideCurrentWindow();
            },
            AD_COUNTDOWN_TICK, FREE_COINS_KEY);
    } else if (page) {
        page->setSelectedIndex(shopVariant ? 2 : 0);
    }

    if (ui::Object* watch = com->getChild("n4"))
        watch->addClickListener([this, shopVariant, tag] {
            // A tap ends the countdown, which would otherwise run out later and start a second ad.
            unschedule(FREE_COINS_KEY);
            hideCurrentWindow();
            if (!shopVariant) board::trackEvent("balloon_video_click");
            // The interstitial is preferred, then the reward ad, and the toast comes last. The
            // click event below is reported in all three cases.
            if (GameSDK::hasRewardedInterstitial()) {
                restartPending = false;
                GameSDK::showRewardedInterstitial(tag, AD_PLACEMENT);
            } else if (GameSDK::hasRewardAd(AD_PLACEMENT)) {
                restartPending = false;
                GameSDK::showRewardAd(AD_PLACEMENT, tag);
            } else {
                GameSDK::toast(TOAST_NO_AD);
            }
            board::trackEvent("freecoin_video_click");
        });
    if (ui::Object* close = com->getChild("n2"))
        close->addClickListener([this] {
            // The countdown belongs to the scene, not to the window, so closing has to stop it or
            // an ad would follow.
            unschedule(FREE_COINS_KEY);
            hideCurrentWindow();
        });
    return com;
}
