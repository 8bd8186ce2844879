// The player's lasting state: coins, level, target, level progress, the counter map, the
// new-player flag, the saved game in progress and the round count. Loaded from the engine's
// key/value store once, when created; every change is written through to its key at once, and
// a change of several keys in one transaction (UserData::Change).
#pragma once

#include <map>
#include <string>

#include "engine/storage/UserDefault.h"
#include "game/data/EventKeys.h"
#include "game/data/LevelRules.h"

class UserData {
  public:
    // The process-wide player data on the process-wide store; created on first use, never
    // destroyed. Game thread only.
    static UserData* getInstance();

    // Player data on `store` (the process-wide store, looked up at each use, when null).
    explicit UserData(engine::UserDefault* store = nullptr);

    // One change of several fields (a level pass, a purchase and what it buys): the setters
    // called while it lives write in one transaction of the store, so that a killed app leaves
    // the store before the change or after it, never in between. commit() ends it; one left
    // without commit() rolls the store back. Nests; see engine::UserDefault::Group. The fields
    // in memory keep what the setters set either way (the store reports no errors to the game).
    class Change {
      public:
        explicit Change(UserData& data = *getInstance()) : _group(*data.store()) {}
        bool commit() { return _group.commit(); }

      private:
        engine::UserDefault::Group _group;
    };

    int getLevelId() const { return _levelId; }
    void setLevelId(int levelId);
    int getLevelAim() const { return _levelAim; }
    void setLevelAim(int levelAim);
    int getLevelAimIndex() const { return _levelAimIndex; }
    void setLevelAimIndex(int levelAimIndex);

    int getGold() const { return _gold; }
    // Adds a signed amount; gold never goes below 0. Reports "coin_acquisition" or
    // "coin_consumption" with the amount as passed.
    void addGold(int amount);

    float getLevelProgress() const { return _levelProgress; }
    // The progress becomes `value` when `replace` is true, else `value` is added.
    void addLevelProgress(float value, bool replace);

    // The counter for `key`, or `fallback` when there is none; reading never inserts.
    int getEvent(EventKeys key, int fallback) const;
    // Every counter, by key.
    const std::map<int, int>& getEvents() const { return _eventMap; }
    void setEvent(EventKeys key, int value);

    bool isNewUser() const { return _newUser; }
    void updateNewUser(bool newUser);

    void setBackup(std::string backup);
    std::string getBackup() const { return _backup; }

    int getRound() const { return _round; }
    void addRound(int count);

    // Level passes whose level-passed window was not built yet (the level id is raised when
    // it is), so that a pass owed when the app was killed still gets its window. Never below 0.
    int getLevelPassesOwed() const { return _levelPassesOwed; }
    void setLevelPassesOwed(int count);
    // Adds a signed number of passes, saturating at the int range and never below 0.
    void addLevelPassesOwed(int count);
    // A level pass whose window was built (its level id raised) and whose reward none of the
    // window's buttons has taken yet: a window killed open shows again at the next start,
    // without raising the level a second time. One window shows at a time, so one such pass.
    bool isLevelPassShown() const { return _levelPassShown; }
    void setLevelPassShown(bool shown);

    // Whether the waiting ball is a bought wild ball, which it stays through a new round, a
    // new waiting ball and a restart of the app, until it is shot.
    bool isWildBallWaiting() const { return _wildBallWaiting; }
    void setWildBallWaiting(bool waiting);

  private:
    engine::UserDefault* store() const;

    engine::UserDefault* _store;
    int _levelId = 1;
    int _levelAim = FIRST_LEVEL_AIM;
    int _levelAimIndex = 1;
    int _gold = 0;
    float _levelProgress = 0.0f;
    std::map<int, int> _eventMap;
    bool _newUser = true;
    std::string _backup;
    int _round = 0;
    int _levelPassesOwed = 0;
    bool _levelPassShown = false;
    bool _wildBallWaiting = false;
};
