/*
 * Sells a booster in bundles or gives one for a video. The id arrives as text in the intent and is
 * checked on entry, before any row is filled; the tag put on a buy button then carries its bundle
 * size to onTEnd. Both routes add the booster to the game and leave through the items-received
 * panel, and onExitUI hands the id back.
 */
#include "panels/UI_Prop.h"

#include <charconv>
#include <string>

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "storage/JsonTool.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/Text.h"
#include "scene/UITool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

// Sources of the grants, for the statistics.
constexpr int kBoughtSource = 10;
constexpr int kVideoSource = 12;

// Undo is the default case, which is enough because callers pass an id that readItemId has
// accepted.
const char* clipOf(int id) {
    switch (static_cast<ItemID>(id)) {
    case ItemID::Hint: return "hint";
    case ItemID::Refresh: return "refresh";
    default: return "undo";
    }
}

} // namespace

UI_Prop::~UI_Prop() {
    if (tutorial) tutorial->removeFromParent();
}

// A larger bundle costs less per booster: 540 / 5 = 108 and 960 / 10 = 96, against 120 for a
// single one.
int UI_Prop::countPrice(int n) {
    if (n == 5) return 540;
    if (n == 10) return 960;
    return 120;
}

int UI_Prop::readItemId(const std::string& data) {
    int id = -1;
    const char* end = data.data() + data.size();
    const auto [at, error] = std::from_chars(data.data(), end, id);
    // The number must use up the whole text, so "4" gives 4 while "4x" and an empty text give -1.
    // A well-formed "6" fails the range check below, which relies on the three booster ids being
    // consecutive.
    if (error != std::errc() || at != end) return -1;
    return (id >= static_cast<int>(ItemID::Undo) && id <= static_cast<int>(ItemID::Hint)) ? id : -1;
}

void UI_Prop::initWidgets() {
    UI_Base::initWidgets();
    goodFree = infoPanel ? infoPanel->seekByName("GoodFree") : nullptr;
    goodOne = infoPanel ? infoPanel->seekByName("Good_1") : nullptr;
}

void UI_Prop::onEnterTransitionCallback() {
    // An invalid id makes this method leave the panel from inside its own callback, so a reference
    // is held until it returns.
    engine::RefGuard keep(this);
    UI_Base::onEnterTransitionCallback();
    itemId = readItemId(getFromUiIntent().data);
    // The name table and the rows have no entry for any other id.
    if (itemId < 0) {
        onExitUI("exit");
        return;
    }
    const ItemID id = static_cast<ItemID>(itemId);
    const std::string name = itemName(id);
    // The tutorial is built once; entering again keeps the one already attached.
    if (infoPanel && !tutorial) {
        tutorial = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("Tutorial");
        if (tutorial) {
            if (engine::skeletal::Animation* anim = tutorial->getAnimation())
                if (engine::skeletal::AnimationState* play = anim->play(clipOf(itemId), 0)) play->timeScale = 0.8f;
            tutorial->setScale(1.0f);
            tutorial->setPosition(engine::Vec2(320, 525));
            infoPanel->addChild(tutorial, 100);
        }
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(infoPanel ? infoPanel->seekByName("Name") : nullptr)) {
        const LocalData* texts = LocalData::getInstance();
        label->setString(texts ? JsonTool::GetString(texts->getItemInfo(id), "name", name) : name);
    }
    if (goodFree) UITool::loadImageView(goodFree->seekByName("Icon"), name + ".png");
    updateGood();
    static constexpr int kBundles[] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
        engine::Node* row = infoPanel ? infoPanel->seekByName("Good_" + std::to_string(i)) : nullptr;
        if (!row) continue;
        UITool::loadImageView(row->seekByName("Icon"), name + ".png");
        engine::Node* buy = row->seekByName("BuyBtn");
        if (!buy) continue;
        // onTEnd reads the bundle size from this tag, so the label and the charge both come from
        // countPrice. Row "Good_1" gets tag 5 and shows 540.
        buy->setTag(kBundles[i]);
        if (auto* price = dynamic_cast<engine::ui::Text*>(buy->seekByName("Price")))
            price->setString(std::to_string(countPrice(kBundles[i])));
    }
}

void UI_Prop::updateGood() {
    StorageData* data = StorageData::getInstance();
    const bool free = itemId >= 0 && data && data->haveFreeItem(static_cast<ItemID>(itemId), 1) &&
                      Mgr_Ads::getInstance()->isVideoReceived();
    if (goodFree) goodFree->setVisible(free);
    // The two rows are exact opposites, so one of the offers is visible whatever the conditions
    // give.
    if (goodOne) goodOne->setVisible(!free);
}

void UI_Prop::showGood(int n) {
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(static_cast<ItemID>(itemId), n, kBoughtSource);
    exitOpening(uiflag::GetItem);
}

void UI_Prop::onExitUI(const std::string& name) {
    engine::RefGuard keep(this);
    UI_Base::onExitUI(name);
    // An id that was never valid hands nothing back.
    if (itemId >= 0) setHandBack(std::to_string(itemId));
}

void UI_Prop::onTEnd(Widget* widget) {
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (itemId < 0) {
        return;
    } else if (name == "BuyBtn") {
        const int n = widget->getTag();
        StorageData* data = StorageData::getInstance();
        // Payment comes first: if useItem refuses, nothing is granted and the panel stays open.
        if (data && data->useItem(ItemID::Gold, countPrice(n))) showGood(n);
    } else if (name == "VideoBtn") {
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::GameItem, whileStacked([this](int result) {
            // The free use is spent only after a successful video, and a result that arrives once
            // the panel is leaving changes nothing.
            if (result != VideoResult::Success || getUIState() == UIState::Exit) return;
            const ItemID id = static_cast<ItemID>(itemId);
            if (StorageData* data = StorageData::getInstance()) data->useFreeItem(id, 1);
            if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(id, 1, kVideoSource);
            exitOpening(uiflag::GetItem);
        }));
    }
}
