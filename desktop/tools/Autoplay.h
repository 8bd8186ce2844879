// The autoplay bot: plays at a person's pace (a shot once the last one has come to rest, at
// most one in 0.6 s), aims as its skill lets it (desktop/tools/AutoplayAim.h) and handles the
// windows as a player would. A game ends when the bot gives up after a lost round. The
// summary counts what happened and names the skill; --runs K plays K games in fresh processes.
#pragma once

#include <string>
#include <vector>

#include "desktop/host/HostOptions.h"

namespace desktop {

class HeadlessHost;

struct AutoplaySummary {
    unsigned seed = 0;
    BotSkill skill = BotSkill::BEST;
    int frames = 0;
    int shots = 0;
    int merges = 0;
    int bestBall = 0;
    int targetsReached = 0;
    int levelsPassed = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int gameOvers = 0;
    int revives = 0;
    double cpuMsMedian = 0;
    double cpuMsP99 = 0;
};

// Plays on `host` (started) until the bot gives up a game (when `untilGiveUp`) or the
// frames of the options run out; fills `summary`. Exit code 0, or 1 when it could not play.
int playOneGame(HeadlessHost& host, AutoplaySummary& summary, bool untilGiveUp);

// One line of JSON.
std::string summaryJson(const AutoplaySummary& summary);
// The mean and spread of the runs as one line of JSON.
std::string aggregateJson(const std::vector<AutoplaySummary>& runs);

// --autoplay --runs K: K games from seeds S, S+1, ..., each in a new process on a fresh data
// folder; prints each run's summary and then the aggregate. `args` is the command line.
int runAutoplayRuns(const HostOptions& options, const std::vector<std::string>& args);

}  // namespace desktop
