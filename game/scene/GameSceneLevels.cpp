// Levels and targets: the HUD's target, level and progress, the level check, the target-up and
// the level-passed window.
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "game/app/Global.h"
#include "game/board/BoardServices.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/platform/SDKConfig.h"
#include "game/scene/Economy.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Component.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"
#include "ui/tween/Tween.h"

ui::TextField* GameScene::hudText(const char* name) {
    ui::Object* child = mainView ? mainView->getChild(name) : nullptr;
    return child ? child->asTextField() : nullptr;
}

ui::ProgressBar* GameScene::progressBar() {
    if (!_progress) {
        ui::Object* bar = mainView ? mainView->getChild("n3") : nullptr;
        _progress = bar ? bar->asProgress() : nullptr;
    }
    return _progress;
}

void GameScene::initTarget() {
    const int aim = UserData::getInstance()->getLevelAim();
    if (!_targetText) _targetText = hudText("n21");
    if (_targetText) _targetText->setText(Global::getLabel(aim));
    if (!_targetHolder && mainView) {
        _targetHolder = mainView->getChild("n11");
    }
    if (_targetHolder) {
        engine::Node* node = _targetHolder->getDisplayObject();
        node->removeChildByTag(TARGET_PICTURE_TAG, true);
        if (engine::Sprite* picture =
                engine::Sprite::createWithSpriteFrameName(Global::getBallImage(aim))) {
            picture->setTag(TARGET_PICTURE_TAG);
            picture->setContentSize(_targetHolder->getSize());
            picture->setPosition(0, 0);
            picture->setAnchorPoint(engine::Vec2(0, 0));
            node->addChild(picture);
        }
    }
    playBalloon();
}

void GameScene::initLevel() {
    if (!_levelText) _levelText = hudText("n7");
    if (_levelText) _levelText->setText(std::to_string(UserData::getInstance()->getLevelId()));
}

void GameScene::updateLevelProgress(float amount) {
    UserData* data = UserData::getInstance();
    const float progress = data->getLevelProgress() + amount;
    data->addLevelProgress(progress, true);
    if (ui::ProgressBar* bar = progressBar()) bar->setValue(progress);
}

void GameScene::checkLevelProgress() {
    UserData* data = UserData::getInstance();
    const float progress = data->getLevelProgress();
    if (progress < LEVEL_FULL_PROGRESS) return;
    // Owed until its window raises the level id, so a killed app still shows it next start;
    // the bar drops with it in one transaction, so a kill never passes it twice.
    {
        UserData::Change pass(*data);
        data->addLevelPassesOwed(1);
        data->addLevelProgress(progress - LEVEL_FULL_PROGRESS, true);
        pass.commit();
    }
    ++_levelPassesScheduled;
    ui::Tween::delayedCall(LEVEL_PASSED_DELAY)->setTarget(this)->onComplete([this](ui::Tweener*) {
        --_levelPassesScheduled;
        addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
    });
    if (ui::ProgressBar* bar = progressBar()) bar->setValue(progress - LEVEL_FULL_PROGRESS);
}

void GameScene::onTargetChanged(bool reached) {
    if (reached) addWindowStack(WINDOW_TARGET_UP, false, 0);
    initTarget();
    board::trackEvent("round_up");
}

ui::Component* GameScene::getUIPassedLevel() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "levelup");
    if (!com) return nullptr;
    UserData* data = UserData::getInstance();
    // A pass whose window an earlier run showed and no button took: its level was raised then,
    // so this window shows it again without raising it once more.
    const bool shownBefore = data->isLevelPassShown();
    const int level = data->getLevelId();
    // The last int level stays the last (a damaged store may hold it).
    const int next = shownBefore || level == INT_MAX ? level : level + 1;
    if (ui::Object* text = com->getChild("n2"))
        if (ui::TextField* field = text->asTextField()) field->setText(std::to_string(next));

    // The pass stays shown until one of the buttons takes it, with the coins it gives in the
    // same transaction (its coin award then pays nothing more). Once per window.
    auto taken = std::make_shared<bool>(false);
    auto take = [taken](int coins) {
        if (*taken) return false;
        *taken = true;
        UserData* player = UserData::getInstance();
        UserData::Change change(*player);
        player->setLevelPassShown(false);
        if (coins > 0) player->addGold(coins);
        change.commit();
        return true;
    };
    auto collect = [this, take] {
        hideCurrentWindow();
        if (take(AWARD_PASSED_LEVEL))
            addWindowStack(WINDOW_ADD_GOLD, false, AWARD_PASSED_LEVEL, AWARD_PASSED_LEVEL);
    };
    if (ui::Object* button = com->getChild("n3")) button->addClickListener(collect);
    if (ui::Object* button = com->getChild("n9")) button->addClickListener(collect);
    if (ui::Object* video = com->getChild("n10")) {
        // Without the remote switch the video button is not offered at all (it would close the
        // window and give nothing).
        video->setVisible(SDKConfig::getInstance()->playerType.levelUpVideo);
        video->addClickListener([this, take] {
            hideCurrentWindow();
            if (!SDKConfig::getInstance()->playerType.levelUpVideo) {
                take(0);
                return;
            }
            if (GameSDK::hasRewardAd(AD_PLACEMENT)) {
                // The video's coins come with its result.
                if (!take(0)) return;
                restartPending = false;
                GameSDK::showRewardAd(AD_PLACEMENT, REWARD_PASSED_LEVEL);
            } else if (take(AWARD_PASSED_LEVEL)) {
                // No ad: the player still gets what the other two buttons give.
                GameSDK::toast(TOAST_NO_AD);
                addWindowStack(WINDOW_ADD_GOLD, false, AWARD_PASSED_LEVEL, AWARD_PASSED_LEVEL);
            }
        });
    }

    if (!shownBefore) {
        char value[32];
        std::snprintf(value, sizeof value, "level_%d", level);
        board::trackEvent("level", value);
        // The level goes up once: from owed to shown in one transaction.
        UserData::Change open(*data);
        data->setLevelId(next);
        data->addLevelPassesOwed(-1);
        data->setLevelPassShown(true);
        open.commit();
    }
    initLevel();
    // Passes owed beyond the requests under way (an earlier run's) get their windows in turn.
    if (data->getLevelPassesOwed() > levelPassRequestsWaiting())
        addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
    return com;
}
