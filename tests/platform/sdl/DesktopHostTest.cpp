/*
 * Runs DesktopHost headless on a tiny app and checks exit codes, frame counts, the background hook
 * and pixels from screenshots or read-back. Each test has red.png written by SetUp, fixes the
 * options before constructing the host, and passes a SquareApp to run(), whose return value is the
 * exit code. Results are then read from the app's counters, the host and the Director singleton,
 * which can still be asked for its view and totals after run() returns.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/base/Application.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/scene/Sprite.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

// Launches a 90 x 160 design with one red square in its middle; can end
// itself after some frames or fail to launch.
class SquareApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Counted before the early return, so a failed launch still shows as one attempt.
        ++launches;
        if (failLaunch) return false;
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        if (!view) return false;
        frameAtLaunch = view->getFrameSize();
        view->setDesignResolutionSize(90, 160, ResolutionPolicy::FIXED_WIDTH);
        Scene* scene = Scene::create();
        Sprite* s = Sprite::create("red.png");
        // The 10 x 10 sprite is centred here, so it covers x 40 to 50 and y 75 to 85. The middle
        // of the design is the same point whether y is counted from the top or the bottom.
        s->setPosition(45, 80);
        scene->addChild(s);
        // The delay is 0, so the callback runs in the first frame and the host counts one frame.
        // It has to be scheduled before runWithScene hands the scene over.
        if (endAfter > 0) scene->scheduleOnce([](float) { Director::getInstance()->end(); }, 0, "end");
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override {}

    int launches = 0;
    int backgrounds = 0;
    bool failLaunch = false;
    int endAfter = 0;
    Size frameAtLaunch;
};

class DesktopHostTest : public testassets::AssetTest {
protected:
    void SetUp() override { ASSERT_TRUE(assets.writePng("red.png", 10, 10, {255, 0, 0, 255})); }

    // The output has the size of the design, so one design unit is one pixel and tests can use
    // design positions as pixel positions.
    static DesktopOptions headless(int frames) {
        DesktopOptions o;
        o.headless = true;
        o.width = 90;
        o.height = 160;
        o.frames = frames;
        return o;
    }

    // Takes x and y from the top left; both must lie inside the image. A file that is missing or
    // unreadable also gives false, so a check for "not red" means something only after a check for
    // "red" on the same file.
    static bool redAt(const std::string& png, int x, int y) {
        SDL_Surface* s = IMG_Load(png.c_str());
        if (!s) return false;
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which
        // the indexing below relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) return false;
        // Rows are stepped by pitch, since a surface may pad them beyond width * 4 bytes.
        const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const bool red = p[0] > 200 && p[1] < 50 && p[2] < 50;
        SDL_FreeSurface(rgba);
        return red;
    }
};

TEST_F(DesktopHostTest, HeadlessRunStepsFixedFramesAndTakesScreenshots) {
    DesktopOptions o = headless(5);
    // Each entry pairs a frame number with a path. Frame 5 is also the last one, so it shows that
    // the final frame is captured before the run stops.
    o.screenshots = {{2, assets.root() + "/two.png"}, {5, assets.root() + "/five.png"}};
    DesktopHost host(o);
    SquareApp app;
    EXPECT_EQ(host.run(app), 0);
    EXPECT_EQ(app.launches, 1);
    // The view's frame is the surface, in pixels, before the launch hook.
    EXPECT_EQ(app.frameAtLaunch, Size(90, 160));
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getTotalFrames(), 5u);
    // Time advances by 1/60 s a frame whatever the real speed, so five frames give about 0.0833 s.
    EXPECT_NEAR(d->getElapsedTime(), 5.0 / 60, 1e-6);
    EXPECT_EQ(host.getFrameCount(), 5);
    EXPECT_TRUE(redAt(assets.root() + "/two.png", 45, 80));
    EXPECT_TRUE(redAt(assets.root() + "/five.png", 45, 80));
    EXPECT_FALSE(redAt(assets.root() + "/five.png", 10, 10));
    // The run ends as an app on a phone does, through the background hook.
    EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(DesktopHostTest, TheGameAskingToEndStopsTheRun) {
    // The limit of 100 is far above the one frame expected, so only the game's own request can
    // explain the early stop.
    DesktopHost host(headless(100));
    SquareApp app;
    app.endAfter = 1;
    EXPECT_EQ(host.run(app), 0);
    EXPECT_EQ(host.getFrameCount(), 1);
    EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(DesktopHostTest, AFailedLaunchIsExitCodeOne) {
    DesktopHost host(headless(3));
    SquareApp app;
    app.failLaunch = true;
    EXPECT_EQ(host.run(app), 1);
    EXPECT_EQ(host.getFrameCount(), 0);
    EXPECT_EQ(app.backgrounds, 0);
    EXPECT_NE(host.getError(), "");
}

TEST_F(DesktopHostTest, AScreenshotThatCannotBeWrittenFailsTheRunAndSaysWhere) {
    DesktopOptions o = headless(3);
    const std::string bad = assets.root() + "/no/such/folder/one.png";
    // The bad path comes first, at frame 1, so the image at frame 3 proves that the run went on
    // after the failure.
    o.screenshots = {{1, bad}, {3, assets.root() + "/three.png"}};
    DesktopHost host(o);
    SquareApp app;
    EXPECT_EQ(host.run(app), 1);
    EXPECT_NE(host.getError().find(bad), std::string::npos) << host.getError();
    // The run still goes to its end, with its other screenshots and its save.
    EXPECT_EQ(host.getFrameCount(), 3);
    EXPECT_TRUE(redAt(assets.root() + "/three.png", 45, 80));
    EXPECT_EQ(app.backgrounds, 1);
}

TEST_F(DesktopHostTest, AResizedOutputKeepsTheDesignAspectAndLetterboxes) {
    DesktopHost host(headless(1));
    SquareApp app;
    ASSERT_EQ(host.run(app), 0);
    // The game laid out for 90 x 160; twice as wide an output gets bars left
    // and right, and the game's design area stays as it was.
    ASSERT_TRUE(host.resizeOutput(180, 160));
    // The design aspect is 90 / 160. At a height of 160 that allows a width of 90, and the 90
    // pixels left over are split into two bars of 45.
    EXPECT_EQ(host.getFrameRect(), Rect(45, 0, 90, 160));
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getFrameSize(), Size(90, 160));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(90, 160));
    host.getRenderer()->renderFrame();
    const PixelBuffer px = host.getRenderer()->readPixels();
    // The square's centre at design x 45 moves right by the 45 pixel bar, to 90.
    EXPECT_EQ(px.at(90, 80), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(px.count(0, 0, 45, 160, [](const Color4B& c) { return c.r || c.g || c.b; }), 0);
    // Twice as large keeps the design size and scales by two.
    ASSERT_TRUE(host.resizeOutput(180, 320));
    EXPECT_EQ(host.getFrameRect(), Rect(0, 0, 180, 320));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(90, 160));
    host.getRenderer()->renderFrame();
    const PixelBuffer big = host.getRenderer()->readPixels();
    // The 10 x 10 square becomes 20 x 20 at scale two, which is 400 pixels.
    EXPECT_EQ(big.count(0, 0, 180, 320, [](const Color4B& c) { return c.r > 200; }), 400);
}

}  // namespace
