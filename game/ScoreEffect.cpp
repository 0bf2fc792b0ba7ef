/*
 * Shows a number by setting font and text on a prefab and running one of its clips, whose end
 * sends the effect back to the pool. The prefab is loaded by the first init and reused by later
 * ones.
 */
#include "game/ScoreEffect.h"

#include "platform/scene/Label.h"
#include "platform/ui/TextBMFont.h"
#include "scene/UITool.h"

ScoreEffect::ScoreEffect() { onClear(true); }

ScoreEffect::~ScoreEffect() = default;

Root_Object::TypeKey ScoreEffect::getClassTypeIndex() const { return typeKeyOf<ScoreEffect>(); }

void ScoreEffect::onClear(bool construct) {
    Root_Node::onClear(construct);
    // Construction only resets the fields. A later clear takes the effect off its parent but
    // leaves the prefab attached, which is why init loads it just once.
    if (construct) {
        prefab = nullptr;
        prefabPath.clear();
    } else {
        removeFromParent();
    }
}

void ScoreEffect::init(int points, const std::string& clip, const std::string& font) {
    if (!prefab) {
        prefabPath = kPrefab;
        prefab = UITool::loadCsb(prefabPath);
        if (prefab) {
            prefab->setScale(0.6f);
            addChild(prefab);
        }
    }
    if (!prefab) {
        // Nothing to show: done at once.
        returnToPool();
        return;
    }
    engine::Node* num = prefab->seekByName("Num");
    const std::string text = std::to_string(points);
    if (auto* label = dynamic_cast<engine::Label*>(num)) {
        label->setBMFontFilePath(font);
        label->setString(text);
    } else if (auto* bmf = dynamic_cast<engine::ui::TextBMFont*>(num)) {
        bmf->setFntFile(font);
        bmf->setString(text);
    }
    UITool::playAnimation(prefabPath, clip, prefab, [this] { returnToPool(); });
}
