// The presets document is read once and kept, so the layout target only ever
// sees its first input as presets. Here every input is one: any bytes give a
// set of clips (or none) whose keys are in order and within the frame line,
// and a layout naming every preset plays them on its tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/PlayClips.h"
#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/Director.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "platform/base/RapidJson.h"
#include "platform/scene/Scene.h"

namespace {

std::string g_presets;
std::string g_layout;

void check(const engine::ActionTimeline::Clips& clips) {
    const float last = static_cast<float>(engine::LayoutDocument::MAX_FRAMES);
    for (const auto& c : clips) {
        if (c.info.startIndex != 0 || c.info.endIndex < 0 || c.info.endIndex > engine::LayoutDocument::MAX_FRAMES)
            std::abort();
        for (const auto& t : c.tracks) {
            if (t.keys.empty()) std::abort();
            float previous = 0;
            for (const auto& k : t.keys) {
                if (!(k.frame >= previous && k.frame <= last)) std::abort();
                previous = k.frame;
            }
        }
    }
}

// A panel with one child, its timeline made of every preset by name.
std::string layoutNaming(const engine::LayoutDocument::Presets& presets) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("root");
    w.StartObject();
    w.Key("kind");
    w.String("Layout");
    w.Key("name");
    w.String("Panel");
    w.Key("children");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("CenterPanel");
    w.EndObject();
    w.EndArray();
    w.EndObject();
    w.Key("timeline");
    w.StartObject();
    w.Key("preset");
    w.StartArray();
    for (const auto& p : presets) w.String(p.first.c_str(), static_cast<rapidjson::SizeType>(p.first.size()));
    w.EndArray();
    w.EndObject();
    w.EndObject();
    return out.GetString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    g_presets.assign(reinterpret_cast<const char*>(data), size);
    const LayoutDocument::Presets presets = LayoutDocument::parsePresets(g_presets);
    for (const auto& p : presets) check(p.second);

    g_layout = layoutNaming(presets);
    LayoutDocument::setSource([](const std::string& path, std::string& text) {
        text = path == LayoutDocument::PRESETS_FILE ? g_presets : g_layout;
        return true;
    });
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* root = LayoutLoader::createNode("ui/Panel.csb");
    if (!root) std::abort();  // the layout itself is always sound
    scene->addChild(root);
    if (ActionTimeline* t = ActionTimelineCache::createTimeline("ui/Panel.csb")) fuzzing::playEveryClip(t, root);
    director->reset();
    LayoutDocument::setSource(nullptr);
    return 0;
}
