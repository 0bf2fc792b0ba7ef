#pragma once

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "scene/UI_Base.h"

namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
}

// A scene change with a cat on screen: it saves, removes every other panel
// once it has entered, has the target pushed beneath itself half a second
// after its next 0.1 s tick and leaves half a second later. It can also
// swap the loading groups of the two scenes, one step per frame: the
// textures, sprite frames and skeletal data of the scene left go, those of
// the scene entered are loaded. No flag creates it.
class TransitionUI : public UI_Base {
public:
    // The swap's steps; 0 when none runs.
    enum Step : int {
        NoStep = 0,
        ReleaseTextures = 2,
        ReleaseTexturesAgain = 3,
        ReleaseFrames = 4,
        ReleaseFramesAgain = 5,
        ReleaseArmatures = 6,
        LoadTextures = 7,
        LoadFrames = 8,
        LoadFramesAgain = 9,
        LoadArmatures = 10,
    };

    static TransitionUI* create(const std::string& name) { return createPanel<TransitionUI>(name); }
    ~TransitionUI() override;

    void initWidgets() override;
    void onClear(bool construct) override;
    void onEnterUICallback() override;
    void onUpdate(float dt) override;
    void onUpdateA(float dt) override;
    // A change cannot be left halfway.
    void onTouchKeyBack() override;

    // Starts the swap from the scene manager's from-flag to its to-flag.
    void swapResources();
    Step getStep() const { return step; }
    engine::skeletal::ArmatureDisplay* getCat() const { return cat.get(); }
    void dragonListener(engine::skeletal::EventObject* event);

    // The loading group of a scene: "map" (5), "game" (3), "main" (2), else "".
    static std::string groupOf(UIFlag flag);

protected:
    friend class UI_Base;
    TransitionUI();

private:
    void onComplete();
    void onTextureLoaded();

    Step step = NoStep;
    std::string fromGroup;
    std::string toGroup;
    int pendingTextures = 0;
    bool texturesRequested = false;
    engine::RefPtr<engine::skeletal::ArmatureDisplay> cat;
};
