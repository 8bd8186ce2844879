// Balance runs: K autoplay games, each in its own process on a fresh data folder (a new
// player every time, and no singleton carries over), from seeds S, S+1, ...
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/host/HostSetup.h"
#include "desktop/tools/Autoplay.h"

namespace desktop {

namespace {

// Plays the runs one after another: each is a child process of this same executable, whose stdout
// is read back and parsed into a summary, and the parent prints that summary again and keeps it
// for the closing mean and spread. The table of names and getters drives both JSON writers, so
// their keys and order agree. The reader lists its keys by hand, so a new figure has to be added
// there as well or it comes back as 0. A run that fails ends the whole series before the
// aggregate.
struct Field {
    const char* name;
    double (*get)(const AutoplaySummary&);
};

const Field kFields[] = {
    {"frames", [](const AutoplaySummary& s) { return double(s.frames); }},
    {"shots", [](const AutoplaySummary& s) { return double(s.shots); }},
    {"merges", [](const AutoplaySummary& s) { return double(s.merges); }},
    {"bestBall", [](const AutoplaySummary& s) { return double(s.bestBall); }},
    {"targetsReached", [](const AutoplaySummary& s) { return double(s.targetsReached); }},
    {"levelsPassed", [](const AutoplaySummary& s) { return double(s.levelsPassed); }},
    {"coinsEarned", [](const AutoplaySummary& s) { return double(s.coinsEarned); }},
    {"coinsSpent", [](const AutoplaySummary& s) { return double(s.coinsSpent); }},
    {"gameOvers", [](const AutoplaySummary& s) { return double(s.gameOvers); }},
    {"revives", [](const AutoplaySummary& s) { return double(s.revives); }},
    {"cpuMsMedian", [](const AutoplaySummary& s) { return s.cpuMsMedian; }},
    {"cpuMsP99", [](const AutoplaySummary& s) { return s.cpuMsP99; }},
};

// Whole values print without decimals, others with three: 12 gives "12", 2.5 gives "2.500". The
// CPU times a child reports are therefore already rounded when the parent averages them.
std::string number(double value) {
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// False only when the line is not a JSON object; `s` is then left untouched. A key that is missing
// or not a number reads as 0 and is no failure.
bool readSummary(const std::string& line, AutoplaySummary& s) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto num = [&](const char* key) {
        auto m = doc.FindMember(key);
        return m != doc.MemberEnd() && m->value.IsNumber() ? m->value.GetDouble() : 0.0;
    };
    s.seed = static_cast<unsigned>(num("seed"));
    auto bot = doc.FindMember("bot");
    const std::string skill =
        bot != doc.MemberEnd() && bot->value.IsString() ? bot->value.GetString() : "";
    // Anything but "weak" or "random", a missing name included, counts as BEST.
    s.skill = skill == "weak"     ? BotSkill::WEAK
              : skill == "random" ? BotSkill::RANDOM
                                  : BotSkill::BEST;
    s.frames = static_cast<int>(num("frames"));
    s.shots = static_cast<int>(num("shots"));
    s.merges = static_cast<int>(num("merges"));
    s.bestBall = static_cast<int>(num("bestBall"));
    s.targetsReached = static_cast<int>(num("targetsReached"));
    s.levelsPassed = static_cast<int>(num("levelsPassed"));
    s.coinsEarned = static_cast<int>(num("coinsEarned"));
    s.coinsSpent = static_cast<int>(num("coinsSpent"));
    s.gameOvers = static_cast<int>(num("gameOvers"));
    s.revives = static_cast<int>(num("revives"));
    s.cpuMsMedian = num("cpuMsMedian");
    s.cpuMsP99 = num("cpuMsP99");
    return true;
}

// The command line of one run: the options given, less those the runs set themselves.
std::vector<std::string> runArguments(const std::vector<std::string>& args, unsigned seed,
                                      const std::string& dataDir) {
    // `--runs` has to go, or each child would start a series of its own. The seed and data folder
    // are replaced below by the run's own.
    static const char* const kOwn[] = {"--runs",  "--seed",   "--data-dir",        "--screenshot",
                                       "--state", "--record", "--screenshot-every"};
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        bool own = false;
        for (const char* name : kOwn) {
            const std::string n = name;
            if (args[i] == n) {
                // Steps over the option's values, two for `--screenshot-every` and one for the
                // others; the outer loop then moves past the last. So `--seed 7 --frames 600`
                // leaves `--frames 600`.
                i += n == "--screenshot-every" ? 2 : 1;
                // The "=" in the prefix keeps `--screenshot` from matching
                // `--screenshot-every=...`. In that form the first value is in the same argument,
                // so one more is skipped.
                own = true;
            } else if (args[i].rfind(n + "=", 0) == 0) {
                if (n == "--screenshot-every") ++i;
                own = true;
            }
        }
        if (!own && args[i] != "--no-screenshot") out.push_back(args[i]);
    }
    out.insert(out.end(),
               {"--seed", std::to_string(seed), "--data-dir", dataDir, "--no-screenshot"});
    return out;
}

// Runs this executable with `args`; its stdout comes back in `output`. The exit status.
int runChild(const std::vector<std::string>& args, std::string& output) {
    // Only stdout goes through the pipe; the child's stderr stays the parent's. -1 stands for a
    // pipe or fork that failed.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // argv[0] is supplied here, so `args` must not hold the program name. The pointers lead
        // into the strings of `args`, which live until execv replaces the process.
        std::vector<char*> argv{const_cast<char*>("zorvane")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _Exit leaves without flushing the stdio buffers or
        // running the exit handlers copied from the parent.
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent's write end must be closed by now, or read would never report the end. The pipe
    // is emptied before waitpid: a child blocked on a full pipe would never exit.
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code and gives -1, which the caller takes as a failed
    // run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string summaryJson(const AutoplaySummary& s) {
    std::string out =
        "{\"seed\":" + std::to_string(s.seed) + ",\"bot\":\"" + botSkillName(s.skill) + "\"";
    for (const Field& f : kFields) out += ",\"" + std::string(f.name) + "\":" + number(f.get(s));
    return out + "}";
}

std::string aggregateJson(const std::vector<AutoplaySummary>& runs) {
    std::string out = "{\"runs\":" + std::to_string(runs.size());
    // The first run's skill names them all, since the children's arguments differ only in seed and
    // data folder.
    if (!runs.empty()) out += ",\"bot\":\"" + std::string(botSkillName(runs[0].skill)) + "\"";
    for (const Field& f : kFields) {
        double sum = 0, low = 0, high = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const double v = f.get(runs[i]);
            sum += v;
            // The first run sets both bounds, so the initial 0 never passes for a minimum.
            low = i == 0 ? v : std::min(low, v);
            high = i == 0 ? v : std::max(high, v);
        }
        const double mean = runs.empty() ? 0 : sum / runs.size();
        double squares = 0;
        for (const AutoplaySummary& r : runs) squares += (f.get(r) - mean) * (f.get(r) - mean);
        // Sample deviation, dividing by n - 1: for 2, 4 and 6 the mean is 4, the squares add to 8,
        // and the spread is sqrt(8 / 2) = 2. A single run has spread 0.
        const double spread = runs.size() > 1 ? std::sqrt(squares / (runs.size() - 1)) : 0;
        out += ",\"" + std::string(f.name) + "\":{\"mean\":" + number(mean) +
               ",\"stddev\":" + number(spread) + ",\"min\":" + number(low) +
               ",\"max\":" + number(high) + "}";
    }
    return out + "}";
}

int runAutoplayRuns(const HostOptions& options, const std::vector<std::string>& args) {
    // Chosen once, so the seeds are consecutive: with 5 and three runs, the children get 5, 6 and
    // 7.
    const unsigned first = chooseSeed(options);
    std::vector<AutoplaySummary> runs;
    namespace fs = std::filesystem;
    for (int i = 0; i < options.runs; ++i) {
        const unsigned seed = first + static_cast<unsigned>(i);
        // A new player each run: a fresh data folder, removed afterwards.
        const fs::path parent =
            options.dataDir.empty() ? fs::temp_directory_path() : fs::path(options.dataDir);
        std::string pattern = (parent / "zorvane-run-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's, so `pattern` is the path from here
        // on.
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "zorvane: cannot make a data folder in %s\n", parent.c_str());
            return 1;
        }
        std::string output;
        const int status = runChild(runArguments(args, seed, pattern), output);
        std::error_code ignored;
        // Done before the result is checked, so a failed run's folder goes too; an error in
        // removing it does not stop the series.
        fs::remove_all(pattern, ignored);
        AutoplaySummary summary;
        // The summary is taken from the last line that starts with a brace, so other output before
        // it does no harm. With no such line break the whole output is parsed, which covers a
        // summary on the very first line.
        const size_t brace = output.rfind("\n{");
        const std::string line = brace == std::string::npos ? output : output.substr(brace + 1);
        if (status != 0 || !readSummary(line, summary)) {
            std::fprintf(stderr, "zorvane: the run of seed %u failed (exit %d)\n", seed, status);
            return 1;
        }
        std::printf("%s\n", summaryJson(summary).c_str());
        // Shows each result while the next run is still playing.
        std::fflush(stdout);
        runs.push_back(summary);
    }
    std::printf("%s\n", aggregateJson(runs).c_str());
    return 0;
}

}  // namespace desktop
