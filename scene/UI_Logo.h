#pragma once

#include <string>
#include <vector>

#include "scene/LoadFlag.h"
#include "scene/UI_Base.h"

// The first panel. Once its "enter" has ended it loads one step per frame,
// so the loading animation keeps playing: the configuration tables, the save
// data, the saved theme, the textures of "common", "map" and "game" through
// the asynchronous loader, then the sprite frames and skeletal data of each
// group; then the music starts and the home screen replaces it.
class UI_Logo : public UI_Base {
public:
    static UI_Logo* create(const std::string& name) { return createPanel<UI_Logo>(name); }
    ~UI_Logo() override;

    void initWidgets() override;
    void onEnterUICallback() override;
    void onUpdate(float dt) override;
    void onUpdateB(float dt) override;
    // Loading cannot be left.
    void onTouchKeyBack() override;

    void startLoad();
    void loadTexture(LoadFlag flag);
    void loadTexture(const std::vector<std::string>& files);
    void loadTextureCallback();
    void loadFrames(LoadFlag flag);
    void loadDragonBones(LoadFlag flag);
    void initTheme();
    void gotoMain();

    // Jumps to a step and runs it at once; start-up itself never jumps.
    void setLoadFlag(LoadFlag flag);
    // The skeletal data of "main", as the step that starts that part.
    void loadAnimation();
    // The last step: music, then the home screen.
    void loadFinish(float dt);

    LoadFlag getLoadFlag() const { return loadFlag; }
    int getPendingTextures() const { return pendingTextures; }
    engine::Node* getLoadNode() const { return loadNode; }

protected:
    friend class UI_Base;
    UI_Logo();

private:
    LoadFlag loadFlag = LoadFlag::None;
    engine::Node* loadNode = nullptr;
    int pendingTextures = 0;
};
