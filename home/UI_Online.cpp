/*
 * Scales online reward amounts by the player's band and grants random items from a JSON reward
 * document, which callers fill through getRewardDoc().
 */
#include "home/UI_Online.h"

#include "game/Mgr_Game.h"
#include "platform/base/RandomHelper.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

namespace {
constexpr int kOnlineSource = 5;
}

void UI_Online::initWidgets() {
    UI_Base::initWidgets();
    if (!infoPanel) return;
    getBtn = infoPanel->seekByName("GetBtn");
    videoBtn = infoPanel->seekByName("VideoBtn");
    timerText = infoPanel->seekByName("Timer");
    if (getBtn) UITool::playJellyEffectA(getBtn, 2.0f, 0.05f);
    if (videoBtn) UITool::playJellyEffectA(videoBtn, 2.2f, 0.05f);
}

void UI_Online::onClear(bool construct) {
    UI_Base::onClear(construct);
    shown = taken = 0;
}

// Integer arithmetic in tenths, rounding down: n = 5 in band 6 gives 5 * 15 / 10 = 7. Bands
// outside 1 to 6 also get x2.
int UI_Online::getAmount(int n, int band) {
    int f = 20;
    if (band >= 1 && band <= 3) f = 30;
    else if (band == 6) f = 15;
    return n * f / 10;
}

int UI_Online::getAmount(int n) const {
    const StorageData* data = StorageData::getInstance();
    return getAmount(n, data ? data->getPlayerAttr() : 0);
}

void UI_Online::randomOnlineReward(int index) {
    // Each level is checked before it is read, because rapidjson asserts on a missing member or a
    // wrong type. A malformed document grants nothing.
    if (!rewardDoc.IsObject() || !rewardDoc.HasMember("online") || !rewardDoc["online"].IsArray()) return;
    const rapidjson::Value& online = rewardDoc["online"];
    if (index < 0 || index >= static_cast<int>(online.Size()) || !online[index].IsObject()) return;
    const rapidjson::Value& entry = online[index];
    if (!entry.HasMember("reward") || !entry["reward"].IsArray() || entry["reward"].Empty()) return;
    const rapidjson::Value& rewards = entry["reward"];
    const int n = static_cast<int>(rewards.Size());
    const int r = engine::RandomHelper::random_int(0, n);
    // The modulo keeps the index inside the array even if the draw returns n itself.
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(rewards[r % n], kOnlineSource);
}

void UI_Online::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}
