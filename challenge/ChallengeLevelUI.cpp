/*
 * Fills the stage panel from the stored challenge record and starts the board from its play
 * button. Setting up the panel also writes to the record: the progress of each target goes back to
 * zero before the board is loaded. The play button carries the stage index as its tag, and the tap
 * handler reads that tag alone to choose between going straight on and showing an interstitial
 * first.
 */
#include "challenge/ChallengeLevelUI.h"

#include <string>
#include <vector>

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/Challenge.h"
#include "storage/StorageData.h"

namespace {

void toBoard() {
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->changeUI(uiflag::Load, uiflag::Farm, uiflag::ChallengeGame);
}

} // namespace

void ChallengeLevelUI::initWidgets() {
    UI_Base::initWidgets();
    StorageData* data = StorageData::getInstance();
    if (!data || !infoPanel) return;
    zone::Challenge& challenge = data->getChallenge();
    std::vector<zone::TaskInfo>& infos = challenge.infos;
    const int n = static_cast<int>(infos.size());
    const Mgr_Game* game = Mgr_Game::getInstance();
    for (int i = 0; i < n; ++i) {
        zone::TaskInfo& info = infos[static_cast<std::size_t>(i)];
        info.amount = 0;
        engine::Node* counter = UITool::loadCsb("prefabs/ChallengeTarget.csb");
        if (!counter) continue;
        counter->setScale(0.8f);
        // Counters stand 130 apart, centred on x = 328: with n = 3 they land at 198, 328 and 458.
        counter->setPosition(engine::Vec2(393.0f - 65.0f * n + 130.0f * i, 260.0f));
        infoPanel->addChild(counter);
        const int face = game ? game->getChallengeType(info.id) : 0;
        UITool::loadImageView(counter->seekByName("Icon"), UITool::formatInt("Card(%d).png", face), true);
        UITool::setText(counter->seekByName("Amount"), std::to_string(info.target));
    }
    UITool::setText(infoPanel->seekByName("Level"), UITool::formatText("Level", challenge.index + 1));
    if (engine::Node* play = infoPanel->seekByName("PlayBtn")) play->setTag(challenge.index);
}

void ChallengeLevelUI::onEnterTransitionCallback() { UI_Base::onEnterTransitionCallback(); }

void ChallengeLevelUI::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void ChallengeLevelUI::onTEnd(Widget* widget) {
    UI_Base::onTEnd(widget);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "PlayBtn") {
        // The callback captures nothing and ignores the ad's answer, so the board opens whatever
        // the result.
        if (widget->getTag() == 0) toBoard();
        else Mgr_Ads::getInstance()->showInterstitialAds(1, [](int) { toBoard(); });
    }
}
