// Pictures of a package's screens: every component rendered on its own at the design size,
// once as built and once for each page of each of its controllers, into PNG files. For
// looking at the art and layout, and for hosts (zorvane --headless --ui-gallery DIR).
#pragma once

#include <string>
#include <vector>

namespace ui {

struct GalleryOptions {
    std::string packageName = "Package1";
    std::string spriteSheet = "plist/img.plist";
    std::string fontName = "856-CAI978";
    std::string fontFile = "font/856-CAI978.TTF";
    int width = 720, height = 1280;
    // Non-empty: only this component (with each page of each of its controllers).
    std::string component;
};

// Writes "<dir>/<component>.png" and "<dir>/<component>_<controller>_<page>.png". Uses the
// director's view when there is one, else makes an off-screen view of the design size.
// Returns false (with the reason logged) when the package, the view, a file or the component
// asked for fails; `written` lists the files made.
bool renderGallery(const std::string& dir, const GalleryOptions& options,
                   std::vector<std::string>* written);

}  // namespace ui
