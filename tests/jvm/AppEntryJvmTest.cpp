// The app's entry points over a real Java VM, driven the way a phone drives them: the Java
// driver plays the activity and the GL surface's render thread through the app's own Java
// classes (android/java), on the headless context that stands in for the phone's surface.
// SurfaceApp is given the game's own delegate, so a new player's session plays the game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JvmEnvironment.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/app/AppNatives.h"
#include "engine/platform/app/SurfaceApp.h"
#include "engine/view/GLViewHeadless.h"
#include "game/app/AppDelegate.h"
#include "game/board/BoardTypes.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/scene/GameScene.h"
#include "tests/support/TempFolder.h"

using engine::Director;
using engine::SurfaceApp;

namespace {

constexpr const char* kDriver = "com/zorvane/test/PhoneDriver";
constexpr double kVsync = 1.0 / 60;

// The phone's clock: it moves one refresh per vsync the driver waits for.
double g_now = 1000;

void JNICALL nativeWaitForVsync(JNIEnv*, jclass) {
    g_now += kVsync;
}

jboolean JNICALL nativeLoseContext(JNIEnv*, jclass) {
    return engine::GLViewHeadless::loseContext() ? JNI_TRUE : JNI_FALSE;
}

// The phone's side of the surface, registered with the app's natives when the VM starts.
void registerSurfaceNatives(JNIEnv* env) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeWaitForVsync"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeWaitForVsync)},
        {const_cast<char*>("nativeLoseContext"), const_cast<char*>("()Z"),
         reinterpret_cast<void*>(&nativeLoseContext)},
    };
    engine::JniHelper::registerNatives(env, kDriver, methods, 2);
}

// What the app's library does when it is loaded: natives and the game's delegate.
[[maybe_unused]] const bool g_installed = [] {
    engine::installSurfaceApp([] { return std::make_unique<AppDelegate>(); });
    engine::JniHelper::addNativeRegistrar(&registerSurfaceNatives);
    return true;
}();

// The player's data of this test process, removed when it ends.
const testing_support::TempFolder& dataFolder() {
    static const testing_support::TempFolder folder;
    return folder;
}

void callDriver(const char* method, const char* signature, ...) {
    JNIEnv* env = jvmtest::env();
    jclass driver = env->FindClass(kDriver);
    ASSERT_NE(driver, nullptr);
    jmethodID id = env->GetStaticMethodID(driver, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(driver, id, args);
    va_end(args);
    EXPECT_FALSE(env->ExceptionCheck()) << method;
    env->ExceptionClear();
    env->DeleteLocalRef(driver);
}

bool callDriverBool(const char* method, const char* signature, ...) {
    JNIEnv* env = jvmtest::env();
    jclass driver = env->FindClass(kDriver);
    jmethodID id = env->GetStaticMethodID(driver, method, signature);
    va_list args;
    va_start(args, signature);
    const bool result = env->CallStaticBooleanMethodV(driver, id, args);
    va_end(args);
    EXPECT_FALSE(env->ExceptionCheck()) << method;
    env->ExceptionClear();
    env->DeleteLocalRef(driver);
    return result;
}

void drawFrames(int count) {
    callDriver("drawFrames", "(I)V", static_cast<jint>(count));
}

GameLayer* findBoard(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* board = dynamic_cast<GameLayer*>(node)) return board;
    for (engine::Node* child : node->getChildren())
        if (GameLayer* board = findBoard(child)) return board;
    return nullptr;
}

GameLayer* runningBoard() {
    return findBoard(Director::getInstance()->getRunningScene());
}

// A world point (design pixels, y up) as the phone reports it: pixels from the top-left.
engine::Vec2 toSurfacePixels(const engine::Vec2& world) {
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    const engine::Rect& port = view->getViewPortRect();
    return {world.x * view->getScaleX() + port.origin.x,
            view->getFrameSize().height - (world.y * view->getScaleY() + port.origin.y)};
}

std::vector<uint8_t> picture() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(Director::getInstance()->getOpenGLView()->readPixels(rgba, w, h));
    return rgba;
}

// Share of pixels whose colour differs by more than a rounding step in any channel.
double differingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 2) {
                ++differing;
                break;
            }
    return double(differing) / double(a.size() / 4);
}

class AppEntryPoints : public ::testing::Test {
  protected:
    void SetUp() override {
        SurfaceApp& app = SurfaceApp::getInstance();
        // The phone's surface: the headless context, resized with the surface.
        app.setViewFactory([] { return engine::GLViewHeadless::create(kPortraitW, kPortraitH); });
        app.setClock([] { return g_now; });
        const char* resources = std::getenv("ZORVANE_RESOURCES");
        ASSERT_NE(resources, nullptr);
        JNIEnv* env = jvmtest::env();
        jstring assets = env->NewStringUTF(resources);
        jstring data = env->NewStringUTF(dataFolder().path().c_str());
        callDriver("create", "(Ljava/lang/String;Ljava/lang/String;)V", assets, data);
        env->DeleteLocalRef(assets);
        env->DeleteLocalRef(data);
    }

    void TearDown() override { SurfaceApp::getInstance().shutdown(); }

    void showSurface(int width, int height) {
        callDriver("showSurface", "(II)V", static_cast<jint>(width), static_cast<jint>(height));
    }

    static constexpr int kPortraitW = 768, kPortraitH = 1024;  // r = 1.33: fixed height
    static constexpr int kTallW = 540, kTallH = 1200;          // r = 2.22: fixed width
};

TEST_F(AppEntryPoints, TheSurfaceLaunchesTheGameAndEachSizeLaysTheDesignResolution) {
    showSurface(kPortraitW, kPortraitH);
    SurfaceApp& app = SurfaceApp::getInstance();
    ASSERT_TRUE(app.isLaunched());
    engine::GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    drawFrames(2);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(view->getVisibleSize().width, 960);
    EXPECT_EQ(view->getVisibleSize().height, 1280);

    callDriver("resizeSurface", "(II)V", static_cast<jint>(kTallW), static_cast<jint>(kTallH));
    drawFrames(2);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(view->getVisibleSize().width, 720);
    EXPECT_EQ(view->getVisibleSize().height, 1600);
    EXPECT_EQ(view->getFrameSize().width, kTallW);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    EXPECT_EQ(w, kTallW);  // the surface itself has the new size
    EXPECT_EQ(h, kTallH);

    // A frame is the real time since the last one: one vsync here.
    EXPECT_FLOAT_EQ(app.getLastFrameTime(), static_cast<float>(kVsync));
    EXPECT_EQ(app.getSurfacesCreated(), 1);
}

TEST_F(AppEntryPoints, TouchesShootABallPauseKeepsTheGameAndANewContextDrawsTheSamePicture) {
    showSurface(kPortraitW, kPortraitH);
    callDriver("resizeSurface", "(II)V", static_cast<jint>(kTallW), static_cast<jint>(kTallH));
    // A new player starts in the game scene, a returning one (another test of this process)
    // after at most 5 s of the loading scene.
    for (int i = 0; i < 12 && !dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
         ++i)
        drawFrames(30);
    ASSERT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
    drawFrames(30);
    GameLayer* board = runningBoard();
    ASSERT_NE(board, nullptr);
    engine::Node* waiting = board->getChildByTag(TAG_WAITING_BALL);
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(board->playStatus, PLAY_READY);
    const size_t ballsBefore = board->boardBalls().size();

    // A finger on the waiting ball, dragged a third of the board to the right, lifted.
    const engine::Vec2 start = toSurfacePixels(board->convertToWorldSpace(waiting->getPosition()));
    const engine::Vec2 aim = toSurfacePixels(board->convertToWorldSpace(
        engine::Vec2(board->getContentSize().width * 0.8f, waiting->getPositionY())));
    callDriver("drag", "(IFFFFI)V", static_cast<jint>(3), start.x, start.y, aim.x, aim.y,
               static_cast<jint>(6));
    drawFrames(240);  // the ball flies into the pile and the board comes to rest
    EXPECT_EQ(board->boardBalls().size(), ballsBefore + 1) << "the shot gave the ball a body";
    EXPECT_EQ(board->playStatus, PLAY_READY);

    // Pause: the board is stored in the player's data and frames stop.
    const std::vector<uint8_t> before = picture();
    UserData::getInstance()->setBackup("");
    ASSERT_TRUE(callDriverBool("pause", "(Z)Z", static_cast<jboolean>(true)));
    EXPECT_NE(UserData::getInstance()->getBackup(), "");
    const unsigned framesAtPause = Director::getInstance()->getTotalFrames();
    const double timeAtPause = Director::getInstance()->getTotalTime();
    drawFrames(10);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), framesAtPause);
    EXPECT_EQ(Director::getInstance()->getTotalTime(), timeAtPause);

    // Resume on a new context: the same picture, and the game goes on from where it stood.
    callDriver("resume", "(Z)V", static_cast<jboolean>(true));
    EXPECT_EQ(SurfaceApp::getInstance().getSurfacesCreated(), 2);
    drawFrames(1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), framesAtPause + 1);
    EXPECT_FLOAT_EQ(SurfaceApp::getInstance().getLastFrameTime(), 1.f / 60)
        << "the time in the background is not played";
    EXPECT_EQ(differingShare(before, picture()), 0.0);
    EXPECT_EQ(runningBoard(), board);
    EXPECT_EQ(board->boardBalls().size(), ballsBefore + 1);
}

TEST_F(AppEntryPoints, TheBackKeyReachesTheGameAndTheBridgeAnswersDuringFrames) {
    showSurface(kTallW, kTallH);
    drawFrames(2);

    std::vector<std::string> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(code)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    EXPECT_TRUE(callDriverBool("pressBack", "()Z"));
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));

    // Analytics reach the stand-in; a rewarded video's result comes back from a Java thread
    // and is handled in a frame the render thread draws.
    jvmtest::takeCalls();
    GameSDK::trackEvent("phone_session", "{}");
    EXPECT_EQ(jvmtest::takeCalls(), R"(trackEvent("phone_session", "{}"))");
    std::vector<int> rewarded;
    GameSDK::onRewardAdResultCallback = [&](bool success, int tag) {
        if (success) rewarded.push_back(tag);
    };
    jvmtest::setProperty("zorvane.ads.video.available", "true");
    jvmtest::setProperty("zorvane.ads.video.success", "true");
    GameSDK::showRewardAd("reward", 1);
    for (int i = 0; i < 600 && rewarded.empty(); ++i) {
        drawFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(rewarded, std::vector<int>{1});
    GameSDK::onRewardAdResultCallback = nullptr;
    jvmtest::clearProperty("zorvane.ads.video.available");
    jvmtest::clearProperty("zorvane.ads.video.success");
}

}  // namespace
