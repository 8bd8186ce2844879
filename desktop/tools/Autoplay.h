// The autoplay bot: plays like a decent player. It aims the waiting ball at a reachable ball
// of the same number when there is one (found by the guide line's own ray cast, straight up
// from the ball), else at the lowest free spot (where that ray runs longest), and handles
// the windows as a player would. A game ends when the bot gives up after a lost round.
// The summary counts what happened; --runs K plays K games in fresh processes.
#pragma once

#include <string>
#include <vector>

#include "desktop/host/HostOptions.h"

class GameLayer;

namespace desktop {

class HeadlessHost;

struct AutoplaySummary {
    unsigned seed = 0;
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

// The bot's aim for the waiting ball of `board`: the x (in the board's space) of a
// reachable ball of the same number, else of the lowest free spot. False without a waiting
// ball.
bool chooseAim(GameLayer* board, float& x);
// Whether the pile has come near the launch line: even the freest spot has less than a
// third of the board's height of room.
bool pileIsHigh(GameLayer* board);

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
