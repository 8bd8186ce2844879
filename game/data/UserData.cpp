/*
 * Keeps the player's persistent values in memory and mirrors them to a key-value store. The
 * constructor reads every key once, with a default for a missing one; after that the getter here
 * answers from memory, and each setter updates its member first and then writes that member under
 * its key. Counters are held at zero or above where a negative amount would make no sense. Callers
 * that change several values belonging together, such as the two target values, wrap the setters
 * in a Change and commit it.
 */
#include "game/data/UserData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "engine/storage/UserDefault.h"
#include "game/data/Tools.h"
#include "game/platform/GameSDK.h"

namespace {

// Store keys; they and the stored types are the persistent format.
constexpr const char* kGold = "UserData_gold";
constexpr const char* kLevelId = "UserData_levelId";
constexpr const char* kLevelAim = "UserData_levelAim";
constexpr const char* kLevelAimIndex = "UserData_levelAimIndex";
constexpr const char* kLevelProgress = "UserData_levelProgress";
constexpr const char* kEventData = "UserData_eventData";
constexpr const char* kNewUser = "UserData_newUser";
constexpr const char* kBackup = "UserData_backup";
constexpr const char* kRound = "UserData_round";
constexpr const char* kLevelPassesOwed = "UserData_levelPassesOwed";
constexpr const char* kLevelPassShown = "UserData_levelPassShown";
constexpr const char* kWildBall = "UserData_wildBall";

// Summed wide so that a huge stored count saturates instead of wrapping around.
int saturatedSum(int a, int b) {
    // Widening one operand before the addition makes the whole sum 64-bit: INT_MAX + 1 gives
    // 2147483648, which is then cut back to INT_MAX.
    const int64_t sum = int64_t(a) + b;
    return sum < INT_MIN ? INT_MIN : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

UserData* UserData::getInstance() {
    // Created on first use and never deleted, so it stays valid for code that runs during
    // shutdown.
    static UserData* instance = new UserData();
    return instance;
}

UserData::UserData(engine::UserDefault* store) : _store(store) {
    // The parameter hides the method of the same name, hence this->. The method reads _store,
    // which the initialiser list has already set.
    engine::UserDefault* s = this->store();
    _gold = s->getIntegerForKey(kGold, 0);
    _levelId = s->getIntegerForKey(kLevelId, 1);
    _levelAim = s->getIntegerForKey(kLevelAim, FIRST_LEVEL_AIM);
    _levelAimIndex = s->getIntegerForKey(kLevelAimIndex, 1);
    _levelProgress = s->getFloatForKey(kLevelProgress, 0.0f);
    Tools::parseStrToMap(s->getStringForKey(kEventData, ""), _eventMap);
    _newUser = s->getBoolForKey(kNewUser, true);
    _backup = s->getStringForKey(kBackup, "");
    _round = s->getIntegerForKey(kRound, 0);
    // A damaged or edited file may hold a negative count; it owes nothing.
    _levelPassesOwed = std::max(0, s->getIntegerForKey(kLevelPassesOwed, 0));
    _levelPassShown = s->getBoolForKey(kLevelPassShown, false);
    _wildBallWaiting = s->getBoolForKey(kWildBall, false);
}

// The process-wide store is looked up at each use, so that closing and reopening it (a host
// shutting down, tests) never leaves a stale pointer here.
engine::UserDefault* UserData::store() const {
    return _store ? _store : engine::UserDefault::getInstance();
}

void UserData::setLevelId(int levelId) {
    _levelId = levelId;
    store()->setIntegerForKey(kLevelId, _levelId);
}

void UserData::setLevelAim(int levelAim) {
    _levelAim = levelAim;
    store()->setIntegerForKey(kLevelAim, _levelAim);
}

void UserData::setLevelAimIndex(int levelAimIndex) {
    _levelAimIndex = levelAimIndex;
    store()->setIntegerForKey(kLevelAimIndex, _levelAimIndex);
}

// Gold stops at zero: 30 with an amount of -50 leaves 0, yet the event still reports -50. An
// amount of 0 is tracked as consumption.
void UserData::addGold(int amount) {
    _gold = std::max(0, saturatedSum(_gold, amount));
    store()->setIntegerForKey(kGold, _gold);
    GameSDK::trackEvent(amount > 0 ? "coin_acquisition" : "coin_consumption",
                        std::to_string(amount).c_str());
}

// With replace the value becomes the new progress, otherwise it is added. Nothing is capped at a
// full bar: 99.5 plus 1 is stored as 100.5, and the caller has to carry the excess over.
void UserData::addLevelProgress(float value, bool replace) {
    _levelProgress = replace ? value : _levelProgress + value;
    store()->setFloatForKey(kLevelProgress, _levelProgress);
}

// The fallback is for a key never set; a stored 0 is returned as 0.
int UserData::getEvent(EventKeys key, int fallback) const {
    const auto found = _eventMap.find(key);
    return found == _eventMap.end() ? fallback : found->second;
}

// All counters share one store key, so each change rewrites the whole map: vibration 1 and best
// ball 12 become "0_1,2_12,".
void UserData::setEvent(EventKeys key, int value) {
    _eventMap[key] = value;
    store()->setStringForKey(kEventData, Tools::mapToStr(_eventMap));
}

void UserData::updateNewUser(bool newUser) {
    _newUser = newUser;
    store()->setBoolForKey(kNewUser, _newUser);
}

// An empty string replaces the previous backup, and the board then restores nothing.
void UserData::setBackup(std::string backup) {
    _backup = std::move(backup);
    store()->setStringForKey(kBackup, _backup);
}

void UserData::addRound(int count) {
    _round += count;
    store()->setIntegerForKey(kRound, _round);
}

void UserData::setLevelPassesOwed(int count) {
    _levelPassesOwed = count < 0 ? 0 : count;
    store()->setIntegerForKey(kLevelPassesOwed, _levelPassesOwed);
}

// The sum may be negative, and the setter turns that into 0: 1 owed plus -3 gives -2, stored as 0.
void UserData::addLevelPassesOwed(int count) {
    setLevelPassesOwed(saturatedSum(_levelPassesOwed, count));
}

void UserData::setLevelPassShown(bool shown) {
    _levelPassShown = shown;
    store()->setBoolForKey(kLevelPassShown, _levelPassShown);
}

void UserData::setWildBallWaiting(bool waiting) {
    // An unchanged value skips the store write, so repeated calls cost nothing.
    if (_wildBallWaiting == waiting) return;
    _wildBallWaiting = waiting;
    store()->setBoolForKey(kWildBall, _wildBallWaiting);
}
