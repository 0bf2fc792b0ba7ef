#include "panels/RewardItemUI.h"

#include "storage/StorageData.h"

namespace {
constexpr int kGift = 3;
constexpr int kBonusSource = 2;
}

void RewardItemUI::onEnterTransitionCallback() {
    NewItemUI::onEnterTransitionCallback();
    if (StorageData* data = StorageData::getInstance()) data->bonusItem(itemID, kGift, kBonusSource);
}
