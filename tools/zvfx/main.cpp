// zvfx: the effect compiler. `compile` turns an effect description (JSON) into an effect file;
// `decompile` prints the description of any effect file, so that it can be read and edited.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleFileWriter.h"
#include "tools/zvfx/EffectChecks.h"
#include "tools/zvfx/EffectJson.h"
#include "tools/zvfx/Preview.h"

namespace {

// The stream is a parameter because the same text serves two cases: asked-for help goes to stdout
// with status 0, bad usage to stderr with status 2. The three %d are filled in order by the oldest
// version, the newest, and the newest again as the default.
void printUsage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: zvfx compile EFFECTS.json OUT.bin [--version N]\n"
        "       zvfx decompile IN.bin [OUT.json]\n"
        "       zvfx preview IN.bin GROUP OUT.png [--seconds S] [--cells N] [--columns C]\n"
        "                    [--cell-size PX] [--size D | --scale K] [--centre X,Y]\n"
        "                    [--sequence DIR]\n"
        "       zvfx --help\n"
        "compile turns an effect description (docs/formats/effects.md) into an effect file and\n"
        "warns about emitters whose particles cannot be seen or never move; decompile prints\n"
        "the description of an effect file; preview renders a contact sheet of one group,\n"
        "framed by the bounds its particles reach unless --size/--scale or --centre say\n"
        "otherwise (design pixels; --scale K means K x the cell size), and prints per cell how\n"
        "many particles are alive and how many fall outside the frame (docs/particles.md).\n"
        "Versions %d to %d; compile writes the description's \"version\", else %d.\n"
        "Exit status: 0 done, 1 failed (the message names the file), 2 bad usage.\n",
        ExtendParticleDataManager::kOldestVersion, ExtendParticleDataManager::kNewestVersion,
        ExtendParticleDataManager::kNewestVersion);
}

// Returns the exit status for bad usage, so that a caller can print the text and leave with a
// single `return usage()`.
int usage() {
    printUsage(stderr);
    return 2;
}

// Opened in binary because effect files pass through here as well as JSON, and newline translation
// would change their bytes. An empty file counts as read and gives empty contents; refusing it is
// left to the parser.
bool readFile(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return !in.bad();
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    return engine::FileUtils::writeFileAtomically(path, data, size);
}

// Everything is built and checked in memory first and the output is written last, so a description
// that fails to parse, encode or load back leaves an existing output file as it was. Warnings do
// not change the status.
int compile(const std::string& input, const std::string& output, int forcedVersion) {
    std::string text;
    if (!readFile(input, text)) {
        std::fprintf(stderr, "zvfx: cannot read %s\n", input.c_str());
        return 1;
    }
    ExtendParticleDataManager manager;
    int version = 0;
    std::string error;
    if (!effectsFromJson(text, manager, version, error)) {
        std::fprintf(stderr, "zvfx: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // Zero means no --version was given; main accepts only versions in the supported range, so
    // zero cannot be a real choice. With --version 103, a description that says 106 is written as
    // 103.
    if (forcedVersion) version = forcedVersion;
    std::vector<uint8_t> bytes;
    if (!writeParticleFile(manager, version, bytes, error)) {
        std::fprintf(stderr, "zvfx: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // What an older version cannot hold is dropped; say where, so nothing is lost unnoticed.
    std::unique_ptr<ExtendParticleDataManager> loaded(
        ExtendParticleDataManager::createWithData(bytes, output));
    if (!loaded) {
        std::fprintf(stderr, "zvfx: %s: the written file does not load back\n", input.c_str());
        return 1;
    }
    // Both sides are printed for the same version, so the version number itself is never the
    // difference. What remains is what the encoding lost, and an empty result means nothing was.
    std::string lost =
        firstDifference(effectsToJson(manager, version), effectsToJson(*loaded, version));
    if (!lost.empty())
        std::fprintf(stderr, "zvfx: warning: version %d cannot hold all of %s (first at %s)\n",
                     version, input.c_str(), lost.c_str());
    // Checked on the effects as described, not on the copy loaded back, so the warnings concern
    // what the author wrote even when an older version drops some of it.
    for (const std::string& warning : invisibleEmitterWarnings(manager))
        std::fprintf(stderr, "zvfx: warning: %s: %s\n", input.c_str(), warning.c_str());
    if (!writeFile(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "zvfx: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

// An empty `output` means stdout. Errors go to stderr, so a redirected description is not mixed
// with messages.
int decompile(const std::string& input, const std::string& output) {
    std::string contents;
    if (!readFile(input, contents)) {
        std::fprintf(stderr, "zvfx: cannot read %s\n", input.c_str());
        return 1;
    }
    std::unique_ptr<ExtendParticleDataManager> manager(ExtendParticleDataManager::createWithData(
        std::vector<uint8_t>(contents.begin(), contents.end()), input));
    if (!manager) {
        std::fprintf(stderr, "zvfx: %s is not a valid effect file\n", input.c_str());
        return 1;
    }
    // The file's own version goes into the description, so compiling it again without --version
    // writes the same version.
    std::string json = effectsToJson(*manager, manager->version);
    if (output.empty()) {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return 0;
    }
    if (!writeFile(output, json.data(), json.size())) {
        std::fprintf(stderr, "zvfx: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// `preview IN GROUP OUT [options]`; 2 for a usage error.
int preview(const std::vector<std::string>& args) {
    // args[0] is the word `preview` itself, so four entries are the least that hold the input,
    // group and output.
    if (args.size() < 4) return usage();
    PreviewOptions options;
    options.input = args[1];
    options.group = args[2];
    options.output = args[3];
    // Options come as key and value pairs, hence the step of two. A key at the very end has no
    // value and is bad usage.
    for (size_t i = 4; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return usage();
        const std::string& key = args[i];
        const std::string& value = args[i + 1];
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        // The whole value must be used up: `12px` stops at the p and is no number. An empty value
        // also ends at the terminator, so it needs its own test.
        bool isNumber = *end == '\0' && !value.empty();
        // Handled before the number check below, since a folder name may be any text.
        if (key == "--sequence") {
            options.sequence = value;
            continue;
        }
        if (key == "--centre" || key == "--center") {
            char* rest = nullptr;
            const double x = std::strtod(value.c_str(), &rest);
            char* tail = nullptr;
            // For `0,150` the first parse stops at the comma and the second starts just behind it,
            // giving x 0 and y 150. Without a comma `tail` stays null, and the test order below
            // keeps it from being read.
            const double y = *rest == ',' ? std::strtod(rest + 1, &tail) : 0;
            if (rest == value.c_str() || *rest != ',' || tail == rest + 1 || *tail != '\0' ||
                !(std::abs(x) < 1e6) || !(std::abs(y) < 1e6)) {
                std::fprintf(stderr, "zvfx: --centre takes X,Y in design pixels (e.g. 0,150)\n");
                return 2;
            }
            // A flag of its own is needed because 0,0 is a valid centre and cannot stand for "not
            // given".
            options.hasCentre = true;
            options.centreX = static_cast<float>(x);
            options.centreY = static_cast<float>(y);
            continue;
        }
        // Zero is refused because in seconds, scale and size it stands for "not given". This comes
        // before the key is looked up, so an unknown option with a non-numeric value gets this
        // message instead of the usage.
        if (!isNumber || number <= 0 || number > 100000) {
            std::fprintf(stderr, "zvfx: %s takes a positive number\n", key.c_str());
            return 2;
        }
        // A repeated option overwrites the earlier value. The whole-number options drop any
        // fraction, so `--cells 4.9` gives 4.
        if (key == "--seconds")
            options.seconds = static_cast<float>(number);
        else if (key == "--cells")
            options.cells = static_cast<int>(number);
        else if (key == "--columns")
            options.columns = static_cast<int>(number);
        else if (key == "--cell-size")
            options.cellSize = static_cast<int>(number);
        else if (key == "--scale")
            options.scale = static_cast<float>(number);
        else if (key == "--size")
            options.size = static_cast<float>(number);
        else
            return usage();
    }
    // Done only once all options have parsed, so bad usage leaves no new folder behind.
    if (!options.sequence.empty() && !engine::FileUtils::createDirectories(options.sequence)) {
        std::fprintf(stderr, "zvfx: cannot make %s\n", options.sequence.c_str());
        return 1;
    }
#if ZV_HAS_DESKTOP
    return runPreview(options);
#else
    // The arguments have been checked by now, so even in this build bad usage gives 2, while a
    // well-formed request gives 1.
    std::fprintf(stderr, "zvfx preview: this build has no off-screen view (ZV_DESKTOP=OFF)\n");
    return 1;
#endif
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        printUsage(stdout);
        return 0;
    }
    // Taken before the --version scan, because preview reads its own options and has no --version;
    // given one, it answers with the usage.
    if (!args.empty() && args[0] == "preview") return preview(args);
    int version = 0;
    // Takes `--version N` out wherever it stands, so the commands below can go by position and
    // count: `compile --version 103 a b` becomes `compile a b`. Only the first pair is removed.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--version") continue;
        if (i + 1 >= args.size()) return usage();
        char* end = nullptr;
        long v = std::strtol(args[i + 1].c_str(), &end, 10);
        // Text such as `10x` leaves `end` on the x. An empty value parses as 0, which the lower
        // bound refuses.
        if (*end != '\0' || v < ExtendParticleDataManager::kOldestVersion ||
            v > ExtendParticleDataManager::kNewestVersion) {
            std::fprintf(stderr, "zvfx: --version takes %d to %d\n",
                         ExtendParticleDataManager::kOldestVersion,
                         ExtendParticleDataManager::kNewestVersion);
            return 2;
        }
        version = static_cast<int>(v);
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        break;
    }
    if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2], version);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "decompile" && version == 0)
        return decompile(args[1], args.size() == 3 ? args[2] : std::string());
    return usage();
}
