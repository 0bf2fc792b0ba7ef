/*
 * Runs the scene change on timers and, apart from it, a resource swap on frames. Entry puts the
 * panel in Cover, the next onUpdateA tick turns that into Busy and arms the first delay,
 * onComplete arms the exit, and the end of the cat's "exit" clip arms the pop. The swap begins
 * with swapResources and is carried by `step`: onUpdate does one step per frame, except that a
 * pending texture load waits for its answers in onTextureLoaded. onClear stops the swap and drops
 * the cat.
 */
#include "scene/TransitionUI.h"

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/base/RapidJson.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "scene/Mgr_Scene.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

const char* const kCompleteKey = "TransitionUI.complete";
const char* const kExitKey = "TransitionUI.exit";
const char* const kPopKey = "TransitionUI.pop";
constexpr float kStepDelay = 0.5f;

// Anything but an array gives an empty list and elements that aren't strings are skipped, so a
// malformed table leaves its step with nothing to do.
std::vector<std::string> texts(const rapidjson::Value& value) {
    std::vector<std::string> out;
    if (!value.IsArray()) return out;
    for (const auto& v : value.GetArray())
        if (v.IsString()) out.emplace_back(v.GetString(), v.GetStringLength());
    return out;
}

using Lookup = const rapidjson::Value& (LocalData::*)(const std::string&) const;

std::vector<std::string> groupList(Lookup lookup, const std::string& group) {
    const LocalData* tables = LocalData::getInstance();
    if (group.empty() || !tables) return {};
    return texts((tables->*lookup)(group));
}

} // namespace

TransitionUI::TransitionUI() = default;

TransitionUI::~TransitionUI() { onClear(false); }

std::string TransitionUI::groupOf(UIFlag flag) {
    switch (flag) {
        case 5: return "map";
        case uiflag::Game: return "game";
        case uiflag::Main: return "main";
        default: return "";
    }
}

void TransitionUI::onClear(bool construct) {
    // The cat is detached before dispose, while `cat` still holds a reference to it.
    if (cat) {
        cat->removeFromParent();
        cat->dispose();
        cat.reset();
    }
    step = NoStep;
    fromGroup.clear();
    toGroup.clear();
    pendingTextures = 0;
    texturesRequested = false;
    UI_Base::onClear(construct);
}

void TransitionUI::initWidgets() {
    UI_Base::initWidgets();
    if (StorageData* data = StorageData::getInstance()) data->onSave();
    engine::Node* holder = rootNode ? rootNode->seekByName("Cat") : nullptr;
    auto* display = holder ? engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("Cat") : nullptr;
    if (!display) return;
    cat = display;
    display->setScale(1.3f);
    display->setPosition(0, -200);
    display->setEventDispatcherEnabled(true);
    display->addDBEventListener(engine::skeletal::EventObject::COMPLETE,
                                [this](engine::skeletal::EventObject* event) { dragonListener(event); });
    holder->addChild(display);
    display->getAnimation()->play("idle", 0);
}

void TransitionUI::onEnterUICallback() {
    // Cover is set after the base call so that it is the state that remains, and it is what
    // onUpdateA waits for.
    UI_Base::onEnterUICallback();
    // Covering, not idle: nothing here takes a tap.
    uiState = UIState::Cover;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->removeAllUI(this);
}

void TransitionUI::onUpdateA(float) {
    // Ticks before the entry has finished find another state and ticks after the first find Busy,
    // so the delay is armed once.
    if (uiState != UIState::Cover) return;
    uiState = UIState::Busy;
    scheduleOnce([this](float) { onComplete(); }, kStepDelay, kCompleteKey);
}

void TransitionUI::onComplete() {
    // The manager's call may take this panel off the stack; the guard keeps it alive for the
    // scheduleOnce that follows.
    engine::RefGuard keep(this);
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->transitionComplete(this);
    scheduleOnce(
        [this](float) {
            engine::RefGuard hold(this);
            onExitUI("exit");
        },
        kStepDelay, kExitKey);
}

void TransitionUI::onTouchKeyBack() {}

void TransitionUI::dragonListener(engine::skeletal::EventObject* event) {
    if (!event || event->animationName != "exit") return;
    // The pop is put off by 0.1 s so that the cat isn't torn down while it is still delivering
    // this event.
    scheduleOnce(
        [this](float) {
            if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->popUI(this);
        },
        0.1f, kPopKey);
}

void TransitionUI::swapResources() {
    // The flags are read once, here: Main to Game gives "main" and "game". pendingTextures is left
    // as it is, because answers to an earlier swap may still be due.
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    fromGroup = scenes ? groupOf(scenes->getFromUIFlag()) : "";
    toGroup = scenes ? groupOf(scenes->getToUIFlag()) : "";
    texturesRequested = false;
    step = ReleaseTextures;
}

void TransitionUI::onTextureLoaded() {
    // The texture itself isn't looked at, so an answer without one counts too. The check on `step`
    // keeps late answers to an earlier swap from pushing a new one past its release steps.
    if (pendingTextures > 0) --pendingTextures;
    if (pendingTextures == 0 && step == LoadTextures) step = LoadFrames;
}

void TransitionUI::onUpdate(float) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    switch (step) {
        case ReleaseTextures:
        case ReleaseTexturesAgain:
            for (const std::string& file : groupList(&LocalData::getTexture, fromGroup))
                textures->removeTextureForKey(file);
            // Relies on the numeric order of Step: 2 goes to 3, which repeats the release in the
            // next frame, and 3 goes on to 4.
            step = static_cast<Step>(step + 1);
            break;
        case ReleaseFrames:
        case ReleaseFramesAgain:
            for (const std::string& sheet : groupList(&LocalData::getPlist, fromGroup))
                frames->removeSpriteFramesFromFile(sheet);
            step = static_cast<Step>(step + 1);
            break;
        case ReleaseArmatures:
            for (const std::string& name : groupList(&LocalData::getDragonBonesName, fromGroup)) {
                factory->removeDragonBonesData(name);
                factory->removeTextureAtlasData(name);
            }
            step = LoadTextures;
            break;
        case LoadTextures: {
            if (texturesRequested) break;  // the last answer moves on
            texturesRequested = true;
            const std::vector<std::string> files = groupList(&LocalData::getTexture, toGroup);
            if (files.empty()) {
                step = LoadFrames;
                break;
            }
            // Raised by the full count before the first request: three files answered inside their
            // calls take it 3, 2, 1, 0, whereas counting one by one would reach 0 after the first
            // file.
            pendingTextures += static_cast<int>(files.size());
            for (const std::string& file : files) {
                // Held until the answer, which may come inside this call.
                engine::RefPtr<TransitionUI> self(this);
                textures->addImageAsync(file, [self](engine::Texture2D*) { self->onTextureLoaded(); });
            }
            break;
        }
        case LoadFrames:
        case LoadFramesAgain:
            for (const std::string& sheet : groupList(&LocalData::getPlist, toGroup))
                frames->addSpriteFramesWithFile(sheet);
            step = static_cast<Step>(step + 1);
            break;
        case LoadArmatures:
            for (const std::string& base : groupList(&LocalData::getDragonBones, toGroup)) {
                factory->loadDragonBonesData(base + "_ske.json", "", 1.0f);
                factory->loadTextureAtlasData(base + "_tex.json", "", 1.0f);
            }
            step = NoStep;
            break;
        default: break;  // none running, or waiting for textures
    }
}
