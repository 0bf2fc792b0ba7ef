// Layout documents are asset files: any bytes must build a tree (or nothing)
// and a timeline whose clips play on it, without crashing or hanging. Every
// nested layout and the preset file are served the input itself, so
// instances, cycles and presets are read from fuzzed text too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/PlayClips.h"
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
    if (ActionTimeline* t = ActionTimelineCache::createTimelineFromString(g_input)) fuzzing::playEveryClip(t, target);
    director->reset();
    LayoutDocument::setSource(nullptr);
    return 0;
}
