// zvui: the UI package on the command line. `check` reads a package file with the toolkit's own
// reader and lists every error, naming the file and the component (the build runs it on
// assets/ui/Package1.json before the package is copied into Resources/); `render` draws one
// component, every page of each of its controllers, into PNG files, in a second or two.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "ui/gallery/Gallery.h"
#include "ui/package/PackageParser.h"

namespace {

void printUsage(std::FILE* to) {
    std::fputs(
        "usage: zvui check PACKAGE.json\n"
        "       zvui render COMPONENT OUT_DIR [--package NAME]\n"
        "       zvui --help\n"
        "check reads a UI package file (docs/formats/ui-package.md) and lists every error as\n"
        "\"file: component: what is wrong\". render draws COMPONENT of the built package (from\n"
        "the Resources folder beside or above zvui, or ZORVANE_RESOURCES) at 720 x 1280 into\n"
        "OUT_DIR/COMPONENT.png and OUT_DIR/COMPONENT_<controller>_<page>.png, and prints the\n"
        "files. Exit status: 0 done, 1 errors found or a file failed, 2 bad usage.\n",
        to);
}

int check(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zvui: cannot read %s\n", file.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ui::PackageData data;
    std::vector<ui::PackageError> errors;
    if (ui::parsePackage(text.str(), file, &data, &errors)) return 0;
    for (const ui::PackageError& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
    return 1;
}

int render(const std::string& component, const std::string& dir, const std::string& package) {
#if !ZV_HAS_DESKTOP
    // The gallery draws on the surfaceless EGL view, one of the desktop parts.
    (void)component, (void)dir, (void)package;
    std::fprintf(stderr, "zvui render: this build has no off-screen view (ZV_DESKTOP=OFF)\n");
    return 2;
#else
    ui::GalleryOptions options;
    options.component = component;
    if (!package.empty()) options.packageName = package;
    std::vector<std::string> files;
    const bool ok = ui::renderGallery(dir, options, &files);
    engine::Director::getInstance()->reset();
    for (const std::string& f : files) std::printf("%s\n", f.c_str());
    if (!ok) std::fprintf(stderr, "zvui: rendering \"%s\" failed (see above)\n", component.c_str());
    return ok ? 0 : 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        printUsage(stdout);
        return 0;
    }
    if (args.size() == 2 && args[0] == "check") return check(args[1]);
    if (args.size() == 3 && args[0] == "render") return render(args[1], args[2], "");
    if (args.size() == 5 && args[0] == "render" && args[3] == "--package")
        return render(args[1], args[2], args[4]);
    printUsage(stderr);
    return 2;
}
