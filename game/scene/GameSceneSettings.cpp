// The settings window and the rating window.
#include <vector>

#include "engine/actions/Actions.h"
#include "game/audio/AudioHelper.h"
#include "game/board/BoardServices.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneNames.h"
#include "game/scene/WindowTimings.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"

namespace {

// Flips a stored switch (absent = on) and returns the new state (1 on, 0 off).
int toggle(EventKeys key) {
    // Anything stored other than 0 counts as on and flips to 0. With nothing stored the read gives
    // 1, so the first click on a fresh install stores 0, which is off.
    UserData* data = UserData::getInstance();
    const int next = data->getEvent(key, 1) == 0 ? 1 : 0;
    data->setEvent(key, next);
    return next;
}

// Shows the stars up to index `upTo` as lit and the later ones as dark, by turning each comparison
// into controller page 1 or 0. With `upTo` 2 the first three light; -1 darkens them all. Stars
// without a "button" controller are passed over.
void lightStars(const std::vector<ui::Component*>& stars, int upTo) {
    for (int k = 0; k < static_cast<int>(stars.size()); ++k)
        if (ui::Controller* c = stars[k]->getController("button")) c->setSelectedIndex(k <= upTo);
}

}  // namespace

ui::Component* GameScene::getUISetting() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "settings");
    if (!com) return nullptr;
    UserData* data = UserData::getInstance();
    ui::Object* vibrationChild = com->getChild("n27");
    if (ui::Button* vibration = vibrationChild ? vibrationChild->asButton() : nullptr) {
        // The selected look means switched off, the reverse of the stored value: a stored 1 leaves
        // the button unselected.
        vibration->setSelected(data->getEvent(KEY_VIBRATION, 1) == 0);
        vibration->addClickListener([vibration] {
            const int on = toggle(KEY_VIBRATION);
            vibration->setSelected(on == 0);
            board::trackEvent(on ? "vibration_on" : "vibration_off");
        });
    }
    ui::Object* soundChild = com->getChild("n28");
    if (ui::Button* sound = soundChild ? soundChild->asButton() : nullptr) {
        sound->setSelected(data->getEvent(KEY_SOUND, 1) == 0);
        sound->addClickListener([this, sound] {
            const int on = toggle(KEY_SOUND);
            sound->setSelected(on == 0);
            board::trackEvent(on ? "sound_on" : "sound_off");
            AudioHelper* audio = AudioHelper::getInstance();
            // One switch governs music, effects and the UI root's own sounds, so all three get the
            // new state at once.
            audio->setMusicCanPlay(on != 0);
            audio->setSoundCanPlay(on != 0);
            if (_root) _root->setSoundEnabled(on != 0);
        });
    }
    if (ui::Object* restart = com->getChild("n5"))
        restart->addClickListener([this] {
            if (board) board->reset(true);
            board::trackEvent("restart_click");
            hideCurrentWindow();
        });
    if (ui::Object* quit = com->getChild("n6"))
        quit->addClickListener([this] {
            quitGame();
            hideCurrentWindow();
        });
    if (ui::Object* close = com->getChild("n30"))
        close->addClickListener([this] { hideCurrentWindow(); });
    return com;
}

ui::Component* GameScene::getUIStar() {
    ui::Component* com = ui::Package::createObject(PACKAGE_NAME, "rate_us");
    if (!com) return nullptr;
    if (ui::Object* close = com->getChild("n11"))
        close->addClickListener([this] { hideCurrentWindow(); });
    std::vector<ui::Component*> stars;
    for (const char* name : {"n2", "n3", "n4", "n5", "n6"}) {
        ui::Object* child = com->getChild(name);
        if (ui::Component* star = child ? child->asCom() : nullptr) stars.push_back(star);
    }
    using namespace engine;
    std::vector<FiniteTimeAction*> steps;
    // The idle cycle lights one star per step. With five stars they light at 0, 0.2, 0.4, 0.6 and
    // 0.8 s, all go dark at 1.0 s and the cycle restarts at 1.5 s.
    for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
        ui::Component* star = stars[k];
        steps.push_back(CallFunc::create([star] {
            if (ui::Controller* c = star->getController("button")) c->setSelectedIndex(1);
        }));
        steps.push_back(DelayTime::create(STAR_STEP));
    }
    // The list is captured by value because the action keeps running after this function has
    // returned.
    steps.push_back(CallFunc::create([stars] { lightStars(stars, -1); }));
    steps.push_back(DelayTime::create(STAR_PAUSE));
    Node* node = com->getDisplayObject();
    node->runAction(RepeatForever::create(Sequence::create(steps)));

    for (int k = 0; k < static_cast<int>(stars.size()); ++k)
        stars[k]->addClickListener([this, node, stars, k] {
            // The idle cycle has to stop before the choice is shown, or its next step would light
            // or darken stars over it.
            node->stopAllActions();
            lightStars(stars, k);
            // Only a click on the fifth star goes on to the platform's rating; the lower ones just
            // close the window.
            if (k == 4) GameSDK::rateUs();
            hideCurrentWindow();
        });
    return com;
}
