// Start-up as the engine does it: the library's entry, the launch hook, then
// frames until the logo has loaded every configuration table, save record,
// texture, sheet and armature and has pushed the home screen. Frames are stepped
// back to back, so the one-step-a-frame pacing is not in the figure, only
// the work. Every round starts cold: the application ends, and the texture,
// sprite-frame and armature caches are emptied as a new process finds them.
#include <benchmark/benchmark.h>

#include <string>

#include "app/AppEntry.h"
#include "bench/BenchIterations.h"
#include "app/Mgr_App.h"
#include "platform/base/Log.h"
#include "platform/io/UserDefault.h"
#include "platform/scene/Director.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "scene/Mgr_Scene.h"
#include "scene/UI_Base.h"
#include "scene/UI_Logo.h"
#include "tests/support/TempDir.h"

namespace {

void coldCaches() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::TextureCache* textures = director->getTextureCache()) textures->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::skeletal::ArmatureFactory::getInstance()->clear();
}

// Frames until the logo has loaded everything and asked for the home screen
// (what follows is its exit clip, pacing only); the frame count, or -1 when
// that never came.
[[gnu::noinline]] int startUp() {
    applicationInit();
    GameApplication* app = heldApplication();
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return -1;
    engine::Director* director = engine::Director::getInstance();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    engine::RefPtr<UI_Logo> logo;
    for (int frame = 1; frame <= 2000; ++frame) {
        director->mainLoop(1.0f / 60);
        if (!logo) logo = dynamic_cast<UI_Logo*>(scenes->getTopUI());
        if (logo && logo->getLoadFlag() == LoadFlag::Finish) return frame;
    }
    return -1;
}

void BM_StartUp(benchmark::State& state) {
    engine::Log::setSink([](const std::string&, const std::string&) {});
    TempDir dir;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Mgr_App::end();
        releaseApplication();
        engine::Director::getInstance()->reset();
        coldCaches();
        // A played save is read at start; a first start writes the defaults.
        engine::UserDefault::getInstance()->setFilePath(dir.file("store"));
        state.ResumeTiming();
        frames = startUp();
        if (frames < 0) {
            state.SkipWithError("start-up did not push the home screen");
            break;
        }
    }
    state.counters["frames"] = frames;
    Mgr_App::end();
    releaseApplication();
    engine::Director::getInstance()->reset();
    engine::UserDefault::getInstance()->setFilePath("");
    engine::Log::setSink(nullptr);
}

} // namespace

BENCHMARK(BM_StartUp)->Iterations(benchiterations::count(20))->Unit(benchmark::kMillisecond);
