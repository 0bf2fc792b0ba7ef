// Replayed sessions: what a script file reads as, and when each line acts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"
#include "platform/base/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"
#include "platform/sdl/DesktopHost.h"
#include "tests/support/TempAssets.h"

namespace {

using Kind = Script::Step::Kind;

// The text mixes in a comment, an empty line, indentation, a carriage return and trailing spaces,
// none of which may reach a step.
TEST(Script, ReadsEveryCommandWithItsLine) {
    Script s;
    std::string error;
    ASSERT_TRUE(Script::parse("# a session\n"
                              "tap 405 700.5\n"
                              "\n"
                              "  drag 1 2 -3 4\r\n"
                              "drag 1 2 3 4 25\n"
                              "back\nbackground\nforeground\n"
                              "frames 0\nseconds 1.5\n"
                              "until scene 6\nuntil state -1\n"
                              "shot /tmp/a b.png  \n",
                              s, error))
        << error;
    const auto& steps = s.getSteps();
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, Kind::Tap);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].from, engine::Vec2(405, 700.5f));
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[1].to, engine::Vec2(-3, 4));
    // A drag written without its fifth number lasts 10 frames; the next one gives 25.
    EXPECT_EQ(steps[1].count, 10);
    EXPECT_EQ(steps[2].count, 25);
    EXPECT_EQ(steps[3].kind, Kind::Back);
    EXPECT_EQ(steps[4].kind, Kind::Background);
    EXPECT_EQ(steps[5].kind, Kind::Foreground);
    EXPECT_EQ(steps[6].kind, Kind::Frames);
    EXPECT_EQ(steps[7].seconds, 1.5);
    EXPECT_EQ(steps[8].kind, Kind::UntilScene);
    // The number an until line waits for is kept in count, and it may be negative, as -1 below.
    EXPECT_EQ(steps[8].count, 6);
    EXPECT_EQ(steps[9].kind, Kind::UntilState);
    EXPECT_EQ(steps[9].count, -1);
    // The path runs to the end of the line: the space inside it stays, the two after it are
    // dropped.
    EXPECT_EQ(steps[10].path, "/tmp/a b.png");
    EXPECT_EQ(Script::describe(steps[2]), "drag 1 2 3 4 25");
}

TEST(Script, RefusesADamagedLineWholeAndNamesIt) {
    // Each error is only the start of the expected message, so wording after it can change freely.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"tap 1", "line 1: tap needs X Y"},
        {"tap 1 2 3", "line 1: tap needs X Y"},
        {"frames 2\ntap x 2", "line 2: tap needs X Y"},
        {"tap nan 2", "line 1: tap needs X Y"},
        {"tap 1e300 2", "line 1: tap needs X Y"},
        {"drag 1 2 3 4 0", "line 1: a drag lasts"},
        {"drag 1 2 3", "line 1: drag needs"},
        {"frames -1", "line 1: frames needs"},
        {"frames 99999999999", "line 1: frames needs"},
        {"seconds -0.5", "line 1: seconds needs"},
        {"seconds inf", "line 1: seconds needs"},
        {"until scene", "line 1: until needs"},
        {"until level 3", "line 1: until needs"},
        {"until scene 3x", "line 1: until needs a whole number"},
        {"back now", "line 1: takes no value"},
        {"shot", "line 1: shot needs a path"},
        {"\n\njump 1 2", "line 3: unknown command"},
    };
    for (const auto& c : cases) {
        Script s;
        std::string error;
        // Fills the script with one good step first, so the empty check below proves that a failed
        // parse drops what was there before. In the case "frames 2\ntap x 2" the good first line
        // is dropped as well.
        ASSERT_TRUE(Script::parse("tap 1 2", s, error));
        EXPECT_FALSE(Script::parse(c.text, s, error)) << c.text;
        // rfind from position 0 can match only at the start of the message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
        EXPECT_TRUE(s.getSteps().empty()) << c.text;
    }
    Script s;
    std::string error;
    // The length is given by hand: 7 characters, the NUL and the newline make 9. A plain C string
    // would end at the NUL and leave a valid tap.
    EXPECT_FALSE(Script::parse(std::string_view("tap 1 2\0\n", 9), s, error));
    EXPECT_EQ(error, "line 1: holds a NUL byte");
}

// A bare scene that logs, by frame, the touches, keys and app hooks it gets.
class LogApp : public engine::Application {
public:
    // Keeps a reference to the caller's pointer, not a copy, so that pointer must outlive the app.
    explicit LogApp(const engine::DesktopHost*& host) : host(host) {}

    bool applicationDidFinishLaunching() override {
        using namespace engine;
        Director* d = Director::getInstance();
        // The same 90 by 160 as the output the tests ask for, so logged touch positions equal the
        // numbers in the script.
        d->getOpenGLView()->setDesignResolutionSize(90, 160, ResolutionPolicy::FIXED_WIDTH);
        Scene* scene = Scene::create();
        auto* touches = EventListenerTouchOneByOne::create();
        // Logs, then returns true through the comma operator. Without that claim on the touch the
        // listener would get no moves and no end.
        touches->onTouchBegan = [this](Touch* t, Event*) { return note("began", t), true; };
        touches->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { note("key down"); };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { note("key up"); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { note("background"); }
    void applicationWillEnterForeground() override { note("foreground"); }

    // The host counts finished frames, so one is added to name the frame in progress: a tap in the
    // very first frame logs as "1 began 10,20". Positions are cut to whole numbers. A hook that
    // runs after the last frame therefore carries a number one past it.
    void note(const std::string& what, engine::Touch* t = nullptr) {
        std::string line = std::to_string(host->getFrameCount() + 1) + " " + what;
        if (t) {
            const engine::Vec2 p = t->getLocation();
            line += " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        }
        log.push_back(line);
    }

    const engine::DesktopHost*& host;
    std::vector<std::string> log;
};

class ScriptPlayerTest : public testassets::AssetTest {};

TEST_F(ScriptPlayerTest, EachLineActsInItsFrameAndWaitsHoldTheRest) {
    // Inside the temporary assets folder, so the picture does not land among the sources.
    const std::string shot = assets.root() + "/at-the-end.png";
    Script script;
    std::string error;
    ASSERT_TRUE(Script::parse("tap 10 20\n"
                              "frames 3\n"
                              "drag 0 30 30 60 3\n"
                              "back\n"
                              "until scene 4\n"
                              "background\n"
                              "foreground\n"
                              "seconds 0.5\n"
                              "frames 0\n"
                              "shot " + shot + "\n",
                              script, error))
        << error;

    engine::DesktopOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    // Only an upper limit: the script is done long before frame 200, and the hook below ends the
    // run.
    options.frames = 200;
    engine::DesktopHost host(options);
    const engine::DesktopHost* seen = &host;
    // The app needs the pointer at its first log line, so it is set before the app is made.
    LogApp app(seen);
    // The scene settles on 4 in frame 12.
    ScriptPlayer player(script, {[&host] { return host.getFrameCount() + 1 >= 12 ? 4 : 2; }, nullptr});
    // Frames are numbered from 1, so 0 can mean that the script has not finished yet.
    int endedAt = 0;
    host.setFrameHook([&](engine::DesktopHost& h, float dt) {
        // The player acts before the check, so the frame that runs the last line is also the one
        // that asks for the end. That frame still completes, which is why the shot exists and the
        // count is 44.
        player.onFrame(h, dt);
        if (player.isDone() && !endedAt) {
            endedAt = h.getFrameCount() + 1;
            engine::Director::getInstance()->end();
        }
    });
    ASSERT_EQ(host.run(app), 0);

    const std::vector<std::string> expected = {
        "1 began 10,20", "1 ended 10,20",
        // Frames 2 to 4 waited, then the drag over four frames.
        "5 began 0,30", "6 moved 10,40", "7 moved 20,50", "8 moved 30,60", "8 ended 30,60",
        "9 key down", "9 key up",
        // Frames 10 and 11 wait for the scene; the line after it runs in 12.
        "12 background", "13 foreground",
        // Half a second is frames 14 to 43; the shot is taken in 44, the last
        // frame, and the run ends through the background hook.
        "45 background"};
    // The whole log is compared, so an extra, missing or late event fails too. The drag covers 30
    // units each way in 3 moves, 10 a frame, and lifts in the frame of its last move. Half a
    // second is 30 frames, and "frames 0" takes none, so the shot shares frame 44 with it.
    EXPECT_EQ(app.log, expected);
    EXPECT_EQ(endedAt, 44);
    EXPECT_EQ(host.getFrameCount(), 44);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // No line is current once the script has run out.
    EXPECT_EQ(player.current(), nullptr);
}

// The state stays at 3 while the script waits for 16, so the run goes on to its limit of 30 frames
// and the tap behind the wait never acts.
TEST_F(ScriptPlayerTest, AWaitNeverMetLeavesItsLineCurrent) {
    Script script;
    std::string error;
    ASSERT_TRUE(Script::parse("frames 2\nuntil state 16\ntap 1 1", script, error));
    engine::DesktopOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    options.frames = 30;
    engine::DesktopHost host(options);
    const engine::DesktopHost* seen = &host;
    LogApp app(seen);
    // The first function answers "until scene" and the second "until state". This script has no
    // scene wait, so the first may be null.
    ScriptPlayer player(script, {nullptr, [] { return 3; }});
    host.setFrameHook([&](engine::DesktopHost& h, float dt) { player.onFrame(h, dt); });
    // The run returns 0 although the script is unfinished; only current() tells that a line was
    // left waiting.
    ASSERT_EQ(host.run(app), 0);
    ASSERT_NE(player.current(), nullptr);
    EXPECT_EQ(player.current()->line, 2);
    EXPECT_EQ(app.log, std::vector<std::string>{"31 background"});
}

} // namespace
