/*
 * Feeds hand-made SDL events to SdlInput and checks the commands that come out and their effect on
 * touch listeners, key listeners and the app's background hooks. translate() turns an event into
 * zero or more commands using the given view, and apply() delivers a command to the dispatcher or
 * the application. The input object remembers a held touch and the window's state between calls,
 * so the order of events in a list matters. The Director is shared by the tests and reset after
 * each one.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlViewport.h"
#include "platform/scene/Touch.h"

using namespace engine;
using Kind = InputCommand::Kind;

namespace {

// Positions are window points with y growing downwards, as SDL reports them. The fields not set
// here stay zero.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The state is the mask of buttons held during the move; 0 means a plain hover.
SDL_Event motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    // SDL marks the key-down events of a held key with a nonzero repeat, which lets a test tell
    // them from a fresh press.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0;
    int foreground = 0;
};

class SdlInputTest : public ::testing::Test {
protected:
    // The Director outlives the fixture, so without this a view or scene would carry over into the
    // next test.
    void TearDown() override { Director::getInstance()->reset(); }

    // A 810 x 1440 design on a drawable of `drawable` pixels whose frame keeps
    // `aspect`, as the desktop host sets it up.
    GLView* setUpView(const Size& drawable, float aspect, ResolutionPolicy policy, float pixelRatio = 1) {
        // The frame is the largest area of the given aspect, centred in the drawable. For 1200 x
        // 1600 at 810 / 1440 it is 900 x 1600, starting at x 150.
        const Rect frame = SdlViewport::fit(drawable, aspect);
        // The view gets only the frame's size, at origin zero. The offset of the bars goes to the
        // input through setFrameRect, so both must come from the same frame.
        GLView* view = GLView::createWithRect("test", Rect(Vec2::ZERO, frame.size));
        view->setDesignResolutionSize(810, 1440, policy);
        Director::getInstance()->setOpenGLView(view);
        input.setFrameRect(frame);
        input.setPixelRatio(pixelRatio, pixelRatio);
        return view;
    }

    // Runs events through the input mapping into the director's dispatcher.
    void feed(const std::vector<SDL_Event>& events, Application* app = nullptr) {
        // The commands of one event are applied before the next event is translated, as in a live
        // loop. The app may stay null for events that cause no background or foreground change.
        for (const SDL_Event& e : events)
            for (const InputCommand& c : input.translate(e, Director::getInstance()->getOpenGLView()))
                SdlInput::apply(c, Director::getInstance()->getEventDispatcher(), app);
    }

    // One object serves the whole test, so a touch or a lost focus from one feed() call is still
    // known in the next.
    SdlInput input;
};

TEST_F(SdlInputTest, MousePositionsMapToDesignCoordinates) {
    struct Case {
        const char* what;
        Size drawable;
        float aspect;
        ResolutionPolicy policy;
        float ratio;
        Vec2 mouse;  // window points
        Vec2 design;
    };
    const float tall = 810.0f / 1440.0f;
    // In the 3:4 rows a 1000 x 1000 drawable holds a 750 x 1000 frame at x 125. Fixed height
    // scales by 1000 / 1440, so the visible design width is 750 * 1.44 = 1080, more than the 810
    // asked for. In the high DPI row, 450 points are 900 pixels, and 900 / (1800 / 810) gives 405.
    const Case cases[] = {
        {"fixed width, bars left and right", {1200, 1600}, tall, ResolutionPolicy::FIXED_WIDTH, 1, {150, 0}, {0, 1440}},
        {"fixed width, bars left and right", {1200, 1600}, tall, ResolutionPolicy::FIXED_WIDTH, 1, {1050, 1600}, {810, 0}},
        {"fixed width, bars left and right", {1200, 1600}, tall, ResolutionPolicy::FIXED_WIDTH, 1, {600, 800}, {405, 720}},
        {"fixed width, bars above and below", {900, 2000}, tall, ResolutionPolicy::FIXED_WIDTH, 1, {0, 200}, {0, 1440}},
        {"fixed width, bars above and below", {900, 2000}, tall, ResolutionPolicy::FIXED_WIDTH, 1, {900, 1800}, {810, 0}},
        {"fixed height, 3:4 frame", {1000, 1000}, 0.75f, ResolutionPolicy::FIXED_HEIGHT, 1, {125, 0}, {0, 1440}},
        {"fixed height, 3:4 frame", {1000, 1000}, 0.75f, ResolutionPolicy::FIXED_HEIGHT, 1, {875, 1000}, {1080, 0}},
        {"fixed height, 3:4 frame", {1000, 1000}, 0.75f, ResolutionPolicy::FIXED_HEIGHT, 1, {500, 500}, {540, 720}},
        {"high DPI, two pixels a point", {1800, 3200}, tall, ResolutionPolicy::FIXED_WIDTH, 2, {450, 800}, {405, 720}},
    };
    for (const Case& c : cases) {
        GLView* view = setUpView(c.drawable, c.aspect, c.policy, c.ratio);
        const auto out = input.translate(button(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.mouse.x),
                                                static_cast<int>(c.mouse.y)),
                                         view);
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].kind, Kind::TOUCH_BEGAN);
        EXPECT_EQ(out[0].touchId, 0);
        EXPECT_NEAR(out[0].location.x, c.design.x, 0.01) << c.what;
        EXPECT_NEAR(out[0].location.y, c.design.y, 0.01) << c.what;
        // The renderer puts that design point under the same pixel.
        const Vec2 px = SdlViewport::designToPixel(view, input.getFrameRect()).apply(c.design);
        // The way back ends in drawable pixels, so the mouse's window points are multiplied by the
        // ratio before comparing.
        EXPECT_NEAR(px.x, c.mouse.x * c.ratio, 0.01) << c.what;
        EXPECT_NEAR(px.y, c.mouse.y * c.ratio, 0.01) << c.what;
        // Releases the button so that the next case starts with no touch held and its press begins
        // a new one.
        input.translate(button(SDL_MOUSEBUTTONUP, 0, 0), view);
    }
}

// The two lists grow together: entry i of one belongs to entry i of the other.
struct TouchLog {
    std::vector<std::string> phases;
    std::vector<Vec2> locations;
};

// The callbacks hold a reference to the log, so it must live as long as the listener can be
// called.
EventListenerTouchOneByOne* logTouches(TouchLog& log) {
    auto* l = EventListenerTouchOneByOne::create();
    auto note = [&log](const char* phase, Touch* t) {
        log.phases.push_back(std::string(phase) + std::to_string(t->getId()));
        log.locations.push_back(t->getLocation());
    };
    l->onTouchBegan = [note](Touch* t, Event*) {
        note("began", t);
        // Returning true claims the touch; a one-by-one listener that returns false gets no later
        // phases of it.
        return true;
    };
    l->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
    l->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
    return l;
}

class SdlInputSceneTest : public SdlInputTest {
protected:
    void SetUp() override {
        // 810 x 1440 pixels, one pixel a design unit.
        setUpView({810, 1440}, 0, ResolutionPolicy::FIXED_WIDTH);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Tied to the scene, the listener takes part in dispatch only while that scene is the
        // running one.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(logTouches(log), scene);
    }
    Scene* scene = nullptr;
    // Written to by the listener through a reference. TearDown resets the Director before fixture
    // members are destroyed.
    TouchLog log;
};

TEST_F(SdlInputSceneTest, LeftButtonDragIsTouchZeroEvenWhenReleasedOutside) {
    feed({motion(5, 5, 0),  // hovering is no touch
          button(SDL_MOUSEBUTTONDOWN, 100, 1340), motion(120, 1340, SDL_BUTTON_LMASK),
          button(SDL_MOUSEBUTTONDOWN, 130, 1340, SDL_BUTTON_RIGHT),  // other buttons are ignored
          button(SDL_MOUSEBUTTONUP, -50, 1500)});                   // outside the window
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began0", "moved0", "ended0"}));
    ASSERT_EQ(log.locations.size(), 3u);
    // The y axis is flipped: 1440 - 1340 = 100.
    EXPECT_EQ(log.locations[0], Vec2(100, 100));
    EXPECT_EQ(log.locations[1], Vec2(120, 100));
    // Positions outside the window are not clamped: 1440 - 1500 = -60, and x stays at -50.
    EXPECT_EQ(log.locations[2], Vec2(-50, -60));
    EXPECT_FALSE(input.isTouching());
}

// A move with no button held while a touch is active means that the release was missed. The touch
// ends at its last dragged position, (20, 10), not at the new pointer position, and the late
// button-up adds nothing.
TEST_F(SdlInputSceneTest, AReleaseNotSeenEndsTheTouchWhereItWasLast) {
    feed({button(SDL_MOUSEBUTTONDOWN, 10, 1430), motion(20, 1430, SDL_BUTTON_LMASK), motion(700, 700, 0),
          button(SDL_MOUSEBUTTONUP, 700, 700)});
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began0", "moved0", "ended0"}));
    EXPECT_EQ(log.locations.back(), Vec2(20, 10));
}

TEST_F(SdlInputSceneTest, EscapeAndBackspaceAreTheBackKey) {
    std::vector<std::pair<int, bool>> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(static_cast<int>(k), true); };
    l->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(static_cast<int>(k), false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    feed({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true), key(SDL_KEYUP, SDLK_ESCAPE),
          key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_a)});
    // Both keys arrive as the same code. The repeated Escape press adds no entry, and the letter
    // key gives none at all.
    const std::vector<std::pair<int, bool>> expected = {{6, true}, {6, false}, {6, true}, {6, false}};
    EXPECT_EQ(keys, expected);
}

// Losing focus cancels the touch instead of ending it, so a game does not take it for a completed
// tap. The later button-up finds no touch and is dropped.
TEST_F(SdlInputSceneTest, LeavingForTheBackgroundCancelsADrag) {
    CountingApp app;
    feed({button(SDL_MOUSEBUTTONDOWN, 100, 1340), window(SDL_WINDOWEVENT_FOCUS_LOST),
          button(SDL_MOUSEBUTTONUP, 100, 1340)},
         &app);
    EXPECT_EQ(log.phases, (std::vector<std::string>{"began0", "cancelled0"}));
    EXPECT_EQ(app.background, 1);
}

// The app counts as in front only while the window has focus and is not minimised, and a hook runs
// only when that combined state changes. The expected numbers are running totals over all steps.
TEST_F(SdlInputTest, FocusAndMinimiseGiveOneTransitionEachWay) {
    CountingApp app;
    struct Step {
        Uint8 event;
        int background, foreground;
    };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, 1, 0},   {SDL_WINDOWEVENT_MINIMIZED, 1, 0},
        {SDL_WINDOWEVENT_FOCUS_LOST, 1, 0},   {SDL_WINDOWEVENT_RESTORED, 1, 0},  // still without focus
        {SDL_WINDOWEVENT_FOCUS_GAINED, 1, 1}, {SDL_WINDOWEVENT_FOCUS_GAINED, 1, 1},
        {SDL_WINDOWEVENT_MINIMIZED, 2, 1},    {SDL_WINDOWEVENT_RESTORED, 2, 2},
        {SDL_WINDOWEVENT_SHOWN, 2, 2},
    };
    int i = 0;
    for (const Step& s : steps) {
        feed({window(s.event)}, &app);
        EXPECT_EQ(app.background, s.background) << "step " << i;
        EXPECT_EQ(app.foreground, s.foreground) << "step " << i;
        ++i;
    }
}

TEST_F(SdlInputTest, WindowBusinessIsLeftToTheHost) {
    struct Case {
        SDL_Event event;
        Kind kind;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {{window(SDL_WINDOWEVENT_CLOSE), Kind::QUIT},
                          {quit, Kind::QUIT},
                          {window(SDL_WINDOWEVENT_SIZE_CHANGED), Kind::RESIZE}};
    for (const Case& c : cases) {
        // These events carry no position, so they are translated without a view.
        const auto out = input.translate(c.event, nullptr);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, c.kind);
    }
    // A moved window changes neither its size nor its focus, so no command results.
    EXPECT_TRUE(input.translate(window(SDL_WINDOWEVENT_MOVED), nullptr).empty());
}

}  // namespace
