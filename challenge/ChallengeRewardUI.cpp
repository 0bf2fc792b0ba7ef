/*
 * Draws a reward for the stage count passed in the intent, shows it as a row of cells and pays it
 * into storage on leaving. The draw happens on the enter transition, so the buttons later act on
 * the list kept in rewards. The exit and receive buttons, the back key and the video answer all
 * lead to getReward, which pays once. Cells are named by their position in the list, which is how
 * the doubled amounts find them again.
 */
#include "challenge/ChallengeRewardUI.h"

#include <cerrno>
#include <cstdlib>

#include "bridge/Mgr_Ads.h"
#include "panels/RewardBoxUI.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

namespace {

const char* const kItemFile = "prefabs/ItemInfoB.csb";
constexpr int kBonusSource = 2;

int rewardCountOf(int stage) {
    switch (stage) {
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
    }
}

// The intent's stage count; damaged data is no stage.
int stageOf(const std::string& data) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(data.c_str(), &end, 10);
    // Overflow, no digits, trailing characters ("12a") and values outside 0 to 100 all give -1,
    // which rewardCountOf turns into a count of 0.
    if (errno != 0 || end == data.c_str() || *end != '\0' || value < 0 || value > 100) return -1;
    return static_cast<int>(value);
}

} // namespace

ChallengeRewardUI::~ChallengeRewardUI() { rewards.clear(); }

void ChallengeRewardUI::initWidgets() {
    UI_Base::initWidgets();
    if (infoPanel) UITool::playAnimation("prefabs/LightB.csb", "idle", infoPanel->seekByName("Light"), nullptr, true);
}

void ChallengeRewardUI::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    if (!fromUiIntent.data.empty()) randomReward(stageOf(fromUiIntent.data));
}

void ChallengeRewardUI::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void ChallengeRewardUI::randomReward(int stage) {
    const int count = rewardCountOf(stage);
    if (count == 0) return;
    rewards.clear();
    Item gold;
    gold.id = itemName(ItemID::Gold);
    // Gold grows with the box, 60, 90 or 120 for counts of 2, 3 and 4; boosters fill the other
    // count - 1 places.
    gold.amount = 30 * count;
    rewards.push_back(gold);
    for (const Item& booster : RewardBoxUI::drawBoosters(count - 1)) rewards.push_back(booster);
    for (int i = 0; i < count; ++i) {
        engine::Node* cell = UITool::createItem(rewards[static_cast<std::size_t>(i)], kItemFile);
        if (!cell) continue;
        cell->setScale(0.9f);
        // Cells stand 130 apart, centred on x = 333: a count of 3 puts them at 203, 333 and 463.
        cell->setPosition(engine::Vec2(333.0f - 65.0f * (count - 1) + 130.0f * i, 550.0f));
        cell->setName(UITool::formatInt("reward_%d", i));
        if (infoPanel) infoPanel->addChild(cell);
    }
}

void ChallengeRewardUI::onTEnd(Widget* widget) {
    UI_Base::onTEnd(widget);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn" || name == "ReceiveBtn") {
        getReward(false);
    } else if (name == "VideoBtn") {
        // Any answer other than Success still pays the plain amount.
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::Challenge,
                                                  whileStacked([this](int answer) { getReward(answer == VideoResult::Success); }));
    }
}

void ChallengeRewardUI::onTouchKeyBack() {
    if (isTouchAvailable()) getReward(false);
}

void ChallengeRewardUI::getReward(bool doubled) {
    if (granted) return;
    granted = true;
    uiState = UIState::Busy;
    StorageData* data = StorageData::getInstance();
    if (doubled) {
        for (Item& reward : rewards) {
            // Doubled in the list itself, so updateItemNode below shows the amounts just paid.
            reward.amount *= 2;
            if (data) data->bonusItem(reward.id, reward.amount, kBonusSource);
        }
        updateItemNode();
        // The delay leaves the doubled amounts on show for 0.7 s before the panel closes.
        UITool::doCallFunc(this, [this] { onExitUI("exit"); }, 0.7f);
        return;
    }
    for (const Item& reward : rewards)
        if (data) data->bonusItem(reward.id, reward.amount, kBonusSource);
    onExitUI("exit");
}

void ChallengeRewardUI::updateItemNode() {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        engine::Node* cell = infoPanel ? infoPanel->getChildByName(UITool::formatInt("reward_%d", static_cast<int>(i))) : nullptr;
        UITool::initItem(cell, rewards[i].id, rewards[i].amount);
    }
}
