/*
 * Turns the command line into a checked HostOptions and works out the values that follow from it.
 * Parsing has two stages: a loop takes the arguments from left to right and stores their values,
 * then a row of checks rejects options that cannot go together, whatever their order on the
 * command line. The first error ends the parse with ok false and a message. Fields such as frames,
 * shots and scene keep a marker (-1 or DEFAULT) when not given, which resolvedScene and
 * headlessFrames later turn into a concrete choice. No file is opened here and no state is kept
 * between calls.
 */
#include "desktop/host/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include "desktop/demo/BoardDemoScript.h"

namespace desktop {

namespace {

// A whole decimal number in [low, high]; no sign, spaces or trailing characters.
bool parseNumber(const std::string& text, unsigned long long low, unsigned long long high,
                 unsigned long long& out) {
    // Nineteen digits at most: the largest such number, just under 10^19, still fits in 64
    // unsigned bits (about 1.8 x 10^19). Leading zeros count towards the limit.
    if (text.empty() || text.size() > 19) return false;
    // strtoull alone would accept leading spaces and a sign and stop quietly at the first other
    // character, so "-1" or "12abc" has to be turned away before it.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on a range error but never clears it, so a value left by an earlier call
    // would look like a failure here.
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value < low || value > high) return false;
    // Written only on success; after a false return the caller's variable is as it was.
    out = value;
    return true;
}

// "WxH" with both sides from 1 to 8192.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "720x1280" gives "720" and "1280", while "720x1280x2" leaves
    // "1280x2", which parseNumber rejects for its letter. A missing side is an empty string and
    // fails too.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned long long w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), 1, 8192, w)) return false;
    if (!parseNumber(text.substr(x + 1), 1, 8192, h)) return false;
    // Both sides are stored only once both are valid, so a bad height does not leave a new width
    // behind.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// What the value of a text option names, for its error.
const char* valueKind(const std::string& name) {
    if (name == "--data-dir" || name == "--resources" || name == "--remote-config") return "folder";
    return "file name";
}

// Gives the field itself, so the parser can assign through it. The last return takes every name
// not listed above it, so a text option added to the parser needs its own line here, or its value
// lands in replay.
std::string& textOption(HostOptions& o, const std::string& name) {
    if (name == "--data-dir") return o.dataDir;
    if (name == "--resources") return o.resources;
    if (name == "--remote-config") return o.remoteConfig;
    if (name == "--platform-log") return o.platformLog;
    if (name == "--script") return o.script;
    if (name == "--record") return o.record;
    if (name == "--state") return o.stateFile;
    return o.replay;
}

}  // namespace

// The words are the ones --bot-skill accepts, so a name given here can be parsed back. BEST is
// covered by the default case.
const char* botSkillName(BotSkill skill) {
    switch (skill) {
        case BotSkill::WEAK:
            return "weak";
        case BotSkill::RANDOM:
            return "random";
        default:
            return "best";
    }
}

// Compares with the defaults, so it also works on options that were not parsed. --jvm by itself
// does not count. The parser uses it to refuse these options together with --no-jvm.
bool wantsStandInSwitches(const HostOptions& o) {
    return o.ads != AdsChoice::DEFAULT || o.adResult != AdResultChoice::DEFAULT ||
           !o.remoteConfig.empty() || !o.platformLog.empty();
}

ParseResult parseHostOptions(const std::vector<std::string>& args) {
    ParseResult result;
    HostOptions& o = result.options;
    // Returns a copy of the result, so each error can leave the parser in one statement. The
    // options in it hold whatever was parsed before the error.
    auto fail = [&](const std::string& message) {
        result.ok = false;
        result.error = message;
        return result;
    };
    // These flags record that an option was typed where the field cannot tell: --bot-skill best
    // stores the same value as no --bot-skill at all.
    bool jvmGiven = false;
    bool shotsGiven = false;
    bool skillGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = arg, value;
        // Kept apart from value being empty, so that "--seed=" counts as an empty value given and
        // does not swallow the next argument.
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--data-dir=/a=b" gives the folder "/a=b".
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Advances the loop's own index when the value is the next argument, so the loop does not
        // read that value as an option. Call it at most once per option. The next argument is
        // taken as it stands, even if it begins with dashes.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        // A switch written with '=' fails this test, passes over its own branch and reaches the
        // "takes no value" error near the end of the chain.
        auto noValue = [&]() { return !inlineValue; };

        if (name == "--headless" && noValue()) {
            o.headless = true;
        } else if ((name == "--help" || name == "-h") && noValue()) {
            // Does not end the parse: a bad option elsewhere on the line is still an error.
            o.help = true;
        } else if (name == "--size") {
            if (!takeValue()) return fail("--size needs a value WxH (e.g. 720x1280)");
            if (!parseSize(value, o.width, o.height))
                return fail("--size '" + value + "' is not WxH with sides from 1 to 8192");
        } else if (name == "--frames") {
            unsigned long long n = 0;
            if (!takeValue()) return fail("--frames needs a number of frames");
            // The upper bound is the largest int, which keeps the cast below exact.
            if (!parseNumber(value, 0, std::numeric_limits<int>::max(), n))
                return fail("--frames '" + value + "' is not a whole number from 0");
            o.frames = static_cast<int>(n);
        } else if (name == "--seed") {
            unsigned long long n = 0;
            if (!takeValue()) return fail("--seed needs a number");
            if (!parseNumber(value, 0, std::numeric_limits<uint32_t>::max(), n))
                return fail("--seed '" + value + "' is not a whole number from 0 to 4294967295");
            // Seed 0 is a valid choice, so the number alone cannot show whether a seed was given.
            o.hasSeed = true;
            o.seed = static_cast<uint32_t>(n);
        } else if (name == "--screenshot") {
            // An empty name is refused because an empty field means that no file was named.
            if (!takeValue() || value.empty()) return fail("--screenshot needs a file name");
            o.screenshot = value;
        } else if (name == "--no-screenshot" && noValue()) {
            o.noScreenshot = true;
        } else if ((name == "--jvm" || name == "--no-jvm") && noValue()) {
            JvmChoice choice = name == "--jvm" ? JvmChoice::ON : JvmChoice::OFF;
            // Giving the same switch twice is accepted; only the opposite one is an error.
            if (jvmGiven && choice != o.jvm)
                return fail("--jvm and --no-jvm contradict each other");
            jvmGiven = true;
            o.jvm = choice;
        } else if ((name == "--board-demo" || name == "--ball-demo") && noValue()) {
            SceneChoice choice = name == "--board-demo" ? SceneChoice::BOARD : SceneChoice::BALLS;
            // DEFAULT serves as "not given yet" here, so no separate flag is needed.
            if (o.scene != SceneChoice::DEFAULT && choice != o.scene)
                return fail("--board-demo and --ball-demo contradict each other");
            o.scene = choice;
        } else if (name == "--shots") {
            unsigned long long n = 0;
            if (!takeValue()) return fail("--shots needs a number of shots");
            // Bounded so that the frames they need still count in an int.
            if (!parseNumber(value, 0, 1000000, n))
                return fail("--shots '" + value + "' is not a whole number from 0 to 1000000");
            o.shots = static_cast<int>(n);
            shotsGiven = true;
        } else if (name == "--data-dir" || name == "--resources" || name == "--remote-config" ||
                   name == "--platform-log" || name == "--script" || name == "--record" ||
                   name == "--replay" || name == "--state") {
            if (!takeValue() || value.empty()) return fail(name + " needs a " + valueKind(name));
            textOption(o, name) = value;
        } else if (name == "--ads") {
            if (!takeValue()) return fail("--ads needs available or none");
            if (value == "available")
                o.ads = AdsChoice::AVAILABLE;
            else if (value == "none")
                o.ads = AdsChoice::NONE;
            else
                return fail("--ads '" + value + "' is neither available nor none");
        } else if (name == "--ad-result") {
            if (!takeValue()) return fail("--ad-result needs success or fail");
            if (value == "success")
                o.adResult = AdResultChoice::SUCCESS;
            else if (value == "fail")
                o.adResult = AdResultChoice::FAIL;
            else
                return fail("--ad-result '" + value + "' is neither success nor fail");
        } else if (name == "--screenshot-every") {
            unsigned long long n = 0;
            if (!takeValue())
                return fail("--screenshot-every needs a number of frames and a folder");
            // Starts at 1 because 0 in screenshotEvery means no numbered pictures.
            if (!parseNumber(value, 1, std::numeric_limits<int>::max(), n))
                return fail("--screenshot-every '" + value + "' is not a whole number from 1");
            // The folder is always a separate argument. With "--screenshot-every 5 out" takeValue
            // has already moved i to the 5, and with "--screenshot-every=5 out" i is still at the
            // option; either way the folder is at i + 1.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return fail("--screenshot-every " + value + " needs a folder after the number");
            o.screenshotEvery = static_cast<int>(n);
            o.screenshotDir = args[++i];
        } else if (name == "--runs" || name == "--script-line" || name == "--frame-offset") {
            unsigned long long n = 0;
            // An offset of 0 means no earlier frames, but script lines count from 1, and 0 in runs
            // means the option was not given.
            const unsigned long long low = name == "--frame-offset" ? 0 : 1;
            if (!takeValue()) return fail(name + " needs a number");
            if (!parseNumber(value, low, 1000000000, n))
                return fail(name + " '" + value + "' is not a whole number from " +
                            std::to_string(low) + " to 1000000000");
            if (name == "--runs")
                o.runs = static_cast<int>(n);
            else if (name == "--script-line")
                o.scriptLine = static_cast<int>(n);
            else
                o.frameOffset = static_cast<int>(n);
        } else if (name == "--autoplay" && noValue()) {
            o.autoplay = true;
        } else if (name == "--simulate" && noValue()) {
            o.simulate = true;
            // Set here so that the checks after the loop treat the run as headless without
            // --headless being typed.
            o.headless = true;
        } else if (name == "--bot-skill") {
            if (!takeValue()) return fail("--bot-skill needs best, weak or random");
            if (value == "best")
                o.botSkill = BotSkill::BEST;
            else if (value == "weak")
                o.botSkill = BotSkill::WEAK;
            else if (value == "random")
                o.botSkill = BotSkill::RANDOM;
            else
                return fail("--bot-skill '" + value + "' is not best, weak or random");
            skillGiven = true;
        } else if (inlineValue &&
                   (name == "--headless" || name == "--help" || name == "--no-screenshot" ||
                    name == "--jvm" || name == "--no-jvm" || name == "--board-demo" ||
                    name == "--ball-demo" || name == "--autoplay" || name == "--simulate")) {
            // Reached only by a known switch with an inline value. A new switch must join the list
            // above, or "--name=x" is reported as an unknown option.
            return fail(name + " takes no value");
        } else {
            // Shows the whole argument, including any part after '='. Stray words without dashes
            // end up here too.
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    if (o.noScreenshot && !o.screenshot.empty())
        return fail("--screenshot and --no-screenshot contradict each other");
    // Tests the flag rather than the number, so --shots 0 with --ball-demo is refused as well.
    if (shotsGiven && !takesShots(resolvedScene(o)))
        return fail("--shots needs the game or the board demo, not --ball-demo");
    if (!o.headless) {
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // the bare braces after it take that type. The first option found in this order is the one
        // named in the error.
        for (const auto& [given, option] : {std::pair{o.screenshotEvery > 0, "--screenshot-every"},
                                            {!o.script.empty(), "--script"},
                                            {o.autoplay, "--autoplay"},
                                            {o.runs > 0, "--runs"},
                                            {!o.record.empty(), "--record"},
                                            {!o.replay.empty(), "--replay"},
                                            {!o.stateFile.empty(), "--state"}})
            if (given) return fail(std::string(option) + " needs --headless");
    }
    if (o.runs > 0 && !o.autoplay) return fail("--runs needs --autoplay");
    if (skillGiven && !o.autoplay) return fail("--bot-skill needs --autoplay");
    if (o.simulate && (!o.screenshot.empty() || o.screenshotEvery > 0))
        return fail("--simulate draws nothing: not with --screenshot or --screenshot-every");
    if (!o.script.empty() && o.autoplay)
        return fail("--script and --autoplay contradict each other (one drives the game)");
    if (!o.replay.empty() && (!o.script.empty() || o.autoplay || !o.record.empty()))
        return fail(
            "--replay plays a recorded run alone: not with --script, --autoplay or --record");
    // --runs 1 is still a single game and may be recorded.
    if (o.runs > 1 && !o.record.empty())
        return fail("--record keeps one run: not with --runs above 1");
    if (o.scriptLine > 1 && o.script.empty()) return fail("--script-line needs --script");
    // Only an explicit --no-jvm conflicts; with the choice left at DEFAULT these options are
    // accepted.
    if (o.jvm == JvmChoice::OFF && wantsStandInSwitches(o))
        return fail(
            "--ads, --ad-result, --remote-config and --platform-log need the Java "
            "stand-in: not with --no-jvm");
    // The only place that sets ok, so a result counts as good only after every check has passed.
    result.ok = true;
    return result;
}

// Leaves options.scene untouched, because the parser relies on DEFAULT there to notice
// contradicting demo switches.
SceneChoice resolvedScene(const HostOptions& options) {
    return options.scene == SceneChoice::DEFAULT ? SceneChoice::GAME : options.scene;
}

// DEFAULT gives false, so pass the scene through resolvedScene first, as the callers here do.
bool takesShots(SceneChoice scene) {
    return scene == SceneChoice::GAME || scene == SceneChoice::BOARD;
}

// The order of the tests is the order of precedence: an explicit --frames, even 0, beats
// everything, and a script, a replay or autoplay is decided before --shots is looked at.
int headlessFrames(const HostOptions& options) {
    if (options.frames >= 0) return options.frames;
    // The script or the record says when the run ends.
    if (!options.script.empty() || !options.replay.empty()) return HostOptions::kUntilDone;
    if (options.autoplay) return HostOptions::kAutoplayFrames;
    if (!takesShots(resolvedScene(options))) return HostOptions::kDefaultHeadlessFrames;
    // Negative means --shots was not given; --shots 0 goes on to the sum below and gets just the
    // settling frames.
    if (options.shots < 0) return HostOptions::kDefaultBoardDemoFrames;
    // With the 40 frames per shot that the help text states, --shots 3 gives 3 x 40 + 120 = 240
    // frames. The parser's limit of 1000000 shots gives 40000120, well within an int.
    return options.shots * BoardDemoScript::kFramesPerShot + HostOptions::kSettleFrames;
}

ParseResult parseHostOptions(int argc, const char* const argv[]) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name; with argc 0 or 1 the list is empty, which parses
    // as all defaults.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseHostOptions(args);
}

std::string hostUsage() {
    // A raw string: line breaks and spaces are printed as typed, and the text ends at the first
    // closing parenthesis followed by a double quote. Sizes and frame counts are written out by
    // hand, so a change to the constants in HostOptions or to an option's range must be repeated
    // here.
    return R"(Usage: zorvane [--headless] [options]

Plays Zorvane in a window (720 x 1280 scaled to the screen; the mouse is the finger, Escape
is the back key), or with --headless without any window.

Both run the game: a new player goes straight to the board, a returning one sees the
loading scene first (drag the waiting ball sideways, release to shoot; the HUD's buttons
open the settings and the shop and use the items). Headless, scripted shots play it.

  --headless          render off-screen at a fixed frame time of 1/60 s, then exit; the
                      game starts as a new player each run unless ZORVANE_DATA_DIR is set
  --board-demo        for development: the board alone in the HUD, without windows
  --ball-demo         for development: the picture of the balls
  --shots N           N scripted shots: touch the waiting ball, drag to an x, release, every
                      40 frames; a window open for 90 frames gets its collect, close or
                      give-up click (headless default: shots while the frames last; the
                      window: none, you play); without --frames a headless run lasts
                      N x 40 + 120 frames
  --size WxH          headless frame size in pixels (default 720x1280); in the window the
                      window size in screen points (default 720x1280 scaled to the screen)
  --frames N          frames to run (headless default 600, 120 for the ball picture); the
                      window closes after N
  --seed S            seed of every random generator (headless default 1, window: the time)
  --screenshot FILE   save the last frame as a PNG (headless default, in the build folder:
                      zorvane-headless.png for the game, zorvane-balls.png for the ball
                      picture, zorvane-board.png for the board demo; the path is printed
                      at the end)
  --no-screenshot     headless: save no picture
  --resources DIR     read pictures, fonts and sounds from DIR (default: ZORVANE_RESOURCES,
                      else Resources/ beside or above the executable); relative to the
                      folder you are in
  --jvm, --no-jvm     start the in-process Java VM with the desktop stand-in classes
                      (default: on in the window when the stand-in jar exists, off headless)
  --data-dir DIR      the player's data folder (else ZORVANE_DATA_DIR, else the XDG one)
  --ads available|none      the stand-in's rewarded ads are offered or not (starts the VM)
  --ad-result success|fail  what a shown rewarded ad reports (starts the VM)
  --remote-config DIR the remote documents DIR/player_type.json and DIR/user_division.json
  --platform-log FILE the stand-in appends a tab-separated line per call of note to FILE

Headless tools:
  --screenshot-every K DIR  a numbered PNG every K frames into DIR
  --script FILE       play a script (docs/hosts.md lists its commands)
  --simulate          every rule of the game and nothing drawn (no GL, no pictures), many
                      times faster than real time; implies --headless
  --autoplay          the autoplay bot plays one game and prints a JSON summary
  --bot-skill best|weak|random  with --autoplay: the best shot it finds (default), one of
                      the three best with a shaky hand, or anywhere
  --runs K            with --autoplay: K games from seeds S, S+1, ..., and their aggregate
  --record FILE       record the run's options and inputs
  --replay FILE       play a record back
  --state FILE        write the state JSON after the last frame
  -h, --help          this text

Exit codes: 0 done, 1 the host could not run (no GL, a failed screenshot), 2 bad options, a
bad script or record, 3 a failed expect of a script.
)";
}

}  // namespace desktop
