#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/GLView.h"
#include "platform/layout/LayoutDocument.h"
#include "scene/Mgr_Scene.h"
#include "scene/SingletonScene.h"
#include "scene/UI_Base.h"

namespace scenekit {

// Every probe writes what happens to it here, in order.
inline std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}
inline void note(const std::string& line) { events().push_back(line); }

// Short names for the flags the tests use, so logs stay readable.
inline std::string letter(UIFlag flag) {
    switch (flag) {
        case 3: return "A";
        case 9: return "B";
        case 11: return "C";
        default: return "P" + std::to_string(flag);
    }
}

// A panel that logs its life: pushed onto the scene ("in"), idle after its
// entry ("idle"), shown again ("show:<state after the call>"), taps, ticks
// and leaving the scene ("out"). Hooks let a test act from inside.
class Probe : public UI_Base {
public:
    using UI_Base::onShowUI;
    using Hook = std::function<void(Probe*)>;
    using WidgetHook = std::function<void(Probe*, Widget*)>;

    static Probe* create(const std::string& name) { return createPanel<Probe>(name); }

    std::string id() const { return letter(getUIFlag()); }

    void onEnterTransitionCallback() override {
        note(id() + " in");
        UI_Base::onEnterTransitionCallback();
    }
    void onEnterUICallback() override {
        UI_Base::onEnterUICallback();
        note(id() + " idle");
        if (hooks().count("idle")) hooks()["idle"](this);
    }
    void onShowUI(const std::string& name) override {
        UI_Base::onShowUI(name);
        note(id() + " show:" + std::to_string(static_cast<int>(getUIState())));
    }
    void onShowUI(const UiIntent& intent) override {
        if (!intent.data.empty()) note(id() + " handback:" + intent.data);
        UI_Base::onShowUI(intent);
    }
    void onExit() override {
        note(id() + " out");
        UI_Base::onExit();
    }
    void onTBegin(Widget* widget) override {
        UI_Base::onTBegin(widget);
        note(id() + " begin " + widget->getName());
    }
    void onTEnd(Widget* widget) override {
        note(id() + " tap " + widget->getName());
        if (widgetHooks().count("tap")) {
            widgetHooks()["tap"](this, widget);
            note(id() + " after tap");  // the panel's own code goes on after the hook
        }
    }
    void onUpdate(float) override {
        if (hooks().count(id() + ".tick")) hooks()[id() + ".tick"](this);
    }
    void onUpdateA(float) override {
        if (logTicks()) note(id() + " tickA");
        if (hooks().count(id() + ".tickA")) hooks()[id() + ".tickA"](this);
    }
    void onUpdateB(float) override {
        if (logTicks()) note(id() + " tickB");
    }

    static bool& logTicks() {
        static bool on = false;
        return on;
    }
    static std::map<std::string, Hook>& hooks() {
        static std::map<std::string, Hook> h;
        return h;
    }
    static std::map<std::string, WidgetHook>& widgetHooks() {
        static std::map<std::string, WidgetHook> h;
        return h;
    }

protected:
    friend class UI_Base;
    Probe() = default;
};

// A full-screen panel layout with one button in the middle (400 x 200 at
// the centre of the 810 x 1440 screen), and clips of the given lengths
// (0 leaves the clip out).
inline std::string panelLayout(const std::string& name, int enter, int exit, int hide, int show,
                               const std::string& button = "OkBtn") {
    std::string clips;
    auto add = [&clips](const char* clip, int frames) {
        if (frames <= 0) return;
        if (!clips.empty()) clips += ",";
        clips += std::string("{\"name\":\"") + clip + "\",\"length\":" + std::to_string(frames) +
                 ",\"nodes\":{\"\":{\"opacity\":[[0,0],[" + std::to_string(frames) + ",255]]}}}";
    };
    add("enter", enter);
    add("exit", exit);
    add("hide", hide);
    add("show", show);
    return "{\"root\":{\"kind\":\"Layout\",\"name\":\"" + name +
           "\",\"size\":[810,1440],\"children\":["
           "{\"kind\":\"Layout\",\"name\":\"CenterPanel\",\"size\":[600,600],\"anchor\":[0.5,0.5],"
           "\"position\":[405,720],\"children\":["
           "{\"kind\":\"Button\",\"name\":\"" +
           button +
           "\",\"size\":[400,200],\"anchor\":[0.5,0.5],\"position\":[300,300]}]}]},"
           "\"timeline\":{\"clips\":[" +
           clips + "]}}";
}

// The one scene running on an 810 x 1440 view, with layouts served from
// memory (falling back to the game's data) and probe panels for the flags
// the test registers.
class SceneTest : public GameTest {
protected:
    void SetUp() override {
        engine::GLView* view = engine::GLView::create("test");
        view->setFrameSize(810, 1440);
        view->setDesignResolutionSize(810, 1440, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
        engine::LayoutDocument::setSource([this](const std::string& path, std::string& text) {
            auto it = docs.find(path);
            if (it != docs.end()) {
                text = it->second;
                return true;
            }
            text = engine::FileUtils::getInstance()->getStringFromFile(path);
            return !text.empty();
        });
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        events().clear();
    }

    void TearDown() override {
        Probe::hooks().clear();
        Probe::widgetHooks().clear();
        Probe::logTicks() = false;
        manager()->onClear(false);
        GameTest::TearDown();
        engine::LayoutDocument::setSource(nullptr);
        events().clear();
    }

    static Mgr_Scene* manager() { return Mgr_Scene::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    static void frames(int n) { engine::Director::getInstance()->stepFrames(n); }

    // Serves "ui/<name>.csb" from memory.
    void layout(const std::string& name, const std::string& json) {
        docs["ui/" + name + ".json"] = json;
        engine::LayoutDocument::clearCache();
    }
    // A probe panel for the flag, with a layout of those clip lengths.
    void probe(UIFlag flag, int enter, int exit, int hide, int show, const std::string& button = "OkBtn") {
        layout(uiflag::name(flag), panelLayout(uiflag::name(flag), enter, exit, hide, show, button));
        manager()->registerUI(flag, [](const std::string& name) -> UI_Base* { return Probe::create(name); });
    }
    // Pushes the flag's panel with no parent and lets it enter.
    UI_Base* open(UIFlag flag, int zOrder = 1000) {
        UiIntent intent;
        intent.flag = flag;
        intent.zOrder = zOrder;
        UI_Base* panel = manager()->pushUI(intent, nullptr);
        frames(40);
        return panel;
    }
    // "A7" idle and visible, "A9h" hidden, "A-" not on the stack.
    static std::string stateOf(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        if (!panel || !manager()->isStacked(panel)) return letter(flag) + "-";
        return letter(flag) + std::to_string(static_cast<int>(panel->getUIState())) + (panel->isVisible() ? "" : "h");
    }
    static void mark(const std::string& label, UIFlag a = 3, UIFlag b = 9) {
        note("# " + label + " " + stateOf(a) + " " + stateOf(b));
    }
    static void tap(const engine::Vec2& at, int id = 1) {
        dispatcher()->touchBegan(id, at);
        dispatcher()->touchEnded(id, at);
    }
    static void backKey() { dispatcher()->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK); }

    SingletonScene* scene = nullptr;
    std::map<std::string, std::string> docs;
};

} // namespace scenekit
