/*
 * Runs start-up loading as a state machine on `loadFlag`. onUpdate drives the tables, the save
 * data, the sprite frames and the skeletal data; during the texture steps it does nothing, and
 * loadTextureCallback moves the flag instead once `pendingTextures` falls to zero. The last
 * texture group leads into the first frames group, where onUpdate takes over again. Since the
 * helpers read `loadFlag` while they run, the flag has to be set before a step is started.
 * gotoMain ends the sequence by pushing the home screen.
 */
#include "scene/UI_Logo.h"

#include "platform/base/RapidJson.h"

#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/Layout.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

const char* const kLoadNodeFile = "prefabs/LoadNode.csb";

// The texts of a configuration list; anything that is not a list is empty.
std::vector<std::string> texts(const rapidjson::Value& value) {
    std::vector<std::string> out;
    if (!value.IsArray()) return out;
    // Entries that are not strings are skipped, so the result may be shorter than the list.
    for (const auto& v : value.GetArray())
        if (v.IsString()) out.emplace_back(v.GetString(), v.GetStringLength());
    return out;
}

// Null means the flag is no texture step, and loadTexture then does nothing. The two lookups below
// work the same way for their own steps.
const char* textureGroup(LoadFlag flag) {
    switch (flag) {
        case LoadFlag::TextureMain: return "main";
        case LoadFlag::TextureCommon: return "common";
        case LoadFlag::TextureMap: return "map";
        case LoadFlag::TextureGame: return "game";
        default: return nullptr;
    }
}

const char* framesGroup(LoadFlag flag) {
    switch (flag) {
        case LoadFlag::FramesCommon: return "common";
        case LoadFlag::FramesMain: return "main";
        case LoadFlag::FramesMap: return "map";
        case LoadFlag::FramesGame: return "game";
        default: return nullptr;
    }
}

const char* armatureGroup(LoadFlag flag) {
    switch (flag) {
        case LoadFlag::ArmatureMain: return "main";
        case LoadFlag::ArmatureCommon: return "common";
        case LoadFlag::ArmatureMap: return "map";
        case LoadFlag::ArmatureGame: return "game";
        default: return nullptr;
    }
}

} // namespace

UI_Logo::UI_Logo() = default;

UI_Logo::~UI_Logo() {
    loadFlag = LoadFlag::None;
    loadNode = nullptr;
}

void UI_Logo::initWidgets() {
    UI_Base::initWidgets();
    // May stay null; startLoad then skips the animation and loading goes on without it.
    loadNode = centerPanel ? centerPanel->seekByName("LoadNode") : nullptr;
}

void UI_Logo::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    startLoad();
}

void UI_Logo::startLoad() {
    if (loadNode) {
        engine::Node* node = loadNode;
        UITool::playAnimation(kLoadNodeFile, "enter", node,
                              [node] { UITool::playAnimation(kLoadNodeFile, "load", node, nullptr, true); });
    }
    // Nothing is loaded here: the next onUpdate sees this flag and begins.
    loadFlag = LoadFlag::LocalData;
}

void UI_Logo::onUpdate(float) {
    // From the frames steps on, the flag names the step already done, and its case starts the one
    // after it. A group is loaded within a single call, so one group is handled per frame.
    switch (loadFlag) {
        case LoadFlag::LocalData: {
            LocalData* tables = LocalData::getInstance();
            // A missing LocalData counts as complete, so loading cannot hang on it; StorageData is
            // treated the same way below.
            if (!tables || tables->isComplete()) loadFlag = LoadFlag::StorageData;
            else tables->onLoad();
            break;
        }
        case LoadFlag::StorageData: {
            StorageData* data = StorageData::getInstance();
            if (!data || data->isComplete()) {
                loadFlag = LoadFlag::Theme;
                initTheme();
                // Set before the call: a group without files finishes inside loadTexture, and
                // loadTextureCallback picks the next step from this flag.
                loadFlag = LoadFlag::TextureCommon;
                loadTexture(LoadFlag::TextureCommon);
            } else {
                data->onLoad();
            }
            break;
        }
        case LoadFlag::FramesBegin:
            loadFlag = LoadFlag::FramesMain;
            loadFrames(loadFlag);
            break;
        case LoadFlag::FramesMain:
            loadFlag = LoadFlag::FramesCommon;
            loadFrames(loadFlag);
            break;
        case LoadFlag::FramesCommon:
            loadFlag = LoadFlag::FramesMap;
            loadFrames(loadFlag);
            break;
        case LoadFlag::FramesMap:
            loadFlag = LoadFlag::FramesGame;
            loadFrames(loadFlag);
            break;
        case LoadFlag::FramesGame:
        case LoadFlag::ArmatureBegin:
            loadFlag = LoadFlag::ArmatureMain;
            loadDragonBones(loadFlag);
            break;
        case LoadFlag::ArmatureMain:
            loadFlag = LoadFlag::ArmatureCommon;
            loadDragonBones(loadFlag);
            break;
        case LoadFlag::ArmatureCommon:
            loadFlag = LoadFlag::ArmatureMap;
            loadDragonBones(loadFlag);
            break;
        case LoadFlag::ArmatureMap:
            loadFlag = LoadFlag::ArmatureGame;
            loadDragonBones(loadFlag);
            break;
        case LoadFlag::ArmatureGame:
            // Set before gotoMain, so later updates reach the default case and the home screen is
            // pushed once.
            loadFlag = LoadFlag::Finish;
            gotoMain();
            break;
        default: break;  // waiting for textures, not started or done
    }
}

void UI_Logo::onUpdateB(float) {}

void UI_Logo::onTouchKeyBack() {}

void UI_Logo::loadTexture(LoadFlag flag) {
    const char* group = textureGroup(flag);
    if (!group) return;
    const LocalData* tables = LocalData::getInstance();
    // Without tables the list is empty, which completes the group at once instead of stopping
    // start-up.
    loadTexture(tables ? texts(tables->getTexture(group)) : std::vector<std::string>());
}

void UI_Logo::loadTexture(const std::vector<std::string>& files) {
    // The whole group is counted before the first request. Counting file by file would let a
    // cached first texture bring the count from 1 back to 0 and start the next group too early.
    // With three files the count goes 3, 2, 1, 0, and the last answer moves on.
    pendingTextures += static_cast<int>(files.size());
    if (pendingTextures == 0) {
        // Nothing to wait for: the group is done now.
        ++pendingTextures;
        loadTextureCallback();
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& file : files) {
        // Held until the answer: a cached texture answers inside this call,
        // the others on later frames.
        engine::RefPtr<UI_Logo> self(this);
        cache->addImageAsync(file, [self](engine::Texture2D*) { self->loadTextureCallback(); });
    }
}

void UI_Logo::loadTextureCallback() {
    // The test keeps the count from going below zero when the callback is run with nothing
    // pending; such a call still moves the flag on.
    if (pendingTextures > 0) --pendingTextures;
    if (pendingTextures > 0) return;
    switch (loadFlag) {
        case LoadFlag::TextureMain:
            loadFlag = LoadFlag::TextureCommon;
            loadTexture(loadFlag);
            break;
        case LoadFlag::TextureCommon:
            loadFlag = LoadFlag::TextureMap;
            loadTexture(loadFlag);
            break;
        case LoadFlag::TextureMap:
            loadFlag = LoadFlag::TextureGame;
            loadTexture(loadFlag);
            break;
        case LoadFlag::TextureGame:
            // The first frames group is loaded here, inside the last texture's answer; the next
            // onUpdate goes on with "common".
            loadFlag = LoadFlag::FramesMain;
            loadFrames(loadFlag);
            break;
        default: break;
    }
}

void UI_Logo::loadFrames(LoadFlag) {
    // The group comes from the member, not from the argument, so callers have to set `loadFlag`
    // first.
    const char* group = framesGroup(loadFlag);
    const LocalData* tables = LocalData::getInstance();
    if (!group || !tables) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : texts(tables->getPlist(group))) frames->addSpriteFramesWithFile(sheet);
}

void UI_Logo::loadDragonBones(LoadFlag flag) {
    const char* group = armatureGroup(flag);
    const LocalData* tables = LocalData::getInstance();
    if (!group || !tables) return;
    engine::skeletal::ArmatureFactory* factory = engine::skeletal::ArmatureFactory::getInstance();
    // Each entry is a common stem: "hero" loads "hero_ske.json" for the skeleton and
    // "hero_tex.json" for its atlas.
    for (const std::string& base : texts(tables->getDragonBones(group))) {
        factory->loadDragonBonesData(base + "_ske.json", "", 1.0f);
        factory->loadTextureAtlasData(base + "_tex.json", "", 1.0f);
    }
}

void UI_Logo::initTheme() {
    const StorageData* data = StorageData::getInstance();
    // Without save data the default theme 0 is used.
    int theme = data ? data->getUseTheme() : 0;
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Answers whether the sheet is really there afterwards, asking the cache because the add
    // call's outcome is not looked at.
    const auto addSheet = [scenes, frames](int index) {
        const std::string sheet = scenes->getThemeSheet(index);
        if (sheet.empty()) return true;  // nobody names sheets: nothing to miss
        frames->addSpriteFramesWithFile(sheet);
        return frames->isSpriteFramesWithFileLoaded(sheet);
    };
    // A theme without its sheet would deal tiles without faces.
    if (!addSheet(theme) && theme != 0) {
        // `theme` itself is changed, so initBg below gets the same theme as the sheet. When theme
        // 0 fails there is nothing further to fall back on.
        theme = 0;
        addSheet(theme);
    }
    scenes->initBg(theme);
}

void UI_Logo::gotoMain() {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playMusic(Music::Main);
    // The target flag is given to the scene manager before the push, so it is in place while the
    // panel changes.
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->setSceneFlag(uiflag::Farm);
    UiIntent intent;
    intent.flag = uiflag::Farm;
    intent.mode = PushMode::AfterAnim;
    intent.exitAnim = "exit";
    intent.showAnim = "enter";
    intent.zOrder = 1000;
    pushUI(intent, UIState::Exit);
}

void UI_Logo::setLoadFlag(LoadFlag flag) {
    // Stored first because loadTextureCallback and loadFrames read the member. Afterwards onUpdate
    // goes on from the step chosen here, so a jump also runs the steps that follow it.
    loadFlag = flag;
    switch (flag) {
        case LoadFlag::Theme:
            initTheme();
            loadFlag = LoadFlag::TextureCommon;
            loadTexture(loadFlag);
            break;
        case LoadFlag::TextureMain:
        case LoadFlag::TextureCommon:
        case LoadFlag::TextureMap:
        case LoadFlag::TextureGame: loadTexture(flag); break;
        case LoadFlag::FramesBegin:
            loadFlag = LoadFlag::FramesMain;
            loadFrames(loadFlag);
            break;
        case LoadFlag::FramesCommon:
        case LoadFlag::FramesMain:
        case LoadFlag::FramesMap:
        case LoadFlag::FramesGame: loadFrames(flag); break;
        case LoadFlag::Wait:
        case LoadFlag::ArmatureBegin: loadFlag = LoadFlag::ArmatureMain; break;
        case LoadFlag::ArmatureMain:
        case LoadFlag::ArmatureCommon:
        case LoadFlag::ArmatureMap:
        case LoadFlag::ArmatureGame: loadDragonBones(flag); break;
        case LoadFlag::Finish: gotoMain(); break;
        default: break;
    }
}

void UI_Logo::loadAnimation() {
    // Leaves the flag on a step that is done, so the next onUpdate continues with the "common"
    // skeletal data.
    loadFlag = LoadFlag::ArmatureMain;
    loadDragonBones(loadFlag);
}

void UI_Logo::loadFinish(float) {
    loadFlag = LoadFlag::Finish;
    gotoMain();
}
