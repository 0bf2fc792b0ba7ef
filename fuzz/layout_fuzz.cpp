// Layout documents are asset files: any bytes must build a tree (or nothing)
// and a timeline whose clips play on it, without crashing or hanging. Every
// nested layout and the preset file are served the input itself, so
// instances, cycles and presets are read from fuzzed text too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/Director.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {
std::string g_input;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    g_input.assign(reinterpret_cast<const char*>(data), size);
    LayoutDocument::setSource([](const std::string&, std::string& text) {
        text = g_input;
        return true;
    });
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    int nodes = 0;
    Node* root = LayoutLoader::createNodeFromString(g_input, size % 2 == 0, [&](Ref*) { ++nodes; });
    if (root) scene->addChild(root);
    Node* target = root ? root : scene;
    if (ActionTimeline* t = ActionTimelineCache::createTimelineFromString(g_input)) {
        RefGuard keep(t);
        for (const std::string& name : t->getAnimationNames()) {
            t->play(name, true);
            t->setAnimationEndCallFunc(name, [t] { t->pause(); });
            target->runAction(t);
            director->stepFrames(3);
        }
        t->gotoFrameAndPlay(0, false);
        target->runAction(t);
        director->stepFrames(2);
    }
    director->reset();
    LayoutDocument::setSource(nullptr);
    return 0;
}
