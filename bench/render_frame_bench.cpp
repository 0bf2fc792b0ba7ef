// One headless frame drawn with the SDL software renderer: a board's worth
// of small sprites from one texture and a few dozen labels, at the game's
// 810 x 1440 design on a 540 x 960 output. Textures and texts are made in
// the first frame; the measured frames only draw.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"

using namespace engine;

namespace {

void BM_RenderFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    const int labels = static_cast<int>(state.range(1));
    Director* director = Director::getInstance();
    director->reset();
    auto renderer = SdlRenderer::createHeadless(540, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    GLView* view = GLView::createWithRect("bench", Rect(0, 0, 540, 960));
    view->setDesignResolutionSize(810, 1440, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    std::vector<unsigned char> px(57 * 57 * 4, 200);
    Image image;
    image.initWithRawData(std::move(px), 57, 57);
    Texture2D* tile = Texture2D::createWithImage(image, "bench/tile");
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        s->setPosition(40.0f + (i % 13) * 57, 300.0f + (i / 13 % 16) * 57);
        s->setRotation(i % 7 == 0 ? 15.0f : 0.0f);
        scene->addChild(s, i % 5);
    }
    for (int i = 0; i < labels; ++i) {
        Label* l = Label::createWithSystemFont("Level " + std::to_string(i), "DejaVuSans", 28);
        l->setPosition(100.0f + (i % 4) * 180, 1300.0f - (i / 4) * 40);
        scene->addChild(l, 10);
    }
    director->mainLoop(1.0f / 60);
    renderer->renderFrame();
    for (auto _ : state) renderer->renderFrame();
    state.counters["drawn"] = static_cast<double>(renderer->getDrawnNodeCount());
    renderer.reset();
    director->reset();
}

}  // namespace

BENCHMARK(BM_RenderFrame)->Args({200, 40})->Args({1000, 0})->Unit(benchmark::kMicrosecond);
