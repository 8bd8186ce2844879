#include "desktop/host/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "desktop/host/HostSetup.h"
#include "desktop/host/ToastOverlay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/view/GLViewSDL.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// A frame time longer than this (a stall, a debugger) counts as this much, so one frame never
// makes the game jump.
constexpr float kLongestFrame = 0.25f;

// The window size: --size, else the design size shrunk to the screen's usable area.
void chooseWindowSize(const HostOptions& options, int& width, int& height) {
    if (options.width > 0 && options.height > 0) {
        width = options.width;
        height = options.height;
        return;
    }
    SDL_Rect usable{0, 0, HostOptions::kDefaultWidth, HostOptions::kDefaultHeight};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = {0, 0, HostOptions::kDefaultWidth, HostOptions::kDefaultHeight};
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    fitWindowToScreen(usable.w, usable.h, width, height);
}

}  // namespace

void fitWindowToScreen(int usableWidth, int usableHeight, int& width, int& height) {
    const float w = HostOptions::kDefaultWidth, h = HostOptions::kDefaultHeight;
    // Leave room for the title bar and the frame of the window.
    float scale = std::min({1.f, usableWidth / w, (usableHeight - 48) / h});
    scale = std::max(scale, 0.1f);
    width = static_cast<int>(std::lround(w * scale));
    height = static_cast<int>(std::lround(h * scale));
}

int runWindowHost(const HostOptions& options, engine::ApplicationDelegate* delegate) {
    useFolders(options);
    seedGenerators(chooseSeed(options));
    bool jvm = wantsJvm(options) && startStandInJvm(standInJarPath(), standInProperties(options));
    if (!jvm && options.jvm == JvmChoice::ON) return 1;

    int width = 0, height = 0;
    chooseWindowSize(options, width, height);
    engine::GLViewSDL* view = engine::GLViewSDL::create("Zorvane", width, height);
    if (!view) return 1;  // the view logged why
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);

    engine::Application app(delegate);
    // Minimised or hidden, the app is in the background (the game backs up, frames stop);
    // back on screen, it returns.
    bool resumed = false;
    view->setVisibilityHandler([&app, &resumed](bool shown) {
        if (shown) {
            app.enterForeground();
            resumed = true;
        } else {
            app.enterBackground();
        }
    });
    ToastOverlay toasts;
    ToastOverlay::setActive(&toasts);
    if (!app.launch()) {
        ToastOverlay::setActive(nullptr);
        director->reset();
        return 1;
    }
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    std::printf("zorvane: a %d x %d window, sound: %s, Java stand-in: %s\n", width, height,
                audio->backendName(), jvm ? "running" : "off");

    int status = 0;
    int frames = 0;
    Clock::time_point last = Clock::now();
    Clock::time_point next = last;
    bool first = true;
    while (true) {
        view->pollEvents();
        if (view->windowShouldClose()) {
            // Closed by the user: draw the picture once more for the screenshot.
            if (!options.screenshot.empty()) {
                director->mainLoop(0);
                if (view->saveScreenshot(options.screenshot))
                    std::printf("screenshot: %s\n", options.screenshot.c_str());
                else
                    status = 1;
            }
            break;
        }
        if (!view->isShown()) {
            // No frames in the background; wake up for the window's events only.
            engine::GLViewSDL::waitEvents(100);
            continue;
        }
        if (resumed) {
            // The time spent in the background is no frame time.
            resumed = false;
            first = true;
            next = Clock::now();
        }
        Clock::time_point now = Clock::now();
        float dt = first ? director->getAnimationInterval()
                         : std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        dt = std::min(dt, kLongestFrame);
        director->mainLoop(dt);
        toasts.advance(dt);
        toasts.draw();
        audio->update(dt);
        ++frames;

        const bool lastFrame = options.frames >= 0 && frames >= options.frames;
        if (lastFrame || view->windowShouldClose()) {
            // Read before the swap: afterwards the back buffer is undefined.
            if (!options.screenshot.empty()) {
                if (view->saveScreenshot(options.screenshot))
                    std::printf("screenshot: %s\n", options.screenshot.c_str());
                else
                    status = 1;
            }
            view->swapBuffers();
            break;
        }
        view->swapBuffers();

        // Frames at the animation interval; after a stall the clock starts again from now.
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<float>(director->getAnimationInterval()));
        next += interval;
        now = Clock::now();
        if (next < now - interval) next = now;
        if (next > now) std::this_thread::sleep_until(next);
    }
    // The game keeps its game in progress before the window goes.
    app.enterBackground();
    ToastOverlay::setActive(nullptr);
    director->reset();
    engine::AudioEngine::end();
    return status;
}

}  // namespace desktop
