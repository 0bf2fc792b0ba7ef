#pragma once

#include <string>

#include "core/Root_Node.h"

// The floating number where a set of three left the tray, in the font of
// the combo level. Pooled: it goes back to its pool when its clip ends.
class ScoreEffect : public Root_Node {
public:
    static constexpr const char* kPrefab = "prefabs/ScoreEffect.csb";

    ScoreEffect();
    ~ScoreEffect() override;

    using Root_Node::init;
    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;

    // Shows the points in the font and plays the clip once.
    void init(int points, const std::string& clip, const std::string& font);

    engine::Node* getPrefab() const { return prefab; }

private:
    engine::Node* prefab = nullptr;
    std::string prefabPath;
};
