/*
 * Watches the current scene each frame and pushes the win panel once per arrival on the challenge
 * board, after the scene change has finished. The opened flag carries that rule: it is set at the
 * push and cleared on any frame spent in another scene, so leaving and coming back gives a second
 * win.
 */
#include "desktop/ChallengeWinRun.h"

#include <cstdio>

#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"
#include "scene/Mgr_Scene.h"
#include "scene/UIFlag.h"
#include "scene/UI_Base.h"
#include "storage/Challenge.h"
#include "storage/StorageData.h"

namespace {

const char* const kFrameKey = "desktop.challengeWinRun";

} // namespace

ChallengeWinRun::~ChallengeWinRun() {
    // Removes the callback by the same key and null target it was scheduled with, as it captures
    // this.
    if (attached) engine::Director::getInstance()->getScheduler()->unschedule(kFrameKey, nullptr);
}

void ChallengeWinRun::attach() {
    if (attached || !enabled) return;
    attached = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, nullptr, 0,
                                                              engine::Scheduler::REPEAT_FOREVER, 0, false, kFrameKey);
}

void ChallengeWinRun::onFrame() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    if (scenes->getSceneFlag() != uiflag::ChallengeGame) {
        opened = false;
        return;
    }
    if (opened || scenes->getToUIFlag() != uiflag::None || scenes->getUi(uiflag::ChallengeGame)) return;
    // Set before the push, so a failed push is reported once and not retried on every frame until
    // the scene is left.
    opened = true;
    UiIntent intent;
    intent.flag = uiflag::ChallengeSuc;
    intent.zOrder = 1000;
    intent.mode = PushMode::AtOnce;
    if (!scenes->pushUI(intent, nullptr)) {
        std::fprintf(stderr, "tiletray: no panel UIChallengeSuc\n");
        return;
    }
    // Counts only panels that were really pushed.
    ++wins;
    std::printf("tiletray: challenge win panel at frame %llu\n", engine::Director::getInstance()->getTotalFrames());
}

std::string ChallengeWinRun::summary() const {
    StorageData* data = StorageData::getInstance();
    if (!data) return "challenge: no records";
    const zone::Challenge& c = data->getChallenge();
    char line[96];
    std::snprintf(line, sizeof line, "challenge index %d next %d state %d, wins %d", c.index, c.next, c.state, wins);
    return line;
}
