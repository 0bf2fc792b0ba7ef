/*
 * Works in single steps, one per scheduler frame once attach() has hooked it up: it may first
 * request the change to the challenge board, then reads the board's state and targets, and at
 * intervals sends one tap. Each tap is chosen afresh from what the board holds at that moment, so
 * progress through a trio lives in the board's own selection map. The state and totals read last
 * stay in members, so the summary needs no board.
 */
#include "desktop/ChallengeRun.h"

#include <cstdio>
#include <map>
#include <vector>

#include "challenge/ChallengeGameUI.h"
#include "game/Card.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Scheduler.h"
#include "scene/Mgr_Scene.h"
#include "storage/Challenge.h"
#include "storage/StorageData.h"

namespace {

const char* const kFrameKey = "desktop.challengeRun";
constexpr int kFramesPerTap = 6;
constexpr int kFramesAfterOver = 60;
constexpr int kTouchId = 9;

// Null when there is no scene manager, no panel under the flag, or a panel of another class.
ChallengeGameUI* standingBoard() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    return scenes ? dynamic_cast<ChallengeGameUI*>(scenes->getUi(uiflag::ChallengeGame)) : nullptr;
}

// Needs a board with a parent, since grid positions are in the parent's space; tapNext checks that
// first.
engine::Vec2 pointOf(const ChallengeGameUI& board, const ZGrid3D& cell) {
    return board.getParentNode()->convertToWorldSpace(ChallengeGameUI::gridToVec2(cell));
}

bool unmet(const ChallengeGameUI& board, int face) {
    const zone::Challenge* c = board.getChallenge();
    engine::Node* counter = board.findTargetNode(face);
    if (!c || !counter) return false;
    // The counter's tag is the index of its target in infos; a tag outside the list counts as not
    // unmet.
    const int i = counter->getTag();
    return i >= 0 && i < static_cast<int>(c->infos.size()) &&
           c->infos[static_cast<std::size_t>(i)].amount < c->infos[static_cast<std::size_t>(i)].target;
}

} // namespace

ChallengeRun::ChallengeRun(const Options& runOptions) : options(runOptions) {}

ChallengeRun::~ChallengeRun() {
    // The scheduled callback captures this, so it has to go before the object does.
    if (attached) engine::Director::getInstance()->getScheduler()->unschedule(kFrameKey, nullptr);
}

void ChallengeRun::attach() {
    if (attached || !isActive()) return;
    attached = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, nullptr, 0,
                                                              engine::Scheduler::REPEAT_FOREVER, 0, false, kFrameKey);
}

bool ChallengeRun::tapNext(ChallengeGameUI& board, engine::EventDispatcher* input) {
    if (!board.getParentNode() || !input) return false;
    // Faces of the Active tiles in reach, lowest rows first.
    std::map<int, std::vector<ZGrid3D>> byFace;
    for (const auto& [cell, tile] : board.getCardMap())
        if (tile->isActive() && board.isInGameRect(pointOf(board, cell)))
            byFace[tile->getCardType().index].push_back(cell);
    // A started selection is finished first.
    int face = -1;
    if (!board.getSelectMap().empty()) {
        const int selected = board.getSelectMap().begin()->second->getCardType().index;
        // Selected tiles are counted from the selection map and the others from byFace, so none
        // counts twice: one selected and two free make 3 and the face is kept, one and one do not.
        std::size_t free = 0;
        for (const ZGrid3D& cell : byFace[selected]) free += board.getSelectMap().count(cell) ? 0 : 1;
        if (free + board.getSelectMap().size() >= 3) face = selected;
    }
    // The first pass takes only faces with an unmet target, the second any face with three tiles;
    // within a pass the lowest face index wins.
    for (int pass = 0; pass < 2 && face < 0; ++pass)
        for (const auto& [f, cells] : byFace)
            if (cells.size() >= 3 && (pass == 1 || unmet(board, f))) {
                face = f;
                break;
            }
    if (face < 0) return false;
    for (const ZGrid3D& cell : byFace[face]) {
        if (board.getSelectMap().count(cell)) continue;
        const engine::Vec2 at = pointOf(board, cell);
        input->touchBegan(kTouchId, at);
        input->touchEnded(kTouchId, at);
        return true;
    }
    return false;
}

void ChallengeRun::onFrame() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    if (options.open && !started) {
        // Start-up ends on the home screen; a scene change still running is left alone.
        if (scenes->getSceneFlag() != uiflag::Farm || scenes->getToUIFlag() != uiflag::None) return;
        started = true;
        // A record the challenge map has not drawn yet gets its targets, as the map would.
        StorageData* data = StorageData::getInstance();
        if (data && data->getChallenge().infos.empty()) data->randomChallenge();
        scenes->changeUI(uiflag::Load, scenes->getSceneFlag(), uiflag::ChallengeGame);
        return;
    }
    ChallengeGameUI* board = standingBoard();
    if (!board) return;
    const game::State state = board->getGameState();
    lastState = state;
    amount = target = 0;
    if (const zone::Challenge* c = board->getChallenge())
        for (const auto& t : c->infos) {
            // Capped per target, so a surplus cannot hide a shortage: 5 of 3 and 0 of 3 give 3/6.
            amount += t.amount < t.target ? t.amount : t.target;
            target += t.target;
        }
    if (state == game::GotoFail || state == game::GotoSuc) {
        // Testing for equality makes end() run once, on the 60th frame counted.
        if (options.endWhenOver && ++framesSinceOver == kFramesAfterOver) engine::Director::getInstance()->end();
        return;
    }
    framesSinceOver = 0;
    if (!options.autoplay || state != game::Playing || scenes->getTopUI() != board) return;
    if (wait > 0) {
        --wait;
        return;
    }
    // After a tap at frame N, wait is 5 and the next try comes at N + 6; when nothing was tapped,
    // the next frame tries again.
    if (tapNext(*board, engine::Director::getInstance()->getEventDispatcher())) wait = kFramesPerTap - 1;
}

std::string ChallengeRun::summary() const {
    const char* result = lastState == game::GotoSuc    ? "win"
                         : lastState == game::GotoFail ? "loss"
                         : lastState == game::None     ? "none"
                                                       : "playing";
    char line[160];
    std::snprintf(line, sizeof line, "tiletray: challenge state %d targets %d/%d result %s", lastState, amount, target,
                  result);
    return line;
}
