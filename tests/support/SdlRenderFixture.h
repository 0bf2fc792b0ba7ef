#pragma once

// Headless drawing for the SDL backend tests: a software renderer onto a
// small surface, pictures written at test time, and pixel predicates.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/support/TempAssets.h"

namespace tt_test {

inline bool isRed(const engine::Color4B& c) { return c.r > 200 && c.g < 60 && c.b < 60; }
inline bool isGreen(const engine::Color4B& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
inline bool isBlack(const engine::Color4B& c) { return c.r < 20 && c.g < 20 && c.b < 20; }
inline bool isMagenta(const engine::Color4B& c) { return c.r > 150 && c.b > 150 && c.g < 100; }

// A scene on a headless renderer whose output is `size` pixels and whose
// view maps one design unit to one pixel (origin bottom left).
class SdlRenderTest : public testassets::AssetTest {
protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        renderer = engine::SdlRenderer::createHeadless(kSize, kSize);
        ASSERT_TRUE(renderer);
        view = engine::GLView::createWithRect("test", engine::Rect(0, 0, kSize, kSize));
        view->setDesignResolutionSize(kSize, kSize, engine::ResolutionPolicy::SHOW_ALL);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        renderer.reset();
        testassets::AssetTest::TearDown();
    }

    engine::PixelBuffer draw() {
        renderer->renderFrame();
        return renderer->readPixels();
    }

    // A picture of w x h whose left part (leftWidth columns) is one colour
    // and the rest another; written under the asset root.
    bool writeSplitPng(const std::string& name, int w, int h, int leftWidth, engine::Color4B left,
                       engine::Color4B right) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        SDL_Rect l{0, 0, leftWidth, h}, r{leftWidth, 0, w - leftWidth, h};
        SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
        const bool ok = IMG_SavePNG(s, (assets.root() + "/" + name).c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

    // The pixel under a design point (y up; the output's rows go down).
    static engine::Color4B at(const engine::PixelBuffer& px, float x, float y) {
        return px.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(kSize - y)));
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace tt_test
