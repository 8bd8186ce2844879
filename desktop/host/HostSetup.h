// What both desktop hosts do around the frame loop: seeding every random generator, the audio
// back end, the optional in-process Java VM with the stand-in classes, the screenshot path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/demo/BoardDemoScene.h"
#include "desktop/game/GameApp.h"
#include "desktop/host/HostOptions.h"

namespace desktop {

// The seed of a run: --seed, else 1 headless (a run repeats) or the time in a window.
uint32_t chooseSeed(const HostOptions& options);
// engine::Random and the C generator (srand) alike.
void seedGenerators(uint32_t seed);

// --jvm / --no-jvm, on when a stand-in switch is given, else on in the window when the
// stand-in jar exists, off headless.
bool wantsJvm(const HostOptions& options);
// The stand-in jar the build made (its path is fixed when the host is compiled).
std::string standInJarPath();
// Headless, a simulated ad answers this many frames after it was shown.
constexpr int kAdDelayFrames = 18;

// Starts the VM with the jar on its class path and `properties` ("key=value") set, and
// registers the host's natives: the quit request, which asks the running view to close (the
// host then sends the app to the background and ends), and the toast, shown by the overlay.
bool startStandInJvm(const std::string& jarPath, const std::vector<std::string>& properties = {});
// The stand-in's switches for the options: ads, ad results, remote documents, the platform
// log; headless, ads that answer after frames (and not at all in a replay).
std::vector<std::string> standInProperties(const HostOptions& options);

// "" when the folders and files the options name are there, else what is missing.
std::string checkFolders(const HostOptions& options);
// --data-dir and --resources as ZORVANE_DATA_DIR and ZORVANE_RESOURCES (a restarted process
// inherits them). Call before anything opens the store or reads a resource.
void useFolders(const HostOptions& options);

// The board demo as the options ask: headless a new round with scripted shots (--shots, else
// as many as the frames allow) from the run's seed; in the window the saved game, played by
// hand unless --shots.
BoardDemoSetup boardDemoSetup(const HostOptions& options);

// The game as the options ask: scripted shots headless (--shots, else as many as the frames
// allow) from the run's seed; in the window none unless --shots.
GameSetup gameSetup(const HostOptions& options);

// Headless runs keep the player's data in "headless-data" in the build folder unless
// ZORVANE_DATA_DIR names a folder, so scripts never touch the player's own game. With `fresh`
// that folder's store is emptied first (a run of the game repeats exactly); a folder named by
// ZORVANE_DATA_DIR is never emptied. Call before anything opens the store.
void useHeadlessDataFolder(bool fresh);

// Where a headless run saves its picture without --screenshot: the build folder (the parent
// of the executable's folder).
std::string defaultScreenshotPath();

}  // namespace desktop
